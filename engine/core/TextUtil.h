#pragma once
// Text conversions and small string helpers. Texts are UTF-8 outside the text module.
#include <cstddef>
#include <string>

std::u32string Utf8ToUtf32(const std::string& text);
std::string Utf32ToUtf8(const std::u32string& text);
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::u16string& text);
// The text up to its first maxChars characters (a character is a UTF-8 lead byte with its
// continuation bytes), cut on a character boundary; a text that is not longer is returned whole.
// Counting stops at the cut, so a huge text costs no more than the part kept.
std::string TruncateUtf8(const std::string& text, size_t maxChars);

// Upper-cases for the current language (Turkish keeps the dot of a small i); cached.
std::string ToUpperText(const std::string& text);
// The same on UTF-32 text, through the current language's locale: the rename keyboard's capitals
// while Shift is on.
std::u32string Utf32ToLocale(const std::u32string& text);
// Forgets every cached upper-case text (tests; the cache is keyed by the text alone).
void ClearUpperTextCache();

// Replaces every occurrence; a replacement is not searched again. An empty search does nothing.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);
// The int at the start of the text; 0 when there is none.
int StringToInt(const std::string& text);
// The number at the start of the text, read as a stream reads it ("2x" is 2); 0 when there is none.
float ParseFloat(const std::string& text);
// "h:mm:ss" in clock form, else the scripts' wording through GetTimeString.
std::string FormatTimeString(float seconds, bool clockForm);
