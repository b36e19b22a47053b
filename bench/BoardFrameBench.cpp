// One frame of a full sample battle board: the map pass (shadow, the three tile layers of 64 spaces,
// six units, fire, smoke, water, a building, weather) and the overlay pass with a weapon preview;
// and the same frame in the middle of a fight: a shell in flight and the three enemies dying.
// Recorded (the drawing's own work without a driver) and with GL under a display (glFinish
// counted). Run from build/bench with the installation folder built.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "bench/support/BenchRunContext.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Animation.h"
#include "game/board/Board.h"
#include "game/board/Tileset.h"
#include "game/board/WeaponAnimation.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "bench/support/SampleSetup.h"

namespace {

struct SampleBoard {
    // The benchmark's run context, bound before the board is made.
    RunContext& run = BenchRunContext();
    std::vector<std::unique_ptr<Pawn>> units;
    Board board{g_ActiveLua};
    Pawn* mech = nullptr;

    SampleBoard()
    {
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        const char* rows[8] = {"....W...", ".M..W...", "..F.....", "...B..S.", "........", ".B...F..", "..S.....",
                               "......M."};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                int t = TERRAIN_ROAD;
                switch (rows[y][x]) {
                case 'W': t = TERRAIN_WATER; break;
                case 'M': t = TERRAIN_MOUNTAIN; break;
                case 'F': t = TERRAIN_FOREST; break;
                case 'B': t = TERRAIN_BUILDING; break;
                case 'S': t = TERRAIN_SAND; break;
                default: break;
                }
                board.GetSpace(x, y).SetTerrain(t);
                if (t == TERRAIN_BUILDING)
                    board.GetSpace(x, y).health = ValueBar(2, 2);
            }
        board.GetSpace(4, 5).state.fire = 1;
        board.GetSpace(6, 2).SetSmoke(true, true);
        mech = Add(TEAM_PLAYER, Point(3, 3), "PunchMech");
        Add(TEAM_PLAYER, Point(3, 6), "BoltMech");
        Add(TEAM_PLAYER, Point(1, 6), "MortarMech");
        Add(TEAM_ENEMY, Point(3, 2), "Scuttler");
        Add(TEAM_ENEMY, Point(5, 2), "Spitter");
        Add(TEAM_ENEMY, Point(6, 5), "Gnatwing");
        mech->AddSkill(std::make_shared<Skill>(g_ActiveLua, &board, TEAM_PLAYER, "Move"));
        mech->AddSkill(std::make_shared<Skill>(g_ActiveLua, &board, TEAM_PLAYER, "Prime_Ramfist"));
        board.SetWeather(2, RAIN_NORMAL, Point(0, 0), Point(8, 8), -1.0f);
        board.scale = 2.0f;
    }
    ~SampleBoard() { board.DetachPawns(); }

    Pawn* Add(int team, const Point& p, const char* type)
    {
        units.push_back(std::make_unique<Pawn>(g_ActiveLua, team, type));
        Pawn* unit = units.back().get();
        unit->SetId(static_cast<int>(units.size()) + 900);
        if (team == TEAM_PLAYER)
            unit->SetMech();
        board.AddPawn(unit, p);
        return unit;
    }

    // The preview of the armed punch, as the battle marks it each frame, then both passes.
    void Frame()
    {
        board.UpdateSpaces();
        mech->MarkArmedWeapon();
        Point o = board.GetOrigin(2.0f);
        PushMatrix();
        Translate(static_cast<float>(o.x), static_cast<float>(o.y), 0.0f);
        board.Render(0);
        board.RenderOverlay();
        PopMatrix();
    }
};

// The fight: the three enemies dying (their death sheets replayed whenever they finish) and a
// lobbed shell always in the air (a new one launched when the last lands; it carries no damage).
struct Fight {
    SampleBoard& sample;
    std::vector<Pawn*> dying;

    explicit Fight(SampleBoard& s) : sample(s)
    {
        for (auto& unit : sample.units)
            if (unit->GetTeam() == TEAM_ENEMY) {
                unit->Kill(false);
                dying.push_back(unit.get());
            }
    }
    void Frame()
    {
        constexpr size_t kDeathSheet = 6;  // the death variant among a unit's animations
        for (Pawn* unit : dying)
            if (unit->anims.size() > kDeathSheet && unit->anims[kDeathSheet].IsDone())
                unit->anims[kDeathSheet].Restart();
        Board& board = sample.board;
        if (board.flyingAnimations.empty()) {
            SpaceDamage shell(Point(6, 1), 0);
            shell.iProjectileType = PROJECTILE_ARTILLERY;
            shell.sProjectileImage = "effects/shell_lobber.png";
            shell.piProjectileOrigin = Point(1, 6);
            board.flyingAnimations.push_back(CreateWeaponAnimation(g_ActiveLua, shell, &board));
        }
        board.UpdateFlyingAnimations();
        sample.Frame();
    }
};

// The board's frame in the middle of a fight or not: recorded, or with GL under a display (the
// frame finished with glFinish so that the driver's work counts).
void RunFrame(benchmark::State& state, bool fighting, bool withGL)
{
    g_fFrameDelta = fighting ? 0.27f : 1.0f;
    bench_support::GlWindow gl;
    if (withGL && !gl.OpenWithRenderer()) {
        state.SkipWithError("no display (run under Xvfb), no GL context, or no renderer");
        return;
    }
    if (!bench_support::LoadSampleContent(!withGL)) {
        state.SkipWithError("the installation folder could not be loaded");
        return;
    }
    SampleBoard sample;
    sample.mech->ArmWeapon(1);
    sample.mech->SetTarget(Point(3, 2));
    g_ActiveLua.CallFunction<void>("SetBoard", &sample.board);
    std::unique_ptr<Fight> fight = fighting ? std::make_unique<Fight>(sample) : nullptr;
    DrawRecorder recorder;
    if (!withGL)
        StartDrawRecording(&recorder);
    for (auto _ : state) {
        if (withGL)
            BeginFrame(nullptr, false);
        else
            recorder.Clear();
        if (fight)
            fight->Frame();
        else
            sample.Frame();
        if (withGL) {
            EndFrameScissor();
            glFinish();
        }
    }
    if (!withGL) {
        StopDrawRecording();
        state.counters["draw_calls"] = static_cast<double>(recorder.Size());
    }
    g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
}

void BM_BoardFrame_Recorded(benchmark::State& state) { RunFrame(state, false, false); }
void BM_BoardFrame_GL(benchmark::State& state) { RunFrame(state, false, true); }
// The frame in the middle of a fight, a frame of about a sixtieth of a second.
void BM_BattleFrameShellDeaths_Recorded(benchmark::State& state) { RunFrame(state, true, false); }
void BM_BattleFrameShellDeaths_GL(benchmark::State& state) { RunFrame(state, true, true); }

BENCHMARK(BM_BoardFrame_Recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardFrame_GL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameShellDeaths_Recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameShellDeaths_GL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
