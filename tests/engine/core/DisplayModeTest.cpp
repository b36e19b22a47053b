// Display-handling decisions, without a window.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/CApp.h"
#include "engine/core/DisplayMode.h"

TEST(DisplayModeTest, OrdinaryWindowIsNeverSmallerThan1024By720)
{
    struct Case {
        int w, h, expectW, expectH;
    } cases[] = {
        {800, 600, 1024, 720},    // both too small
        {1200, 600, 1200, 720},   // only the height
        {1000, 800, 1024, 800},   // only the width
        {1024, 700, 1024, 720},   // width at the limit is kept
        {1920, 1080, 1920, 1080}, // large enough: untouched
        {1024, 720, 1024, 720},
    };
    for (const Case& t : cases) {
        int w = t.w, h = t.h;
        ClampWindowSize(w, h);
        EXPECT_EQ(w, t.expectW) << t.w << "x" << t.h;
        EXPECT_EQ(h, t.expectH) << t.w << "x" << t.h;
    }
}

TEST(DisplayModeTest, StretchedFollowsTheSettingOnlyWithFramebuffers)
{
    struct Case {
        bool setting, current, fbo, expectStretched, expectChanged;
    } cases[] = {
        {true, false, true, true, true},    // turned on
        {true, false, false, false, false}, // no framebuffers: nothing changes
        {false, true, true, false, true},   // turned off
        {true, true, true, true, false},    // unchanged
        {false, false, false, false, false},
    };
    for (const Case& t : cases) {
        StretchDecision d = DecideStretched(t.setting, t.current, t.fbo);
        EXPECT_EQ(d.stretched, t.expectStretched) << t.setting << t.current << t.fbo;
        EXPECT_EQ(d.screenChanged, t.expectChanged) << t.setting << t.current << t.fbo;
    }
}

TEST(DisplayModeTest, FullscreenSettingIsComparedWithTheWindowBorder)
{
    EXPECT_EQ(DecideFullscreen(true, false), FullscreenAction::Enter);
    EXPECT_EQ(DecideFullscreen(false, true), FullscreenAction::Leave);
    EXPECT_EQ(DecideFullscreen(true, true), FullscreenAction::None);
    EXPECT_EQ(DecideFullscreen(false, false), FullscreenAction::None);
}

TEST(DisplayModeTest, WindowOffItsDisplayIsCentredAndOneOnItStays)
{
    DisplayBounds b{0, 0, 1920, 1080};
    int x = -7, y = -7;
    EXPECT_FALSE(CenterOnDisplay(b, 100, 100, 1280, 720, x, y));
    EXPECT_FALSE(CenterOnDisplay(b, 640, 360, 1280, 720, x, y));  // edges count as on the display
    EXPECT_EQ(x, -7);

    EXPECT_TRUE(CenterOnDisplay(b, 5000, 100, 1280, 720, x, y));
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 180);

    DisplayBounds second{1920, 0, 1280, 1024};
    EXPECT_TRUE(CenterOnDisplay(second, 100, 100, 1280, 720, x, y));
    EXPECT_EQ(x, 1920);
    EXPECT_EQ(y, 152);
}

// A place saved on one set of displays, read on another: the window stays only where it lies wholly
// on a display; a corner on the screen is not enough (the window would open mostly off it).
TEST(DisplayModeTest, ASavedPlaceStaysOnlyWhereTheWholeWindowFitsADisplay)
{
    const std::vector<DisplayBounds> wide = {{0, 0, 1920, 1080}};
    const std::vector<DisplayBounds> small = {{0, 0, 1024, 720}};
    const std::vector<DisplayBounds> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        const std::vector<DisplayBounds>& displays;
        int x, y, w, h;
        bool fits;
    } cases[] = {
        {"centred on the wide screen", wide, 320, 180, 1280, 720, true},
        {"the wide screen's place on the small one", small, 320, 180, 1280, 720, false},
        {"corner on the screen, the rest off it", wide, 1900, 1000, 1280, 720, false},
        {"one pixel past the right edge", wide, 641, 0, 1280, 720, false},
        {"on the second display", two, 1920, 100, 1280, 720, true},
        {"across the two displays", two, 1500, 100, 1280, 720, false},
        {"the second display unplugged", wide, 1920, 100, 1280, 720, false},
        {"left of every display", two, -1300, 0, 1280, 720, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitsADisplay(c.displays, c.x, c.y, c.w, c.h), c.fits) << c.name;
    // What does not fit is centred: on the small screen the window overhangs both sides alike.
    int x = 0, y = 0;
    ASSERT_TRUE(CenterOnDisplay(small[0], 320, 180, 1280, 720, x, y));
    EXPECT_EQ(x, -128);
    EXPECT_EQ(y, 0);
}

// A new window opens whole on a display: on one smaller than the wanted size it takes the
// display's size (never below the least ordinary size), and a remembered place is used only where
// the whole window lies on a display.
TEST(DisplayModeTest, ANewWindowIsFittedToItsDisplayAndOpensOnIt)
{
    const std::vector<DisplayBounds> small = {{0, 0, 1024, 768}};
    const std::vector<DisplayBounds> wide = {{0, 0, 1920, 1080}};
    const std::vector<DisplayBounds> two = {{0, 0, 1920, 1080}, {1920, 0, 1024, 768}};
    const std::vector<DisplayBounds> tiny = {{0, 0, 800, 600}};
    const std::vector<DisplayBounds> none;
    struct Case {
        const char* name;
        const std::vector<DisplayBounds>& displays;
        bool remembered;
        int x, y;
        int display, w, h;
        bool centred;
    } cases[] = {
        {"nothing remembered, wide screen", wide, false, 0, 0, 0, 1280, 720, true},
        {"nothing remembered, small screen", small, false, 0, 0, 0, 1024, 720, true},
        {"the small screen's old place off its left edge", small, true, -128, 24, 0, 1024, 720, true},
        {"a place on the small screen", small, true, 0, 40, 0, 1024, 720, false},
        {"a place on the wide screen", wide, true, 100, 100, 0, 1280, 720, false},
        {"the wide screen's place, the window past its right edge", wide, true, 1000, 100, 0, 1280, 720, true},
        {"a place on the smaller second screen", two, true, 1920, 20, 1, 1024, 720, false},
        {"a screen under the least size", tiny, false, 0, 0, 0, 1024, 720, true},
        {"no display known, a place remembered", none, true, 300, 200, -1, 1280, 720, false},
    };
    for (const Case& c : cases) {
        const NewWindowPlace p = PlaceNewWindow(c.displays, c.remembered, c.x, c.y, 1280, 720);
        EXPECT_EQ(p.display, c.display) << c.name;
        EXPECT_EQ(p.w, c.w) << c.name;
        EXPECT_EQ(p.h, c.h) << c.name;
        EXPECT_EQ(p.centred, c.centred) << c.name;
        if (!c.centred) {
            EXPECT_EQ(p.x, c.x) << c.name;
            EXPECT_EQ(p.y, c.y) << c.name;
        }
    }
}

TEST(DisplayModeTest, FullscreenDisplayFallsBackToTheWindowsOwn)
{
    EXPECT_EQ(ChooseFullscreenDisplay(-1, 2, 1), 1);
    EXPECT_EQ(ChooseFullscreenDisplay(0, 2, 1), 0);
    EXPECT_EQ(ChooseFullscreenDisplay(2, 2, 1), 1);
    EXPECT_EQ(ChooseFullscreenDisplay(-3, 2, 0), 0);
}

TEST(DisplayModeTest, FrameCapFollowsTheRefreshRate)
{
    struct Case {
        int hz, cap;
    } cases[] = {{60, 60}, {75, 75}, {120, 60}, {144, 72}, {240, 120}, {360, 144},
                 {50, 50}, {24, 30}, {0, 60},   {-1, 60}};
    for (const Case& t : cases)
        EXPECT_EQ(FrameCapForRefreshRate(t.hz), t.cap) << t.hz << " Hz";
}

TEST(DisplayModeTest, ATestersFrameCapOnlyLowersTheCapAndABadOneIsLeftUnused)
{
    struct Case {
        int cap;
        const char* setting;
        int expected;
    } cases[] = {{60, nullptr, 60}, {60, "", 60},  {60, "30", 30}, {60, "45", 45}, {50, "60", 50},
                 {60, "20", 20},    {60, "19", 60},   {60, "0", 60}, {60, "-5", 60}, {60, "30fps", 60}, {60, "x", 60}};
    for (const Case& t : cases)
        EXPECT_EQ(TestFrameCap(t.cap, t.setting), t.expected) << (t.setting ? t.setting : "(unset)");
}
