/*
 * Moves a time value up to its duration, or down to 0 in reverse, and raises a finished flag on
 * arrival. Start and StartReverse choose the direction and clear the flag. A looping tracker runs
 * on after arriving; any other stops itself.
 */
#include "engine/ui/AnimTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameTimer.h"

AnimTracker g_PulseTracker(1.0f, true, true);

void AnimTracker::Update() { Advance(g_fFrameDelta); }

void AnimTracker::Advance(float frameDelta)
{
    if (!running)
        return;
    float factor = 1.0f;
    if (eased) {
        // In reverse the share p falls from 1 to 0, so the two ramps trade places.
        float in = reverse ? easeOut : easeIn;
        float out = reverse ? easeIn : easeOut;
        float p = duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        // The speed ramps up over the first fraction and down over the last, never below a
        // tenth, so an eased tracker always arrives.
        if (in > p)
            factor = std::max(p / in, 0.1f);
        else if (p > 1.0f - out)
            factor = std::max((1.0f - p) / out, 0.1f);
    }
    // Sixteen ticks make one unit of time.
    float step = frameDelta * 0.0625f * factor;
    if (reverse) {
        time -= step;
        if (time <= 0.0f) {
            // A loop keeps the overshoot: with duration 1, time -0.02 becomes 0.98.
            finished = true;
            if (loop)
                time = duration + time;
            else
                running = false;
        }
    } else {
        time += step;
        if (time > duration) {
            // Without a loop, time stays slightly past the duration; GetProgress clamps that to 1.
            finished = true;
            if (loop)
                time = time - duration;
            else
                running = false;
        }
    }
}

void AnimTracker::Start(float t)
{
    time = std::clamp(t, 0.0f, std::max(duration, 0.0f));
    reverse = false;
    finished = false;
    running = true;
}

void AnimTracker::StartReverse(float t)
{
    if (t == -1.0f)
        t = duration;
    time = std::clamp(t, 0.0f, std::max(duration, 0.0f));
    reverse = true;
    finished = false;
    running = true;
}

void AnimTracker::Stop(bool keepTime)
{
    running = false;
    if (!keepTime)
        time = 0.0f;
}

float AnimTracker::GetProgress(float d) const
{
    float over = d < 0.0f ? duration : d;
    if (over <= 0.0f)
        return time > 0.0f ? 1.0f : 0.0f;
    return std::clamp(time / over, 0.0f, 1.0f);
}

float AnimTracker::GetPulse() const
{
    // With duration 1, time 0.25 gives 0.5 and time 0.5 gives 1.
    float h = duration / 2.0f;
    if (h <= 0.0f)
        return 0.0f;
    return (h - std::fabs(time - h)) / h;
}
