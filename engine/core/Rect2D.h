#pragma once
#include "engine/core/Point.h"

struct GL_Color;

// An integer rectangle; (-1, -1, 0, 0) means no rectangle.
struct Rect2D {
    int x = -1;
    int y = -1;
    int w = 0;
    int h = 0;

    Rect2D() = default;
    Rect2D(int px, int py, int pw, int ph) : x(px), y(py), w(pw), h(ph) {}
    // The second point is the size, not a corner.
    Rect2D(const Point& a, const Point& b) : x(a.x), y(a.y), w(b.x), h(b.y) {}
    Rect2D(const Point& p, int pw, int ph) : x(p.x), y(p.y), w(pw), h(ph) {}

    bool operator==(const Rect2D& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }

    // Strictly inside: points on the border are outside.
    bool Contains(int px, int py) const { return x < px && px < x + w && y < py && py < y + h; }
    bool Contains(float px, float py) const { return Contains(static_cast<int>(px), static_cast<int>(py)); }
    Rect2D Inset(int n) const { return Rect2D(x + n, y + n, w - 2 * n, h - 2 * n); }
    // Half the size from the corner, each half truncated towards zero.
    Point GetCenter() const { return Point(x + w / 2, y + h / 2); }
    void Draw(const GL_Color& colour) const;
};
