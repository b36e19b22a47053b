#pragma once
// Fonts asked as "some points larger or smaller" than another, resolved by how tall the loaded
// fonts draw, not by adding to the font id. The built-in ids read like point sizes but are not:
// only some are loaded (7, 14, 17 and 19 are no font, and an id that is no font draws in the
// fallback bold 12), several hold the same point size with a different line (9, 10, 11 and 16 are
// all 12 point), and 18 and 20 are the 24 and 36 point sizes.

// How tall a loaded built-in font draws: the span of its letters (the top of "H" and "d" to the
// bottom of "g" and "y", as the glyphs were rasterised) and, between fonts whose letters span the
// same, the height of the line it lays text out on. Zero spans for a font that is not loaded.
struct DrawnHeight {
    float letters = 0.0f;
    int line = 0;
    bool operator<(const DrawnHeight& o) const { return letters != o.letters ? letters < o.letters : line < o.line; }
    bool operator==(const DrawnHeight& o) const { return letters == o.letters && line == o.line; }
    bool operator<=(const DrawnHeight& o) const { return !(o < *this); }
};
DrawnHeight GetDrawnHeight(int id);

// A font `points` larger (points > 0) or smaller than font `id`:
// - a built-in font moves to another loaded built-in text font drawn larger (smaller) than it, the
//   one whose letters come nearest to this font's letters scaled by the point sizes asked; it stays
//   when there is none;
// - a face loaded on demand moves within its own sizes (one id per point);
// - a language's bitmap font stays as it is.
int FontSizedBy(int id, int points);
// Forgets the answers kept for FontSizedBy: called when the built-in fonts change.
void ForgetFontSizes();
// The built-in font for a size that a text style may name: the size itself when it is a loaded
// font, else the font that the nearest loaded id below it (above, when none is below) becomes
// when sized by the difference. Sizes stand as given while no built-in text font is loaded.
int ClassicFontForSize(int size);
