/*
 * Rounds scaled points to whole coordinates, measures distance, formats points as text and
 * normalises vectors.
 */
#include "engine/core/Point.h"

#include <cmath>
#include <cstdlib>

Point Point::operator/(float f) const
{
    // lround takes halves away from zero: 5 / 2 gives 3 and -5 / 2 gives -3.
    return Point(static_cast<int>(std::lround(x / f)), static_cast<int>(std::lround(y / f)));
}

Point Point::Scale(float f) const
{
    return Point(static_cast<int>(std::lround(x * f)), static_cast<int>(std::lround(y * f)));
}

int Point::Manhattan(const Point& o) const
{
    return std::abs(x - o.x) + std::abs(y - o.y);
}

std::string Point::GetString() const
{
    return "Point( " + std::to_string(x) + ", " + std::to_string(y) + " )";
}

Vec2 Vec2::Normalize() const
{
    float len = std::sqrt(x * x + y * y);
    // Dividing by a zero length would give NaN.
    if (len == 0.0f)
        return Vec2(0.0f, 0.0f);
    return Vec2(x / len, y / len);
}
