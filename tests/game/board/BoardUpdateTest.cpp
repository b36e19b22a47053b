#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/EngineCommands.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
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
        s_bPopupsDisabled = c.muted;
        AddGameEvent(EVENT_GRID_LAST_POWER);
        UpdateGameEvents();
        f.board.Update();
        s_bPopupsDisabled = false;
        EXPECT_EQ(GetProfile("")->GetTrackerValue("Rust_B_2"), 3);
        EXPECT_TRUE(f.board.voiceEvents.empty());
        bool voiced = false;
        for (const TriggeredVoiceEvent& v : GetTriggeredVoiceEvents())
            voiced = voiced || v.id == "Test_Voice";
        EXPECT_EQ(voiced, !c.muted);
        // The board reports the line either way: the mute is the voice-line dispatch's to apply.
        const std::vector<FeedbackEvent>& events = f.feedback.events;
        const bool reported = std::any_of(events.begin(), events.end(), [](const FeedbackEvent& e) {
            return e.kind == FeedbackKind::VoiceLine && e.cue == "Test_Voice";
        });
        EXPECT_TRUE(reported);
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

// The void-shock passive strikes an enemy that has just moved, unless it is immune, already aims a
// queued shot, or the move hit a building.
TEST(BoardUpdateTest, VoidShockSparesImmuneUnits)
{
    struct Case {
        const char* name;
        int faction;  // 1: the bots' faction, which void shock does not touch
        int lost;
    };
    ClearPassiveSkills();
    SetPassiveSkill("Passive_VoidShock", true);
    for (const Case& c : {Case{"plain enemy", 0, 1}, Case{"immune bot", 1, 0}}) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        Pawn* enemy = f.Unit(TEAM_ENEMY, Point(2, 2));
        enemy->iFaction = c.faction;
        SetActionContext(ActionContext(enemy->GetId(), "Move", 2, 2, "TestUnit", TEAM_ENEMY));
        f.board.Update();
        EXPECT_EQ(enemy->GetHealth(), 3 - c.lost);
        // Taken as any other loss of health: the health bar shows the point going.
        EXPECT_EQ(enemy->state.health.changes.size(), static_cast<size_t>(c.lost));
        EXPECT_EQ(GetActionContext().pawnId, -1) << "the action is over";
    }
    ClearPassiveSkills();
    ResetActionContext();
}

// A space that drew a waterfall edge raises the board's zone flag as its look steps; none, none.
TEST(BoardUpdateTest, TheZoneFlagFollowsTheWaterfallEdges)
{
    BoardFixture f;
    f.board.StepLook();
    EXPECT_FALSE(f.board.anyZoneFlag);
    f.board.GetSpace(3, 7).look.bWaterfallShown = true;
    f.board.StepLook();
    EXPECT_TRUE(f.board.anyZoneFlag);
    f.board.GetSpace(3, 7).look.bWaterfallShown = false;
    f.board.StepLook();
    EXPECT_FALSE(f.board.anyZoneFlag);
}

// The victory screen's count-up moves the people still living in the buildings to the rescued
// count, which is what the board reports as its population.
TEST(BoardUpdateTest, ThePopulationCountUpCountsThePeopleAsRescued)
{
    BoardFixture f;
    f.Lay({"BBB"});
    f.board.GetSpace(0, 0).iPeople = 120;
    f.board.GetSpace(1, 0).iPeople = 0;
    f.board.GetSpace(2, 0).iPeople = 80;
    f.board.GetSpace(2, 0).iPeopleSaved = 15;  // an earlier evacuation
    EXPECT_EQ(f.board.GetPopulation(), 15);
    f.board.StartPopulationCount();
    float delta = g_fFrameDelta;
    g_fFrameDelta = 4.0f;
    for (int frame = 0; frame < 40 && f.board.IsBusy(); ++frame)
        f.board.Update();
    g_fFrameDelta = delta;
    EXPECT_FALSE(f.board.IsBusy());
    EXPECT_EQ(f.board.GetPopulation(), 215);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(f.board.GetSpace(x, 0).iPeople, 0) << x;
}

// Once the board settles, a mech's kills are rewarded in that same frame, even while a dead unit's
// death effects are only starting.
TEST(BoardUpdateTest, KillsAreRewardedInTheFrameTheDeathEffectsStart)
{
    BoardFixture f;
    Pawn* mech = f.Mech(Point(1, 1));
    Pawn* dead = f.Unit(TEAM_ENEMY, Point(5, 5));
    dead->bCorpse = true;
    dead->SetHealth(0);
    dead->deathEffectsQueued = true;
    AddNamedEvent(1, "any_kill_" + std::to_string(mech->GetId()));
    f.board.Update();
    EXPECT_EQ(mech->iKills, 1);
    EXPECT_FALSE(dead->deathEffectsQueued) << "its death effects have run";
    ResetGameEvents();
}

// A previewed move tries the unit on the target space and puts it back as it was: a webbed or
// grappled unit stays held.
TEST(BoardUpdateTest, APreviewMoveLeavesTheUnitsHoldAsItWas)
{
    struct Case {
        const char* name;
        bool webbed, grappled;
    };
    for (const Case& c : {Case{"free", false, false}, Case{"grappled", false, true}, Case{"webbed", true, true}}) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        Pawn* unit = f.Unit(TEAM_ENEMY, Point(2, 2));
        unit->bWebbed = c.webbed;
        unit->bGrappled = c.grappled;
        f.board.AddPawnPreviewMove(unit, Point(3, 2));
        f.board.Update();
        EXPECT_EQ(unit->GetSpace(), Point(2, 2));
        EXPECT_EQ(unit->bWebbed, c.webbed);
        EXPECT_EQ(unit->bGrappled, c.grappled);
        EXPECT_TRUE(f.board.previewMoves.empty());
    }
}
