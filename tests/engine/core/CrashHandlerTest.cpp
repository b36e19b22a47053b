// Crashes a forked child on purpose and reads what the crash filter left behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/CrashHandler.h"
#include "platform/os/PlatformOS.h"
#include "support/TestHome.h"

namespace {

// What the parent learns about the dead child. A signal of 0 means the child was not killed by a
// signal, and a string stays empty when no file with the matching prefix was found.
struct CrashOutcome {
    int signal = 0;
    std::string report;
    std::string reportName;
    std::string dumpName;
    std::string dump;
};

// The stack overflow is the point: the recursion never ends on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
__attribute__((noinline)) int Recurse(volatile int depth)
{
    // Each level uses up at least 512 bytes of stack. Reading pad again after the call keeps the
    // frame alive, so the recursion cannot be turned into a loop.
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + pad[0];
}
#pragma GCC diagnostic pop

void Throw() { throw std::runtime_error("nobody catches this"); }
// The test framework catches exceptions of a test body; a noexcept frame lets this one escape.
void ThrowPastEveryHandler() noexcept { Throw(); }

// Runs crash in a forked child and collects its signal and files in the parent, so the test
// process itself survives. An empty boxProgram turns the message box off.
CrashOutcome CrashChild(const std::function<void()>& crash, const std::string& boxProgram = "")
{
    // The pid is taken before the fork, so parent and child agree on the folder.
    std::string folder = test_support::Home() + "/crash" + std::to_string(getpid()) + "/";
    platform::MakeFolder(folder);
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        InstallCrashHandler();
        SetCrashMessageBoxEnabled(!boxProgram.empty());
        SetCrashBoxProgram(boxProgram);
        // ExpectMatchingNames looks for this same version text in the file names; change both
        // together.
        SetCrashReportLocation(folder, "9.8.7");
        crash();
        // Reached only when crash returns. The child must not go on running the parent's tests,
        // and the normal exit leaves signal at 0, which fails the signal check in the calling
        // test.
        _exit(0);
    }
    int status = 0;
    // Blocks until the child has ended, so the folder is not listed while the child is still
    // writing.
    waitpid(pid, &status, 0);
    CrashOutcome out;
    if (WIFSIGNALED(status))
        out.signal = WTERMSIG(status);
    for (const std::string& name : platform::ListFolder(folder)) {
        if (name.rfind("CrashReportWIN_", 0) == 0) {
            out.reportName = name;
            out.report = test_support::ReadWholeFile(folder + name);
        } else if (name.rfind("Dump_", 0) == 0) {
            out.dumpName = name;
            out.dump = test_support::ReadWholeFile(folder + name);
        }
    }
    return out;
}

// "CrashReportWIN_" + version + "-YYYYMMDD-HHMMSS-pid-tid.txt", and the dump with the same middle.
void ExpectMatchingNames(const CrashOutcome& out)
{
    // A failed ASSERT leaves only this helper, not the calling test. It has to come first because
    // substr throws when the prefix length lies beyond the end of an empty name.
    ASSERT_FALSE(out.reportName.empty());
    ASSERT_FALSE(out.dumpName.empty());
    std::string middle = out.reportName.substr(std::string("CrashReportWIN_").size());
    middle = middle.substr(0, middle.size() - 4);
    EXPECT_EQ(out.reportName.substr(out.reportName.size() - 4), ".txt");
    EXPECT_EQ(out.dumpName, "Dump_" + middle + ".dmp");
    ASSERT_EQ(middle.rfind("9.8.7-", 0), 0u) << middle;
    // Skips the six characters of "9.8.7-".
    std::string rest = middle.substr(6);  // YYYYMMDD-HHMMSS-pid-tid
    // The shortest valid rest is 8 date digits, a dash, 6 time digits, a dash, and a one-digit pid
    // and tid with a dash between them: 8+1+6+1+1+1+1 = 19. This also keeps the fixed indices
    // below in range.
    ASSERT_GE(rest.size(), 19u);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(rest[i]))) << rest;
    EXPECT_EQ(rest[8], '-');
    EXPECT_EQ(rest[15], '-');
    // The pid starts at index 16 and varies in length, so the dash before the tid is searched for.
    EXPECT_NE(rest.find('-', 16), std::string::npos);
    EXPECT_EQ(out.dump.rfind("VORNHOLT-DUMP 1\n", 0), 0u);
    EXPECT_NE(out.dump.find("\nmodules\n"), std::string::npos);
}

// Counts newline characters, so an unfinished last line is left out: "a\nb" gives 1.
int LineCount(const std::string& text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

TEST(CrashHandler, NullWriteReportsAccessViolationWithCallstack)
{
    CrashOutcome out = CrashChild([] {
        // The volatile target keeps the compiler from dropping the store.
        volatile int* p = nullptr;
        *p = 1;
    });
    EXPECT_EQ(out.signal, SIGSEGV);
    // Only the start is compared, up to "0x", because the addresses after it can differ between
    // runs.
    EXPECT_EQ(out.report.rfind("Error: EXCEPTION_ACCESS_VIOLATION\nCallstack:\n\t0: (0x", 0), 0u) << out.report;
    ExpectMatchingNames(out);
}

// The box is shown by a new process that reads the report from its input: the crashed one
// opens no window itself, and dies with its signal once the box has gone.
TEST(CrashHandler, TheBoxIsShownByANewProcessWithTheReport)
{
    const std::string seen = test_support::Home() + "/box_seen.txt";
    const std::string box = test_support::Home() + "/box.sh";
    {
        std::FILE* f = std::fopen(box.c_str(), "w");
        ASSERT_TRUE(f);
        // The script writes its first argument on one line, then appends everything from its
        // standard input.
        std::fprintf(f, "#!/bin/sh\necho \"$1\" > '%s'\ncat >> '%s'\n", seen.c_str(), seen.c_str());
        std::fclose(f);
        // A file made by fopen has no execute permission, and the script is to be run as a
        // program.
        ASSERT_EQ(chmod(box.c_str(), 0755), 0);
    }
    CrashOutcome out = CrashChild(
        [] {
            volatile int* p = nullptr;
            *p = 1;
        },
        box);
    EXPECT_EQ(out.signal, SIGSEGV);
    ASSERT_FALSE(out.report.empty());
    // Exact equality checks both the argument and that the whole report, with nothing added,
    // reached the box.
    EXPECT_EQ(test_support::ReadWholeFile(seen), "--crash-box\n" + out.report);
}

// The division must reach the processor: the sanitizer build would otherwise stop it first.
__attribute__((no_sanitize("integer-divide-by-zero"))) void DivideByZero()
{
    // Volatile hides the zero from the compiler, so the division is not worked out or removed at
    // build time.
    volatile int zero = 0;
    volatile int x = 7 / zero;
    (void)x;
}

TEST(CrashHandler, IntegerDivisionByZero)
{
    CrashOutcome out = CrashChild([] { DivideByZero(); });
    EXPECT_EQ(out.signal, SIGFPE);
    EXPECT_EQ(out.report.rfind("Error: EXCEPTION_INT_DIVIDE_BY_ZERO\nCallstack:\n", 0), 0u) << out.report;
    ExpectMatchingNames(out);
}

TEST(CrashHandler, StackOverflowGivesTwoLinesOnly)
{
    CrashOutcome out = CrashChild([] { Recurse(0); });
    EXPECT_EQ(out.signal, SIGSEGV);
    EXPECT_EQ(out.report.rfind("Error: EXCEPTION_STACK_OVERFLOW\n\tEip: 0x", 0), 0u) << out.report;
    // The error line and the Eip line are all there is; no call stack follows.
    EXPECT_EQ(LineCount(out.report), 2);
    ExpectMatchingNames(out);
}

TEST(CrashHandler, StackOverflowOnAnotherThreadIsReported)
{
    // The save writer runs on its own thread; a crash there must leave its report too.
    CrashOutcome out = CrashChild([] {
        std::thread worker([] {
            // An alternate signal stack belongs to one thread, and a handler cannot run on a stack
            // that is already used up, so the worker needs its own.
            ThreadCrashStack crashStack;
            Recurse(0);
        });
        // The signal kills the whole process during this wait. Without the join, destroying a
        // joinable thread would call std::terminate and could end the child with SIGABRT instead.
        worker.join();
    });
    EXPECT_EQ(out.signal, SIGSEGV);
    EXPECT_EQ(out.report.rfind("Error: EXCEPTION_STACK_OVERFLOW\n\tEip: 0x", 0), 0u) << out.report;
    ExpectMatchingNames(out);
}

TEST(CrashHandler, AThreadThatHasAnAlternateStackKeepsIt)
{
    // The test thread may already have an alternate stack, so the end state is compared with this
    // one instead of being assumed disabled.
    stack_t before;
    ASSERT_EQ(sigaltstack(nullptr, &before), 0);
    {
        ThreadCrashStack outer;
        stack_t inside;
        ASSERT_EQ(sigaltstack(nullptr, &inside), 0);
        EXPECT_FALSE(inside.ss_flags & SS_DISABLE);
        {
            ThreadCrashStack inner;  // already has one: must neither replace nor remove it
        }
        stack_t after;
        ASSERT_EQ(sigaltstack(nullptr, &after), 0);
        // The same address shows that the end of inner left the stack seen under outer in place.
        EXPECT_EQ(after.ss_sp, inside.ss_sp);
        EXPECT_FALSE(after.ss_flags & SS_DISABLE);
    }
    stack_t restored;
    ASSERT_EQ(sigaltstack(nullptr, &restored), 0);
    EXPECT_EQ(restored.ss_flags & SS_DISABLE, before.ss_flags & SS_DISABLE);
}

TEST(CrashHandler, UncaughtExceptionIsUnrecognized)
{
    CrashOutcome out = CrashChild([] { ThrowPastEveryHandler(); });
    // An exception leaving a noexcept function calls std::terminate, which aborts by default.
    EXPECT_EQ(out.signal, SIGABRT);
    EXPECT_EQ(out.report.rfind("Error: Unrecognized Exception\nCallstack:\n\t0: ", 0), 0u) << out.report;
    ExpectMatchingNames(out);
}

// Calls the mapping directly, without a fork. The first two rows differ only in the overflow flag,
// so that flag alone turns an access violation into a stack overflow; SIGUSR1 covers the fallback
// line.
TEST(CrashHandler, ExceptionLinesFollowTheSignalCode)
{
    struct Case {
        int signal;
        int code;
        bool overflow;
        const char* line;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, "Error: EXCEPTION_ACCESS_VIOLATION\n"},
        {SIGSEGV, SEGV_MAPERR, true, "Error: EXCEPTION_STACK_OVERFLOW\n"},
        {SIGBUS, BUS_ADRALN, false, "Error: EXCEPTION_DATATYPE_MISALIGNMENT\n"},
        {SIGBUS, BUS_OBJERR, false, "Error: EXCEPTION_IN_PAGE_ERROR\n"},
        {SIGFPE, FPE_FLTDIV, false, "Error: EXCEPTION_FLT_DIVIDE_BY_ZERO\n"},
        {SIGFPE, FPE_INTOVF, false, "Error: EXCEPTION_INT_OVERFLOW\n"},
        {SIGILL, ILL_PRVOPC, false, "Error: EXCEPTION_PRIV_INSTRUCTION\n"},
        {SIGILL, ILL_ILLOPC, false, "Error: EXCEPTION_ILLEGAL_INSTRUCTION\n"},
        {SIGTRAP, TRAP_BRKPT, false, "Error: EXCEPTION_BREAKPOINT\n"},
        {SIGTRAP, TRAP_TRACE, false, "Error: EXCEPTION_SINGLE_STEP\n"},
        {SIGUSR1, 0, false, "Error: Unrecognized Exception\n"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CrashExceptionLine(c.signal, c.code, c.overflow), c.line) << c.signal << "/" << c.code;
}

}  // namespace
