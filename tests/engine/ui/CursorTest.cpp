/*
 * Checks the state behind the mouse pointer and its tooltips: the hover timer, the cursor image,
 * the touch hold, the pointer position and the placing of tooltips. UpdateTooltipTimer advances
 * the timer by one tick per call, and both the hover delay and the touch hold are measured by it.
 * The tests set the shared globals directly, then call the functions that read them.
 */
#include "engine/ui/Cursor.h"

#include "WidgetTestSupport.h"

using namespace widget_test;

namespace {
class CursorTest : public WidgetTest {};
}  // namespace

TEST_F(CursorTest, HoverTimerRestartsOnEarlyMovesAndSurvivesLateOnes)
{
    // One tick is 1/16 s.
    SetHoverTooltip("Tip");
    for (int i = 0; i < 2; ++i)
        UpdateTooltipTimer();
    EXPECT_FLOAT_EQ(GetHoverTimer(), 0.125f);
    g_MouseMoved = true;
    UpdateTooltipTimer();  // up for less than 0.2 s: restart
    EXPECT_FLOAT_EQ(GetHoverTimer(), 0.0f);
    // The tick uses up the flag, so one movement can restart the timer only once.
    EXPECT_FALSE(g_MouseMoved);
    for (int i = 0; i < 4; ++i)
        UpdateTooltipTimer();
    EXPECT_FLOAT_EQ(GetHoverTimer(), 0.25f);
    g_MouseMoved = true;
    UpdateTooltipTimer();  // up for 0.25 s: small movements keep it
    // The tick that sees a late movement keeps the time but adds nothing: 0.25 stays and does not
    // become 0.3125.
    EXPECT_FLOAT_EQ(GetHoverTimer(), 0.25f);
    ClearTooltip();
    g_MouseMoved = true;
    UpdateTooltipTimer();  // no hover text: restart
    EXPECT_FLOAT_EQ(GetHoverTimer(), 0.0f);
}

TEST_F(CursorTest, CursorKindsNameTheirImages)
{
    struct Case {
        int kind;
        int colorblind;
        const char* name;
    };
    for (const Case& c : {Case{0, 0, "mouse/pointer.png"}, Case{1, 0, "mouse/pointer_combat.png"},
                          Case{2, 0, "mouse/pointer_move.png"}, Case{2, 1, "mouse/pointer_move_cb.png"},
                          Case{3, 0, "mouse/pointer_select.png"}, Case{4, 0, "mouse/pointer_combat_off.png"},
                          Case{5, 0, "mouse/pointer_move_off.png"}, Case{6, 0, "mouse/pointer_info.png"},
                          Case{9, 0, "mouse/pointer.png"}}) {
        // Written for every row, so the single colorblind row does not affect those after it.
        SetSetting("colorblind", c.colorblind);
        g_CursorKind = c.kind;
        EXPECT_EQ(GetCursorImageName(), c.name) << c.kind;
    }
    g_CursorKind = 3;
    ClearTooltip();
    // Clearing the tooltip also puts the cursor kind back to the plain pointer.
    EXPECT_EQ(g_CursorKind, 0);
}

TEST_F(CursorTest, TouchHoldNeedsAQuarterSecondOutsideMouseMode)
{
    // In mouse mode the hold counts as given, with no finger down and no time passed.
    EXPECT_TRUE(IsTouchHold());
    SetTouchInputMode();
    g_FingersDown = 1;
    for (int i = 0; i < 3; ++i)  // 0.1875 s
        UpdateTooltipTimer();
    EXPECT_FALSE(IsTouchHold());
    UpdateTooltipTimer();  // 0.25 s
    EXPECT_TRUE(IsTouchHold());
    g_FingersDown = 0;
    // With the finger lifted the next tick ends the hold, though 0.25 s had been reached.
    UpdateTooltipTimer();
    EXPECT_FALSE(IsTouchHold());
}

TEST_F(CursorTest, ResetMousePositionOnlyInTouchMode)
{
    for (int mode : {INPUT_MOUSE, INPUT_TOUCH, INPUT_GAMEPAD}) {
        SetMode(mode);
        // Set again for each mode, because the touch pass leaves the pointer at (-1, -1).
        SetMousePosition(Point(40, 50));
        ResetMousePosition();
        EXPECT_EQ(GetMousePosition(), mode == INPUT_TOUCH ? Point(-1, -1) : Point(40, 50)) << mode;
    }
}

TEST_F(CursorTest, TooltipsBesideRectanglesStayOnScreen)
{
    struct Case {
        Rect2D rect;
        bool left;
        Rect2D placed;
    };
    // The virtual screen is 1280 x 720; a box of 200 x 100.
    const Case cases[] = {
        {Rect2D(100, 100, 50, 50), false, Rect2D(160, 100, 200, 100)},
        {Rect2D(100, 100, 50, 50), true, Rect2D(-110, 100, 200, 100)},
        {Rect2D(1000, 5, 50, 50), false, Rect2D(790, 20, 200, 100)},   // right edge: to the left
        {Rect2D(100, 650, 50, 50), false, Rect2D(160, 600, 200, 100)},  // bottom edge: moved up
    };
    // The gap is 10 and the screen margin 20. To the right of the first rectangle is 100 + 50 + 10
    // = 160. The third would end at 1000 + 50 + 10 + 200 = 1260, already on the margin, so it goes
    // left to 1000 - 10 - 200 = 790. A requested left side is kept even when x turns negative: 100
    // - 10 - 200 = -110.
    for (const Case& c : cases)
        EXPECT_EQ(PlaceTooltipBesideRect(c.rect, c.left, 200, 100), c.placed) << c.rect.x << "," << c.rect.y;
    EXPECT_EQ(GetTooltipPadding(), Point(12, 12));
}
