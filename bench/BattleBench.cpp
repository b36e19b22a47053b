// One whole battle, headless and without pacing: the sample mission that holds the quarry for
// three turns (mission set-up, deployment, the rockfall environment, spawning, the enemies' turns
// and their queued shots, the turn limit and the end of the battle), driven frame by frame with
// the player ending every turn at once (without the question about units that could still act).
// The speed setting removes every pause; each frame is a quarter of a second, short enough that
// the board's per-frame steps (one unit's turn effect a frame) never look like a stuck board to
// the battle's busy watchdog. A battle that trips the watchdog, does not end or is not won fails
// the benchmark. Reports the frames and the script function calls that one battle costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include <lua.hpp>

#include "bench/support/BenchRunContext.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"
#include "bench/support/SampleSetup.h"

namespace {

long long g_scriptCalls = 0;
constexpr int kMaxFrames = 20000;

void CountCall(lua_State*, lua_Debug*) { ++g_scriptCalls; }

struct Scripts {
    Scripts()
    {
        if (chdir(VORNHOLT_GAME_DIR) != 0)
            std::fprintf(stderr, "cannot enter %s\n", VORNHOLT_GAME_DIR);
        BenchRunContext();
        if (g_ActiveLua.Init())
            std::fprintf(stderr, "the sample scripts failed: %s\n", g_ActiveLua.GetLastError().c_str());
        GetPawnFactory().SetLua(g_ActiveLua);
        GetProfileTable().SetLua(g_ActiveLua);
        LoadTextTables();
        Board::LoadAllMaps();
        InitGameEvents();
        SetSetting("speed", 1300);
        SetSetting("no_confirm", 1);
    }
};

// Plays one battle; returns the frames it took, or -1 with the reason when it went wrong.
int PlayBattle(std::string& failure)
{
    BoardPlayer battle{g_ActiveLua};
    battle.StartMission(0, 1, "Mission_Hold", "");
    battle.AddSquad(bench_support::SampleSquad());
    battle.BeginBattle();
    int frames = 0;
    for (; frames < kMaxFrames && battle.iState != PHASE_LEFT; ++frames) {
        UpdateGameEvents();
        battle.Update();
        if (battle.bBusyWatchdog && failure.empty())
            failure = "the board stayed busy (state " + std::to_string(battle.board->GetBusyState()) +
                      ") until the watchdog fired at frame " + std::to_string(frames);
        if (battle.iState == PHASE_DEPLOYMENT && !battle.IsBannerShowing() && !battle.deployZone.empty()) {
            for (int id = 0; id < 3 && !battle.board->AllMechsPlaced(); ++id) {
                battle.iDeployStep = id;
                for (const Point& p : battle.deployZone)
                    if (!battle.board->IsPawnSpace(p) && battle.PlaceMech(p))
                        break;
            }
            battle.ConfirmDeployment();
        } else if (battle.iState == PHASE_PLAYER && !battle.IsBannerShowing()) {
            battle.EndTurnPressed();
        }
    }
    if (failure.empty() && battle.iState != PHASE_LEFT)
        failure = "the battle did not end within " + std::to_string(kMaxFrames) + " frames";
    if (failure.empty() && battle.victory != VICTORY_WON)
        failure = "the battle ended with " + std::to_string(battle.victory);
    battle.board->DetachPawns();
    GetPawnFactory().DeleteAllPawns({});
    return failure.empty() ? frames : -1;
}

void BM_WholeBattleNoPacing(benchmark::State& state)
{
    static Scripts scripts;
    float savedDelta = g_fFrameDelta;
    g_fFrameDelta = 4.0f;
    long long frames = 0;
    g_scriptCalls = 0;
    lua_sethook(g_ActiveLua.GetState(), &CountCall, LUA_MASKCALL, 0);
    for (auto _ : state) {
        SeedRandom(1234);
        Pawn::ResetIdCounter();
        std::string failure;
        int played = PlayBattle(failure);
        if (played < 0) {
            state.SkipWithError(failure.c_str());
            break;
        }
        frames += played;
    }
    lua_sethook(g_ActiveLua.GetState(), nullptr, 0, 0);
    g_fFrameDelta = savedDelta;
    double n = static_cast<double>(state.iterations());
    state.counters["frames_per_battle"] = static_cast<double>(frames) / n;
    state.counters["script_calls_per_battle"] = static_cast<double>(g_scriptCalls) / n;
}
BENCHMARK(BM_WholeBattleNoPacing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
