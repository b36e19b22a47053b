#pragma once
// Text conversions and small string helpers. Texts are UTF-8 outside the text module.
#include <string>

std::u32string Utf8ToUtf32(const std::string& text);
std::string Utf32ToUtf8(const std::u32string& text);
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);

// Upper-cases for the current language (Turkish keeps the dot of a small i); cached.
std::string ToUpperText(const std::string& text);
std::u32string ToUpperText32(const std::u32string& text);
// Forgets every cached upper-case text (tests; the cache is keyed by the text alone).
void ClearUpperTextCache();

// Replaces every occurrence; a replacement is not searched again. An empty search does nothing.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);
// The int at the start of the text; 0 when there is none.
int StringToInt(const std::string& text);
// "h:mm:ss" in clock form, else the scripts' wording through GetTimeString.
std::string FormatTimeString(float seconds, bool clockForm);
