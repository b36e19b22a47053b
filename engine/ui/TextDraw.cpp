// The drawing half of the text module: layouts become glyph batches of the drawing layer.
#include <GL/glew.h>
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/CSurfaceTarget.h"
#include "Utilities/FontControl.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextDrawScaled.h"

namespace {
GL_Color Normalised(const GL_Color& c) { return GL_Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a); }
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
        if (pushed)
            PopTextColor();
    }
};

struct SwitchScope {
    bool& flag;
    bool saved;
    SwitchScope(bool& f, bool value) : flag(f), saved(f) { flag = value; }
    ~SwitchScope() { flag = saved; }
};

TextSize Draw(int id, float x, float y, int width, float spacing, const std::string& text, const GL_Color& colour)
{
    Font& font = FontControl::GetFont(id, textLanguageOverride);
    TextColorScope scope(colour);
    return RenderTextLayout(font, x, y, width, id, spacing, text);
}

float UsableScale(float scale) { return scale > 0.0f ? scale : 1.0f; }
// The width a scaled column is laid out at, so that its lines are no wider than the width once scaled.
int ScaledWrap(int width, float scale)
{
    if (width == kNoWrap)
        return kNoWrap;
    return static_cast<int>(std::floor(static_cast<float>(width) / scale));
}
TextSize Scaled(TextSize size, float scale)
{
    size.x *= scale;
    size.y *= scale;
    return size;
}
}  // namespace

TextSize RenderTextLayout(const Font& font, float x, float y, int width, int id, float spacing,
                          const std::string& text)
{
    TextGeometry geometry = BuildTextGeometry(font, x, y, width, id, spacing, text);
    if (IsDrawRecording()) {
        // The box the glyphs cover, so that a recording can tell texts drawn over each other.
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        bool any = false;
        for (const TextBatch& batch : geometry.batches)
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                float vx = batch.vertices[i], vy = batch.vertices[i + 1];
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
        RecordDrawText(text, x, y, GetTextColor(), left, top, right - left, bottom - top);
    }
    GL_Color colour = GetTextColor();
    for (const TextBatch& batch : geometry.batches) {
        const FontTexture& page = font.textures[batch.page];
        TextureRecord record;
        record.id = page.id;
        record.width = page.width;
        record.height = page.height;
        std::vector<TexturedVertex> vertices(batch.vertices.size() / 4);
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = TexturedVertex{batch.vertices[i * 4], batch.vertices[i * 4 + 1], batch.vertices[i * 4 + 2],
                                         batch.vertices[i * 4 + 3]};
        std::unique_ptr<MultiImage> image = BuildMultiImage(&record, vertices, 1.0f, 1.0f, 1.0f, 1.0f);
        if (image) {
            image->smooth = true;
            // Font pages are made on the plain 2D target with coordinates 0..1, also when images
            // use the rectangle target; they are bound where they were made.
            DrawMultiImageOnTarget(image.get(), GL_TEXTURE_2D, colour.r, colour.g, colour.b, colour.a);
        }
    }
    const GL_Color remembered = g_TextRememberedColor;
    for (size_t i = 0; i + 3 < geometry.strikes.size(); i += 4)
        DrawLine(geometry.strikes[i], geometry.strikes[i + 1], geometry.strikes[i + 2], geometry.strikes[i + 3], 1.0f,
                 remembered);
    if (geometry.endMarker)
        DrawRect(geometry.marker[0], geometry.marker[1], geometry.marker[2], geometry.marker[3], remembered);
    return geometry.size;
}

TextSize DrawText(int id, float x, float y, const std::string& text, const GL_Color& colour)
{
    return Draw(id, x, y, kNoWrap, GetTextSpacing(), text, colour);
}

TextSize DrawText(int id, int x, int y, const std::string& text, const GL_Color& colour)
{
    return DrawText(id, static_cast<float>(x), static_cast<float>(y), text, colour);
}

TextSize DrawTextRight(int id, int x, int y, const std::string& text, const GL_Color& colour)
{
    SwitchScope right(g_bTextRight, true);
    return DrawText(id, x, y, text, colour);
}

TextSize DrawTextCentered(int id, int x, int y, const std::string& text, const GL_Color& colour)
{
    SwitchScope centred(g_bTextCentered, true);
    return DrawText(id, x, y, text, colour);
}

TextSize DrawTextCenteredBoth(int id, int x, int y, const std::string& text, const GL_Color& colour)
{
    TextSize size = GetTextSizeForStyle(id, kNoWrap, text);
    SwitchScope centred(g_bTextCentered, true);
    return DrawText(id, x, y - static_cast<int>(size.y) / 2, text, colour);
}

TextSize DrawTextOutlined(int id, int x, int y, const std::string& text, const GL_Color& colour,
                          const GL_Color& outline)
{
    {
        SwitchScope outlined(g_bTextOutline, true);
        DrawText(id, x, y, text, outline);
    }
    SwitchScope plain(g_bTextOutline, false);
    return DrawText(id, x, y, text, colour);
}

TextSize DrawTextOutlinedRight(int id, int x, int y, const std::string& text, const GL_Color& colour,
                               const GL_Color& outline)
{
    SwitchScope right(g_bTextRight, true);
    return DrawTextOutlined(id, x, y, text, colour, outline);
}

TextSize DrawTextOutlinedCentered(int id, int x, int y, const std::string& text, const GL_Color& colour,
                                  const GL_Color& outline)
{
    SwitchScope centred(g_bTextCentered, true);
    return DrawTextOutlined(id, x, y, text, colour, outline);
}

TextSize DrawTextWrapped(int id, float x, float y, int width, const std::string& text, const GL_Color& colour)
{
    return Draw(id, x, y, width, GetTextSpacing(), text, colour);
}

TextSize DrawTextWrappedEx(int id, int x, int y, int width, const std::string& text, const GL_Color& colour)
{
    return DrawTextWrapped(id, static_cast<float>(x), static_cast<float>(y), width, text, colour);
}

TextSize DrawTextWrappedRight(int id, float x, float y, int width, const std::string& text, const GL_Color& colour)
{
    SwitchScope right(g_bTextRight, true);
    return DrawTextWrapped(id, x, y, width, text, colour);
}

TextSize DrawTextColumn(int id, float x, float y, int width, float spacing, const std::string& text,
                        const GL_Color& colour)
{
    return Draw(id, x, y, width, spacing, text, colour);
}

TextSize DrawTextColumnCentered(int id, float x, float y, int width, float spacing, const std::string& text,
                                const GL_Color& colour)
{
    g_TextRememberedColor = colour;
    SwitchScope centred(g_bTextCentered, true);
    return Draw(id, x, y, width, spacing, text, colour);
}

TextSize DrawTextColumnCenteredScaled(int id, float x, float y, int width, const std::string& text,
                                      const GL_Color& colour)
{
    return DrawTextColumnCentered(id, x, y, width, GetTextSpacing(), text, colour);
}

TextSize DrawTextColumnCenteredInt(int id, int x, int y, int width, const std::string& text, const GL_Color& colour)
{
    return DrawTextColumnCenteredScaled(id, static_cast<float>(x), static_cast<float>(y), width, text, colour);
}

TextSize DrawTextCenteredAt(int id, int x, int y, int width, float spacing, const std::string& text,
                            const GL_Color& colour)
{
    TextSize size =
        GetTextSizeWithSpacing(FontControl::GetFont(id, textLanguageOverride), width, id, spacing, text);
    return DrawTextColumnCentered(id, static_cast<float>(x), static_cast<float>(y - static_cast<int>(size.y) / 2),
                                  width, spacing, text, colour);
}

TextSize DrawTextCenteredAtScaled(int id, int x, int y, int width, const std::string& text, const GL_Color& colour)
{
    return DrawTextCenteredAt(id, x, y, width, GetTextSpacing(), text, colour);
}

TextSize GetTextSizeScaled(int id, int width, float scale, const std::string& text)
{
    scale = UsableScale(scale);
    return Scaled(GetTextSizeForStyle(id, ScaledWrap(width, scale), text), scale);
}

TextSize DrawTextColumnScaled(int id, float x, float y, int width, float scale, const std::string& text,
                              const GL_Color& colour)
{
    scale = UsableScale(scale);
    PushMatrix();
    Translate(x, y, 0.0f);
    Scale(scale, scale, 1.0f);
    const TextSize size = Draw(id, 0.0f, 0.0f, ScaledWrap(width, scale), GetTextSpacing(), text, colour);
    PopMatrix();
    return Scaled(size, scale);
}
