/*
 * Converts between UTF-8, UTF-16 and UTF-32 and builds the upper-casing, parsing and time texts on
 * top. The converters catch the UTF-8 library's exceptions and return a fixed error text instead,
 * so callers get a string even for malformed input. Upper-casing works on UTF-32 code points and
 * keeps its results in a cache shared by the calls.
 */
#include "engine/core/TextUtil.h"

#include <cstdio>
#include <sstream>

#include <utf8.h>

#include "Utilities/Cache.h"
#include "engine/core/CaseMapping.h"
#include "engine/core/Language.h"
#include "engine/script/GlobalLuaCall.h"
#include "platform/os/Log.h"

namespace {
// Plain ASCII, so the converters to UTF-32 and UTF-16 can widen it char by char.
const char* kConversionError = "Error converting string.";
}  // namespace

std::u32string Utf8ToUtf32(const std::string& text)
{
    std::u32string out;
    try {
        utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    } catch (const std::exception&) {
        std::string err = kConversionError;
        return std::u32string(err.begin(), err.end());
    }
    return out;
}

// Bytes of the form 10xxxxxx continue a character and are not counted. "aéb" cut to 2 stops at
// byte 3, the start of "b", and gives "aé"; a maxChars of 0 gives an empty text.
std::string TruncateUtf8(const std::string& text, size_t maxChars)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (chars == maxChars)
            return text.substr(0, i);
        ++chars;
    }
    return text;
}

std::string Utf32ToUtf8(const std::u32string& text)
{
    std::string out;
    try {
        utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    } catch (const std::exception&) {
        return kConversionError;
    }
    return out;
}

std::u16string Utf8ToWide(const std::string& text)
{
    std::u16string out;
    try {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(out));
    } catch (const std::exception&) {
        std::string err = kConversionError;
        return std::u16string(err.begin(), err.end());
    }
    return out;
}

std::string WideToUtf8(const std::u16string& text)
{
    std::string out;
    try {
        utf8::utf16to8(text.begin(), text.end(), std::back_inserter(out));
    } catch (const std::exception&) {
        return kConversionError;
    }
    return out;
}

namespace {
Cache<std::string, std::string>& UpperCache()
{
    static Cache<std::string, std::string> cache(1024);
    return cache;
}
}  // namespace

// An entry keeps the form of the language that was current when it was made, until this call.
void ClearUpperTextCache() { UpperCache().Clear(); }

std::string ToUpperText(const std::string& text)
{
    Cache<std::string, std::string>& upperCache = UpperCache();
    if (std::string* hit = upperCache.Find(text))
        return *hit;

    // Upper-casing uses our own mapping of the letters the game's scripts use, so that it does
    // not depend on the locales installed on the machine (containers have none) and never
    // touches the C library's locale, which stays "C" for numbers.
    std::u32string wide = Utf8ToUtf32(text);
    // Only logged: the letters are still mapped below.
    if (!HasCaseMapping(currentLanguage))
        Log("Locale not supported by system!\n");
    // Has to run before the general pass, while a small i can still be recognised.
    if (currentLanguage == LANGUAGE_TURKISH) {
        for (char32_t& c : wide)
            if (c == U'i')
                c = U'\u0130';
    }
    for (char32_t& c : wide)
        c = ToUpperCodePoint(c);
    std::string result = Utf32ToUtf8(wide);
    upperCache.Insert(text, result);
    return result;
}

// Goes by way of UTF-8 to share ToUpperText's cache and its Turkish rule.
std::u32string Utf32ToLocale(const std::u32string& text)
{
    return Utf8ToUtf32(ToUpperText(Utf32ToUtf8(text)));
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return;
    size_t pos = text.find(search, 0);
    while (pos != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Going on behind the replacement lets "a" become "aa" without an endless loop.
        pos = text.find(search, pos + replacement.size());
    }
}

// "12px" gives 12; a number too large for an int fails the read and gives 0.
int StringToInt(const std::string& text)
{
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

float ParseFloat(const std::string& text)
{
    std::istringstream in(text);
    float value = 0.0f;
    if (!(in >> value))
        return 0.0f;
    return value;
}

// Fractions are cut off and hours do not wrap at 24: 3725.9 s is 62 whole minutes, so 1 hour, 2
// minutes and 5 seconds, "1:02:05" in clock form. The script gets the minutes unpadded, "2", but
// the seconds as "05".
std::string FormatTimeString(float seconds, bool clockForm)
{
    int totalMinutes = static_cast<int>(seconds / 60.0f);
    int hours = totalMinutes / 60;
    int minutes = totalMinutes % 60;
    int secs = static_cast<int>(seconds) % 60;
    std::string secText = (secs < 10 ? "0" : "") + std::to_string(secs);
    if (clockForm)
        return std::to_string(hours) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes) + ":" + secText;
    return CallLuaFunction<std::string>("GetTimeString", GetCurrentLanguageName(), std::to_string(hours),
                                        std::to_string(minutes), secText);
}
