#pragma once
// A small RGBA canvas for drawing the sample content's art in code: flat shapes, no antialiasing,
// so that every colour in a picture is exactly one of the colours it was drawn with (the colour
// sheets of player units depend on that).
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    Rgba() = default;
    constexpr Rgba(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa = 255) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Vertex {
    float x, y;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = Rgba(0, 0, 0, 0));

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);

    void FillRect(int x, int y, int w, int h, Rgba c);
    // A frame of the given thickness inside the rectangle.
    void StrokeRect(int x, int y, int w, int h, int thickness, Rgba c);
    // Pixels whose centres lie inside the polygon (even-odd rule).
    void FillPolygon(const std::vector<Vertex>& points, Rgba c);
    void FillCircle(float cx, float cy, float radius, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    // A line of square pen of the given width.
    void Line(float x0, float y0, float x1, float y1, float width, Rgba c);
    // Horizontal blend from a to b over the rectangle, in a few flat steps.
    void GradientRect(int x, int y, int w, int h, Rgba a, Rgba b, int steps);
    // Draws every opaque pixel of the shape one pixel further out in the colour (a drawn outline).
    void OutlineShape(Rgba c);

    // PNG bytes of the canvas; false when the encoder fails.
    bool WritePng(const std::string& path) const;
    const std::vector<Rgba>& Pixels() const { return mPixels; }

private:
    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};

}  // namespace artgen
