// One run of a weapon's effect through the board's effect queue: ten entries with damage, pushes,
// fire and smoke on a mission-sized board with units, split by one delay, carried out frame by
// frame until the board is idle again. Headless: nothing is drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/BenchRunContext.h"
#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"

namespace {
struct Setup {
    // The benchmark's run context, bound before the board is made.
    RunContext& run = BenchRunContext();
    std::vector<std::unique_ptr<Pawn>> units;
    Board board{g_ActiveLua};

    Setup()
    {
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        board.GetSpace(5, 2).SetTerrain(TERRAIN_MOUNTAIN);
        board.GetSpace(2, 5).SetTerrain(TERRAIN_BUILDING);
        board.GetSpace(6, 6).SetTerrain(TERRAIN_WATER);
        for (int i = 0; i < 6; ++i) {
            units.push_back(std::make_unique<Pawn>(g_ActiveLua, 6, "BenchUnit"));
            Pawn* unit = units.back().get();
            unit->iBaseHealth = 100;
            unit->state.health = ValueBar(100, 100);
            unit->bPushable = true;
            unit->SetId(1000 + i);
            board.AddPawn(unit, Point(1 + i, 1 + (i % 3)));
        }
    }

    SkillEffect MakeEffect() const
    {
        SkillEffect effect;
        for (int i = 0; i < 10; ++i) {
            SpaceDamage d(Point(1 + (i % 6), 1 + (i % 3)), 1, i % 4);
            d.iFire = i == 3 ? 1 : 0;
            d.iSmoke = i == 7 ? 1 : 0;
            d.fDelay = i == 4 ? 0.25f : 0.0f;
            effect.effect.push_back(d);
        }
        return effect;
    }
};

void BM_EffectQueueRun(benchmark::State& state)
{
    g_fFrameDelta = 1.0f;
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<Setup>();
        SkillEffect effect = setup->MakeEffect();
        state.ResumeTiming();
        setup->board.ExecuteSkillEffect(effect, true);
        int frames = 0;
        while (setup->board.GetBusyState() != 0 && frames < 100) {
            setup->board.UpdateFlyingAnimations();
            setup->board.ProcessEffects();
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EffectQueueRun);
}

BENCHMARK_MAIN();
