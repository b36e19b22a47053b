/*
 * Exercises the in-memory tree that stands for the user folder: the scan that fills it from disk,
 * the file and folder operations on it, and the flush that carries its pending changes back. A
 * typical test puts files on disk, scans, works on the tree through the cache or WriteUserFile,
 * and compares tree, log and disk. Operations change only the tree; the disk follows when a clone
 * is flushed directly or when the save thread is taken through request, update, wait and update.
 * Tree and save thread are process-wide, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using test_support::ReadWholeFile;
using test_support::WriteWholeFile;

namespace {

// Gives each test an empty user folder and a cache without a tree, so a test has to call Scan
// before cache operations can succeed. The folder string ends with a slash, which is why the
// helpers and the expected log lines append relative names to it directly.
class SaveGameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSaveThread();
        GetSaveGameCache().Reset();
        folder = GetUserFolder(false);
        // An empty folder would turn every folder + name into a path relative to the working
        // directory. The fatal assertion leaves SetUp before remove_all can run on it.
        ASSERT_FALSE(folder.empty());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override { ResetSaveThread(); }

    // Writes straight to the disk, past the cache, so a file has to be put there before Scan for
    // the tree to know it. A failed assertion here returns from this helper only; the test itself
    // goes on.
    void Put(const std::string& rel, const std::string& text)
    {
        fs::path path = fs::path(folder) / rel;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WriteWholeFile(path.string(), text));
    }

    // Disk and OnDisk look at the real files while Cached reads the tree. Comparing the two tells
    // a change that is still pending from one that was saved.
    std::string Disk(const std::string& rel) { return ReadWholeFile(folder + rel); }
    bool OnDisk(const std::string& rel) { return fs::exists(folder + rel); }

    // The cached content of a file, read through the cache as the file layer does.
    std::string Cached(const std::string& rel)
    {
        std::shared_ptr<CSaveGameFile> file = GetSaveGameCache().OpenFile(rel, SAVE_FILE_READ);
        // A marker of its own, because an existing but empty file yields an empty string.
        if (!file)
            return "<none>";
        std::string text(file->GetSize(), '\0');
        // Cut to the number of bytes that Read delivered, so a short read shows up as shorter text
        // and not as trailing zero bytes.
        text.resize(file->Read(text.data(), text.size()));
        // An entry that is still open refuses to be opened again, so without this the next read or
        // write of the same name would fail.
        file->Close();
        return text;
    }

    // Builds the tree from the disk and keeps what was logged meanwhile in scanLog. A second call
    // replaces the earlier text.
    void Scan()
    {
        test_support::LogCapture logged;
        InitSaveGameCache();
        scanLog = logged.Take();
    }

    std::string folder;
    std::string scanLog;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(SaveGameCacheTest, OperationsChangeOnlyTheTreeAndLogTheirResult)
{
    Scan();
    CSaveGameCache& cache = GetSaveGameCache();
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool expected;
        const char* logLine;
    };
    // The steps share one tree and run in order: the rename needs the file written before it, and
    // the second delete needs the first. An empty log line means that the step must log nothing at
    // all, which also holds for the refused rename across folders.
    std::vector<Step> steps = {
        {"create folder", [&] { return cache.CreateDirectory("profile_a") != nullptr; }, true,
         "Save game cache: Creating directory profile_a... Ok\n"},
        {"create under missing folder", [&] { return cache.CreateDirectory("nope/deeper") != nullptr; }, false,
         "Save game cache: Creating directory nope/deeper... Error creating\n"},
        {"write a file", [&] { return WriteUserFile(folder + "profile_a/profile.lua", "Profile = {}"); }, true,
         "Save game cache: Opening file profile_a/profile.lua... Ok\n"},
        {"read it", [&] { return Cached("profile_a/profile.lua") == "Profile = {}"; }, true,
         "Save game cache: Opening file profile_a/profile.lua... Ok\n"},
        {"read a missing file", [&] { return cache.OpenFile("profile_a/none.lua", SAVE_FILE_READ) != nullptr; }, false,
         "Save game cache: Opening file profile_a/none.lua... Error opening\n"},
        {"open a folder", [&] { return cache.OpenFile("profile_a", SAVE_FILE_WRITE) != nullptr; }, false,
         "Save game cache: Opening file profile_a... Error opening\n"},
        {"escape with ..", [&] { return cache.OpenFile("../outside.lua", SAVE_FILE_WRITE) != nullptr; }, false,
         "Save game cache: Opening file ../outside.lua... Error opening\n"},
        {"folder named ..", [&] { return cache.CreateDirectory("..") != nullptr; }, false,
         "Save game cache: Creating directory ..... Error creating\n"},
        {"rename within folder", [&] { return cache.RenameFile("profile_a/profile.lua", "profile_a/p2.lua", false); },
         true, "Save game cache: Renaming file profile_a/profile.lua -> profile_a/p2.lua... Ok\n"},
        {"renamed source gone", [&] { return cache.FileExists("profile_a/profile.lua"); }, false, ""},
        {"renamed target there", [&] { return cache.FileExists("profile_a/p2.lua"); }, true, ""},
        {"rename across folders", [&] { return cache.RenameFile("profile_a/p2.lua", "p2.lua", true); }, false, ""},
        {"delete the file", [&] { return cache.DeleteFile("profile_a/p2.lua"); }, true,
         "Save game cache: Deleting file profile_a/p2.lua... Ok\n"},
        {"delete it again", [&] { return cache.DeleteFile("profile_a/p2.lua"); }, false,
         "Save game cache: Deleting file profile_a/p2.lua... Error deleting\n"},
        {"delete a file as folder", [&] { return cache.DeleteDirectory("profile_b"); }, false,
         "Save game cache: Deleting directory profile_b... Error deleting\n"},
        {"folder exists", [&] { return cache.DirectoryExists("profile_a") && !cache.FileExists("profile_a"); }, true,
         ""},
    };
    for (const Step& step : steps) {
        // A fresh capture for each step keeps one step's lines from satisfying the check of the
        // next.
        test_support::LogCapture logged;
        bool result = step.run();
        std::string log = logged.Take();
        EXPECT_EQ(result, step.expected) << step.what;
        if (*step.logLine) {
            EXPECT_TRUE(Contains(log, step.logLine)) << step.what << "\nlog: " << log;
        } else {
            EXPECT_EQ(log, "") << step.what;
        }
    }
    // Nothing of it reached the disk, and nothing was written outside the user folder.
    EXPECT_FALSE(OnDisk("profile_a"));
    // The folder ends with a slash, so the first parent_path only drops that slash and the second
    // reaches the real parent, where "../outside.lua" would have landed.
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "outside.lua"));
}

TEST_F(SaveGameCacheTest, PathsThatCouldLeaveTheUserFolderAreRefusedWithTheirOwnLine)
{
    Put("a/settings.lua", "Settings = {}");
    Scan();
    CSaveGameCache& cache = GetSaveGameCache();
    // The check goes by the parts of a path, not by where it ends up: "./settings.lua" and "a/.."
    // stay inside the user folder and are refused all the same. Backslashes count as separators
    // here too.
    for (const char* path : {"../outside.lua", "a/../../outside.lua", "./settings.lua", "a/./settings.lua",
                             "a\\..\\settings.lua", "..", "a/.."}) {
        std::string refused = "Save game cache: Refused path " + std::string(path) + ": ";
        struct Op {
            const char* generic;
            std::function<bool()> run;
        };
        // Each operation must log the refusal and also its usual error line. The existence checks
        // have no such line, so their empty text skips the second comparison.
        const Op ops[] = {
            {"Opening file %s... Error opening", [&] { return cache.OpenFile(path, SAVE_FILE_WRITE) != nullptr; }},
            {"Creating directory %s... Error creating", [&] { return cache.CreateDirectory(path) != nullptr; }},
            {"Deleting file %s... Error deleting", [&] { return cache.DeleteFile(path); }},
            {"Deleting directory %s... Error deleting", [&] { return cache.DeleteDirectory(path); }},
            {"", [&] { return cache.FileExists(path) || cache.DirectoryExists(path); }},
        };
        for (const Op& op : ops) {
            test_support::LogCapture logged;
            EXPECT_FALSE(op.run()) << path;
            std::string log = logged.Take();
            EXPECT_TRUE(Contains(log, refused)) << path << "\n" << log;
            if (*op.generic) {
                char line[512];
                std::snprintf(line, sizeof(line), op.generic, path);
                EXPECT_TRUE(Contains(log, line)) << path << "\n" << log;
            }
        }
    }
    test_support::LogCapture logged;
    // The source is a valid file, so this shows that the target of a rename is checked as well.
    // The five dots in the expected line are the ".." of the path followed by the "..." of the
    // message.
    EXPECT_FALSE(cache.RenameFile("a/settings.lua", "a/..", true));
    std::string log = logged.Take();
    EXPECT_TRUE(Contains(log, "Save game cache: Refused path a/..: ")) << log;
    EXPECT_TRUE(Contains(log, "Renaming file a/settings.lua -> a/..... Error renaming")) << log;
    // Plain paths, doubled separators included, are no refusal.
    logged.Take();
    // The empty part between the two slashes is skipped, so this finds a/settings.lua.
    EXPECT_TRUE(cache.FileExists("a//settings.lua"));
    EXPECT_FALSE(cache.FileExists("a/missing.lua"));
    EXPECT_EQ(logged.Take(), "");
    // Neither the refused calls nor the lookups may leave an entry marked for the next save.
    EXPECT_FALSE(cache.GetRoot()->HasPendingChanges());
}

TEST_F(SaveGameCacheTest, FileListNamesEveryEntryAndLogsThem)
{
    Put("profile_a/profile.lua", "Profile = {}");
    Put("profile_a/saveData.lua", "x = 1");
    Scan();
    GetSaveGameCache().DeleteFile("profile_a/saveData.lua");
    test_support::LogCapture logged;
    std::vector<std::string> names = GetSaveGameCache().GetFileList("profile_a");
    // An empty path names the root, which the log spells out as "root directory".
    std::vector<std::string> root = GetSaveGameCache().GetFileList("");
    std::string log = logged.Take();
    // Entries marked for deletion are still listed until the next commit.
    EXPECT_EQ(names, (std::vector<std::string>{"profile.lua", "saveData.lua"}));
    EXPECT_EQ(root, (std::vector<std::string>{"profile_a"}));
    EXPECT_EQ(log,
              "Save game cache: Getting file list for profile_a...\n"
              "Save game cache:   profile.lua\n"
              "Save game cache:   saveData.lua\n"
              "Save game cache: Getting file list for root directory...\n"
              "Save game cache:   profile_a\n");
}

TEST_F(SaveGameCacheTest, FileEntryModesAndPositions)
{
    // The entry is built on its own, without cache or tree, so only its modes and its read and
    // write position are under test.
    CSaveGameFile file("a.lua", SAVE_ACTION_NONE, 0);
    EXPECT_FALSE(file.Open(SAVE_FILE_CLOSED));
    ASSERT_TRUE(file.Open(SAVE_FILE_WRITE));
    EXPECT_FALSE(file.Open(SAVE_FILE_READ)) << "already open";
    // Opening for writing already marks the entry to be stored, before a single byte is written.
    EXPECT_EQ(file.GetAction(), SAVE_ACTION_STORE);
    EXPECT_EQ(file.Write("hello", 5), 5u);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 5), 0u) << "write mode does not read";
    file.Close();
    // Append starts at the end of the present content: 5 bytes plus 6 make the 11 bytes of "hello
    // world".
    ASSERT_TRUE(file.Open(SAVE_FILE_APPEND));
    EXPECT_EQ(file.Write(" world", 6), 6u);
    file.Close();
    ASSERT_TRUE(file.Open(SAVE_FILE_READ));
    EXPECT_EQ(file.Write("x", 1), 0u) << "read mode does not write";
    // With 11 bytes the valid positions are 0 to 10. From position 6 there are 5 bytes left, so a
    // read that asks for 16 returns 5.
    EXPECT_FALSE(file.Seek(11)) << "the size is one past the last byte";
    EXPECT_TRUE(file.Seek(6));
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5u);
    EXPECT_EQ(std::string(buffer, 5), "world");
    file.Close();
    EXPECT_EQ(file.GetContent(), "hello world");
    // The old content goes on opening, not on the first write, so opening a file this way and
    // closing it again leaves it empty.
    ASSERT_TRUE(file.Open(SAVE_FILE_WRITE));
    EXPECT_EQ(file.GetSize(), 0u) << "write discards the content";
    file.Close();
}

TEST_F(SaveGameCacheTest, ScanKeepsOnlyConfiguredNamesAndRestoresBrokenFilesFromBackup)
{
    // The scan checks a kept Lua file by running it and looking for the global it must set. Each
    // broken file below fails in another way and has a backup beside it; where that backup passes,
    // its text becomes the cached content under the file's own name.
    const std::string goodSettings = "Settings = { [\"speed\"] = 500, }\n";
    Put("settings.lua", "Settings = {");                       // does not compile
    Put("settings.lua.backup", goodSettings);
    Put("profile_a/profile.lua", "Other = 1");                 // runs, but no Profile
    Put("profile_a/profile.lua.backup", "Profile = { name = 'b' }");
    Put("profile_b/profile.lua", "Profile = false");           // both fail: own content kept
    Put("profile_b/profile.lua.backup", "Profile = (");
    Put("profile_c/profile.lua", "\x1bLuaQ binary");           // precompiled: refused
    Put("profile_c/profile.lua.backup", "Profile = 1");
    Put("profile_d/profile.lua", "while true do end");          // never ends: stopped
    Put("profile_d/profile.lua.backup", "Profile = 2");
    Put("profile_e/profile.lua", "os.execute('touch pwned') Profile = 1");   // no libraries
    Put("profile_e/profile.lua.backup", "Profile = 3");
    Put("profile_a/saveData.lua.old", "old = 1");
    Put("io_test.txt", "");
    Put("log.txt", "log");
    Put("Settings.lua", "Settings = {}");
    Put("profile_a/notes.txt", "n");
    Scan();

    EXPECT_EQ(Cached("settings.lua"), goodSettings);
    EXPECT_EQ(Cached("profile_a/profile.lua"), "Profile = { name = 'b' }");
    // Neither copy passes the check here, so the file's own text is kept rather than the backup's.
    EXPECT_EQ(Cached("profile_b/profile.lua"), "Profile = false");
    EXPECT_EQ(Cached("profile_c/profile.lua"), "Profile = 1");
    EXPECT_EQ(Cached("profile_d/profile.lua"), "Profile = 2");
    EXPECT_EQ(Cached("profile_e/profile.lua"), "Profile = 3");
    // The script would have created this file in the working directory. With no libraries loaded,
    // its call to os.execute fails and the backup is used.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(Cached("profile_a/saveData.lua.old"), "old = 1");
    CSaveGameDir* root = GetSaveGameCache().GetRoot();
    ASSERT_NE(root, nullptr);
    auto profileA = root->FindLiveDir("profile_a");
    ASSERT_NE(profileA, nullptr);
    EXPECT_EQ(profileA->FindLiveFile("saveData.lua.old")->GetCopyFlag(), 1);
    EXPECT_EQ(profileA->FindLiveFile("profile.lua")->GetCopyFlag(), 0);
    // The two backups were read to stand in for their broken files, yet they are not entries
    // themselves. "Settings.lua" is left out because names are matched with their case.
    for (const char* skipped : {"io_test.txt", "log.txt", "Settings.lua", "settings.lua.backup",
                                "profile_a/profile.lua.backup", "profile_a/notes.txt"})
        EXPECT_FALSE(GetSaveGameCache().FileExists(skipped)) << skipped;
    // The scan changes nothing on disk and leaves nothing to write.
    EXPECT_EQ(Disk("settings.lua"), "Settings = {");
    // A restored file is cached without being marked for storing, so the broken file stays on disk
    // until the game next writes it.
    EXPECT_FALSE(root->HasPendingChanges());
    EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + "settings.lua failed its check. Using its backup.\n"));
}

// A crash between the two renames of a write leaves the file's ".backup" without the file.
TEST_F(SaveGameCacheTest, ScanRestoresAMissingKeptFileFromAGoodBackup)
{
    // Each row puts a backup on disk without the file it belongs to. Whether the file may appear
    // in the tree depends on three things: the name is one that has a backup, the folder is not
    // too deep, and the content passes the check for that name.
    struct Case {
        const char* backup;   // on disk, without its file
        const char* content;
        const char* restored; // the cached name, or nullptr when nothing may appear
    };
    const Case cases[] = {
        {"settings.lua.backup", "Settings = { [\"speed\"] = 7, }", "settings.lua"},
        {"profile_a/profile.lua.backup", "Profile = { name = 'a' }", "profile_a/profile.lua"},
        {"profile_a/saveData.lua.backup", "GameData = { run = 3 }", "profile_a/saveData.lua"},
        {"profile_b/a/undoSave.lua.backup", "GameData = { undo = 1 }", "profile_b/a/undoSave.lua"},
        {"profile_c/profile.lua.backup", "Other = 1", nullptr},            // fails its check
        {"profile_e/undoSave.lua.backup", "undo = 1", nullptr},            // a run save sets no run
        {"profile_c/saveData.lua.backup", "run = (", nullptr},             // does not compile
        {"profile_c/saveData.lua.old.backup", "old = 1", nullptr},         // never has a backup
        {"profile_c/notes.txt.backup", "n = 1", nullptr},                  // not a kept name
        {"profile_d/a/b/tuning.lua.backup", "t = 1", nullptr},             // too deep
    };
    for (const Case& c : cases)
        Put(c.backup, c.content);
    Scan();
    for (const Case& c : cases) {
        std::string backup = c.backup;
        // Cuts off ".backup", which is 7 characters long, to get the name of the missing file.
        std::string base = backup.substr(0, backup.size() - 7);
        if (c.restored) {
            EXPECT_EQ(Cached(c.restored), c.content) << c.backup;
            EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + base + " is missing. Using its backup.\n"))
                << scanLog;
        } else {
            EXPECT_FALSE(GetSaveGameCache().FileExists(base)) << c.backup;
        }
        // Only the run save's backup, the run's first fallback, is an entry of its own.
        const bool kept = backup.size() > 19 && backup.substr(backup.size() - 19) == "saveData.lua.backup";
        // This goes by the name alone: the saveData.lua backup that does not compile is still
        // listed, although it restores nothing.
        EXPECT_EQ(GetSaveGameCache().FileExists(backup), kept) << c.backup;
        EXPECT_FALSE(OnDisk(base)) << "the scan writes nothing";
    }
    EXPECT_FALSE(GetSaveGameCache().GetRoot()->HasPendingChanges());

    // The first save after it writes the file and keeps the good backup as it was.
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = {}"));
    test_support::LogCapture logged;
    // A whole save takes these four calls in this order. The second update comes after the wait,
    // when the write is over, and the result is read only after that.
    RequestSave();
    UpdateSaveThread();
    WaitForSaveThread();
    UpdateSaveThread();
    logged.Take();
    EXPECT_TRUE(LastSaveSucceeded());
    EXPECT_EQ(Disk("settings.lua"), "Settings = {}");
    // There was no settings.lua on disk, so this write had no earlier file to turn into the
    // backup.
    EXPECT_EQ(Disk("settings.lua.backup"), "Settings = { [\"speed\"] = 7, }");
}

TEST_F(SaveGameCacheTest, ScanRefusesOversizedFilesAndFoldersTooDeep)
{
    // 8 MiB, or 8388608 bytes. A file of exactly this size is still read, and one byte more is
    // refused.
    const size_t limit = 8u * 1024u * 1024u;
    Put("a/saveData.lua.old", std::string(limit, 'x'));
    Put("b/saveData.lua.old", std::string(limit + 1, 'x'));
    Put("c/settings.lua", "--" + std::string(limit, 'x'));   // too big to check, no backup
    // Folders are read two levels deep, so d/e is loaded. The third level, d/e/f, appears in the
    // tree as a folder without entries.
    Put("d/e/tuning.lua", "t = 1");
    Put("d/e/f/tuning.lua", "t = 2");
    Scan();
    CSaveGameDir* root = GetSaveGameCache().GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->FindLiveDir("a")->FindLiveFile("saveData.lua.old")->GetSize(), limit);
    auto big = root->FindLiveDir("b")->FindLiveFile("saveData.lua.old");
    ASSERT_NE(big, nullptr) << "a refused file stays in the tree, empty";
    EXPECT_EQ(big->GetSize(), 0u);
    // The leading "--" makes this file 2 bytes longer than the limit. It is refused for its size
    // and, having no backup, stays in the tree empty.
    EXPECT_EQ(root->FindLiveDir("c")->FindLiveFile("settings.lua")->GetSize(), 0u);
    EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + "b/saveData.lua.old is too big. Ignoring it.\n"));
    EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + "c/settings.lua is too big. Ignoring it.\n"));
    EXPECT_FALSE(Contains(scanLog, "a/saveData.lua.old is too big"));

    EXPECT_EQ(Cached("d/e/tuning.lua"), "t = 1");
    EXPECT_TRUE(Contains(scanLog, "Save game cache: Max folder depth reached. Ignoring folder " + folder + "d/e/f\n"));
    auto deep = root->FindLiveDir("d")->FindLiveDir("e")->FindLiveDir("f");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetChildCount(), 0u);

    // A refused file is never written back by itself.
    EXPECT_FALSE(root->HasPendingChanges());
}

// A kept file that cannot be used says why in the log: over the size limit (its good backup then
// stands in, and both facts are logged), or failing its check with nothing better to take.
TEST_F(SaveGameCacheTest, ScanLogsOversizedAndUncheckedFilesEvenWhenABackupStandsIn)
{
    const size_t limit = 8u * 1024u * 1024u;
    // Two bytes over the limit, so the file counts as too big and also as failing its check. Both
    // lines are expected because the first gives the reason and the second tells what was used
    // instead.
    Put("settings.lua", "--" + std::string(limit, 'x'));
    Put("settings.lua.backup", "Settings = { [\"speed\"] = 9, }");
    Put("p/profile.lua", "Profile = (");
    Put("p/saveData.lua", "run = {");
    Put("p/saveData.lua.backup", "run = (");
    Scan();
    EXPECT_EQ(Cached("settings.lua"), "Settings = { [\"speed\"] = 9, }");
    EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + "settings.lua is too big. Ignoring it.\n")) << scanLog;
    EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + "settings.lua failed its check. Using its backup.\n"));
    // Without a good backup the file's own content is kept, and the log says so.
    EXPECT_EQ(Cached("p/profile.lua"), "Profile = (");
    EXPECT_EQ(Cached("p/saveData.lua"), "run = {");
    // One file has no backup and the other has a broken one; both cases end in the same line and
    // keep the file's own text.
    for (const char* name : {"p/profile.lua", "p/saveData.lua"})
        EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + name +
                                          " failed its check and has no good backup. Keeping it as it is.\n"))
            << name << "\n" << scanLog;
    EXPECT_FALSE(GetSaveGameCache().GetRoot()->HasPendingChanges());
}

TEST_F(SaveGameCacheTest, ScanDoesNotFollowLinks)
{
    // This folder lies outside the user folder, so SetUp does not clear it.
    fs::path outside = fs::path(test_support::Home()) / "elsewhere";
    fs::create_directories(outside);
    WriteWholeFile((outside / "settings.lua").string(), "Settings = {}");
    // One link leads to a folder and one to a file with a kept name. Neither may enter the tree,
    // although the file behind the second would pass its check.
    fs::create_symlink(outside, fs::path(folder) / "linked");
    fs::create_symlink(outside / "settings.lua", fs::path(folder) / "settings.lua");
    Scan();
    EXPECT_FALSE(GetSaveGameCache().DirectoryExists("linked"));
    EXPECT_FALSE(GetSaveGameCache().FileExists("settings.lua"));
}

TEST_F(SaveGameCacheTest, DumpShowsTheTreeIndented)
{
    // 2 + 118 characters give the 120 bytes in the dump. The root has an empty name, so its line
    // starts with the blank before its action, and its children are indented by two blanks.
    Put("settings.lua", "--" + std::string(118, 'x'));
    Scan();
    EXPECT_TRUE(Contains(scanLog, "Save game cache: Cache file system:\n (Action: No action)\n"
                                  "  settings.lua (120 bytes) (Action: No action)\n"))
        << scanLog;
}

TEST_F(SaveGameCacheTest, CommitCloneAndMergeFollowTheActions)
{
    Put("p/saveData.lua", "a = 1");
    Put("p/undoSave.lua", "b = 1");
    Scan();
    CSaveGameCache& cache = GetSaveGameCache();
    // The write marks its entry to be stored and the delete marks the other to be deleted; both
    // entries stay in the tree until the commit.
    WriteUserFile(folder + "p/saveData.lua", "a = 2");
    cache.DeleteFile("p/undoSave.lua");
    CSaveGameDir* root = cache.GetRoot();
    ASSERT_TRUE(root->HasPendingChanges());

    // The clone carries the content and the pending actions of the whole tree. It must not share
    // entries with the live tree, because the commit below clears the actions there while the
    // merge still needs them from the snapshot.
    auto snapshot = std::static_pointer_cast<CSaveGameDir>(root->Clone());
    auto snapDir = std::static_pointer_cast<CSaveGameDir>(snapshot->GetChildren().at("p"));
    EXPECT_EQ(snapDir->GetChildren().at("saveData.lua")->GetAction(), SAVE_ACTION_STORE);
    EXPECT_EQ(snapDir->GetChildren().at("undoSave.lua")->GetAction(), SAVE_ACTION_DELETE);

    // Commit treats the pending changes as handed over: stored entries lose their mark and deleted
    // ones leave the tree.
    root->Commit();
    EXPECT_FALSE(root->HasPendingChanges());
    EXPECT_FALSE(cache.GetFileList("p").size() == 2) << "the deleted entry left the tree";

    // A failed write stores its files again; its deletion is not repeated.
    root->Merge(*snapshot);
    auto live = root->FindLiveDir("p");
    EXPECT_EQ(live->FindLiveFile("saveData.lua")->GetAction(), SAVE_ACTION_STORE);
    EXPECT_EQ(live->FindLive("undoSave.lua"), nullptr);

    // Writing a name that is pending deletion makes a fresh file.
    cache.DeleteFile("p/saveData.lua");
    ASSERT_TRUE(WriteUserFile(folder + "p/saveData.lua", "a = 3"));
    EXPECT_EQ(Cached("p/saveData.lua"), "a = 3");
    EXPECT_EQ(live->FindLiveFile("saveData.lua")->GetAction(), SAVE_ACTION_STORE);

    // Renaming onto a live name needs the replace flag.
    ASSERT_TRUE(WriteUserFile(folder + "p/undoSave.lua", "u"));
    // Without the flag the rename fails and both files stay as they were, which is why the same
    // rename can succeed on the next line.
    EXPECT_FALSE(cache.RenameFile("p/undoSave.lua", "p/saveData.lua", false));
    EXPECT_TRUE(cache.RenameFile("p/undoSave.lua", "p/saveData.lua", true));
    EXPECT_EQ(Cached("p/saveData.lua"), "u");
}

// The run files a load sets aside are in view, so that a later load can delete them; deleting a
// file whose ".backup" was never written says nothing of that missing companion.
TEST_F(SaveGameCacheTest, SetAsideRunCopiesAreSeenAndDeletingWithoutABackupLogsNoError)
{
    // Both are names a load gives to run files it sets aside. Neither has a ".backup" file beside
    // it, which is the case the last check is about.
    Put("p/saveData.lua.backup.old", "GameData = { old = 1 }");
    Put("p/saveData.lua.old", "GameData = { old = 2 }");
    Scan();
    CSaveGameCache& cache = GetSaveGameCache();
    for (const char* name : {"p/saveData.lua.backup.old", "p/saveData.lua.old"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(cache.FileExists(name));
        ASSERT_TRUE(cache.DeleteFile(name));
    }
    SaveFlushContext context;
    context.config = cache.GetConfig();
    // Flushing a clone by hand, without the save thread, gives the test the result and the log of
    // exactly this write.
    auto snapshot = std::static_pointer_cast<CSaveGameDir>(cache.GetRoot()->Clone());
    test_support::LogCapture logged;
    EXPECT_TRUE(snapshot->Flush(folder, context));
    const std::string log = logged.Take();
    EXPECT_FALSE(OnDisk("p/saveData.lua.backup.old"));
    EXPECT_FALSE(OnDisk("p/saveData.lua.old"));
    EXPECT_TRUE(Contains(log, "Deleting physical file " + folder + "p/saveData.lua.backup.old... Ok")) << log;
    EXPECT_FALSE(Contains(log, "Error")) << log;
}

TEST_F(SaveGameCacheTest, FlushWritesRenamesFirstAndReportsFolderFailures)
{
    Put("p/saveData.lua", "run = 1");
    Put("p/saveData.lua.backup", "run = 0");
    Put("q/profile.lua", "Profile = 1");
    Scan();
    CSaveGameCache& cache = GetSaveGameCache();
    // For the disk a rename is two changes: the new name is to be stored and the old one to be
    // deleted. The flush has to do them in that order, or a stop in between would leave neither
    // copy.
    ASSERT_TRUE(cache.RenameFile("p/saveData.lua", "p/saveData.lua.old", false));
    // In the tree this succeeds at once. The failure comes only in the flush, because the folder
    // on disk still holds profile.lua and is not removed with its content.
    ASSERT_TRUE(cache.DeleteDirectory("q"));   // its file is not deleted: the folder cannot go
    SaveFlushContext context;
    context.config = cache.GetConfig();
    auto snapshot = std::static_pointer_cast<CSaveGameDir>(cache.GetRoot()->Clone());
    test_support::LogCapture logged;
    bool ok = snapshot->Flush(folder, context);
    std::string log = logged.Take();
    // One folder that cannot be deleted makes the whole flush report failure, yet the changes in
    // the other folder are still carried out, as the checks below show.
    EXPECT_FALSE(ok);
    size_t saved = log.find("Saving physical file " + folder + "p/saveData.lua.old... Ok");
    size_t deleted = log.find("Deleting physical file " + folder + "p/saveData.lua... Ok");
    ASSERT_NE(saved, std::string::npos) << log;
    ASSERT_NE(deleted, std::string::npos) << log;
    EXPECT_LT(saved, deleted) << "the copy is written before the original goes";
    EXPECT_FALSE(Contains(log, "Deleting physical file " + folder + "p/saveData.lua.backup")) << log;
    EXPECT_TRUE(Contains(log, "Save game cache: Deleting physical directory " + folder + "q/... Error\n"));
    EXPECT_EQ(Disk("p/saveData.lua.old"), "run = 1");
    EXPECT_FALSE(OnDisk("p/saveData.lua"));
    // A file moved aside keeps its backup: that is the earlier good state, not a copy of the file.
    EXPECT_EQ(Disk("p/saveData.lua.backup"), "run = 0");
    EXPECT_TRUE(OnDisk("q/profile.lua"));
}

// The run save's backup is read through the cache like the save itself, so the cached backup must
// be what the disk's backup is after each write: the content the save had before it.
TEST_F(SaveGameCacheTest, TheRunSavesBackupFollowsEveryWrite)
{
    Put("p/saveData.lua", "GameData = { turn = 1 }");
    Put("p/saveData.lua.backup", "GameData = { turn = 0 }");
    Scan();
    const std::string backup = "p/saveData.lua.backup";
    // Changes only the tree. A failed assertion inside the lambda leaves the lambda, not the test.
    auto save = [&](const std::string& text) {
        ASSERT_TRUE(WriteUserFile(folder + "p/saveData.lua", text));
    };
    auto flush = [&] {
        test_support::LogCapture logged;
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
        logged.Take();
    };
    EXPECT_EQ(Cached(backup), "GameData = { turn = 0 }");
    save("GameData = { turn = 2 }");
    // Written twice before a write: the disk's file (turn 1) is what becomes the backup.
    save("GameData = { turn = 3 }");
    // The backup follows what is on disk, not the previous write to the tree: turn 2 never reached
    // the disk, so the coming flush will move turn 1 into the backup, and the cache shows that
    // already.
    EXPECT_EQ(Cached(backup), "GameData = { turn = 1 }");
    flush();
    EXPECT_EQ(Disk("p/saveData.lua.backup"), "GameData = { turn = 1 }");
    save("GameData = { turn = 4 }");
    // The flush before put turn 3 on disk, so writing turn 4 makes turn 3 the cached backup at
    // once, ahead of the next flush.
    EXPECT_EQ(Cached(backup), "GameData = { turn = 3 }");
    flush();
    // After the flush, disk and cache must agree; otherwise a later load would read a different
    // backup in this session than after a restart.
    EXPECT_EQ(Disk("p/saveData.lua.backup"), Cached(backup));
    EXPECT_EQ(Disk("p/saveData.lua"), "GameData = { turn = 4 }");
}

// A run save without a backup is deleted with its backup path too: a file that is not there is
// already gone, which the log must not call an error; a real failure still is one, with its reason.
TEST_F(SaveGameCacheTest, DeletingAFileThatIsNotThereIsNoError)
{
    Put("p/here.lua", "x = 1");
    // A folder under a file's name serves as the real failure: something is there, but it cannot
    // be deleted as a file.
    std::filesystem::create_directories(folder + "p/folder.lua");
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"p/here.lua", "... Ok\n"},
        {"p/never.lua.backup", "... Ok (no file)\n"},
        {"p/folder.lua", "... Error ("},
    };
    for (const Case& c : cases) {
        // DeletePhysicalFile logs to standard output, which is captured here for each case. Every
        // capture has to be ended by its GetCapturedStdout before the next can begin.
        testing::internal::CaptureStdout();
        DeletePhysicalFile(folder + c.file);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(Contains(log, "Deleting physical file " + folder + c.file + c.logged)) << c.file << ": " << log;
    }
    EXPECT_FALSE(OnDisk("p/here.lua"));
}

TEST_F(SaveGameCacheTest, NoTreeBeforeTheFirstScan)
{
    // SetUp resets the cache and this test does not scan, so there is no tree. Operations then
    // fail with null, false or an empty list.
    EXPECT_EQ(GetSaveGameCache().OpenFile("settings.lua", SAVE_FILE_WRITE), nullptr);
    EXPECT_FALSE(GetSaveGameCache().FileExists("settings.lua"));
    // WriteUserFile goes through the tree as well, so it fails here and does not fall back to
    // writing the disk itself.
    EXPECT_FALSE(WriteUserFile(folder + "settings.lua", "x"));
    EXPECT_TRUE(GetSaveGameCache().GetFileList("").empty());
}

}  // namespace

namespace {

// Runs one complete save of whatever is pending and drops its log. The disk may be checked once it
// returns, since the wait lies between the two updates.
void FlushSaves()
{
    test_support::LogCapture logged;
    RequestSave();
    UpdateSaveThread();
    WaitForSaveThread();
    UpdateSaveThread();
    logged.Take();
}

}  // namespace

// A settings file that compiles but cannot be used (fails when run, nests too deeply, outgrows the
// memory budget, holds nothing) loses to its good backup, says why, and is never made the backup:
// neither when the backup stands in nor when there is no good backup at all.
TEST_F(SaveGameCacheTest, AnUnusableFileIsNeverMadeTheBackup)
{
    const std::string good = "Settings = { [\"speed\"] = 7, }";
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    };
    // The reason is the part of the log line that tells the failures apart. The nesting case
    // builds 300 tables inside one another, and the memory case doubles a one-byte string 40
    // times, which would take 2^40 bytes. The empty file and the one that sets another global run
    // without an error and fail only on what they leave behind.
    const Case cases[] = {
        {"fails when run", "Settings = {} missing_function()", "attempt to call global 'missing_function'"},
        {"nests too deeply", "local t = {} for i = 1, 300 do t = { t } end Settings = t", "nested more than"},
        {"outgrows the memory budget", "local s = 'x' for i = 1, 40 do s = s .. s end Settings = {}",
         "settings.lua: not enough memory"},
        {"is empty", "", "it is empty"},
        {"sets no settings", "Other = {}", "it sets no Settings"},
    };
    for (const Case& c : cases) {
        for (bool withGoodBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withGoodBackup ? ", good backup" : ", broken backup"));
            // Called by hand because all the combinations run inside one test: each needs an empty
            // folder and a cache without the last round's tree, and the framework calls SetUp only
            // once per test.
            SetUp();
            const std::string backup = withGoodBackup ? good : "Settings = (";
            Put("settings.lua", c.text);
            Put("settings.lua.backup", backup);
            Scan();
            EXPECT_TRUE(Contains(scanLog, "Save game cache: File " + folder + "settings.lua failed its check: ")) << scanLog;
            EXPECT_TRUE(Contains(scanLog, c.reason)) << scanLog;
            // With a broken backup there is nothing better to take, so the unusable text itself
            // stays in the cache.
            EXPECT_EQ(Cached("settings.lua"), withGoodBackup ? good : c.text);
            // This first save finds the damaged file still on disk. It must go to ".corrupted" and
            // not to ".backup", or the good copy would be lost.
            ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = {}"));
            FlushSaves();
            EXPECT_EQ(Disk("settings.lua"), "Settings = {}");
            EXPECT_EQ(Disk("settings.lua.backup"), backup);
            EXPECT_EQ(Disk("settings.lua.corrupted"), c.text) << "the damaged file is kept aside";
            // Once a good file is on the disk, it is what the next write keeps.
            ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = { [\"speed\"] = 8, }"));
            FlushSaves();
            // The file on disk is now the good one from the first save, so the usual rule applies
            // again, and a broken backup is replaced as well.
            EXPECT_EQ(Disk("settings.lua.backup"), "Settings = {}");
        }
    }
}

// A profile that runs but fails while it is copied is moved aside and written again from its
// backup: the write replaces the broken file without making it the backup.
TEST_F(SaveGameCacheTest, AFileMovedAsideAndWrittenAgainKeepsTheBackup)
{
    Put("p/profile.lua", "Profile = { broken = true }");
    Put("p/profile.lua.backup", "Profile = { good = true }");
    Scan();
    // The scan leaves nothing to store, so the rename and the write below are the first changes to
    // reach the disk.
    FlushSaves();
    ASSERT_TRUE(GetSaveGameCache().RenameFile("p/profile.lua", "p/profile.lua.corrupted", false));
    // The old name is pending deletion after the rename, and this write puts a fresh entry in its
    // place. One flush therefore has to store the file under both names.
    ASSERT_TRUE(WriteUserFile(folder + "p/profile.lua", "Profile = { fresh = true }"));
    FlushSaves();
    EXPECT_EQ(Disk("p/profile.lua"), "Profile = { fresh = true }");
    EXPECT_EQ(Disk("p/profile.lua.corrupted"), "Profile = { broken = true }");
    // Had the write treated the file it replaces as an ordinary earlier version, the broken text
    // would stand here and the good one would be gone.
    EXPECT_EQ(Disk("p/profile.lua.backup"), "Profile = { good = true }");
}

// Links planted in the user folder never lead a save elsewhere: a folder that is a link is not
// written into, and a stale temporary link beside a kept file is replaced, not written through
// (nor does it stop the save).
TEST_F(SaveGameCacheTest, SavesNeverWriteThroughAPlantedLink)
{
    fs::path outside = fs::path(test_support::Home()) / "elsewhere";
    // Another test uses the same folder name, and SetUp clears only the user folder, so leftovers
    // are removed here.
    fs::remove_all(outside);
    fs::create_directories(outside);
    WriteWholeFile((outside / "target").string(), "outside");
    fs::create_symlink(outside, fs::path(folder) / "profile_x");
    // A save writes its text to this temporary name first, so opening the link as it stands would
    // put the new settings into the target file.
    fs::create_symlink(outside / "target", fs::path(folder) / "settings.lua.tmp");
    Scan();
    // The scan skipped the link, so the tree has no such folder and creating one succeeds. That
    // the disk holds a link under this name is noticed only when the save reaches it.
    ASSERT_NE(GetSaveGameCache().CreateDirectory("profile_x"), nullptr);
    ASSERT_TRUE(WriteUserFile(folder + "profile_x/profile.lua", "Profile = {}"));
    ASSERT_TRUE(WriteUserFile(folder + "settings.lua", "Settings = {}"));
    test_support::LogCapture logged;
    RequestSave();
    UpdateSaveThread();
    WaitForSaveThread();
    UpdateSaveThread();
    std::string log = logged.Take();
    EXPECT_TRUE(Contains(log, "Refused folder " + folder + "profile_x/: it is a link")) << log;
    EXPECT_TRUE(Contains(log, "Removed the stale temporary link " + folder + "settings.lua.tmp")) << log;
    // The refused folder does not hold up the rest of the save: the settings are written although
    // the profile is not.
    EXPECT_EQ(Disk("settings.lua"), "Settings = {}");
    // The target still has its first text, so the link was taken away and not written through.
    EXPECT_EQ(ReadWholeFile((outside / "target").string()), "outside");
    EXPECT_FALSE(fs::exists(outside / "profile.lua"));
}
