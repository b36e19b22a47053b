/*
 * Checks how a window size becomes a render size and a virtual screen measured in units, and
 * checks the direction and polygon helpers. The screen tests share a fixture: SetWindow stores a
 * size in the globals and recomputes the render size, then the assertions read the results back
 * through the query functions. Those globals and the settings outlive a test, so the fixture puts
 * both back afterwards. The direction tests only compare returned values and constants, so they
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CApp.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"

namespace {

class ScreenTest : public ::testing::Test {
protected:
    // Otherwise a stretched 2560 x 1080 window or an fbo_support of 1 would leak into the next
    // test and make its result depend on the run order.
    void TearDown() override
    {
        SetWindow(1280, 720, false);
        ResetSettings();
    }

    // The window values the application keeps, then the render size that follows from them.
    static void SetWindow(int w, int h, bool stretched)
    {
        g_WindowWidth = w;
        g_WindowHeight = h;
        g_WindowAspect = static_cast<float>(w) / static_cast<float>(h > 1 ? h : 1);
        // Must come last: it gets only the mode as an argument and takes the window size from the
        // globals set above.
        ComputeRenderSize(stretched);
    }
};

TEST_F(ScreenTest, StartValuesDescribeA1280x720Window)
{
    // No SetWindow call here: these are the program's start values, or those TearDown put back if
    // another test ran first, so the two must agree.
    EXPECT_EQ(GetScreenScale(), 1.0f);
    EXPECT_EQ(GetScreenSize(), Point(1280, 720));
    EXPECT_EQ(GetScreenCenter(), Point(640, 360));
    EXPECT_FALSE(IsNarrowScreen());
}

// w and h are window pixels, sizeX and sizeY virtual units. Units are pixels / s, with s = h / 720
// but at most 1: 800 x 600 gives s = 0.8333 and 960 x 720 units.
struct SizeCase {
    int w, h;
    int sizeX, sizeY;
    bool narrow;
};

TEST_F(ScreenTest, VirtualScreenKeeps720LinesAndOnlyScalesDown)
{
    const SizeCase cases[] = {
        {1280, 600, 1536, 720, false},  // scaled down: s = 600 / 720
        {1024, 768, 1024, 768, true},   // s = 1: one unit per pixel
        {1920, 1080, 1920, 1080, false},
        {800, 600, 960, 720, true},
        {1280, 720, 1280, 720, false},
        {1279, 720, 1279, 720, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetWindow(c.w, c.h, false);
        EXPECT_EQ(ScreenSizeX(), c.sizeX);
        EXPECT_EQ(ScreenSizeY(), c.sizeY);
        EXPECT_EQ(IsNarrowScreen(), c.narrow);
        EXPECT_EQ(GetWindowVirtualWidth(), c.sizeX);
        EXPECT_EQ(GetWindowVirtualHeight(), c.sizeY);
        EXPECT_EQ(GetScreenCenter(), Point(c.sizeX / 2, c.sizeY / 2));
    }
    // The loop ended on 1279 x 720. Render sizes are pixels, so they stay 1280 x 600 while the
    // virtual screen has 1536 x 720 units.
    SetWindow(1280, 600, false);
    EXPECT_FLOAT_EQ(GetScreenScale(), 600.0f / 720.0f);
    EXPECT_EQ(g_RenderWidth, 1280);
    EXPECT_EQ(g_RenderHeight, 600);
}

struct StretchCase {
    int w, h;
    int renderW, renderH;
};

TEST_F(ScreenTest, AZeroHeightWindowKeepsAPositiveScale)
{
    // A minimised window may report no height at all; nothing may divide by a zero scale.
    for (bool stretched : {false, true}) {
        // The scale is a divisor, so it must be above 0; the sizes may come out as 0 but not
        // negative.
        SetWindow(1280, 0, stretched);
        EXPECT_GT(GetScreenScale(), 0.0f);
        EXPECT_GE(ScreenSizeY(), 0);
        EXPECT_GE(ScreenSizeX(), 0);
        EXPECT_GE(GetWindowVirtualHeight(), 0);
    }
}

TEST_F(ScreenTest, StretchedModeDrawsOnACanvasOfAtLeast1280x720)
{
    // The canvas keeps the window's aspect. 2560 x 1080 gives 720 * 2.3704 = 1706.67, cut to 1706.
    // 1920 x 1200 would be only 1152 wide at 720 lines, so the width is held at 1280 and the
    // height becomes 1280 / 1.6 = 800.
    const StretchCase cases[] = {
        {1920, 1080, 1280, 720},
        {2560, 1080, 1706, 720},
        {1920, 1200, 1280, 800},
        {2560, 1440, 1280, 720},
        {1280, 720, 1280, 720},
        {1024, 768, 1024, 768},  // narrower than 1280: the canvas is the window's own width
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetWindow(c.w, c.h, true);
        EXPECT_EQ(g_RenderWidth, c.renderW);
        EXPECT_EQ(g_RenderHeight, c.renderH);
        // The aspect follows the whole-number canvas, not the window: 1706 / 720 is 2.3694, while
        // 2560 / 1080 is 2.3704.
        EXPECT_FLOAT_EQ(g_RenderAspect, static_cast<float>(c.renderW) / static_cast<float>(c.renderH));
        EXPECT_EQ(ScreenSizeX(), c.renderW);
        EXPECT_EQ(ScreenSizeY(), c.renderH);
    }
}

TEST_F(ScreenTest, StretchedCanvasOfALowWindowIsScaledToo)
{
    // 1280 x 600 is 1536 x 720 units: wider than 1280, so the canvas keeps 720 lines and the
    // window's aspect, and the render target is that canvas scaled down by s again.
    SetWindow(1280, 600, true);
    EXPECT_EQ(g_RenderWidth, 1280);
    EXPECT_EQ(g_RenderHeight, 600);
    EXPECT_EQ(GetScreenSize(), Point(1536, 720));
}

TEST_F(ScreenTest, ToDesignCoordsMapsWindowPixelsToVirtualUnits)
{
    CApp app;
    EXPECT_EQ(app.ToDesignCoords(100, 200), Point(100, 200));

    SetWindow(1280, 600, false);
    // s = 600 / 720, so pixels are multiplied by 1.2: 640 becomes 768 and 300 becomes 360.
    EXPECT_EQ(app.ToDesignCoords(640, 300), Point(768, 360));
    EXPECT_EQ(app.ToDesignCoords(0, 0), Point(0, 0));
    EXPECT_EQ(app.ToDesignCoords(1280, 600), Point(1536, 720));

    // Stretched: a 2560 x 1440 window shows a 1280 x 720 canvas.
    SetWindow(2560, 1440, true);
    EXPECT_EQ(WindowToDesignCoords(1000, 500, true), Point(500, 250));
    EXPECT_EQ(WindowToDesignCoords(2560, 1440, true), Point(1280, 720));
    // A wide window: canvas 1706 x 720 for 2560 x 1080.
    SetWindow(2560, 1080, true);
    Point p = WindowToDesignCoords(2560, 1080, true);
    EXPECT_EQ(p, Point(1706, 720));
}

TEST_F(ScreenTest, IsOffScreenIncludesTheFarEdge)
{
    const int sizes[][2] = {{1280, 720}, {1024, 768}, {1280, 600}, {2560, 1080}};
    for (const auto& s : sizes) {
        // The limits are virtual units, not pixels: for the 1280 x 600 window they are 1536 and
        // 720, and both limits still count as on screen.
        SetWindow(s[0], s[1], false);
        const int w = ScreenSizeX();
        const int h = ScreenSizeY();
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_FALSE(IsOffScreen(10, h - 1));
        EXPECT_FALSE(IsOffScreen(10, h));
        EXPECT_TRUE(IsOffScreen(10, h + 1));
        EXPECT_FALSE(IsOffScreen(w, 10));
        EXPECT_TRUE(IsOffScreen(w + 1, 10));
        EXPECT_TRUE(IsOffScreen(-1, 10));
        EXPECT_TRUE(IsOffScreen(10, -1));
        EXPECT_FALSE(IsOffScreen(0, 0));
    }
}

TEST_F(ScreenTest, StretchingIsOfferedOnlyForWideWindowsWithFramebuffers)
{
    SetWindow(1920, 1080, false);
    EXPECT_FALSE(CanStretchScreen());  // fbo_support defaults to 0
    // 1920 was already wide enough, so the setting alone turns the answer. It stays at 1 for the
    // width checks below.
    SetSetting("fbo_support", 1);
    EXPECT_TRUE(CanStretchScreen());
    SetWindow(1280, 720, false);
    EXPECT_FALSE(CanStretchScreen());  // not above 1280
    SetWindow(1281, 720, false);
    EXPECT_TRUE(CanStretchScreen());
}

struct DirectionCase {
    int x, y;
    int direction;
};

TEST(DirectionTest, GetDirectionReducesToTheLargerAxisWithTiesVertical)
{
    // Sizes are compared without their sign: {-100, 99} is left because 100 > 99, while {3, -3} is
    // a tie and goes up. y grows downwards.
    const DirectionCase cases[] = {
        {3, -3, DIR_UP}, {-5, 2, DIR_LEFT}, {0, 0, DIR_NONE}, {0, -1, DIR_UP}, {1, 0, DIR_RIGHT},
        {0, 1, DIR_DOWN}, {-1, 0, DIR_LEFT}, {7, 6, DIR_RIGHT}, {6, 7, DIR_DOWN}, {-4, -4, DIR_UP},
        {4, 4, DIR_DOWN}, {-100, 99, DIR_LEFT},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(Point(c.x, c.y).GetString());
        EXPECT_EQ(GetDirection(c.x, c.y), c.direction);
        EXPECT_EQ(GetDirection(Point(c.x, c.y)), c.direction);
    }
    EXPECT_EQ(DIR_VECTORS[DIR_UP], Point(0, -1));
    EXPECT_EQ(DIR_VECTORS[DIR_RIGHT], Point(1, 0));
    EXPECT_EQ(DIR_VECTORS[DIR_DOWN], Point(0, 1));
    EXPECT_EQ(DIR_VECTORS[DIR_LEFT], Point(-1, 0));
}

TEST(DirectionTest, GetDirectionBetweenUsesTheStepFromFirstToSecond)
{
    struct Case { float x1, y1, x2, y2; int direction; };
    // The step is second minus first: {1, 1, -4, 2} is (-5, 1), so left. Cutting the step (0.5,
    // 0.1) to whole numbers would wrongly give DIR_NONE.
    const Case cases[] = {
        {0, 0, 3, -3, DIR_UP},     // tie goes vertical
        {1, 1, -4, 2, DIR_LEFT},
        {2, 2, 2, 2, DIR_NONE},    // zero vector
        {0, 0, 0.5f, 0.1f, DIR_RIGHT},
        {5, 5, 5.2f, 9, DIR_DOWN},
        {-1, -1, -1, -3, DIR_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " -> " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        EXPECT_EQ(GetDirectionBetween(c.x1, c.y1, c.x2, c.y2), c.direction);
    }
}

TEST(DirectionTest, SideDirectionsAreAtRightAngles)
{
    // Comparing vectors pins the order too: right before left, and down before up, whichever way
    // the given direction points.
    EXPECT_EQ(GetSideDirections(DIR_UP), (std::vector<int>{DIR_RIGHT, DIR_LEFT}));
    EXPECT_EQ(GetSideDirections(DIR_DOWN), (std::vector<int>{DIR_RIGHT, DIR_LEFT}));
    EXPECT_EQ(GetSideDirections(DIR_RIGHT), (std::vector<int>{DIR_DOWN, DIR_UP}));
    EXPECT_EQ(GetSideDirections(DIR_LEFT), (std::vector<int>{DIR_DOWN, DIR_UP}));
    EXPECT_TRUE(GetSideDirections(DIR_NONE).empty());
    EXPECT_TRUE(GetSideDirections(-1).empty());
}

TEST(DirectionTest, AngleDegreesRunsFromZeroUpTo360)
{
    struct Case { float x, y, degrees; };
    // With y growing down, {0, 1} is 90. {1, -1} lies at -45 and is reported as 315, and the zero
    // vector gives 270, the same as straight up.
    const Case cases[] = {
        {0, 0, 270}, {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {1, -1, 315}, {0, -5, 270},
        {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {2, 0.0001f, 0.0028648f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        float a = GetAngleDegrees(c.x, c.y);
        EXPECT_NEAR(a, c.degrees, 1e-3);
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
}

TEST(DirectionTest, PointInPolygonUsesTheEvenOddRule)
{
    EXPECT_FALSE(PointInPolygon({}, 0, 0));

    const std::vector<Point> square = {Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)};
    EXPECT_TRUE(PointInPolygon(square, 5, 5));
    EXPECT_TRUE(PointInPolygon(square, 1, 9));
    EXPECT_FALSE(PointInPolygon(square, 15, 5));
    EXPECT_FALSE(PointInPolygon(square, -1, 5));
    EXPECT_FALSE(PointInPolygon(square, 5, 11));

    // A "U": the notch between the arms is outside.
    const std::vector<Point> u = {Point(0, 0), Point(3, 0), Point(3, 6), Point(6, 6),
                                  Point(6, 0), Point(9, 0), Point(9, 9), Point(0, 9)};
    EXPECT_TRUE(PointInPolygon(u, 1, 3));
    EXPECT_TRUE(PointInPolygon(u, 7, 3));
    // A line from (4, 3) to the right crosses the edges at x = 6 and x = 9, an even count, so
    // outside. From (1, 3) it crosses three.
    EXPECT_FALSE(PointInPolygon(u, 4, 3));
    EXPECT_TRUE(PointInPolygon(u, 4, 8));

    // Isometric diamond of a board tile.
    const std::vector<Point> diamond = {Point(28, 0), Point(56, 21), Point(28, 42), Point(0, 21)};
    EXPECT_TRUE(PointInPolygon(diamond, 28, 21));
    // Both misses lie within the 56 x 42 box around the tile, so testing the box alone would
    // accept them. At y = 2 the diamond only spans about x = 25.3 to 30.7.
    EXPECT_FALSE(PointInPolygon(diamond, 2, 2));
    EXPECT_FALSE(PointInPolygon(diamond, 54, 40));
}

}  // namespace
