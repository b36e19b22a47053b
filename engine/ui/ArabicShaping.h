#pragma once
// Arabic text for the bitmap fonts that hold the presentation forms: contextual forms and lam-alef
// ligatures before layout, and right-to-left display order of each laid-out line (Latin words and
// ASCII numbers keep their left-to-right order). Pure functions on UTF-32 text.
#include <string>

std::u32string ShapeArabic(const std::u32string& text);
std::u32string ReorderRightToLeft(const std::u32string& line);
// The bracket at the same position of the other bracket string, else the code point itself.
char32_t MirrorBracket(char32_t c);
