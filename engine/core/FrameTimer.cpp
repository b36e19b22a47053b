#include "engine/core/FrameTimer.h"

#include "engine/core/FrameNumber.h"

#include "platform/os/PlatformOS.h"

#include <chrono>
#include <thread>

float g_fFrameDelta = 0.0f;

namespace {
// The last frame's end and the raw deltas of the last five frames, averaged into the frame delta.
struct FrameTimerState {
    double lastFrameTime = 0.0;
    float history[5] = {};
    bool historyFilled = false;
    int historyIndex = 0;
};

FrameTimerState s_timer;
unsigned s_frameNumber = 0;
}

double GetCounterMilliseconds() { return platform::CounterMilliseconds(); }

void UpdateFrameTimerAt(double nowMs, double endMs)
{
    float raw = static_cast<float>((nowMs - s_timer.lastFrameTime) / 1000.0 * 16.0);
    if (!(raw < 0.5f))
        raw = 0.5f;
    if (!(raw > 0.0f))
        raw = 0.0f;
    if (!s_timer.historyFilled) {
        for (float& h : s_timer.history)
            h = raw;
        s_timer.historyFilled = true;
    }
    s_timer.history[s_timer.historyIndex] = raw;
    s_timer.historyIndex = s_timer.historyIndex + 1 > 4 ? 0 : s_timer.historyIndex + 1;
    const float* last = s_timer.history;
    g_fFrameDelta = (last[0] + last[1] + last[2] + last[3] + last[4]) / 5.0f;
    s_timer.lastFrameTime = endMs;
    ++s_frameNumber;
}

unsigned GetFrameNumber() { return s_frameNumber; }

void UpdateFrameTimer()
{
    double now = GetCounterMilliseconds();
    UpdateFrameTimerAt(now, GetCounterMilliseconds());
}

void ResetFrameTimer()
{
    g_fFrameDelta = 0.0f;
    s_timer = FrameTimerState();
    s_frameNumber = 0;
}

void WaitUntilCounter(double endMs)
{
    // A sleep wakes up to a few tenths of a millisecond late: sleep while more than that is left,
    // then spin only the rest, so that the frame keeps its pace and the wait costs next to no CPU
    // (a game left at its title should not keep a core busy).
    constexpr double kSpinMs = 0.3;
    for (double left = endMs - GetCounterMilliseconds(); left > kSpinMs; left = endMs - GetCounterMilliseconds())
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>((left - kSpinMs) * 1000.0)));
    while (GetCounterMilliseconds() < endMs) {
    }
}
