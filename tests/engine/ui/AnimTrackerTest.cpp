/*
 * Moves an AnimTracker by known amounts of time and checks where its clock lands. Advance takes
 * ticks of a sixteenth of a second, scales them when easing is on, and moves the time forwards or
 * backwards; Update does the same with the global frame delta. At the end of the duration a
 * looping tracker wraps, while a one-shot stops and keeps its time. Progress and pulse are derived
 * from that time.
 */
#include "engine/ui/AnimTracker.h"

#include <gtest/gtest.h>

#include "engine/core/FrameTimer.h"

namespace {
// Advances in steps of one tick (1/16 s, exact in binary).
void Steps(AnimTracker& tracker, int count)
{
    for (int i = 0; i < count; ++i)
        tracker.Advance(1.0f);
}
}

TEST(AnimTrackerTest, LoopingCarriesTheOvershootAndOneShotStopsPastTheEnd)
{
    // 20 ticks make 1.25 s; one duration is taken off and 0.25 s remains. The finished flag is set
    // although the tracker runs on.
    AnimTracker looping(1.0f);
    Steps(looping, 20);  // 1.25 s
    EXPECT_NEAR(looping.time, 0.25f, 1e-4f);
    EXPECT_TRUE(looping.finished);
    EXPECT_TRUE(looping.running);

    AnimTracker once(1.0f, true, false);
    Steps(once, 16);
    EXPECT_TRUE(once.running);  // exactly 1.0 is not past the end
    EXPECT_FALSE(once.finished);
    Steps(once, 1);
    EXPECT_FALSE(once.running);
    EXPECT_TRUE(once.finished);
    // The 17th tick brings the time to 1.0625, and GetProgress limits the result to 1.
    float stoppedAt = once.time;
    EXPECT_GT(stoppedAt, 1.0f);  // not clamped back
    Steps(once, 4);
    EXPECT_EQ(once.time, stoppedAt);
    EXPECT_EQ(once.GetProgress(), 1.0f);
}

TEST(AnimTrackerTest, UpdateUsesTheFrameDeltaInSixteenthsOfASecond)
{
    // The frame delta is a global, so it is put back at the end for the other tests.
    float kept = g_fFrameDelta;
    g_fFrameDelta = 2.0f;
    AnimTracker tracker(4.0f);
    tracker.Update();
    EXPECT_FLOAT_EQ(tracker.time, 0.125f);
    // Stop(true) halts the tracker but keeps its time, while Stop() also sets the time to 0.
    tracker.Stop(true);
    tracker.Update();
    EXPECT_FLOAT_EQ(tracker.time, 0.125f);
    tracker.Stop();
    EXPECT_EQ(tracker.time, 0.0f);
    g_fFrameDelta = kept;
}

TEST(AnimTrackerTest, EasingSlowsBothEndsButNeverBelowATenth)
{
    AnimTracker tracker(1.0f, true, false);
    tracker.eased = true;
    tracker.easeIn = 0.5f;
    tracker.easeOut = 0.25f;
    tracker.Advance(1.0f);  // at p = 0 the factor is the minimum 0.1
    EXPECT_NEAR(tracker.time, 0.00625f, 1e-6f);
    tracker.Start(0.25f);  // half-way through the ease-in: factor 0.5
    tracker.Advance(1.0f);
    EXPECT_NEAR(tracker.time, 0.25f + 0.03125f, 1e-6f);
    tracker.Start(0.5f);  // the middle runs at full speed
    tracker.Advance(1.0f);
    EXPECT_NEAR(tracker.time, 0.5625f, 1e-6f);
    tracker.Start(0.875f);  // half-way through the ease-out
    tracker.Advance(1.0f);
    EXPECT_NEAR(tracker.time, 0.875f + 0.03125f, 1e-6f);
    // In reverse the fractions swap: at 0.875 it is in the (former ease-in) slow start.
    tracker.StartReverse(0.875f);
    // The distance left to the start point of the run is 0.125, and 0.125 / 0.5 gives the factor
    // 0.25, so the tick moves the time back by 0.015625.
    tracker.Advance(1.0f);
    EXPECT_NEAR(tracker.time, 0.875f - 0.0625f * 0.25f, 1e-6f);
}

TEST(AnimTrackerTest, ReverseStartsAtTheDurationAndWrapsWhenLooping)
{
    AnimTracker tracker(0.5f, false, true);
    // A negative start time means the full duration here.
    tracker.StartReverse(-1.0f);
    EXPECT_EQ(tracker.time, 0.5f);
    EXPECT_TRUE(tracker.reverse);
    EXPECT_TRUE(tracker.running);
    tracker.Advance(6.0f);  // 0.375 s
    // 0.125 - 0.25 is -0.125, and adding the duration of 0.5 wraps it to 0.375.
    tracker.Advance(4.0f);  // 0.25 s more: 0.125 past the start
    // TakeFinished returns the flag and clears it, so one finish is reported once.
    EXPECT_TRUE(tracker.TakeFinished());
    EXPECT_FALSE(tracker.finished);
    EXPECT_NEAR(tracker.time, 0.375f, 1e-6f);

    tracker.loop = false;
    tracker.StartReverse(0.1f);
    // Two ticks are 0.125 s, more than the 0.1 left, so the one-shot passes 0 and stops.
    tracker.Advance(2.0f);
    EXPECT_FALSE(tracker.running);
    EXPECT_TRUE(tracker.finished);
    tracker.StartReverse(9.0f);
    EXPECT_EQ(tracker.time, 0.5f);
    EXPECT_FALSE(tracker.finished);
    tracker.Start(-3.0f);
    EXPECT_EQ(tracker.time, 0.0f);
    EXPECT_FALSE(tracker.reverse);
}

TEST(AnimTrackerTest, ProgressAndPulse)
{
    AnimTracker tracker(2.0f);
    struct Case {
        float time;
        float progress;
        float progressOverOne;
        float pulse;
    };
    // The pulse climbs to 1 at half the duration and falls back: at 1.5 of 2 s it is 0.5. Progress
    // over one second stays at 1 from there on.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 0.25f, 0.5f, 0.5f}, Case{1.0f, 0.5f, 1.0f, 1.0f},
                          Case{1.5f, 0.75f, 1.0f, 0.5f}, Case{2.0f, 1.0f, 1.0f, 0.0f}}) {
        tracker.time = c.time;
        EXPECT_FLOAT_EQ(tracker.GetProgress(), c.progress) << c.time;
        EXPECT_FLOAT_EQ(tracker.GetProgress(1.0f), c.progressOverOne) << c.time;
        EXPECT_FLOAT_EQ(tracker.GetPulse(), c.pulse) << c.time;
    }
    // The program-wide pulse loops over one second.
    EXPECT_EQ(g_PulseTracker.duration, 1.0f);
    EXPECT_TRUE(g_PulseTracker.loop);
}
