#include "engine/core/TextUtil.h"

#include <cstdio>
#include <cwctype>
#include <locale>
#include <map>
#include <memory>
#include <sstream>

#include <utf8.h>

#include "Utilities/Cache.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"

namespace {
const char* kConversionError = "Error converting string.";

// Building a locale is slow: keep one per locale name for the whole run.
const std::locale* LocaleFor(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<std::locale>> locales;
    auto it = locales.find(name);
    if (it != locales.end())
        return it->second.get();
    std::unique_ptr<std::locale> made;
    for (const std::string& candidate : {name + ".UTF-8", name + ".utf8", name}) {
        if (name.empty())
            break;
        try {
            made = std::make_unique<std::locale>(candidate.c_str());
            break;
        } catch (const std::exception&) {
        }
    }
    const std::locale* result = made.get();
    locales[name] = std::move(made);
    return result;
}

const std::locale& FallbackLocale()
{
    // The program keeps the "C" global locale for number formatting; for letters beyond ASCII
    // the UTF-8 variant of "C" is the closest neutral choice.
    static const std::locale fallback = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::exception&) {
            return std::locale();
        }
    }();
    return fallback;
}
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

std::string ToUpperText(const std::string& text)
{
    static Cache<std::string, std::string> upperCache(1024);
    if (std::string* hit = upperCache.Find(text))
        return *hit;

    // Upper-casing works on whole code points (wchar_t is 32-bit here), so letters outside the
    // basic plane are handled too.
    std::u32string wide = Utf8ToUtf32(text);
    const std::locale* loc = LocaleFor(GetCurrentLanguageLocale());
    if (!loc) {
        std::printf("Locale not supported by system!\n");
        loc = &FallbackLocale();
    }
    if (currentLanguage == 16) {
        for (char32_t& c : wide)
            if (c == U'i')
                c = U'\u0130';
    }
    const auto& facet = std::use_facet<std::ctype<wchar_t>>(*loc);
    for (char32_t& c : wide)
        c = static_cast<char32_t>(facet.toupper(static_cast<wchar_t>(c)));
    std::string result = Utf32ToUtf8(wide);
    upperCache.Insert(text, result);
    return result;
}

std::u32string ToUpperText32(const std::u32string& text)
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
        pos = text.find(search, pos + replacement.size());
    }
}

int StringToInt(const std::string& text)
{
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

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
