/*
 * Draws registry images through the shared blit functions, covering whole pictures, gray and
 * outline variants, and horizontal strips. Most methods first ask an accessor for the texture,
 * which may load it on that first use, then hand position, size, angle and colour to one local
 * helper. That helper also tells an active recording which picture is drawn. Paths that stretch a
 * picture treat rectangle textures apart, because those are addressed in texels and not in
 * fractions. The free functions at the end find the image by name and forward to the registry or
 * to a method here.
 */
#include "Utilities/ImageData.h"

#include <GL/glew.h>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "platform/os/Log.h"

namespace {
bool IsRectangleTarget() { return g_TextureTarget == GL_TEXTURE_RECTANGLE_ARB; }

// The variant is recognised by address, so the texture must point at one of this image's own
// records; a pointer to a copied record would be recorded under the plain name.
void Blit(const ImageData* image, const TextureRecord* texture, float x, float y, float w, float h, int angle,
          const GL_Color& c, bool flip)
{
    // The recording keeps which image (and which of its textures) was drawn.
    if (IsDrawRecording())
        SetPendingDrawImage(texture == &image->outline ? image->name + "#outline"
                            : texture == &image->gray  ? image->name + "#gray"
                                                       : image->name);
    GL_BlitImageCommon(texture, g_bSmoothImages, x, y, w, h, static_cast<float>(angle), c.r, c.g, c.b, c.a, flip);
}

const GL_Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
}  // namespace

ImageData::ImageData(unsigned int textureId, int width, int height)
    : normal(textureId, width, height)
{
}

// Clearing both waiting flags matters as much as clearing the records: with one left set, the next
// accessor call would start a load for an emptied image. Location, angle and the outline centre
// keep their values.
void ImageData::Release()
{
    normal = TextureRecord();
    outline = TextureRecord();
    gray = TextureRecord();
    name.clear();
    awaitsPixels = false;
    awaitsOutline = false;
}

void ImageData::Render(int x, int y, bool flip, const GL_Color& colour) const
{
    if (!Normal()) {
        Log("Null Texture at ImageData::Render");
        return;
    }
    Blit(this, Normal(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(normal.width),
         static_cast<float>(normal.height), angle, colour, flip);
}

void ImageData::Render(const GL_Color& colour) const { Render(location.x, location.y, false, colour); }

// The given angle replaces the stored one for this draw only; the image's own angle is not
// changed.
void ImageData::RenderEx(int angleOverride, int x, int y, const GL_Color& colour) const
{
    if (!Normal()) {
        Log("Null Texture at GL_BlitPixelImage");
        return;
    }
    Blit(this, Normal(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(normal.width),
         static_cast<float>(normal.height), angleOverride, colour, false);
}

void ImageData::RenderScaled(int x, int y, float scale, const GL_Color& colour, bool flip) const
{
    if (!Normal()) {
        Log("Null Texture at GL_BlitPixelImage");
        return;
    }
    const float w = static_cast<float>(normal.width), h = static_cast<float>(normal.height);
    if (IsRectangleTarget()) {
        // Rectangle textures address texels in pixels: draw at the texture's own size and let the
        // matrix scale it, so that the coordinates still cover the whole texture.
        PushMatrix();
        // Moving before scaling keeps the position itself unscaled: a 100 pixel wide picture at x
        // 10 with scale 0.5 covers 10 to 60.
        Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
        Scale(scale, scale, 0.0f);
        Blit(this, Normal(), 0.0f, 0.0f, w, h, angle, colour, flip);
        PopMatrix();
        return;
    }
    Blit(this, Normal(), static_cast<float>(x), static_cast<float>(y), w * scale, h * scale, angle, colour, flip);
}

// Stretches the picture to w x h. The colour argument is ignored and white is used.
void ImageData::RenderSmooth(int x, int y, int w, int h, const GL_Color&) const
{
    if (IsRectangleTarget()) {
        if (!Normal()) {
            Log("Null Texture at GL_BlitPixelImage");
            return;
        }
        // The helper reads this flag when it makes the blit, so it must be set before the call.
        g_bSmoothImages = true;
        PushMatrix();
        Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
        // The casts keep the fraction: a 64 pixel wide picture drawn at w 96 scales by 1.5, where
        // integer division would give 1.
        Scale(static_cast<float>(w) / normal.width, static_cast<float>(h) / normal.height, 0.0f);
        Blit(this, Normal(), 0.0f, 0.0f, static_cast<float>(normal.width), static_cast<float>(normal.height), angle,
             kWhite, false);
        PopMatrix();
        g_bSmoothImages = false;
        return;
    }
    g_bSmoothImages = true;
    Blit(this, Normal(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
         angle, kWhite, false);
    g_bSmoothImages = false;
}

void ImageData::RenderGrayScaled(int factor, int x, int y) const
{
    // An image without a gray copy is an ordinary case, so nothing is logged. The check also comes
    // before the size is read, since the copy may only be made by this call.
    if (!Gray())
        return;
    Blit(this, Gray(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(gray.width * factor),
         static_cast<float>(gray.height * factor), angle, kWhite, false);
}

void ImageData::RenderOutline(const GL_Color& colour) const
{
    if (!Outline())
        return;
    Blit(this, Outline(), static_cast<float>(location.x), static_cast<float>(location.y),
         static_cast<float>(outline.width), static_cast<float>(outline.height), angle, colour, false);
}

// Draws rows top up to but not including bottom, unscaled, with row top landing at y. The stored
// angle is not applied.
void ImageData::RenderRows(int top, int bottom, int x, int y) const
{
    // The height is a divisor below, so zero must be turned away here.
    if (!Normal() || normal.height <= 0)
        return;
    // Float sizes keep the divisions fractional: rows 50 to 100 of a 200 pixel high picture give
    // 0.25 to 0.5, drawn 50 pixels high.
    const float W = static_cast<float>(normal.width), H = static_cast<float>(normal.height);
    // Rectangle textures take texel coordinates, 2D textures fractions of the size.
    float ub = 1.0f, va = top / H, vb = bottom / H;
    if (IsRectangleTarget()) {
        ub = W;
        va = static_cast<float>(top);
        vb = static_cast<float>(bottom);
    }
    SetPendingDrawImage(name);
    GL_LowBlitImage(Normal(), g_bSmoothImages, static_cast<float>(x), static_cast<float>(y), W,
                    static_cast<float>(bottom - top), 0.0f, va, ub, vb, 1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawImageAt(const std::string& name, int x, int y, const GL_Color& colour) { DrawImage(name, colour, x, y); }

void DrawImageAtPoint(const std::string& name, const Point& p, const GL_Color& colour)
{
    DrawImageAt(name, p.x, p.y, colour);
}

void DrawImageColored(const std::string& name, const GL_Color& colour) { DrawImage(name, colour); }

void DrawImageAlpha(const std::string& name, float alpha) { DrawImageColored(name, GL_Color(1, 1, 1, alpha)); }

void DrawImageScaled(const std::string& name, int x, int y, const GL_Color& colour, float scale)
{
    // The lookup answers the null image for a missing name, never a null pointer, so the result is
    // used unchecked.
    ResourceControl::GetImage(name)->RenderScaled(x, y, scale, colour, false);
}
