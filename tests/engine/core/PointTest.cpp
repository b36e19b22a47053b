/*
 * Pins down the arithmetic of the integer Point and the float Vec2: the marker value for no point,
 * how floats become coordinates, and the text form. Two conversions must be kept apart:
 * constructing a Point from floats cuts the fraction off, while scaling, dividing and multiplying
 * by a float round to the nearest integer with halves going away from zero. Most cases pair a
 * positive with a negative coordinate, so a rounding rule that is not symmetric around zero shows
 * up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/Point.h"

namespace {

TEST(PointTest, DefaultIsTheNoPointMarkerAndOriginIsAValidPoint)
{
    Point none;
    EXPECT_EQ(none.x, INT_MIN + 1);
    EXPECT_EQ(none.y, INT_MIN + 1);
    EXPECT_TRUE(none.IsNone());
    EXPECT_EQ(none, Point(-2147483647, -2147483647));

    Point origin(0, 0);
    EXPECT_FALSE(origin.IsNone());
    EXPECT_NE(origin, none);
}

TEST(PointTest, FloatConstructionTruncatesTowardsZero)
{
    EXPECT_EQ(Point(2.9f, -2.9f), Point(2, -2));
    EXPECT_EQ(Point(-0.5f, 0.5f), Point(0, 0));
}

TEST(PointTest, ArithmeticIsComponentwiseAndInPlaceFormsChangeThePoint)
{
    Point a(3, -4);
    Point b(-1, 10);
    EXPECT_EQ(a + b, Point(2, 6));
    EXPECT_EQ(a - b, Point(4, -14));
    EXPECT_EQ(a * 3, Point(9, -12));

    Point c = a;
    Point& r = (c += b);
    EXPECT_EQ(&r, &c);
    EXPECT_EQ(c, Point(2, 6));
    c -= b;
    EXPECT_EQ(c, a);
    // |3 - (-1)| + |-4 - 10| = 4 + 14 = 18, the same in either direction.
    EXPECT_EQ(a.Manhattan(b), 4 + 14);
    EXPECT_EQ(b.Manhattan(a), 18);
}

struct RoundCase {
    Point p;
    float f;
    Point scaled;   // Point::Scale(f)
    Point divided;  // p / f
};

TEST(PointTest, ScaleAndDivisionRoundHalvesAwayFromZero)
{
    // In the first row 3 * 0.5 = 1.5 becomes 2 and -1.5 becomes -2; adding 0.5 and taking the
    // floor would give -1 for the second. In the second row 5 / 2 = 2.5 becomes 3.
    const RoundCase cases[] = {
        {Point(3, -3), 0.5f, Point(2, -2), Point(6, -6)},
        {Point(5, -5), 2.0f, Point(10, -10), Point(3, -3)},
        {Point(1, -1), 0.5f, Point(1, -1), Point(2, -2)},
        {Point(7, -7), 4.0f, Point(28, -28), Point(2, -2)},   // 1.75 -> 2
        {Point(5, -5), 4.0f, Point(20, -20), Point(1, -1)},   // 1.25 -> 1
        {Point(0, 0), 3.0f, Point(0, 0), Point(0, 0)},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.p.GetString() + " by " + std::to_string(c.f));
        EXPECT_EQ(c.p.Scale(c.f), c.scaled);
        EXPECT_EQ(c.p / c.f, c.divided);
    }
}

// Times a float rounds each coordinate to the nearest integer; times an int stays exact.
TEST(PointTest, TimesAFloatRoundsEachCoordinate)
{
    struct Case { Point p; float f; Point product; };
    const Case cases[] = {
        {Point(3, -5), 0.5f, Point(2, -3)},     // 1.5 and -2.5: halves away from zero
        {Point(10, 4), 0.33f, Point(3, 1)},     // 3.3 and 1.32
        {Point(2, 3), 1.8f, Point(4, 5)},       // 3.6 and 5.4
        {Point(-7, 7), 0.1f, Point(-1, 1)},     // -0.7 and 0.7
        {Point(6, -6), 0.0f, Point(0, 0)},
        {Point(1, 2), -2.0f, Point(-2, -4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.GetString() + " times " + std::to_string(c.f));
        EXPECT_EQ(c.p * c.f, c.product);
    }
    EXPECT_EQ(Point(3, -4) * 3, Point(9, -12));
    // Were the double converted to an int first, 0.5 would become 0 and the product Point(0, 0).
    EXPECT_EQ(Point(3, -4) * 0.5, Point(2, -2)) << "a double rounds as a float does";
    EXPECT_EQ(Point(3, -4) * static_cast<size_t>(2), Point(6, -8)) << "other whole numbers multiply exactly";
}

TEST(PointTest, GetStringHasBlanksInsideTheParentheses)
{
    EXPECT_EQ(Point(3, -4).GetString(), "Point( 3, -4 )");
    EXPECT_EQ(Point(0, 0).GetLuaString(), "Point( 0, 0 )");
    EXPECT_EQ(Point().GetString(), "Point( -2147483647, -2147483647 )");
}

TEST(Vec2Test, NormalizeGivesAUnitCopyAndLeavesZeroAlone)
{
    Vec2 v(3, -4);
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    // The length of (3, -4) is 5, hence 0.6 and -0.8.
    Vec2 n = v.Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, -0.8f);
    EXPECT_FLOAT_EQ(v.x, 3.0f);  // unchanged
    EXPECT_FLOAT_EQ(v.y, -4.0f);

    // Dividing by the zero length would give NaN, so a zero vector has to come back as it is.
    Vec2 z = Vec2(0, 0).Normalize();
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_FALSE(std::isnan(z.x));
    EXPECT_FALSE(std::isnan(z.y));
}

}  // namespace
