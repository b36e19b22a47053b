// The audible runtime heard through SDL's disk audio driver, which writes what the device plays
// into a file. Each case runs in a child process: SDL picks its audio driver once per process.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "game/units/Corporation.h"
#include "platform/sound/AudioOutput.h"
#include "platform/sound/SoundRuntime.h"
#include "support/TestHome.h"
#include "tools/soundgen/SoundSynth.h"

using namespace SoundRuntime;

namespace {

// Exit status by which a child reports that the runtime fell back to silence. It must differ from
// 0 and from the 4 used for a bank that won't load.
constexpr int kNotAudible = 3;

// Runs `body` in a child whose audio goes to a file; returns the left-channel samples written.
std::vector<float> Capture(const std::string& name, const std::function<void()>& body)
{
    const std::string file = test_support::Home() + "/" + name + ".raw";
    // A child that writes nothing must not be judged by the samples of an earlier run.
    std::remove(file.c_str());
    // Text still buffered would be copied by the fork and printed by both processes.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // The variables are set in the child before SDL starts its audio, and the test process
        // keeps its own environment.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "child status " << status;
    EXPECT_NE(WEXITSTATUS(status), kNotAudible) << "the runtime did not open the disk audio device";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> left;
    // A frame is 8 bytes, two 32-bit floats with the left channel first. An incomplete frame at
    // the end is skipped: 20 bytes give 2 samples.
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        float v = 0.0f;
        // Copying avoids reading a float through a char pointer, which need not be aligned for it.
        std::memcpy(&v, bytes.data() + i, sizeof v);
        left.push_back(v);
    }
    return left;
}

// The largest distance from zero, in either direction. An empty capture also gives 0, so the
// silence test first checks that enough samples were written.
float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// The sound module on the sample banks: the menu music starts with Init, then a one-shot.
void PlayMenuAndOneShot(int mute, int volume)
{
    // The settings must be in place before Init, since the music begins there and would otherwise
    // start at another level.
    ResetSettings();
    SetSetting("mute", mute);
    SetSetting("sound_volume", volume);
    SetSetting("music_volume", volume);
    Corporation::ResetCurrent();
    SoundControl::Reset();
    g_fFrameDelta = 1.0f;
    SoundControl::Init();
    if (!SoundControl::GetRuntime() || !SoundControl::GetRuntime()->IsAudible())
        _exit(kNotAudible);
    PlaySound("/impact/generic/hit", "impact_index", 1);
    // The device plays in real time, so the loop has to wait: 30 steps of 16 ms give about half a
    // second of sound.
    for (int i = 0; i < 30; ++i) {
        SoundControl::Update();
        SDL_Delay(16);
    }
    // The child ends with _exit, which runs no destructors of static objects, so the module is
    // closed by hand.
    SoundControl::Reset();
}

}  // namespace

TEST(AudibleRuntimeTest, MenuMusicAndAOneShotAreHeardAndMuteSilencesThem)
{
    std::vector<float> heard = Capture("heard", [] { PlayMenuAndOneShot(0, 1000); });
    ASSERT_GT(heard.size(), 4000u) << "the device wrote almost nothing";
    EXPECT_GT(Peak(heard), 0.1f);

    std::vector<float> muted = Capture("muted", [] { PlayMenuAndOneShot(1, 1000); });
    ASSERT_GT(muted.size(), 4000u);
    EXPECT_EQ(Peak(muted), 0.0f);
}

TEST(AudibleRuntimeTest, BusVolumeScalesTheLevel)
{
    // A steady tone on a bank of its own, so that the level does not depend on when the capture
    // begins.
    const std::string folder = test_support::Home() + "/bank/";
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    // One second of tone. At 441 Hz a period is exactly 50 samples, so the buffer holds 441 whole
    // periods and loops without a jump.
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.8f * std::sin(2.0f * 3.14159265f * 441.0f * static_cast<float>(i) / 22050.0f);
    std::string error;
    ASSERT_TRUE(soundgen::WriteWav(folder + "tone.wav", tone, 22050, error)) << error;
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // child reads it.
    std::ofstream(folder + "tone.bank") << "soundbank 1\nbus bus:/sfx\n"
                                           "event event:/tone loop bus=bus:/sfx file=tone.wav\n";

    // Returns the body for Capture instead of running it. Folder and volume are captured by value,
    // because the inner function is called after this one has returned.
    auto play = [folder](float volume) {
        return [folder, volume] {
            System* system = nullptr;
            if (System::Create(&system, HEADER_VERSION) != RESULT_OK || system->Initialize(8, 0, 0) != RESULT_OK ||
                !system->IsAudible())
                _exit(kNotAudible);
            Bank bank;
            if (system->LoadBankFile(folder + "tone.bank", 0, &bank) != RESULT_OK || bank.LoadSampleData() != RESULT_OK)
                _exit(4);
            Bus bus;
            system->GetBus("bus:/sfx", &bus);
            // The volume is set before the event starts. The peak covers the whole recording, so
            // even a short stretch at full level would hide the change.
            bus.SetVolume(volume);
            EventDescription description;
            int got = 0;
            bank.GetEventList(&description, 1, &got);
            EventInstance instance;
            description.CreateInstance(&instance);
            instance.Start();
            for (int i = 0; i < 20; ++i) {
                system->Update(0.016f);
                SDL_Delay(16);
            }
            system->Release();
        };
    };
    const float full = Peak(Capture("full", play(1.0f)));
    const float half = Peak(Capture("half", play(0.5f)));
    // The tone's amplitude is 0.8, so full volume must give about 0.8 and half volume 0.8 * 0.5 =
    // 0.4.
    EXPECT_NEAR(full, 0.8f, 0.05f);
    EXPECT_NEAR(half, 0.4f, 0.05f);
}

TEST(AudibleRuntimeTest, SampleFilesAreDecodedAndBrokenOnesRefused)
{
    const std::string folder = test_support::Home() + "/";
    std::string error;
    // A constant level makes the check independent of position: any decoded frame must be close to
    // 0.5.
    ASSERT_TRUE(soundgen::WriteWav(folder + "short.wav", std::vector<float>(1000, 0.5f), 22050, error));
    Sample sample;
    ASSERT_TRUE(DecodeSampleFile(folder + "short.wav", &sample, &error)) << error;
    EXPECT_EQ(sample.channels, 1);
    EXPECT_EQ(sample.rate, 22050);
    EXPECT_EQ(sample.FrameCount(), 1000u);
    EXPECT_NEAR(sample.frames[10], 0.5f, 1e-3f);

    std::ofstream(folder + "broken.wav") << "RIFF\x10\0\0\0WAVEjunk";
    // The file begins with the right four letters but holds no stream, so recognising the start
    // isn't enough to accept it.
    std::ofstream(folder + "broken.ogg") << "OggS but not really";
    EXPECT_FALSE(DecodeSampleFile(folder + "broken.wav", &sample, &error));
    EXPECT_FALSE(DecodeSampleFile(folder + "broken.ogg", &sample, &error));
    EXPECT_FALSE(DecodeSampleFile(folder + "missing.wav", &sample, &error));
}
