#include "game/units/PilotNames.h"

#include <algorithm>

#include "Utilities/FontControl.h"
#include "engine/core/Language.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/scriptapi/ActiveLua.h"

namespace {
constexpr int kJapanese = 10;

struct NameLists {
    std::vector<std::string> vekFirst;
    std::vector<std::string> aiFirst;
    std::vector<std::string> surnames;
    std::vector<std::string> femaleFirst;
    std::vector<std::string> maleFirst;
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

std::string Draw(std::vector<std::string>& list)
{
    // The lists are refilled before every draw and never left empty, but a broken promise must not
    // read outside the list: the engine's pick logs it and answers an empty name.
    return TakeRandomElement(list);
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

void LoadNameList(std::vector<std::string>& list, const std::string& textId)
{
    std::string text = GetText(textId);
    std::string separators = CallLuaFunction<std::string>(g_ActiveLua, "GetRegionNamesSeparators");
    if (!text.empty()) {
        for (const std::string& piece : SplitAt(text, Utf8ToUtf32(separators)))
            list.push_back(StripQuotes(TrimSpace(piece)));
    }
    if (list.empty())
        list.push_back("Default");
}

std::string GeneratePilotName(int kind, int language)
{
    NameLists& lists = Lists();
    bool refill = language != lists.language;
    auto fill = [refill](std::vector<std::string>& list, const char* id) {
        if (refill || list.empty()) {
            list.clear();
            LoadNameList(list, id);
        }
    };
    fill(lists.vekFirst, "Vek_First");
    fill(lists.aiFirst, "AI_First");
    fill(lists.surnames, "Pilot_Surnames");
    fill(lists.femaleFirst, "Female_First");
    fill(lists.maleFirst, "Male_First");
    lists.language = language;

    if (kind == SEX_VEK)
        return Draw(lists.vekFirst);
    if (kind == SEX_AI)
        return Draw(lists.aiFirst);

    std::string separator = " ";
    if (currentLanguage == kJapanese) {
        std::u32string jp = Utf8ToUtf32(CallLuaFunction<std::string>(g_ActiveLua, "GetPilotNamesSeparatorsJP"));
        if (!jp.empty())
            separator = Utf32ToUtf8(jp.substr(0, 1));
    }
    std::string surname = Draw(lists.surnames);
    std::string first = Draw(kind == SEX_MALE ? lists.maleFirst : lists.femaleFirst);
    return first + separator + surname;
}

int GetNameListLanguage() { return Lists().language; }

void ResetPilotNameLists() { Lists() = NameLists(); }

std::string WrapPilotName(int mode, int font, int maxWidth, const std::string& name)
{
    return WrapPilotName(mode, maxWidth, name, [font](const std::string& text) {
        return static_cast<int>(GetTextSize(FontControl::GetFont(font), 1000, font, text).x);
    });
}

std::string WrapPilotName(int mode, int maxWidth, const std::string& name,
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
        std::u32string separators = Utf8ToUtf32(CallLuaFunction<std::string>(g_ActiveLua, "GetPilotNamesSeparatorsJP"));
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
