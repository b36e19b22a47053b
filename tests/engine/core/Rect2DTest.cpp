/*
 * Covers a rectangle kept as a corner and a size: its constructors, the point test, insetting and
 * the centre. The point test leaves out all four borders, and the results may have negative sizes
 * because nothing is clamped.
 */
#include <gtest/gtest.h>

#include "engine/core/Rect2D.h"

namespace {

TEST(Rect2DTest, Construction)
{
    EXPECT_EQ(Rect2D(), Rect2D(-1, -1, 0, 0));
    // The second point is the size, not a corner.
    EXPECT_EQ(Rect2D(Point(10, 20), Point(30, 40)), Rect2D(10, 20, 30, 40));
    EXPECT_EQ(Rect2D(Point(5, 6), 7, 8), Rect2D(5, 6, 7, 8));
    Rect2D r(1, 2, 3, 4);
    Rect2D copy(r);
    EXPECT_EQ(copy.x, 1);
    EXPECT_EQ(copy.y, 2);
    EXPECT_EQ(copy.w, 3);
    EXPECT_EQ(copy.h, 4);
}

TEST(Rect2DTest, ContainsIsStrictlyInside)
{
    const Rect2D r(0, 0, 10, 10);
    struct Case { int x, y; bool inside; };
    const Case cases[] = {
        {0, 5, false}, {10, 5, false}, {5, 10, false}, {5, 0, false}, {-1, 5, false}, {11, 11, false},
        {1, 1, true}, {9, 9, true}, {5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Point(c.x, c.y).GetString());
        EXPECT_EQ(r.Contains(c.x, c.y), c.inside);
    }
    // Offset rectangle: the border is relative to its corner.
    const Rect2D off(100, 50, 20, 30);
    // The borders lie at x = 100 and 120 and at y = 50 and 80, so x from 101 to 119 and y from 51
    // to 79 are inside.
    EXPECT_FALSE(off.Contains(100, 60));
    EXPECT_TRUE(off.Contains(101, 51));
    EXPECT_TRUE(off.Contains(119, 79));
    EXPECT_FALSE(off.Contains(120, 79));
    EXPECT_FALSE(off.Contains(119, 80));
}

TEST(Rect2DTest, FloatContainsTruncatesTowardsZeroFirst)
{
    const Rect2D r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(1.9f, 9.9f));   // (1, 9)
    EXPECT_FALSE(r.Contains(0.9f, 5.0f));  // (0, 5) is on the border
    EXPECT_FALSE(r.Contains(10.5f, 5.0f));
    EXPECT_FALSE(r.Contains(-0.5f, 5.0f));  // truncates to 0, on the border
}

TEST(Rect2DTest, InsetShrinksOrGrowsWithoutClamping)
{
    const Rect2D r(0, 0, 10, 10);
    // The corner moves by the inset and the size loses twice as much: 10 - 2 * 3 = 4, and for 6 it
    // is 10 - 12 = -2.
    EXPECT_EQ(r.Inset(3), Rect2D(3, 3, 4, 4));
    EXPECT_EQ(r.Inset(6), Rect2D(6, 6, -2, -2));
    EXPECT_EQ(r.Inset(-2), Rect2D(-2, -2, 14, 14));
    EXPECT_EQ(r.Inset(0), r);
}

TEST(Rect2DTest, GetCenterTruncatesTheHalvesTowardsZero)
{
    struct Case { Rect2D r; Point centre; };
    // The size is halved and truncated before the corner is added. In the fourth row 5 / 2 = 2 and
    // 3 / 2 = 1 give (-8, -19); truncating the full sums -7.5 and -18.5 would give (-7, -18).
    const Case cases[] = {
        {Rect2D(0, 0, 10, 10), Point(5, 5)},
        {Rect2D(10, 20, 5, 7), Point(12, 23)},
        {Rect2D(100, 50, 1, 1), Point(100, 50)},
        {Rect2D(-10, -20, 5, 3), Point(-8, -19)},
        {Rect2D(0, 0, -3, -5), Point(-1, -2)},
        {Rect2D(), Point(-1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Point(c.r.x, c.r.y).GetString() + " size " + Point(c.r.w, c.r.h).GetString());
        EXPECT_EQ(c.r.GetCenter(), c.centre);
    }
}

}  // namespace
