// Writing and reading the map table of a full 8 x 8 board: every space carries something (terrain,
// health, fire, items, people), there are zones, tags, spawn blocks and a queued spawn. The text is
// what a map file or the battle save holds; reading runs it as data in the map environment.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchRunContext.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"

namespace {
// Fills one board with fixed content, turns it into Lua table text and loads that text back
// through the shared map environment, timing the write, the read and both together. Setup owns the
// source board and is built outside the timed loops. The load benchmarks read into a second board,
// so the source is the same on each pass. The text travels as a global named bench_map, a name
// that Save and the loaders must agree on.
struct Setup {
    // The benchmark's run context, bound before the board is made.
    RunContext& run = BenchRunContext();
    // Members are initialised in declaration order, so this has to stay below run.
    Board board{g_ActiveLua};

    Setup()
    {
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        const int terrains[] = {TERRAIN_BUILDING, TERRAIN_MOUNTAIN, TERRAIN_FOREST, TERRAIN_SAND, TERRAIN_ICE,
                                TERRAIN_WATER,    TERRAIN_RUBBLE,   TERRAIN_ROAD};
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                BoardSpace& s = board.GetSpace(x, y);
                // The diagonals cycle through the eight terrains, so each lands on eight spaces:
                // (1, 7) gives 8 % 8 = 0, a building, and (3, 4) gives 7, a road.
                s.SetTerrain(terrains[(x + y) % 8]);
                if (s.GetTerrain() == TERRAIN_BUILDING) {
                    s.SetHealth(ValueBar(1, 2));
                    s.iPeople = 40 + x;
                } else if (s.GetTerrain() == TERRAIN_ROAD) {
                    s.state.fire = 1;
                    s.state.item = "Item_Mine";
                    s.iLooper = 0;
                }
                // True for nine spaces, such as (2, 3) with product 6 and (4, 4) with 16.
                if ((x * y) % 5 == 1)
                    s.sCustom = "custom_tile.png";
            }
        }
        board.RecountBuildings();
        for (const char* zone : {"deployment", "enemy", "satellite"}) {
            board.AddZone(zone);
            // 3 and 8 share no factor, so y runs 0, 3, 6, 1, 4, 7, 2, 5 and no point repeats
            // within a zone.
            for (int i = 0; i < 8; ++i)
                board.AddZonePoint(zone, Point(i, (i * 3) % 8));
        }
        board.AddTag("generic");
        // The inner quotes have to be escaped in the written text, or the Lua string would end
        // early.
        board.AddTag("bench \"quoted\" tag");
        board.BlockSpawn(Point(6, 6), BLOCKED_PERM);
        board.mapName = "bench_map";
    }

    std::string Save(bool battle)
    {
        LuaWriter w;
        w.BeginTable("bench_map");
        board.SaveMapTable(w, battle);
        w.EndTable();
        return w.text;
    }
};

void BM_SaveMapTable(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        std::string text = setup.Save(state.range(0) != 0);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(state.range(0) ? "battle save" : "map file");
}
BENCHMARK(BM_SaveMapTable)->Arg(0)->Arg(1);

void BM_LoadMapTable(benchmark::State& state)
{
    Setup setup;
    std::string text = setup.Save(state.range(0) != 0);
    LuaEnv& env = Board::GetMapEnv();
    env.Init();
    Board board{g_ActiveLua};
    for (auto _ : state) {
        env.RunDataString(text, "bench map");
        // Declared inside the loop, so it is destroyed before the next run and before the
        // environment is closed.
        LuaTable table;
        table.Assign(env.GetGlobal("bench_map"));
        board.LoadMapTable(table);
        benchmark::DoNotOptimize(board.buildings.size());
    }
    state.SetLabel(state.range(0) ? "battle save" : "map file");
    env.Close();
}
BENCHMARK(BM_LoadMapTable)->Arg(0)->Arg(1);

void BM_MapTableRoundTrip(benchmark::State& state)
{
    Setup setup;
    LuaEnv& env = Board::GetMapEnv();
    env.Init();
    Board board{g_ActiveLua};
    for (auto _ : state) {
        std::string text = setup.Save(false);
        env.RunDataString(text, "bench map");
        LuaTable table;
        table.Assign(env.GetGlobal("bench_map"));
        board.LoadMapTable(table);
        benchmark::DoNotOptimize(board.buildings.size());
    }
    env.Close();
}
BENCHMARK(BM_MapTableRoundTrip);
}  // namespace

BENCHMARK_MAIN();
