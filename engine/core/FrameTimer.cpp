#include "engine/core/FrameTimer.h"

#include "platform/os/PlatformOS.h"

float g_fFrameDelta = 0.0f;

namespace {
double s_lastFrameTime = 0.0;
float s_history[5];
bool s_historyFilled = false;
int s_historyIndex = 0;
}

double GetCounterMilliseconds() { return platform::CounterMilliseconds(); }

void UpdateFrameTimerAt(double nowMs, double endMs)
{
    float raw = static_cast<float>((nowMs - s_lastFrameTime) / 1000.0 * 16.0);
    if (!(raw < 0.5f))
        raw = 0.5f;
    if (!(raw > 0.0f))
        raw = 0.0f;
    if (!s_historyFilled) {
        for (float& h : s_history)
            h = raw;
        s_historyFilled = true;
    }
    s_history[s_historyIndex] = raw;
    s_historyIndex = s_historyIndex + 1 > 4 ? 0 : s_historyIndex + 1;
    g_fFrameDelta = (s_history[0] + s_history[1] + s_history[2] + s_history[3] + s_history[4]) / 5.0f;
    s_lastFrameTime = endMs;
}

void UpdateFrameTimer()
{
    double now = GetCounterMilliseconds();
    UpdateFrameTimerAt(now, GetCounterMilliseconds());
}

void ResetFrameTimer()
{
    g_fFrameDelta = 0.0f;
    s_lastFrameTime = 0.0;
    s_historyFilled = false;
    s_historyIndex = 0;
    for (float& h : s_history)
        h = 0.0f;
}
