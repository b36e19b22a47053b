// The battle screen's frame in each state a player reaches, recorded without a window: a sample
// battle in the player's first turn, then idle, a mech selected, its weapon armed with the pointer
// off the board, aiming at a space, the weapon's tooltip with its tip picture, disarmed, deselected
// (the idle screen again), the enemies' turn, and idle once more. A frame is what the program does
// each frame: the events, the battle's update, the board and the interface drawn (into the
// recorder). Reports per state the main thread's CPU per frame, the allocations, script calls,
// pictures looked up by name and (with GL) draws handed to GL per frame, and how far the idle frame after the sequence is from the
// one before it (`idle_creep`, 1.0 = no creep). The same walk runs recorded (the engine's own
// work, no driver) and, under a display (Xvfb), with GL: real textures, the frame drawn and swapped
// as the program does, so the driver's front end on the main thread counts too. Run from
// build/bench with the installation folder built.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include <lua.hpp>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageRef.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/Tileset.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"
#include "game/view/TipImage.h"
#include "bench/support/SampleSetup.h"

// Every allocation of the program counts while `g_countAllocations` is on.
namespace {
std::atomic<long long> g_allocations{0};
std::atomic<bool> g_countAllocations{false};
long long g_scriptCalls = 0;
void CountCall(lua_State*, lua_Debug*) { ++g_scriptCalls; }
}  // namespace

// The replaced pair hands out and takes back malloc's blocks; the compiler cannot see that the
// standard delete it checks against is this one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kWarmFrames = 20;
constexpr int kMeasuredFrames = 120;

// Page faults of the main thread so far: a frame that makes the allocator hand memory back and
// take it again shows here long before it shows in the times.
double ThreadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The sample content, then the battle's settings: no end-turn confirmation, the grass tileset.
bool LoadContent(bool fakeTextures)
{
    if (!bench_support::LoadSampleContent(fakeTextures))
        return false;
    SetSetting("no_confirm", 1);
    SetTileset("grass");
    return true;
}

struct Figures {
    double cpuMs = 0;
    double allocations = 0;
    double scriptCalls = 0;
    double imageLookups = 0;
    double drawCalls = 0;
    double pageFaults = 0;
    double glDraws = 0;
};

class Sequence {
    double cpuAtStart = 0;
    double faultsAtStart = 0;
    unsigned long long lookupsAtStart = 0;
    unsigned long long glDrawsAtStart = 0;

public:
    BoardPlayer battle{g_ActiveLua};
    DrawRecorder recorder;
    // With a window the frame is drawn with GL and swapped; without, into the recorder.
    SDL_Window* window = nullptr;

    // One program frame: events, the battle's update, the board and the interface drawn.
    void Frame()
    {
        // A frame of the game's clock begins, as in the program's loop; the frame delta stays the
        // bench's own.
        const float delta = g_fFrameDelta;
        UpdateFrameTimerAt(0.0, 0.0);
        g_fFrameDelta = delta;
        UpdateGameEvents();
        battle.Update();
        if (window) {
            BeginFrame(nullptr, false);
            battle.DrawGrid();
            EndFrameScissor();
            SDL_GL_SwapWindow(window);
            return;
        }
        recorder.Clear();
        battle.DrawGrid();
    }
    bool RunUntil(bool (*done)(BoardPlayer&), int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done(battle))
                return true;
            Frame();
        }
        return done(battle);
    }
    // Frames in the state as it stands: a few to settle, then the measured ones.
    Figures Measure(int frames = kMeasuredFrames)
    {
        for (int i = 0; i < kWarmFrames; ++i)
            Frame();
        Start();
        for (int i = 0; i < frames; ++i)
            Frame();
        return Stop(frames);
    }
    // The counters from here on, and what they counted per frame over `frames` frames.
    void Start()
    {
        g_allocations = 0;
        g_scriptCalls = 0;
        lookupsAtStart = GetImageLookups();
        glDrawsAtStart = GetGlDrawCount();
        g_countAllocations = true;
        faultsAtStart = ThreadPageFaults();
        cpuAtStart = ThreadCpuMs();
    }
    Figures Stop(int frames)
    {
        Figures f;
        if (frames > 0) {
            f.cpuMs = (ThreadCpuMs() - cpuAtStart) / frames;
            f.allocations = static_cast<double>(g_allocations.load()) / frames;
            f.scriptCalls = static_cast<double>(g_scriptCalls) / frames;
            f.imageLookups = static_cast<double>(GetImageLookups() - lookupsAtStart) / frames;
            f.pageFaults = (ThreadPageFaults() - faultsAtStart) / frames;
            f.glDraws = static_cast<double>(GetGlDrawCount() - glDrawsAtStart) / frames;
        }
        g_countAllocations = false;
        f.drawCalls = static_cast<double>(recorder.Size());
        return f;
    }
    Point SpaceOnScreen(const Point& space) { return battle.board->SpaceCenter(space.x, space.y); }
    void MoveTo(const Point& p)
    {
        SetMousePosition(p);
        battle.OnMouseMove(p.x, p.y);
        battle.ScreenMouseMove(p.x, p.y);
    }
    void Click(const Point& p)
    {
        MoveTo(p);
        Frame();
        if (!battle.ScreenMouseButton(1, 1)) {
            battle.OnMouseButton(1, 1);
            battle.OnMouseButton(2, 1);
        } else {
            battle.ScreenMouseButton(2, 1);
        }
    }
};

bool InDeployment(BoardPlayer& b) { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }
bool InPlayerTurn(BoardPlayer& b)
{
    return (b.iState == PHASE_PLAYER && !b.IsBannerShowing() && !b.IsBoardBusy()) || b.iState == PHASE_OVER ||
           b.iState == PHASE_LEFT;
}
bool InEnemyTurn(BoardPlayer& b) { return b.iState == PHASE_ENEMY; }

void Report(benchmark::State& state, const std::string& name, const Figures& f)
{
    state.counters[name + "_ms"] = f.cpuMs;
    state.counters[name + "_allocs"] = f.allocations;
    state.counters[name + "_calls"] = f.scriptCalls;
    state.counters[name + "_lookups"] = f.imageLookups;
    state.counters[name + "_draws"] = f.drawCalls;
    state.counters[name + "_faults"] = f.pageFaults;
    // With GL: the draws handed to the driver, whose front end costs the main thread per draw.
    if (f.glDraws > 0)
        state.counters[name + "_gl_draws"] = f.glDraws;
}

void RunStates(benchmark::State& state, SDL_Window* window)
{
    const float savedDelta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    lua_sethook(g_ActiveLua.GetState(), &CountCall, LUA_MASKCALL, 0);
    for (auto _ : state) {
        SeedRandom(1234);
        Pawn::ResetIdCounter();
        auto seq = std::make_unique<Sequence>();
        seq->window = window;
        BoardPlayer& b = seq->battle;
        if (!window)
            StartDrawRecording(&seq->recorder);
        b.StartMission(0, 1, "Mission_Purge", "");
        b.AddSquad(bench_support::SampleSquad());
        b.BeginBattle();
        std::string failure;
        if (!seq->RunUntil(InDeployment, 4000)) {
            failure = "the battle never reached its deployment";
        } else {
            for (int id = 0; id < 3; ++id) {
                b.iDeployStep = id;
                for (const Point& p : b.deployZone)
                    if (!b.board->IsPawnSpace(p) && b.PlaceMech(p))
                        break;
            }
            b.ConfirmDeployment();
            if (!seq->RunUntil(InPlayerTurn, 6000) || b.iState != PHASE_PLAYER)
                failure = "the battle never reached the player's turn";
        }
        Pawn* mech = b.board->GetPawn(2);
        if (failure.empty() && !mech)
            failure = "no mech on the board";
        if (!failure.empty()) {
            StopDrawRecording();
            state.SkipWithError(failure.c_str());
            break;
        }
        const Point offBoard(40, 360);
        seq->MoveTo(offBoard);
        const Figures idleBefore = seq->Measure();
        Report(state, "1_idle", idleBefore);

        seq->Click(seq->SpaceOnScreen(mech->GetSpace()));
        seq->MoveTo(offBoard);
        if (b.selectedPawn != mech) {
            StopDrawRecording();
            state.SkipWithError("a click on the mech did not select it");
            break;
        }
        Report(state, "2_selected", seq->Measure());

        mech->ArmWeapon(1);
        Report(state, "3_armed", seq->Measure());

        Point target = mech->GetSpace();
        for (Pawn* p : b.board->pawns)
            if (p->GetTeam() == TEAM_ENEMY && !p->IsDead())
                target = p->GetSpace();
        seq->MoveTo(seq->SpaceOnScreen(target));
        Report(state, "4_aiming", seq->Measure());

        seq->MoveTo(offBoard);
        seq->Frame();
        if (!b.pawnBox.slotRects.empty()) {
            const Rect2D& r = b.pawnBox.slotRects[0];
            seq->MoveTo(Point(b.pawnBox.anchor.x + r.x + r.w / 2, b.pawnBox.anchor.y + r.y + r.h / 2));
        }
        seq->Frame();
        if (b.pawnBox.GetHoveredWeapon() < 1) {
            StopDrawRecording();
            state.SkipWithError("the pointer on the first weapon slot hovers no weapon");
            break;
        }
        Report(state, "5_tooltip", seq->Measure());

        seq->MoveTo(offBoard);
        mech->ArmWeapon(0);
        Report(state, "6_disarmed", seq->Measure());

        b.selectedPawn = nullptr;
        mech->SetSelected(false);
        Report(state, "7_deselected", seq->Measure());

        b.EndTurnPressed();
        seq->RunUntil(InEnemyTurn, 2000);
        int enemyFrames = 0;
        seq->Start();
        while (b.iState == PHASE_ENEMY && enemyFrames < 6000) {
            seq->Frame();
            ++enemyFrames;
        }
        const Figures enemy = seq->Stop(enemyFrames);
        Report(state, "8_enemy_turn", enemy);
        state.counters["8_enemy_turn_frames"] = enemyFrames;

        seq->RunUntil(InPlayerTurn, 6000);
        seq->MoveTo(offBoard);
        const Figures idleAfter = seq->Measure();
        Report(state, "9_idle_after", idleAfter);
        state.counters["idle_creep"] = idleBefore.cpuMs > 0 ? idleAfter.cpuMs / idleBefore.cpuMs : 0;
        StopDrawRecording();
        b.board->DetachPawns();
        seq.reset();
        // The weapons' tip pictures hold units of their own: they go before the units do.
        ClearTipImages();
        GetPawnFactory().DeleteAllPawns({});
    }
    lua_sethook(g_ActiveLua.GetState(), nullptr, 0, 0);
    g_fFrameDelta = savedDelta;
}
void BM_BattleScreenStates(benchmark::State& state)
{
    if (!LoadContent(true)) {
        state.SkipWithError("the installation folder could not be loaded");
        return;
    }
    RunStates(state, nullptr);
}
BENCHMARK(BM_BattleScreenStates)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same walk with GL under a display: a hidden 1280 x 720 window, no swap interval.
void BM_BattleScreenStates_GL(benchmark::State& state)
{
    bench_support::GlWindow gl;
    if (!gl.OpenWithRenderer() || !LoadContent(false)) {
        state.SkipWithError("no display (run under Xvfb), no GL context, or the renderer or the content "
                            "could not be loaded");
        return;
    }
    RunStates(state, gl.window);
}
BENCHMARK(BM_BattleScreenStates_GL)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
