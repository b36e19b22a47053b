#pragma once
// The game's one clock. The frame delta is in ticks of 1/16 second, smoothed over five frames
// and capped at 0.5, so a stall never makes an animation jump.

extern float g_fFrameDelta;

void UpdateFrameTimer();
// The same step with a given counter reading in milliseconds (the counter is read twice per
// update; tests pass both readings).
void UpdateFrameTimerAt(double nowMs, double endMs);
// Back to the state before the first update.
void ResetFrameTimer();
// Milliseconds of the high-resolution counter.
double GetCounterMilliseconds();
// Returns once the counter reads endMs or later, sleeping for all but the last moments of the wait.
void WaitUntilCounter(double endMs);
