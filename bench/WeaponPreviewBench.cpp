// The weapon preview as the player sweeps the cursor over the board: one sample weapon, aimed from
// a mech's space at every space of an 8 x 8 mission board in turn, builds its effect through its
// script and marks the preview. Reports the script calls that one effect build costs. Headless:
// the real scripts and the real board, nothing drawn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "bench/support/BenchRunContext.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"
#include "game/units/PawnFactory.h"

namespace {

const char* const kWeapons[] = {"Prime_Ramfist", "Ranged_Railbolt", "Science_Lobber", "ScuttlerAtk1"};

struct Scripts {
    Scripts()
    {
        if (chdir(VORNHOLT_GAME_DIR) != 0)
            std::fprintf(stderr, "cannot enter %s\n", VORNHOLT_GAME_DIR);
        BenchRunContext();
        if (g_ActiveLua.Init())
            std::fprintf(stderr, "the sample scripts failed: %s\n", g_ActiveLua.GetLastError().c_str());
        GetPawnFactory().SetLua(g_ActiveLua);
    }
};

void LayBoard(Board& board)
{
    board.width = 8;
    board.height = 8;
    board.ResetBoard();
    board.GetSpace(3, 1).SetTerrain(TERRAIN_MOUNTAIN);
    board.GetSpace(6, 3).SetTerrain(TERRAIN_BUILDING);
    board.GetSpace(1, 5).SetTerrain(TERRAIN_WATER);
    board.GetSpace(5, 6).SetTerrain(TERRAIN_MOUNTAIN);
}

void BM_WeaponPreviewOverTheBoard(benchmark::State& state)
{
    static Scripts scripts;
    const char* id = kWeapons[state.range(0)];
    Board board{g_ActiveLua};
    LayBoard(board);
    // The scripts see the board, as they do in a battle.
    g_ActiveLua.CallFunction<void>("SetBoard", &board);
    Skill weapon(g_ActiveLua, &board, TEAM_PLAYER, id);
    weapon.SetOwnerId(0);
    const Point origin(3, 4);

    // Warm: the static properties are read once per load of the scripts, not per build.
    weapon.CalculateEffect(origin, Point(3, 3));
    ResetWeaponScriptCalls();
    long long builds = 0;
    for (auto _ : state) {
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                if (weapon.CalculateEffect(origin, Point(x, y)))
                    ++builds;
                weapon.MarkEffect(false, false);
            }
        }
        // The board drops its previews every frame.
        board.arcPreviews.clear();
        board.previewMoves.clear();
    }
    state.counters["builds_per_sweep"] = static_cast<double>(builds) / static_cast<double>(state.iterations());
    state.counters["script_calls_per_build"] =
        builds ? static_cast<double>(GetWeaponScriptCalls()) / static_cast<double>(builds) : 0.0;
    state.SetItemsProcessed(state.iterations() * 64);
    g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
}
BENCHMARK(BM_WeaponPreviewOverTheBoard)->DenseRange(0, 3)->ArgName("weapon");

}  // namespace

BENCHMARK_MAIN();
