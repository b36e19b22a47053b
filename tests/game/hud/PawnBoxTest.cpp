// The unit box before its first frame: its anchor is still "no point", so nothing of it can be
// under the mouse, and no pointer position (the real program's first mouse event after a unit is
// selected can come before the frame that lays the box out) may reach arithmetic on the anchor.
#include <climits>

#include "../battle/BattleTestSupport.h"
#include "game/hud/PawnBox.h"

namespace {

using battle_test::BattleFixture;

class PawnBoxTest : public BattleFixture {};

TEST_F(PawnBoxTest, AnUndrawnBoxIsNotUnderTheMouse)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_NE(mech, nullptr);
    const Point pointers[] = {{0, 0}, {640, 400}, {-1, -1}, {INT_MAX, INT_MAX}, {INT_MIN + 2, 5}, {1279, 719}};
    for (int armed : {-1, 0}) {
        PawnBox box;
        box.SetPawn(mech);
        ASSERT_TRUE(box.anchor.IsNone()) << "the box is laid out by its first frame only";
        if (armed >= 0)
            box.ArmSlot(armed);
        for (const Point& p : pointers) {
            EXPECT_FALSE(box.MouseMove(p.x, p.y)) << p.GetString();
            EXPECT_FALSE(box.IsMouseOver(p.x, p.y)) << p.GetString() << " armed " << armed;
            EXPECT_EQ(box.HitTestSlot(true), -1) << p.GetString();
        }
    }
}

}  // namespace
