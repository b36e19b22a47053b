#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameTimer.h"
#include "engine/ui/Shaker.h"
#include "game/board/BattleFeedback.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/board/PowerBar.h"
#include "game/profile/Profile.h"
#include "game/profile/StatTracker.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

class BattleFeedbackTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        ClearPassiveSkills();
        g_fFrameDelta = 1.0f;
        GetProfile("")->achievement_tracker.counters.clear();
    }
    void TearDown() override
    {
        GetProfile("")->achievement_tracker.counters.clear();
    }
};

// The rules report what happened, where and to whom; the listener hears it in order.
TEST_F(BattleFeedbackTest, RulesReportWhatHappenedWhereAndToWhom)
{
    struct Case {
        const char* name;
        std::function<void(BoardFixture&)> act;
        FeedbackKind kind;
        Point at;
        int value;
        bool withUnit;
    };
    const Point P(2, 2);
    const std::vector<Case> cases = {
        {"a shield around a unit breaks (the space's step takes the hit)",
         [&](BoardFixture& f) {
             f.Unit(TEAM_ENEMY, P)->state.bForceField = true;
             f.board.DamageSpace(SpaceDamage(P, 2));
         },
         FeedbackKind::SpaceShieldBroke, P, 1, false},
        {"a space's shield breaks",
         [&](BoardFixture& f) {
             f.Lay({"", "", "..B"});
             f.board.GetSpace(P).AddShield();
             f.board.DamageSpace(SpaceDamage(P, 1));
         },
         FeedbackKind::SpaceShieldBroke, P, 1, false},
        {"a building is destroyed",
         [&](BoardFixture& f) {
             f.Lay({"", "", "..B"});
             f.board.DamageSpace(SpaceDamage(P, 4));
         },
         FeedbackKind::BuildingDamaged, P, 1, false},
        {"a unit dies",
         [&](BoardFixture& f) {
             f.Unit(TEAM_ENEMY, P);
             f.board.DamageSpace(SpaceDamage(P, DAMAGE_DEATH));
         },
         FeedbackKind::UnitDied, P, 0, true},
        {"a mountain cracks",
         [&](BoardFixture& f) {
             f.Lay({"", "", "..M"});
             f.board.DamageSpace(SpaceDamage(P, 1));
         },
         FeedbackKind::MountainCracked, P, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        c.act(f);
        f.Settle();  // a unit dies in its own next step
        auto it = std::find_if(f.feedback.events.begin(), f.feedback.events.end(),
                               [&](const FeedbackEvent& e) { return e.kind == c.kind; });
        ASSERT_NE(it, f.feedback.events.end());
        EXPECT_EQ(it->at, c.at);
        EXPECT_EQ(it->value, c.value);
        EXPECT_EQ(it->unit != nullptr, c.withUnit);
    }
}

// A board with nobody listening (a tip image's, a preview's) counts nothing, whatever its rules do;
// the same rules on a listened board count for the profile.
TEST_F(BattleFeedbackTest, AnUnlistenedBoardCountsNothing)
{
    Profile* profile = GetProfile("");
    for (bool listened : {false, true}) {
        SCOPED_TRACE(listened ? "listened" : "nobody listens");
        profile->achievement_tracker.counters.clear();
        BoardFixture f;
        if (!listened)
            f.board.SetFeedback(nullptr);
        f.Unit(TEAM_ENEMY, Point(3, 3))->state.bForceField = true;
        f.board.DamageSpace(SpaceDamage(Point(3, 3), 2));
        EXPECT_EQ(profile->GetTrackerValue("Pinnacle_A_3"), listened ? 1 : 0);
        EXPECT_EQ(f.feedback.Count(FeedbackKind::SpaceShieldBroke), listened ? 1 : 0);
    }
}

// The rules speak and shake only through the board's listener: the battle's listener raises the
// voice line and asks the pad for the rumble; on a board nobody listens to (a preview's) the unit
// still trembles, but nobody speaks and the pad stays still.
TEST_F(BattleFeedbackTest, VoiceLinesAndRumblesComeFromTheListener)
{
    for (bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "listened" : "nobody listens");
        ClearTriggeredVoiceEvents();
        ResetLastShakeRumble();
        BoardFixture f;
        if (!listened)
            f.board.SetFeedback(nullptr);
        Pawn* mech = f.Mech(Point(2, 2));
        mech->state.bForceField = true;
        mech->SetShield(false);
        Pawn* enemy = f.Unit(TEAM_ENEMY, Point(4, 4));
        f.board.DamageSpace(SpaceDamage(Point(4, 4), 1));
        EXPECT_GT(enemy->timeLeft, 0.0f) << "the hit unit trembles either way";
        const auto& lines = GetTriggeredVoiceEvents();
        const bool spoke = std::any_of(lines.begin(), lines.end(), [&](const TriggeredVoiceEvent& v) {
            return v.id == "Mech_ShieldDown" && v.pawn1 == mech->GetId();
        });
        EXPECT_EQ(spoke, listened);
        EXPECT_EQ(GetLastShakeRumble().lengthMs, listened ? 200 : 0);
        EXPECT_EQ(f.feedback.Count(FeedbackKind::VoiceLine), listened ? 1 : 0);
        EXPECT_EQ(f.feedback.Count(FeedbackKind::Shook), listened ? 1 : 0);
    }
}

// What the game keeps of a battle (its events, named counters, career statistics) comes from the
// board's listener: the same rules on a board nobody listens to (a preview's) keep none of it.
TEST_F(BattleFeedbackTest, AnUnlistenedBoardKeepsNothingOfTheGame)
{
    StatTracker& stats = GetProfile("")->stat_tracker;
    for (bool listened : {false, true}) {
        SCOPED_TRACE(listened ? "listened" : "nobody listens");
        ResetGameEvents();
        BoardFixture f;
        if (!listened)
            f.board.SetFeedback(nullptr);
        f.Lay({"", "", "..B", "", "..S"});
        Pawn* enemy = f.Unit(TEAM_ENEMY, Point(5, 5), "Scuttler");
        const int deaths = stats.GetEntry(1, "Scuttler").deaths;

        f.board.DamageSpace(SpaceDamage(Point(2, 2), 1));  // a building is hit
        f.board.DamageSpace(SpaceDamage(Point(2, 4), 1));  // sand shatters
        f.board.DamageSpace(SpaceDamage(Point(5, 5), DAMAGE_DEATH));
        f.Settle();
        ASSERT_TRUE(enemy->IsDead());
        UpdateGameEvents();

        const int expected = listened ? 1 : 0;
        EXPECT_EQ(GetGameEventCount(EVENT_GROUND_SHATTERED), expected);
        EXPECT_EQ(GetGameEventCount(EVENT_UNIT_KILLED), expected);
        EXPECT_EQ(GetNamedEventCount("bldg_damage") + GetNamedEventCount("power_damage"), expected);
        EXPECT_EQ(stats.GetEntry(1, "Scuttler").deaths, deaths + expected);
    }
}

// A kill by a weapon of a counted family adds to that family's achievement counter; for the punch
// and the piercing shot only on top of the shot's own feat, which the shot counted before the kill
// (a weapon whose id merely contains the family's name, a mod's, kills without it).
TEST_F(BattleFeedbackTest, AWeaponsKillsCountOnlyOnTopOfItsFeatWhereTheRulesAskForIt)
{
    struct Case {
        const char* action;
        const char* counter;
        int before;
        int after;
    };
    const Case cases[] = {
        {"Prime_Punchmech_Mod", "Archive_A_2", 0, 0},     {"Prime_Punchmech_A", "Archive_A_2", 1, 2},
        {"Brute_PierceShot_Mod", "Squad_Bomber_3", 0, 0}, {"Brute_PierceShot", "Squad_Bomber_3", 1, 2},
        {"Brute_Mirrorshot_Mod", "Pinnacle_B_2", 0, 1},   {"Brute_TC_Ricochet", "Squad_Spiders_3", 0, 1},
    };
    Profile* profile = GetProfile("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        profile->achievement_tracker.counters.clear();
        profile->achievement_tracker.counters[c.counter] = c.before;
        BoardFixture f;
        f.Unit(TEAM_ENEMY, Point(3, 3));
        SetActionContext(ActionContext(0, c.action, 3, 3, "TestMech", TEAM_PLAYER));
        f.board.DamageSpace(SpaceDamage(Point(3, 3), DAMAGE_DEATH));
        f.Settle();
        ASSERT_EQ(f.feedback.Count(FeedbackKind::UnitDied), 1);
        EXPECT_EQ(profile->GetTrackerValue(c.counter), c.after);
        ResetActionContext();
    }
}

// A probe silences a real board while it runs and gives the board its listener back after.
TEST_F(BattleFeedbackTest, ASilencedBoardGetsItsListenerBack)
{
    BoardFixture f;
    f.Unit(TEAM_ENEMY, Point(3, 3))->state.bForceField = true;
    {
        SilencedBoard probe(&f.board);
        EXPECT_EQ(&f.board.Feedback(), &NullFeedback());
        f.board.DamageSpace(SpaceDamage(Point(3, 3), 2));
    }
    EXPECT_EQ(f.feedback.Count(FeedbackKind::SpaceShieldBroke), 0);
    EXPECT_EQ(&f.board.Feedback(), &f.feedback);
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Pinnacle_A_3"), 0);
    SilencedBoard none(nullptr);  // no board: nothing to silence
}

}  // namespace
