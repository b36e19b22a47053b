/*
 * Runs the platform layer's folder, file, clock and allocator functions against the real system.
 * The file cases build what they need under the test home folder, call a function, and compare its
 * result with the disk and often with LastError. The documents folder is steered through HOME and
 * XDG_CONFIG_HOME, which belong to the whole process, so a fixture puts them back after each test.
 * The link cases plant symbolic links and check that the file they lead to keeps its content. The
 * allocator case works in a forked child, because its limit can't be confined to one test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/os/PlatformOS.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Clean runs before each test as well as after it, so folders left by a run that broke off can't
// change a result. The environment is restored in TearDown because tests point HOME elsewhere or
// unset it.
class DocumentsFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override
    {
        Clean();
        setenv("HOME", test_support::Home().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    static void Clean()
    {
        // With an error code remove_all doesn't throw, and a folder that was never made is no
        // error here, so the code is not looked at.
        std::error_code ec;
        const std::string home = test_support::Home();
        for (const char* name : {"/Documents", "/.config", "/Docs", "/elsewhere"})
            fs::remove_all(home + name, ec);
    }
};

TEST_F(DocumentsFolderTest, DefaultsToDocumentsInTheHomeFolderAndCreatesIt)
{
    std::string docs;
    ASSERT_TRUE(platform::GetDocumentsFolder(docs));
    EXPECT_EQ(docs, test_support::Home() + "/Documents");
    EXPECT_TRUE(fs::is_directory(docs));

    // A home given with a trailing separator gives the same folder.
    setenv("HOME", (test_support::Home() + "/").c_str(), 1);
    ASSERT_TRUE(platform::GetDocumentsFolder(docs));
    EXPECT_EQ(docs, test_support::Home() + "/Documents");
}

TEST_F(DocumentsFolderTest, FollowsTheXdgUserDirsFile)
{
    const std::string home = test_support::Home();
    fs::create_directories(home + "/.config");
    struct Case { std::string line; std::string expected; };
    // Each case pairs one line of the file with the folder it must lead to. Leading blanks and a
    // trailing slash are accepted; a comment, a relative path or the home folder itself falls back
    // to Documents.
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", home + "/Docs"},
        {"  XDG_DOCUMENTS_DIR=\"" + home + "/elsewhere/\"  ", home + "/elsewhere"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"", home + "/Documents"},        // the home folder means "not set up"
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"", home + "/Documents"},  // only absolute paths count
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", home + "/Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The file is rewritten for each case, with another key in front, so the reader has to go
        // past a line that isn't the one it wants.
        ASSERT_TRUE(test_support::WriteWholeFile(home + "/.config/user-dirs.dirs",
                                                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + c.line + "\n"));
        std::string docs;
        ASSERT_TRUE(platform::GetDocumentsFolder(docs));
        EXPECT_EQ(docs, c.expected);
        EXPECT_TRUE(fs::is_directory(docs));
    }

    // XDG_CONFIG_HOME moves the file.
    fs::create_directories(home + "/elsewhere/cfg");
    test_support::WriteWholeFile(home + "/elsewhere/cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    // Both files exist and name different folders, so the answer shows which one was read: Docs
    // from the moved file, elsewhere from the default one.
    test_support::WriteWholeFile(home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/elsewhere\"\n");
    setenv("XDG_CONFIG_HOME", (home + "/elsewhere/cfg").c_str(), 1);
    std::string docs;
    ASSERT_TRUE(platform::GetDocumentsFolder(docs));
    EXPECT_EQ(docs, home + "/Docs");
}

TEST_F(DocumentsFolderTest, FailsWithoutAHomeOrWhenAFileIsInTheWay)
{
    // The old text proves that a failed call empties the string instead of leaving the caller with
    // a stale path.
    std::string docs = "stale";
    // A plain file already has the name Documents, so the folder can't be created.
    ASSERT_TRUE(test_support::WriteWholeFile(test_support::Home() + "/Documents", "a file"));
    EXPECT_FALSE(platform::GetDocumentsFolder(docs));
    EXPECT_EQ(docs, "");
    EXPECT_NE(platform::LastError(), 0);

    unsetenv("HOME");
    EXPECT_FALSE(platform::GetDocumentsFolder(docs));
    // A relative HOME is refused like a missing one, as the result would depend on the current
    // directory.
    setenv("HOME", "relative/home", 1);
    EXPECT_FALSE(platform::GetDocumentsFolder(docs));
    EXPECT_EQ(platform::LastError(), ENOENT);
}

TEST(PlatformOSTest, MakeFolderTellsCreatedFromExisting)
{
    const std::string base = test_support::Home() + "/mk";
    std::error_code ec;
    // Whatever an earlier run left must go first, or the first call would report AlreadyExists.
    fs::remove_all(base, ec);
    EXPECT_EQ(platform::MakeFolder(base), platform::FolderResult::Created);
    EXPECT_EQ(platform::MakeFolder(base + "/"), platform::FolderResult::AlreadyExists);
    EXPECT_EQ(platform::MakeFolder(base + "/a/b"), platform::FolderResult::Failed);  // one level only
    EXPECT_EQ(platform::LastError(), ENOENT);
    ASSERT_TRUE(test_support::WriteWholeFile(base + "/file", "x"));
    // Something does exist at this path, but it is no folder, so the answer must be Failed and not
    // AlreadyExists.
    EXPECT_EQ(platform::MakeFolder(base + "/file"), platform::FolderResult::Failed);
    EXPECT_TRUE(platform::IsFolder(base));
    EXPECT_FALSE(platform::IsFolder(base + "/file"));
    EXPECT_TRUE(platform::IsAccessible(base + "/file"));
    EXPECT_FALSE(platform::IsAccessible(base + "/none"));
}

TEST(PlatformOSTest, ListFolderIsSortedWithoutDotEntries)
{
    const std::string base = test_support::Home() + "/ls/";
    std::error_code ec;
    fs::remove_all(base, ec);
    fs::create_directories(base + "sub");
    for (const char* name : {"b", "a", "C", ".hidden"})
        test_support::WriteWholeFile(base + name, "");
    // Names are ordered by byte value: '.' is 46, 'C' is 67 and 'a' is 97, so capitals come before
    // small letters. Hidden files and folders are listed; only "." and ".." are left out.
    EXPECT_EQ(platform::ListFolder(base), (std::vector<std::string>{".hidden", "C", "a", "b", "sub"}));
    // A missing folder gives an empty list, just as an empty one would; LastError tells the
    // reason.
    EXPECT_TRUE(platform::ListFolder(base + "missing").empty());
    EXPECT_EQ(platform::LastError(), ENOENT);
}

TEST(PlatformOSTest, PlainNamesHaveNoPathInThem)
{
    struct Case { std::string name; bool plain; };
    // Dots are harmless inside a longer name, but "." and ".." alone are refused. Both kinds of
    // slash count as separators. The last name is built with its length, since a plain literal
    // would end at the zero byte and pass as "a".
    const Case cases[] = {
        {"alt", true}, {"profile 2", true}, {"..x", true}, {"x..", true},
        {"", false}, {".", false}, {"..", false}, {"../x", false}, {"a/b", false}, {"a\\b", false},
        {"/abs", false}, {"x/", false}, {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::IsPlainName(c.name), c.plain);
    }
}

TEST(PlatformOSTest, CounterIsMonotonicMilliseconds)
{
    double a = platform::CounterMilliseconds();
    double b = platform::CounterMilliseconds();
    EXPECT_GT(a, 0.0);
    // Two quick readings may be equal, so this is not a strict comparison.
    EXPECT_GE(b, a);
    EXPECT_LT(b - a, 1000.0);
    EXPECT_EQ(platform::ErrorText(ENOENT), "No such file or directory");
}

}  // namespace

namespace {

// A folder with a file outside the user folder that planted links point at.
struct PlantedLinks {
    // The base must stay the first member: the two below are built from it, and members are
    // initialised in the order they are declared.
    std::string base = test_support::Home() + "/links/";
    std::string outside = base + "outside/";
    std::string user = base + "user/";
    // Clears the tree and builds it anew. There is no destructor, so the files stay on disk until
    // the next object is made.
    PlantedLinks()
    {
        std::error_code ec;
        fs::remove_all(base, ec);
        fs::create_directories(outside);
        fs::create_directories(user + "real");
        test_support::WriteWholeFile(outside + "target", "outside");
    }
};

}  // namespace

// Writes the program makes in the user folder never go through a link, and a folder only counts as
// the user's when its real path is inside the user folder.
TEST(PlatformOSTest, WritesNeverFollowAPlantedLink)
{
    PlantedLinks p;
    fs::create_symlink(p.outside + "target", p.user + "log.txt");
    // OpenForWriting returns a negative number on failure. ELOOP is the error the system gives
    // when a link is met where following one was forbidden.
    EXPECT_LT(platform::OpenForWriting(p.user + "log.txt"), 0);
    EXPECT_EQ(platform::LastError(), ELOOP);
    EXPECT_TRUE(platform::IsLink(p.user + "log.txt"));
    EXPECT_FALSE(platform::IsLink(p.outside + "target"));

    // A stale temporary link is removed rather than failing every later save; the link at the
    // target name itself is replaced by the file, not written through.
    fs::create_symlink(p.outside + "target", p.user + "a.map.tmp");
    fs::create_symlink(p.outside + "target", p.user + "b.map");
    test_support::LogCapture logged;
    EXPECT_TRUE(platform::ReplaceFile(p.user + "a.map", "first"));
    EXPECT_TRUE(platform::ReplaceFile(p.user + "a.map", "second"));
    EXPECT_TRUE(platform::ReplaceFile(p.user + "b.map", "third"));
    std::string log = logged.Take();
    EXPECT_NE(log.find("Removed the stale temporary link " + p.user + "a.map.tmp"), std::string::npos) << log;
    EXPECT_EQ(test_support::ReadWholeFile(p.user + "a.map"), "second");
    EXPECT_EQ(test_support::ReadWholeFile(p.user + "b.map"), "third");
    EXPECT_FALSE(platform::IsLink(p.user + "b.map"));
    // This is the check that matters most: both links led here, and a write through either would
    // have changed the text.
    EXPECT_EQ(test_support::ReadWholeFile(p.outside + "target"), "outside");
    EXPECT_FALSE(fs::exists(p.user + "a.map.tmp"));

    fs::create_symlink(p.outside, p.user + "maps");
    fs::create_symlink(p.user + "real", p.user + "inner_link");
    fs::create_directories(p.user + "real/sub");
    struct Case {
        std::string folder;
        bool inside;
    };
    // A link is refused even when it leads back inside, as inner_link does. The path with ".."
    // steps climbs from user/real to the base and ends in outside, so comparing the beginning of
    // the text would wrongly accept it. The user folder itself counts as inside, a missing folder
    // doesn't.
    const Case cases[] = {
        {p.user + "real", true},       {p.user + "real/", true},  {p.user + "real/sub", true},
        {p.user, true},                {p.user + "maps", false},  {p.user + "maps/", false},
        {p.user + "inner_link", false}, {p.outside, false},       {p.user + "real/../../outside", false},
        {p.user + "missing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsFolderInside(c.folder, p.user), c.inside) << c.folder;
}

#if defined(__SANITIZE_ADDRESS__)
#define VORNHOLT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner test is nested because a compiler without __has_feature couldn't parse it in the same
// condition.
#define VORNHOLT_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(VORNHOLT_OWN_ALLOCATOR)
// (The address sanitizer brings an allocator of its own, which has no arenas to limit.)
namespace {
// The allocator's arenas, as malloc_info lists them (one "<heap nr=" each).
int CountAllocatorArenas()
{
    // open_memstream sets the pointer and size reliably only once the stream is flushed or closed,
    // so the text is read after fclose. The buffer then belongs to the caller and must be freed.
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    // The step forward after each match makes strstr look for the next one instead of finding the
    // same one again.
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++count;
    std::free(text);
    return count;
}
}  // namespace

// Threads that allocate at once share the arenas the limit allows instead of one each. Run in a
// child process: the limit and the arenas stay out of the tests' own process.
TEST(PlatformOSTest, AllocatorArenasStayWithinTheLimit)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits the arenas its parent already had, and the limit doesn't take them
        // away. The result is therefore held against the larger of this count and 2.
        const int before = CountAllocatorArenas();
        if (!platform::LimitAllocatorArenas(2))
            _exit(100);
        constexpr int kThreads = 6;
        std::mutex mutex;
        std::condition_variable allHold;
        int holding = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&] {
                // At 64 KiB the block is below glibc's default threshold for mapping memory
                // directly, so it comes from an arena.
                std::vector<char> block(64 << 10, 1);  // allocated while all the others hold theirs
                std::unique_lock<std::mutex> lock(mutex);
                ++holding;
                allHold.notify_all();
                // Without this wait a thread could finish before the next one starts and pass its
                // arena on, and the count would stay low even with no limit. The condition is
                // checked again after each wake-up. The lock is released before the block is
                // freed, as locals go in reverse order.
                allHold.wait(lock, [&] { return holding == kThreads; });
            });
        for (std::thread& t : threads)
            t.join();
        const int after = CountAllocatorArenas();
        // _exit leaves without running the test framework's exit handlers a second time in the
        // child. With 2 arenas allowed, 6 found would give status 16.
        _exit(after <= std::max(before, 2) ? 0 : 10 + after);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "100: the limit was refused; 10 + n: n arenas";
}
#endif
