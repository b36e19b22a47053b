#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/campaign/GameEvents.h"
#include "game/campaign/SquadPassives.h"
#include "game/campaign/VoiceEvents.h"
#include "game/profile/Profile.h"
#include "tests/game/board/BoardTestSupport.h"

TEST(BoardUpdateTest, DeadUnitsWithoutCorpsesLeaveAndMechsStay)
{
    BoardFixture f;
    Pawn* enemy = f.Unit(6, Point(2, 2));
    Pawn* corpse = f.Unit(6, Point(3, 3));
    corpse->bCorpse = true;
    Pawn* mech = f.Mech(Point(4, 4));
    for (Pawn* p : {enemy, corpse, mech})
        p->SetHealth(0);
    f.board.Update();
    EXPECT_EQ(f.board.pawns, (std::vector<Pawn*>{mech, corpse}));
    EXPECT_EQ(enemy->GetBoard(), nullptr);
}

TEST(BoardUpdateTest, FireCountVoiceEventsAndCriticalGridShields)
{
    struct Case {
        bool muted;
        bool critDefense;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.muted ? "muted, passive" : "voiced, no passive");
        ResetGameEvents();
        ClearTriggeredVoiceEvents();
        ClearPassiveSkills();
        SetPassiveSkill("Passive_CritDefense", c.critDefense);
        BoardFixture f;
        f.Lay({"BB"});
        for (int x = 2; x < 5; ++x)
            f.board.GetSpace(x, 3).state.fire = 1;
        f.board.voiceEvents.push_back("Test_Voice");
        g_bMuteVoiceEvents = c.muted;
        AddGameEvent(EVENT_GRID_LAST_POWER);
        UpdateGameEvents();
        f.board.Update();
        g_bMuteVoiceEvents = false;
        EXPECT_EQ(GetProfile("")->GetTrackerValue("Rust_B_2"), 3);
        EXPECT_TRUE(f.board.voiceEvents.empty());
        bool voiced = false;
        for (const TriggeredVoiceEvent& v : GetTriggeredVoiceEvents())
            voiced = voiced || v.id == "Test_Voice";
        EXPECT_EQ(voiced, !c.muted);
        EXPECT_EQ(f.board.GetSpace(0, 0).iShield > 0, c.critDefense);
        // The fires go out: the counter starts from zero again.
        for (int x = 2; x < 5; ++x)
            f.board.GetSpace(x, 3).state.fire = 0;
        f.board.Update();
        EXPECT_EQ(GetProfile("")->GetTrackerValue("Rust_B_2"), 0);
    }
    ClearPassiveSkills();
}

TEST(BoardUpdateTest, TheLastLivingLeaderSetsTheBoardsPsionEffect)
{
    BoardFixture f;
    Pawn* first = f.Unit(6, Point(1, 1));
    first->iLeader = LEADER_HEALTH;
    Pawn* second = f.Unit(6, Point(2, 2));
    second->iLeader = LEADER_REGEN;
    f.board.Update();
    EXPECT_EQ(f.board.activeLeader, LEADER_REGEN);
    // The spaces take the value at the start of the next frame.
    EXPECT_EQ(f.board.GetSpace(5, 5).iActiveLeader, LEADER_NONE);
    f.board.Update();
    EXPECT_EQ(f.board.GetSpace(5, 5).iActiveLeader, LEADER_REGEN);
    second->SetHealth(0);
    f.board.Update();
    EXPECT_EQ(f.board.activeLeader, LEADER_HEALTH);
    f.board.gameOver = true;
    first->SetHealth(0);
    f.board.Update();
    EXPECT_EQ(f.board.activeLeader, LEADER_HEALTH);  // frozen once the battle is lost
}
