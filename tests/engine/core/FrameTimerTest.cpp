#include <gtest/gtest.h>

#include "engine/core/FrameTimer.h"

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFrameTimer(); }
    void TearDown() override { ResetFrameTimer(); }

    // One frame that ends at `now` (the second counter reading equals the first).
    static float Frame(double now)
    {
        UpdateFrameTimerAt(now, now);
        return g_fFrameDelta;
    }
};

TEST_F(FrameTimerTest, FirstFrameIsCappedAtHalfATick)
{
    EXPECT_EQ(g_fFrameDelta, 0.0f);
    EXPECT_FLOAT_EQ(Frame(5000.0), 0.5f);
    // The history starts as five copies of the first value: a following instant frame only
    // takes one fifth away.
    EXPECT_FLOAT_EQ(Frame(5000.0), 0.4f);
}

TEST_F(FrameTimerTest, SteadyFramesOf20MsGive032Ticks)
{
    double t = 1000.0;
    Frame(t);
    for (int i = 0; i < 5; ++i) {
        t += 20.0;
        Frame(t);
    }
    EXPECT_NEAR(g_fFrameDelta, 0.32f, 1e-5);
    t += 20.0;
    EXPECT_NEAR(Frame(t), 0.32f, 1e-5);
}

TEST_F(FrameTimerTest, AStallAddsAtMostHalfATickToTheHistory)
{
    double t = 1000.0;
    Frame(t);
    for (int i = 0; i < 5; ++i)
        Frame(t);  // instant frames: history all zero
    EXPECT_FLOAT_EQ(g_fFrameDelta, 0.0f);
    t += 1000.0;  // a frame of one second would be 16 ticks
    EXPECT_FLOAT_EQ(Frame(t), 0.1f);
    t += 60000.0;
    EXPECT_FLOAT_EQ(Frame(t), 0.2f);
    for (int i = 0; i < 10; ++i) {
        t += 5000.0;
        EXPECT_LE(Frame(t), 0.5f);
    }
    EXPECT_FLOAT_EQ(g_fFrameDelta, 0.5f);
}

TEST_F(FrameTimerTest, ACounterGoingBackwardsAddsZero)
{
    double t = 1000.0;
    Frame(t);
    for (int i = 0; i < 5; ++i) {
        t += 20.0;
        Frame(t);
    }
    t -= 500.0;
    EXPECT_NEAR(Frame(t), 0.32f * 4.0f / 5.0f, 1e-5);
    EXPECT_GE(g_fFrameDelta, 0.0f);
}

TEST_F(FrameTimerTest, TheNextFrameIsMeasuredFromTheSecondReading)
{
    UpdateFrameTimerAt(1000.0, 1010.0);
    for (int i = 0; i < 5; ++i)
        UpdateFrameTimerAt(1000.0 + 30.0 * (i + 1), 1000.0 + 30.0 * (i + 1) + 10.0);
    // Each frame: 30 ms since the previous start but only 20 ms since the previous end.
    EXPECT_NEAR(g_fFrameDelta, 0.32f, 1e-5);
}

TEST_F(FrameTimerTest, RealCounterStaysWithinTheCap)
{
    double before = GetCounterMilliseconds();
    UpdateFrameTimer();
    EXPECT_FLOAT_EQ(g_fFrameDelta, 0.5f);
    UpdateFrameTimer();
    EXPECT_GE(g_fFrameDelta, 0.4f);
    EXPECT_LE(g_fFrameDelta, 0.5f);
    EXPECT_GE(GetCounterMilliseconds(), before);
}

}  // namespace
