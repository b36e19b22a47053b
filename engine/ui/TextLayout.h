#pragma once
// Text layout and drawing: a UTF-8 text, a font id and a wrap width become a cached layout of
// lines (Latin breaks at spaces, CJK between characters outside the forbidden line starts and
// ends, Thai at the breaker's word bounds, Arabic shaped and right to left), which is measured
// or drawn as textured glyph quads. Alignment and effects are module switches that a draw sets
// just before it and clears after it. Texts are UTF-8 outside this module and UTF-32 inside it.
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

// Module switches (default off but Arabic mirroring).
extern bool g_bTextCentered;
extern bool g_bTextRight;
extern bool g_bTextOutline;
extern bool g_bTextBracket;
extern bool g_bTextStrike;
extern bool g_bTextEndMarker;
extern bool g_bArabicMirroring;
// The colour of the strike and end-marker effects.
extern GL_Color g_TextRememberedColor;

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

const TextLayout& LayoutText(const Font& font, int width, int id, const std::string& text, float spacing);
TextSize GetTextSize(const Font& font, int width, int id, const std::string& text);
TextSize GetTextSizeWithSpacing(const Font& font, int width, int id, float spacing, const std::string& text);
TextSize GetTextSizeForStyle(int id, int width, const std::string& text);

// The layout cache (1024 entries, least recently used evicted first).
class TextCache {
public:
    static void Clear();
    static void ResetRing();
    static size_t Size();
    static bool Contains(const Font& font, int width, int id, const std::string& text, float spacing);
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
                               const std::string& text);
// Draws the text through the drawing layer; returns the drawn size.
TextSize RenderTextLayout(const Font& font, float x, float y, int width, int id, float spacing,
                          const std::string& text);

TextSize DrawText(int id, float x, float y, const std::string& text, const GL_Color& colour);
TextSize DrawText(int id, int x, int y, const std::string& text, const GL_Color& colour);
TextSize DrawTextRight(int id, int x, int y, const std::string& text, const GL_Color& colour);
TextSize DrawTextCentered(int id, int x, int y, const std::string& text, const GL_Color& colour);
TextSize DrawTextCenteredBoth(int id, int x, int y, const std::string& text, const GL_Color& colour);
TextSize DrawTextOutlined(int id, int x, int y, const std::string& text, const GL_Color& colour,
                          const GL_Color& outline);
TextSize DrawTextOutlinedRight(int id, int x, int y, const std::string& text, const GL_Color& colour,
                               const GL_Color& outline);
TextSize DrawTextOutlinedCentered(int id, int x, int y, const std::string& text, const GL_Color& colour,
                                  const GL_Color& outline);
TextSize DrawTextWrapped(int id, float x, float y, int width, const std::string& text, const GL_Color& colour);
TextSize DrawTextWrappedEx(int id, int x, int y, int width, const std::string& text, const GL_Color& colour);
TextSize DrawTextWrappedRight(int id, float x, float y, int width, const std::string& text, const GL_Color& colour);
TextSize DrawTextColumn(int id, float x, float y, int width, float spacing, const std::string& text,
                        const GL_Color& colour);
TextSize DrawTextColumnCentered(int id, float x, float y, int width, float spacing, const std::string& text,
                                const GL_Color& colour);
TextSize DrawTextColumnCenteredScaled(int id, float x, float y, int width, const std::string& text,
                                      const GL_Color& colour);
TextSize DrawTextColumnCenteredInt(int id, int x, int y, int width, const std::string& text, const GL_Color& colour);
TextSize DrawTextCenteredAt(int id, int x, int y, int width, float spacing, const std::string& text,
                            const GL_Color& colour);
TextSize DrawTextCenteredAtScaled(int id, int x, int y, int width, const std::string& text, const GL_Color& colour);
