#pragma once
// Text layout and drawing: a UTF-8 text, a font id and a wrap width become a cached layout of
// lines (Latin breaks at spaces, CJK between characters outside the forbidden line starts and
// ends, Thai at the breaker's word bounds, Arabic shaped and right to left), which is measured
// or drawn as textured glyph quads. Alignment and effects are a style that each call takes, so
// nothing of one text's look carries over to the next. Texts are UTF-8 outside this module and
// UTF-32 inside it.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"

struct Font;

// A wrap width that never wraps.
constexpr int kNoWrap = 2147483647;

struct TextSize {
    float x = 0.0f;
    float y = 0.0f;
};

struct TextLine {
    float halfWidth = 0.0f;  // half of the untrimmed width
    float width = 0.0f;      // without one trailing space (the last line is not trimmed)
    std::u32string chars;    // display order
    std::u32string glyphs;   // glyph indices, one per code point
};

struct TextLayout {
    const Font* font = nullptr;
    std::u32string text;
    std::vector<TextLine> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// How one text is aligned and marked (all off but Arabic mirroring by default).
struct TextStyle {
    bool centred = false;  // x is the middle of each line
    bool right = false;    // x is the right edge of each line
    bool outline = false;  // the font's outline glyphs instead of its plain ones
    bool bracket = false;  // no line break inside brackets (laid out, and cached, apart)
    bool strike = false;   // a line through every text line
    bool endMarker = false;  // a filled box over the last glyph
    // A right-to-left text fills its box from the right edge; off for widgets that mirror their
    // own layout.
    bool arabicMirroring = true;
    // The colour of the strike and the end marker.
    GL_Color markColour = GL_Color(1.0f, 1.0f, 1.0f, 1.0f);

    static TextStyle Centred()
    {
        TextStyle style;
        style.centred = true;
        return style;
    }
    static TextStyle Right()
    {
        TextStyle style;
        style.right = true;
        return style;
    }
};

// The most characters one text is laid out with; the rest is never shown.
constexpr size_t kMostCharactersLaidOut = 16384;

// trunc(font size / 0.63) adjusted by font id.
int GetBaseHeight(const Font& font, int id);
int AdjustBaseHeight(int height, int id);
// Line spacing by text language: 1.2 for Thai, else 1.
float GetTextSpacing();
int GetLineHeight(int id);

// True when a line may end after a (b follows it, n code points come after a).
bool CanBreakAfter(char32_t a, char32_t b, size_t n, int language);
// Thai text with the break marker U+FFFF at the breaker's word bounds.
std::string SegmentThai(const std::string& text);

const TextLayout& LayoutText(const Font& font, int width, int id, const std::string& text, float spacing,
                             const TextStyle& style = TextStyle());
TextSize GetTextSize(const Font& font, int width, int id, const std::string& text, const TextStyle& style = TextStyle());
TextSize GetTextSizeWithSpacing(const Font& font, int width, int id, float spacing, const std::string& text,
                                const TextStyle& style = TextStyle());
TextSize GetTextSizeForStyle(int id, int width, const std::string& text, const TextStyle& style = TextStyle());

// The layout cache (1024 entries, least recently used evicted first).
class TextCache {
public:
    static void Clear();
    static void ResetRing();
    static size_t Size();
    static bool Contains(const Font& font, int width, int id, const std::string& text, float spacing,
                         const TextStyle& style = TextStyle());
};
// Forgets every laid-out text (after a language change).
void ClearTextLayoutCache();

// What drawing a layout puts on screen, in virtual pixels: glyph batches (at most 32 quads, one
// texture each, in drawing order), strike lines and the end marker. Built without GL.
struct TextBatch {
    int page = -1;
    unsigned int texture = 0;
    std::vector<float> vertices;  // x, y, u, v (u and v normalised), six per quad
    int QuadCount() const { return static_cast<int>(vertices.size() / 24); }
};
struct TextGeometry {
    std::vector<TextBatch> batches;
    std::vector<float> strikes;  // x1, y1, x2, y2 per line
    bool endMarker = false;
    float marker[4] = {};  // x, y, w, h
    TextSize size;
};
TextGeometry BuildTextGeometry(const Font& font, float x, float y, int width, int id, float spacing,
                               const std::string& text, const TextStyle& style = TextStyle());
// Draws the text through the drawing layer; returns the drawn size.
TextSize RenderTextLayout(const Font& font, float x, float y, int width, int id, float spacing,
                          const std::string& text, const TextStyle& style = TextStyle());

// Each drawing call takes the text's style; the named forms (Right, Centered, Outlined ...) turn
// their own switch on over the given style.
TextSize DrawText(int id, float x, float y, const std::string& text, const GL_Color& colour,
                  const TextStyle& style = TextStyle());
TextSize DrawText(int id, int x, int y, const std::string& text, const GL_Color& colour,
                  const TextStyle& style = TextStyle());
TextSize DrawTextRight(int id, int x, int y, const std::string& text, const GL_Color& colour,
                       const TextStyle& style = TextStyle());
TextSize DrawTextCentered(int id, int x, int y, const std::string& text, const GL_Color& colour,
                          const TextStyle& style = TextStyle());
TextSize DrawTextCenteredBoth(int id, int x, int y, const std::string& text, const GL_Color& colour,
                              const TextStyle& style = TextStyle());
TextSize DrawTextOutlined(int id, int x, int y, const std::string& text, const GL_Color& colour,
                          const GL_Color& outline, const TextStyle& style = TextStyle());
TextSize DrawTextOutlinedRight(int id, int x, int y, const std::string& text, const GL_Color& colour,
                               const GL_Color& outline, const TextStyle& style = TextStyle());
TextSize DrawTextOutlinedCentered(int id, int x, int y, const std::string& text, const GL_Color& colour,
                                  const GL_Color& outline, const TextStyle& style = TextStyle());
TextSize DrawTextWrapped(int id, float x, float y, int width, const std::string& text, const GL_Color& colour,
                         const TextStyle& style = TextStyle());
TextSize DrawTextWrappedEx(int id, int x, int y, int width, const std::string& text, const GL_Color& colour,
                           const TextStyle& style = TextStyle());
TextSize DrawTextWrappedRight(int id, float x, float y, int width, const std::string& text, const GL_Color& colour,
                              const TextStyle& style = TextStyle());
TextSize DrawTextColumn(int id, float x, float y, int width, float spacing, const std::string& text,
                        const GL_Color& colour, const TextStyle& style = TextStyle());
// Also makes the colour the style's mark colour (a struck-through column is struck in its colour).
TextSize DrawTextColumnCentered(int id, float x, float y, int width, float spacing, const std::string& text,
                                const GL_Color& colour, const TextStyle& style = TextStyle());
TextSize DrawTextColumnCenteredScaled(int id, float x, float y, int width, const std::string& text,
                                      const GL_Color& colour, const TextStyle& style = TextStyle());
TextSize DrawTextColumnCenteredInt(int id, int x, int y, int width, const std::string& text, const GL_Color& colour,
                                   const TextStyle& style = TextStyle());
TextSize DrawTextCenteredAt(int id, int x, int y, int width, float spacing, const std::string& text,
                            const GL_Color& colour, const TextStyle& style = TextStyle());
TextSize DrawTextCenteredAtScaled(int id, int x, int y, int width, const std::string& text, const GL_Color& colour,
                                  const TextStyle& style = TextStyle());
