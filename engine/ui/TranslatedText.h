#pragma once
// Whether a line comes from the current language's own table or is the English fallback.
#include <string>

// True when the current language's own table holds the line, not the English fallback: texts
// composed in a translation's word order (swapped halves, right-to-left pieces) are composed
// that way only from translated pieces.
bool IsTranslatedText(const std::string& id);
