/*
 * Checks how the board and its units stay consistent with each other: the ordered unit list, the
 * units listed on each space, the spawn queue and the cached path searches. A unit enters through
 * AddPawn, or through SpawnPawn, which may place it at once or hold it in the queue, and leaves
 * through RemovePawn, which has to undo all those links. Queries by space, id, team and type are
 * then read against that state, including dead, frozen and missing units. The fixture's units list
 * keeps the Pawn objects alive, while the board works with plain pointers to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/board/Board.h"
#include "game/units/Skill.h"
#include "tests/game/board/BoardTestSupport.h"
#include "support/LogCapture.h"

TEST(BoardPawnsTest, UnitsKeepTheirThreeGroups)
{
    BoardFixture f;
    Pawn* neutral = f.Unit(1, Point(0, 0), "Civilian");
    // The flag is set after the unit has already been added, so it is the regrouping on a later
    // add that moves the neutral to the end.
    neutral->bNeutral = true;
    // Regrouping happens on every add: a neutral added first still ends after every enemy.
    Pawn* mech1 = f.Mech(Point(1, 0));
    Pawn* mech2 = f.Mech(Point(2, 0));
    Pawn* enemy = f.Unit(6, Point(3, 0));
    EXPECT_EQ(f.board.pawns, (std::vector<Pawn*>{mech1, mech2, enemy, neutral}));
    // Adding a unit that is already there does not list it twice.
    f.board.AddPawn(enemy, Point(4, 0));
    EXPECT_EQ(f.board.pawns.size(), 4u);
    EXPECT_EQ(enemy->GetSpace(), Point(4, 0));
    EXPECT_FALSE(f.board.IsPawnSpace(Point(3, 0)));
    EXPECT_EQ(f.board.GetPawn(Point(4, 0)), enemy);
}

TEST(BoardPawnsTest, AddingByNameAndZone)
{
    BoardFixture f;
    // An empty type name creates nothing and is answered with (-1, -1), the same value a zone
    // without a usable space gives.
    EXPECT_EQ(f.board.AddPawn(std::string(), Point(1, 1)), Point(-1, -1));
    EXPECT_TRUE(f.board.pawns.empty());

    f.board.zones["walled"] = PointList{Point(0, 0), Point(1, 0)};
    // Mountains cover both spaces of the zone, so it exists but offers no place to stand.
    f.Lay({"MM"});
    f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
    test_support::LogCapture logged;
    Point placed = f.board.AddPawn(f.units.back().get(), std::string("walled"));
    EXPECT_EQ(logged.Take(), "Zone 'walled' was not valid for spawning a unit\n");
    EXPECT_EQ(placed, Point(-1, -1));
    EXPECT_TRUE(f.board.pawns.empty());

    f.board.zones["open"] = PointList{Point(5, 5)};
    // The failed attempt left the unit unlisted, so the same object can be added again here.
    EXPECT_EQ(f.board.AddPawn(f.units.back().get(), std::string("open")), Point(5, 5));
    // Off the board no spare-space listing happens: a unit taken off the board is listed nowhere.
    f.units.back()->SetSpace(-1, -1, false);
    EXPECT_FALSE(f.board.IsPawnSpace(Point(5, 5)));
    EXPECT_TRUE(f.board.offBoardSpace.pawns.empty());
}

TEST(BoardPawnsTest, QueriesBySpaceAndId)
{
    BoardFixture f;
    Pawn* dead = f.Unit(6, Point(2, 2));
    Pawn* alive = f.Unit(6, Point(3, 3));
    // Health is set to zero on a unit that stays listed on its space, which separates being listed
    // from counting as present.
    dead->SetHealth(0);
    // A dead unit that leaves no corpse is not "on" its space for the rules.
    EXPECT_FALSE(f.board.IsPawnSpace(Point(2, 2)));
    // Passing false as the second argument drops the dead-unit filter and reports whoever is
    // listed.
    EXPECT_TRUE(f.board.IsPawnSpace(Point(2, 2), false));
    EXPECT_EQ(f.board.GetPawn(Point(2, 2)), nullptr);
    EXPECT_EQ(f.board.GetPawn(Point(2, 2), false), dead);
    // With the corpse flag the same dead unit counts as present again, although IsPawnAlive below
    // still says no.
    dead->bCorpse = true;
    EXPECT_TRUE(f.board.IsPawnSpace(Point(2, 2)));
    EXPECT_EQ(f.board.GetPawnTeam(Point(2, 2)), 6);

    // An empty space has no unit to compare: the query answers yes for team 2 and no for team 6.
    EXPECT_TRUE(f.board.IsPawnTeam(Point(5, 5), 2));
    EXPECT_FALSE(f.board.IsPawnTeam(Point(5, 5), 6));
    EXPECT_TRUE(f.board.IsPawnTeam(Point(3, 3), 6));
    EXPECT_EQ(f.board.GetPawnType(Point(3, 3)), "TestUnit");
    EXPECT_EQ(f.board.GetPawnType(Point(5, 5)), "");
    EXPECT_EQ(f.board.GetPawn(alive->GetId()), alive);
    EXPECT_EQ(f.board.GetPawn(999), nullptr);
    EXPECT_EQ(f.board.GetPawnSpace(999), Point(-1, -1));
    EXPECT_FALSE(f.board.IsPawnAlive(dead->GetId()));
    EXPECT_TRUE(f.board.IsPawnAlive(alive->GetId()));
    EXPECT_TRUE(f.board.IsFriendlyOccupied(4, 4) == false);
    // Rows given to Lay run down the board and characters along x, so the fifth character of the
    // fifth row puts a building on (4, 4).
    f.Lay({"", "", "", "", "....B"});
    EXPECT_TRUE(f.board.IsFriendlyOccupied(4, 4));
}

TEST(BoardPawnsTest, CountsAndDistances)
{
    BoardFixture f;
    EXPECT_EQ(f.board.GetInfectedCount(), 3);
    // INT_MAX stands for no target at all, so a caller looking for the smallest distance passes
    // over it without a special case.
    EXPECT_EQ(f.board.GetDistanceToBuilding(Point(0, 0)), INT_MAX);
    EXPECT_EQ(f.board.GetDistanceToPawn(Point(0, 0), 6), INT_MAX);

    Pawn* a = f.Unit(6, Point(1, 1));
    f.Unit(6, Point(2, 1));
    Pawn* c = f.Unit(6, Point(7, 7));
    a->SetFrozen(true);
    // One of the three enemies is frozen, so the sum is about 2.67 and is cut down to 2.
    EXPECT_EQ(f.board.GetPawnCount(6), 2);  // 3 - 1/3
    c->SetHealth(0);
    // This is the unit at (2, 1), the second one the fixture made; its pointer was not kept above.
    // With it dead, the frozen unit alone would come to about 0.67, which must not be cut down to
    // 0.
    f.units[1]->SetHealth(0);
    EXPECT_EQ(f.board.GetPawnCount(6), 1);  // one frozen enemy alone still counts
    // Counting by name accepts part of the type name and includes the two dead units, unlike the
    // count by team.
    EXPECT_EQ(f.board.GetPawnCount(std::string("TestUni")), 3);

    f.board.spawnQueue.push_back(a);
    test_support::LogCapture logged;
    f.board.GetPawnCount(-1);
    EXPECT_EQ(logged.Take(), "Already Spawning = 1\n");
    f.board.spawnQueue.clear();

    f.Lay({"", "", "", "", "", "", "", ".....B"});
    // The building is the sixth character of the eighth row, at (5, 7), so the distance from the
    // corner is 5 + 7 = 12.
    EXPECT_EQ(f.board.GetDistanceToBuilding(Point(0, 0)), 12);
}

TEST(BoardPawnsTest, UnreachedUnitsAreNotTheNearest)
{
    BoardFixture f;
    // The search runs with a limit of 6: a unit 14 steps away is never reached and must not read
    // as standing next door.
    f.Unit(6, Point(7, 7));
    EXPECT_EQ(f.board.GetDistanceToPawn(Point(0, 0), 6), INT_MAX);
    f.Unit(6, Point(3, 0));
    EXPECT_EQ(f.board.GetDistanceToPawn(Point(0, 0), 6), 3);
    // Units of another team do not count.
    f.Unit(1, Point(1, 0));
    EXPECT_EQ(f.board.GetDistanceToPawn(Point(0, 0), 6), 3);
}

TEST(BoardPawnsTest, RemovingAUnitClearsItsSpacesAndTheSearchCache)
{
    BoardFixture f;
    Pawn* big = f.Unit(6, Point(2, 2));
    // The unit is taken off first because its shape is about to change: the extra space has to be
    // known when AddPawn lists it. The offset (1, 0) from (2, 2) makes it cover (3, 2) as well.
    f.board.RemovePawn(big);
    big->extraSpaces = PointList{Point(1, 0)};
    f.board.AddPawn(big, Point(2, 2));
    EXPECT_TRUE(f.board.IsPawnSpace(Point(3, 2)));
    // Fills the search cache for (0, 0). Removing a unit can open paths, so a cached result that
    // survived the removal would be out of date.
    f.board.GetReachable(Point(0, 0), 3, PATH_GROUND);
    ASSERT_TRUE(f.board.IsCached(Point(0, 0)));
    f.board.RemovePawn(big);
    EXPECT_FALSE(f.board.IsCached(Point(0, 0)));
    EXPECT_FALSE(f.board.IsPawnSpace(Point(2, 2)));
    EXPECT_FALSE(f.board.IsPawnSpace(Point(3, 2)));
    EXPECT_EQ(big->board, nullptr);
    EXPECT_TRUE(f.board.pawns.empty());
    // Null must be ignored. The cast selects the pointer overload, since RemovePawn also takes a
    // Point.
    f.board.RemovePawn(static_cast<Pawn*>(nullptr));

    Pawn* x = f.Unit(6, Point(4, 4));
    Pawn* y = f.Unit(6, Point(5, 5));
    // Two units now share (4, 4), so removing by space has to take off both and not stop at the
    // first.
    y->SetSpace(4, 4, false);
    f.board.RemovePawn(Point(4, 4));
    EXPECT_FALSE(f.board.IsPawnSpace(Point(4, 4)));
    EXPECT_EQ(x->board, nullptr);
    EXPECT_EQ(y->board, nullptr);
}

TEST(BoardPawnsTest, SpawningByTerrainAndTeam)
{
    BoardFixture f;
    f.Lay({"H.", ".W"});
    // Builds a unit that is not on the board yet, because SpawnPawn is what should put it there.
    // The fixture's own Unit call would place it at once.
    auto make = [&f](int team) {
        f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, team, "TestUnit"));
        Pawn* pawn = f.units.back().get();
        pawn->state.health = ValueBar(3, 3);
        pawn->bPushable = true;
        return pawn;
    };
    // Onto a hole: placed at once and falling.
    Pawn* faller = make(6);
    f.board.SpawnPawn(faller, Point(0, 0));
    EXPECT_EQ(faller->fallState, 1);
    EXPECT_EQ(faller->GetSpace(), Point(0, 0));
    // An enemy on open ground waits in the spawn queue, announced by a marker.
    Pawn* enemy = make(6);
    f.board.SpawnPawn(enemy, Point(4, 4));
    // A queued enemy is not in the board's unit list yet, but its space is already taken: the
    // check below refuses a second spawn there.
    EXPECT_EQ(std::count(f.board.pawns.begin(), f.board.pawns.end(), enemy), 0);
    EXPECT_EQ(f.board.spawnQueue, std::vector<Pawn*>{enemy});
    EXPECT_EQ(f.board.spawnMarkers, PointList{Point(4, 4)});
    EXPECT_EQ(enemy->spawnAnimations, 1);
    EXPECT_FALSE(f.board.IsSpawnSpace(6, PATH_GROUND, 4, 4));
    // The queued marker is announced by the board's steps, one a second.
    f.board.ProcessEffects();
    EXPECT_TRUE(f.board.GetSpace(4, 4).bEmerging);
    EXPECT_TRUE(f.board.spawnMarkers.empty());
    // A player's mech lands where it is put.
    Pawn* mech = make(1);
    mech->SetMech();
    f.board.SpawnPawn(mech, Point(5, 5));
    EXPECT_EQ(mech->GetSpace(), Point(5, 5));
    EXPECT_TRUE(mech->bActive);
    EXPECT_EQ(mech->spawnAnimations, 1);

    // Loading a saved battle removes the enemies of the default faction and the queued effects.
    f.board.AddDelay(5.0f);
    // Takes the fallen enemy off the board and leaves the mech, and also clears the queue that the
    // delay above has just filled.
    f.board.RemoveEnemiesForLoad();
    EXPECT_EQ(std::count(f.board.pawns.begin(), f.board.pawns.end(), faller), 0);
    EXPECT_EQ(std::count(f.board.pawns.begin(), f.board.pawns.end(), mech), 1);
    EXPECT_TRUE(f.board.effectQueue.empty());
}

// A powered unit becomes active on being added if it is a mech, can walk, or carries a weapon
// other than Move. Power comes first: the unpowered walker stays inactive in spite of its speed
// and weapon.
TEST(BoardPawnsTest, AddingActivatesEveryUnitThatCanDoSomething)
{
    struct Case {
        const char* name;
        bool mech;
        int moveSpeed;
        std::vector<std::string> weapons;
        bool powered;
        bool active;
    };
    const Case cases[] = {
        {"walker", false, 3, {"Move", "Test_Bite"}, true, true},
        {"armed turret that cannot walk", false, 0, {"Move", "Test_Cannon"}, true, true},
        {"turret with no move action at all", false, 0, {"Test_Cannon"}, true, true},
        {"unarmed walker", false, 2, {"Move"}, true, true},
        {"unarmed and unable to walk", false, 0, {"Move"}, true, false},
        {"no weapons and unable to walk", false, 0, {}, true, false},
        {"mech that cannot walk", true, 0, {"Move"}, true, true},
        {"unpowered walker", false, 3, {"Move", "Test_Bite"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture f;
        f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
        Pawn* unit = f.units.back().get();
        unit->state.health = ValueBar(3, 3);
        if (c.mech)
            unit->SetMech();
        // Speed, power and skills must be in place before AddPawn, because that call decides
        // whether the unit becomes active.
        unit->iMoveSpeed = c.moveSpeed;
        unit->bPowered = c.powered;
        for (const std::string& id : c.weapons)
            unit->AddSkill(std::make_shared<Skill>(g_ActiveLua, nullptr, 6, id));
        f.board.AddPawn(unit, Point(2, 2));
        EXPECT_EQ(unit->bActive, c.active);
    }

    // An active unit stays active, whatever it carries.
    BoardFixture f;
    f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
    Pawn* unit = f.units.back().get();
    // With no speed and no weapons this unit would not be activated by the add, so a true result
    // means the earlier activation was kept.
    unit->iMoveSpeed = 0;
    unit->SetActive(true);
    f.board.AddPawn(unit, Point(3, 3));
    EXPECT_TRUE(unit->bActive);
}
