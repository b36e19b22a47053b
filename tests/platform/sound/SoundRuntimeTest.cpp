/*
 * Drives the sound system through its public handles, with time moved on by the seconds passed to
 * Update, so lengths, fades and callbacks can be checked at chosen moments. The fixture writes a
 * small text bank to the test home and loads it into a fresh System, which is released after the
 * test. Tests go from bank to description to instance through Find and Make, then read return
 * codes, playback states, play records and the static counter filled by the stop callback. Damaged
 * banks are tried without the fixture, on a System that has nothing loaded.
 */
#include "platform/sound/SoundRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestHome.h"

using namespace SoundRuntime;

namespace {

// The tests' Update steps rest on these numbers: click lasts 0.5 s, track fades over 2 s, and rain
// has no length. Only click declares a parameter.
const char* kBank =
    "soundbank 1\n"
    "# a comment\n"
    "bus bus:/sfx\n"
    "bus bus:/music\n"
    "event event:/ui/click oneshot length=0.5 bus=bus:/sfx params=pitch\n"
    "event event:/music/track oneshot length=10 bus=bus:/music fade=2\n"
    "event event:/amb/rain loop bus=bus:/sfx fade=1\n";

// A static callback has no object to write to, so the results are static too and SetUp must zero
// them before each test.
struct StopCounter {
    static int count;
    static uint32_t last;
    static Result OnStopped(unsigned type, EventInstance instance, void*)
    {
        EXPECT_EQ(type, CALLBACK_STOPPED);
        ++count;
        // The id is kept because it can still be compared after the instance is gone and its
        // handle is stale.
        last = instance.GetId();
        return RESULT_OK;
    }
};
int StopCounter::count = 0;
uint32_t StopCounter::last = 0;

class SoundRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StopCounter::count = 0;
        StopCounter::last = 0;
        ASSERT_EQ(System::Create(&system, HEADER_VERSION), RESULT_OK);
        ASSERT_EQ(system->Initialize(512, 0, 0), RESULT_OK);
        bankPath = test_support::Home() + "/test.bank";
        ASSERT_TRUE(test_support::WriteWholeFile(bankPath, kBank));
        ASSERT_EQ(system->LoadBankFile(bankPath, 0, &bank), RESULT_OK);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, and one test releases the system itself and clears
        // the pointer; without this check the system would be released twice there.
        if (system)
            system->Release();
    }

    // Sizes the list from the count, then compares paths. A path too long for the buffer is
    // skipped, and no match gives an empty description, whose CreateInstance answers
    // RESULT_ERR_INVALID_HANDLE.
    EventDescription Find(const std::string& path)
    {
        int count = 0;
        bank.GetEventCount(&count);
        std::vector<EventDescription> list(static_cast<size_t>(count));
        int got = 0;
        bank.GetEventList(list.data(), count, &got);
        for (const EventDescription& d : list) {
            char buffer[100];
            if (d.GetPath(buffer, sizeof(buffer), nullptr) == RESULT_OK && path == buffer)
                return d;
        }
        return EventDescription();
    }

    EventInstance Make(const std::string& path)
    {
        EventInstance instance;
        // ASSERT cannot be used in a function that returns a value, so a failed creation is
        // recorded and the test goes on.
        EXPECT_EQ(Find(path).CreateInstance(&instance), RESULT_OK);
        return instance;
    }

    System* system = nullptr;
    Bank bank;
    std::string bankPath;
};

}  // namespace

TEST_F(SoundRuntimeTest, BankListsItsEventsWithKindAndBuses)
{
    int count = 0;
    EXPECT_EQ(bank.GetEventCount(&count), RESULT_OK);
    EXPECT_EQ(count, 3);
    // Before each call the flag holds the opposite of the expected answer, so a call that wrote
    // nothing would be caught.
    bool oneshot = false;
    EXPECT_EQ(Find("event:/ui/click").IsOneshot(&oneshot), RESULT_OK);
    EXPECT_TRUE(oneshot);
    EXPECT_EQ(Find("event:/amb/rain").IsOneshot(&oneshot), RESULT_OK);
    EXPECT_FALSE(oneshot);
    Bus bus;
    EXPECT_EQ(system->GetBus("bus:/music", &bus), RESULT_OK);
    EXPECT_EQ(system->GetBus("bus:/ui", &bus), RESULT_ERR_NOT_FOUND);
    // The handle held the music bus until now, so a failed lookup must clear it.
    EXPECT_FALSE(bus);
    // The same bank twice is refused, and a path that does not fit the buffer is reported cut.
    Bank again;
    EXPECT_EQ(system->LoadBankFile(bankPath, 0, &again), RESULT_ERR_ALREADY_LOADED);
    char small[8];
    int needed = 0;
    EXPECT_EQ(Find("event:/ui/click").GetPath(small, sizeof(small), &needed), RESULT_ERR_TRUNCATED);
    // The path has 15 characters and its terminator makes 16; the 8-byte buffer keeps 7 characters
    // and a terminator.
    EXPECT_EQ(needed, 16);
    EXPECT_STREQ(small, "event:/");
}

TEST_F(SoundRuntimeTest, OneShotEndsAfterItsLengthAndCallsBackOnce)
{
    EventInstance click = Make("event:/ui/click");
    ASSERT_EQ(click.SetCallback(&StopCounter::OnStopped, CALLBACK_STOPPED), RESULT_OK);
    ASSERT_EQ(click.Start(), RESULT_OK);
    // Releasing a playing instance does not cut it off: the handle stays valid until the sound
    // stops.
    ASSERT_EQ(click.Release(), RESULT_OK);
    EXPECT_EQ(system->Update(0.25f), RESULT_OK);
    PlaybackState state = PLAYBACK_STOPPED;
    EXPECT_EQ(click.GetPlaybackState(&state), RESULT_OK);
    EXPECT_EQ(state, PLAYBACK_PLAYING);
    EXPECT_EQ(StopCounter::count, 0);
    // 0.25 + 0.25 reaches the 0.5 s length exactly, and that already counts as the end.
    system->Update(0.25f);
    EXPECT_EQ(StopCounter::count, 1);
    EXPECT_EQ(StopCounter::last, click.GetId());
    // Released and stopped: the handle is stale from now on, and stays so.
    EXPECT_FALSE(click.IsValid());
    EXPECT_EQ(click.Start(), RESULT_ERR_INVALID_HANDLE);
    EXPECT_EQ(click.SetParameterValue("pitch", 1.0f), RESULT_ERR_INVALID_HANDLE);
    system->Update(1.0f);
    EXPECT_EQ(StopCounter::count, 1);
    EXPECT_EQ(system->GetLiveInstanceCount(), 0);
}

TEST_F(SoundRuntimeTest, StopFadesOverTheEventsFadeTimeOrEndsAtOnce)
{
    EventInstance track = Make("event:/music/track");
    track.SetCallback(&StopCounter::OnStopped, CALLBACK_STOPPED);
    track.Start();
    system->Update(1.0f);
    track.Stop(STOP_ALLOWFADEOUT);
    // 1.5 s of the 2 s fade have passed, so the event still counts as sounding; the next 0.5 s
    // completes the fade.
    system->Update(1.5f);
    PlaybackState state = PLAYBACK_PLAYING;
    track.GetPlaybackState(&state);
    EXPECT_EQ(state, PLAYBACK_STOPPING);
    EXPECT_EQ(system->GetSoundingPaths(), std::vector<std::string>{"event:/music/track"});
    system->Update(0.5f);
    track.GetPlaybackState(&state);
    EXPECT_EQ(state, PLAYBACK_STOPPED);
    EXPECT_EQ(StopCounter::count, 1);

    // Not released: it can start again; an immediate stop ends it at the next update.
    track.Start();
    track.Stop(STOP_IMMEDIATE);
    EXPECT_EQ(StopCounter::count, 1);
    // Stop itself calls nothing back. The callback waits for an update, and one of zero seconds is
    // enough.
    system->Update(0.0f);
    EXPECT_EQ(StopCounter::count, 2);
    EXPECT_TRUE(system->GetSoundingPaths().empty());
}

TEST_F(SoundRuntimeTest, LoopPlaysUntilStoppedAndRecordsParametersBusAndVolume)
{
    EventInstance rain = Make("event:/amb/rain");
    Bus sfx;
    system->GetBus("bus:/sfx", &sfx);
    sfx.SetVolume(0.4f);
    sfx.SetMute(true);
    rain.Start();
    system->Update(1000.0f);
    EXPECT_EQ(system->GetSoundingPaths().size(), 1u);

    EventInstance click = Make("event:/ui/click");
    EXPECT_EQ(click.SetParameterValue("pitch", 3.0f), RESULT_OK);
    // Only names in the event's params list are accepted, and click lists just pitch.
    EXPECT_EQ(click.SetParameterValue("volume", 3.0f), RESULT_ERR_NOT_FOUND);
    click.Start();
    // Records follow the order of the starts, rain then click. Click's record is there without a
    // further Update, and its time is the 1000 s already passed.
    const std::vector<PlayRecord>& plays = system->GetPlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].path, "event:/ui/click");
    EXPECT_EQ(plays[1].bus, "bus:/sfx");
    EXPECT_FLOAT_EQ(plays[1].busVolume, 0.4f);
    EXPECT_TRUE(plays[1].busMuted);
    EXPECT_EQ(plays[1].parameters.at("pitch"), 3.0f);
    EXPECT_DOUBLE_EQ(plays[1].time, 1000.0);
    EXPECT_FALSE(plays[0].oneshot);
}

TEST_F(SoundRuntimeTest, HandlesOfAReleasedSystemAndEmptyHandlesAnswerInvalidHandle)
{
    EventInstance none;
    EXPECT_EQ(none.Start(), RESULT_ERR_INVALID_HANDLE);
    EXPECT_EQ(EventDescription().CreateInstance(&none), RESULT_ERR_INVALID_HANDLE);
    EXPECT_EQ(Bus().SetVolume(1.0f), RESULT_ERR_INVALID_HANDLE);

    EventInstance rain = Make("event:/amb/rain");
    Bus sfx;
    system->GetBus("bus:/sfx", &sfx);
    EXPECT_EQ(system->Release(), RESULT_OK);
    system = nullptr;
    EXPECT_EQ(rain.Start(), RESULT_ERR_INVALID_HANDLE);
    EXPECT_EQ(sfx.SetMute(true), RESULT_ERR_INVALID_HANDLE);
    // The null output pointer does not matter here: the dead handle decides the answer.
    EXPECT_EQ(bank.GetEventCount(nullptr), RESULT_ERR_INVALID_HANDLE);
}

TEST(SoundRuntimeBankTest, DamagedOrMissingBanksAddNothing)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"no header", "event event:/a oneshot length=1\n"},
        {"wrong version", "soundbank 2\nevent event:/a oneshot\n"},
        {"unknown kind", "soundbank 1\nevent event:/a sometimes\n"},
        {"path outside events", "soundbank 1\nevent /a oneshot\n"},
        {"negative length", "soundbank 1\nevent event:/a oneshot length=-1\n"},
        {"length not a number", "soundbank 1\nevent event:/a oneshot length=1x\n"},
        {"unknown key", "soundbank 1\nevent event:/a oneshot pan=3\n"},
        {"bad bus", "soundbank 1\nbus music\n"},
        {"unknown line", "soundbank 1\nevent event:/a oneshot\nwho knows\n"},
        {"empty file", ""},
        {"binary", "\x01\x02\xff\xfe\n\x00"},
    };
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system, HEADER_VERSION), RESULT_OK);
    Bank bank;
    // Nothing here writes x.bank, yet the answer is not "file not found": initialization is
    // checked first.
    EXPECT_EQ(system->LoadBankFile("x.bank", 0, &bank), RESULT_ERR_UNINITIALIZED);
    system->Initialize(8, 0, 0);
    // All cases share one system and one path, so a refused bank must not be remembered as loaded,
    // or the next case would get a different error.
    for (const Case& c : cases) {
        std::string path = test_support::Home() + "/bad.bank";
        ASSERT_TRUE(test_support::WriteWholeFile(path, c.text));
        EXPECT_EQ(system->LoadBankFile(path, 0, &bank), RESULT_ERR_FILE_BAD) << c.name;
        EXPECT_FALSE(bank) << c.name;
    }
    EXPECT_EQ(system->LoadBankFile(test_support::Home() + "/missing.bank", 0, &bank), RESULT_ERR_FILE_NOTFOUND);
    Bus bus;
    // The "bad bus" case names music without its prefix; it must not have become a bus.
    EXPECT_EQ(system->GetBus("bus:/music", &bus), RESULT_ERR_NOT_FOUND);
    system->Release();

    System* other = nullptr;
    EXPECT_EQ(System::Create(&other, 0x00020000), RESULT_ERR_HEADER_MISMATCH);
    EXPECT_EQ(other, nullptr);
}
