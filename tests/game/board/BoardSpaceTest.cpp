/*
 * Tests the rules of a single space: what may enter or be pushed onto it, and how terrain, fire,
 * smoke, acid, ice, cracks, shields and pods change one another. Many tests build a BoardSpace on
 * its own and call its setters in sequence, since the order decides which status survives. Rules
 * that involve units, walls or neighbours use a space of a fixture's board, and tests that count
 * game events attach the space to a board with a listener. The last tests cover undo snapshots,
 * panel texts and chains of previewed pushes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/battle/BattleEvents.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {
// The update before the reading takes in what has been raised since the last one, so each call
// reports new events and a second call without a new event gives 0. Calling it twice for one event
// therefore changes the result.
int EventCount(int id)
{
    UpdateGameEvents();
    return GetGameEventCount(id);
}

// The game events of a battle are heard through its board's listener: a space whose events a test
// counts stands on such a board.
struct ListenedBoard {
    // The board is given the address of the listener, so events is declared before board: members
    // are built in that order and destroyed in reverse, and the listener outlives the board that
    // points to it.
    ListenedBoard() { board.SetFeedback(&events); }
    BattleEvents events{g_ActiveLua};
    Board board{g_ActiveLua};
};
}

// The path rules per stored terrain and path type: (blocks the path, may be entered).
TEST(BoardSpaceTest, PathRulesPerTerrain)
{
    struct Case {
        int terrain;
        int pathType;
        bool blocks;
        bool enters;
    };
    // Blocking and entering are separate questions, not opposites. A flyer may end on a building
    // that blocks its path (true, true), while a phasing unit passes through one but may not stop
    // there (false, false).
    const Case cases[] = {
        {TERRAIN_ROAD, PATH_GROUND, false, true},
        {TERRAIN_BUILDING, PATH_GROUND, true, false},
        {TERRAIN_BUILDING, PATH_PHASING, false, false},
        {TERRAIN_BUILDING, PATH_FLYER, true, true},
        {TERRAIN_BUILDING, PATH_PROJECTILE, true, false},
        {TERRAIN_RUBBLE, PATH_GROUND, false, true},
        {TERRAIN_WATER, PATH_GROUND, true, false},
        {TERRAIN_WATER, PATH_MASSIVE, false, true},
        {TERRAIN_WATER, PATH_BURROWER, true, true},
        {TERRAIN_WATER, PATH_ROADRUNNER, false, true},
        {TERRAIN_MOUNTAIN, PATH_FLYER, true, true},
        {TERRAIN_MOUNTAIN, PATH_ROADRUNNER, true, false},
        {TERRAIN_ICE, PATH_BURROWER, true, true},
        {TERRAIN_ICE, PATH_GROUND, false, true},
        {TERRAIN_HOLE, PATH_GROUND, true, false},
        {TERRAIN_HOLE, PATH_FLYER, false, true},
        {TERRAIN_HOLE, PATH_PROJECTILE, false, true},
        {TERRAIN_HOLE, PATH_MASSIVE, true, false},
        {TERRAIN_FOREST, PATH_GROUND, false, true},
        {TERRAIN_SAND, PATH_PROJECTILE, false, true},
    };
    for (const Case& c : cases) {
        BoardSpace space{g_ActiveLua};
        // Each row gets a fresh space, so no status or remembered ground from an earlier terrain
        // affects the answer.
        space.SetTerrain(c.terrain);
        EXPECT_EQ(space.BlocksPath(c.pathType), c.blocks) << c.terrain << "/" << c.pathType;
        EXPECT_EQ(space.CanEnter(c.pathType), c.enters) << c.terrain << "/" << c.pathType;
    }
    BoardSpace conveyor{g_ActiveLua};
    // The image name alone makes the space a conveyor. Its terrain is untouched, which is why a
    // ground path still passes while a burrower is blocked.
    conveyor.sCustom = "conveyor_up.png";
    EXPECT_TRUE(conveyor.BlocksPath(PATH_BURROWER));
    EXPECT_FALSE(conveyor.BlocksPath(PATH_GROUND));
}

TEST(BoardSpaceTest, UnitsDecideEntering)
{
    BoardFixture f;
    Pawn* enemy = f.Unit(6, Point(1, 1));
    BoardSpace& s = f.board.GetSpace(1, 1);
    EXPECT_FALSE(s.CanEnter(PATH_GROUND));
    // The argument packs the team and the path type into one number, team * 16 + type. For team 6
    // that is 96 + PATH_GROUND; without a team the unit on the space blocks everyone.
    EXPECT_TRUE(s.CanEnter(6 * 16 + PATH_GROUND));  // a unit's own team passes its friends
    EXPECT_FALSE(s.CanEnter(PATH_PROJECTILE));
    // A point off the board does not count as blocked, while the occupied space next to it does.
    EXPECT_FALSE(f.board.IsSpacePushBlocked(Point(-1, 0), DIR_LEFT));
    EXPECT_TRUE(f.board.IsSpacePushBlocked(Point(1, 1), DIR_LEFT));
    // The preview flag makes the space act as if its unit were gone, so it must be cleared again
    // before the next check.
    s.bPreviewFlag = true;
    EXPECT_FALSE(s.BlocksPush(DIR_LEFT));
    s.bPreviewFlag = false;
    // A dead unit no longer stops a push, which leaves the wall as the one obstacle in the checks
    // below.
    enemy->SetHealth(0);
    EXPECT_FALSE(s.BlocksPush(DIR_LEFT));
    // The wall stands on the upper edge, so it blocks a push in that direction and not one to the
    // right. A push without a direction is blocked here too.
    f.board.SetWall(true, Point(1, 1), DIR_UP);
    EXPECT_TRUE(s.BlocksPush(DIR_UP));
    EXPECT_FALSE(s.BlocksPush(DIR_RIGHT));
    EXPECT_TRUE(s.BlocksPush(DIR_NONE));
}

// Terrain changes and the status rules that interlock with them.
TEST(BoardSpaceTest, FireSmokeAcidAndIceInterlock)
{
    ResetGameEvents();
    {
        BoardSpace s{g_ActiveLua};
        s.SetTerrain(TERRAIN_ICE);
        // The fire is used up in melting the ice: the space turns to water and does not burn.
        s.SetFire(true);
        EXPECT_EQ(s.GetTerrain(), TERRAIN_WATER);
        EXPECT_EQ(s.state.fire, 0);
        s.SetFire(true);  // water does not burn
        EXPECT_EQ(s.state.fire, 0);
    }
    {
        BoardSpace s{g_ActiveLua};
        s.SetTerrain(TERRAIN_HOLE);
        s.SetFire(true);
        EXPECT_EQ(s.state.fire, 0);
    }
    {
        ListenedBoard listened;
        BoardSpace s{g_ActiveLua};
        // Without an owner the space has no board, and so no listener, to carry the event counted
        // below.
        s.SetOwner(&listened.board);
        s.SetTerrain(TERRAIN_FOREST);
        s.SetFire(true);
        EXPECT_EQ(s.GetTerrain(), TERRAIN_ROAD);
        // A burning forest turns to road but keeps fire level 2, whereas ordinary ground burns at
        // level 1, as the next block shows.
        EXPECT_EQ(s.state.fire, 2);
        EXPECT_EQ(EventCount(26), 1);
    }
    {
        // Fire clears smoke, acid, vines and ice; smoke and acid put fire out.
        BoardSpace s{g_ActiveLua};
        // Each setter has to remove the statuses it excludes, so the calls alternate: smoke then
        // fire, fire then smoke, fire then acid, acid then fire, and ice last. Reordering them
        // would leave some pair untested.
        s.SetSmoke(true, true);
        s.bVines = true;
        s.SetFire(true);
        EXPECT_FALSE(s.state.smoke);
        EXPECT_FALSE(s.bVines);
        EXPECT_EQ(s.state.fire, 1);
        s.SetSmoke(true, true);
        EXPECT_EQ(s.state.fire, 0);
        s.SetFire(true);
        s.SetAcid(true);
        EXPECT_EQ(s.state.fire, 0);
        EXPECT_TRUE(s.state.acid);
        s.SetFire(true);
        EXPECT_FALSE(s.state.acid);
        s.SetFrozen(true);
        EXPECT_EQ(s.state.fire, 0);
        // Freezing ground that is not water leaves the terrain alone and just changes the tile
        // image to snow.
        EXPECT_EQ(s.sCustom, "snow.png");
    }
    {
        BoardSpace s{g_ActiveLua};
        // Lava is stored as water with a flag beside it. GetTerrain therefore says water, and code
        // that must tell the two apart has to ask IsTerrain or read bLava.
        s.SetTerrain(TERRAIN_LAVA);
        EXPECT_TRUE(s.bLava);
        EXPECT_EQ(s.GetTerrain(), TERRAIN_WATER);
        EXPECT_TRUE(s.IsTerrain(TERRAIN_LAVA));
        s.SetFrozen(true);  // lava does not freeze
        EXPECT_EQ(s.GetTerrain(), TERRAIN_WATER);
        s.SetAcid(true);
        EXPECT_FALSE(s.state.acid);
    }
    {
        BoardFixture f;
        f.Lay({"W"});
        // The dam's unit keeps its water from turning to ice, although the tile still gets the
        // snow image. The water next to it has no such unit and freezes to ice with health 2.
        f.Unit(6, Point(0, 0), "Dam_Pawn");
        BoardSpace& s = f.board.GetSpace(0, 0);
        s.SetFrozen(true);
        EXPECT_EQ(s.GetTerrain(), TERRAIN_WATER);
        EXPECT_EQ(s.sCustom, "snow.png");
        BoardSpace& w = f.board.GetSpace(1, 0);
        w.SetTerrain(TERRAIN_WATER);
        w.SetFrozen(true);
        EXPECT_EQ(w.GetTerrain(), TERRAIN_ICE);
        EXPECT_EQ(w.health.GetValue(), 2);
    }
}

TEST(BoardSpaceTest, BuildingsMountainsAndRubble)
{
    ResetGameEvents();
    {
        BoardSpace s{g_ActiveLua};
        // The water is set first so that the building has something beneath it to remember. When
        // the building falls, that water comes back instead of rubble.
        s.SetTerrain(TERRAIN_WATER);
        s.SetTerrain(TERRAIN_BUILDING);
        s.SetTerrain(TERRAIN_RUBBLE);  // a building on water leaves water
        EXPECT_EQ(s.GetTerrain(), TERRAIN_WATER);
    }
    {
        BoardSpace s{g_ActiveLua};
        s.SetTerrain(TERRAIN_MOUNTAIN);
        s.SetTerrain(TERRAIN_RUBBLE);
        // Rubble remembers what it came from: type 1 is what a fallen mountain leaves.
        EXPECT_EQ(s.iRubbleType, 1);
    }
    {
        BoardSpace s{g_ActiveLua};
        s.SetTerrain(TERRAIN_RUBBLE);
        EXPECT_EQ(s.health.GetValue(), 0);
        EXPECT_EQ(s.health.GetMax(), 4);
    }
    {
        // Cracking a mountain damages it instead; a second hit (or death damage) brings it down.
        ListenedBoard listened;
        BoardSpace s{g_ActiveLua};
        s.SetOwner(&listened.board);
        s.SetTerrain(TERRAIN_MOUNTAIN);
        // The crack is turned into one point of damage, which takes the mountain from 2 to 1. The
        // next hit of 1 then brings it down and raises event 3 once.
        s.SetCracked(true);
        EXPECT_FALSE(s.state.cracked);
        EXPECT_EQ(s.health.GetValue(), 1);
        s.DamageTerrain(1);
        EXPECT_EQ(s.GetTerrain(), TERRAIN_RUBBLE);
        EXPECT_EQ(EventCount(3), 1);
        BoardSpace m{g_ActiveLua};
        m.SetTerrain(TERRAIN_MOUNTAIN);
        // With acid on it and a hit of 1000, the mountain leaves plain road and not rubble.
        m.SetAcid(true);
        m.DamageTerrain(1000);
        EXPECT_EQ(m.GetTerrain(), TERRAIN_ROAD);
    }
    {
        BoardSpace s{g_ActiveLua};
        s.SetTerrain(TERRAIN_ICE);
        // Ice breaks in two steps: the first hit leaves weak ice, the second opens the water.
        s.DamageTerrain(1);
        EXPECT_TRUE(s.IsTerrain(TERRAIN_ICE_WEAK));
        s.DamageTerrain(1);
        EXPECT_EQ(s.GetTerrain(), TERRAIN_WATER);
    }
    {
        BoardSpace s{g_ActiveLua};
        s.AddBuilding();
        EXPECT_EQ(s.GetTerrain(), TERRAIN_BUILDING);
        EXPECT_EQ(s.health.GetValue(), 1);
        // The first call makes a building with health 1 of 1. Since it is full, the second call
        // raises the maximum as well, to 2 of 2, instead of repairing it.
        s.AddBuilding();  // a full building grows
        EXPECT_EQ(s.health.GetMax(), 2);
        EXPECT_EQ(s.health.GetValue(), 2);
        EXPECT_TRUE(s.IsPopulated());
        s.sUnique = "str_power1";
        // Writing the value directly leaves the unique building at 1 of 2 without running the
        // damage rules. In that state it no longer counts as populated.
        s.health.value = 1;
        EXPECT_FALSE(s.IsPopulated());
    }
}

TEST(BoardSpaceTest, CrackingIsRefusedWhereTheGroundCannotCrack)
{
    struct Case {
        const char* name;
        // The setups are lambdas without captures, so they convert to plain function pointers and
        // can stand in a constant table.
        void (*setup)(BoardSpace&);
        bool cracks;
    };
    const Case cases[] = {
        {"road", [](BoardSpace&) {}, true},
        {"forest turns to road", [](BoardSpace& s) { s.SetTerrain(TERRAIN_FOREST); }, true},
        {"teleporter", [](BoardSpace& s) { s.iTeleport = 1; }, false},
        {"conveyor", [](BoardSpace& s) { s.sCustom = "conveyor_l.png"; }, false},
        {"water", [](BoardSpace& s) { s.SetTerrain(TERRAIN_WATER); }, false},
        {"hole", [](BoardSpace& s) { s.SetTerrain(TERRAIN_HOLE); }, false},
        {"building", [](BoardSpace& s) { s.SetTerrain(TERRAIN_BUILDING); }, false},
        {"supervolcano", [](BoardSpace& s) { s.sDescription = "supervolcano"; }, false},
    };
    for (const Case& c : cases) {
        BoardSpace s{g_ActiveLua};
        c.setup(s);
        s.SetCracked(true);
        EXPECT_EQ(s.state.cracked, c.cracks) << c.name;
        if (c.cracks) {
            // Checked just for the spaces that crack, since the refused ones must keep their own
            // terrain. Forest is the case that matters, as it has to become road.
            EXPECT_EQ(s.GetTerrain(), TERRAIN_ROAD) << c.name;
        }
    }
    BoardFixture f;
    // Here the unit on the space prevents the crack; the ground beneath it is ordinary road, which
    // cracks in the table above.
    f.Unit(6, Point(0, 0), "SatelliteRocket");
    f.board.GetSpace(0, 0).SetCracked(true);
    EXPECT_FALSE(f.board.GetSpace(0, 0).state.cracked);
}

TEST(BoardSpaceTest, PodsAndSecretsChangeOnce)
{
    ResetGameEvents();
    ListenedBoard listened;
    BoardSpace s{g_ActiveLua};
    s.SetOwner(&listened.board);
    // State 1 is a pod on the space and 2 a destroyed one. The change from 1 to 2 raises the alert
    // and event 37.
    s.SetPod(1, 0);
    s.SetPod(2, 0);
    EXPECT_EQ(s.state.pod, 2);
    EXPECT_EQ(s.alert.GetId(), "Alert_PodDestroyed");
    EXPECT_EQ(EventCount(37), 1);
    // Destroying it again must raise nothing, or one lost pod would be counted twice.
    s.SetPod(2, 0);
    EXPECT_EQ(EventCount(37), 0);

    // A buried device is uncovered by the terrain turning to road; a hole destroys it.
    BoardSpace d{g_ActiveLua};
    d.SetOwner(&listened.board);
    d.SetTerrain(TERRAIN_MOUNTAIN);
    // The device is put under the mountain by writing its state directly. It then goes from 1,
    // buried, to 2, uncovered, when the ground turns to road, and to 3 when the ground becomes a
    // hole.
    d.state.secret = 1;
    d.SetTerrain(TERRAIN_ROAD);
    EXPECT_EQ(d.state.secret, 2);
    EXPECT_EQ(EventCount(66), 1);
    d.SetTerrain(TERRAIN_HOLE);
    EXPECT_EQ(d.state.secret, 3);

    // Water and holes take pods, fire and cracks with them.
    BoardSpace w{g_ActiveLua};
    // The pod and the crack are both in place before the water arrives, so a single terrain change
    // has to deal with both.
    w.state.pod = 1;
    w.SetCracked(true);
    w.SetTerrain(TERRAIN_WATER);
    EXPECT_EQ(w.state.pod, 2);
    EXPECT_FALSE(w.state.cracked);
}

TEST(BoardSpaceTest, ShieldsAndHolds)
{
    BoardFixture f;
    f.Lay({"B."});
    BoardSpace& b = f.board.GetSpace(0, 0);
    b.AddShield();
    // On a building the shield belongs to the space itself and starts at 2. On a space with a
    // unit, as below, it goes to the unit and the space keeps 0.
    EXPECT_EQ(b.iShield, 2);
    EXPECT_TRUE(b.IsShielded());
    EXPECT_EQ(b.GetImpactMaterial(), 6);
    b.RemoveShield();
    EXPECT_FALSE(b.IsShielded());

    Pawn* mech = f.Mech(Point(1, 0));
    BoardSpace& m = f.board.GetSpace(1, 0);
    m.AddShield();
    EXPECT_TRUE(mech->IsShield());
    EXPECT_EQ(m.iShield, 0);
    // With a unit present, the space answers with the unit's material instead of its own.
    EXPECT_EQ(m.GetImpactMaterial(), mech->GetImpactMaterial());

    // An enemy grabs the mech; smoke on the enemy's space lets go.
    Pawn* enemy = f.Unit(6, Point(1, 1));
    BoardSpace& e = f.board.GetSpace(1, 1);
    // The holder stands at (1, 1), so DIR_UP names (1, 0), where the mech is. The hold is recorded
    // in three places: the direction on the holder's space, a count on the held space and the web
    // flag on the mech. Letting go must clear all three.
    e.Hold(DIR_UP, false);
    EXPECT_EQ(e.holdDirs, std::vector<int>{DIR_UP});
    EXPECT_EQ(m.iGrappled, 1);
    EXPECT_TRUE(mech->bWebbed);
    e.SetSmoke(true, true);
    EXPECT_TRUE(e.holdDirs.empty());
    EXPECT_EQ(m.iGrappled, 0);
    EXPECT_FALSE(mech->bWebbed);
    (void)enemy;
}

TEST(BoardSpaceTest, UndoSnapshotRestoresStateAndNeighbourUnits)
{
    BoardFixture f;
    // The mech stands directly above (3, 3), so it belongs to the snapshot as the DIR_UP neighbour
    // although it is not on the saved space.
    Pawn* mech = f.Mech(Point(3, 2));
    BoardSpace& s = f.board.GetSpace(3, 3);
    s.SetSmoke(true, true);
    s.SaveUndoState();
    // The snapshot keeps one entry for each direction, even where nobody stands, so that a
    // direction can be used as an index. An empty neighbour is stored with a maximum health of 0.
    ASSERT_EQ(s.undoState.neighborStates.size(), 4u);
    EXPECT_EQ(s.undoState.neighborStates[DIR_UP].health.GetMax(), mech->GetMaxHealth());
    EXPECT_EQ(s.undoState.neighborStates[DIR_DOWN].health.GetMax(), 0);
    s.SetSmoke(false, true);
    // The space and its neighbour are both changed after the save, so restoring the space's own
    // state alone would leave the mech hurt and burning.
    s.SetFire(true);
    mech->SetHealth(1);
    mech->state.bOnFire = true;
    s.RestoreUndoState();
    EXPECT_TRUE(s.state.smoke);
    EXPECT_EQ(s.state.fire, 0);
    EXPECT_EQ(mech->GetHealth(), mech->GetMaxHealth());
    EXPECT_FALSE(mech->IsFire());
}

TEST(BoardSpaceTest, TilePanelDescriptions)
{
    BoardSpace s{g_ActiveLua};
    s.SetTerrain(TERRAIN_FOREST);
    // Asking for no crack must change nothing; setting one would have turned the forest to road.
    s.SetCracked(false);
    EXPECT_EQ(s.GetMarkDescription(0), "forest");
    EXPECT_EQ(s.GetMarkDescription(1), "");
    // The icon takes the place of the terrain's own text in entry 0 and the teleporter follows as
    // entry 1. The first empty text marks the end of the list.
    s.sTerrainIcon = "mine";
    s.iTeleport = 2;
    EXPECT_EQ(s.GetMarkDescription(0), "mine");
    EXPECT_EQ(s.GetMarkDescription(1), "tele_B");
    EXPECT_EQ(s.GetMarkDescription(2), "");
    // A full previewed effect takes the panel instead.
    s.markedDamage = SpaceDamage(Point(1, 1), 2);
    EXPECT_EQ(s.GetMarkDescription(0), "");
    // A simple mark gives the panel a line of its own instead of emptying it, and deadly damage
    // reads as "kill".
    s.markedDamage = SpaceDamage(Point(1, 1), DAMAGE_DEATH);
    s.markedDamage.bSimpleMark = true;
    EXPECT_EQ(s.GetMarkDescription(0), "kill");
}

// The preview follows a chain of marked pushes to see whether the space ahead empties. Content can
// bend such a chain into a loop; every chain must still end with an answer.
TEST(BoardSpaceTest, MarkedPushChainsEndAndAnswer)
{
    struct Mark {
        Point p;
        int dir;
    };
    struct Case {
        const char* name;
        int size;
        std::vector<Mark> marks;
        std::vector<Point> units;
        Point asked;  // the space asked, from the space before it in the chain
        Point from;
        bool expected;
    };
    // The rim of a 20 x 20 board, every space pushing on clockwise: a loop of 76 spaces that the
    // chain would go round for ever.
    std::vector<Mark> rim;
    // Each side covers 19 of its 20 spaces and leaves the last corner to the next side, so no
    // space is marked twice: 4 * 19 = 76. The corner (19, 0), for example, is the first space of
    // the right side and pushes down.
    for (int i = 0; i < 19; ++i) {
        rim.push_back({Point(i, 0), DIR_RIGHT});
        rim.push_back({Point(19, i), DIR_DOWN});
        rim.push_back({Point(19 - i, 19), DIR_LEFT});
        rim.push_back({Point(0, 19 - i), DIR_UP});
    }
    std::vector<Mark> line;
    // The marks stop at x = 6, so the chain runs out at (7, 3), which has no mark. A unit on (6,
    // 3) can therefore move on.
    for (int x = 0; x < 7; ++x)
        line.push_back({Point(x, 3), DIR_RIGHT});
    const std::vector<Mark> square = {
        {Point(2, 2), DIR_RIGHT}, {Point(3, 2), DIR_DOWN}, {Point(3, 3), DIR_LEFT}, {Point(2, 3), DIR_UP}};
    // The answer is true when a unit along the chain is pushed onward. A loop without units must
    // end in false, and the loop of four with a unit on (3, 3) must still find it although (3, 3)
    // is not the space asked about.
    const Case cases[] = {
        {"a line ending in a unit that moves on", 8, line, {Point(6, 3)}, Point(0, 3), Point(-1, 3), true},
        {"a line ending in an empty space", 8, line, {}, Point(0, 3), Point(-1, 3), false},
        {"a loop of four with nobody to move", 8, square, {}, Point(2, 2), Point(1, 2), false},
        {"a loop of four with a unit that moves on", 8, square, {Point(3, 3)}, Point(2, 2), Point(1, 2), true},
        {"a loop round the rim of a large board", 20, rim, {}, Point(0, 0), Point(0, 1), false},
    };
    for (const Case& c : cases) {
        BoardFixture f(c.size, c.size);
        for (const Mark& m : c.marks) {
            // The mark needs its own location as well as the push direction, since both describe
            // the damage previewed on this space.
            f.board.GetSpace(m.p).markedDamage.loc = m.p;
            f.board.GetSpace(m.p).markedDamage.iPush = m.dir;
        }
        for (const Point& p : c.units)
            f.Unit(6, p);
        // A chain that never ended would hang the test here, so simply getting an answer is part
        // of what is checked.
        EXPECT_EQ(f.board.GetSpace(c.asked).IsMarkedPushMoving(c.from.x, c.from.y), c.expected) << c.name;
    }
}
