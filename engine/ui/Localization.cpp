#include "engine/ui/Localization.h"
#include "engine/ui/TranslatedText.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include <lua.hpp>
#include <utf8.h>

#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaEnv.h"
#include "platform/os/Log.h"

namespace {
std::unordered_map<std::string, std::unordered_map<std::string, std::string>> s_store;
std::unordered_set<std::string> s_missingLogged;  // ids already logged as not found

// The script's answers for texts asked without values, and for whether an id is a text: the
// screens ask for the same labels every frame (an alert asks whether its id is a text each frame it
// shows), and an answer changes only with the language, the text tables, the script state or the
// script function itself (a new state, or a script that defines the function anew). Emptied when
// any of them changes.
template <typename Answer>
struct TextMemo {
    std::unordered_map<std::string, Answer> answers;
    std::string language;
    lua_State* state = nullptr;
    unsigned stateGeneration = 0;
    const void* function = nullptr;

    // Empties the memo when the state, its generation, the named script function or the language
    // is not the one its answers came from.
    void Follow(lua_State* L, const char* functionName)
    {
        const unsigned generation = LuaEnv::GetStateGeneration(L);
        const void* current = nullptr;
        if (L) {
            lua_getfield(L, LUA_GLOBALSINDEX, functionName);
            current = lua_topointer(L, -1);
            lua_pop(L, 1);
        }
        if (state != L || stateGeneration != generation || function != current || language != currentLanguageName) {
            answers.clear();
            state = L;
            stateGeneration = generation;
            function = current;
            language = currentLanguageName;
        }
    }

    // The answer for id: remembered, or asked of the script function (call) and kept when the
    // call went well. A failed call records its error: the pending one is set aside to tell a
    // failure from an empty answer, and stays pending when the call went well. Without a state the
    // answer is no answer (asked again once there is one); a failed call's answer is no answer
    // either (kept, a label would stay blank and its error never be raised again).
    template <typename Call>
    Answer Ask(const char* functionName, const std::string& id, Call call)
    {
        LuaEnv& env = GetGlobalLuaEnv();
        lua_State* L = env.GetState();
        Follow(L, functionName);
        auto known = answers.find(id);
        if (known != answers.end())
            return known->second;
        const std::string pending = env.GetLastError();
        env.ClearLastError();
        Answer answer = call();
        const bool failed = !env.GetLastError().empty();
        if (!failed)
            env.SetLastError(pending);
        if (L && !failed)
            answers.emplace(id, answer);
        return answer;
    }
};
TextMemo<std::string> s_memo;
TextMemo<bool> s_isTextMemo;

const char* const kGroups[] = {"Achievements.csv", "Global.csv",     "Missions.csv", "Objectives.csv", "Pawns.csv",
                               "Pilots.csv",       "Population.csv", "Tooltips.csv", "Weapons.csv",    "New.csv"};

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void Replace(std::string& text, const std::string& search, const std::string& replacement)
{
    size_t pos = text.find(search);
    while (pos != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        pos = text.find(search, pos + replacement.size());
    }
}

std::string CleanCell(std::string cell)
{
    Replace(cell, "\\n", "\n");
    Replace(cell, "\r\n", "\n");
    size_t first = cell.find_first_not_of('"');
    if (first == std::string::npos)
        return "";
    size_t last = cell.find_last_not_of('"');
    return cell.substr(first, last - first + 1);
}
}  // namespace

std::vector<std::vector<std::string>> ParseCsv(const std::string& bytes, bool* unterminatedQuote)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool fieldStarted = false;  // something (a character or a quote) belongs to the field
    bool rowStarted = false;
    if (unterminatedQuote)
        *unterminatedQuote = false;

    auto endRow = [&]() {
        // An empty, unquoted field right before the row end is not counted.
        if (fieldStarted || !field.empty())
            row.push_back(field);
        rows.push_back(row);
        row.clear();
        field.clear();
        fieldStarted = false;
        rowStarted = false;
    };

    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        char c = bytes[i];
        if (!fieldStarted && field.empty() && c == '"') {
            // Quoted: up to the next lone quote, separators and row ends included.
            fieldStarted = true;
            rowStarted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (bytes[i] == '"') {
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += bytes[i++];
            }
            if (!closed && unterminatedQuote)
                *unterminatedQuote = true;
            continue;
        }
        if (c == ',') {
            row.push_back(field);
            field.clear();
            fieldStarted = false;
            rowStarted = true;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRow();
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            ++i;
            continue;
        }
        field += c;
        fieldStarted = true;
        rowStarted = true;
        ++i;
    }
    if (rowStarted)
        endRow();
    return rows;
}

bool LoadTextCsvBytes(const std::string& name, const std::string& bytes, const std::set<std::string>& languages)
{
    bool unterminated = false;
    std::vector<std::vector<std::string>> rows = ParseCsv(bytes, &unterminated);
    if (unterminated)
        Log("Error: unterminated quote in csv %s; its last text runs to the end of the file\n", name.c_str());
    if (rows.empty())
        return true;

    // Header: which column writes to which language.
    const std::vector<std::string>& header = rows[0];
    std::vector<std::unordered_map<std::string, std::string>*> columns(header.size(), nullptr);
    for (size_t col = 1; col < header.size(); ++col) {
        std::string language = Trim(header[col]);
        if (language.empty())
            continue;
        s_memo.answers.clear();
        s_isTextMemo.answers.clear();
        auto& table = s_store[language];
        if (languages.count(language))
            columns[col] = &table;
    }

    int badCells = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        if (row.empty())
            continue;
        std::string id = Trim(row[0]);
        if (id.empty())
            continue;
        if (!utf8::is_valid(id.begin(), id.end())) {
            Log("Error: invalid UTF-8 in the text id of row %d of csv %s\n", static_cast<int>(r + 1),
                        name.c_str());
            ++badCells;
            continue;
        }
        for (size_t col = 1; col < row.size() && col < columns.size(); ++col) {
            if (!columns[col])
                continue;
            if (!utf8::is_valid(row[col].begin(), row[col].end())) {
                Log("Error: invalid UTF-8 in %s of csv %s\n", id.c_str(), name.c_str());
                ++badCells;
                continue;
            }
            (*columns[col])[id] = CleanCell(row[col]);
        }
    }
    return true;
}

bool LoadTextCsv(const std::string& path, const std::set<std::string>& languages)
{
    std::ifstream file(GetWorkingDir() + path, std::ios::binary);
    if (!file) {
        Log("Error parsing csv %s\n", path.c_str());
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        Log("Error parsing csv %s\n", path.c_str());
        return false;
    }
    return LoadTextCsvBytes(path, bytes.str(), languages);
}

void LoadTextTables()
{
    const std::set<std::string> main = {"English", "French",  "Italian", "Polish",  "Portuguese_Brazil", "Russian",
                                        "Spanish", "Spanish_LatAm", "German", "Swedish", "Turkish"};
    const std::pair<const char*, const char*> folders[] = {
        {"chinese/", "Chinese_Simplified"}, {"chinese_traditional/", "Chinese_Traditional"},
        {"japanese/", "Japanese"},          {"korean/", "Korean"},
        {"thai/", "Thai"},                  {"arabic/", "Arabic"}};
    for (const char* group : kGroups)
        LoadTextCsv(std::string("scripts/localization/") + group, main);
    for (const auto& folder : folders)
        for (const char* group : kGroups)
            LoadTextCsv(std::string("scripts/localization/") + folder.first + group, {folder.second});
}

namespace {
// The map a lookup in a language reads: the language's own, or English for a language that no
// header names.
const std::unordered_map<std::string, std::string>* FindTable(const std::string& language)
{
    auto table = s_store.find(language);
    if (table == s_store.end())
        table = s_store.find("English");
    return table == s_store.end() ? nullptr : &table->second;
}

const std::string* FindEnglishLine(const std::string& id)
{
    auto english = s_store.find("English");
    if (english == s_store.end())
        return nullptr;
    auto line = english->second.find(id);
    return line == english->second.end() ? nullptr : &line->second;
}
}  // namespace

std::string GetLanguageText(const std::string& language, const std::string& id)
{
    const auto* table = FindTable(language);
    if (!table)
        return id;
    auto it = table->find(id);
    if (it != table->end())
        return it->second;
    // An id never holds a space: a label with one is a text already (a translated title padded
    // for a button's arrow) and is shown as it is, without a log line.
    const bool loggable = !id.empty() && id.find(' ') == std::string::npos;
    // A language whose table lacks the line shows the English text rather than the raw id; the
    // miss is logged once per id and language, so that a translator can find what is missing.
    if (const std::string* english = FindEnglishLine(id)) {
        if (loggable && s_missingLogged.insert(id + "\n" + language).second)
            Log("Text not found: %s (%s)\n", id.c_str(), language.c_str());
        return *english;
    }
    // The id itself stands in for the text; logged once per id and run so that a raw id on
    // screen can be traced from the log.
    if (loggable && s_missingLogged.insert(id).second)
        Log("Text not found: %s\n", id.c_str());
    return id;
}

// Answers as GetLanguageText finds a text: a line the language lacks but English has is a text
// (shown in English), so that the scripts' "IsText(id) and GetText(id) or id" never shows the id.
bool IsLanguageText(const std::string& language, const std::string& id)
{
    const auto* table = FindTable(language);
    return table && (table->count(id) != 0 || FindEnglishLine(id) != nullptr);
}

std::string GetLocalizedText(const std::string& id) { return GetLanguageText(currentLanguageName, id); }
bool IsLocalizedText(const std::string& id) { return IsLanguageText(currentLanguageName, id); }

bool IsTranslatedText(const std::string& id)
{
    auto table = s_store.find(currentLanguageName);
    return table != s_store.end() && table->second.count(id) != 0;
}

std::string GetNativeText(int language, const std::string& id)
{
    return GetLanguageText(language == 0 ? currentLanguageName : GetLanguageName(language), id);
}

std::string GetText(const std::string& id, const std::string& a1, const std::string& a2, const std::string& a3)
{
    if (!a1.empty() || !a2.empty() || !a3.empty())
        return CallLuaFunction<std::string>("GetText", id, a1, a2, a3);
    return s_memo.Ask("GetText", id, [&] { return CallLuaFunction<std::string>("GetText", id, a1, a2, a3); });
}

std::string GetDialogText(const std::string& id) { return GetGlobalLuaEnv().CallFunction<std::string>("GetDialogText", id); }

bool IsText(const std::string& id)
{
    return s_isTextMemo.Ask("IsText", id, [&] { return CallLuaFunction<bool>("IsText", id); });
}

void GetScriptCharSet(const std::string& function, CharSet& set)
{
    for (char32_t c : GetScriptCharString(function))
        set.insert(static_cast<uint32_t>(c));
}

std::u32string GetScriptCharString(const std::string& function)
{
    std::string text = CallLuaFunction<std::string>(function);
    if (text.empty())
        return std::u32string();
    return Utf8ToUtf32(text);
}

bool CanDisplayText(const std::string& text, int language)
{
    LoadCharSets();
    return IsTextInCharSet(text, GetCharSetForLanguage(language));
}

void ResetTextTables()
{
    s_store.clear();
    s_missingLogged.clear();
    s_memo = TextMemo<std::string>();
    s_isTextMemo = TextMemo<bool>();
}
