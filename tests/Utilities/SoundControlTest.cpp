// The sound module against our silent runtime and the sample banks of the installation folder.
#include "Utilities/SoundControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <SDL.h>

#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "game/units/Corporation.h"
#include "support/LogCapture.h"

using namespace SoundRuntime;
using ::testing::HasSubstr;

namespace {

// Gives each test a freshly initialised sound module with default settings and no corporation left
// from an earlier test. The tests drive the module through its public calls, step time by hand and
// then read the silent runtime's records of plays and calls. Most requests take effect in
// SoundControl::Update, so a test has to update before it looks for a start.
class SoundControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Corporation::ResetCurrent();
        SoundControl::Reset();
        g_fFrameDelta = 1.0f;  // one tick: 1/16 s per update
        // The capture has to exist before Init, whose messages are kept in initLog for the first
        // test to examine.
        test_support::LogCapture logged;
        SoundControl::Init();
        initLog = logged.Take();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // Runtime() without checking it for null.
        ASSERT_NE(Runtime(), nullptr);
    }
    void TearDown() override { SoundControl::Reset(); }

    System* Runtime() { return SoundControl::GetRuntime(); }

    // Runs updates worth the given seconds in one step each (the frame delta is in ticks).
    void Advance(float seconds)
    {
        // One second is 16 ticks, so Advance(2.5f) runs a single update with a delta of 40. The
        // delta then returns to 1, which keeps later plain updates at 1/16 s.
        g_fFrameDelta = seconds * 16.0f;
        SoundControl::Update();
        g_fFrameDelta = 1.0f;
    }

    // Counts the recorded starts of one event since the record began or was last cleared. The path
    // is compared whole, so it needs its "event:" prefix. The menu music started by Init is in the
    // record too.
    int Starts(const std::string& fullPath)
    {
        const auto& plays = Runtime()->GetPlays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const PlayRecord& p) { return p.path == fullPath; }));
    }

    std::vector<std::string> StartedPaths()
    {
        std::vector<std::string> paths;
        for (const PlayRecord& p : Runtime()->GetPlays())
            paths.push_back(p.path);
        return paths;
    }

    // Counts recorded runtime calls of one kind for one path, which lets a test tell a fading stop
    // from an immediate one.
    int Calls(RuntimeCall::Kind kind, const std::string& path)
    {
        const auto& calls = Runtime()->GetCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const RuntimeCall& c) {
            return c.kind == kind && c.path == path;
        }));
    }

    float BusVolume(const std::string& path)
    {
        Bus bus;
        Runtime()->GetBus(path, &bus);
        // A volume that is not filled in stays at -1, which matches none of the expected values.
        float volume = -1.0f;
        bus.GetVolume(&volume);
        return volume;
    }

    bool BusMuted(const std::string& path)
    {
        Bus bus;
        Runtime()->GetBus(path, &bus);
        bool muted = false;
        bus.GetMute(&muted);
        return muted;
    }

    // Starts the battle playlist from the silent state.
    void StartBattle(const std::vector<std::string>& playlist)
    {
        // The menu music is stopped and the playlist set before the start is requested. The update
        // at the end lets the track begin, so callers can count it straight away.
        StopMenuMusic();
        SetBattlePlaylist("/music/grass/map", playlist);
        StartBattleMusic();
        SoundControl::Update();
    }

    std::string initLog;
};

}  // namespace

TEST_F(SoundControlTest, InitLoadsTheBanksSetsTheBusesAndStartsTheMenuMusic)
{
    EXPECT_THAT(initLog, HasSubstr("Compiled FMOD version 1.16.18.\n"));
    EXPECT_THAT(initLog, HasSubstr("Linked FMOD version 1.16.18.\n"));
    EXPECT_THAT(initLog, ::testing::Not(HasSubstr("error")));
    EXPECT_TRUE(SoundInitialised);
    EXPECT_EQ(Runtime()->GetMaxChannels(), 512);
    EXPECT_TRUE(IsMenuMusicActive());
    EXPECT_EQ(GetMenuMusicName(), "/music/general/main_menu");
    EXPECT_EQ(Starts("event:/music/general/main_menu"), 1);
    EXPECT_EQ(Runtime()->GetPlays()[0].parameters.at("main_menu"), 0.0f);
    EXPECT_EQ(Runtime()->GetPlays()[0].parameters.at("start_game"), 0.0f);
    // Init also leaves a one-track battle playlist, before any battle has set its own.
    EXPECT_EQ(GetBattlePlaylist(), std::vector<std::string>{"/music/grass/combat_delta"});
    for (const char* bus : {"bus:/music", "bus:/sfx", "bus:/ui", "bus:/ambience"}) {
        EXPECT_FLOAT_EQ(BusVolume(bus), 1.0f) << bus;
        EXPECT_FALSE(BusMuted(bus)) << bus;
    }
    // The fallback -5 tells a stored 0 apart from a setting that was not written.
    EXPECT_EQ(GetSetting("mute", -5), 0);
}

// Requests are collected during a frame and merged by event. The later ones for the same event are
// dropped along with their parameters.
TEST_F(SoundControlTest, EachEventStartsAtMostOncePerFrameWithTheFirstRequestsParameter)
{
    PlaySound("/ui/general/button_confirm", "", -1);
    PlaySound("ui/general/button_confirm", "pitch", 4);  // the same event without its slash
    PlaySound(SoundCue("/ui/battle/end_turn"));
    PlaySound("/ui/general/button_confirm");
    EXPECT_EQ(Starts("event:/ui/general/button_confirm"), 0);  // nothing before the frame's update
    SoundControl::Update();
    EXPECT_EQ(Starts("event:/ui/general/button_confirm"), 1);
    EXPECT_EQ(Starts("event:/ui/battle/end_turn"), 1);
    for (const PlayRecord& p : Runtime()->GetPlays())
        if (p.path == "event:/ui/general/button_confirm") {
            // The first request came without a parameter, so the pitch of 4 from the second one
            // must not reach the instance.
            EXPECT_TRUE(p.parameters.empty());
        }

    // The next frame starts afresh; a parameter of the first request reaches the instance.
    PlaySound("ui/general/button_confirm", "pitch", 4);
    // Here the order is reversed: the request with pitch 4 comes first, and the plain one after it
    // must not clear that parameter.
    PlaySound("/ui/general/button_confirm");
    SoundControl::Update();
    ASSERT_EQ(Starts("event:/ui/general/button_confirm"), 2);
    EXPECT_EQ(Runtime()->GetPlays().back().parameters.at("pitch"), 4.0f);
    EXPECT_EQ(Runtime()->GetPlays().back().bus, "bus:/ui");
    // An update without new requests starts nothing, which shows that the pending list was emptied
    // by the one before.
    SoundControl::Update();
    EXPECT_EQ(Starts("event:/ui/general/button_confirm"), 2);
}

TEST_F(SoundControlTest, IgnoredRequestsPlayNothingAndLeaveNoDebugLine)
{
    // The flag is already cleared again when Update runs, so the request has to be refused at the
    // moment it is made, not when the frame is processed.
    SoundSuppressed = true;
    PlaySound("/ui/battle/end_turn");
    SoundSuppressed = false;
    PlaySound("");
    SoundControl::Update();
    EXPECT_EQ(Starts("event:/ui/battle/end_turn"), 0);
    EXPECT_TRUE(GetSoundDebugLines().empty());

    // Without a runtime, both the request and the update must return quietly and leave no debug
    // line behind.
    SoundControl::Reset();  // before Init
    PlaySound("/ui/battle/end_turn");
    SoundControl::Update();
    EXPECT_TRUE(GetSoundDebugLines().empty());
    EXPECT_EQ(SoundControl::GetRuntime(), nullptr);
}

// Covers the text of the debug lines and their limit. A line describes a request and not a start,
// so requests merged within one frame still get a line each.
TEST_F(SoundControlTest, DebugLinesDescribeRequestsAndKeepTheNewestFifteen)
{
    test_support::LogCapture logged;
    // The highlight sound is played but left out of the debug lines, as the expected list below
    // shows.
    PlaySound("/ui/general/highlight_button");
    PlaySound("/ui/battle/end_turn");
    PlaySound("/weapons/punch_fist", "pitch", 3);
    PlaySound("/impact/generic/hit", "impact_index", 2);
    // An index without a material is reported in the log and shown as unknown, yet the explosion
    // still starts.
    PlaySound("/impact/generic/explosion", "impact_index", 9);  // outside the material table
    PlaySound("/ui/nothing_here");
    SoundControl::Update();
    std::string log = logged.Take();
    EXPECT_EQ(Starts("event:/ui/general/highlight_button"), 1);
    EXPECT_THAT(GetSoundDebugLines(),
                ::testing::ElementsAre("/ui/battle/end_turn", "/weapons/punch_fist Pitch Index: 3",
                                       "/impact/generic/hit, Impact Index: rock (2)",
                                       "/impact/generic/explosion, Impact Index: unknown (9)", "/ui/nothing_here",
                                       "Unknown Event: event:/ui/nothing_here"));
    EXPECT_THAT(log, HasSubstr("Error: impact material 9"));
    EXPECT_EQ(Starts("event:/impact/generic/explosion"), 1);
    EXPECT_EQ(Starts("event:/ui/nothing_here"), 0);

    // Twenty requests for one event in one frame add twenty lines. With fifteen kept, pitches 5 to
    // 19 remain and the lines from the first part are pushed out.
    for (int i = 0; i < 20; ++i)
        PlaySound("/ui/battle/end_turn", "pitch", i);
    SoundControl::Update();
    ASSERT_EQ(GetSoundDebugLines().size(), 15u);
    EXPECT_EQ(GetSoundDebugLines().back(), "/ui/battle/end_turn Pitch Index: 19");
    EXPECT_EQ(GetSoundDebugLines().front(), "/ui/battle/end_turn Pitch Index: 5");
}

// Looped sounds keep one instance per event, found with or without the leading slash. They start
// at the call itself, without waiting for an update.
TEST_F(SoundControlTest, LoopedSoundsStartOnceAndAmbienceSwitches)
{
    EventInstance first = StartLoopedSound("/ambience/amb_wind");
    EventInstance second = StartLoopedSound("ambience/amb_wind");
    EXPECT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Starts("event:/ambience/amb_wind"), 1);
    StopLoopedSound("/ambience/amb_reactor_hum");  // not playing: nothing
    EXPECT_EQ(Calls(RuntimeCall::STOP_FADE, "event:/ambience/amb_reactor_hum"), 0);
    StopLoopedSound("/ambience/amb_wind");
    EXPECT_EQ(Calls(RuntimeCall::STOP_FADE, "event:/ambience/amb_wind"), 1);
    // The handle is the same as before the stop, but the start is recorded again, so the count
    // rises to 2.
    EXPECT_EQ(StartLoopedSound("/ambience/amb_wind"), first);  // the one instance is reused
    EXPECT_EQ(Starts("event:/ambience/amb_wind"), 2);

    test_support::LogCapture logged;
    // An unknown event yields an instance that tests as false and logs the full path that was
    // looked up.
    EXPECT_FALSE(StartLoopedSound("/ambience/none"));
    EXPECT_THAT(logged.Take(),
                HasSubstr("Cannot find looped event: event:/ambience/none\n"));

    SetAmbience("/ambience/amb_rain");
    // Asking for the ambience that is already playing must not restart it, so the count stays at
    // 1.
    SetAmbience("/ambience/amb_rain");
    EXPECT_EQ(Starts("event:/ambience/amb_rain"), 1);
    EXPECT_EQ(GetAmbienceName(), "/ambience/amb_rain");
    SetAmbience("");
    EXPECT_EQ(Calls(RuntimeCall::STOP_FADE, "event:/ambience/amb_rain"), 1);
    EXPECT_EQ(GetAmbienceName(), "");
    // The rain fades over its authored time, then falls silent.
    Advance(1.0f);
    EXPECT_THAT(Runtime()->GetSoundingPaths(), ::testing::Contains("event:/ambience/amb_rain"));
    // This brings the time since the stop to 2.5 s. The rain was still sounding after 1 s, so a
    // fading stop must not cut it off at once.
    Advance(1.5f);
    EXPECT_THAT(Runtime()->GetSoundingPaths(), ::testing::Not(::testing::Contains("event:/ambience/amb_rain")));
}

// Settings hold volumes in thousandths, so 0.5 is stored as 500. The setters compare with the
// stored value and leave the bus alone when nothing has changed.
TEST_F(SoundControlTest, VolumesFollowTheSettingsAndWriteOnlyOnChange)
{
    SetMusicVolume(0.5f);
    EXPECT_EQ(GetSetting("music_volume", 0), 500);
    EXPECT_FLOAT_EQ(BusVolume("bus:/music"), 0.5f);
    size_t calls = Runtime()->GetCalls().size();
    SetSetting("music_volume", 500);
    SetMusicVolume(0.5f);  // unchanged: the options screen calls it every frame
    // Changes the bus without touching the setting. The next SetMusicVolume(0.5f) still finds 500
    // stored and skips its write, so 0.9 survives. A write on every call would bring back 0.5.
    SetBusVolume("bus:/music", 0.9f);
    SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/music"), 0.9f);
    EXPECT_EQ(Runtime()->GetCalls().size(), calls);

    // The sound volume drives three buses together: effects, interface and ambience. The music bus
    // has its own setting.
    SetSoundVolume(0.25f);
    EXPECT_EQ(GetSetting("sound_volume", 0), 250);
    for (const char* bus : {"bus:/sfx", "bus:/ui", "bus:/ambience"})
        EXPECT_FLOAT_EQ(BusVolume(bus), 0.25f) << bus;

    // A one-shot is recorded with its bus's volume and mute state at its start.
    SetAllMuted(true);
    EXPECT_TRUE(SoundMuted);
    EXPECT_EQ(GetSetting("mute", 0), 1);
    // Muting acts on the bus and does not refuse the request: the shot is still recorded, with its
    // volume of 0.25 kept and the mute flag set.
    PlaySound("/weapons/cannon_launch");
    SoundControl::Update();
    EXPECT_EQ(Runtime()->GetPlays().back().bus, "bus:/sfx");
    EXPECT_FLOAT_EQ(Runtime()->GetPlays().back().busVolume, 0.25f);
    EXPECT_TRUE(Runtime()->GetPlays().back().busMuted);

    struct Case {
        int mute;
        bool muted;
        int stored;
    };
    // A stored 1 mutes. The value 2 counts as not muted and is rewritten as 0, so the setting ends
    // up as 0 or 1.
    for (const Case& c : {Case{1, true, 1}, Case{2, false, 0}, Case{0, false, 0}}) {
        SetSetting("mute", c.mute);
        SetSetting("sound_volume", 700);
        SetSetting("music_volume", 300);
        // Changing settings directly does not reach the buses until this call, which turns 700
        // into 0.7 and 300 into 0.3.
        ApplyVolumeSettings();
        EXPECT_EQ(SoundMuted, c.muted) << c.mute;
        EXPECT_EQ(GetSetting("mute", -1), c.stored) << c.mute;
        for (const char* bus : {"bus:/music", "bus:/sfx", "bus:/ui", "bus:/ambience"})
            EXPECT_EQ(BusMuted(bus), c.muted) << bus << " mute " << c.mute;
        EXPECT_FLOAT_EQ(BusVolume("bus:/music"), 0.3f);
        EXPECT_FLOAT_EQ(BusVolume("bus:/ambience"), 0.7f);
    }
}

// A track's end is noticed through the runtime's stopped callback, and the update in which it ends
// also starts the next one.
TEST_F(SoundControlTest, BattlePlaylistAdvancesWhenATrackEnds)
{
    // One track: it follows itself.
    StartBattle({"/music/grass/combat_delta"});
    EXPECT_FALSE(IsMenuMusicActive());
    EXPECT_EQ(Starts("event:/music/grass/combat_delta"), 1);
    EXPECT_EQ(Calls(RuntimeCall::STOP_FADE, "event:/music/general/main_menu"), 1);
    // Stops just short of the end of the track, so the second start cannot have come from anything
    // but the end itself.
    Advance(91.0f);
    EXPECT_EQ(Starts("event:/music/grass/combat_delta"), 1);
    Advance(1.0f);  // the 92 s track ends; its callback starts the next one
    EXPECT_EQ(Starts("event:/music/grass/combat_delta"), 2);

    // Two tracks: they alternate.
    Runtime()->ClearRecord();
    SetBattlePlaylist("/music/grass/map", {"/music/grass/combat_delta", "/music/grass/combat_tarn"});
    for (int i = 0; i < 5; ++i)
        Advance(110.0f);
    std::vector<std::string> started = StartedPaths();
    // With at least four starts, the loop below compares three or more neighbouring pairs. A short
    // record would let it pass without proving much.
    ASSERT_GE(started.size(), 4u);
    for (size_t i = 1; i < started.size(); ++i)
        EXPECT_NE(started[i], started[i - 1]) << i;
}

// Starting battle music while a track plays cuts that track off without a fade. The replacement
// waits for the next update.
TEST_F(SoundControlTest, StartBattleMusicSwapsThePlayingTrackAtOnce)
{
    StartBattle({"/music/grass/combat_delta"});
    // Kept to show afterwards that the module holds a different instance and that the old handle
    // has gone invalid.
    EventInstance playing = GetBattleMusicInstance();
    ASSERT_TRUE(playing);
    SetBattlePlaylist("/music/grass/map", {"/music/grass/combat_tarn"});
    test_support::LogCapture logged;
    StartBattleMusic();
    EXPECT_EQ(Calls(RuntimeCall::STOP_IMMEDIATE, "event:/music/grass/combat_delta"), 1);
    EXPECT_EQ(Starts("event:/music/grass/combat_tarn"), 0);
    SoundControl::Update();
    std::string log = logged.Take();
    EXPECT_THAT(log, HasSubstr("Swapping out Battle Track\n"));
    EXPECT_THAT(log, HasSubstr("Starting track = event:/music/grass/combat_tarn\n"));
    EXPECT_EQ(Starts("event:/music/grass/combat_tarn"), 1);
    EXPECT_NE(GetBattleMusicInstance(), playing);
    EXPECT_FALSE(playing.IsValid());  // released one-shot, freed once stopped
}

// End kind 1 fades the battle track and sets a timer of 6.5 s. While it runs, the end of the track
// must not start another one, and when it runs out the map music returns.
TEST_F(SoundControlTest, EndOfBattleFadesTheTrackAndResumesTheMapMusic)
{
    StartBattle({"/music/grass/combat_delta"});
    PlayEndMusic(1);
    EXPECT_FLOAT_EQ(GetMusicFadeTimer(), 6.5f);
    EXPECT_EQ(Calls(RuntimeCall::STOP_FADE, "event:/music/grass/combat_delta"), 1);
    PlayEndMusic(2);  // ignored while the timer runs
    EXPECT_FLOAT_EQ(GetMusicFadeTimer(), 6.5f);
    Advance(3.0f);  // the track has faded (2.5 s); no next track while the timer runs
    EXPECT_EQ(Starts("event:/music/grass/combat_delta"), 1);
    EXPECT_FALSE(GetBattleMusicInstance());
    // Now 6 s of the 6.5 s have passed, so the map music must still be silent. The half second
    // below completes the time.
    Advance(3.0f);
    EXPECT_FALSE(IsMenuMusicActive());
    Advance(0.5f);
    EXPECT_TRUE(IsMenuMusicActive());
    EXPECT_EQ(GetMenuMusicName(), "/music/grass/map");
    EXPECT_EQ(Starts("event:/music/grass/map"), 1);
    // A value of -1 means that no timer is running. The timer has to return to it, or a later end
    // of battle would be ignored like the second PlayEndMusic above.
    EXPECT_FLOAT_EQ(GetMusicFadeTimer(), -1.0f);
    EXPECT_EQ(GetMusicTrackName(), "/music/grass/map");
}

TEST_F(SoundControlTest, EndKindsTwoAndThreeEmptyThePlaylist)
{
    for (int kind : {2, 3}) {
        // SetUp runs once for the whole test, so the module is restarted for each kind. Otherwise
        // kind 3 would begin with the state that kind 2 left.
        SoundControl::Reset();
        SoundControl::Init();
        StartBattle({"/music/grass/combat_delta"});
        test_support::LogCapture logged;
        PlayEndMusic(kind);
        EXPECT_TRUE(GetBattlePlaylist().empty()) << kind;
        EXPECT_FLOAT_EQ(GetMusicFadeTimer(), -1.0f);
        // No timer holds the music back here. Once the track has faded within these 3 s, the
        // module tries the next track and reports the empty list.
        Advance(3.0f);
        EXPECT_THAT(logged.Take(), HasSubstr("Battle playlist empty, failed to start.\n"))
            << kind;
        // Kind 2 also replaces the map music with the boss victory piece, while kind 3 keeps the
        // map's own.
        EXPECT_EQ(GetMapMusicName(), kind == 2 ? "/music/general/victory_boss" : "/music/grass/map");
    }
}

TEST_F(SoundControlTest, EndKindFourTakesTheCorporationsMusic)
{
    Corporation corporation;
    corporation.music = {"/music/dust/combat_ridge"};
    // Two entries, so the test can tell which one is taken: the last one, "/music/dust/map", is
    // expected.
    corporation.map_music = {"/music/grass/map", "/music/dust/map"};
    // The corporation has to be current before PlayEndMusic(4), which reads both lists from it.
    Corporation::SetCurrent(corporation);
    StartBattle({"/music/grass/combat_delta"});
    PlayEndMusic(4);
    EXPECT_EQ(GetBattlePlaylist(), corporation.music);
    EXPECT_EQ(GetMapMusicName(), "/music/dust/map");
    EXPECT_FLOAT_EQ(GetMusicFadeTimer(), 0.5f);
    // Two steps of 0.25 s use up the 0.5 s timer exactly, and the map music starts in the second.
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_EQ(Starts("event:/music/dust/map"), 1);

    // The boss stage swaps the first "map" of the name; a name without "map" stays.
    MapMusicStage = 1;
    // The stage is picked up by the update: "/music/dust/map" becomes "/music/dust/bossmap" and
    // the music is restarted under the new name.
    SoundControl::Update();
    EXPECT_EQ(GetMenuMusicName(), "/music/dust/bossmap");
    EXPECT_EQ(Starts("event:/music/dust/bossmap"), 1);
    SetBattlePlaylist("/music/general/victory_boss", {});
    SoundControl::Update();
    EXPECT_EQ(GetMenuMusicName(), "/music/general/victory_boss");
    EXPECT_EQ(Starts("event:/music/general/victory_boss"), 1);

    Corporation::ResetCurrent();
    EXPECT_EQ(LastStringOrEmpty(Corporation::Current()), "");
}

// The runtime may report a stopped track from its own thread. The callback must not change the
// music state there, so it leaves the work to the main thread's next update.
TEST_F(SoundControlTest, StoppedCallbackOnAnotherThreadOnlyRaisesAFlag)
{
    StartBattle({"/music/grass/combat_delta"});
    EventInstance playing = GetBattleMusicInstance();
    ASSERT_TRUE(playing);
    std::thread runtimeThread([&] { OnBattleTrackStopped(CALLBACK_STOPPED, playing, nullptr); });
    // Joining first makes the checks below deterministic: the callback has finished, and whatever
    // it changed would be visible.
    runtimeThread.join();
    // Nothing changes until the main thread's update.
    EXPECT_EQ(GetBattleMusicInstance(), playing);
    EXPECT_EQ(Starts("event:/music/grass/combat_delta"), 1);
    // The update sees the flag and starts the next track. With a one-track list that is the same
    // event again, but in a new instance.
    SoundControl::Update();
    EXPECT_EQ(Starts("event:/music/grass/combat_delta"), 2);
    EXPECT_NE(GetBattleMusicInstance(), playing);
}

// The track index outlives a change of playlist, so it can point past the end of a shorter list.
TEST_F(SoundControlTest, ATrackIndexOutsideAShortenedPlaylistIsGuarded)
{
    StartBattle({"/music/grass/combat_delta", "/music/grass/combat_tarn", "/music/dust/combat_ridge"});
    // Force an index that only the old, longer list had.
    while (GetBattleTrackIndex() != 2) {
        // Each round swaps in another track, until the index reaches 2, the last place in the
        // three-track list.
        StartBattleMusic();
        SoundControl::Update();
    }
    SetBattlePlaylist("/music/grass/map", {"/music/grass/combat_tarn"});
    // Index 2 has no entry in the one-track list, so the name comes back empty instead of being
    // read past the end.
    EXPECT_EQ(GetMusicTrackName(), "");
    test_support::LogCapture logged;
    // The stale index is logged and the choice falls back to track 0. This call starts the track
    // directly, so no update is needed before reading the log.
    StartNextBattleTrack();
    std::string log = logged.Take();
    EXPECT_THAT(log, HasSubstr("Error: battle track 2 is outside the playlist of 1 tracks"));
    EXPECT_THAT(log, HasSubstr("Starting track = event:/music/grass/combat_tarn\n"));
    EXPECT_EQ(GetBattleTrackIndex(), 0);

    // Discards messages so far, so that the next check sees what the missing track itself logs.
    logged.Take();
    SetBattlePlaylist("/music/grass/map", {"/music/none"});
    StartNextBattleTrack();
    EXPECT_THAT(logged.Take(), HasSubstr("Failed to start track /music/none\n"));

    // An empty name is the campaign's world map saying that no battle music plays: nothing starts,
    // and nothing is reported as failed.
    SetBattlePlaylist("", {""});
    StartNextBattleTrack();
    const std::string silent = logged.Take();
    EXPECT_EQ(silent.find("Failed to start track"), std::string::npos) << silent;
    EXPECT_FALSE(GetBattleMusicInstance());
}

// The game over sting replaces the battle track, and the map music waits for 12 s.
TEST_F(SoundControlTest, GameOverPlaysTheStingAndResumesAfterTwelveSeconds)
{
    StartBattle({"/music/grass/combat_delta"});
    PlayGameOverMusic();
    EXPECT_FLOAT_EQ(GetMusicFadeTimer(), 12.0f);
    SoundControl::Update();
    EXPECT_EQ(Starts("event:/music/general/gameover"), 1);
    // With the 1/16 s of the plain update above, 11.0625 s have passed, short of the 12 s. The
    // next step goes beyond it.
    Advance(11.0f);
    EXPECT_FALSE(IsMenuMusicActive());
    Advance(1.0f);
    EXPECT_TRUE(IsMenuMusicActive());
    StopMenuMusic();
    EXPECT_FALSE(IsMenuMusicActive());
    EXPECT_EQ(GetMenuMusicName(), "");
    // The mission start sound is an ordinary request, so it is heard after the following update.
    PlayMissionStartSound();
    SoundControl::Update();
    EXPECT_EQ(Starts("event:/ui/map/mission_start"), 1);
}

// Exclusive sounds bypass the frame's merging: both starts are recorded without an update, even
// though they are the same event.
TEST_F(SoundControlTest, ExclusiveSoundReplacesThePreviousOne)
{
    PlayExclusiveSound("/ui/battle/victory_sting");
    EventInstance first = ExclusiveSoundInstance;
    ASSERT_TRUE(first);
    PlayExclusiveSound("/ui/battle/victory_sting");
    EXPECT_NE(ExclusiveSoundInstance, first);
    EXPECT_EQ(Calls(RuntimeCall::STOP_FADE, "event:/ui/battle/victory_sting"), 1);
    EXPECT_EQ(Starts("event:/ui/battle/victory_sting"), 2);
    // An unknown event still displaces the previous sound, and the shared instance is left empty
    // rather than pointing at the old one.
    PlayExclusiveSound("/ui/none");
    EXPECT_FALSE(ExclusiveSoundInstance);
}

TEST_F(SoundControlTest, ReleaseLeavesLaterCallsHarmless)
{
    SoundControl::Release();
    EXPECT_EQ(SoundControl::GetRuntime(), nullptr);
    // The flag stays true after the release, so it does not show that a runtime exists. The calls
    // below must check the runtime itself.
    EXPECT_TRUE(SoundInitialised);
    test_support::LogCapture logged;
    PlaySound("/ui/battle/end_turn");
    SetAllMuted(true);
    StartBattleMusic();
    SoundControl::Update();
    EXPECT_THAT(logged.Take(), ::testing::Not(HasSubstr("FMOD error")));
}

// The battle's ambience is "/ambience/amb_" + the tileset: the sample banks hold the one of the
// sample game's battles.
TEST_F(SoundControlTest, TheSampleBattlesAmbienceIsInTheBanks)
{
    for (const char* tileset : {"grass"}) {
        std::string path = std::string("/ambience/amb_") + tileset;
        test_support::LogCapture logged;
        SetAmbience(path);
        std::string log = logged.Take();
        EXPECT_THAT(log, ::testing::Not(HasSubstr("Cannot find"))) << tileset;
        // The ambience starts inside SetAmbience, so the count is already 1 without an update.
        EXPECT_EQ(Starts("event:" + path), 1) << tileset;
        SetAmbience("");
    }
}

// The console takes the typed text, and the sound module answers it during its own update. The
// command therefore has to be executed before that update.
TEST_F(SoundControlTest, ConsoleCommandSoundsListsRecentRequestsWithUnknownEventsInRed)
{
    // The fixture does not reset the console, so the test does it here and again at the end.
    // Leftover lines would break the exact list and the line count.
    Console::Reset();
    PlaySound("/ui/battle/end_turn");
    PlaySound("/ui/not_in_any_bank");
    SoundControl::Update();
    Console::Toggle();
    Console::OnTextInput("sounds");
    Console::OnKey(SDLK_RETURN, 0);
    Console::Execute();
    SoundControl::Update();
    std::vector<std::string> texts;
    for (const ConsoleLine& line : Console::GetLines())
        texts.push_back(line.text);
    EXPECT_THAT(texts, ::testing::ElementsAre("sounds", "/ui/battle/end_turn", "/ui/not_in_any_bank",
                                              "Unknown Event: event:/ui/not_in_any_bank"));
    const ConsoleLine& yellow = Console::GetLines()[1];
    EXPECT_EQ(yellow.colour.b, 50.0f);
    EXPECT_EQ(yellow.colour.g, 255.0f);
    const ConsoleLine& red = Console::GetLines()[3];
    EXPECT_EQ(red.colour.g, CONSOLE_RED.g);
    EXPECT_EQ(red.colour.r, CONSOLE_RED.r);
    // Claimed: no "Command unrecognized" in the next update.
    Console::Execute();
    // Still the same four lines: a command that nobody had claimed would have added a message
    // here.
    EXPECT_EQ(Console::GetLines().size(), 4u);
    Console::Reset();
}
