#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "tests/game/board/BoardTestSupport.h"
#include "support/LogCapture.h"

namespace {

// Queues n enemies without a space and answers where they went.
PointList QueueEnemies(BoardFixture& f, int n)
{
    for (int i = 0; i < n; ++i) {
        f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
        f.units.back()->SetId(500 + i);
        f.units.back()->state.health = ValueBar(2, 2);
        f.board.SpawnPawn(f.units.back().get());
    }
    return f.board.spawnPoints;
}

std::string Quiet(const std::function<void()>& step)
{
    test_support::LogCapture logged;
    step();
    return logged.Take();
}

}  // namespace

TEST(BoardSpawningTest, AFixedSeedRepeatsTheSameSpawnsAndEverythingEmergesAtTurnZero)
{
    PointList first;
    for (int run = 0; run < 2; ++run) {
        SeedRandom(1234);
        BoardFixture f;
        f.Lay({"........", "........", ".....M..", "......W.", "........", ".......F", "........", "........"});
        PointList points = QueueEnemies(f, 4);
        ASSERT_EQ(points.size(), 4u);
        for (const Point& p : points) {
            // The default enemy zone: the three rightmost columns, rows 2 to 5, on open ground.
            EXPECT_GE(p.x, 5);
            EXPECT_GE(p.y, 2);
            EXPECT_LE(p.y, 5);
            EXPECT_EQ(f.board.GetTerrain(p), TERRAIN_ROAD);
        }
        // No two queued enemies share a space, and each space is marked.
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                EXPECT_NE(points[i], points[j]);
        EXPECT_EQ(f.board.spawnMarkers, points);
        EXPECT_TRUE(f.board.IsSpawning(points[0]));
        if (run == 0)
            first = points;
        else {
            EXPECT_EQ(points, first);
        }

        f.board.StartSpawning();
        EXPECT_TRUE(f.board.spawnQueue.empty());
        EXPECT_TRUE(f.board.spawnsStarted);
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(f.board.GetPawn(points[i]), f.units[i].get());
        // The emergence index returns to -1 at the next step.
        EXPECT_EQ(f.board.EmergeEnemies(false, false), nullptr);
        EXPECT_EQ(f.board.emergingIndex, -1);
    }
}

TEST(BoardSpawningTest, ForestAtTurnZeroAndEmergencyPlacementLater)
{
    BoardFixture f(6, 6);
    // Every space of the enemy zone is forest: at turn 0 a forest space is taken and cleared.
    f.Lay({"......", "......", "...FFF", "...FFF", "...FFF", "...FFF"});
    f.board.zones["enemy"] = PointList{Point(3, 2), Point(4, 2), Point(5, 5)};
    f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
    Point p = f.board.FindSpawnSpace(f.units.back().get());
    EXPECT_TRUE(p == Point(3, 2) || p == Point(4, 2) || p == Point(5, 5)) << p.GetString();
    EXPECT_EQ(f.board.GetTerrain(p), TERRAIN_ROAD);

    // After turn 0 forest is refused: the emergency scan takes the rightmost column with a space.
    f.board.turn = 2;
    f.board.zones["enemy"] = PointList{Point(3, 3)};
    std::string out = Quiet([&] { p = f.board.FindSpawnSpace(f.units.back().get()); });
    EXPECT_NE(out.find("Emergency placement engaged"), std::string::npos);
    // The rightmost column with a usable space is the last one, above its forest.
    EXPECT_EQ(p.x, 5);
    EXPECT_LE(p.y, 1);

    // Nowhere at all.
    BoardFixture full(2, 2);
    full.Lay({"MM", "MM"});
    out = Quiet([&] { p = full.board.FindSpawnSpace(f.units.back().get()); });
    EXPECT_NE(out.find("Failed to find somewhere to put unit"), std::string::npos);
    EXPECT_EQ(p, Point(-1, -1));
}

TEST(BoardSpawningTest, ABlockedEmergenceHurtsTheBlockerAndStaysQueued)
{
    struct Case {
        bool burrows;
        int health;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.burrows ? "burrowing squad" : "plain squad");
        ResetGameEvents();
        ClearTriggeredVoiceEvents();
        ClearPassiveSkills();
        SetPassiveSkill("Passive_Burrows", c.burrows);
        BoardFixture f;
        f.board.turn = 2;
        f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
        Pawn* enemy = f.units.back().get();
        enemy->state.health = ValueBar(2, 2);
        f.board.QueueSpawn(enemy, Point(6, 3));
        Pawn* mech = f.Mech(Point(6, 3));
        f.board.StartSpawning();
        EXPECT_EQ(f.board.emergingIndex, 0);
        EXPECT_EQ(f.board.EmergeEnemies(true, false), nullptr);
        EXPECT_EQ(mech->GetHealth(), c.health);
        EXPECT_EQ(f.board.spawnQueue.size(), 1u);
        EXPECT_EQ(f.board.emergingIndex, 1);
        EXPECT_EQ(f.board.effectQueue.size(), 1u);  // the one-second pause
        bool named = false;
        for (const TriggeredVoiceEvent& v : GetTriggeredVoiceEvents())
            named = named || (v.id == "Emerge_FailedMech" && v.pawn1 == mech->GetId());
        EXPECT_TRUE(named);
        UpdateGameEvents();
        EXPECT_EQ(GetGameEventCount(EVENT_EMERGE_BLOCKED), 1);

        // Once the space is free the enemy emerges at the next start.
        mech->SetSpace(1, 1);
        f.board.StartSpawning();
        EXPECT_EQ(f.board.EmergeEnemies(false, false), enemy);
        EXPECT_EQ(f.board.GetPawn(Point(6, 3)), enemy);
        EXPECT_TRUE(f.board.spawnQueue.empty());
    }
    ClearPassiveSkills();
}

TEST(BoardSpawningTest, BlocksZonesAndDeployment)
{
    BoardFixture f;
    f.board.BlockSpawn(Point(6, 2), BLOCKED_PERM);
    f.board.BlockSpawn(Point(6, 3), BLOCKED_TEMP);
    f.board.SetDangerous(Point(6, 4));
    EXPECT_FALSE(f.board.IsSpawnSpace(6, PATH_GROUND, 6, 2));
    EXPECT_FALSE(f.board.IsSpawnSpace(6, PATH_GROUND, 6, 3));
    EXPECT_FALSE(f.board.IsSpawnSpace(6, PATH_GROUND, 6, 4));
    f.board.OnTurnPhase(TEAM_PLAYER);
    EXPECT_FALSE(f.board.IsSpawnSpace(6, PATH_GROUND, 6, 2));
    EXPECT_TRUE(f.board.IsSpawnSpace(6, PATH_GROUND, 6, 3));
    EXPECT_TRUE(f.board.IsSpawnSpace(6, PATH_GROUND, 6, 4));

    // A map's enemy zone replaces the default; another name has no default.
    EXPECT_EQ(f.board.GetZone("enemy").size(), 12u);
    EXPECT_TRUE(f.board.GetZone("deployment").empty());
    f.board.AddZonePoint("enemy", Point(4, 4));
    EXPECT_EQ(f.board.GetZone("enemy"), PointList{Point(4, 4)});

    // Without a deployment zone: columns 1 to 3 between the edge rows.
    PointList zone = f.board.GetDeploymentZone(false);
    EXPECT_EQ(zone.size(), 18u);
    EXPECT_EQ(zone.front(), Point(1, 1));
    // A zone of two usable points is widened column by column (1, then 2 ...) past three.
    f.Lay({"........", "MMMMMMMM", "........", "........", "........", "........", "........", "........"});
    f.board.AddZonePoint("deployment", Point(5, 0));
    f.board.AddZonePoint("deployment", Point(6, 0));
    f.board.AddZonePoint("deployment", Point(7, 1));  // a mountain: dropped
    zone = f.board.GetDeploymentZone(false);
    ASSERT_GE(zone.size(), 4u);
    EXPECT_EQ(zone[0], Point(5, 0));
    EXPECT_EQ(zone[1], Point(6, 0));
    EXPECT_EQ(zone[2], Point(1, 0));
    // A mech standing in the zone keeps its space in it.
    Pawn* mech = f.Mech(Point(5, 0));
    EXPECT_EQ(f.board.GetDeploymentZone(false)[0], Point(5, 0));
    EXPECT_EQ(f.board.GetDeployLocScore(Point(5, 0)), -10);

    // Mechs left off the board are placed on a candidate, each candidate used once.
    mech->SetSpace(-1, -1);
    EXPECT_FALSE(f.board.AllMechsPlaced());
    f.board.PlaceMissingMechs(PointList{Point(2, 2)});
    EXPECT_EQ(mech->GetSpace(), Point(2, 2));
    EXPECT_TRUE(f.board.AllMechsPlaced());
}

TEST(BoardSpawningTest, UpdateDropsSpawnsOnWaterAndMarksTheRest)
{
    BoardFixture f;
    f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
    f.board.QueueSpawn(f.units.back().get(), Point(6, 2));
    f.units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "TestUnit"));
    f.board.QueueSpawn(f.units.back().get(), Point(6, 4));
    f.board.spawnMarkers.clear();
    f.board.SetTerrain(Point(6, 2), TERRAIN_WATER);
    f.board.Update();
    EXPECT_EQ(f.board.spawnPoints, PointList{Point(6, 4)});
    EXPECT_EQ(f.board.spawnQueue.size(), 1u);
    EXPECT_TRUE(f.board.GetSpace(6, 4).bEmerging);
    EXPECT_FALSE(f.board.GetSpace(6, 2).bEmerging);
    // Clearing a space drops its queued spawn.
    f.board.ClearSpace(Point(6, 4));
    EXPECT_TRUE(f.board.spawnQueue.empty());
    EXPECT_FALSE(f.board.IsSpawning(Point(6, 4)));
}
