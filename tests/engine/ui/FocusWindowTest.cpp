/*
 * Opens and closes a window in each input mode and checks its sounds, the cleared hovers and the
 * pointer position. A probe subclass records the move events that the base class sends to itself
 * on opening. Silent windows go through the same steps without sounds.
 */
#include "engine/ui/FocusWindow.h"

#include "WidgetTestSupport.h"

using namespace widget_test;

namespace {
class FocusWindowTest : public WidgetTest {};

// Records the moves the base class sends through the table.
class ProbeWindow : public FocusWindow {
public:
    // Being virtual, this receives the moves that Open sends from the base class; it only records
    // them.
    void MouseMove(int x, int y) override { moves.emplace_back(x, y); }
    std::vector<Point> moves;
};
}  // namespace

TEST_F(FocusWindowTest, OpenAndCloseSoundsHoversAndTouchPointer)
{
    struct Case {
        int mode;
        bool silent;
    };
    for (const Case& c : {Case{INPUT_MOUSE, false}, Case{INPUT_TOUCH, false}, Case{INPUT_GAMEPAD, false},
                          Case{INPUT_MOUSE, true}, Case{INPUT_TOUCH, true}}) {
        ResetAll();
        SetMode(c.mode);
        ProbeWindow w;
        w.silent = c.silent;
        SetMousePosition(Point(30, 40));
        w.Open();
        w.Open();  // again: the sound again and hovers cleared again
        EXPECT_TRUE(w.open);
        EXPECT_EQ(Played("/ui/map/window_open"), c.silent ? 0 : 2);
        // One move to (-1, -1) per Open, a point outside the screen that leaves nothing hovered.
        ASSERT_EQ(w.moves.size(), 2u);
        EXPECT_EQ(w.moves[0], Point(-1, -1));
        Point expected = c.mode == INPUT_TOUCH ? Point(-1, -1) : Point(30, 40);
        EXPECT_EQ(GetMousePosition(), expected) << c.mode;
        // The pointer is put back so that Close has to reset it by itself in touch mode.
        SetMousePosition(Point(30, 40));
        w.Close();
        w.Close();  // closing a closed window does nothing
        EXPECT_FALSE(w.open);
        EXPECT_EQ(Played("/ui/map/window_close"), c.silent ? 0 : 1);
        EXPECT_EQ(GetMousePosition(), expected);
        w.SetOpen(true);
        EXPECT_TRUE(w.open);
        w.SetOpen(false);
        EXPECT_FALSE(w.open);
        // The base window reports itself fully open even when closed.
        EXPECT_FLOAT_EQ(w.GetOpenProgress(), 1.0f);
        EXPECT_FALSE(w.ReservedQueryA());
        EXPECT_FALSE(w.ReservedQueryB());
    }
}
