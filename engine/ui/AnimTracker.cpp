// STAND-IN: time, duration, running and looping only; no reverse, finish flags or callbacks.
#include "engine/ui/AnimTracker.h"

#include "engine/core/FrameTimer.h"

AnimTracker g_PulseTracker(1.0f, true, true);

void AnimTracker::Update()
{
    if (!mRunning)
        return;
    mTime += g_fFrameDelta * 0.0625f;
    if (mTime >= mDuration) {
        if (mLoop && mDuration > 0.0f) {
            while (mTime >= mDuration)
                mTime -= mDuration;
        } else {
            mTime = mDuration;
            mRunning = false;
        }
    }
}
