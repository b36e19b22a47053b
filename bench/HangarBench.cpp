// Opening the new-run hangar with every squad unlocked: the catalogue of mech options with its
// preview units, the three pilots, the sixteen squads with their units and the selection of the
// profile's squad. Each opening deletes the previous opening's units first, so the measurement
// also shows that the registry does not grow. Reports the units the hangar holds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Utilities/FontControl.h"
#include "bench/support/BenchRunContext.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/board/GameEvents.h"
#include "game/hangar/Hangar.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"

namespace {

struct Setup {
    Setup()
    {
        // A user folder of its own, so that the benchmark never touches the player's profiles.
        home = std::filesystem::temp_directory_path() / ("vornholt_hangar_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        if (chdir(VORNHOLT_GAME_DIR) != 0)
            std::fprintf(stderr, "cannot enter %s\n", VORNHOLT_GAME_DIR);
        BenchRunContext();
        if (g_ActiveLua.Init())
            std::fprintf(stderr, "the sample scripts failed: %s\n", g_ActiveLua.GetLastError().c_str());
        GetPawnFactory().SetLua(g_ActiveLua);
        GetProfileTable().SetLua(g_ActiveLua);
        // The text styles the hangar's names and panels are measured in (the game reads them as it starts).
        FontControl::LoadFontScript();
        LoadTextTables();
        InitGameEvents();
        InitSaveGameCache();
        ResetProfiles();
        if (!CreateProfile("Bench", false))
            std::fprintf(stderr, "no profile\n");
        Profile* p = GetProfile("");
        for (int i = 0; p && i < 16; ++i)
            p->UnlockSquad(i);
        SeedRandom(1);
    }
    ~Setup() { std::filesystem::remove_all(home); }
    std::filesystem::path home;
};

void BM_OpenHangarAllSquads(benchmark::State& state)
{
    static Setup setup;
    static Hangar hangar{g_ActiveLua};  // one hangar across the runs, as the title screen keeps one
    for (auto _ : state) {
        hangar.Open();
        benchmark::DoNotOptimize(hangar.squads.data());
    }
    state.counters["units"] = static_cast<double>(hangar.CountOwnUnits());
    state.counters["registry"] = static_cast<double>(GetPawnFactory().GetPawns().size());
    state.counters["options"] = static_cast<double>(hangar.mechOptions.size());
}

}  // namespace

BENCHMARK(BM_OpenHangarAllSquads)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
