// The mixer of the audible runtime, without an audio device: what plays, how loud, how long.
#include "platform/sound/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace SoundRuntime;

namespace {

std::shared_ptr<const Sample> Constant(size_t frames, float value)
{
    auto s = std::make_shared<Sample>();
    s->frames.assign(frames * 2, value);
    return s;
}

// The left channel of `frames` mixed frames.
std::vector<float> MixLeft(Mixer& mixer, int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i)
        left.push_back(out[static_cast<size_t>(i) * 2]);
    return left;
}

size_t Audible(const std::vector<float>& left)
{
    return static_cast<size_t>(std::count_if(left.begin(), left.end(), [](float v) { return std::fabs(v) > 1e-6f; }));
}

}  // namespace

TEST(MixerTest, OneShotEndsWithItsSampleAndALoopGoesOn)
{
    Mixer mixer(1000);
    mixer.Play(1, Constant(100, 0.5f), false, "bus:/sfx", 1.0f);
    mixer.Play(2, Constant(100, 0.25f), true, "bus:/music", 1.0f);
    std::vector<float> first = MixLeft(mixer, 250);
    EXPECT_FLOAT_EQ(first[0], 0.75f);
    EXPECT_FLOAT_EQ(first[99], 0.75f);
    EXPECT_FLOAT_EQ(first[100], 0.25f);  // the one-shot is over, the loop wrapped
    EXPECT_FLOAT_EQ(first[249], 0.25f);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.IsPlaying(2));
    // Nothing playing writes silence over whatever the buffer held.
    mixer.Stop(2, 0.0f);
    EXPECT_EQ(Audible(MixLeft(mixer, 10)), 0u);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(MixerTest, BusVolumeScalesAndMuteSilences)
{
    struct Case {
        const char* bus;
        float volume;
        bool muted;
        float expected;  // level of a 0.8 sample on "bus:/ui"
    };
    const Case cases[] = {
        {"bus:/ui", 1.0f, false, 0.8f},
        {"bus:/ui", 0.5f, false, 0.4f},
        {"bus:/ui", 1.0f, true, 0.0f},
        {"bus:/", 0.25f, false, 0.2f},  // the master bus scales every bus
        {"bus:/", 1.0f, true, 0.0f},    // and its mute silences them all
        {"bus:/music", 0.0f, true, 0.8f},  // another bus changes nothing
    };
    for (const Case& c : cases) {
        Mixer mixer(1000);
        mixer.SetBus(c.bus, c.volume, c.muted);
        mixer.Play(1, Constant(50, 0.8f), true, "bus:/ui", 1.0f);
        EXPECT_NEAR(MixLeft(mixer, 10)[5], c.expected, 1e-6f) << c.bus << " " << c.volume << " " << c.muted;
    }
}

TEST(MixerTest, FadeRampsDownThenEndsAndImmediateStopIsAtOnce)
{
    Mixer mixer(1000);
    mixer.Play(1, Constant(1000, 1.0f), true, "bus:/music", 1.0f);
    mixer.Stop(1, 0.05f);  // 50 frames
    mixer.Stop(1, 5.0f);   // a second stop does not lengthen the fade
    std::vector<float> out = MixLeft(mixer, 80);
    EXPECT_LT(out[10], out[0]);
    EXPECT_LT(out[40], out[10]);
    EXPECT_GT(out[40], 0.0f);
    EXPECT_EQ(out[60], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(1));
}

TEST(MixerTest, PitchChangesSpeedAndLayersFollowTheirGain)
{
    Mixer mixer(1000);
    mixer.Play(1, Constant(100, 0.5f), false, "bus:/sfx", 2.0f);
    EXPECT_EQ(Audible(MixLeft(mixer, 200)), 50u);  // an octave up: half as long

    mixer.Play(2, Constant(100, 0.5f), true, "bus:/music", 1.0f, {{Constant(100, 0.25f), 0.0f}});
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], 0.5f);
    mixer.SetLayerGain(2, 1, 1.0f);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], 0.75f);
    mixer.SetLayerGain(2, 7, 1.0f);  // no such layer: ignored
    mixer.SetPitch(2, -1.0f);        // no such pitch: ignored
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], 0.75f);
}

TEST(MixerTest, LoudSumsAreClippedAndEmptySamplesEnd)
{
    Mixer mixer(1000);
    for (uint32_t v = 1; v <= 4; ++v)
        mixer.Play(v, Constant(10, 0.9f), true, "bus:/sfx", 1.0f);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1)[0], 1.0f);
    mixer.Play(9, nullptr, true, "bus:/sfx", 1.0f);
    mixer.Play(10, Constant(0, 0.0f), true, "bus:/sfx", 1.0f);
    MixLeft(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(9));
    EXPECT_FALSE(mixer.IsPlaying(10));
}
