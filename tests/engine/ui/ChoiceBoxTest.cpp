/*
 * Drives a choice box with keys, controller buttons, the mouse, touch and pointer events and
 * checks which index lands in chosen, where -1 means no pick. Ask fills the box and lays it out
 * once, and the mouse, touch and pointer tests then take their coordinates from the rectangles or
 * buttons that layout stored. A pick needs a choice that exists and is enabled, whichever device
 * asks for it. The last test covers opening, closing and the single choice the box supplies when
 * it is given none.
 */
#include "engine/ui/ChoiceBox.h"

#include "WidgetTestSupport.h"

using namespace widget_test;

namespace {
class ChoiceBoxTest : public WidgetTest {
protected:
    // Four normal choices and a disabled third, laid out once as the first draw would.
    void Ask(ChoiceBox& box, int count = 5)
    {
        std::vector<ChoiceOption> options;
        // Only index 2 is disabled, so a count of 3 puts the disabled choice last and a count of 2
        // gives normal choices only.
        for (int i = 0; i < count; ++i)
            options.emplace_back("Choice_" + std::to_string(i), i == 2 ? ChoiceOption::DISABLED : ChoiceOption::NORMAL);
        box.SetChoices("Body", options);
        box.Layout();
    }
};
}  // namespace

TEST_F(ChoiceBoxTest, KeysAndControllerButtonsPick)
{
    struct Case {
        char device;  // 'k' key, 'c' controller
        int action;
        int code;
        int chosen;
    };
    // Keys count from one: '5' picks index 4, and '6' would be index 5, past the end. Controller
    // codes have their own order: 2, 3, 1 and 0 stand for choices 0, 1, 2 and 3.
    const Case cases[] = {
        {'k', 1, '1', 0}, {'k', 1, '2', 1}, {'k', 1, '3', -1},  // disabled
        {'k', 1, '5', 4}, {'k', 1, '6', -1}, {'k', 1, '0', -1}, {'k', 1, 'a', -1},
        {'k', 2, '1', -1},  // releases are ignored
        {'c', 1, 2, 0}, {'c', 1, 3, 1}, {'c', 1, 1, -1},  // B is the disabled third
        {'c', 1, 0, 3}, {'c', 2, 0, -1}, {'c', 1, 6, -1},
    };
    for (const Case& c : cases) {
        // Sounds are counted per case: several controller rows each expect exactly one confirm
        // sound, so no count may carry over.
        ResetAll();
        ChoiceBox box;
        Ask(box);
        if (c.device == 'k')
            box.Key(c.action, c.code);
        else
            box.ControllerButton(c.action, c.code);
        EXPECT_EQ(box.chosen, c.chosen) << c.device << " " << c.action << " " << c.code;
        EXPECT_EQ(Played("/ui/general/button_confirm"), c.device == 'c' && c.chosen != -1 ? 1 : 0);
    }
}

TEST_F(ChoiceBoxTest, MouseHoversAndPicksButNeverADisabledChoice)
{
    ChoiceBox box;
    Ask(box);
    ASSERT_EQ(box.choiceRects.size(), 5u);
    // After the first layout the disabled row has only an empty placeholder rectangle, which no
    // pointer position can hit.
    EXPECT_EQ(box.choiceRects[2], Rect2D(-1, -1, 0, 0));
    // This refers into choiceRects, so it is used only before the second Layout stores the
    // rectangles again.
    const Rect2D& second = box.choiceRects[1];
    box.MouseMove(second.x, second.y);  // borders count here
    EXPECT_EQ(box.hovered, 1);
    EXPECT_EQ(Played("/ui/general/highlight_button"), 1);
    box.MouseButton(1, 3);  // right button: nothing
    box.MouseButton(2, 3);
    EXPECT_EQ(box.chosen, -1);
    box.MouseButton(1, 1);
    EXPECT_EQ(box.chosen, -1) << "the press alone picks nothing";
    box.MouseButton(2, 1);
    EXPECT_EQ(box.chosen, 1);
    box.Layout();  // later draws store every row
    const Rect2D& disabled = box.choiceRects[2];
    box.MouseMove(disabled.x + 1, disabled.y + 1);
    EXPECT_EQ(box.hovered, -1);
    box.MouseButton(1, 1);
    box.MouseButton(2, 1);
    // The earlier pick of 1 does not survive: after a full click on the disabled row chosen is
    // back at -1.
    EXPECT_EQ(box.chosen, -1);
}

TEST_F(ChoiceBoxTest, TouchButtonsAndPointerEvents)
{
    SetTouchInputMode();
    ChoiceBox box;
    Ask(box, 3);
    ASSERT_EQ(box.choiceButtons.size(), 3u);
    // With touch the disabled choice still gets its own button, so button indexes match choice
    // indexes.
    EXPECT_FALSE(box.choiceButtons[2]->enabled);
    Rect2D first = box.choiceButtons[0]->hitRect;
    box.MouseMove(first.x + 5, first.y + 5);  // a tap: a press and a release at one point
    box.MouseButton(1, 1);
    EXPECT_EQ(box.chosen, -1);
    box.MouseButton(2, 1);
    EXPECT_EQ(box.chosen, 0);
    Rect2D third = box.choiceButtons[2]->hitRect;
    box.MouseMove(third.x + 5, third.y + 5);
    box.MouseButton(1, 1);
    box.MouseButton(2, 1);
    EXPECT_EQ(box.chosen, -1);

    // The mode is switched before the second box is laid out, because this part reads choiceRects
    // and not the touch buttons.
    SetMouseInputMode();
    ChoiceBox pointer;
    Ask(pointer, 2);
    Rect2D r = pointer.choiceRects[1];
    pointer.PointerEvent(2, 0, r.x - 10, r.y + r.h + 10, 0, 0);  // the last row: 10 below still counts
    EXPECT_EQ(pointer.hovered, 1);
    // A single event of action 3 picks, with no separate press and release as MouseButton needs.
    pointer.PointerEvent(3, 0, r.x - 10, r.y + r.h + 10, 0, 0);
    EXPECT_EQ(pointer.chosen, 1);
    pointer.PointerEvent(4, 0, r.x, r.y, 0, 0);
    EXPECT_EQ(pointer.hovered, -1);
    // The margin is 10 wide: with a left edge at 300, x 290 hits and 289 misses.
    pointer.PointerEvent(2, 0, r.x - 11, r.y, 0, 0);
    EXPECT_EQ(pointer.hovered, -1);
}

TEST_F(ChoiceBoxTest, OpeningClosingAndTheDefaultChoice)
{
    ChoiceBox box;
    box.SetChoices("", {});
    EXPECT_FALSE(box.open);
    ASSERT_EQ(box.choices.size(), 1u);
    EXPECT_EQ(box.choices[0].text, "Choice_Contiune");
    EXPECT_EQ(Played("/ui/map/window_open"), 0);
    box.SetChoices("Body", {ChoiceOption("A", 0)});
    EXPECT_TRUE(box.open);
    EXPECT_EQ(Played("/ui/map/window_open"), 1);
    // The left edge is 200 left of the middle of a 1280 wide screen, so 440.
    EXPECT_EQ(box.boxX, 1280 / 2 - 200);
    box.Key(1, '1');
    EXPECT_EQ(box.chosen, 0);
    box.Close();
    EXPECT_FALSE(box.open);
    // Closing clears the pick, so an owner has to read chosen before it calls Close.
    EXPECT_EQ(box.chosen, -1);
    EXPECT_EQ(Played("/ui/map/window_close"), 0);
    box.SetOpen(true);
    EXPECT_TRUE(box.open);
}
