/*
 * Checks how a shake turns its strength into a rumble and a jittering offset. StartShake sets the
 * time left, the amplitude and the last rumble; Update then moves the offset toward a target, and
 * GetOffset reads it without moving anything. The frame length, settings, random seed and last
 * rumble are shared globals, so the fixture sets them before each test. The later tests shorten
 * g_fFrameDelta to split one tick into several updates.
 */
#include "engine/ui/Shaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"

namespace {
class ShakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        ResetLastShakeRumble();
        // A fixed seed gives the same targets on every run, so a failure can be repeated.
        SeedRandom(99);
        g_fFrameDelta = 1.0f;
    }
    // The frame length is global: left at 0.25 it would slow whatever runs next in the same
    // process.
    void TearDown() override { g_fFrameDelta = 1.0f; }
};
}  // namespace

TEST_F(ShakerTest, RumbleFollowsTheStrength)
{
    struct Case {
        float s;
        float r;
        float strength;
        int ms;
    };
    // A negative r lets the strength follow from s, while 0.3 is taken as given. The length is a
    // multiple of s that shrinks as s grows: 0.1 x 2000 = 200, 0.15 x 1500 = 225, 1.0 x 1000 =
    // 1000.
    for (const Case& c : {Case{0.1f, -1.0f, 0.8f, 200}, Case{0.5f, -1.0f, 1.0f, 750}, Case{1.0f, -1.0f, 1.0f, 1000},
                          Case{2.0f, 0.3f, 0.3f, 2000}, Case{0.15f, -1.0f, 1.0f, 225}}) {
        ShakeRumble rumble = ComputeShakeRumble(c.s, c.r);
        EXPECT_FLOAT_EQ(rumble.strength, c.strength) << c.s;
        EXPECT_EQ(rumble.lengthMs, c.ms) << c.s;
    }
}

TEST_F(ShakerTest, StrongerShakesReplaceWeakerOnesAndTheSettingDisablesShaking)
{
    Shaker shaker;
    shaker.StartShake(0.1f);
    EXPECT_EQ(shaker.amplitude, 2);
    EXPECT_FLOAT_EQ(shaker.timeLeft, 0.1f);
    EXPECT_FLOAT_EQ(GetLastShakeRumble().strength, 0.8f);
    EXPECT_EQ(GetLastShakeRumble().lengthMs, 200);

    shaker.timeLeft = 0.3f;
    shaker.StartShake(0.5f);
    EXPECT_FLOAT_EQ(shaker.timeLeft, 0.5f);
    EXPECT_EQ(shaker.amplitude, 3);
    shaker.StartShake(0.12f);  // weaker: unchanged, but it still rumbles
    EXPECT_FLOAT_EQ(shaker.timeLeft, 0.5f);
    EXPECT_EQ(shaker.amplitude, 3);
    // The refused shake still reports its own length, 0.12 x 2000 = 240 ms.
    EXPECT_EQ(GetLastShakeRumble().lengthMs, 240);

    SetSetting("disable_shake", 1);
    // Cleared so that the 0.5 read below can only come from the next call.
    ResetLastShakeRumble();
    shaker.Shake(0.8f, 0.5f);
    EXPECT_EQ(shaker.timeLeft, 0.0f);  // the running shake stops
    EXPECT_FLOAT_EQ(GetLastShakeRumble().strength, 0.5f);
    EXPECT_EQ(shaker.GetOffset(), std::make_pair(0.0f, 0.0f));
}

TEST_F(ShakerTest, OffsetJittersAmongTheTargetsThenGlidesBackToRest)
{
    for (int amplitude : {2, 3}) {
        Shaker shaker;
        shaker.StartShake(amplitude == 2 ? 0.1f : 3.0f);
        std::set<int> seen;
        g_fFrameDelta = 0.25f;  // four frames per tick: each target is reached after four updates
        int updates = 0;
        while (shaker.timeLeft > 0.0f && updates < 1000) {
            // Read before Update, which may replace a target once it is reached.
            bool arrived = std::roundf(shaker.offsetX) == std::roundf(shaker.targetX) &&
                           std::roundf(shaker.offsetY) == std::roundf(shaker.targetY);
            std::pair<float, float> offset = shaker.Update();
            ++updates;
            if (arrived && shaker.timeLeft > -1.0f) {
                seen.insert(static_cast<int>(shaker.targetX));
                seen.insert(static_cast<int>(shaker.targetY));
            }
            EXPECT_LE(std::fabs(offset.first), static_cast<float>(amplitude));
            EXPECT_LE(std::fabs(offset.second), static_cast<float>(amplitude));
            // Once time is up GetOffset reads (0, 0) while Update may still be gliding back, so
            // the two agree only during the shake.
            if (shaker.timeLeft > 0.0f) {
                EXPECT_EQ(shaker.GetOffset(), offset);
            }
        }
        // Targets lie two apart, starting at minus the amplitude: -2, 0 or -3, -1, 1.
        std::set<int> allowed = amplitude == 2 ? std::set<int>{-2, 0} : std::set<int>{-3, -1, 1};
        for (int t : seen)
            EXPECT_TRUE(allowed.count(t)) << "target " << t << " amplitude " << amplitude;
        // Time is up: the offset reads (0, 0) at once and glides back within a tick or two.
        EXPECT_EQ(shaker.GetOffset(), std::make_pair(0.0f, 0.0f));
        // Twelve updates of 0.25 make three ticks, enough for the glide to end.
        for (int i = 0; i < 12; ++i)
            shaker.Update();
        EXPECT_EQ(shaker.offsetX, 0.0f);
        EXPECT_EQ(shaker.offsetY, 0.0f);
        EXPECT_EQ(shaker.velocityX, 0.0f);
        EXPECT_EQ(shaker.velocityY, 0.0f);
    }
}

TEST_F(ShakerTest, ATargetIsReachedInOneTickAndAnUnupdatedShakeKeepsItsOffset)
{
    Shaker shaker;
    shaker.StartShake(3.0f);
    shaker.offsetX = 0.0f;
    shaker.targetX = 0.0f;
    g_fFrameDelta = 0.25f;
    // Find a frame that picks a target away from rest, then count frames until it is reached.
    for (int guard = 0; guard < 100; ++guard) {
        shaker.Update();
        if (shaker.offsetX != shaker.targetX || shaker.offsetY != shaker.targetY)
            break;
    }
    float tx = shaker.targetX, ty = shaker.targetY;
    // Starts at one because the update that picked the target already moved the first quarter of
    // the way; three more make 4 x 0.25 = one tick.
    int frames = 1;
    while ((shaker.offsetX != tx || shaker.offsetY != ty) && frames < 20) {
        shaker.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 4);

    std::pair<float, float> kept = shaker.GetOffset();
    float left = shaker.timeLeft;
    ASSERT_GT(left, 0.0f);
    EXPECT_EQ(shaker.GetOffset(), kept);  // nothing moves without Update
}
