#pragma once
#include <climits>
#include <string>
#include <type_traits>
#include <vector>

// An integer board or screen position. Built without arguments it is the no-point marker.
struct Point {
    static constexpr int kNone = INT_MIN + 1;

    int x = kNone;
    int y = kNone;

    Point() = default;
    constexpr Point(int px, int py) : x(px), y(py) {}
    // Truncates each coordinate towards zero.
    Point(float px, float py) : x(static_cast<int>(px)), y(static_cast<int>(py)) {}

    bool IsNone() const { return x == kNone && y == kNone; }

    Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    Point operator*(int f) const { return Point(x * f, y * f); }
    // Times a float (or double): each coordinate multiplied and rounded to the nearest integer,
    // halves away from zero. Whole numbers of any type keep the exact int product above.
    template <typename F, typename = std::enable_if_t<std::is_floating_point<F>::value>>
    Point operator*(F f) const { return Scale(static_cast<float>(f)); }
    // Divides and rounds halves away from zero.
    Point operator/(float f) const;

    Point Scale(float f) const;
    int Manhattan(const Point& o) const;
    // "Point( x, y )" with blanks inside the parentheses.
    std::string GetString() const;
    std::string GetLuaString() const { return GetString(); }
};

using PointList = std::vector<Point>;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float px, float py) : x(px), y(py) {}
    Vec2(int px, int py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}

    // A unit-length copy; (0, 0) stays (0, 0).
    Vec2 Normalize() const;
};
