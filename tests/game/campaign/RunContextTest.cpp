// A fresh run context is how a test starts clean: it must free the run's units in an order that
// touches nothing freed, and leave nothing of the run behind.
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/campaign/RunContext.h"
#include "game/hud/TipWindow.h"
#include "game/units/PawnKeptSave.h"
#include "game/units/SkillManager.h"
#include "game/units/SquadPassives.h"
#include "game/units/TipImage.h"
#include "support/LogCapture.h"
#include "support/TestContent.h"
#include "tests/game/units/UnitTestSupport.h"

namespace {
class RunContextTest : public unit_test::UnitFixture {
protected:
    RunContextTest() : UnitFixture(unit_test::Content::Test) {}
};
}  // namespace

TEST_F(RunContextTest, AFreshContextFreesTheRunsUnitsAndPicturesAndForgetsTheRest)
{
    PawnFactory& factory = GetPawnFactory();
    Pawn* mech = factory.CreatePawn("PunchMech", TEAM_PLAYER);
    SetKeptSaveFields(*mech, {{"sModded", "\"kept\""}});
    GetCurrentSquad().AddPawn(mech);
    // A tooltip picture holds units of its own in the registry; they go with it, before the
    // registry, so the picture never reads a freed unit on its way out.
    TipImage* picture = GetTipImage(g_ActiveLua, "Prime_Ramfist");
    ASSERT_NE(picture, nullptr);
    ASSERT_GT(factory.GetPawns().size(), 1u);
    SetPassiveSkill("ModTest_Passive", true);
    SetPlannedShotCounter(7);
    SetTutorialMute(true);
    SetGridDown(true);
    RequestConfirm("Confirm_Test");
    {
        test_support::LogCapture quiet;
        Board::LoadMapsFrom(test_support::TestGameDir() + "maps/");
    }
    ASSERT_NE(Board::GetMapEnv().GetState(), nullptr);

    ResetRunContext();

    // A reference taken before still names the (now empty) registry.
    EXPECT_EQ(&factory, &GetPawnFactory());
    EXPECT_TRUE(factory.GetPawns().empty());
    EXPECT_TRUE(GetCurrentSquad().IsEmpty());
    EXPECT_FALSE(IsPassiveSkill("ModTest_Passive"));
    EXPECT_EQ(GetPlannedShotCounter(), 1);
    EXPECT_FALSE(IsTutorialMuted());
    EXPECT_FALSE(IsGridDown());
    EXPECT_EQ(TakeRequestedConfirm(), "");
    // The maps' environment is the context's too: closed, as before the maps were loaded.
    EXPECT_EQ(Board::GetMapEnv().GetState(), nullptr);
    // A unit made now, even at the freed one's address, has no kept fields of the old one (the
    // fresh registry is handed the script environment as the program's set-up hands it).
    factory.SetLua(g_ActiveLua);
    Pawn* fresh = factory.CreatePawn("PunchMech", TEAM_PLAYER);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(GetKeptSaveFields(*fresh).empty());
}
