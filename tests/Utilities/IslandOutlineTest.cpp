#include <gtest/gtest.h>

#include <cmath>

#include "Utilities/IslandOutline.h"

namespace {
const uint32_t kOpaque = 0xFF336699u;

PixelBuffer Blank(int w, int h) { return PixelBuffer(w, h); }

void Fill(PixelBuffer& b, int x, int y, int w, int h, uint32_t c = kOpaque)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            (*b.pixels)[static_cast<size_t>(yy) * b.width + xx] = c;
}

TEST(IslandOutlineTest, FilledRectangleStartsBottomLeftAndWalksTheCorners)
{
    PixelBuffer image = Blank(16, 12);
    Fill(image, 2, 3, 10, 6);  // x 2..11, y 3..8
    std::vector<Point> outline = TraceOutlinePoints(image);
    ASSERT_GE(outline.size(), 4u);
    // the start is the bottom-left pixel, and the first step goes right along the bottom edge
    EXPECT_EQ(outline.front(), Point(3, 9));
    for (const Point& p : outline) {
        EXPECT_GE(p.x, 2);
        EXPECT_LE(p.x, 12);
        EXPECT_GE(p.y, 3);
        EXPECT_LE(p.y, 9);
    }
    // the walk comes back near its start
    EXPECT_LE(outline.back().Manhattan(Point(2, 8)), 2);
    // it reaches every side of the rectangle
    bool top = false, right = false;
    for (const Point& p : outline) {
        top = top || p.y <= 4;
        right = right || p.x >= 11;
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(right);
}

TEST(IslandOutlineTest, ADiscGivesAClosedPolygonAroundIt)
{
    PixelBuffer image = Blank(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x - 31.5, y - 31.5) < 24)
                (*image.pixels)[static_cast<size_t>(y) * 64 + x] = kOpaque;
    std::vector<Point> outline = TraceOutlinePoints(image);
    ASSERT_GE(outline.size(), 8u);
    EXPECT_LE(outline.size(), static_cast<size_t>(kIslandOutlineMaxPoints));
    for (const Point& p : outline) {
        double r = std::hypot(p.x - 31.5, p.y - 31.5);
        EXPECT_GT(r, 20.0);
        EXPECT_LT(r, 26.0);
    }
}

TEST(IslandOutlineTest, DegenerateAndHostilePicturesEndWithABoundedOutline)
{
    struct Case {
        const char* what;
        PixelBuffer image;
        bool empty;
    };
    std::vector<Case> cases;
    cases.push_back({"no pixels at all", PixelBuffer(), true});
    cases.push_back({"fully transparent", Blank(8, 8), true});
    {
        PixelBuffer b = Blank(8, 8);
        Fill(b, 3, 3, 1, 1);
        cases.push_back({"a single pixel", b, true});
    }
    {
        PixelBuffer b = Blank(8, 8);
        Fill(b, 3, 3, 1, 1, 0x40FFFFFFu);  // below the alpha threshold
        cases.push_back({"a faint pixel", b, true});
    }
    {
        PixelBuffer b = Blank(20, 20);
        Fill(b, 2, 10, 16, 1);
        cases.push_back({"a one-pixel line", b, false});
    }
    {
        // a checkerboard: every shaded pixel is a boundary pixel and none touches another side on
        PixelBuffer b = Blank(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = (y % 2); x < 40; x += 2)
                Fill(b, x, y, 1, 1);
        cases.push_back({"a checkerboard", b, false});
    }
    {
        // spikes one pixel wide are dead ends the walk steps back and forth in: it must still end
        PixelBuffer b = Blank(600, 40);
        Fill(b, 0, 30, 600, 10);
        for (int x = 0; x < 600; x += 3)
            Fill(b, x, 0, 1, 30);
        cases.push_back({"a comb of one-pixel spikes", b, true});
    }
    {
        // a large disc turns at nearly every pixel: more points than the polygon can hold
        PixelBuffer b = Blank(821, 821);
        for (int y = 0; y < 821; ++y)
            for (int x = 0; x < 821; ++x)
                if (std::hypot(x - 410.0, y - 410.0) < 400)
                    (*b.pixels)[static_cast<size_t>(y) * 821 + x] = kOpaque;
        cases.push_back({"a disc with a long outline", b, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Point> outline = TraceOutlinePoints(c.image);
        EXPECT_LE(outline.size(), static_cast<size_t>(kIslandOutlineMaxPoints));
        if (c.empty) {
            EXPECT_TRUE(outline.empty());
        }
        // the disc fills the polygon to its limit and is closed there
        if (c.image.width == 821) {
            EXPECT_EQ(outline.size(), static_cast<size_t>(kIslandOutlineMaxPoints));
        }
    }
}
}  // namespace

namespace {
// A shape the walk can only go back and forth on (a one-pixel line, a cross of such lines) gives
// no outline, and the walk ends as soon as it repeats itself instead of at its step cap.
TEST(IslandOutlineTest, ABackAndForthWalkEndsAtOnce)
{
    PixelBuffer line = Blank(400, 64);
    Fill(line, 20, 30, 300, 1);
    PixelBuffer cross = Blank(200, 200);
    Fill(cross, 20, 100, 160, 1);
    Fill(cross, 100, 20, 1, 160);
    for (const PixelBuffer* image : {&line, &cross}) {
        long long steps = -1;
        EXPECT_TRUE(TraceOutlinePoints(*image, &steps).empty());
        EXPECT_GT(steps, 0);
        // The cap is 8 steps per pixel of the picture; going once along the line and back is ~600.
        EXPECT_LT(steps, 4000) << "the walk ran on after it began to repeat itself";
    }
    // A solid shape is still walked round once.
    PixelBuffer solid = Blank(64, 64);
    Fill(solid, 10, 10, 40, 30);
    long long steps = -1;
    EXPECT_GE(TraceOutlinePoints(solid, &steps).size(), 4u);
    EXPECT_GT(steps, 100);
}
}  // namespace
