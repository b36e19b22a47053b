#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>

#include "game/board/Board.h"
#include "tests/game/board/BoardTestSupport.h"
#include "support/LogCapture.h"

// Distances from (0, 0) across a strip of every terrain, per path type.
TEST(GridSearchTest, CostsPerPathType)
{
    struct Case {
        const char* name;
        int pathType;
        Point target;
        int expected;
    };
    // Row 0: road, water, road; row 1 a mountain wall with one gap at x 4; holes at (2, 2).
    const std::vector<std::string> layout = {
        ".W......",
        "MMMM.MMM",
        "..H.....",
    };
    const Case cases[] = {
        {"ground stops at water", PATH_GROUND, Point(2, 0), INT_MAX},
        {"massive wades", PATH_MASSIVE, Point(2, 0), 2},
        {"flyer crosses water", PATH_FLYER, Point(2, 0), 2},
        {"flyer crosses mountains", PATH_FLYER, Point(0, 2), 2},
        {"ground goes round the mountains", PATH_GROUND, Point(0, 2), INT_MAX},
        {"roadrunner stops at mountains", PATH_ROADRUNNER, Point(0, 2), INT_MAX},
        {"burrower tunnels", PATH_BURROWER, Point(0, 2), 2},
        {"phasing cannot enter a mountain", PATH_PHASING, Point(0, 2), INT_MAX},
        {"projectile crosses water", PATH_PROJECTILE, Point(3, 0), 3},
        {"massive, a hole is no floor", PATH_MASSIVE, Point(2, 2), INT_MAX},
    };
    for (const Case& c : cases) {
        BoardFixture f(8, 3);
        f.Lay(layout);
        f.board.FillDijkstra(c.pathType, 20, Point(0, 0));
        EXPECT_EQ(f.board.GetDistance(Point(0, 0), c.target, c.pathType), c.expected) << c.name;
    }
    // Past the water, ground units go round the wall through its gap; the hole cuts the way on.
    BoardFixture f(8, 3);
    f.Lay(layout);
    f.board.FillDijkstra(PATH_GROUND, 20, Point(2, 0));
    EXPECT_EQ(f.board.GetDistance(Point(2, 0), Point(3, 2), PATH_GROUND), 5);
    EXPECT_EQ(f.board.GetDistance(Point(2, 0), Point(0, 2), PATH_GROUND), INT_MAX);
}

namespace {
// An open 4 x 4 grid whose space (2, 0) is expensive to enter.
class CostlyGrid : public GridSearchable {
public:
    Point GetSize() const override { return Point(4, 4); }
    bool IsValid(int x, int y) const override { return x >= 0 && y >= 0 && x < 4 && y < 4; }
    bool CanEnter(int x, int y, int) const override { return IsValid(x, y); }
    int GetEnterCost(int x, int y, int) const override { return (x == 2 && y == 0) ? 1000 : 1; }
};
}

TEST(GridSearchTest, FirstStepAlwaysCostsOneAndBuildingsCostProjectilesMore)
{
    CostlyGrid grid;
    grid.FillDijkstra(PATH_PROJECTILE, 2000, Point(1, 0));
    grid.FillDijkstra(PATH_PROJECTILE, 2000, Point(0, 0));
    EXPECT_EQ(grid.GetDistance(Point(1, 0), Point(2, 0), PATH_PROJECTILE), 1);
    EXPECT_EQ(grid.GetDistance(Point(0, 0), Point(2, 0), PATH_PROJECTILE), 1001);
    EXPECT_EQ(grid.GetDistance(Point(0, 0), Point(3, 0), PATH_PROJECTILE), 5);

    BoardFixture f;
    f.Lay({"..B", "...", "..."});
    EXPECT_EQ(f.board.GetEnterCost(2, 0, PATH_PROJECTILE), 1000);
    EXPECT_EQ(f.board.GetEnterCost(2, 0, PATH_GROUND), 1);
    EXPECT_EQ(f.board.GetEnterCost(0, 0, PATH_PROJECTILE), 1);
}

TEST(GridSearchTest, CacheFillsOnMissAndAnswersFromAnyEarlierSearch)
{
    BoardFixture f;
    std::string out = test_support::Captured([&] { EXPECT_EQ(f.board.GetDistance(Point(0, 0), Point(3, 4), PATH_GROUND), INT_MAX); });
    // A miss fills a limit-5 search: spaces 7 steps away are beyond it.
    EXPECT_NE(out.find("Dijkstra cache didn't hit, adding\n"), std::string::npos);
    EXPECT_EQ(f.board.GetDistance(Point(0, 0), Point(1, 3), PATH_GROUND), 4);

    BoardFixture g;
    g.Lay({".W", ".."});
    g.board.GetReachable(Point(0, 0), 3, PATH_FLYER);
    out = test_support::Captured([&] { EXPECT_EQ(g.board.GetDistance(Point(0, 0), Point(1, 0), PATH_GROUND), 1); });
    // The flyer search answers for the ground question: no new search, no log line.
    EXPECT_EQ(out, "");
}

TEST(GridSearchTest, ReachableSetsAndPaths)
{
    BoardFixture f;
    f.Lay({"....", ".M..", "....", "...."});
    EXPECT_TRUE(f.board.GetReachable(Point(-1, 0), 3, PATH_GROUND).empty());
    PointList reach = f.board.GetReachable(Point(0, 0), 2, PATH_GROUND);
    // Point order, x then y; the start itself is reached at 0; the mountain is not.
    EXPECT_EQ(reach, (PointList{Point(0, 0), Point(0, 1), Point(0, 2), Point(1, 0), Point(2, 0)}));

    EXPECT_TRUE(f.board.GetPath(Point(0, 0), Point(0, 0), PATH_GROUND).empty());
    EXPECT_EQ(f.board.GetPath(Point(0, 0), Point(1, 0), PATH_GROUND), (PointList{Point(0, 0), Point(1, 0)}));
    PointList around = f.board.GetPath(Point(0, 1), Point(2, 1), PATH_GROUND);
    ASSERT_EQ(around.size(), 5u);
    EXPECT_EQ(around.front(), Point(0, 1));
    EXPECT_EQ(around.back(), Point(2, 1));
    for (const Point& p : around)
        EXPECT_NE(p, Point(1, 1));

    // The goal may hold a unit that blocks it: the path still ends there.
    Pawn* enemy = f.Unit(6, Point(3, 3));
    ASSERT_EQ(enemy->GetSpace(), Point(3, 3));
    PointList toUnit = f.board.GetPath(Point(0, 3), Point(3, 3), PATH_GROUND);
    ASSERT_FALSE(toUnit.empty());
    EXPECT_EQ(toUnit.back(), Point(3, 3));
    // A unit the path cannot reach gives an empty path.
    f.Lay({"..M.", ".M..", "M...", "...."});
    EXPECT_TRUE(f.board.GetPath(Point(0, 0), Point(3, 3), PATH_GROUND).empty());
}

TEST(GridSearchTest, WallsAreSeenFromBothSidesAndOnlyStopWalkers)
{
    BoardFixture f;
    f.board.SetWall(true, Point(2, 2), DIR_RIGHT);
    EXPECT_TRUE(f.board.IsWall(2, 2, DIR_RIGHT, PATH_GROUND));
    EXPECT_TRUE(f.board.IsWall(3, 2, DIR_LEFT, PATH_GROUND));
    EXPECT_TRUE(f.board.IsWall(3, 2, DIR_NONE, PATH_GROUND));
    EXPECT_FALSE(f.board.IsWall(2, 2, DIR_RIGHT, PATH_FLYER));
    EXPECT_FALSE(f.board.IsWall(2, 2, DIR_RIGHT, PATH_PROJECTILE));
    EXPECT_FALSE(f.board.IsWall(2, 2, DIR_UP, PATH_GROUND));
    f.board.FillDijkstra(PATH_GROUND, 10, Point(2, 2));
    EXPECT_EQ(f.board.GetDistance(Point(2, 2), Point(3, 2), PATH_GROUND), 3);
    f.board.FillDijkstra(PATH_FLYER, 10, Point(2, 2));
    EXPECT_EQ(f.board.GetDistance(Point(2, 2), Point(3, 2), PATH_FLYER), 1);
}

TEST(GridSearchTest, PhasingPassesFriendsButNotEnemies)
{
    BoardFixture f;
    f.Unit(1, Point(1, 1));
    f.Unit(6, Point(2, 2));
    EXPECT_FALSE(f.board.IsBlocked(Point(1, 1), PATH_PHASING));
    EXPECT_TRUE(f.board.IsBlocked(Point(2, 2), PATH_PHASING));
    EXPECT_TRUE(f.board.IsBlocked(Point(1, 1), PATH_GROUND));
    EXPECT_TRUE(f.board.IsBlocked(Point(8, 0), PATH_FLYER));
}

TEST(GridSearchTest, StraightWalksAndStraightReach)
{
    BoardFixture f;
    f.Lay({"....", "..M.", "....", "...."});
    EXPECT_EQ(f.board.GetSimplePath(Point(0, 0), Point(2, 0)), (PointList{Point(0, 0), Point(1, 0), Point(2, 0)}));
    // One turn: first along x, then down.
    EXPECT_EQ(f.board.GetSimplePath(Point(0, 0), Point(3, 2)),
              (PointList{Point(0, 0), Point(1, 0), Point(2, 0), Point(3, 0), Point(3, 1), Point(3, 2)}));
    EXPECT_TRUE(f.board.GetSimplePath(Point(0, 0), Point(0, 0)).empty());
    EXPECT_TRUE(f.board.GetSimplePath(Point(0, 0), Point(9, 9)).empty());

    PointList reach = f.board.GetSimpleReachable(2, false, Point(2, 3));
    // Up: (2, 2), then the mountain at (2, 1) is appended as the stop (steps 1 < 2); the other
    // directions run their two steps; the board's edge is no stop to append.
    EXPECT_EQ(reach, (PointList{Point(2, 2), Point(2, 1), Point(3, 3), Point(4, 3), Point(2, 4), Point(2, 5),
                                Point(1, 3), Point(0, 3)}));
}
