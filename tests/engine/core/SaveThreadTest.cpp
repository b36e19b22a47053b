#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "platform/os/PlatformOS.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using test_support::ReadWholeFile;
using test_support::WriteWholeFile;

namespace {

std::atomic<bool> s_holdWrite{false};
std::atomic<bool> s_writeHeld{false};

void HoldWriteHook()
{
    s_writeHeld = true;
    while (s_holdWrite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Makes the first s_failingWrites writes fail: a folder where the writer puts its temporary
// "settings.lua.tmp" stops that file; later writes find the way clear again.
std::atomic<int> s_writesStarted{0};
std::atomic<int> s_failingWrites{0};
std::string s_blocker;

void FailingWriteHook()
{
    int n = ++s_writesStarted;
    std::error_code ignored;
    if (n <= s_failingWrites)
        fs::create_directories(s_blocker, ignored);
    else
        fs::remove(s_blocker, ignored);
}

class SaveThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSaveThread();
        GetSaveGameCache().Reset();
        ResetSettings();
        folder = GetUserFolder(false);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        s_holdWrite = false;
        ResetSaveThread();
        g_saveThreadStartHook = nullptr;
        g_saveThreadClockMs = platform::CounterMilliseconds;
    }

    void Put(const std::string& rel, const std::string& text)
    {
        fs::path path = fs::path(folder) / rel;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WriteWholeFile(path.string(), text));
    }

    std::string Disk(const std::string& rel) { return ReadWholeFile(folder + rel); }
    bool OnDisk(const std::string& rel) { return fs::exists(folder + rel); }

    void Scan()
    {
        test_support::LogCapture logged;
        InitSaveGameCache();
        logged.Take();
    }

    // One save as the game does it: request, service, wait, and collect the result.
    std::string SaveNow()
    {
        test_support::LogCapture logged;
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
        return logged.Take();
    }

    // main's last steps.
    static void DrainAsMainDoes() { FinishSavesBeforeExit(); }

    std::string folder;
};

TEST_F(SaveThreadTest, RequestWithNothingPendingStartsNoWrite)
{
    Put("settings.lua", "Settings = {}");
    Scan();
    test_support::LogCapture logged;
    RequestSave();
    UpdateSaveThread();
    EXPECT_FALSE(IsSaveThreadRunning());
    EXPECT_FALSE(IsSaveRequested());
    WaitForSaveThread();
    EXPECT_EQ(logged.Take(), "");
}

TEST_F(SaveThreadTest, SnapshotReachesTheDiskWithBackupsUnlessDisabled)
{
    struct Case {
        int disableBackups;
        bool missingKey;
        bool expectBackup;
    };
    for (const Case& c : {Case{0, true, true}, Case{0, false, true}, Case{1, false, false}}) {
        SetUp();
        Put("settings.lua", "Settings = { old = 1 }");
        Put("p/saveData.lua.old", "old = 1");
        Scan();
        ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "new = 1"));
        ASSERT_TRUE(WriteUserFile(folder + "p/saveData.lua.old", "new = 1"));
        ASSERT_TRUE(CreateUserDirectory(folder + "profile_x"));
        ASSERT_TRUE(WriteUserFile(folder + "profile_x/profile.lua", "Profile = {}"));
        if (!c.missingKey)
            SetSetting("disable_backups", c.disableBackups);
        std::string log = SaveNow();
        EXPECT_TRUE(LastSaveSucceeded()) << log;
        EXPECT_EQ(Disk("settings.lua"), "new = 1");
        EXPECT_EQ(Disk("p/saveData.lua.old"), "new = 1");
        EXPECT_EQ(Disk("profile_x/profile.lua"), "Profile = {}");
        EXPECT_EQ(OnDisk("settings.lua.backup"), c.expectBackup) << c.disableBackups;
        if (c.expectBackup) {
            EXPECT_EQ(Disk("settings.lua.backup"), "Settings = { old = 1 }");
        }
        EXPECT_FALSE(OnDisk("p/saveData.lua.old.backup")) << "no check rule, no backup";
        EXPECT_FALSE(OnDisk("profile_x/profile.lua.backup")) << "nothing to back up yet";
        EXPECT_FALSE(OnDisk("settings.lua.tmp"));
        EXPECT_NE(log.find("Save game cache: Saving physical file " + folder + "settings.lua... Ok\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Save game cache: Creating physical directory " + folder + "profile_x/... Ok\n"),
                  std::string::npos);
        EXPECT_FALSE(GetSaveGameCache().GetRoot()->HasPendingChanges());
    }
}

TEST_F(SaveThreadTest, BrokenFileRestoredFromBackupDoesNotReplaceTheGoodBackup)
{
    Put("settings.lua", "Settings = {");
    Put("settings.lua.backup", "Settings = {}");
    Scan();
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { [\"a\"] = 1, }"));
    SaveNow();
    EXPECT_EQ(Disk("settings.lua"), "Settings = { [\"a\"] = 1, }");
    EXPECT_EQ(Disk("settings.lua.backup"), "Settings = {}");
    // From then on the previous (good) file becomes the backup as usual.
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { [\"a\"] = 2, }"));
    SaveNow();
    EXPECT_EQ(Disk("settings.lua.backup"), "Settings = { [\"a\"] = 1, }");
}

TEST_F(SaveThreadTest, NewFileIsWrittenEvenWhenThePreviousCannotBecomeTheBackup)
{
    Put("settings.lua", "Settings = { old = 1 }");
    Put("settings.lua.backup/keep", "x");   // a folder in the backup's place cannot be replaced
    Scan();
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "new = 1"));
    std::string log = SaveNow();
    EXPECT_TRUE(LastSaveSucceeded()) << log;
    EXPECT_EQ(Disk("settings.lua"), "new = 1");
    EXPECT_NE(log.find("Save game cache: could not keep the backup of " + folder + "settings.lua\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Saving physical file " + folder + "settings.lua... Ok"), std::string::npos) << log;
    EXPECT_EQ(Disk("settings.lua.backup/keep"), "x");
    for (const char* left : {"settings.lua.tmp", "settings.lua.backup.tmp"})
        EXPECT_FALSE(OnDisk(left)) << left;
    // A backup that works again is kept as usual, without the line.
    fs::remove_all(folder + "settings.lua.backup");
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "newer = 1"));
    log = SaveNow();
    EXPECT_EQ(Disk("settings.lua.backup"), "new = 1");
    EXPECT_EQ(log.find("could not keep the backup"), std::string::npos) << log;
}

TEST_F(SaveThreadTest, FailedWriteIsMergedBackAndWrittenByTheNextRequest)
{
    Put("p/saveData.lua", "GameData = { run = 0 }");
    Put("p/undoSave.lua", "GameData = { undo = 0 }");
    Scan();
    // A folder where the writer puts its temporary file makes that one file fail.
    fs::create_directories(folder + "p/saveData.lua.tmp");
    ASSERT_TRUE(WriteUserFile(folder + "p/saveData.lua", "run = 1"));
    ASSERT_TRUE(WriteUserFile(folder + "p/undoLastSave.lua", "last = 1"));
    DeleteUserFile(folder + "p/undoSave.lua");
    std::string log = SaveNow();
    EXPECT_FALSE(LastSaveSucceeded());
    EXPECT_NE(log.find("Saving physical file " + folder + "p/saveData.lua... Error"), std::string::npos) << log;
    EXPECT_EQ(Disk("p/saveData.lua"), "GameData = { run = 0 }") << "the previous good file stays";
    EXPECT_EQ(Disk("p/undoLastSave.lua"), "last = 1") << "the other files of the write are carried out";
    EXPECT_FALSE(OnDisk("p/undoSave.lua"));

    // Collected: every file of the failed write is to be stored again, with its current content.
    CSaveGameDir* root = GetSaveGameCache().GetRoot();
    auto p = root->FindLiveDir("p");
    EXPECT_EQ(p->FindLiveFile("saveData.lua")->GetAction(), SAVE_ACTION_STORE);
    EXPECT_EQ(p->FindLive("undoSave.lua"), nullptr) << "the deletion is not repeated";
    ASSERT_TRUE(WriteUserFile(folder + "p/saveData.lua", "run = 2"));

    // Not tried again at once (the writer's own retry waits its interval): the next request writes.
    fs::remove(folder + "p/saveData.lua.tmp");
    UpdateSaveThread();
    WaitForSaveThread();
    EXPECT_EQ(Disk("p/saveData.lua"), "GameData = { run = 0 }");
    SaveNow();
    EXPECT_TRUE(LastSaveSucceeded());
    EXPECT_EQ(Disk("p/saveData.lua"), "run = 2");
    EXPECT_EQ(Disk("p/saveData.lua.backup"), "GameData = { run = 0 }");
}

// A write that fails during play is to be told to the player once per run of failures: not at
// every save that fails after it, and again after a good write.
TEST_F(SaveThreadTest, FailingWritesAreNoticedOncePerRunOfFailures)
{
    Put("settings.lua", "Settings = { n = 0 }");
    Scan();
    const std::string blocker = folder + "settings.lua.tmp";
    struct Step {
        bool fails;
        bool noticed;
    };
    const Step steps[] = {{false, false}, {true, true}, {true, false}, {true, false},
                          {false, false}, {true, true}, {false, false}};
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        if (step.fails)
            fs::create_directories(blocker);
        else
            fs::remove(blocker);
        ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { n = " + std::to_string(n) + " }"));
        std::string log = SaveNow();
        EXPECT_EQ(LastSaveSucceeded(), !step.fails) << n;
        EXPECT_EQ(TakeSaveFailureNotice(), step.noticed) << n << "\n" << log;
        EXPECT_FALSE(TakeSaveFailureNotice()) << n << ": taken once";
        EXPECT_EQ(log.find("Writing the user files failed") != std::string::npos, step.noticed) << n << "\n" << log;
    }
    EXPECT_EQ(Disk("settings.lua"), "Settings = { n = 7 }");

    // A notice nobody took yet goes when a write succeeds first: the trouble is over.
    fs::create_directories(blocker);
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { n = 8 }"));
    SaveNow();
    fs::remove(blocker);
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { n = 9 }"));
    SaveNow();
    EXPECT_FALSE(TakeSaveFailureNotice());

    // Failures the player was told of at the start (the folder probe) are that same run.
    MarkSaveFailureKnown();
    fs::create_directories(blocker);
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { n = 10 }"));
    SaveNow();
    EXPECT_FALSE(TakeSaveFailureNotice());
    fs::remove(blocker);
}

// While writes fail, the writer asks again by itself every few seconds: a disk that takes the
// files again gets them without waiting for the game's next save (a crash in between would lose
// them), and a disk that still refuses is not asked every frame.
double s_clockMs = 0.0;
double TestClock() { return s_clockMs; }

TEST_F(SaveThreadTest, AFailedWriteIsTriedAgainByItselfEveryFewSecondsUntilItGoesThrough)
{
    Put("settings.lua", "old = 1");
    Scan();
    s_clockMs = 1000.0;
    g_saveThreadClockMs = TestClock;
    s_blocker = folder + "settings.lua.tmp";
    s_writesStarted = 0;
    s_failingWrites = 2;
    g_saveThreadStartHook = FailingWriteHook;
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "new = 1"));
    std::string log = SaveNow();
    ASSERT_EQ(s_writesStarted, 1);
    ASSERT_FALSE(LastSaveSucceeded());
    EXPECT_NE(log.find("Writing the user files failed. The changes are kept and tried again every 5 seconds."),
              std::string::npos)
        << log;

    // One frame after another, as the frame loop services the writer; nobody asks for a save.
    const double kFrameMs = 250.0;
    auto framesFor = [&](double ms) {
        test_support::LogCapture logged;
        for (double t = 0.0; t < ms; t += kFrameMs) {
            s_clockMs += kFrameMs;
            UpdateSaveThread();
            WaitForSaveThread();
        }
        UpdateSaveThread();
        return logged.Take();
    };
    log = framesFor(kSaveRetrySeconds * 1000.0 - 2 * kFrameMs);
    EXPECT_EQ(s_writesStarted, 1) << "not before the interval\n" << log;
    log = framesFor(2 * kFrameMs);
    EXPECT_EQ(s_writesStarted, 2) << log;
    EXPECT_NE(log.find("Save game cache: Trying the failed save again."), std::string::npos) << log;
    EXPECT_FALSE(LastSaveSucceeded()) << "the disk still refuses";
    EXPECT_EQ(Disk("settings.lua"), "old = 1");

    // A change made meanwhile goes with the retry that succeeds.
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "newer = 1"));
    log = framesFor(kSaveRetrySeconds * 1000.0);
    EXPECT_EQ(s_writesStarted, 3) << log;
    EXPECT_TRUE(LastSaveSucceeded()) << log;
    EXPECT_EQ(Disk("settings.lua"), "newer = 1");
    EXPECT_FALSE(GetSaveGameCache().GetRoot()->HasPendingChanges());

    // Writes go through again: no more retries.
    log = framesFor(3 * kSaveRetrySeconds * 1000.0);
    EXPECT_EQ(s_writesStarted, 3) << log;
    g_saveThreadStartHook = nullptr;
    g_saveThreadClockMs = platform::CounterMilliseconds;
}

TEST_F(SaveThreadTest, RequestDuringAWriteIsWrittenAfterItAndBeforeShutdownEnds)
{
    Scan();
    g_saveThreadStartHook = HoldWriteHook;
    s_holdWrite = true;
    s_writeHeld = false;
    test_support::LogCapture logged;
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "first = 1"));
    RequestSave();
    UpdateSaveThread();
    while (!s_writeHeld)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(IsSaveThreadRunning());

    // The settings saved on quit, while the write still runs.
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "second = 1"));
    ASSERT_TRUE(WriteUserFile(folder + "profile.lua", "Profile = 1"));
    RequestSave();
    UpdateSaveThread();
    EXPECT_TRUE(IsSaveRequested()) << "the request waits for the running write";
    EXPECT_TRUE(GetSaveGameCache().GetRoot()->HasPendingChanges());

    s_holdWrite = false;
    DrainAsMainDoes();
    logged.Take();
    EXPECT_FALSE(IsSaveRequested());
    EXPECT_EQ(Disk("settings.lua"), "second = 1");
    EXPECT_EQ(Disk("settings.lua.backup"), "first = 1");
    EXPECT_EQ(Disk("profile.lua"), "Profile = 1");
}

TEST_F(SaveThreadTest, WriteGoesToTheFolderCapturedAtItsStart)
{
    Scan();
    g_saveThreadStartHook = HoldWriteHook;
    s_holdWrite = true;
    s_writeHeld = false;
    test_support::LogCapture logged;
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "base = 1"));
    RequestSave();
    UpdateSaveThread();
    while (!s_writeHeld)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Switching the user files while the write runs does not redirect it.
    ASSERT_TRUE(SetUserSubfolder("other"));
    s_holdWrite = false;
    WaitForSaveThread();
    UpdateSaveThread();
    logged.Take();
    ASSERT_TRUE(SetUserSubfolder(""));
    EXPECT_EQ(Disk("settings.lua"), "base = 1");
    EXPECT_FALSE(OnDisk("other/settings.lua"));
}

TEST_F(SaveThreadTest, ShutdownTriesAFailedLastWriteAgainAndLogsWhenItGivesUp)
{
    struct Case {
        int failingWrites;
        int expectedWrites;
        bool onDisk;
    };
    const int kAlways = 100;
    for (const Case& c : {Case{0, 1, true}, Case{1, 2, true}, Case{2, 3, true}, Case{kAlways, 3, false}}) {
        SetUp();
        Put("settings.lua", "old = 1");
        Scan();
        s_blocker = folder + "settings.lua.tmp";
        s_writesStarted = 0;
        s_failingWrites = c.failingWrites;
        g_saveThreadStartHook = FailingWriteHook;
        // The settings saved on quit.
        ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "new = 1"));
        RequestSave();
        test_support::LogCapture logged;
        DrainAsMainDoes();
        std::string log = logged.Take();
        g_saveThreadStartHook = nullptr;
        EXPECT_EQ(s_writesStarted, c.expectedWrites) << c.failingWrites << "\n" << log;
        EXPECT_EQ(Disk("settings.lua"), c.onDisk ? "new = 1" : "old = 1") << c.failingWrites;
        EXPECT_EQ(LastSaveSucceeded(), c.onDisk);
        EXPECT_EQ(GetSaveGameCache().GetRoot()->HasPendingChanges(), !c.onDisk);
        EXPECT_EQ(log.find("Trying again before exit") != std::string::npos, c.failingWrites > 0) << log;
        EXPECT_EQ(log.find("Save game cache: The save could not be written before exit.") != std::string::npos,
                  !c.onDisk)
            << log;
        EXPECT_FALSE(IsSaveThreadRunning());
    }
}

}  // namespace
