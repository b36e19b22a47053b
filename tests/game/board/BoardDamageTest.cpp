/*
 * Sends damage records, pushes and bumps at small hand-laid boards and checks what becomes of the
 * ground, buildings, units, items, walls, grid power and path cache. The usual path is to lay
 * terrain, set the state of a space or unit directly, pass a SpaceDamage to DamageSpace and read
 * the board back. Direct effects are read straight after that call, while pushes and falls need
 * Settle or repeated updates first. In the rows given to Lay the string's index is y and the
 * character's index is x, so {"", "", "..B"} puts a building at (2, 2). Event counters, passives,
 * the sound flag and the profile are shared between tests, so expectations rest on a reset or on a
 * difference from an earlier reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/board/PowerBar.h"
#include "game/profile/Profile.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {
class BoardDamageTest : public testing::Test {
protected:
    // Clears what an earlier test may have left in the globals. The fixed frame length makes the
    // frame counts used below, such as 20 updates for a fall or 60 for an alert, mean the same on
    // each run.
    void SetUp() override
    {
        ResetGameEvents();
        ClearPassiveSkills();
        g_fFrameDelta = 1.0f;
        SoundInitialised = true;
    }
    void TearDown() override
    {
        // The flag is a global that outlives the test, so it is put back for tests that do not
        // expect sound.
        SoundInitialised = false;
    }
};

bool SoundPlayed(const std::string& path)
{
    // rfind with position 0 can match only at the start of the line, so this is a prefix test:
    // whatever a debug line holds after the path is ignored.
    for (const std::string& line : GetSoundDebugLines())
        if (line.rfind(path, 0) == 0)
            return true;
    return false;
}

// Enemies of the default faction that drowned in the last frame.
int EventCount40()
{
    // The count is read only after this step, so calling the helper also moves the event
    // bookkeeping on. Call it once, after the action under test. The named counters in the tables
    // below are read without it.
    UpdateGameEvents();
    return GetGameEventCount(40);
}

// A record with a space and an amount but no push; tests that need an effect or a terrain change
// set that field on the returned copy. A negative amount repairs: -1 takes a mech from 1 to 2.
SpaceDamage Hit(const Point& p, int damage)
{
    SpaceDamage d(p, damage);
    return d;
}
}

// One record on one space: what the space, its building and its unit look like afterwards.
TEST_F(BoardDamageTest, DamageKindsAgainstShieldsIceArmourAcidAndTerrain)
{
    // One row of the table. The loop below runs setup, then builds the record, applies it once and
    // calls check, so a check that needs more hits or updates makes them itself.
    struct Case {
        const char* name;
        std::function<void(BoardFixture&)> setup;
        std::function<SpaceDamage()> record;
        std::function<void(BoardFixture&)> check;
    };
    // The point matches the third character of the third row in the Lay calls below; moving it
    // means moving the terrain too.
    const Point P(2, 2);
    // The death case dereferences this right after the kill, so the lookup has to find a unit that
    // is dead but still on its space.
    auto unitAt = [](BoardFixture& f) { return f.board.GetPawn(Point(2, 2), false); };
    const std::vector<Case> cases = {
        {"plain hit on a unit", [&](BoardFixture& f) { f.Unit(6, P); }, [&] { return Hit(P, 2); },
         [&](BoardFixture& f) { EXPECT_EQ(unitAt(f)->GetHealth(), 1); }},
        {"acid doubles", [&](BoardFixture& f) { f.Unit(6, P)->state.bAcid = true; }, [&] { return Hit(P, 1); },
         [&](BoardFixture& f) { EXPECT_EQ(unitAt(f)->GetHealth(), 1); }},
        {"zero damage is a hit that removes nothing", [&](BoardFixture& f) { f.Unit(6, P); },
         [&] { return Hit(P, DAMAGE_ZERO); }, [&](BoardFixture& f) { EXPECT_EQ(unitAt(f)->GetHealth(), 3); }},
        {"a shield takes the hit", [&](BoardFixture& f) { f.Unit(6, P)->state.bForceField = true; }, [&] { return Hit(P, 2); },
         [&](BoardFixture& f) {
             // Health stays at 3 although the hit was worth 2: the shield absorbs the whole hit
             // and is used up by it, with nothing carried over.
             EXPECT_EQ(unitAt(f)->GetHealth(), 3);
             EXPECT_FALSE(unitAt(f)->IsShield());
             EXPECT_TRUE(SoundPlayed("/props/shield_destroyed"));
         }},
        {"death breaks the shield and kills", [&](BoardFixture& f) { f.Unit(6, P)->state.bForceField = true; },
         [&] { return Hit(P, DAMAGE_DEATH); },
         [&](BoardFixture& f) {
             // Unlike an ordinary amount, death damage is not absorbed: the same record removes
             // the shield and still kills.
             EXPECT_TRUE(unitAt(f)->IsDead());
             EXPECT_FALSE(unitAt(f)->IsShield());
         }},
        {"ice takes the hit", [&](BoardFixture& f) { f.Unit(6, P)->state.bFrozen = true; }, [&] { return Hit(P, 2); },
         [&](BoardFixture& f) {
             // Ice works like the shield here: the hit of 2 costs the ice and no health.
             EXPECT_EQ(unitAt(f)->GetHealth(), 3);
             EXPECT_FALSE(unitAt(f)->IsFrozen());
         }},
        {"a shield keeps ice away", [&](BoardFixture& f) { f.Unit(6, P)->state.bForceField = true; },
         [&] {
             SpaceDamage d(P);
             d.iFrozen = EFFECT_CREATE;
             return d;
         },
         [&](BoardFixture& f) { EXPECT_FALSE(unitAt(f)->IsFrozen()); }},
        {"acid goes to an unshielded unit, not the ground", [&](BoardFixture& f) { f.Unit(6, P); },
         [&] {
             SpaceDamage d(P);
             d.iAcid = EFFECT_CREATE;
             return d;
         },
         [&](BoardFixture& f) {
             // Acid lands in one place or the other. Checking both the unit and the ground catches
             // a change that would apply it twice.
             EXPECT_TRUE(unitAt(f)->IsAcid());
             EXPECT_FALSE(f.board.GetSpace(P).IsAcid());
         }},
        {"acid on a shielded unit goes on the ground", [&](BoardFixture& f) { f.Unit(6, P)->state.bForceField = true; },
         [&] {
             SpaceDamage d(P);
             d.iAcid = EFFECT_CREATE;
             return d;
         },
         [&](BoardFixture& f) {
             // The shield turns the acid away from the unit, and it then falls to the ground
             // instead of being lost.
             EXPECT_FALSE(unitAt(f)->IsAcid());
             EXPECT_TRUE(f.board.GetSpace(P).IsAcid());
         }},
        {"shielded building loses nothing", [&](BoardFixture& f) {
             f.Lay({"", "", "..B"});
             f.board.GetSpace(P).AddShield();
         },
         [&] { return Hit(P, 3); },
         [&](BoardFixture& f) {
             // The building has 2 health and the hit is worth 3, so a shield that merely reduced
             // the damage would show here. No grid power is counted as lost either.
             EXPECT_EQ(f.board.GetSpace(P).health.GetValue(), 2);
             EXPECT_EQ(f.board.GetSpace(P).iShield, 0);
             EXPECT_EQ(GetNamedEventCount("power_damage"), 0);
         }},
        {"frozen building loses nothing", [&](BoardFixture& f) {
             f.Lay({"", "", "..B"});
             f.board.GetSpace(P).SetFrozen(true);
         },
         [&] { return Hit(P, 2); },
         [&](BoardFixture& f) {
             EXPECT_EQ(f.board.GetSpace(P).health.GetValue(), 2);
             EXPECT_FALSE(f.board.GetSpace(P).bFrozen);
         }},
        {"empty building: no grid roll", [&](BoardFixture& f) {
             // Lay gives a populated building, so the flag has to be cleared afterwards. The hit
             // then takes 2 health to 1 and counts as building damage but not as power damage.
             f.Lay({"", "", "..B"});
             f.board.GetSpace(P).bPopulated = false;
         },
         [&] { return Hit(P, 1); },
         [&](BoardFixture& f) {
             EXPECT_EQ(f.board.GetSpace(P).health.GetValue(), 1);
             EXPECT_EQ(GetNamedEventCount("bldg_damage"), 1);
             EXPECT_EQ(GetNamedEventCount("power_damage"), 0);
         }},
        {"ordinary building becomes rubble", [&](BoardFixture& f) { f.Lay({"", "", "..B"}); },
         [&] { return Hit(P, 5); },
         [&](BoardFixture& f) { EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_RUBBLE); }},
        {"a building on water leaves water", [&](BoardFixture& f) {
             // The building is added on top of laid water so that its destruction uncovers the
             // water, where the ordinary building in the case before leaves rubble.
             f.Lay({"", "", "..W"});
             f.board.GetSpace(P).AddBuilding();
         },
         [&] { return Hit(P, 5); }, [&](BoardFixture& f) { EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_WATER); }},
        {"a unique building stays at 0", [&](BoardFixture& f) {
             f.Lay({"", "", "..B"});
             f.board.GetSpace(P).sUnique = "str_solar1";
         },
         [&] { return Hit(P, 5); },
         [&](BoardFixture& f) {
             // A space with a sUnique name keeps its building terrain when destroyed. The hit of 5
             // on 2 health ends at 0, not -3, so a health of 0 marks it as broken.
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_BUILDING);
             EXPECT_EQ(f.board.GetSpace(P).health.GetValue(), 0);
         }},
        {"cracked ground breaks", [&](BoardFixture& f) { f.board.GetSpace(P).SetCracked(true); },
         [&] { return Hit(P, 1); }, [&](BoardFixture& f) { EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_HOLE); }},
        {"sand makes smoke and road", [&](BoardFixture& f) { f.Lay({"", "", "..S"}); }, [&] { return Hit(P, 1); },
         [&](BoardFixture& f) {
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_ROAD);
             EXPECT_TRUE(f.board.GetSpace(P).IsSmoke());
         }},
        {"forest catches fire", [&](BoardFixture& f) { f.Lay({"", "", "..F"}); }, [&] { return Hit(P, 1); },
         [&](BoardFixture& f) { EXPECT_EQ(f.board.GetSpace(P).state.fire, 2); }},
        {"forest with a terrain change does not burn", [&](BoardFixture& f) { f.Lay({"", "", "..F"}); },
         [&] {
             // The same hit of 1 sets a plain forest alight in the case before. Here the record
             // also replaces the terrain, and that change wins over the fire.
             SpaceDamage d = Hit(P, 1);
             d.iTerrain = TERRAIN_ICE;
             return d;
         },
         [&](BoardFixture& f) {
             EXPECT_EQ(f.board.GetSpace(P).state.fire, 0);
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_ICE);
         }},
        {"mountain cracks, then falls", [&](BoardFixture& f) { f.Lay({"", "", "..M"}); }, [&] { return Hit(P, 1); },
         [&](BoardFixture& f) {
             // A mountain starts with 2 health: the first hit leaves 1 and the mountain standing,
             // and the second takes it to 0 and turns it to rubble.
             EXPECT_EQ(f.board.GetSpace(P).health.GetValue(), 1);
             f.board.DamageSpace(Hit(P, 1));
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_RUBBLE);
         }},
        {"ice loses a point", [&](BoardFixture& f) { f.Lay({"", "", "..I"}); }, [&] { return Hit(P, 1); },
         [&](BoardFixture& f) { EXPECT_TRUE(f.board.IsTerrain(P, TERRAIN_ICE_WEAK)); }},
        {"a building grows under a mech and kills it once", [&](BoardFixture& f) { f.Mech(P); },
         [&] {
             SpaceDamage d(P);
             d.iTerrain = TERRAIN_BUILDING;
             return d;
         },
         [&](BoardFixture& f) {
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_BUILDING);
             // Death costs 100, so 3 becomes -97. The exact value matters: a second kill from the
             // same record would leave -197, which a plain check for death would not notice.
             EXPECT_EQ(unitAt(f)->GetHealth(), 3 - 100);
             // The board keeps a separate list of building spaces, and it has to gain the new one
             // exactly once.
             EXPECT_EQ(f.board.buildings, PointList{P});
         }},
        {"a hole only starts the fall", [&](BoardFixture& f) { f.Unit(6, P); },
         [&] {
             SpaceDamage d(P);
             d.iTerrain = TERRAIN_HOLE;
             return d;
         },
         [&](BoardFixture& f) {
             // The record does not dig the hole at once: the terrain is still road and the space
             // is in bounce mode 1. The updates below play the fall out, and only then is the hole
             // there and the unit dead.
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_ROAD);
             EXPECT_EQ(f.board.GetSpace(P).bounce.mode, 1);
             for (int i = 0; i < 20; ++i)
                 f.board.UpdateSpaces();
             EXPECT_EQ(f.board.GetTerrain(P), TERRAIN_HOLE);
             // The unit is reached through the fixture's own list because its space no longer
             // counts as occupied after the fall.
             EXPECT_TRUE(f.units[0]->IsDead());
             EXPECT_FALSE(f.board.IsPawnSpace(P));
         }},
        {"repair heals a damaged mech", [&](BoardFixture& f) { f.Mech(P)->state.health.value = 1; }, [&] { return Hit(P, -1); },
         [&](BoardFixture& f) { EXPECT_EQ(unitAt(f)->GetHealth(), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event counters are global, so without this a case that expects no power damage could
        // read the count of an earlier one. The fixture is new for each case for the same reason.
        ResetGameEvents();
        BoardFixture f;
        c.setup(f);
        f.board.DamageSpace(c.record());
        c.check(f);
    }
}

// An alert holds the board only when it asks to: a resisted hit's or a lost power's alert is read
// while play goes on; a literal label holds its space until it ends.
TEST_F(BoardDamageTest, OnlyAlertsThatAskForItHoldTheBoard)
{
    struct Case {
        const char* what;
        int defense;  // the grid's defence for the building hit; -1: a literal label, no hit
        bool holds;
    };
    for (const Case& c : {Case{"resisted hit", 100, false}, Case{"power lost", 0, false},
                          Case{"literal label", -1, true}}) {
        SCOPED_TRACE(c.what);
        ResetGameEvents();
        // Declared before the fixture, so it is destroyed after it: the board is handed the grid's
        // address and must not outlive it. The other tests with a grid keep the same order.
        PowerBar grid(7);
        BoardFixture f;
        f.board.SetGrid(&grid);
        f.Lay({"B"});
        BoardSpace& b = f.board.GetSpace(0, 0);
        b.health.SetMax(3);
        b.health.value = 3;
        b.iPeople = 90;
        // A defence of 100 makes the grid resist the hit and 0 lets it through, so neither outcome
        // depends on the roll. Settling lets the hit's other effects finish, and the alert must
        // still be showing afterwards.
        if (c.defense >= 0) {
            grid.baseDefense = c.defense;
            f.board.DamageSpace(Hit(Point(0, 0), 1));
            f.Settle();
        } else {
            b.ShowAlert("A label of the scripts");
        }
        ASSERT_TRUE(b.alert.IsShowing());
        EXPECT_EQ(b.IsBusy(), c.holds);
        EXPECT_EQ(f.board.GetBusyState() == 2, c.holds);
        // The bound keeps a label that never ends from hanging the test; the check after the loop
        // then reports it.
        for (int frame = 0; frame < 60 && b.alert.IsShowing(); ++frame)
            f.board.Update();
        EXPECT_FALSE(b.alert.IsShowing());
        EXPECT_FALSE(b.IsBusy()) << "the alert has ended";
    }
}

// A populated building's hit is first put to the grid, which either resists it whole or lets it
// through whole. Both outcomes are forced through baseDefense, and the resisted one must leave
// health, people and power untouched.
TEST_F(BoardDamageTest, PopulatedBuildingsAskTheGrid)
{
    for (bool resisted : {false, true}) {
        SCOPED_TRACE(resisted ? "resisted" : "through");
        ResetGameEvents();
        PowerBar grid(7);
        grid.baseDefense = resisted ? 100 : 0;
        BoardFixture f;
        f.board.SetGrid(&grid);
        f.Lay({"B"});
        BoardSpace& b = f.board.GetSpace(0, 0);
        b.health.SetMax(3);
        b.health.value = 3;
        b.iPeople = 90;
        f.board.DamageSpace(Hit(Point(0, 0), 2));
        if (resisted) {
            EXPECT_EQ(b.health.GetValue(), 3);
            EXPECT_EQ(b.iPeople, 90);
            EXPECT_EQ(b.alert.GetId(), "Alert_Resisted");
            EXPECT_EQ(b.look.flashColor.g, 255.0f);
            EXPECT_EQ(grid.GetValue(), 7);
        } else {
            // With 90 people on 3 health, each point stands for 30. A hit of 2 leaves 3 - 2 = 1
            // health and 30 people, with 60 lost, and the grid drops from 7 to 5. The power_damage
            // counter adds points, not hits, so it reads 2.
            EXPECT_EQ(b.health.GetValue(), 1);
            EXPECT_EQ(b.iPeople, 30);
            EXPECT_EQ(b.iPeopleLost, 60);
            EXPECT_EQ(b.alert.GetId(), "Alert_Power");
            EXPECT_EQ(grid.GetValue(), 5);
            EXPECT_EQ(GetNamedEventCount("power_damage"), 2);
        }
    }
}

// A board plays on the grid it was handed and on no other: a hit on a board without a grid (the
// ending's, a battle not yet begun) goes through without rolling or draining another board's grid,
// and a battle of its own never reaches the run's.
TEST_F(BoardDamageTest, AHitActsOnlyOnItsOwnBoardsGrid)
{
    // Two grids with equal values and no defence: a hit that reached the wrong one would show at
    // once, and no loss can be hidden by a resisted roll.
    PowerBar run(7), own(7);
    run.baseDefense = 0;
    own.baseDefense = 0;
    BoardFixture withRun, withOwn, without;
    withRun.board.SetGrid(&run);
    withOwn.board.SetGrid(&own);
    for (BoardFixture* f : {&withRun, &withOwn, &without}) {
        f->Lay({"B"});
        BoardSpace& b = f->board.GetSpace(0, 0);
        b.health.SetMax(3);
        b.health.value = 3;
        b.iPeople = 90;
    }
    // A roll would move the seed even if it cost no power, so the seed is compared as well as the
    // value.
    const int seed = run.seed;
    without.board.DamageSpace(Hit(Point(0, 0), 1));
    EXPECT_EQ(without.board.GetSpace(0, 0).health.GetValue(), 2) << "no grid: the hit goes through";
    EXPECT_EQ(run.GetValue(), 7);
    EXPECT_EQ(run.seed, seed) << "no roll was made on a grid the board was not handed";
    withOwn.board.DamageSpace(Hit(Point(0, 0), 2));
    EXPECT_EQ(own.GetValue(), 5);
    EXPECT_EQ(run.GetValue(), 7);
    withRun.board.DamageSpace(Hit(Point(0, 0), 1));
    EXPECT_EQ(run.GetValue(), 6);
    EXPECT_EQ(own.GetValue(), 5);

    // What the rule does never asks who listens: unheard, the board still plays on its grid; as a
    // preview (or while probed) it rolls nothing.
    withRun.board.SetFeedback(nullptr);
    // The run's building goes 3, 2, 1 over the two hits, and its grid 7, 6, 5: removing the
    // listener changes neither loss.
    withRun.board.DamageSpace(Hit(Point(0, 0), 1));
    EXPECT_EQ(run.GetValue(), 5);
    {
        // The probe makes the board a preview only for this scope. It works on the board itself
        // and not on a copy, so the hit still takes the building from 1 to 0, while the grid stays
        // at 5.
        SilencedBoard probe(&withRun.board);
        EXPECT_TRUE(withRun.board.IsPreview());
        withRun.board.DamageSpace(Hit(Point(0, 0), 1));
    }
    EXPECT_FALSE(withRun.board.IsPreview());
    EXPECT_EQ(run.GetValue(), 5);
    EXPECT_EQ(withRun.board.GetSpace(0, 0).health.GetValue(), 0);
}

// Aiming at a populated building predicts its loss on the run's grid; a tooltip's demonstration
// board (one nobody listens to) predicts it only in its own picture.
TEST_F(BoardDamageTest, OnlyTheBattlesOwnBoardPredictsALossOnTheGrid)
{
    for (bool demonstration : {false, true}) {
        SCOPED_TRACE(demonstration ? "demonstration" : "battle");
        PowerBar grid(7);
        BoardFixture f;
        f.board.SetGrid(&grid);
        // Both boards are handed the grid, so a pending loss of 0 on the demonstration board comes
        // from its being an unheard preview, not from having no grid to write to.
        if (demonstration) {
            f.board.SetFeedback(nullptr);
            f.board.SetPreview(true);
        }
        f.Lay({"B"});
        BoardSpace& b = f.board.GetSpace(0, 0);
        b.health.SetMax(2);
        b.health.value = 2;
        b.iPeople = 60;
        f.board.MarkSpaceDamage(Hit(Point(0, 0), 1));
        EXPECT_EQ(b.iBuildingDamagePreview, 1);
        EXPECT_EQ(grid.pending, demonstration ? 0 : 1);
    }
}

// A push moves the unit, or costs both sides a point when something stands in the way.
TEST_F(BoardDamageTest, PushesIntoUnitsMountainsBuildingsWaterAndHoles)
{
    // One push to the right from (1, 0). The third character of the row is the ground at (2, 0),
    // the space the unit is pushed towards.
    struct Case {
        const char* name;
        const char* row;  // the terrain right of the pushed unit at (1, 0)
        bool blocker;     // a unit stands at (2, 0)
        Point endsAt;
        int health;       // of the pushed unit afterwards
        std::function<void(BoardFixture&)> check;
    };
    // A blocked push leaves the unit in place and costs it one point, 3 to 2; a struck unit also
    // goes from 3 to 2, and a mountain or building from 2 to 1. Water and holes do not block: the
    // unit moves onto them first and then dies, 3 - 100 = -97, so it ends at (2, 0).
    const std::vector<Case> cases = {
        {"open ground", "...", false, Point(2, 0), 3, nullptr},
        {"into a unit", "...", true, Point(1, 0), 2,
         [](BoardFixture& f) { EXPECT_EQ(f.board.GetPawn(Point(2, 0))->GetHealth(), 2); }},
        {"into a mountain", "..M", false, Point(1, 0), 2,
         [](BoardFixture& f) { EXPECT_EQ(f.board.GetSpace(2, 0).health.GetValue(), 1); }},
        {"into a building", "..B", false, Point(1, 0), 2,
         [](BoardFixture& f) { EXPECT_EQ(f.board.GetSpace(2, 0).health.GetValue(), 1); }},
        {"into water", "..W", false, Point(2, 0), -97, nullptr},
        {"into a hole", "..H", false, Point(2, 0), -97, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        f.Lay({c.row});
        Pawn* pushed = f.Unit(6, Point(1, 0));
        if (c.blocker)
            f.Unit(6, Point(2, 0));
        // The amount is 0, so any health lost comes from the collision or from the ground the unit
        // ends on. The move plays out over later frames, so the position is read only after
        // Settle.
        SpaceDamage d(Point(1, 0), 0, DIR_RIGHT);
        f.board.DamageSpace(d);
        f.Settle();
        EXPECT_EQ(pushed->GetSpace(), c.endsAt);
        EXPECT_EQ(pushed->GetHealth(), c.health);
        // Rows without an extra check hold an empty std::function, and calling one throws.
        if (c.check)
            c.check(f);
    }
    // Off the edge of the board nothing moves; a massive unit stands in water; a flyer hovers.
    BoardFixture f;
    f.Lay({".W"});
    Pawn* edge = f.Unit(6, Point(0, 3));
    f.board.DamageSpace(SpaceDamage(Point(0, 3), 0, DIR_LEFT));
    f.Settle();
    EXPECT_EQ(edge->GetSpace(), Point(0, 3));
    // The board's edge is not an obstacle: unlike a bump against a unit or a mountain, a push
    // against it costs no health.
    EXPECT_EQ(edge->GetHealth(), 3);
    Pawn* massive = f.Unit(6, Point(0, 0));
    massive->bMassive = true;
    f.board.DamageSpace(SpaceDamage(Point(0, 0), 0, DIR_RIGHT));
    f.Settle();
    EXPECT_EQ(massive->GetSpace(), Point(1, 0));
    EXPECT_FALSE(massive->IsDead());
}

// Walls on neighbouring spaces along one line form a run that falls as a whole. The unit strikes
// the middle one, at y = 2, and those at y = 1 and y = 3 must go with it.
TEST_F(BoardDamageTest, ABumpAgainstAWallBreaksTheWholeRun)
{
    BoardFixture f;
    for (int y = 1; y <= 3; ++y)
        f.board.SetWall(true, Point(3, y), DIR_LEFT);
    // The gap at y = 4 separates this wall from the run, so it shows where the breaking stops.
    f.board.SetWall(true, Point(3, 5), DIR_LEFT);
    Pawn* pushed = f.Unit(6, Point(2, 2));
    f.board.DamageSpace(SpaceDamage(Point(2, 2), 0, DIR_RIGHT));
    f.Settle();
    EXPECT_EQ(pushed->GetSpace(), Point(2, 2));
    EXPECT_EQ(pushed->GetHealth(), 2);
    for (int y = 1; y <= 3; ++y) {
        // A wall is recorded on both spaces it divides: as the left wall of (3, y) and the right
        // wall of (2, y). Clearing one side only would leave the two spaces disagreeing.
        EXPECT_FALSE(f.board.GetSpace(3, y).walls[DIR_LEFT]) << y;
        EXPECT_FALSE(f.board.GetSpace(2, y).walls[DIR_RIGHT]) << y;
    }
    // A separate run is untouched.
    EXPECT_TRUE(f.board.GetSpace(3, 5).walls[DIR_LEFT]);
}

TEST_F(BoardDamageTest, BumpsDoNotActOnTheGround)
{
    BoardFixture f;
    f.Lay({"S.I"});
    // Cracking sets an item off, so the crack comes first.
    f.board.GetSpace(1, 0).SetCracked(true);
    f.board.GetSpace(1, 0).SetItem("Item_Mine");
    // The row holds sand, plain ground and ice, and each gets one bump. An ordinary hit would turn
    // the sand to smoke and road, set off the mine and weaken the ice, so anything that changes
    // here means a bump was treated as a hit.
    for (int x = 0; x < 3; ++x)
        f.board.BumpSpace(x, 0, DIR_RIGHT);
    EXPECT_EQ(f.board.GetTerrain(Point(0, 0)), TERRAIN_SAND);
    EXPECT_EQ(f.board.GetSpace(1, 0).state.item, "Item_Mine");
    EXPECT_TRUE(f.board.GetSpace(1, 0).IsCracked());
    EXPECT_EQ(f.board.GetSpace(2, 0).health.GetValue(), 2);
    // An ordinary hit sets the mine off (a repair mine stays).
    f.board.DamageSpace(Hit(Point(1, 0), 1));
    EXPECT_EQ(f.board.GetSpace(1, 0).state.item, "");
    f.board.GetSpace(0, 0).SetItem("Item_Repair_Mine");
    f.board.DamageSpace(Hit(Point(0, 0), 1));
    EXPECT_EQ(f.board.GetSpace(0, 0).state.item, "Item_Repair_Mine");
}

TEST_F(BoardDamageTest, FireSmokeAndAcidSpreadToTheUnitsStandingThere)
{
    BoardFixture f;
    f.Lay({"F..."});
    // A burning unit sets its forest alight; a burning space sets its unit on fire.
    Pawn* torch = f.Unit(6, Point(0, 0));
    // States are set directly, with no damage record, so what follows comes from the spaces and
    // units acting on each other. One UpdateSpaces pass has to be enough for the four pairs in
    // this row.
    torch->state.bOnFire = true;
    Pawn* walker = f.Unit(6, Point(1, 0));
    f.board.GetSpace(1, 0).SetFire(true);
    Pawn* wet = f.Unit(6, Point(2, 0));
    f.board.GetSpace(2, 0).SetAcid(true);
    Pawn* smoked = f.Unit(6, Point(3, 0));
    smoked->state.bOnFire = true;
    f.board.GetSpace(3, 0).SetSmoke(true, true);
    f.board.UpdateSpaces();
    EXPECT_EQ(f.board.GetSpace(0, 0).state.fire, 2);
    EXPECT_TRUE(walker->IsFire());
    EXPECT_TRUE(wet->IsAcid());
    // The unit takes the acid up, so it leaves the ground and is not there for the next one to
    // step in.
    EXPECT_FALSE(f.board.GetSpace(2, 0).IsAcid());
    EXPECT_FALSE(smoked->IsFire());

    // A fire record sets every unit there on fire; healing smoke heals a mech once.
    Pawn* target = f.Unit(6, Point(5, 5));
    SpaceDamage fire(Point(5, 5));
    fire.iFire = EFFECT_CREATE;
    f.board.DamageSpace(fire);
    EXPECT_TRUE(target->IsFire());
    // Passives are global; SetUp clears them before the next test, so this one is not undone here.
    SetPassiveSkill("Passive_HealingSmoke", true);
    Pawn* mech = f.Mech(Point(6, 6));
    mech->state.health.value = 1;
    f.board.GetSpace(6, 6).SetSmoke(true, true);
    // The first pass heals the mech from 1 to 2 and uses the smoke up. The second pass shows that
    // nothing is left to heal it again: 3 would mean the smoke had stayed.
    f.board.UpdateSpaces();
    f.board.UpdateSpaces();
    EXPECT_EQ(mech->GetHealth(), 2);
    EXPECT_FALSE(f.board.GetSpace(6, 6).IsSmoke());
}

TEST_F(BoardDamageTest, TrackersAndVoiceLinesFollowWhatHappened)
{
    Profile* profile = GetProfile("");
    // SetUp does not clear the profile's counters, so the starting values are kept and the test
    // compares differences.
    int shields = profile->GetTrackerValue("Pinnacle_A_3");
    int drowned = profile->GetTrackerValue("Archive_A_1");
    ClearTriggeredVoiceEvents();

    BoardFixture f;
    f.Lay({".W"});
    f.Unit(6, Point(3, 3))->state.bForceField = true;
    f.board.DamageSpace(Hit(Point(3, 3), 2));
    // Death damage breaks the shield too, but does not count as a shield that saved the unit.
    f.Unit(6, Point(4, 4))->state.bForceField = true;
    f.board.DamageSpace(Hit(Point(4, 4), DAMAGE_DEATH));
    // Two shields were broken but the counter rises by one: the unit at (3, 3) survived behind its
    // shield, and the one at (4, 4) did not.
    EXPECT_EQ(profile->GetTrackerValue("Pinnacle_A_3"), shields + 1);

    f.Unit(6, Point(0, 0));
    // The push carries no damage and leads into the water at (1, 0), so this death can only be put
    // down to drowning.
    f.board.DamageSpace(SpaceDamage(Point(0, 0), 0, DIR_RIGHT));
    f.Settle();
    EXPECT_EQ(profile->GetTrackerValue("Archive_A_1"), drowned + 1);
    EXPECT_EQ(EventCount40(), 1);

    Pawn* mech = f.Mech(Point(6, 6));
    // A pod in state 1 is collected when the spaces update with a mech standing there, which moves
    // it to state 3 and raises the voice line.
    f.board.GetSpace(6, 6).state.pod = 1;
    f.board.UpdateSpaces();
    EXPECT_EQ(f.board.GetSpace(6, 6).state.pod, 3);
    // This has to stop the test on failure, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(GetTriggeredVoiceEvents().empty());
    EXPECT_EQ(GetTriggeredVoiceEvents().back().id, "PodCollected");
    EXPECT_EQ(GetTriggeredVoiceEvents().back().pawn1, mech->GetId());
}

// A search made before a hit must not answer after it: every hit that changes what a space lets
// through (a building or a mountain falling into rubble, ice breaking into water) clears the cache.
TEST_F(BoardDamageTest, DamageClearsTheSearchCache)
{
    // The middle row spans the full width of the board, so there is no way round it and the path
    // must go through (0, 1). INT_MAX stands for no path; once (0, 1) can be walked the distance
    // is 2.
    struct Case {
        const char* name;
        std::string wall;    // row 1 of an 8 x 3 board, between (0, 0) and (0, 2)
        bool byAmount;       // the plain amount form of the hit rather than the full record
        int amount;
        std::vector<int> distances;  // ground distance (0, 0) -> (0, 2) after each hit on (0, 1)
    };
    const Case cases[] = {
        {"a building falls into rubble", "BBBBBBBB", false, 5, {2}},
        {"a mountain cracks, then collapses", "MMMMMMMM", false, 1, {INT_MAX, 2}},
        {"ice breaks into water", "IWWWWWWW", true, 1, {2, INT_MAX}},
    };
    // The mountain and the ice take two hits. After the first the mountain is cracked but still
    // blocks, and the ice is weak but still carries, so the distance has not changed, yet the
    // cache must be cleared even then.
    const Point from(0, 0), to(0, 2), hit(0, 1);
    for (const Case& c : cases) {
        BoardFixture f(8, 3);
        f.Lay({"........", c.wall, "........"});
        int before = c.wall[0] == 'I' ? 2 : INT_MAX;
        f.board.FillDijkstra(PATH_GROUND, 20, from);
        ASSERT_EQ(f.board.GetDistance(from, to, PATH_GROUND), before) << c.name;
        for (size_t i = 0; i < c.distances.size(); ++i) {
            ASSERT_TRUE(f.board.IsCached(from)) << c.name;
            // DamageSpace has two forms, and each has to clear the cache by itself.
            if (c.byAmount)
                f.board.DamageSpace(hit, c.amount);
            else
                f.board.DamageSpace(Hit(hit, c.amount));
            EXPECT_FALSE(f.board.IsCached(from)) << c.name << ", hit " << i;
            // Filled again after each hit, both to measure the new distance and so that the next
            // round starts with a cache there is something to clear from.
            f.board.FillDijkstra(PATH_GROUND, 20, from);
            EXPECT_EQ(f.board.GetDistance(from, to, PATH_GROUND), c.distances[i]) << c.name << ", hit " << i;
        }
    }
}

TEST_F(BoardDamageTest, ARecordThatMakesAHoleOfAHoleStillChangesTheTerrain)
{
    BoardFixture f;
    f.Lay({"H."});
    BoardSpace& hole = f.board.GetSpace(0, 0);
    // The pad and the secret are there as witnesses: the terrain is a hole before and after, so
    // only their changes show that the terrain change really ran.
    hole.iTeleport = 1;
    hole.state.secret = 1;
    SpaceDamage d(Point(0, 0), 0);
    d.iTerrain = TERRAIN_HOLE;
    f.board.DamageSpace(d);
    EXPECT_EQ(hole.GetTerrain(), TERRAIN_HOLE);
    EXPECT_EQ(hole.iTeleport, 0) << "the pad went down with the change";
    EXPECT_EQ(hole.state.secret, 3);
    EXPECT_EQ(hole.bounce.mode, 0) << "a hole does not fall again";

    // Ground still falls first and becomes a hole when its fall ends.
    SpaceDamage ground(Point(1, 0), 0);
    ground.iTerrain = TERRAIN_HOLE;
    f.board.DamageSpace(ground);
    EXPECT_EQ(f.board.GetSpace(1, 0).GetTerrain(), TERRAIN_ROAD);
    EXPECT_EQ(f.board.GetSpace(1, 0).bounce.mode, 1);
}

TEST_F(BoardDamageTest, TheGroundStepReadsTheTerrainThatTheItemLeft)
{
    // An item that grows a forest when it goes off: the hit that set it off then burns the forest.
    BoardFixture f;
    // The item goes off first and its own record changes the terrain; the ground's reaction to the
    // hit has to come after that and read the terrain afresh. Reading it once at the start would
    // find plain road and do nothing.
    BoardSpace& space = f.board.GetSpace(2, 2);
    space.state.item = "Test_SeedMine";
    space.itemDamage = SpaceDamage(Point(2, 2), 0);
    space.itemDamage.iTerrain = TERRAIN_FOREST;
    f.board.DamageSpace(Hit(Point(2, 2), 1));
    EXPECT_TRUE(space.state.item.empty());
    EXPECT_EQ(space.state.fire, 2) << "the new forest burns down to ground";
    EXPECT_EQ(space.GetTerrain(), TERRAIN_ROAD);

    // Sand left by an item turns to smoke and road under the same hit.
    BoardFixture g;
    BoardSpace& sand = g.board.GetSpace(1, 1);
    sand.state.item = "Test_SandMine";
    sand.itemDamage = SpaceDamage(Point(1, 1), 0);
    sand.itemDamage.iTerrain = TERRAIN_SAND;
    g.board.DamageSpace(Hit(Point(1, 1), 1));
    // The space was road before the item went off and is road again at the end, so the terrain
    // alone proves little. The smoke shows that it was sand in between.
    EXPECT_EQ(sand.GetTerrain(), TERRAIN_ROAD);
    EXPECT_TRUE(sand.IsSmoke());
}
