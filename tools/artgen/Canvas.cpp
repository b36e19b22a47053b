/*
 * Holds a width × height grid of RGBA pixels in one row-major vector and rasterises flat shapes
 * into it. Drawing replaces the stored pixel, alpha included, rather than blending, so later calls
 * cover earlier ones and overlapping parts of a shape do no harm. Coordinates outside the grid are
 * clipped. Once drawn, the pixels can be outlined in place and written out as a PNG.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace artgen {

// Negative sizes become 0, giving an empty canvas. The vector's size reads mWidth and mHeight, so
// they must stay declared before mPixels.
Canvas::Canvas(int width, int height, Rgba fill)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mPixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), fill)
{
}

Rgba Canvas::Get(int x, int y) const
{
    // Outside reads give transparent black, which a caller can't tell from a cleared pixel.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return Rgba(0, 0, 0, 0);
    return mPixels[static_cast<size_t>(y) * mWidth + x];
}

void Canvas::Set(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    mPixels[static_cast<size_t>(y) * mWidth + x] = c;
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c)
{
    // Clipping the loop bounds keeps the unchecked index valid; a zero or negative w or h draws
    // nothing.
    for (int yy = std::max(y, 0); yy < std::min(y + h, mHeight); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, mWidth); ++xx)
            mPixels[static_cast<size_t>(yy) * mWidth + xx] = c;
}

void Canvas::StrokeRect(int x, int y, int w, int h, int t, Rgba c)
{
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y, t, h, c);
    FillRect(x + w - t, y, t, h, c);
}

void Canvas::FillPolygon(const std::vector<Vertex>& pts, Rgba c)
{
    if (pts.size() < 3)
        return;
    float minY = pts[0].y, maxY = pts[0].y;
    for (const Vertex& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(mHeight - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vertex& a = pts[i];
            const Vertex& b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex lying exactly on the sample row once, keeping
            // crossings paired. Horizontal edges never match, so the division can't be by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel x is filled when its centre x + 0.5 lies between the crossings: 2.2 and 5.5
            // fill pixels 2 to 5.
            int xa = static_cast<int>(std::ceil(xs[i] - 0.5f));
            int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5f));
            for (int x = std::max(xa, 0); x <= std::min(xb, mWidth - 1); ++x)
                mPixels[static_cast<size_t>(y) * mWidth + x] = c;
        }
    }
}

void Canvas::FillCircle(float cx, float cy, float radius, Rgba c) { FillEllipse(cx, cy, radius, radius, c); }

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c)
{
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = std::max(0, static_cast<int>(cy - ry)); y <= std::min(mHeight - 1, static_cast<int>(cy + ry)); ++y)
        for (int x = std::max(0, static_cast<int>(cx - rx)); x <= std::min(mWidth - 1, static_cast<int>(cx + rx));
             ++x) {
            float dx = (x + 0.5f - cx) / rx;
            float dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                mPixels[static_cast<size_t>(y) * mWidth + x] = c;
        }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Rgba c)
{
    float len = std::hypot(x1 - x0, y1 - y0);
    // Two stamps per pixel of length leave no gaps; at least one step keeps the division below
    // valid for a zero-length line.
    int steps = std::max(1, static_cast<int>(len * 2));
    int half = std::max(0, static_cast<int>(width / 2));
    int extra = static_cast<int>(width) - 2 * half;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        int x = static_cast<int>(x0 + (x1 - x0) * t);
        int y = static_cast<int>(y0 + (y1 - y0) * t);
        FillRect(x - half, y - half, 2 * half + std::max(extra, 1), 2 * half + std::max(extra, 1), c);
    }
}

void Canvas::GradientRect(int x, int y, int w, int h, Rgba a, Rgba b, int steps)
{
    // No more steps than pixels of width, so no band is empty.
    steps = std::max(1, std::min(steps, std::max(w, 1)));
    for (int s = 0; s < steps; ++s) {
        float t = steps == 1 ? 0.0f : static_cast<float>(s) / (steps - 1);
        Rgba c(static_cast<uint8_t>(a.r + (b.r - a.r) * t), static_cast<uint8_t>(a.g + (b.g - a.g) * t),
               static_cast<uint8_t>(a.b + (b.b - a.b) * t), static_cast<uint8_t>(a.a + (b.a - a.a) * t));
        // Neighbouring bands share an edge computed from the full width, so rounding leaves no
        // gap: w 257 in 6 steps gives 0, 42, 85, 128, 171, 214, 257.
        int xa = x + w * s / steps;
        int xb = x + w * (s + 1) / steps;
        FillRect(xa, y, xb - xa, h, c);
    }
}

void Canvas::OutlineShape(Rgba c)
{
    // Testing against a snapshot stops fresh outline pixels from counting as shape and spreading
    // further.
    std::vector<Rgba> copy = mPixels;
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight && copy[static_cast<size_t>(y) * mWidth + x].a > 0;
    };
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            if (!opaque(x, y) && (opaque(x + 1, y) || opaque(x - 1, y) || opaque(x, y + 1) || opaque(x, y - 1)))
                mPixels[static_cast<size_t>(y) * mWidth + x] = c;
}

bool Canvas::WritePng(const std::string& path) const
{
    if (mWidth == 0 || mHeight == 0)
        return false;
    // The row stride of mWidth * 4 relies on Rgba being exactly four bytes in r, g, b, a order.
    return stbi_write_png(path.c_str(), mWidth, mHeight, 4, mPixels.data(), mWidth * 4) != 0;
}

}  // namespace artgen
