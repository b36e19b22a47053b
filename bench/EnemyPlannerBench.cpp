// The enemy planner on the sample content, headless and with a fixed seed: the sample battlefield of
// the planner's tests (an 8 x 8 board laid like the orchard, the squad's three mechs), and
//  - one unit's plan (candidate spaces, their position scores, every target of every candidate and
//    the choice) for a ground melee unit, a flying unit and an artillery unit;
//  - the whole enemy phase of a turn with six enemies: each planned, put on its destination (the
//    walk itself is animation time, not work) and its shot queued.
// Reports the time per plan or per phase and the script calls each costs: every function call the
// script state makes (Lua and bound functions alike), and the calls the engine makes into weapon
// scripts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "bench/support/BenchRunContext.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/battle/EnemyAI.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/WeaponScript.h"
#include "tests/support/SampleBattlefield.h"

namespace {

long long g_luaCalls = 0;

void CountCall(lua_State*, lua_Debug*) { ++g_luaCalls; }

uint32_t FixedClock() { return 1; }

struct Scripts {
    Scripts()
    {
        if (chdir(VORNHOLT_GAME_DIR) != 0)
            std::fprintf(stderr, "cannot enter %s\n", VORNHOLT_GAME_DIR);
        BenchRunContext();
        if (g_ActiveLua.Init())
            std::fprintf(stderr, "the sample scripts failed: %s\n", g_ActiveLua.GetLastError().c_str());
        GetPawnFactory().SetLua(g_ActiveLua);
        LoadTextTables();
        InitGameEvents();
    }
};

// The board, the squad and the enemies of one measurement; torn down with the registry.
struct Battlefield {
    Board board{g_ActiveLua};
    EnemyAI ai{g_ActiveLua};
    std::vector<Pawn*> enemies;

    Battlefield()
    {
        test_support::LaySampleBattlefield(board);
        ai.aiBoard = &board;
        ai.clockSeed = &FixedClock;
    }
    ~Battlefield()
    {
        test_support::ClearSampleBattlefield(board);
        GetPawnFactory().DeleteAllPawns({});
    }
    Pawn* Enemy(const std::string& type, const Point& p)
    {
        Pawn* pawn = test_support::AddSampleEnemy(board, type, p);
        enemies.push_back(pawn);
        return pawn;
    }
};

struct CallCounter {
    explicit CallCounter(benchmark::State& s) : state(s)
    {
        g_luaCalls = 0;
        ResetWeaponScriptCalls();
        lua_sethook(g_ActiveLua.GetState(), &CountCall, LUA_MASKCALL, 0);
    }
    ~CallCounter() { lua_sethook(g_ActiveLua.GetState(), nullptr, 0, 0); }
    void Report(double per)
    {
        state.counters["script_calls"] = static_cast<double>(g_luaCalls) / per;
        state.counters["weapon_hooks"] = static_cast<double>(GetWeaponScriptCalls()) / per;
    }
    benchmark::State& state;
};

// One unit's plan, as the planner's plan step makes it.
void PlanUnit(benchmark::State& state, const char* type, Point at)
{
    static Scripts scripts;
    Battlefield field;
    Pawn* unit = field.Enemy(type, at);
    field.Enemy("Scuttler", Point(6, 6));
    field.ai.BeginTurn(1);
    size_t candidates = 0;
    CallCounter counter(state);
    for (auto _ : state) {
        SeedRandom(4321);
        unit->ReadWeaponType();
        field.ai.CollectMoves(unit);
        field.ai.EvaluateAll(false);
        EnemyPlan plan = field.ai.ChoosePlan();
        benchmark::DoNotOptimize(plan);
        candidates = field.ai.planner.candidates.size();
    }
    counter.Report(static_cast<double>(state.iterations()));
    state.counters["candidates"] = static_cast<double>(candidates);
}

void BM_PlanGroundMelee(benchmark::State& state) { PlanUnit(state, "Scuttler", Point(6, 3)); }
void BM_PlanFlying(benchmark::State& state) { PlanUnit(state, "Gnatwing", Point(6, 2)); }
void BM_PlanArtillery(benchmark::State& state) { PlanUnit(state, "Spitter", Point(6, 4)); }
BENCHMARK(BM_PlanGroundMelee)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanFlying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanArtillery)->Unit(benchmark::kMicrosecond);

// The enemy phase of a turn: six enemies planned, moved and queued one after the other.
void BM_EnemyPhaseSixEnemies(benchmark::State& state)
{
    static Scripts scripts;
    long long plans = 0;
    long long calls = 0;
    long long hooks = 0;
    CallCounter counter(state);
    for (auto _ : state) {
        state.PauseTiming();
        SeedRandom(4321);
        auto field = std::make_unique<Battlefield>();
        field->Enemy("Scuttler", Point(6, 1));
        field->Enemy("Scuttler", Point(7, 4));
        field->Enemy("Gnatwing", Point(5, 6));
        field->Enemy("Spitter", Point(7, 6));
        field->Enemy("Delver", Point(5, 5));
        field->Enemy("Skipper", Point(7, 2));
        field->ai.aiSeed = 99;
        // Only the phase's own calls count, not those of setting the field up or tearing it down.
        long long callsBefore = g_luaCalls;
        int hooksBefore = GetWeaponScriptCalls();
        state.ResumeTiming();

        EnemyAI& ai = field->ai;
        ai.BeginTurn(1);
        ai.NextUnit();
        while (ai.aiUnit) {
            ++plans;
            if (field->board.IsValid(ai.aiDest) && ai.aiUnit->GetSpace() != ai.aiDest)
                ai.aiUnit->SetSpace(ai.aiDest);
            ai.RunStep(2);
            ai.RunStep(3);
        }

        state.PauseTiming();
        calls += g_luaCalls - callsBefore;
        hooks += GetWeaponScriptCalls() - hooksBefore;
        field.reset();
        state.ResumeTiming();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["script_calls"] = static_cast<double>(calls) / n;
    state.counters["weapon_hooks"] = static_cast<double>(hooks) / n;
    state.counters["units_planned"] = static_cast<double>(plans) / n;
}
BENCHMARK(BM_EnemyPhaseSixEnemies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
