/*
 * Drives a tabbed panel that slides open and shut, through direct calls, gamepad buttons, keys and
 * clicks. Opening a tab starts the slide and AdvanceSlide carries it on; Close only marks the
 * window as closing, and open turns false when the slide back has ended. Tests therefore let the
 * slide settle before they check the final state or click again. Clicks also need LayoutTabs
 * first, since it sets the tabs' hit rectangles.
 */
#include "engine/ui/SlidingWindow.h"

#include <SDL.h>

#include "WidgetTestSupport.h"

using namespace widget_test;

namespace {
class SlidingWindowTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it has to be called here, before the scripts
        // are loaded.
        WidgetTest::SetUp();
        LoadScripts();
    }
    // Frames until the slide has ended (0.25 s is 4 ticks).
    static void Settle(SlidingWindow& w)
    {
        // Twice the four ticks needed; the extra ones must leave a finished slide as it is.
        for (int i = 0; i < 8; ++i)
            w.AdvanceSlide();
    }
};

// Records the steps the window reports, so that a test can tell which trigger caused each tab
// change.
class TabSteps : public SlidingWindow {
public:
    TabSteps() : SlidingWindow("upgrade") {}
    void OnTabStep(int d) override { steps.push_back(d); }
    std::vector<int> steps;
};
}  // namespace

TEST_F(SlidingWindowTest, OpensGrowsAndClosesAfterTheSlide)
{
    SlidingWindow w("upgrade");
    EXPECT_TRUE(w.silent);
    w.OpenTab(1);
    EXPECT_TRUE(w.open);
    EXPECT_EQ(w.currentTab, 1);
    EXPECT_EQ(Played("/ui/map/mech_window_open"), 1);
    // The general sound must stay unplayed, or opening would be heard twice.
    EXPECT_EQ(Played("/ui/map/window_open"), 0);
    w.AdvanceSlide();
    // One tick of the four has passed: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(w.GetOpenProgress(), 0.25f);
    Settle(w);
    EXPECT_FLOAT_EQ(w.GetOpenProgress(), 1.0f);
    w.Close();
    EXPECT_TRUE(w.open);  // stays open while shrinking
    EXPECT_TRUE(w.closing);
    EXPECT_EQ(Played("/ui/map/mech_window_close"), 1);
    Settle(w);
    EXPECT_FALSE(w.open);
}

TEST_F(SlidingWindowTest, ControllerTriggersWrapAndBCloses)
{
    TabSteps w;
    w.ControllerButton(1, 16);  // closed: only X opens
    EXPECT_FALSE(w.open);
    w.ControllerButton(1, 2);
    EXPECT_EQ(w.currentTab, 0);
    // From tab 0 button 17 steps back and wraps to the last tab, 2; button 16 then steps forward
    // and wraps to 0. They report steps 5 and 4.
    w.ControllerButton(1, 17);
    EXPECT_EQ(w.currentTab, 2);
    w.ControllerButton(1, 16);
    EXPECT_EQ(w.currentTab, 0);
    EXPECT_EQ(w.steps, std::vector<int>({5, 4}));
    w.ControllerButton(1, 1);
    EXPECT_TRUE(w.closing);
}

TEST_F(SlidingWindowTest, HotkeysOpenTabsCycleAndClose)
{
    struct Case {
        bool startOpen;
        int startTab;
        int key;
        bool open;
        bool closing;
        int tab;
    };
    // The flags are read right after the key, before any slide, so a closing window still counts
    // as open. startTab matters only when startOpen is true; the -1 is never passed to OpenTab.
    const Case cases[] = {
        {false, -1, SDLK_s, true, false, 1},      // SelectMech2
        {false, -1, SDLK_TAB, true, false, 0},    // Cycle on a closed window
        {true, 2, SDLK_TAB, true, false, 0},      // Cycle wraps
        {true, 1, SDLK_ESCAPE, true, true, 1},
        {true, 1, SDLK_q, true, true, 1},         // Deselect
        {true, 1, 0x4000010E, true, true, 1},     // the back key
    };
    for (const Case& c : cases) {
        SlidingWindow w("upgrade");
        if (c.startOpen) {
            w.OpenTab(c.startTab);
            Settle(w);
        }
        w.Key(1, c.key);
        EXPECT_EQ(w.open, c.open) << c.key;
        EXPECT_EQ(w.closing, c.closing) << c.key;
        EXPECT_EQ(w.currentTab, c.tab) << c.key;
    }
}

TEST_F(SlidingWindowTest, ClicksOnTabsAndBesideThePanel)
{
    SlidingWindow w("upgrade");
    w.LayoutTabs();
    Rect2D tab0 = w.tabs[0].hitRect;
    ASSERT_GT(tab0.w, 0);
    // MouseButton gets no coordinates, so the pointer must be placed and the tabs told of the move
    // before the press.
    auto click = [&w](int x, int y) {
        SetMousePosition(Point(x, y));
        w.MouseMoveTabs(x, y);
        w.MouseButton(1, 1);
    };
    click(tab0.x + 5, tab0.y + 5);
    EXPECT_TRUE(w.open);
    EXPECT_EQ(w.currentTab, 0);
    Settle(w);
    // Laid out again so that the click uses the tabs of the open window, not the rectangles copied
    // while it was closed.
    w.LayoutTabs();
    Rect2D tab1 = w.tabs[1].hitRect;
    click(tab1.x + 5, tab1.y + 5);  // another tab switches
    EXPECT_EQ(w.currentTab, 1);
    EXPECT_FALSE(w.closing);
    Rect2D panel = w.GetTabRect();
    click(panel.x + 10, panel.y + 10);  // inside the panel
    EXPECT_FALSE(w.closing);
    click(panel.x + panel.w + 40, 0);  // y 0 never closes
    EXPECT_FALSE(w.closing);
    SetGamepadInputMode();
    // In gamepad mode the panel starts 160 further right and is 130 narrower, so its right edge
    // lies 30 beyond the mouse panel's. A click 40 beyond is still outside, and it is the mode
    // that keeps the window open.
    click(panel.x + panel.w + 40, 300);
    EXPECT_FALSE(w.closing);  // in gamepad mode only B closes
    SetMouseInputMode();
    click(panel.x + panel.w + 40, 300);
    EXPECT_TRUE(w.closing);
    Settle(w);
    w.OpenTab(2);
    Settle(w);
    w.LayoutTabs();
    Rect2D tab2 = w.tabs[2].hitRect;
    click(tab2.x + 5, tab2.y + 5);  // the open tab closes
    EXPECT_TRUE(w.closing);
}

TEST_F(SlidingWindowTest, TouchTabsAreSquareAndThePanelTaller)
{
    SlidingWindow w("upgrade");
    Rect2D mousePanel = w.GetTabRect();
    SetTouchInputMode();
    w.LayoutTabs();
    EXPECT_EQ(w.tabs[0].hitRect.w, 110);
    EXPECT_EQ(w.tabs[0].hitRect.h, 110);
    Rect2D touchPanel = w.GetTabRect();
    // The top rises by 32 and the height grows by 96, so the bottom edge ends 64 lower.
    EXPECT_EQ(touchPanel.y, mousePanel.y - 32);
    EXPECT_EQ(touchPanel.h, mousePanel.h + 96);
    // A real position first, so that the reset to (-1, -1) shows as a change.
    SetMousePosition(Point(50, 50));
    w.OpenTab(1);
    EXPECT_EQ(GetMousePosition(), Point(-1, -1));  // the finger that opened it hovers nothing
    SetGamepadInputMode();
    Rect2D padPanel = w.GetTabRect();
    EXPECT_EQ(padPanel.x, mousePanel.x + 160);
    EXPECT_EQ(padPanel.w, mousePanel.w - 130);
}
