/*
 * Drives a slider by mouse, by gamepad triggers and by its bound setting, and checks that the
 * handle and the value stay in step. A press on the bar starts a drag, moves shift the handle
 * within its range, and the value is the handle's share of that range. Triggers need the bar
 * selected and gamepad mode, and move the handle only through AdvanceTrigger.
 */
#include "engine/ui/SlideBar.h"

#include "WidgetTestSupport.h"

using namespace widget_test;

namespace {
class SlideBarTest : public WidgetTest {};
}  // namespace

// A bar at (100, 200), 200 x 20: the handle runs from minX 105 to maxX 280.
TEST_F(SlideBarTest, MouseAndTouchPressesAndDrags)
{
    struct Case {
        const char* name;
        std::vector<std::pair<char, Point>> steps;  // 'm' move, 'p' press, 'r' release
        float value;
        bool dragging;
    };
    // The handle is centred on the pointer by taking 7 off its x, then kept within 105 to 280: a
    // press at 200 puts it at 193, so the value is 88 / 175, about 0.503. A press at 103 would
    // give 96 and is held at 105, value 0. A running drag follows x alone, so the move to (900, 0)
    // still counts.
    const Case cases[] = {
        {"press near the left end", {{'m', Point(103, 210)}, {'p', Point(103, 210)}}, 0.0f, true},
        {"press near the right end", {{'m', Point(298, 210)}, {'p', Point(298, 210)}}, 1.0f, true},
        {"press in the middle", {{'p', Point(200, 210)}}, (193.0f - 105.0f) / 175.0f, true},
        {"press outside", {{'p', Point(200, 260)}}, 0.0f, false},
        {"drag beyond the left end", {{'p', Point(200, 210)}, {'m', Point(-400, 210)}}, 0.0f, true},
        {"drag beyond the right end", {{'p', Point(200, 210)}, {'m', Point(900, 0)}}, 1.0f, true},
        {"drag then release", {{'p', Point(150, 210)}, {'m', Point(160, 210)}, {'r', Point(160, 210)}},
         (153.0f - 105.0f) / 175.0f, false},
    };
    for (const Case& c : cases) {
        ResetAll();
        SlideBar bar(100, 200);
        for (const auto& s : c.steps) {
            if (s.first == 'm')
                bar.MouseMove(s.second.x, s.second.y, false);
            else if (s.first == 'p') {
                // True even for the press outside the bar: the result does not tell whether a drag
                // began, only dragging does.
                EXPECT_TRUE(bar.Press(s.second.x, s.second.y)) << c.name;
            } else
                bar.Release(s.second.x, s.second.y);
        }
        EXPECT_NEAR(bar.value, c.value, 1e-5) << c.name;
        EXPECT_EQ(bar.dragging, c.dragging) << c.name;
    }
}

TEST_F(SlideBarTest, TriggersMoveTheSelectedHandleAtFixedSpeed)
{
    SetGamepadInputMode();
    SlideBar bar(100, 200);
    bar.ControllerButton(1, 16);  // not selected: ignored
    EXPECT_EQ(bar.triggerDirection, 0);
    bar.SetSelected(true);
    bar.value = 0.0f;
    // Setting value alone does not move the handle; this puts it at 105, where the pixel counts
    // below start.
    bar.PlaceHandleFromValue();
    bar.ControllerButton(1, 16);
    EXPECT_EQ(bar.triggerDirection, 1);
    for (int i = 0; i < 8; ++i)  // half a second: 80 pixels
        bar.AdvanceTrigger(1.0f);
    // Ten pixels a tick: 105 + 8 x 10 = 185.
    EXPECT_EQ(bar.handle.x, 185);
    bar.ControllerButton(2, 17);  // releasing the other trigger changes nothing
    EXPECT_EQ(bar.triggerDirection, 1);
    EXPECT_EQ(Played("/ui/general/button_confirm"), 0);
    // Another 160 pixels would reach 345, so the handle must stop at 280.
    for (int i = 0; i < 16; ++i)
        bar.AdvanceTrigger(1.0f);
    EXPECT_EQ(bar.handle.x, 280);  // never past maxX
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    // Only the release of the trigger that is moving the handle ends the move and plays the
    // confirm sound.
    bar.ControllerButton(2, 16);
    EXPECT_EQ(bar.triggerDirection, 0);
    EXPECT_EQ(Played("/ui/general/button_confirm"), 1);
    bar.ControllerButton(1, 17);
    SetMouseInputMode();
    bar.AdvanceTrigger(1.0f);  // leaving gamepad mode drops a held trigger
    EXPECT_EQ(bar.triggerDirection, 0);
}

TEST_F(SlideBarTest, BoundSettingGetsValueTimesThousand)
{
    SlideBar bar(100, 200);
    bar.settingKey = "paper_white";
    bar.value = 0.25f;
    // The pointer is off the bar, yet the move still writes the setting: 0.25 x 1000 = 250.
    bar.MouseMove(0, 0, false);
    EXPECT_EQ(GetSetting("paper_white", -1), 250);
    // With no key set, a slider's value must not reach the setting another slider wrote.
    SlideBar free(100, 200);
    free.value = 0.5f;
    free.MouseMove(0, 0, false);
    EXPECT_EQ(GetSetting("paper_white", -1), 250);
}

TEST_F(SlideBarTest, HighlightSoundOncePerEntryAndDisabledSlidersIgnorePresses)
{
    SlideBar bar(100, 200);
    bar.value = 0.0f;
    bar.PlaceHandleFromValue();  // handle at 105..120
    bar.MouseMove(200, 210, false);
    bar.MouseMove(210, 210, false);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 1);
    // The handle counts as a separate area from the bar, so crossing onto it is a new entry with
    // its own sound.
    bar.MouseMove(110, 210, false);  // onto the handle from the bar
    EXPECT_EQ(Played("/ui/general/highlight_button"), 2);
    EXPECT_TRUE(bar.IsHighlighted());
    SlideBar off(100, 200);
    off.enabled = false;
    off.MouseMove(200, 210, false);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 2);
    EXPECT_FALSE(off.Press(200, 210));
    EXPECT_FALSE(off.dragging);
    // The reported position is 32 above the y of 200 the bar was made with.
    EXPECT_EQ(off.GetPosition(), Point(100, 168));
    EXPECT_TRUE(off.IsSlider());
}
