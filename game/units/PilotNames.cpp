#include "game/units/PilotNames.h"

#include <algorithm>

#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/script/LuaEnv.h"

namespace {
constexpr int kJapanese = 10;

// One list: its entries in the language it was filled for, and the entries not drawn yet (by
// their place in the list, so a drawn name can be read again from another language's list).
struct NameList {
    std::vector<std::string> entries;
    std::vector<int> left;
};

struct NameLists {
    NameList vekFirst;
    NameList aiFirst;
    NameList surnames;
    NameList femaleFirst;
    NameList maleFirst;
    int language = -1;
};

// At namespace scope, so that it is made before the program runs, as a reset remakes it.
NameLists s_lists;

NameLists& Lists() { return s_lists; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string TrimSpace(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Splits at every code point of the separator set; empty pieces are kept.
std::vector<std::string> SplitAt(const std::string& text, const std::u32string& separators)
{
    std::u32string wide = Utf8ToUtf32(text);
    std::vector<std::string> pieces;
    std::u32string current;
    for (char32_t c : wide) {
        if (separators.find(c) != std::u32string::npos) {
            pieces.push_back(Utf32ToUtf8(current));
            current.clear();
        } else {
            current += c;
        }
    }
    pieces.push_back(Utf32ToUtf8(current));
    return pieces;
}

int TakeEntry(NameList& list)
{
    // The lists are refilled before every draw and never left empty, but a broken promise must not
    // read outside the list: the engine's pick logs it and answers no entry.
    if (list.left.empty()) {
        TakeRandomElement(list.left);
        return -1;
    }
    return TakeRandomElement(list.left);
}

std::string Entry(const NameList& list, int piece)
{
    return piece >= 0 && piece < static_cast<int>(list.entries.size()) ? list.entries[static_cast<size_t>(piece)]
                                                                       : std::string();
}

// Fills the lists for the language: all of them when the language changed, else the used-up ones.
void Refill(LuaEnv& lua, NameLists& lists, int language)
{
    bool refill = language != lists.language;
    auto fill = [&lua, refill](NameList& list, const char* id) {
        if (refill || list.left.empty()) {
            list.entries.clear();
            LoadNameList(lua, list.entries, id);
            list.left.resize(list.entries.size());
            for (size_t i = 0; i < list.left.size(); ++i)
                list.left[i] = static_cast<int>(i);
        }
    };
    fill(lists.vekFirst, "Vek_First");
    fill(lists.aiFirst, "AI_First");
    fill(lists.surnames, "Pilot_Surnames");
    fill(lists.femaleFirst, "Female_First");
    fill(lists.maleFirst, "Male_First");
    lists.language = language;
}

// The entries a name of the kind is made of: one first name for a Vek or an AI, else a first name
// and a surname.
NameList& FirstNames(NameLists& lists, int kind)
{
    if (kind == SEX_VEK)
        return lists.vekFirst;
    if (kind == SEX_AI)
        return lists.aiFirst;
    return kind == SEX_MALE ? lists.maleFirst : lists.femaleFirst;
}

bool HasSurname(int kind) { return kind != SEX_VEK && kind != SEX_AI; }

std::string NameSeparator(LuaEnv& lua)
{
    std::string separator = " ";
    if (currentLanguage == kJapanese) {
        std::u32string jp = Utf8ToUtf32(CallLuaFunction<std::string>(lua, "GetPilotNamesSeparatorsJP"));
        if (!jp.empty())
            separator = Utf32ToUtf8(jp.substr(0, 1));
    }
    return separator;
}
}  // namespace

std::string StripQuotes(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == '"')
        ++begin;
    while (end > begin && text[end - 1] == '"')
        --end;
    return text.substr(begin, end - begin);
}

void LoadNameList(LuaEnv& lua, std::vector<std::string>& list, const std::string& textId)
{
    std::string text = GetText(textId);
    std::string separators = CallLuaFunction<std::string>(lua, "GetRegionNamesSeparators");
    if (!text.empty()) {
        for (const std::string& piece : SplitAt(text, Utf8ToUtf32(separators)))
            list.push_back(StripQuotes(TrimSpace(piece)));
    }
    if (list.empty())
        list.push_back("Default");
}

std::string GeneratePilotName(LuaEnv& lua, int kind, int language, std::vector<int>* pieces)
{
    NameLists& lists = Lists();
    Refill(lua, lists, language);
    std::vector<int> drawn;
    if (!HasSurname(kind)) {
        drawn.push_back(TakeEntry(FirstNames(lists, kind)));
    } else {
        // The surname is drawn first: the order of the draws gives a seed its names.
        int surname = TakeEntry(lists.surnames);
        drawn.push_back(TakeEntry(FirstNames(lists, kind)));
        drawn.push_back(surname);
    }
    if (pieces)
        *pieces = drawn;
    if (!HasSurname(kind))
        return Entry(FirstNames(lists, kind), drawn[0]);
    return Entry(FirstNames(lists, kind), drawn[0]) + NameSeparator(lua) + Entry(lists.surnames, drawn[1]);
}

std::string PilotNameFromPieces(LuaEnv& lua, int kind, const std::vector<int>& pieces, int language)
{
    NameLists& lists = Lists();
    if (lists.language != language || lists.femaleFirst.entries.empty())
        Refill(lua, lists, language);
    // Another language's list may be shorter: an entry it lacks gives no name.
    auto has = [](const NameList& list, int piece) {
        return piece >= 0 && piece < static_cast<int>(list.entries.size());
    };
    if (pieces.size() != (HasSurname(kind) ? 2u : 1u) || !has(FirstNames(lists, kind), pieces[0]))
        return std::string();
    std::string first = Entry(FirstNames(lists, kind), pieces[0]);
    if (!HasSurname(kind))
        return first;
    if (!has(lists.surnames, pieces[1]))
        return std::string();
    return first + NameSeparator(lua) + Entry(lists.surnames, pieces[1]);
}

std::vector<int> MatchPilotNamePieces(LuaEnv& lua, int kind, const std::string& name, int language)
{
    NameLists& lists = Lists();
    if (lists.language != language || lists.femaleFirst.entries.empty())
        Refill(lua, lists, language);
    const std::vector<std::string>& firsts = FirstNames(lists, kind).entries;
    for (size_t f = 0; f < firsts.size(); ++f) {
        if (firsts[f].empty() || name.compare(0, firsts[f].size(), firsts[f]) != 0)
            continue;
        if (!HasSurname(kind)) {
            if (name.size() == firsts[f].size())
                return {static_cast<int>(f)};
            continue;
        }
        const std::string separator = NameSeparator(lua);
        if (name.compare(firsts[f].size(), separator.size(), separator) != 0)
            continue;
        const std::string rest = name.substr(firsts[f].size() + separator.size());
        for (size_t s = 0; s < lists.surnames.entries.size(); ++s)
            if (!rest.empty() && lists.surnames.entries[s] == rest)
                return {static_cast<int>(f), static_cast<int>(s)};
    }
    return {};
}

int GetNameListLanguage() { return Lists().language; }

void ResetPilotNameLists() { Lists() = NameLists(); }

std::string WrapPilotName(LuaEnv& lua, int mode, int font, int maxWidth, const std::string& name)
{
    return WrapPilotName(lua, mode, maxWidth, name, [font](const std::string& text) {
        return static_cast<int>(GetTextSize(FontControl::GetFont(font), 1000, font, text).x);
    });
}

std::string WrapPilotName(LuaEnv& lua, int mode, int maxWidth, const std::string& name,
                          const std::function<int(const std::string&)>& measure)
{
    int width = measure(name);
    if (width < maxWidth && mode == 1)
        return name;

    std::string trimmed = StripQuotes(TrimSpace(name));
    std::vector<std::string> words;
    {
        size_t start = 0;
        while (start <= trimmed.size()) {
            size_t space = trimmed.find(' ', start);
            std::string word = trimmed.substr(start, space == std::string::npos ? std::string::npos : space - start);
            if (!word.empty())
                words.push_back(word);
            if (space == std::string::npos)
                break;
            start = space + 1;
        }
    }
    if (words.size() == 1) {
        std::u32string separators = Utf8ToUtf32(CallLuaFunction<std::string>(lua, "GetPilotNamesSeparatorsJP"));
        if (!separators.empty()) {
            words.clear();
            for (const std::string& piece : SplitAt(trimmed, separators))
                if (!piece.empty())
                    words.push_back(piece);
        }
    }
    if (words.size() >= 2)
        return mode == 2 ? words.front() : words.back();

    if (width > maxWidth) {
        std::u32string wide = Utf8ToUtf32(trimmed);
        while (wide.size() > 5) {
            wide.pop_back();
            if (measure(Utf32ToUtf8(wide)) <= maxWidth)
                break;
        }
        return Utf32ToUtf8(wide) + ".";
    }
    return trimmed;
}
