// Grid search on a mission-sized board: every space of an 8 x 8 board searched as a start, the
// way the enemy planner and the move preview ask for distances after every change to the board.
#include <benchmark/benchmark.h>

#include "bench/support/BenchRunContext.h"
#include "game/board/Board.h"

namespace {
void LayMissionBoard(Board& board)
{
    board.width = 8;
    board.height = 8;
    board.ResetBoard();
    const char* rows[8] = {"..M.....", ".W...B..", ".W..MM..", "....B...",
                           "B..H....", "..F...W.", ".....MW.", "..B....."};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int t = TERRAIN_ROAD;
            switch (rows[y][x]) {
            case 'M': t = TERRAIN_MOUNTAIN; break;
            case 'W': t = TERRAIN_WATER; break;
            case 'B': t = TERRAIN_BUILDING; break;
            case 'H': t = TERRAIN_HOLE; break;
            case 'F': t = TERRAIN_FOREST; break;
            default: break;
            }
            board.GetSpace(x, y).SetTerrain(t);
        }
    }
}

void BM_GridSearchFromEverySpace(benchmark::State& state)
{
    BenchRunContext();
    Board board{g_ActiveLua};
    LayMissionBoard(board);
    int pathType = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Every damage empties the cache, so a planning pass starts cold.
        board.ClearCache();
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                benchmark::DoNotOptimize(board.GetReachable(Point(x, y), 4, pathType));
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_GridSearchFromEverySpace)->Arg(PATH_GROUND)->Arg(PATH_FLYER)->Arg(PATH_MASSIVE);

void BM_PathsBetweenCorners(benchmark::State& state)
{
    BenchRunContext();
    Board board{g_ActiveLua};
    LayMissionBoard(board);
    for (auto _ : state) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                benchmark::DoNotOptimize(board.GetPath(Point(x, y), Point(7 - x, 7 - y), PATH_GROUND));
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PathsBetweenCorners);
}

BENCHMARK_MAIN();
