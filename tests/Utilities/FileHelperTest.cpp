/*
 * Checks reading, writing and managing files through integer handles and path strings, on two
 * routes: paths that begin with the user folder go to the save game cache, others go to the disk.
 * The first fixture resets the handles, finds the user folder, binds the cache to it and empties a
 * separate data folder, in that order, and many tests then run the same steps on both routes. The
 * second fixture tests the search for the user folder itself from a fresh working directory.
 * Handles, the read position, the chosen folder and its subfolder are state shared by the whole
 * process, so each fixture has to put back what its tests change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/SaveGameCache.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Test data contains zero bytes and values above 127. Adding them one by one keeps them, where a
// plain C string literal would end at the first zero.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// Fixture for files on both routes. Each test starts with handle ids counting from 0 and with an
// empty data folder.
class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An earlier test may have left files open. Without the reset, the tests that expect ids
        // 0, 1 and 2 would depend on the order of the tests.
        ResetFileHandles();
        userFolder = GetUserFolder(false);
        // The cache needs the folder found on the line above, so the lookup has to come first.
        GetSaveGameCache().Init(userFolder);
        dataFolder = test_support::Home() + "/data/";
        std::error_code ec;
        // The overload with an error code does not throw if the removal fails.
        fs::remove_all(dataFolder, ec);
        fs::create_directories(dataFolder);
    }
    void TearDown() override { ResetFileHandles(); }

    // A file on disk outside the user folder.
    std::string DiskFile(const std::string& name, const std::string& content)
    {
        std::string path = dataFolder + name;
        // ASSERT cannot be used in a function that returns a value, so a failed write is recorded
        // and the caller goes on.
        EXPECT_TRUE(test_support::WriteWholeFile(path, content));
        return path;
    }
    // A file in the user folder, written through the cache.
    std::string UserFile(const std::string& name, const std::string& content)
    {
        std::string path = userFolder + name;
        EXPECT_TRUE(WriteUserFile(path, content));
        return path;
    }

    // Ends with a slash, as dataFolder does, so file names are appended directly.
    std::string userFolder;
    std::string dataFolder;
};

TEST_F(FileHelperTest, TheUserFolderLiesUnderTheDocumentsFolder)
{
    EXPECT_EQ(userFolder, test_support::Home() + "/Documents/My Games/Vornholt/");
    EXPECT_TRUE(fs::is_directory(userFolder));

    test_support::LogCapture logged;
    // SetUp has already looked the folder up, yet with the flag set the checks run again and print
    // their lines. Without the flag, a known folder is returned silently.
    EXPECT_EQ(GetUserFolder(true), userFolder);
    std::string out = logged.Take();
    EXPECT_EQ(out, "Checking user folder\nChecking for " + test_support::Home() +
                       "/Documents/My Games\nChecking for Vornholt data folder\n");

    // Take also empties the capture, so the comparison two lines below sees what the quiet call
    // printed and nothing older.
    logged.Take();
    GetUserFolder(false);
    EXPECT_EQ(logged.Take(), "");
}

TEST_F(FileHelperTest, HandleIdsOfClosedFilesAreReusedOldestFirst)
{
    const std::string a = DiskFile("a.bin", "aaaa");
    // Declarations separated by commas are initialised from left to right, so h0 is opened first.
    // A disk file may be open several times at once.
    int h0 = OpenFile(a), h1 = OpenFile(a), h2 = OpenFile(a);
    EXPECT_EQ(h0, 0);
    EXPECT_EQ(h1, 1);
    EXPECT_EQ(h2, 2);

    // Closed ids wait in a queue: 0 and 1 come back in the order of closing, and with the queue
    // empty the next new id is 3.
    CloseFile(0);
    CloseFile(1);
    EXPECT_EQ(OpenFile(a), 0);
    EXPECT_EQ(OpenFile(a), 1);
    EXPECT_EQ(OpenFile(a), 3);  // no closed ids left: the counter goes on

    // Closing 2 before 0 tells the oldest closed id apart from the lowest free one: 2 must come
    // out first.
    CloseFile(2);
    CloseFile(0);
    EXPECT_EQ(OpenFile(a), 2);
    EXPECT_EQ(OpenFile(a), 0);

    // A failed open takes no id.
    test_support::LogCapture logged;
    // The next successful open below gets 4, the number that follows 3, so the failure used up no
    // id.
    EXPECT_EQ(OpenFile(dataFolder + "missing.bin"), -1);
    EXPECT_EQ(logged.Take(), "File or path name not found\n");
    EXPECT_EQ(OpenFile(a), 4);

    // A folder is not a file.
    EXPECT_EQ(OpenFile(dataFolder), -1);
    EXPECT_EQ(OpenFile(dataFolder.substr(0, dataFolder.size() - 1)), -1);
    EXPECT_EQ(OpenFile(a), 5);
    CloseFile(5);

    // Closing an unknown handle does not hand its id out.
    CloseFile(99);
    CloseFile(-1);
    EXPECT_EQ(OpenFile(a), 5);
    EXPECT_EQ(OpenFile(a), 6);
}

TEST_F(FileHelperTest, ACachedFileCannotBeOpenedTwice)
{
    const std::string path = UserFile("twice.bin", "data");
    test_support::LogCapture logged;
    int first = OpenFile(path);
    // The second open fails while the first handle is still in use. The size read through the
    // first handle shows that the refusal did it no harm.
    int second = OpenFile(path);
    logged.Take();
    EXPECT_GE(first, 0);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(GetFileSize(first), 4u);
    CloseFile(first);
    logged.Take();
    // Closing the first handle releases the file, so it opens again and gets the same id back.
    int again = OpenFile(path);
    EXPECT_EQ(OpenFile(userFolder + "never-written.bin"), -1);
    logged.Take();
    EXPECT_EQ(again, first);
    // The bytes are 0x64 'd', 0x61 'a', 0x74 't' and 0x61 'a', and the first one is the lowest
    // byte of the number.
    EXPECT_EQ(ReadUInt32(again), 0x61746164u);  // "data", little-endian
}

// Lets one test body run on both routes. The flag chooses between UserFile and DiskFile, and the
// name marks the route in failure messages.
struct Backend {
    const char* name;
    bool user;
};
const Backend kBackends[] = {{"disk", false}, {"cache", true}};

TEST_F(FileHelperTest, ReadStringEndsAtTheFirstZeroByte)
{
    for (const Backend& b : kBackends) {
        SCOPED_TRACE(b.name);
        // Two strings, each after a four-byte little-endian length: three bytes 'a', 0, 'b', then
        // two bytes "xy".
        const std::string content = Bytes({3, 0, 0, 0, 'a', 0, 'b', 2, 0, 0, 0, 'x', 'y'});
        std::string path = b.user ? UserFile("str.bin", content) : DiskFile("str.bin", content);
        test_support::LogCapture logged;
        int h = OpenFile(path);
        logged.Take();
        ASSERT_GE(h, 0);
        // The result stops at the zero, but the position must still move past all three bytes.
        // Otherwise 'b' would be taken as the start of the next length, and "xy" would not be
        // found.
        EXPECT_EQ(ReadString(h), "a");
        EXPECT_EQ(ReadString(h), "xy");  // the whole length was consumed
        EXPECT_EQ(ReadString(h), "");   // at the end
        CloseFile(h);
    }
}

// A damaged length field must cost neither memory nor a crash. The child process gets an address
// space limit far below the lengths claimed, so any attempt to allocate them fails loudly.
TEST_F(FileHelperTest, ReadStringWithALyingLengthReadsWhatIsThere)
{
    for (const Backend& b : kBackends) {
        // The first value is -1 as a signed number, the second is the largest signed value, and
        // the third is 256 MiB, twice the memory the child is allowed to add.
        for (uint32_t claimed : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u}) {
            SCOPED_TRACE(std::string(b.name) + " " + std::to_string(claimed));
            // Writes the claimed length with its lowest byte first, followed by just two bytes of
            // real content.
            std::string content = Bytes({int(claimed & 0xFF), int((claimed >> 8) & 0xFF), int((claimed >> 16) & 0xFF),
                                         int(claimed >> 24), 'a', 'b'});
            std::string path = b.user ? UserFile("lie.bin", content) : DiskFile("lie.bin", content);
            test_support::LogCapture logged;
            int h = OpenFile(path);
            logged.Take();
            ASSERT_GE(h, 0);
            // The statement runs in a child process, so the memory limit does not affect the other
            // tests. The first number in statm is the size of the process in pages, and the limit
            // is that size plus 128 MiB. Exit codes 3 and 4 mean that the setup failed, 1 means a
            // wrong string and 0 means "ab" was read. _exit skips the normal exit handlers of the
            // copied process.
            EXPECT_EXIT(
                {
                    long pages = 0;
                    FILE* statm = std::fopen("/proc/self/statm", "r");
                    if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
                        _exit(3);
                    std::fclose(statm);
                    rlimit limit;
                    limit.rlim_cur = limit.rlim_max =
                        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (128u << 20);
                    if (setrlimit(RLIMIT_AS, &limit) != 0)
                        _exit(4);
                    std::string s = ReadString(h);
                    _exit(s == "ab" ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "");
            CloseFile(h);
        }
    }
}

TEST_F(FileHelperTest, SeekStaysInsideACachedFile)
{
    const std::string content = "ABCDEFGH";
    for (const Backend& b : kBackends) {
        SCOPED_TRACE(b.name);
        std::string path = b.user ? UserFile("seek.bin", content) : DiskFile("seek.bin", content);
        test_support::LogCapture logged;
        int h = OpenFile(path);
        logged.Take();
        ASSERT_GE(h, 0);
        EXPECT_EQ(GetFileSize(h), 8u);
        EXPECT_EQ(ReadUInt32(h), 0x44434241u);  // "ABCD"
        // The offset counts from the start of the file: after four bytes have been read, seeking
        // to 2 gives "CDEF". A relative seek would have landed on 6.
        SeekFile(h, 2);
        EXPECT_EQ(ReadUInt32(h), 0x46454443u);  // "CDEF"
        // Seeking past the end is checked for the cache alone, and nothing is asserted about it
        // for the disk.
        if (b.user) {
            // One past the last byte is outside: the position stays where it was.
            SeekFile(h, 8);
            // The position is still 6, after "CDEF", so two bytes are left. The mask keeps those
            // two, 0x47 and 0x48, and leaves the upper half of the short read unchecked.
            EXPECT_EQ(ReadUInt32(h) & 0xFFFFu, 0x4847u);  // "GH"
            // Offset 7 is the last one accepted in a file of eight bytes.
            SeekFile(h, 7);
            std::unique_ptr<char[]> last = ReadBytes(h, 1, true);
            // Building a string from the bare pointer relies on the zero that follows the
            // requested byte in the buffer.
            EXPECT_EQ(std::string(last.get()), "H");
        }
        CloseFile(h);
    }
}

TEST_F(FileHelperTest, ReadPositionCountsBytesReadAndRestartsOnDiskOpens)
{
    const std::string content = Bytes({2, 0, 0, 0, 'h', 'i', 1, 2, 3, 4, 'x', 'y', 'z'});
    const std::string disk = DiskFile("pos.bin", content);
    const std::string user = UserFile("pos.bin", content);

    // An odd starting value shows that opening the disk file really sets the position to 0.
    FileReadPosition = 1234;
    int h = OpenFile(disk);
    EXPECT_EQ(FileReadPosition, 0);
    EXPECT_EQ(ReadString(h), "hi");
    // Four bytes of length and two of text make 6. The number brings it to 10 and the last three
    // bytes to 13, the size of the file.
    EXPECT_EQ(FileReadPosition, 6);
    EXPECT_EQ(ReadUInt32(h), 0x04030201u);
    EXPECT_EQ(FileReadPosition, 10);
    std::unique_ptr<char[]> rest = ReadBytes(h, 3, true);
    EXPECT_EQ(std::string(rest.get()), "xyz");
    EXPECT_EQ(FileReadPosition, 13);
    CloseFile(h);

    test_support::LogCapture logged;
    int c = OpenFile(user);
    logged.Take();
    ASSERT_GE(c, 0);
    EXPECT_EQ(FileReadPosition, 13);  // opening a cached file leaves it alone
    ReadUInt32(c);
    // The counter is shared by all handles: it goes on from the disk file's 13 and adds the four
    // bytes read from the cache.
    EXPECT_EQ(FileReadPosition, 17);
    CloseFile(c);
}

TEST_F(FileHelperTest, UnknownHandlesReadNothing)
{
    // A value other than 0 shows that none of the calls below moves the position or resets it.
    FileReadPosition = 7;
    EXPECT_EQ(GetFileSize(42), 0u);
    EXPECT_EQ(ReadUInt32(42), 0u);
    EXPECT_EQ(ReadString(42), "");
    std::unique_ptr<char[]> buffer = ReadBytes(42, 4, true);
    ASSERT_NE(buffer, nullptr);
    // Even for an unknown handle the caller gets a buffer of its own, with the four requested
    // bytes and the one after them all zero. Callers therefore cannot detect the failure by
    // testing for null.
    EXPECT_EQ(std::string(buffer.get(), 5), std::string(5, '\0'));
    SeekFile(42, 3);
    EXPECT_EQ(FileReadPosition, 7);
}

TEST_F(FileHelperTest, ReadBytesPastTheEndLeavesTheRestZero)
{
    int h = OpenFile(DiskFile("short.bin", "abc"));
    std::unique_ptr<char[]> buffer = ReadBytes(h, 6, true);
    // Seven bytes are compared: three read, three missing and the closing zero. The length is
    // passed explicitly because the literal would otherwise end at its first zero.
    EXPECT_EQ(std::string(buffer.get(), 7), std::string("abc\0\0\0\0", 7));
    // Counts the bytes that were there, not the six that were asked for.
    EXPECT_EQ(FileReadPosition, 3);
    CloseFile(h);
}

TEST_F(FileHelperTest, DeleteFolderContentsRefusesMoreThanTenNames)
{
    // Ten is the largest number of names that is still deleted, and eleven the smallest that is
    // refused.
    for (int count : {10, 11}) {
        SCOPED_TRACE(count);
        const std::string folder = dataFolder + "del" + std::to_string(count) + "/";
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i)
            test_support::WriteWholeFile(folder + "f" + std::to_string(i) + ".txt", "x");

        test_support::LogCapture logged;
        bool removed = DeleteFolderContents(folder);
        std::string out = logged.Take();

        // A result of 0 from find means that the output begins with this text, so the count is
        // announced before anything else.
        EXPECT_EQ(out.find("Found " + std::to_string(count) + " files to remove from " + folder + "!\n"), 0u);
        EXPECT_NE(out.find("Found file f0.txt\n"), std::string::npos);
        const bool warned = out.find("That's a lot of files. Something went wrong. Not actually going to delete "
                                     "them.\n") != std::string::npos;
        if (count <= 10) {
            EXPECT_TRUE(removed);
            EXPECT_FALSE(warned);
            // Success removes the folder as well as its contents.
            EXPECT_FALSE(fs::exists(folder));
        } else {
            EXPECT_FALSE(removed);
            EXPECT_TRUE(warned);
            // The first and the last file made are both still there, so the refusal came before
            // any of them was deleted.
            EXPECT_TRUE(fs::exists(folder + "f0.txt"));
            EXPECT_TRUE(fs::exists(folder + "f10.txt"));
            // The refused call also prints an error line. Its number is left open.
            EXPECT_NE(out.find("WINDOWS ERROR "), std::string::npos);
        }
    }
}

TEST_F(FileHelperTest, OnlyPathsSpelledLikeTheUserFolderAreUserPaths)
{
    EXPECT_TRUE(IsUserPath(userFolder + "settings.lua"));
    // The user folder is cut off the front, and what is left keeps its own subfolders.
    EXPECT_EQ(ToUserRelativePath(userFolder + "profile_1/saveData.lua"), "profile_1/saveData.lua");

    // The comparison is on the text of the path, so an alias of the same folder does not count.
    // Code that builds user paths has to start from the string GetUserFolder returns.
    const std::string home = test_support::Home();
    const std::string others[] = {
        home + "/Documents/my games/Vornholt/settings.lua",   // different case
        home + "/Documents/My Games/VORNHOLT/settings.lua",
        home + "//Documents/My Games/Vornholt/settings.lua",  // another spelling of the same folder
        home + "/Documents/My Games/./Vornholt/settings.lua",
        "scripts/scripts.lua",
        home + "/Documents/My Games/Vornholt",  // the folder without its separator
    };
    for (const std::string& p : others) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(IsUserPath(p));
        // A path outside the user folder comes back unchanged, so callers can pass any path
        // through.
        EXPECT_EQ(ToUserRelativePath(p), p);
    }

    // Such a path goes straight to the disk: the write is there at once.
    const std::string otherFolder = home + "/Documents/my games/Vornholt/";
    // On a file system that tells upper from lower case this is a folder of its own, so it must be
    // created before the write.
    fs::create_directories(otherFolder);
    EXPECT_TRUE(WriteUserFile(otherFolder + "direct.lua", "x = 1\n"));
    EXPECT_EQ(test_support::ReadWholeFile(otherFolder + "direct.lua"), "x = 1\n");
    EXPECT_TRUE(FileExists(otherFolder + "direct.lua"));
    EXPECT_TRUE(DirectoryExists(otherFolder));
    // Listings hold bare names, without the folder in front.
    EXPECT_EQ(ListFolder(otherFolder), std::vector<std::string>{"direct.lua"});
}

TEST_F(FileHelperTest, CreateUserDirectoryReportsOnlyNewFolders)
{
    EXPECT_TRUE(CreateUserDirectory(userFolder + "profile_9"));
    EXPECT_TRUE(DirectoryExists(userFolder + "profile_9"));
    // For a user path, false may simply mean that the folder was there already, so callers must
    // not treat it as a failure.
    EXPECT_FALSE(CreateUserDirectory(userFolder + "profile_9"));

    // On disk an existing folder counts as success.
    EXPECT_TRUE(CreateUserDirectory(dataFolder + "made"));
    EXPECT_TRUE(fs::is_directory(dataFolder + "made"));
    EXPECT_TRUE(CreateUserDirectory(dataFolder + "made"));
    // Missing parents are not created, so a nested folder has to be made one level at a time.
    EXPECT_FALSE(CreateUserDirectory(dataFolder + "no/such/parent"));
}

// User paths live in the cache until the writer saves them; the raw flag looks at the disk.
TEST_F(FileHelperTest, UserPathOperationsGoThroughTheCache)
{
    test_support::LogCapture logged;
    const std::string folder = userFolder + "profile_3";
    EXPECT_TRUE(CreateUserDirectory(folder));
    EXPECT_TRUE(WriteUserFile(folder + "/a.lua", "a = 1"));
    EXPECT_TRUE(WriteUserFile(folder + "/c.lua", "c = 1"));
    EXPECT_TRUE(FileExists(folder + "/a.lua"));
    // Reading the file back at this point works through the cache, but a raw check does not find
    // it on the disk yet.
    EXPECT_FALSE(FileExists(folder + "/a.lua", true));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(DirectoryExists(folder, true));
    // The names are taken now, while a.lua and c.lua both exist, and compared at the end.
    std::vector<std::string> names = ListFolder(folder);
    EXPECT_TRUE(ListFolder(folder, true).empty());

    MoveUserFile(folder + "/a.lua", folder + "/b.lua");
    // The state after each step is kept in a variable, because the next step changes it. The
    // checks follow at the end, once the log has been taken.
    bool movedAway = FileExists(folder + "/a.lua");
    bool movedTo = FileExists(folder + "/b.lua");
    RenameUserFile(folder + "/b.lua", folder + "/c.lua", false);  // target exists: refused
    bool keptSource = FileExists(folder + "/b.lua");
    // With the replace flag, b.lua takes the place of c.lua and its old name disappears. The
    // content read below must then be "a = 1", the text first written to a.lua.
    RenameUserFile(folder + "/b.lua", folder + "/c.lua", true);
    bool replacedSource = FileExists(folder + "/b.lua");
    int h = OpenFile(folder + "/c.lua");
    // The temporary buffer lives until the end of the full expression, long enough for the string
    // to copy it. If the open failed, the content stays empty and the later comparison fails.
    std::string content = h >= 0 ? std::string(ReadBytes(h, GetFileSize(h), true).get()) : "";
    // The handle is closed before the delete, so the file is no longer in use when it goes.
    CloseFile(h);
    DeleteUserFile(folder + "/c.lua");
    bool deleted = !FileExists(folder + "/c.lua");
    bool folderDeleted = DeleteFolderContents(folder + "/");
    bool folderGone = !DirectoryExists(folder);
    logged.Take();

    // Sorting makes the comparison independent of the order in which the cache lists its names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.lua", "c.lua"}));
    EXPECT_FALSE(movedAway);
    EXPECT_TRUE(movedTo);
    EXPECT_TRUE(keptSource);
    EXPECT_FALSE(replacedSource);
    EXPECT_EQ(content, "a = 1");
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(folderDeleted);
    EXPECT_TRUE(folderGone);
}

TEST_F(FileHelperTest, DiskRenamesReplaceOnlyWhenAsked)
{
    const std::string from = DiskFile("from.txt", "new");
    const std::string to = DiskFile("to.txt", "old");
    test_support::LogCapture logged;
    RenameUserFile(from, to, false);
    std::string out = logged.Take();
    // On Linux, 17 is EEXIST. The text comes from strerror, so the test does not depend on its
    // exact wording.
    EXPECT_EQ(out, "WINDOWS ERROR 17: " + std::string(std::strerror(EEXIST)) + "\n");
    EXPECT_EQ(test_support::ReadWholeFile(to), "old");
    // A refused rename leaves both files as they were.
    EXPECT_TRUE(fs::exists(from));

    RenameUserFile(from, to, true);
    EXPECT_EQ(test_support::ReadWholeFile(to), "new");
    EXPECT_FALSE(fs::exists(from));

    const std::string third = DiskFile("third.txt", "3");
    // Moving has no replace flag: an existing target is overwritten, as the content "3" shows.
    MoveUserFile(third, to);
    EXPECT_EQ(test_support::ReadWholeFile(to), "3");
    EXPECT_FALSE(fs::exists(third));

    DeleteUserFile(to);
    EXPECT_FALSE(fs::exists(to));
    logged.Take();
    DeleteUserFile(to);  // already gone: nothing to report
    EXPECT_EQ(logged.Take(), "");
}

TEST_F(FileHelperTest, DiskListingsAndChecks)
{
    // b.txt is made before a.txt, so the expected listing shows sorting by name and not the order
    // of creation. It also holds the subfolder c.
    DiskFile("b.txt", "");
    DiskFile("a.txt", "");
    fs::create_directories(dataFolder + "c");
    EXPECT_EQ(ListFolder(dataFolder), (std::vector<std::string>{"a.txt", "b.txt", "c"}));
    EXPECT_TRUE(FileExists(dataFolder + "a.txt"));
    EXPECT_FALSE(FileExists(dataFolder + "z.txt"));
    EXPECT_TRUE(DirectoryExists(dataFolder + "c"));
    EXPECT_FALSE(DirectoryExists(dataFolder + "a.txt"));
    // A missing folder gives an empty list, so callers cannot tell it from a folder with nothing
    // in it.
    EXPECT_TRUE(ListFolder(dataFolder + "none/").empty());
    EXPECT_EQ(GetResourcePath("resource.dat"), "resources/resource.dat");
    // The working directory is an empty prefix, so paths built on it stay relative to wherever the
    // program runs.
    EXPECT_EQ(GetWorkingDir(), "");
}

TEST_F(FileHelperTest, DiskWriteFailureIsReported)
{
    test_support::LogCapture logged;
    EXPECT_FALSE(WriteUserFile(dataFolder + "no/such/folder/file.txt", "x"));
    std::string out = logged.Take();
    // On Linux, 2 is ENOENT, reported because the parent folder does not exist. The system's
    // wording after the number is not compared.
    EXPECT_EQ(out.find(dataFolder + "no/such/folder/file.txt couldn't save!\nWINDOWS ERROR 2: "), 0u);
}

TEST(FileHelperByteSwapTest, ReversesTheFourBytes)
{
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    // A single byte moves from the lowest place to the highest, which a swap of the two halves
    // alone would not achieve.
    EXPECT_EQ(ByteSwap32(0x000000FFu), 0xFF000000u);
    EXPECT_EQ(ByteSwap32(0u), 0u);
    // Swapping twice gives back the original, so one function converts in both directions.
    EXPECT_EQ(ByteSwap32(ByteSwap32(0xDEADBEEFu)), 0xDEADBEEFu);
}

// The user folder search, run in a fresh installation folder so that the "user/" fallback lands
// in a throw-away place.
class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char buffer[4096];
        // Saved so that TearDown can return here, and fatal on failure, because the directory must
        // not be changed without a way back.
        ASSERT_NE(getcwd(buffer, sizeof(buffer)), nullptr);
        savedDir = buffer;
        install = test_support::Home() + "/install";
        std::error_code ec;
        fs::remove_all(install, ec);
        // Without this, a Documents folder left by an earlier test would decide the result of the
        // search.
        fs::remove_all(test_support::Home() + "/Documents", ec);
        fs::create_directories(install);
        // The fallback "user/" is a relative path, so it lands inside the folder that is current
        // when the search runs.
        ASSERT_EQ(chdir(install.c_str()), 0);
    }
    void TearDown() override
    {
        // The subfolder is shared state too. Left set, it would be added to the folder that the
        // next test finds.
        SetUserSubfolder("");
        EXPECT_EQ(chdir(savedDir.c_str()), 0);
        std::error_code ec;
        fs::remove_all(test_support::Home() + "/Documents", ec);
        // The folder found here (perhaps the installation's fallback) must not outlive the test.
        ResetUserFolder();
    }
    // Working directory from before the test.
    std::string savedDir;
    // Temporary installation folder, without a trailing slash.
    std::string install;
};

TEST_F(UserFolderTest, AnUnwritableDocumentsFolderFallsBackToTheInstallation)
{
    const std::string home = test_support::Home();
    // A plain file where a folder should be stops even a privileged user.
    const std::string blockers[] = {home + "/Documents", home + "/Documents/My Games",
                                    home + "/Documents/My Games/Vornholt"};
    // Each pass blocks one level deeper, so a failure at any step of building the path must lead
    // to the fallback.
    for (const std::string& blocker : blockers) {
        SCOPED_TRACE(blocker);
        std::error_code ec;
        // The file from the previous pass stands where this pass needs a folder, so everything is
        // cleared first. The parents of the new blocker are then real folders and the blocker
        // itself is a file.
        fs::remove_all(home + "/Documents", ec);
        fs::remove_all(install + "/user", ec);
        fs::create_directories(fs::path(blocker).parent_path());
        ASSERT_TRUE(test_support::WriteWholeFile(blocker, "not a folder"));

        test_support::LogCapture logged;
        std::string folder = GetUserFolder(true);
        std::string out = logged.Take();
        EXPECT_EQ(folder, "user/");
        // Checked through the full path, which proves that the relative "user/" was created inside
        // the installation.
        EXPECT_TRUE(fs::is_directory(install + "/user"));
        EXPECT_NE(out.find("Falling back on installation directory\n"), std::string::npos);
        EXPECT_NE(out.find("Successfully reverted to installation directory\n"), std::string::npos);
        EXPECT_NE(out.find("WINDOWS ERROR "), std::string::npos);

        // The folder is looked up once: later checks neither look again nor repeat the lines.
        logged.Take();
        EXPECT_EQ(GetUserFolder(false), "user/");
        EXPECT_EQ(logged.Take(), "");

        // A fresh lookup without the log flag still prints the two fallback lines.
        logged.Take();
        // Changing the subfolder makes the known folder out of date, so the search runs again,
        // this time without the log flag.
        SetUserSubfolder("alt");
        EXPECT_EQ(GetUserFolder(false), "user/alt/");
        // rfind with position 0 looks at the start of the text alone, so a result of 0 means the
        // output begins with these lines. What follows the last label is left open.
        EXPECT_EQ(logged.Take().rfind(
                      "Falling back on installation directory\nSuccessfully reverted to installation directory\n"
                      "Save game cache: ",
                      0),
                  0u);
        // Back to no subfolder, since the checks below and the next pass expect "user/" itself.
        SetUserSubfolder("");

        // User paths now are the ones under the fallback.
        EXPECT_TRUE(IsUserPath("user/settings.lua"));
        // The usual location no longer counts as a user path, because the test follows the folder
        // in use and not a fixed list.
        EXPECT_FALSE(IsUserPath(home + "/Documents/My Games/Vornholt/settings.lua"));
    }
}

TEST_F(UserFolderTest, WithoutAnyWritableFolderTheFallbackIsStillReturned)
{
    const std::string home = test_support::Home();
    ASSERT_TRUE(test_support::WriteWholeFile(home + "/Documents", "x"));
    // A file named user blocks the fallback as well, so neither place can be created.
    ASSERT_TRUE(test_support::WriteWholeFile(install + "/user", "x"));
    test_support::LogCapture logged;
    std::string folder = GetUserFolder(true);
    std::string out = logged.Take();
    fs::remove(install + "/user");
    // The path is returned although no folder stands behind it. Getting a path is therefore no
    // proof that it can be written to, and the missing success line is the one sign checked here.
    EXPECT_EQ(folder, "user/");
    EXPECT_NE(out.find("Falling back on installation directory\n"), std::string::npos);
    EXPECT_EQ(out.find("Successfully reverted"), std::string::npos);
}

TEST_F(UserFolderTest, CheckUserFolderLeavesAnEmptyProbeFile)
{
    const std::string expected = test_support::Home() + "/Documents/My Games/Vornholt/";
    test_support::LogCapture logged;
    // This one call finds the folder, prints where it is and tries a write there. The test needs
    // no GetUserFolder call before it.
    CheckUserFolder();
    std::string out = logged.Take();
    EXPECT_NE(out.find("Final location for profile file: " + expected + "\n"), std::string::npos);
    EXPECT_NE(out.find("Attempting file write check to " + expected + "\n"), std::string::npos);
    EXPECT_NE(out.find("File write successful\n"), std::string::npos);
    EXPECT_EQ(out.find("Failed to create user folder"), std::string::npos);
    // Fatal on failure, because file_size throws when the file does not exist.
    ASSERT_TRUE(fs::exists(expected + "io_test.txt"));
    EXPECT_EQ(fs::file_size(expected + "io_test.txt"), 0u);
}

TEST_F(UserFolderTest, CheckUserFolderReportsTheFallback)
{
    // With Documents blocked, the check has to report the failed place first and then make its
    // write attempt in the fallback.
    ASSERT_TRUE(test_support::WriteWholeFile(test_support::Home() + "/Documents", "x"));
    test_support::LogCapture logged;
    CheckUserFolder();
    std::string out = logged.Take();
    EXPECT_NE(out.find("Failed to create user folder at this location: "), std::string::npos);
    EXPECT_NE(out.find("Final location for profile file: user/\n"), std::string::npos);
    EXPECT_NE(out.find("File write successful\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(install + "/user/io_test.txt"));
}

TEST_F(UserFolderTest, SubfolderMustBeOnePlainName)
{
    const std::string base = GetUserFolder(false);
    ASSERT_EQ(base, test_support::Home() + "/Documents/My Games/Vornholt/");

    // Covers climbing out, nested names, the two dot names, a backslash, an absolute path and an
    // embedded zero byte. The length of 3 is needed for the last one, or the string would be just
    // "a", a valid name.
    const std::string rejected[] = {"../x", "a/b", "..", ".", "a\\b", "/abs", std::string("a\0b", 3)};
    for (const std::string& name : rejected) {
        SCOPED_TRACE(name);
        test_support::LogCapture logged;
        EXPECT_FALSE(SetUserSubfolder(name));
        logged.Take();
        // A rejected name must change neither the stored subfolder nor the folder in use.
        EXPECT_EQ(GetUserSubfolder(), "");
        EXPECT_EQ(GetUserFolder(false), base);
    }
    // This is where "../x" would have led from the base folder, so its absence shows that nothing
    // was created before the name was rejected.
    EXPECT_FALSE(fs::exists(test_support::Home() + "/Documents/My Games/x"));

    test_support::LogCapture logged;
    EXPECT_TRUE(SetUserSubfolder("external"));
    logged.Take();
    // The name is stored with a slash added, ready to be appended to the base folder.
    EXPECT_EQ(GetUserSubfolder(), "external/");
    EXPECT_EQ(GetUserFolder(false), base + "external/");
    EXPECT_TRUE(fs::is_directory(base + "external"));
    // Paths built from the old folder are no longer user paths.
    EXPECT_TRUE(IsUserPath(base + "external/settings.lua"));
    // Paths made before the switch now go straight to the disk, so callers must build them again
    // after changing the subfolder.
    EXPECT_FALSE(IsUserPath(base + "settings.lua"));

    logged.Take();
    // An empty name is valid and leads back to the base folder.
    EXPECT_TRUE(SetUserSubfolder(""));
    logged.Take();
    EXPECT_EQ(GetUserFolder(false), base);
}

}  // namespace
