#pragma once
// Where the glyphs of a one-line text land, as against the point it is drawn at: a script whose
// marks rise above its line or hang below it (Arabic, Thai, the CJK fonts at small sizes) reaches
// past the rows a Latin text of the same font fills, and a strip drawn behind the text must hold them.
#include <string>

struct TextInk {
    // Rows relative to the y the text is drawn at; both 0 for a text with no glyphs.
    float top = 0.0f;
    float bottom = 0.0f;
};

// The rows the glyphs of the text in the font id cover when it is drawn unwrapped, or wrapped at
// the width (all its lines).
TextInk MeasureTextInk(int id, const std::string& text, int width = 2147483647);
