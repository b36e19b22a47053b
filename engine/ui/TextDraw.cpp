// The drawing half of the text module: layouts become glyph batches of the drawing layer.
#include <GL/glew.h>
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderLines.h"
#include "Utilities/CSurfaceTarget.h"
#include "Utilities/FontControl.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextDrawScaled.h"
#include "engine/ui/TextInk.h"

namespace {
// Only the colour channels run from 0 to 255; alpha is already 0..1 and is passed on unchanged.
GL_Color Normalised(const GL_Color& c) { return GL_Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a); }
// Alpha is not compared, so any colour with the channels of COLOR_NONE counts as none.
bool IsNone(const GL_Color& c) { return c.r == COLOR_NONE.r && c.g == COLOR_NONE.g && c.b == COLOR_NONE.b; }

// Pushes the colour on the text colour stack unless it is COLOR_NONE; pops it again on scope exit.
struct TextColorScope {
    bool pushed = false;
    explicit TextColorScope(const GL_Color& colour)
    {
        if (!IsNone(colour)) {
            PushTextColor(Normalised(colour));
            pushed = true;
        }
    }
    ~TextColorScope()
    {
        // Pops only what this scope pushed; otherwise a COLOR_NONE draw would remove the caller's
        // colour from the stack.
        if (pushed)
            PopTextColor();
    }
};

// The style with one switch turned on (the named drawing forms' own switch).
TextStyle With(TextStyle style, bool TextStyle::*flag)
{
    // The style came in by value, so the caller's own style is not changed.
    style.*flag = true;
    return style;
}

TextSize Draw(int id, float x, float y, int width, float spacing, const std::string& text, const GL_Color& colour,
              const TextStyle& style)
{
    Font& font = FontControl::GetFont(id, textLanguageOverride);
    // Must stay alive across the call below, because RenderTextLayout takes its colour from the
    // top of the stack. With COLOR_NONE, the colour that was already current is used.
    TextColorScope scope(colour);
    return RenderTextLayout(font, x, y, width, id, spacing, text, style);
}

// Zero and negative scales fall back to 1, which also keeps ScaledWrap from dividing by zero.
float UsableScale(float scale) { return scale > 0.0f ? scale : 1.0f; }
// The width a scaled column is laid out at, so that its lines are no wider than the width once scaled.
int ScaledWrap(int width, float scale)
{
    // kNoWrap is a marker and not a length, so it must not be divided.
    if (width == kNoWrap)
        return kNoWrap;
    // Rounds down so that the result fits: 200 at scale 1.5 gives 133, which is 199.5 wide once
    // scaled, while 134 would reach 201.
    return static_cast<int>(std::floor(static_cast<float>(width) / scale));
}
TextSize Scaled(TextSize size, float scale)
{
    size.x *= scale;
    size.y *= scale;
    return size;
}
// The box each line's glyphs cover. The geometry holds one quad per glyph that has a picture, in
// the layout's line order, so each line's quads are the next ones of the batches.
std::vector<RecordedTextLine> LineBoxes(const Font& font, const TextLayout& layout, const TextGeometry& geometry,
                                        const TextStyle& style)
{
    const std::vector<GlyphQuad>& quads =
        style.outline && !font.outlineGlyphs.empty() ? font.outlineGlyphs : font.glyphs;
    std::vector<RecordedTextLine> boxes;
    // One position in the batches runs on across all lines; resetting it per line would give later
    // lines the boxes of the first.
    size_t batch = 0, vertex = 0;
    for (const TextLine& line : layout.lines) {
        RecordedTextLine box;
        bool any = false;
        for (char32_t g : line.glyphs) {
            // Glyphs without a picture have no quad in the geometry, so they are passed over
            // without moving the position. These tests must match the ones used when the geometry
            // was built, or every later box shifts.
            if (g >= quads.size())
                continue;
            const GlyphQuad& q = quads[g];
            if (q.page < 0 || static_cast<size_t>(q.page) >= font.textures.size() || q.Width() <= 0.0f ||
                !font.ReadyPage(q.page))
                continue;
            // Steps to the next batch once the current one is used up; being a loop, it also
            // passes over empty batches.
            while (batch < geometry.batches.size() && vertex >= geometry.batches[batch].vertices.size()) {
                ++batch;
                vertex = 0;
            }
            if (batch >= geometry.batches.size())
                break;
            const std::vector<float>& v = geometry.batches[batch].vertices;
            // A quad takes 24 floats: six vertices of four, with x and y first and the texture
            // coordinates after them.
            for (size_t i = vertex; i < vertex + 24 && i + 1 < v.size(); i += 4) {
                box.l = any ? std::min(box.l, v[i]) : v[i];
                box.r = any ? std::max(box.r, v[i]) : v[i];
                box.t = any ? std::min(box.t, v[i + 1]) : v[i + 1];
                box.b = any ? std::max(box.b, v[i + 1]) : v[i + 1];
                any = true;
            }
            vertex += 24;
        }
        // A line without any drawn glyph adds no box, so the result can hold fewer entries than
        // the layout has lines.
        if (any)
            boxes.push_back(box);
    }
    return boxes;
}
}  // namespace

TextSize RenderTextLayout(const Font& font, float x, float y, int width, int id, float spacing,
                          const std::string& text, const TextStyle& style)
{
    // Positions in the geometry are final, with x and y already applied, so the strikes and the
    // marker below are drawn without a further offset.
    TextGeometry geometry = BuildTextGeometry(font, x, y, width, id, spacing, text, style);
    // Recording is an addition: the text is still drawn below.
    if (IsDrawRecording()) {
        // The box the glyphs cover, so that a recording can tell texts drawn over each other.
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        bool any = false;
        for (const TextBatch& batch : geometry.batches)
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                float vx = batch.vertices[i], vy = batch.vertices[i + 1];
                // The first vertex sets all four edges. Starting from zero would stretch the box
                // to the screen's origin.
                if (!any) {
                    left = right = vx;
                    top = bottom = vy;
                    any = true;
                }
                left = std::min(left, vx);
                right = std::max(right, vx);
                top = std::min(top, vy);
                bottom = std::max(bottom, vy);
            }
        // A text without drawn glyphs is still recorded, with a box of zeros.
        RecordDrawText(text, x, y, GetTextColor(), left, top, right - left, bottom - top);
        // Uses the same arguments as the geometry above, since LineBoxes relies on both having the
        // same glyphs in the same order.
        const TextLayout& layout = LayoutText(font, width, id, text, spacing, style);
        if (layout.lines.size() > 1)
            RecordDrawTextLines(LineBoxes(font, layout, geometry, style));
    }
    GL_Color colour = GetTextColor();
    // A draw uses one texture, so each batch is drawn on its own with the font page it names.
    for (const TextBatch& batch : geometry.batches) {
        const FontTexture& page = font.textures[batch.page];
        TextureRecord record;
        record.id = page.id;
        record.width = page.width;
        record.height = page.height;
        // Four floats make one vertex, so a batch of 48 floats, two glyphs, becomes 12 vertices.
        std::vector<TexturedVertex> vertices(batch.vertices.size() / 4);
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = TexturedVertex{batch.vertices[i * 4], batch.vertices[i * 4 + 1], batch.vertices[i * 4 + 2],
                                         batch.vertices[i * 4 + 3]};
        // Built in plain white, because the text colour is applied when the image is drawn. The
        // image is declared after the record it was given a pointer to, so it is destroyed first.
        std::unique_ptr<MultiImage> image = BuildMultiImage(&record, vertices, 1.0f, 1.0f, 1.0f, 1.0f);
        if (image) {
            // Each page was made with its font's own filtering (nearest for the pixel fonts and
            // the small CJK slot): drawing it must not change that.
            image->keepFilters = true;
            // Font pages are made on the plain 2D target with coordinates 0..1, also when images
            // use the rectangle target; they are bound where they were made.
            DrawMultiImageOnTarget(image.get(), GL_TEXTURE_2D, colour.r, colour.g, colour.b, colour.a);
        }
    }
    // Strikes and the end marker use the style's mark colour, not the text colour, and come after
    // the glyphs so that they lie on top.
    const GL_Color& remembered = style.markColour;
    // Each strike is four floats, the two end points of a line.
    for (size_t i = 0; i + 3 < geometry.strikes.size(); i += 4)
        DrawLine(geometry.strikes[i], geometry.strikes[i + 1], geometry.strikes[i + 2], geometry.strikes[i + 3], 1.0f,
                 remembered);
    if (geometry.endMarker)
        DrawRect(geometry.marker[0], geometry.marker[1], geometry.marker[2], geometry.marker[3], remembered);
    return geometry.size;
}

TextInk MeasureTextInk(int id, const std::string& text, int width)
{
    const Font& font = FontControl::GetFont(id, textLanguageOverride);
    // Laid out at the origin, so the result is relative to the drawing position: a top of 3 and a
    // bottom of 17 mean that text drawn at y 100 covers 103 to 117.
    const TextGeometry geometry = BuildTextGeometry(font, 0.0f, 0.0f, width, id, GetTextSpacing(), text);
    TextInk ink;
    bool any = false;
    for (const TextBatch& batch : geometry.batches)
        for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
            const float vy = batch.vertices[i + 1];
            // The first vertex replaces the default values; a text without drawn glyphs returns
            // them untouched.
            ink.top = any ? std::min(ink.top, vy) : vy;
            ink.bottom = any ? std::max(ink.bottom, vy) : vy;
            any = true;
        }
    return ink;
}

TextSize DrawText(int id, float x, float y, const std::string& text, const GL_Color& colour, const TextStyle& style)
{
    return Draw(id, x, y, kNoWrap, GetTextSpacing(), text, colour, style);
}

TextSize DrawText(int id, int x, int y, const std::string& text, const GL_Color& colour, const TextStyle& style)
{
    return DrawText(id, static_cast<float>(x), static_cast<float>(y), text, colour, style);
}

TextSize DrawTextRight(int id, int x, int y, const std::string& text, const GL_Color& colour, const TextStyle& style)
{
    return DrawText(id, x, y, text, colour, With(style, &TextStyle::right));
}

TextSize DrawTextCentered(int id, int x, int y, const std::string& text, const GL_Color& colour,
                          const TextStyle& style)
{
    return DrawText(id, x, y, text, colour, With(style, &TextStyle::centred));
}

TextSize DrawTextCenteredBoth(int id, int x, int y, const std::string& text, const GL_Color& colour,
                              const TextStyle& style)
{
    // Measured with the caller's style so that the height fits what is drawn. Half of it is taken
    // in whole pixels: a height of 25.8 moves the text up by 12.
    TextSize size = GetTextSizeForStyle(id, kNoWrap, text, style);
    return DrawText(id, x, y - static_cast<int>(size.y) / 2, text, colour, With(style, &TextStyle::centred));
}

TextSize DrawTextOutlined(int id, int x, int y, const std::string& text, const GL_Color& colour,
                          const GL_Color& outline, const TextStyle& style)
{
    // The outline goes first so that the fill covers its inner part.
    DrawText(id, x, y, text, outline, With(style, &TextStyle::outline));
    TextStyle plain = style;
    // Switched off explicitly, because a caller's style with outline set would otherwise draw the
    // outline glyphs twice and no fill.
    plain.outline = false;
    return DrawText(id, x, y, text, colour, plain);
}

TextSize DrawTextOutlinedRight(int id, int x, int y, const std::string& text, const GL_Color& colour,
                               const GL_Color& outline, const TextStyle& style)
{
    // The alignment goes in through the style, so the outline and the fill both get it and stay on
    // top of each other.
    return DrawTextOutlined(id, x, y, text, colour, outline, With(style, &TextStyle::right));
}

TextSize DrawTextOutlinedCentered(int id, int x, int y, const std::string& text, const GL_Color& colour,
                                  const GL_Color& outline, const TextStyle& style)
{
    return DrawTextOutlined(id, x, y, text, colour, outline, With(style, &TextStyle::centred));
}

TextSize DrawTextWrapped(int id, float x, float y, int width, const std::string& text, const GL_Color& colour,
                         const TextStyle& style)
{
    return Draw(id, x, y, width, GetTextSpacing(), text, colour, style);
}

TextSize DrawTextWrappedEx(int id, int x, int y, int width, const std::string& text, const GL_Color& colour,
                           const TextStyle& style)
{
    return DrawTextWrapped(id, static_cast<float>(x), static_cast<float>(y), width, text, colour, style);
}

TextSize DrawTextWrappedRight(int id, float x, float y, int width, const std::string& text, const GL_Color& colour,
                              const TextStyle& style)
{
    return DrawTextWrapped(id, x, y, width, text, colour, With(style, &TextStyle::right));
}

TextSize DrawTextColumn(int id, float x, float y, int width, float spacing, const std::string& text,
                        const GL_Color& colour, const TextStyle& style)
{
    return Draw(id, x, y, width, spacing, text, colour, style);
}

TextSize DrawTextColumnCentered(int id, float x, float y, int width, float spacing, const std::string& text,
                                const GL_Color& colour, const TextStyle& style)
{
    TextStyle centred = With(style, &TextStyle::centred);
    // Overrides the caller's mark colour, so in centred columns the strikes and the end marker
    // match the text.
    centred.markColour = colour;
    return Draw(id, x, y, width, spacing, text, colour, centred);
}

TextSize DrawTextColumnCenteredScaled(int id, float x, float y, int width, const std::string& text,
                                      const GL_Color& colour, const TextStyle& style)
{
    // No scale is applied here despite the name; this form only fills in the current text spacing.
    return DrawTextColumnCentered(id, x, y, width, GetTextSpacing(), text, colour, style);
}

TextSize DrawTextColumnCenteredInt(int id, int x, int y, int width, const std::string& text, const GL_Color& colour,
                                   const TextStyle& style)
{
    return DrawTextColumnCenteredScaled(id, static_cast<float>(x), static_cast<float>(y), width, text, colour, style);
}

TextSize DrawTextCenteredAt(int id, int x, int y, int width, float spacing, const std::string& text,
                            const GL_Color& colour, const TextStyle& style)
{
    // Measures with the same width, spacing and style as the draw below. A different wrap would
    // give another height and put the block off centre: a height of 41 starts it at y - 20.
    TextSize size =
        GetTextSizeWithSpacing(FontControl::GetFont(id, textLanguageOverride), width, id, spacing, text, style);
    return DrawTextColumnCentered(id, static_cast<float>(x), static_cast<float>(y - static_cast<int>(size.y) / 2),
                                  width, spacing, text, colour, style);
}

TextSize DrawTextCenteredAtScaled(int id, int x, int y, int width, const std::string& text, const GL_Color& colour,
                                  const TextStyle& style)
{
    return DrawTextCenteredAt(id, x, y, width, GetTextSpacing(), text, colour, style);
}

TextSize GetTextSizeScaled(int id, int width, float scale, const std::string& text, const TextStyle& style)
{
    scale = UsableScale(scale);
    // Follows the same steps as DrawTextColumnScaled so that measuring and drawing agree. A width
    // of 300 at scale 2 is laid out at 150; a result of 140 by 40 is returned as 280 by 80.
    return Scaled(GetTextSizeForStyle(id, ScaledWrap(width, scale), text, style), scale);
}

TextSize DrawTextColumnScaled(int id, float x, float y, int width, float scale, const std::string& text,
                              const GL_Color& colour, const TextStyle& style)
{
    scale = UsableScale(scale);
    PushMatrix();
    // The move comes before the scaling, so x and y stay in the caller's units; in the other order
    // the position would be scaled too. The text itself is then drawn at 0, 0.
    Translate(x, y, 0.0f);
    Scale(scale, scale, 1.0f);
    const TextSize size = Draw(id, 0.0f, 0.0f, ScaledWrap(width, scale), GetTextSpacing(), text, colour, style);
    PopMatrix();
    // The layout knows nothing of the matrix, so its size is brought back to the caller's units
    // here.
    return Scaled(size, scale);
}
