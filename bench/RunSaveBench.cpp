// Writing the run save at a save request (game event 13) in the middle of a battle: the sample
// run's first island, a region's battle deployed and in its first player turn, with the whole text
// of "saveData.lua" (the run, the islands and regions with the prepared battles, the squad, the
// battle's board and units) built on the main thread. Reports the text's size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "bench/support/BenchRunContext.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "game/units/PawnFactory.h"

namespace {

struct Run {
    Run()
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
        // Frames of a quarter of a second: without a frame time no animation, banner or zoom ever
        // ends and the battle never reaches its player turn.
        g_fFrameDelta = 4.0f;
        SetSetting("no_confirm", 1);
        SeedRandom(7);
        std::vector<std::shared_ptr<Pilot>> pilots;
        for (int i = 0; i < 3; ++i)
            pilots.push_back(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"));
        map = std::make_unique<GameMap>(g_ActiveLua);
        map->StartNewGame(Squad({"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech"}, pilots));
        map->ChooseIsland(0);
        for (int r = 0; r < GameMap::kRegionCount; ++r) {
            if (map->OpenRegion(r)) {
                map->GetRegion(r)->Deploy();
                break;
            }
        }
        for (int frame = 0; frame < 20000; ++frame) {
            UpdateGameEvents();
            map->Update();
            BoardPlayer* b = map->GetActiveBattle();
            if (!b)
                continue;
            if (b->iState == PHASE_DEPLOYMENT && !b->IsBannerShowing() && !b->deployZone.empty()) {
                for (int id = 0; id < 3 && !b->board->AllMechsPlaced(); ++id) {
                    b->iDeployStep = id;
                    for (const Point& p : b->deployZone)
                        if (!b->board->IsPawnSpace(p) && b->PlaceMech(p))
                            break;
                }
                b->ConfirmDeployment();
            } else if (b->iState == PHASE_PLAYER && GameEventFired(EVENT_SAVE)) {
                break;
            }
        }
        if (!map->GetActiveBattle() || map->GetActiveBattle()->iState != PHASE_PLAYER)
            std::fprintf(stderr, "the benchmark run did not reach a player turn (battle %s, phase %d)\n",
                         map->GetActiveBattle() ? "running" : "none",
                         map->GetActiveBattle() ? map->GetActiveBattle()->iState : -1);
    }
    std::unique_ptr<GameMap> map;
};

Run& TheRun()
{
    static Run run;
    return run;
}

void BM_RunSaveAtSaveRequest(benchmark::State& state)
{
    GameMap& map = *TheRun().map;
    size_t size = 0;
    for (auto _ : state) {
        std::string text = map.SaveGameData(false);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RunSaveAtSaveRequest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
