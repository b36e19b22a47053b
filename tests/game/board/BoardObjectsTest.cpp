/*
 * Drives the board's larger props through whole sequences: the pod's choice of space, launch and
 * landing, teleporter pads, building population, the final bomb, and lava, acid and cave cracks.
 * The tests set board fields directly, call one step and then read the spaces, queues and counters
 * it changed. Several depend on global state, namely the random seed, the difficulty, the frame
 * delta and the game events, so they set it first, and a change that would carry over into later
 * tests has to be put back.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "tests/game/board/BoardTestSupport.h"
#include "support/LogCapture.h"

TEST(BoardObjectsTest, PodSpaceAvoidsTheEdgeAndTheLastColumnsEarly)
{
    // On turn 0 the pod must stay left of column 6; on turn 1 column 6 is allowed and the edge
    // rule alone keeps it out of column 7.
    for (int turn : {0, 1}) {
        for (uint32_t seed = 1; seed < 60; ++seed) {
            // Seeding before each choice makes a failure repeatable, and 59 seeds for each turn
            // give the random pick many chances to break the rule.
            SeedRandom(seed);
            BoardFixture f;
            f.board.turn = turn;
            f.board.ChoosePodSpace();
            Point p = f.board.podSpace;
            ASSERT_TRUE(f.board.IsValid(p));
            EXPECT_FALSE(f.board.IsEdge(p)) << p.GetString();
            EXPECT_LT(p.x, turn == 0 ? 6 : 7) << p.GetString();
        }
    }
    // No candidate at all leaves the pod space as it was.
    BoardFixture water(3, 3);
    water.Lay({"WWW", "WWW", "WWW"});
    water.board.podSpace = Point(1, 1);
    water.board.ChoosePodSpace();
    EXPECT_EQ(water.board.podSpace, Point(1, 1));
}

TEST(BoardObjectsTest, ALandingPodCrushesEnemiesButSparesMechs)
{
    ResetGameEvents();
    BoardFixture f;
    Pawn* mech = f.Mech(Point(3, 3));
    Pawn* enemy = f.Unit(6, Point(4, 4));
    f.board.secretSpace = Point(1, 1);
    // The forest is there to be flattened: after the landing this space must read as road.
    f.board.GetSpace(3, 3).SetTerrain(TERRAIN_FOREST);

    // AddPod compares its target with podSpace, so setting it first keeps this landing on the
    // expected path. The second landing leaves podSpace at (3, 3) on purpose, gets the log line
    // and moves podSpace to (4, 4).
    f.board.podSpace = Point(3, 3);
    f.board.AddPod(3, 3);
    EXPECT_FALSE(mech->IsDead());
    EXPECT_EQ(f.board.GetPawn(Point(3, 3)), mech);
    EXPECT_EQ(f.board.GetTerrain(Point(3, 3)), TERRAIN_ROAD);
    EXPECT_EQ(f.board.GetPodState(), 1);
    EXPECT_EQ(f.board.GetSpace(3, 3).state.secret, 4);

    test_support::LogCapture logged;
    f.board.AddPod(4, 4);
    EXPECT_EQ(logged.Take(),
              "Trying to add pod to a different place than the preselected location\n");
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_EQ(f.board.podSpace, Point(4, 4));
    EXPECT_TRUE(f.board.IsPod(Point(4, 4)));
    EXPECT_FALSE(f.board.IsPod(Point(3, 3)));  // no longer the pod space
    // A space holding a pod is no place to spawn or deploy.
    EXPECT_FALSE(f.board.IsSpawnSpace(6, PATH_GROUND, 4, 4));
}

TEST(BoardObjectsTest, PodLaunchAnnouncesItself)
{
    // Whether secretSpace lies on the board decides which voice line is queued; the animation and
    // the alert are the same for both.
    for (bool secret : {false, true}) {
        BoardFixture f;
        f.board.podSpace = Point(3, 3);
        if (secret)
            f.board.secretSpace = Point(0, 0);
        f.board.StartPodIncoming();
        EXPECT_EQ(f.board.flyingAnimations.size(), 1u);
        EXPECT_EQ(f.board.GetSpace(3, 3).alert.GetId(), "Alert_Incoming");
        EXPECT_EQ(f.board.voiceEvents, std::vector<std::string>{secret ? "Secret_Arriving" : "PodDetected"});
    }
    BoardFixture f;
    f.board.podSpace = Point(-1, -1);
    test_support::LogCapture logged;
    f.board.StartPodIncoming();
    EXPECT_EQ(logged.Take(), "Selected Pod Space is invalid\n");
    EXPECT_TRUE(f.board.flyingAnimations.empty());
}

// Teleport(0) handles the first pair of pads. The history holds one unit id for each pad: entry 0
// belongs to (1, 1) and entry 1 to (5, 5), and each names the unit sent to that pad.
TEST(BoardObjectsTest, TeleportersSwapOrWaitAndRefuseBrokenPads)
{
    struct Case {
        const char* name;
        bool partnerEnemy;
        int partnerTerrain;
        size_t queued;
    };
    const Case cases[] = {
        {"empty partner", false, TERRAIN_ROAD, 1},
        {"enemy on partner", true, TERRAIN_ROAD, 1},
        {"partner under water", false, TERRAIN_WATER, 0},
        {"partner is a hole", false, TERRAIN_HOLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameEvents();
        BoardFixture f;
        f.board.AddTeleport(Point(1, 1), Point(5, 5));
        EXPECT_EQ(f.board.GetSpace(1, 1).iTeleport, 1);
        EXPECT_TRUE(f.board.IsDangerous(Point(5, 5)));
        Pawn* mech = f.Mech(Point(1, 1));
        Pawn* enemy = c.partnerEnemy ? f.Unit(6, Point(5, 5)) : nullptr;
        // The terrain changes after the units are placed, so the partner pad is already broken
        // when Teleport looks at it.
        f.board.GetSpace(5, 5).SetTerrain(c.partnerTerrain);
        f.board.Teleport(0);
        // The history names the mech even where the partner is broken and no effect is queued.
        EXPECT_EQ(f.board.teleHistory[1], mech->GetId());
        ASSERT_EQ(f.board.effectQueue.size(), c.queued);
        // A refused teleport leaves the queue empty, so the case must stop before effects[0] is
        // read.
        if (c.queued == 0)
            continue;
        const SkillEffect& e = f.board.effectQueue.effects[0];
        // Each teleport is the move and the glow on both pads; a swap is two of them.
        ASSERT_EQ(e.effect.size(), c.partnerEnemy ? 6u : 3u);
        EXPECT_EQ(e.effect[0].iMoveType, MOVE_TELEPORT);
        // In a swap the first move has no delay, so the second unit leaves at the same time. A
        // lone teleport waits for its move to finish.
        EXPECT_EQ(e.effect[0].fDelay, c.partnerEnemy ? 0.0f : FULL_DELAY);
        if (enemy) {
            EXPECT_EQ(f.board.teleHistory[0], enemy->GetId());
        }
    }
}

TEST(BoardObjectsTest, TheUpdateTeleportsAUnitOnlyOnceWhileItStays)
{
    BoardFixture f;
    f.board.AddTeleport(Point(1, 1), Point(5, 5));
    Pawn* mech = f.Mech(Point(1, 1));
    f.board.Update();
    EXPECT_EQ(f.board.effectQueue.size(), 1u);
    // The rift plays out and in again before the unit stands on the partner pad.
    float delta = g_fFrameDelta;
    // The frame delta is global: it is raised so that 60 updates are enough to play the effect,
    // and restored before the checks so that later tests run at their usual speed.
    g_fFrameDelta = 1.0f;
    for (int frame = 0; frame < 60; ++frame)
        f.board.Update();
    g_fFrameDelta = delta;
    // It arrived on the partner pad, whose history now names it: it stays there.
    EXPECT_EQ(mech->GetSpace(), Point(5, 5));
    // An empty queue after 60 updates shows that the unit is not sent back. Without the history
    // check it would bounce between the pads for as long as it stood on one.
    EXPECT_TRUE(f.board.effectQueue.empty());
    EXPECT_EQ(f.board.teleHistory[1], mech->GetId());
}

TEST(BoardObjectsTest, PopulationIsSharedOutAndNeverNegative)
{
    struct Case {
        int difficulty;
        std::vector<std::string> rows;
        int total;
    };
    // The total depends on the difficulty and not on the number of buildings. Both short rows
    // together hold five buildings, so 500 people make 100 each on average, while 64 buildings get
    // fewer than 8 each.
    const Case cases[] = {
        {0, {"BB.B", "B..B"}, 500},
        {1, {"BB.B", "B..B"}, 1000},
        {3, {"BB.B", "B..B"}, 2000},
        // 64 blocks of health 2 share 500 people: shares of 3 or 4 against shifts of 10 to 24.
        {0, {"BBBBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB"}, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        SetDifficulty(c.difficulty);
        SeedRandom(99);
        BoardFixture f;
        f.Lay(c.rows);
        f.board.DistributePopulation();
        int total = 0;
        std::vector<int> people;
        // Three things must hold together: nobody's share falls to zero, the shares add up to the
        // exact total in spite of the random shifts, and they are not all equal.
        for (const Point& p : f.board.buildings) {
            EXPECT_GT(f.board.GetSpace(p).iPeople, 0) << p.GetString();
            total += f.board.GetSpace(p).iPeople;
            people.push_back(f.board.GetSpace(p).iPeople);
        }
        EXPECT_EQ(total, c.total);
        EXPECT_NE(*std::min_element(people.begin(), people.end()), *std::max_element(people.begin(), people.end()));
    }
    // Difficulty is global, so the last case's value must not leak into the tests that follow.
    SetDifficulty(1);

    BoardFixture f;
    f.Lay({"BBB"});
    f.board.SetPopulated(false, Point(1, 0));
    // With one of three buildings emptied, mode 0 counts the unpopulated one, mode 1 the two
    // populated ones and mode 2 all three.
    EXPECT_EQ(f.board.GetBuildingCount(0), 1);
    EXPECT_EQ(f.board.GetBuildingCount(1), 2);
    EXPECT_EQ(f.board.GetBuildingCount(2), 3);
    EXPECT_EQ(f.board.GetBuildingCount(3), 0);
    // (1, 0) is the one unpopulated building, so the random pick has a single possible answer.
    EXPECT_EQ(f.board.GetRandomBuilding(false), Point(1, 0));
    Point unique = f.board.AddUniqueBuilding("str_solar1");
    EXPECT_TRUE(f.board.IsUniqueBuilding(unique));
    EXPECT_EQ(f.board.GetBuildingCount(1), 1);
}

TEST(BoardObjectsTest, TheFinalBombBeepsFasterThenExplodes)
{
    BoardFixture f;
    Pawn* bomb = f.Unit(1, Point(4, 4), "BigBomb");
    f.Mech(Point(1, 1));
    f.board.StartMechTravel();
    EXPECT_EQ(f.board.travelMode, 1);
    EXPECT_EQ(f.board.bombSpace, bomb->GetSpace());
    EXPECT_TRUE(f.board.beepTracker.running);
    // The bomb belongs to team 1 like a player's unit, yet it stays behind: the mech alone is
    // listed as leaving.
    EXPECT_EQ(f.board.leavingMechs.size(), 1u);

    g_fFrameDelta = 16.0f;  // one second a frame
    // Collects each distinct beep interval in order, so the checks below see the sequence of steps
    // and not the 80 frames.
    std::vector<float> intervals{f.board.beepTracker.duration};
    for (int i = 0; i < 80; ++i) {
        f.board.RenderFinalBomb();
        if (f.board.beepTracker.duration != intervals.back())
            intervals.push_back(f.board.beepTracker.duration);
    }
    ASSERT_GE(intervals.size(), 3u);
    // Each interval is 0.945 times the one before: 1.0 would become 0.945 and then about 0.893.
    // The loop stops short of the last entry because that step is cut off at the 0.15 floor and
    // does not keep the ratio.
    for (size_t i = 1; i + 1 < intervals.size(); ++i)
        EXPECT_NEAR(intervals[i] / intervals[i - 1], 0.945f, 1e-4f);
    EXPECT_FLOAT_EQ(intervals.back(), 0.15f);
    f.board.LockBomb();
    EXPECT_FALSE(f.board.beepTracker.running);

    // A smaller step than before lets two successive frames catch the explosion while it is still
    // growing.
    g_fFrameDelta = 4.0f;
    f.board.Fade(FADE_EXPLODE);
    f.board.RenderFinalBomb();
    float early = f.board.bombExplosionScale;
    f.board.RenderFinalBomb();
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(f.board.bombExplosionScale, early);
    g_fFrameDelta = 1.0f;
}

TEST(BoardObjectsTest, LavaAcidAndCracks)
{
    BoardFixture f;
    f.board.SetLava(Point(2, 2), true);
    EXPECT_EQ(f.board.GetTerrain(Point(2, 2)), TERRAIN_WATER);
    f.board.SetAcid(Point(2, 2), true);
    EXPECT_FALSE(f.board.IsAcid(Point(2, 2)));
    // Writing the state directly sets the space alight without the rules of SetFire, so the test
    // is about what SetAcid does to an existing fire.
    f.board.GetSpace(3, 3).state.fire = 1;
    f.board.SetAcid(Point(3, 3), true);
    EXPECT_TRUE(f.board.IsAcid(Point(3, 3)));
    EXPECT_FALSE(f.board.IsFire(Point(3, 3)));

    // The cave border: cracks anywhere, tentacles only on the named pieces.
    f.board.caveTiles.resize(16);
    // Tile 5 alone gets an id that qualifies for a tentacle, so the random choice in Crack(1) is
    // forced.
    for (size_t i = 0; i < 16; ++i)
        f.board.caveTiles[i].id = i == 5 ? "end" : "x" + std::to_string(i);
    f.board.Crack(1);
    EXPECT_TRUE(f.board.caveTiles[5].tentacle);
    f.board.Crack(1);  // no candidate left: nothing happens
    int cracked = 0;
    // Fifteen calls must give fifteen cracked tiles, so no call may pick a tile twice. The
    // sixteenth tile is the one the tentacle took.
    for (int i = 0; i < 15; ++i)
        f.board.Crack(0);
    for (const LavaTile& tile : f.board.caveTiles)
        cracked += tile.cracked ? 1 : 0;
    EXPECT_EQ(cracked, 15);
}
