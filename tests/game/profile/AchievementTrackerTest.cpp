// The achievement rules, counting, unlocks by difficulty, resets, victories, the files' parts and
// what reaches the store runtime.
#include <algorithm>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/profile/AchievementNames.h"
#include "game/profile/ProfileTestSupport.h"
#include "platform/store/RecordingStore.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace {

using Strings = std::vector<std::string>;

// Tests the achievement tracker without any screen: how counters are judged, when they count, what
// clears them and what is saved. UpdateTracker is the main path: it asks whether the name may
// count, adds to the counter, and once the rule is met unlocks the name and queues a popup. Saving
// is tested by writing Lua text, running it and loading the result into fresh trackers, with the
// profile's part and the run's part kept apart. StoreReportingTest adds a recording store and
// signs in first, because unlocks reach the store only while signed in.
class AchievementTrackerTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        ProfileFolderTest::SetUp();
        // Unlocks made through UpdateTracker take this difficulty, and tests that depend on
        // another set it themselves.
        SetDifficulty(1);
    }
    // A tracker of the test's own and not the profile's, so it starts with no counters, unlocks or
    // squad.
    AchievementTracker tracker;
};

bool Has(const Strings& list, const std::string& item) { return std::find(list.begin(), list.end(), item) != list.end(); }

TEST_F(AchievementTrackerTest, RulesDecideWhenACounterIsReached)
{
    struct Case {
        const char* name;
        int value;
        bool reached;
    };
    // Values on both sides of each limit. Archive_A_1 needs at least 3, Rust_A_3 needs exactly
    // nothing counted, and Pinnacle_B_3 allows at most 2, so that even -5 passes.
    const Case cases[] = {
        {"Archive_A_1", 2, false},        {"Archive_A_1", 3, true},         {"Rust_A_2", 11, false},
        {"Rust_A_2", 12, true},           {"Rust_A_3", 0, true},            {"Rust_A_3", 1, false},
        {"Pinnacle_B_3", 2, true},        {"Pinnacle_B_3", 3, false},       {"Pinnacle_B_3", -5, true},
        {"Detritus_A_1", 9, false},       {"Detritus_A_1", 10, true},       {"Global_Meta_Rescue", 99999, false},
        {"Global_Meta_Rescue", 100000, true}, {"Squad_Mist_2", 119, false}, {"Squad_Mist_2", 120, true},
        {"Global_Victory_Four", 4, true}, {"Global_Victory_Complete", 9, false}, {"Global_Island_Mechs", 0, true},
        {"Global_Pilot_Unlocked", 5, false}, {"Global_Pilot_Unlocked", 6, true}, {"Squad_Cataclysm_3", 20, true},
        // Names without a rule of their own: a counter of 1 or more.
        {"Global_Victory_Any", 0, false}, {"Global_Victory_Any", 1, true}, {"Squad_Spiders_2", 1, true},
        {"Made_Up_Name", 1, true},
        // A failed counter is never reached, whatever the rule.
        {"Rust_A_3", ACH_FAILED, false},  {"Archive_A_1", ACH_FAILED + 5, false}, {"Pinnacle_B_3", ACH_FAILED, false},
    };
    for (const Case& c : cases) {
        // Written straight into the map, so neither the squad nor the difficulty has a say and
        // IsReached is tested alone.
        tracker.counters[c.name] = c.value;
        EXPECT_EQ(tracker.IsReached(c.name), c.reached) << c.name << " at " << c.value;
    }
    tracker.counters["Squad_Bomber_1"] = ACH_FAILED;
    EXPECT_TRUE(tracker.IsFailed("Squad_Bomber_1"));
    tracker.counters["Squad_Bomber_1"] = 3;
    EXPECT_FALSE(tracker.IsFailed("Squad_Bomber_1")) << "only the failed mark fails it";
    // Rust_A_2 fails by its value too: 3 is short of the 12 it needs, and no failed mark is set.
    tracker.counters["Rust_A_2"] = 3;
    EXPECT_TRUE(tracker.IsFailed("Rust_A_2"));
}

TEST_F(AchievementTrackerTest, CountingFollowsSquadTrackingFailureAndDifficulty)
{
    tracker.squadPrefix = "Rust_A";
    // 5 would be more than the 3 this achievement needs, so the false and the counter at 0 both
    // come from the squad test.
    EXPECT_FALSE(tracker.UpdateTracker(5, 0, "Archive_A_1")) << "another squad's achievement";
    EXPECT_EQ(tracker.GetCounter("Archive_A_1"), 0);
    // Global names count under any squad. False here means counted but not yet reached, as the
    // counter of 1 shows.
    EXPECT_FALSE(tracker.UpdateTracker(1, 0, "Global_Meta_Block"));
    EXPECT_EQ(tracker.GetCounter("Global_Meta_Block"), 1);

    // Stops both ways of counting, UpdateTracker and AddToCounter. It is a global switch, so it is
    // turned off again before the rest of the test counts anything.
    TrackingDisabled = true;
    EXPECT_FALSE(tracker.UpdateTracker(1, 0, "Rust_A_1"));
    tracker.AddToCounter(1, "Rust_A_1");
    EXPECT_EQ(tracker.GetCounter("Rust_A_1"), 0);
    TrackingDisabled = false;

    // Adding 0 judges a "nothing counted against it" rule.
    EXPECT_TRUE(tracker.UpdateTracker(0, 0, "Rust_A_3"));
    EXPECT_EQ(Strings(tracker.achievementPopups.begin(), tracker.achievementPopups.end()), Strings{"Rust_A_3"});

    // The mark holds: adding 5 leaves exactly ACH_FAILED, not ACH_FAILED + 5. Only the reset of
    // the game counters lets the name count again.
    tracker.SetCounter(ACH_FAILED, 0, "Rust_A_1");
    EXPECT_FALSE(tracker.UpdateTracker(5, 0, "Rust_A_1"));
    EXPECT_EQ(tracker.GetCounter("Rust_A_1"), ACH_FAILED) << "a failed counter no longer counts";
    tracker.ResetGameCounters();
    EXPECT_TRUE(tracker.UpdateTracker(2, 0, "Rust_A_1")) << "after its reset it counts again";

    // Unlocked on easy, reached again on hard: the stored difficulty rises, no second popup.
    tracker.achievementPopups.clear();
    SetDifficulty(0);
    EXPECT_TRUE(tracker.UpdateTracker(1, 0, "Global_Pilot_Face"));
    EXPECT_FALSE(tracker.UpdateTracker(1, 0, "Global_Pilot_Face")) << "not counted at the same difficulty";
    // From here the same name passes again, because 2 is above the stored 0. UpdateTracker returns
    // true and the entry rises to 2, but the popup count stays at 1.
    SetDifficulty(2);
    EXPECT_TRUE(tracker.UpdateTracker(1, 0, "Global_Pilot_Face"));
    EXPECT_EQ(tracker.GetUnlockDifficulty("Global_Pilot_Face"), 2);
    EXPECT_EQ(tracker.achievementPopups.size(), 1u);
    SetDifficulty(0);
    // The current 0 is below the stored 2, so there is nothing left to gain from counting.
    EXPECT_FALSE(tracker.CanCount("Global_Pilot_Face"));
    // Unlock does not ask CanCount, so it has to keep the higher value by itself.
    tracker.Unlock(0, "Global_Pilot_Face");
    EXPECT_EQ(tracker.GetUnlockDifficulty("Global_Pilot_Face"), 2) << "a lower difficulty never lowers it";
    // -1 asks for an unlock at any difficulty. Another number asks for at least that one, and the
    // stored 2 does not meet 3.
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Global_Pilot_Face"));
    EXPECT_FALSE(tracker.IsUnlocked(3, "Global_Pilot_Face"));
    // -2 stands for no unlock at all; 0 could not, since it is a difficulty of its own.
    EXPECT_EQ(tracker.GetUnlockDifficulty("Rust_B_1"), -2);

    // No squad chosen: every name passes the squad test.
    AchievementTracker fresh;
    EXPECT_TRUE(fresh.CanCount("Squad_Heat_2"));
}

TEST_F(AchievementTrackerTest, ResetsClearTheirGroups)
{
    // Two names for each of the spans mission, island and game, and one lifetime counter, all at 7
    // so that a cleared one shows.
    for (const char* name : {"Archive_A_1", "Squad_Cataclysm_1", "Global_Island_Power", "Squad_Mist_1", "Rust_A_1",
                             "Squad_Bomber_1", "Global_Meta_Block"})
        tracker.counters[name] = 7;
    // The resets run from the shortest span to the longest, and after each one a counter of a
    // longer span is checked to be untouched.
    tracker.ResetMissionCounters();
    EXPECT_EQ(tracker.GetCounter("Archive_A_1"), 0);
    EXPECT_EQ(tracker.GetCounter("Squad_Cataclysm_1"), 0);
    EXPECT_EQ(tracker.GetCounter("Global_Island_Power"), 7);
    tracker.ResetIslandCounters();
    EXPECT_EQ(tracker.GetCounter("Global_Island_Power"), 0);
    EXPECT_EQ(tracker.GetCounter("Squad_Mist_1"), 0);
    EXPECT_EQ(tracker.GetCounter("Rust_A_1"), 7);
    tracker.ResetGameCounters();
    EXPECT_EQ(tracker.GetCounter("Rust_A_1"), 0);
    EXPECT_EQ(tracker.GetCounter("Squad_Bomber_1"), 0);
    EXPECT_EQ(tracker.GetCounter("Global_Meta_Block"), 7) << "lifetime counters stay";
}

TEST_F(AchievementTrackerTest, VictoriesDeriveTheGeneralVictoryAchievements)
{
    tracker.squadPrefix = "Rust_A";
    // The arguments are islands and difficulty; the squad comes from squadPrefix, which gives the
    // record name Rust_A_Victory_2.
    tracker.RecordVictory(2, 1);
    tracker.RecordVictory(4, 1);
    EXPECT_EQ(tracker.GetUnlockDifficulty("Rust_A_Victory_2"), 1);
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Global_Victory_Any"));
    EXPECT_FALSE(tracker.IsUnlocked(-1, "Global_Victory_Hard"));
    EXPECT_EQ(tracker.GetCounter("Global_Victory_Four"), 1) << "one squad with two wins is one squad";
    // Counts different island numbers, not wins: 2 and 4 so far. The win with 3 islands below
    // completes the set.
    EXPECT_EQ(tracker.GetCounter("Global_Victory_Islands"), 2);

    const char* prefixes[] = {"Archive_A", "Pinnacle_A", "Detritus_A"};
    // Three more squads make four with Rust_A, which meets Global_Victory_Four. Their difficulty
    // of 2 brings Global_Victory_Hard, which the wins at 1 did not.
    for (const char* prefix : prefixes) {
        tracker.squadPrefix = prefix;
        tracker.RecordVictory(3, 2);
    }
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Global_Victory_Four"));
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Global_Victory_Islands"));
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Global_Victory_Hard"));
    EXPECT_FALSE(tracker.IsUnlocked(-1, "Global_Victory_Complete"));
    // The random squad's own test at every victory.
    tracker.squadPrefix = "Random";
    // Nothing adds to this counter afterwards, so the unlock can only come from RecordVictory
    // judging it.
    tracker.counters["Random_2"] = 0;
    tracker.RecordVictory(3, 1);
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Random_2"));
}

TEST_F(AchievementTrackerTest, ProfileFileAndRunSaveParts)
{
    tracker.Unlock(2, "Rust_A_1");
    tracker.Unlock(0, "Archive_A_Victory_4");
    // Quotes and closing brackets could end a Lua string early, so this name shows whether the
    // writer escapes keys.
    tracker.Unlock(1, "odd \"name\" ]]");
    tracker.counters["Global_Meta_Block"] = 42;
    tracker.counters["Archive_A_1"] = 0;
    tracker.counters["Squad_Heat_1"] = 0;
    tracker.counters["Rust_A_2"] = 5;
    tracker.squadPrefix = "Squad_Heat";

    LuaWriter writer;
    // Save and SaveGameState write into whichever table is open, so the caller opens and closes
    // both. GameData lies inside Profile.
    writer.BeginTable("Profile");
    tracker.Save(writer);
    writer.BeginTable("GameData");
    tracker.SaveGameState(writer);
    writer.EndTable();
    writer.EndTable();
    EXPECT_EQ(writer.text.find("[\"Archive_A_1\"] = 0"), writer.text.find("[\"Archive_A_1\"]"))
        << "only the run save holds zero counters";
    EXPECT_NE(writer.text.find("[\"ach_info\"] = {[\"squad\"] = \"Squad_Heat\", [\"trackers\"] = {"), std::string::npos)
        << writer.text;

    LuaEnv env;
    env.Init();
    // The saved text is a Lua script: running it sets the global Profile, which is then read as a
    // table.
    ASSERT_TRUE(env.RunDataString(writer.text, "tracker")) << writer.text;
    LuaTable profile;
    profile.Assign(env.GetGlobal("Profile"));
    AchievementTracker back;
    back.Load(profile);
    EXPECT_EQ(back.GetUnlockDifficulty("Rust_A_1"), 2);
    EXPECT_EQ(back.GetUnlockDifficulty("odd \"name\" ]]"), 1);
    EXPECT_EQ(back.GetCounter("Global_Meta_Block"), 42);
    // The text holds no such unlock. It follows from Archive_A_Victory_4, which Load judges like a
    // new victory.
    EXPECT_TRUE(back.IsUnlocked(-1, "Global_Victory_Any")) << "the loaded victory records are judged again";
    // A second empty tracker reads the run's part alone, so nothing loaded from the profile's part
    // can hide a gap.
    AchievementTracker run;
    run.LoadGameState(profile.GetTable("GameData"));
    EXPECT_EQ(run.squadPrefix, "Squad_Heat");
    EXPECT_EQ(run.GetCounter("Rust_A_2"), 5);
    // Looks for the key itself, since GetCounter gives 0 for a missing counter as well as for a
    // stored zero.
    EXPECT_EQ(run.counters.count("Squad_Heat_1"), 1u);
    EXPECT_EQ(run.counters.count("Global_Meta_Block"), 0u) << "lifetime counters are no part of a run";
}

// A profile of many achievement entries (a damaged or edited file): every name the game defines is
// kept, names it does not define are kept up to a bound (a newer game's come back with it), and
// the rest are left out with one line for the whole table. Counters alike.
TEST_F(AchievementTrackerTest, NamesTheGameDoesNotDefineAreKeptUpToABound)
{
    // Five times the bound: one part is kept and four are left out, as the log line must say.
    const int undefined = 5 * kMostUndefinedAchievementNames;
    std::string text = "Profile = { achievements = { Rust_A_1 = 2, Archive_A_Victory_3 = 1, Global_Meta_Unlock = 0, ";
    for (int i = 0; i < undefined; ++i)
        text += "Future_" + std::to_string(i) + " = 1, ";
    // Defined names stand on both sides of the undefined ones. Lua does not promise to walk a
    // table in written order, so the bound must count the undefined names alone, wherever a
    // defined one turns up.
    text += "Pinnacle_B_3 = 3, }, trackers = { Global_Meta_Block = 42, ";
    for (int i = 0; i < undefined; ++i)
        text += "Count_" + std::to_string(i) + " = 1, ";
    text += "}, }";
    // The victory records per squad and island number count as defined names too, also those of
    // the random squad.
    for (const char* name : {"Rust_A_1", "Archive_A_Victory_3", "Global_Meta_Unlock", "Pinnacle_B_3",
                             "Global_Meta_Block", "Squad_Spiders_2", "Random_Victory_4"})
        EXPECT_TRUE(IsDefinedAchievementName(name)) << name;
    EXPECT_FALSE(IsDefinedAchievementName("Future_0"));

    LuaEnv env;
    env.Init();
    ASSERT_TRUE(env.RunDataString(text, "profile"));
    LuaTable profile;
    profile.Assign(env.GetGlobal("Profile"));
    // Capturing starts after the script has run, so the log holds what Load and the tracker's
    // creation say.
    test_support::LogCapture logged;
    AchievementTracker back;
    back.Load(profile);
    const std::string log = logged.Take();
    for (const char* name : {"Rust_A_1", "Archive_A_Victory_3", "Global_Meta_Unlock", "Pinnacle_B_3"})
        EXPECT_TRUE(back.IsUnlocked(-1, name)) << name;
    EXPECT_EQ(back.GetUnlockDifficulty("Pinnacle_B_3"), 3);
    EXPECT_EQ(back.GetCounter("Global_Meta_Block"), 42);
    const auto futures = std::count_if(back.unlocked.begin(), back.unlocked.end(),
                                       [](const UnlockedAchievement& a) { return a.name.rfind("Future_", 0) == 0; });
    // Tests how many are kept and not which, as the table's order decides that.
    EXPECT_EQ(futures, kMostUndefinedAchievementNames);
    const auto counts = std::count_if(back.counters.begin(), back.counters.end(),
                                      [](const auto& c) { return c.first.rfind("Count_", 0) == 0; });
    EXPECT_EQ(counts, kMostUndefinedAchievementNames);
    const std::string line = "achievement names that the game does not define; " +
                             std::to_string(kMostUndefinedAchievementNames) + " are kept, " +
                             std::to_string(undefined - kMostUndefinedAchievementNames) + " left out\n";
    EXPECT_NE(log.find(line), std::string::npos) << log.substr(0, 2000);
    // The first and the last match being the same place means that the line appears once.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "one line for the whole table";
    EXPECT_NE(log.find("counter names that the game does not define"), std::string::npos);
    // A second unlock of a loaded name raises its difficulty in place: one entry per name.
    back.Unlock(3, "Rust_A_1");
    EXPECT_EQ(back.GetUnlockDifficulty("Rust_A_1"), 3);
    EXPECT_EQ(std::count_if(back.unlocked.begin(), back.unlocked.end(),
                            [](const UnlockedAchievement& a) { return a.name == "Rust_A_1"; }),
              1);
}

namespace {

// The profile's and the run save's parts of the tracker, each in a table of its own.
std::string SaveBothParts(const AchievementTracker& t)
{
    LuaWriter writer;
    writer.BeginTable("Profile");
    t.Save(writer);
    writer.BeginTable("GameData");
    t.SaveGameState(writer);
    writer.EndTable();
    writer.EndTable();
    return writer.text;
}

}  // namespace

// The parts as the tracker wrote them before its fields were listed once: the same tracker still
// writes them byte for byte, and a tracker that reads them writes them again unchanged.
TEST_F(AchievementTrackerTest, ThePartsAreWrittenAsTheyHaveAlwaysBeen)
{
    // No victory record is among these names. Load would derive general victories from one, and
    // the text written after loading would then differ from the fixture.
    tracker.Unlock(2, "Rust_A_1");
    tracker.Unlock(0, "Pinnacle_B_3");
    tracker.Unlock(3, "odd \"name\" ]]");
    tracker.counters["Global_Meta_Block"] = 42;
    tracker.counters["Archive_A_1"] = 0;
    tracker.counters["Squad_Heat_1"] = 0;
    tracker.counters["Rust_A_2"] = 5;
    // A negative counter, to pin down how the sign is written.
    tracker.counters["Pinnacle_B_3"] = -2;
    tracker.squadPrefix = "Squad_Heat";
    const std::string fixture = std::string(test_paths::kFixturesDir) + "/saved/achievement_parts.lua";
    const std::string written = SaveBothParts(tracker);
    // An exact comparison: a change in key order, spacing or escaping fails it, even where the
    // loaded values would be the same.
    EXPECT_EQ(written, test_support::ReadWholeFile(fixture));

    LuaEnv env;
    env.Init();
    ASSERT_TRUE(env.RunDataString(test_support::ReadWholeFile(fixture), "tracker"));
    LuaTable profile;
    profile.Assign(env.GetGlobal("Profile"));
    AchievementTracker back;
    back.Load(profile);
    // Both parts go into one tracker here. LoadGameState must leave the lifetime counters and
    // unlocks that Load brought in, or the second text would lack them.
    back.LoadGameState(profile.GetTable("GameData"));
    EXPECT_EQ(SaveBothParts(back), test_support::ReadWholeFile(fixture));
}

// ---- the store runtime ----

class StoreReportingTest : public AchievementTrackerTest {
protected:
    // Leaves signedIn set when both the sign-in and the data request succeed; SignInOutcomes goes
    // through the other endings.
    void SignIn()
    {
        OverlayHelper::Init();
        OverlayHelper::ProcessData();  // sign-in answers, the data request goes out
        OverlayHelper::ProcessData();  // the data arrives
    }
    // Serves as the store runtime while it exists. StoreAbsentTest, which creates none, finds
    // Runtime() null.
    store::RecordingStore store;
};

TEST_F(StoreReportingTest, FirstUnlocksReachTheStoreUnderTheirStoreNames)
{
    // Set before SignIn, because Init takes the options for the store from these settings.
    GetSettingsStore().storeClientId = "12345678901234567";
    GetSettingsStore().storeClientSecret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    test_support::LogCapture logged;
    SignIn();
    std::string out = logged.Take();
    ASSERT_TRUE(OverlayHelper::signedIn);
    EXPECT_EQ(out.find("Initializing GOG API\n"), 0u);
    EXPECT_EQ(store.options.clientId, "12345678901234567") << "the credentials come from the settings";
    EXPECT_EQ(store.options.clientSecret, GetSettingsStore().storeClientSecret);
    // Searches for the first sixteen characters only, so a shortened print of the value would be
    // found too.
    EXPECT_EQ(out.find("0123456789abcdef"), std::string::npos) << "never printed";
    std::string settings = BuildSettingsText();
    EXPECT_NE(settings.find("[\"store_client_secret\"] = \"0123456789abcdef"), std::string::npos)
        << "kept in the settings file where it came from";

    tracker.squadPrefix = "Rust_A";
    // Reaches Rust_A_1 at once and makes the first report. The same call further down, at the same
    // difficulty, no longer counts.
    tracker.UpdateTracker(2, 0, "Rust_A_1");
    // Unlocks two names: the squad's record, which is not reported, and Global_Victory_Any, which
    // is.
    tracker.RecordVictory(3, 1);
    tracker.UpdateTracker(1, 0, "Rust_A_1");
    tracker.Unlock(3, "Rust_A_1");  // a higher difficulty is no new unlock
    // Compares the whole list, so order and number matter: two reports, each with "Ach_" before
    // the tracker's name.
    EXPECT_EQ(store.achievements, (Strings{"Ach_Rust_A_1", "Ach_Global_Victory_Any"}));
    EXPECT_FALSE(Has(store.calls, "SetAchievement Ach_Rust_A_Victory_3")) << "squad victory records stay local";

    // Loading a profile reports what it holds again.
    ASSERT_TRUE(CreateProfile("Gil", true));
    GetProfile("")->achievement_tracker.Unlock(1, "Squad_Mist_3");
    ASSERT_TRUE(GetProfile("")->Save());
    // Forgets the report made by the unlock itself, so what is found after Restart comes from
    // loading the saved profile.
    store.calls.clear();
    Restart();
    EXPECT_TRUE(Has(store.calls, "SetAchievement Ach_Squad_Mist_3"));

    OverlayHelper::StoreStatistics();
    EXPECT_EQ(store.calls.back(), "StoreStatsAndAchievements");
}

TEST_F(StoreReportingTest, StoreFailuresAreCaughtAndLogged)
{
    // Signs in before any failure is switched on. Otherwise the tracker would not be signed in and
    // the calls that are meant to fail would not be made.
    SignIn();
    store.throwOnSet = store.throwOnClear = store.throwOnStore = true;
    test_support::LogCapture logged;
    tracker.Unlock(1, "Rust_B_1");
    OverlayHelper::ClearAchievement("Rust_B_1");
    OverlayHelper::StoreStatistics();
    // Switched on last, so the three failures above are logged before processing fails as well.
    store.throwOnProcess = true;
    OverlayHelper::ProcessData();
    std::string out = logged.Take();
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Rust_B_1")) << "the unlock is kept in the profile";
    EXPECT_NE(out.find("Store error while setting an achievement: set refused"), std::string::npos) << out;
    EXPECT_NE(out.find("Store error while clearing an achievement: clear refused"), std::string::npos);
    EXPECT_NE(out.find("Store error while storing achievements: store refused"), std::string::npos);
    EXPECT_NE(out.find("Galaxy failed to initialize\n"), std::string::npos);
}

TEST_F(StoreReportingTest, SignInOutcomes)
{
    struct Case {
        bool signIn;
        bool stats;
        bool throwInit;
        const char* log;
        bool signedIn;
    };
    const Case cases[] = {
        {true, true, false, "", true},
        {false, true, false, "Failed to sign into GOG Galaxy\n", false},
        {true, false, false, "Failed to obtain GOG Galaxy Achievement Data\n", false},
        {true, true, true, "", false},
    };
    for (const Case& c : cases) {
        // Each case signs in anew, and the flags have to be set before SignIn since Init and
        // ProcessData run into them.
        OverlayHelper::Reset();
        store.calls.clear();
        store.signInSucceeds = c.signIn;
        store.statsRequestSucceeds = c.stats;
        store.throwOnInit = c.throwInit;
        test_support::LogCapture logged;
        SignIn();
        // &c - cases is the index of the case. The tracker is shared by all cases and only a first
        // unlock is reported, so a repeated name would give no call in the second case.
        tracker.Unlock(1, "Name" + std::to_string(&c - cases));
        std::string out = logged.Take();
        EXPECT_EQ(OverlayHelper::signedIn, c.signedIn) << out;
        EXPECT_NE(out.find(c.log), std::string::npos) << out;
        // The report must appear exactly when the case ends signed in.
        EXPECT_EQ(Has(store.calls, "SetAchievement Ach_Name" + std::to_string(&c - cases)), c.signedIn);
    }
    // A lost sign-in stops the reports.
    OverlayHelper::Reset();
    store.throwOnInit = false;
    store.signInSucceeds = store.statsRequestSucceeds = true;
    SignIn();
    ASSERT_TRUE(OverlayHelper::signedIn);
    test_support::LogCapture logged;
    // Takes effect at once, through the listener and without another ProcessData, and logs this
    // one line.
    store.LoseAuthorization();
    EXPECT_EQ(logged.Take(), "Lost authorization to GOG Galaxy\n");
    EXPECT_FALSE(OverlayHelper::signedIn);
    store.calls.clear();
    // Another new name, which would have been reported a moment ago.
    tracker.Unlock(1, "Later");
    EXPECT_TRUE(store.calls.empty());
    // Deleting the listeners unregisters them.
    OverlayHelper::DeleteListeners();
    EXPECT_TRUE(store.listeners.empty());
}

// A plain TEST without the fixtures, so there is neither a profile folder nor a recording store.
TEST(StoreAbsentTest, WithoutARuntimeNothingIsReportedAndNothingFails)
{
    // The condition for the whole test: a runtime left over from elsewhere would make the rest
    // meaningless, so it stops here.
    ASSERT_EQ(store::Runtime(), nullptr);
    // Sign-in state is static, so it is cleared of what earlier tests may have left.
    OverlayHelper::Reset();
    test_support::LogCapture logged;
    OverlayHelper::Init();
    OverlayHelper::ProcessData();
    AchievementTracker tracker;
    tracker.Unlock(1, "Rust_A_1");
    OverlayHelper::ClearAchievement("Rust_A_1");
    OverlayHelper::StoreStatistics();
    std::string out = logged.Take();
    // The whole log: none of the calls after Init adds a line, so a missing runtime is not treated
    // as an error.
    EXPECT_EQ(out, "Initializing GOG API\n");
    EXPECT_FALSE(OverlayHelper::signedIn);
    EXPECT_TRUE(tracker.IsUnlocked(-1, "Rust_A_1"));
    OverlayHelper::Reset();
}

}  // namespace
