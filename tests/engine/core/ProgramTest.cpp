#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/Program.h"
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "support/TestHome.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

struct Args {
    explicit Args(std::vector<std::string> words) : storage(std::move(words))
    {
        for (std::string& w : storage)
            pointers.push_back(w.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(pointers.size()) - 1; }
    char** argv() { return pointers.data(); }
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { s_bDisableHardwareCursor = false; }
    void TearDown() override { s_bDisableHardwareCursor = false; }
};

TEST_F(CommandLineTest, OnlyWholeCaseSensitiveOptionsCount)
{
    struct Case {
        std::vector<std::string> words;
        bool cursorDisabled;
        std::string log;
    };
    const Case cases[] = {
        {{"disable_hw_cursor", "force_alsa_audio", "foo"}, true, "Invalid argument: foo\n"},
        {{"Disable_hw_cursor"}, false, "Invalid argument: Disable_hw_cursor\n"},
        {{"DISABLE_HW_CURSOR"}, false, "Invalid argument: DISABLE_HW_CURSOR\n"},
        {{"disable_hw_cursorX"}, false, "Invalid argument: disable_hw_cursorX\n"},
        {{"--disable_hw_cursor"}, false, "Invalid argument: --disable_hw_cursor\n"},
        {{"force_alsa_audio"}, false, ""},
        {{"Force_alsa_audio", "disable_hw_cursor"}, true, "Invalid argument: Force_alsa_audio\n"},
        {{"", "a b", "%s%n"}, false, "Invalid argument: \nInvalid argument: a b\nInvalid argument: %s%n\n"},
        {{}, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"vornholt"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        SCOPED_TRACE(::testing::PrintToString(words));
        Args args(words);
        s_bDisableHardwareCursor = false;
        test_support::LogCapture logged;
        ParseCommandLine(args.argc(), args.argv());
        EXPECT_EQ(logged.Take(), c.log);
        EXPECT_EQ(s_bDisableHardwareCursor, c.cursorDisabled);
    }
}

// PrepareProgram sends standard output and error to files for the rest of the process, so each
// run happens in a child process; the child reports the settings through its exit code and the
// parent looks at the files it left.
class PrepareProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = test_support::Home();
        std::error_code ec;
        fs::remove_all(home + "/Documents", ec);
        fs::remove_all(home + "/install", ec);
        install = home + "/install/";
        fs::create_directories(install);
        userFolder = home + "/Documents/My Games/Vornholt/";
        fs::create_directories(userFolder);
    }

    // Runs PrepareProgram in the installation folder; the child exits with 0 when io_failed,
    // launch_failed and the returned log folder are as expected.
    void RunPrepare(std::vector<std::string> words, int ioFailed, const std::string& logFolder)
    {
        Args args(words);
        const std::string dir = install;
        EXPECT_EXIT(
            {
                if (chdir(dir.c_str()) != 0)
                    _exit(10);
                ResetSettings();
                SetSetting("launch_failed", 0);
                std::string folder = PrepareProgram(args.argc(), args.argv());
                std::fflush(stdout);
                if (GetSetting("io_failed", -1) != ioFailed)
                    _exit(11);
                if (GetSetting("launch_failed", -1) != 1)
                    _exit(12);
                if (folder != logFolder)
                    _exit(13);
                if (s_bDisableHardwareCursor != (args.argc() > 1 && words[1] == "disable_hw_cursor"))
                    _exit(14);
                _exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }

    std::string home;
    std::string install;
    std::string userFolder;
};

TEST_F(PrepareProgramTest, AWritableUserFolderGetsTheProbeAndTheLogs)
{
    RunPrepare({"vornholt", "disable_hw_cursor", "bogus"}, 0, userFolder);
    ASSERT_TRUE(fs::exists(userFolder + "io_test.txt"));
    EXPECT_EQ(fs::file_size(userFolder + "io_test.txt"), 0u);
    ASSERT_TRUE(fs::exists(userFolder + "log.txt"));
    EXPECT_TRUE(fs::exists(userFolder + "error.txt"));
    const std::string log = test_support::ReadWholeFile(userFolder + "log.txt");
    EXPECT_NE(log.find("Invalid argument: bogus\n"), std::string::npos);
    EXPECT_EQ(log.find("Redirected logging"), std::string::npos);
    EXPECT_FALSE(fs::exists(install + "log.txt"));
    EXPECT_FALSE(fs::exists(install + "io_test.txt"));
}

// A damaged profile or run save that its backup stands in for is checked before the logs become
// files: that start's log.txt and error.txt still say so, and a good file adds no error line.
TEST_F(PrepareProgramTest, AUserFileReplacedByItsBackupIsReportedInTheLogFiles)
{
    fs::create_directories(userFolder + "profile_Runner");
    const std::string profile = userFolder + "profile_Runner/profile.lua";
    const std::string run = userFolder + "profile_Runner/saveData.lua";
    test_support::WriteWholeFile(profile, "Profile = { name = ");
    test_support::WriteWholeFile(profile + ".backup", "Profile = { name = 'Runner' }");
    test_support::WriteWholeFile(run, "GameData = { good = 1 }");
    RunPrepare({"vornholt"}, 0, userFolder);
    const std::string line = "Save game cache: File " + profile + " failed its check. Using its backup.\n";
    const std::string log = test_support::ReadWholeFile(userFolder + "log.txt");
    const std::string errors = test_support::ReadWholeFile(userFolder + "error.txt");
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(run), std::string::npos) << "a good file is no error: " << errors;
}

TEST_F(PrepareProgramTest, EachStartTruncatesTheLogs)
{
    test_support::WriteWholeFile(userFolder + "log.txt", "old log of an earlier start\n");
    test_support::WriteWholeFile(userFolder + "error.txt", "old errors\n");
    RunPrepare({"vornholt"}, 0, userFolder);
    EXPECT_EQ(test_support::ReadWholeFile(userFolder + "log.txt").find("old log"), std::string::npos);
    EXPECT_EQ(test_support::ReadWholeFile(userFolder + "error.txt"), "");
}

TEST_F(PrepareProgramTest, AnUnwritableUserFolderSendsTheLogsToTheInstallation)
{
    // A folder where the probe file would go: even a privileged user cannot open it for writing.
    fs::create_directories(userFolder + "io_test.txt");
    RunPrepare({"vornholt", "force_alsa_audio", "x"}, 1, "");
    ASSERT_TRUE(fs::exists(install + "log.txt"));
    EXPECT_TRUE(fs::exists(install + "error.txt"));
    EXPECT_TRUE(fs::exists(install + "io_test.txt"));
    const std::string log = test_support::ReadWholeFile(install + "log.txt");
    EXPECT_EQ(log.rfind("Redirected logging to installation folder\n", 0), 0u) << log;
    EXPECT_NE(log.find("Invalid argument: x\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(userFolder + "log.txt"));
}

TEST_F(PrepareProgramTest, ALogThatCannotBeReopenedIsReportedAndStartUpGoesOn)
{
    fs::create_directories(userFolder + "error.txt");  // standard error cannot go there
    RunPrepare({"vornholt", "disable_hw_cursor", "y"}, 0, userFolder);
    const std::string log = test_support::ReadWholeFile(userFolder + "log.txt");
    EXPECT_EQ(log.rfind("Could not redirect logging", 0), 0u) << log;
    EXPECT_EQ(log.find("Could not redirect logging\n"), 0u);  // a line of its own, not run into the next
    EXPECT_NE(log.find("Invalid argument: y\n"), std::string::npos);
}

TEST_F(PrepareProgramTest, WithNoWritableFolderTheLogsStayWhereTheyWere)
{
    fs::create_directories(userFolder + "io_test.txt");
    fs::create_directories(install + "io_test.txt");
    RunPrepare({"vornholt"}, 1, "");
    EXPECT_FALSE(fs::exists(install + "log.txt"));
    EXPECT_FALSE(fs::exists(install + "error.txt"));
    EXPECT_FALSE(fs::exists(userFolder + "log.txt"));
    EXPECT_FALSE(fs::exists(userFolder + "error.txt"));
}

}  // namespace

// One copy of the program per user folder: while a first copy runs, a second one is refused (it
// must then end without touching the folder); a copy that was killed leaves no lock behind. Each
// copy is a child process: the lock belongs to the process that took it.
TEST(UserFolderLockTest, ASecondCopyIsRefusedWhileTheFirstRunsAndNotAfterItWasKilled)
{
    const std::string folder = GetUserFolder(false);
    fs::create_directories(folder);
    int taken[2];
    int hold[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        close(taken[0]);
        close(hold[1]);
        const char answer = TakeUserFolder() ? '1' : '0';
        if (write(taken[1], &answer, 1) != 1)
            _exit(2);
        char c;
        // Runs until the parent kills it.
        while (read(hold[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(taken[1]);
    close(hold[0]);
    char answer = 0;
    ASSERT_EQ(read(taken[0], &answer, 1), 1);
    EXPECT_EQ(answer, '1') << "the first copy takes the folder";

    // The second copy has no display: its message box cannot wait for a click, and it says so.
    auto second = [] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::fflush(stdout);
        _exit(TakeUserFolder() ? 0 : 3);
    };
    EXPECT_EXIT(second(), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(second(), ::testing::ExitedWithCode(3), "") << "refused again, not only once";

    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    close(taken[0]);
    close(hold[1]);
    EXPECT_EXIT(second(), ::testing::ExitedWithCode(0), "") << "a killed copy leaves no lock";
    EXPECT_TRUE(fs::exists(folder + kUserFolderLockName));
}

// The refusal is told: logged for the terminal, before anything of the folder is read or written.
TEST(UserFolderLockTest, TheRefusedCopyLogsWhyAndWritesNothingInTheFolder)
{
    const std::string folder = GetUserFolder(false);
    fs::create_directories(folder);
    const std::string lock = folder + kUserFolderLockName;
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "this test process stands for the first copy";
    std::vector<std::string> namesBefore;
    for (const auto& e : fs::directory_iterator(folder))
        namesBefore.push_back(e.path().filename().string());
    std::sort(namesBefore.begin(), namesBefore.end());
    // Without a display the message box cannot wait for a click; the display comes back after.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    test_support::LogCapture logged;
    // A lock taken by another open of the file counts as another copy, as it would in another
    // process (the lock belongs to the open file, not to the process).
    EXPECT_FALSE(TakeUserFolder());
    const std::string log = logged.Take();
    EXPECT_NE(log.find("Another copy of the game is using the user folder " + folder +
                       "; this copy ends without touching it\n"),
              std::string::npos)
        << log;
    if (display)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    std::vector<std::string> namesAfter;
    for (const auto& e : fs::directory_iterator(folder))
        namesAfter.push_back(e.path().filename().string());
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(namesAfter, namesBefore);
    close(fd);
}
