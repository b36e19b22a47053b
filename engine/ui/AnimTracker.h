#pragma once
// A timer that runs from 0 to its duration (or back), optionally looping and eased. Windows,
// widgets, the gamepad key repeat and many screens own trackers; they advance them once per
// frame by the frame delta (ticks of 1/16 second).
class AnimTracker {
public:
    // As the owners build it: time 0, running, forward, looping, not eased.
    explicit AnimTracker(float length = 1.0f, bool run = true, bool looping = true)
        : running(run), duration(length), loop(looping) {}
    virtual ~AnimTracker() = default;

    // Advances by one frame of the frame timer.
    virtual void Update();
    // Advances by the given frame delta in ticks.
    void Advance(float frameDelta);

    // Runs forward from t (clamped to 0..duration).
    void Start(float t = 0.0f);
    // Runs backwards from t, or from the duration when t is -1 (clamped to 0..duration).
    void StartReverse(float t = -1.0f);
    // Stops; the time goes back to 0 unless keepTime.
    void Stop(bool keepTime = false);
    // time / d, or time / duration when d is negative, clamped to 0..1.
    float GetProgress(float d = -1.0f) const;
    // time / duration clamped to 0..1; a tracker without a duration counts as done.
    float GetDoneShare() const { return duration > 0.0f ? GetProgress() : 1.0f; }
    // 0 at both ends, 1 in the middle.
    float GetPulse() const;
    float GetTime() const { return time; }
    bool IsRunning() const { return running; }
    // The finished flag, cleared by the call.
    bool TakeFinished()
    {
        bool was = finished;
        finished = false;
        return was;
    }

    float time = 0.0f;
    bool running;
    bool reverse = false;
    bool finished = false;
    float duration;
    bool loop;
    bool eased = false;
    float easeIn = 0.0f;
    float easeOut = 0.0f;
};

// A looping one-second pulse that every screen may read; the application advances it once per
// frame.
extern AnimTracker g_PulseTracker;
