/*
 * Puts questions and messages to a confirm box and checks the answer it stores: 0 for yes or OK, 1
 * for no, 2 while nothing is answered. Ask, Inform or AskStoreItem prepares the box, Layout places
 * its buttons, and Click then sends a whole mouse click to a point taken from those buttons. The
 * tests also pin down who closes the box, since some answers close it at once and others leave it
 * open for its owner.
 */
#include "engine/ui/ConfirmBox.h"

#include <SDL.h>

#include "WidgetTestSupport.h"
#include "engine/core/KeyBindings.h"

using namespace widget_test;

namespace {
class ConfirmBoxTest : public WidgetTest {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the shared setup runs only because it is
        // called here.
        WidgetTest::SetUp();
        LoadScripts();
    }
    // A click as the application delivers it: the pointer moves there, then the press and the release.
    static void Click(ConfirmBox& box, int x, int y)
    {
        // The shared pointer position and the box's own move event get the same point, so the two
        // cannot disagree during the click.
        SetMousePosition(Point(x, y));
        box.MouseMove(x, y);
        box.MouseButton(1, 1);
        box.MouseButton(2, 1);
    }
    // Integer division rounds the half down: x 10 with width 25 gives 22.
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }
};
}  // namespace

TEST_F(ConfirmBoxTest, AnswersByKeyAndController)
{
    struct Case {
        char device;
        int action;
        int code;
        int answer;
        bool open;
    };
    // An answer of 2 marks input that was ignored. The two ways to say no differ: the key closes
    // the box, while controller button 1 leaves it open.
    const Case cases[] = {
        {'k', 1, SDLK_RETURN, 0, true},  // Enter answers yes, the owner closes
        {'k', 1, SDLK_q, 1, false},      // Deselect answers no and closes at once
        {'k', 2, SDLK_RETURN, 2, true},
        {'k', 1, SDLK_x, 2, true},
        {'c', 1, 0, 0, true},
        {'c', 1, 1, 1, true},
        {'c', 2, 0, 2, true},
        {'c', 1, 2, 2, true},
    };
    for (const Case& c : cases) {
        ResetSettings();
        ConfirmBox box;
        box.Ask(false, true, "Sample_Question");
        if (c.device == 'k')
            box.Key(c.action, c.code);
        else
            box.ControllerButton(c.action, c.code);
        EXPECT_EQ(box.answer, c.answer) << c.device << " " << c.code;
        EXPECT_EQ(box.open, c.open) << c.device << " " << c.code;
    }
}

TEST_F(ConfirmBoxTest, MouseClicksOnTheButtonsAndBesideTheWindow)
{
    struct Case {
        const char* where;
        bool sideBySide;
        int answer;
    };
    // A click outside the window counts as no, but with sideBySide set it is ignored. A click
    // inside the window that misses the buttons never answers.
    for (const Case& c : {Case{"yes", false, 0}, Case{"no", false, 1}, Case{"outside", false, 1},
                          Case{"inside", false, 2}, Case{"outside", true, 2}, Case{"yes", true, 0}}) {
        ConfirmBox box;
        box.Ask(false, true, "Sample_Question");
        // Set between Ask and Layout, so that it holds for both the placing and the click.
        box.sideBySide = c.sideBySide;
        box.Layout();
        // Without a laid out button its centre would be a meaningless point, and the click would
        // prove nothing.
        ASSERT_GT(box.yesButton.hitRect.w, 0);
        Point p = std::string(c.where) == "yes"  ? Centre(box.yesButton.hitRect)
                  : std::string(c.where) == "no" ? Centre(box.noButton.hitRect)
                  : std::string(c.where) == "inside" ? Point(box.boxRect.x + 5, box.boxRect.y + 5)
                                                      : Point(5, 5);
        Click(box, p.x, p.y);
        EXPECT_EQ(box.answer, c.answer) << c.where << " " << c.sideBySide;
        EXPECT_TRUE(box.open);
    }
    // A fresh box is used because the loop changed sideBySide on its own boxes; this one checks
    // the default placing.
    ConfirmBox box;
    box.Ask(false, true, "Sample_Question");
    box.Layout();
    EXPECT_LT(box.yesButton.hitRect.x, box.noButton.hitRect.x);
    EXPECT_EQ(box.yesButton.hitRect.y, box.noButton.hitRect.y);
    EXPECT_TRUE(box.boxRect.Contains(Centre(box.yesButton.hitRect).x, Centre(box.yesButton.hitRect).y));
}

TEST_F(ConfirmBoxTest, MessagesCloseOnlyWithOk)
{
    ConfirmBox box;
    box.Inform("Sample_Question");
    EXPECT_TRUE(box.informOnly);
    EXPECT_FALSE(box.showQuestion);
    box.Layout();
    Click(box, 5, 5);  // a message ignores clicks outside
    EXPECT_EQ(box.answer, 2);
    EXPECT_TRUE(box.open);
    Point ok = Centre(box.okButton.hitRect);
    Click(box, ok.x, ok.y);
    // OK stores the same 0 as yes, but here the box closes itself instead of waiting for its
    // owner.
    EXPECT_EQ(box.answer, 0);
    EXPECT_FALSE(box.open);
}

TEST_F(ConfirmBoxTest, NeverAgainBoxFlipsTheSettingWithoutAnswering)
{
    ConfirmBox box;
    box.Ask(true, true, "Sample_Question");
    box.Layout();
    const ToggleBox& t = box.neverAgainToggle;
    // Layout is not run again between the two clicks, so one point serves for switching the
    // setting on and off.
    Point p(t.x + 10, t.y + 10);
    Click(box, p.x, p.y);
    // The fallback of -1 tells a setting that was never written from one written as 0.
    EXPECT_EQ(GetSetting("no_confirm", -1), 1);
    EXPECT_EQ(box.answer, 2);
    Click(box, p.x, p.y);
    EXPECT_EQ(GetSetting("no_confirm", -1), 0);
    SetGamepadInputMode();
    // The new input mode shows in neverAgainShown only after another layout.
    box.Layout();
    EXPECT_FALSE(box.neverAgainShown);  // not offered with a controller
}

TEST_F(ConfirmBoxTest, AskingResetsTheAnswerAndPicksTheHeader)
{
    ConfirmBox box;
    box.Ask(false, true, "Sample_Question");
    EXPECT_EQ(Played("/ui/map/window_open"), 1);
    // Both fields are dirtied by hand so that the next Ask has something to clear.
    box.answer = 1;
    box.neverAgainToggle.checked = true;
    box.Ask(false, true, "No_Such_Text");
    EXPECT_EQ(box.answer, 2);
    EXPECT_FALSE(box.neverAgainToggle.checked);
    // A question without a text of its own falls back to the general header.
    EXPECT_EQ(box.title, "Confirm_Header");
    // A null item is accepted: the question is asked with neither item nor image.
    box.AskStoreItem(nullptr, "Sample_Question");
    EXPECT_EQ(box.storeItem, nullptr);
    EXPECT_EQ(box.itemImage, nullptr);
}

TEST_F(ConfirmBoxTest, TouchMakesTallButtonsThatAFingerAnswers)
{
    SetTouchInputMode();
    ConfirmBox box;
    box.Ask(false, true, "Sample_Question");
    box.Layout();
    EXPECT_EQ(box.yesButton.hitRect.h, 70);
    EXPECT_EQ(box.noButton.hitRect.w, 120);
    // A lifted finger reaches windows as a pointer move and a left press.
    Point no = Centre(box.noButton.hitRect);
    Click(box, no.x, no.y);
    EXPECT_EQ(box.answer, 1);
    box.TouchEvent(2, no.x, no.y);  // the touch itself changes nothing more
    EXPECT_EQ(box.answer, 1);
}
