#pragma once
// A timer: time, duration in seconds, running, looping.
class AnimTracker {
public:
    explicit AnimTracker(float duration = 1.0f, bool running = false, bool loop = false)
        : mDuration(duration), mRunning(running), mLoop(loop) {}
    // Advances by one frame of the frame timer.
    void Update();
    float GetTime() const { return mTime; }
    float GetProgress() const { return mDuration > 0.0f ? mTime / mDuration : 1.0f; }

private:
    float mTime = 0.0f;
    float mDuration;
    bool mRunning;
    bool mLoop;
};

// A looping one-second pulse that every screen may read.
extern AnimTracker g_PulseTracker;
