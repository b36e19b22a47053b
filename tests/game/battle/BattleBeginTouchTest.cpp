// A battle begun again on the same battle object (a mission's second part, the editor's next test)
// starts with no touch of the battle before it.

#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CEvent.h"
#include "engine/core/GameOptions.h"
#include "support/HeadlessResources.h"

namespace {

class BattleBeginTouchTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    }
    void TearDown() override
    {
        g_FingersDown = 0;
        ResetInputMode();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }
    unsigned int nextTexture = 0;
};

TEST_F(BattleBeginTouchTest, ABegunBattleForgetsTheLastTouch)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    SetTouchInputMode();
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_TRUE(mech);
    const Point at = b.board->SpaceCenter(mech->GetSpace().x, mech->GetSpace().y);
    // The first finger selects the mech; the second, on the selected mech, starts a drag there.
    b.DeselectPawn();
    b.OnTouch(false, 1, at.x, at.y);
    b.OnTouch(false, 2, at.x, at.y);
    ASSERT_EQ(b.selectedPawn, mech);
    ASSERT_TRUE(b.bTouchSelected);
    b.OnTouch(false, 1, at.x, at.y);
    ASSERT_EQ(b.touchStart, at);

    b.BeginBattle();
    EXPECT_EQ(b.touchStart, Point(-1, -1));
    EXPECT_FALSE(b.bTouchSelected);
}

}  // namespace
