// The sample's missions as the player meets them: what a mission's objective names stands on its
// board, and the words at its end match how it went.
#include <string>
#include <vector>

#include <SDL.h>

#include "BattleTestSupport.h"
#include "engine/core/Console.h"
#include "game/board/BoardSpace.h"

namespace {

using battle_test::BattleFixture;

class SampleMissionsTest : public BattleFixture {
protected:
    // The mission's battle with the squad deployed, at its first player turn.
    BoardPlayer& StartedBattle(const std::string& mission)
    {
        BoardPlayer& b = NewBattle(mission);
        Deploy(b);
        EXPECT_TRUE(ReachPlayerTurn(b));
        return b;
    }

    static std::vector<Point> SpacesOf(const Board& board, const std::string& unique)
    {
        std::vector<Point> found;
        for (int x = 0; x < board.GetSize().x; ++x)
            for (int y = 0; y < board.GetSize().y; ++y)
                if (board.GetSpace(Point(x, y)).sUnique == unique)
                    found.push_back(Point(x, y));
        return found;
    }
};

// "Hold the tower" is fought around a tower: one of the board's buildings is the corporation's
// tower, and the objective is held only while it stands.
TEST_F(SampleMissionsTest, TheTowerMissionsBoardHasTheTowerItsObjectiveHolds)
{
    BoardPlayer& b = StartedBattle("Mission_Tower");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Point> towers = SpacesOf(*b.board, "str_tower1");
    ASSERT_EQ(towers.size(), 1u) << "the board has no tower";
    const Point tower = towers[0];
    EXPECT_TRUE(b.board->IsBuilding(tower));

    // The turns held with the tower standing: done; with the tower broken: failed.
    b.board->turn = 2;
    std::vector<RepObj> result = b.GetCompletedObjectives();
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result[0].rep, result[0].potential);
    b.board->GetSpace(tower).health.value = 0;
    result = b.GetCompletedObjectives();
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result[0].rep, 0) << "the tower fell, yet it counts as held";
}

// The corporation thanks the squad in the mission's own words only when its objective was met; a
// region that held with the objective failed hears that the job was not done.
TEST_F(SampleMissionsTest, TheClosingLinePraisesOnlyAMissionWhoseObjectiveWasMet)
{
    BoardPlayer& b = StartedBattle("Mission_Ambush");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(b.board->GetEnemyCount(), 0);
    b.victory = VICTORY_WON;
    b.PrepareVictoryScreen();
    ASSERT_FALSE(b.victoryScreen.objectives.empty());
    ASSERT_EQ(b.victoryScreen.objectives[0].rep, 0) << "the ambush's objective is met with enemies left";
    EXPECT_EQ(b.victoryScreen.ceoLine, "Mission_Closing_Partial");
    EXPECT_TRUE(IsText(b.victoryScreen.ceoLine));

    for (Pawn* pawn : std::vector<Pawn*>(b.board->pawns))
        if (pawn->GetTeam() == TEAM_ENEMY)
            b.board->RemovePawn(pawn);
    ASSERT_EQ(b.board->GetEnemyCount(), 0);
    b.PrepareVictoryScreen();
    EXPECT_EQ(b.victoryScreen.ceoLine, "Mission_Closing_Mission_Ambush");
}

// The final mission won on its first board by the console's "win" while the squad is still being
// placed: the mechs stand on their spaces (no deployment arrows over them) on that board's end and
// on the second board, which has no deployment of its own.
TEST_F(SampleMissionsTest, MechsWonInDeploymentStandOnTheFinalMissionsSecondBoard)
{
    BoardPlayer& b = NewBattle("Mission_Final");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    Frame(b);
    Console::Reset();
    Console::Toggle();
    Console::OnTextInput("win");
    Console::OnKey(SDLK_RETURN, 0);
    Console::Execute();
    b.RunConsoleCommand();
    Console::Reset();
    auto expectStanding = [&](const char* where) {
        const std::vector<Pawn*> mechs = b.board->GetTeamPawns(TEAM_MECH);
        ASSERT_EQ(mechs.size(), 3u) << where;
        for (Pawn* mech : mechs) {
            EXPECT_TRUE(b.board->IsValid(mech->GetSpace())) << where << ": mech " << mech->GetId();
            EXPECT_EQ(mech->deployState, 0) << where << ": mech " << mech->GetId() << " waits to be placed";
        }
    };
    // On the first board they still wait to be placed until it is gone (see the console's win).
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_OVER; }, 400));
    ASSERT_TRUE(RunUntil(b, [&] { return b.bSecondPart; }, 2000));
    expectStanding("the second board");
    ASSERT_TRUE(ReachPlayerTurn(b));
    expectStanding("the second board's first turn");
}

}  // namespace
