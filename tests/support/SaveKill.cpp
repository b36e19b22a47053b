#include "support/SaveKill.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {
// A child reaches its kill point within a few saves; one that has not after this long is stuck
// (under the sanitizers a save takes well under a second).
constexpr auto kChildLimit = std::chrono::seconds(120);

KillPoint s_where{SaveWritePoint::TempHalfWritten, 1};
int s_seen = 0;

void KillHere(SaveWritePoint point, const std::string&)
{
    if (point == s_where.point && ++s_seen == s_where.count)
        raise(SIGKILL);
}

// The threads of a process other than its first, by name, e.g. "vornholt_tests(1240)".
std::string OtherThreads(pid_t process)
{
    std::string names;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string tid = task.path().filename().string();
        if (tid == std::to_string(process))
            continue;
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += (names.empty() ? "" : ", ") + name + "(" + tid + ")";
    }
    return names;
}

// What each thread of a stuck child waits in, e.g. "1234 futex_wait_queue; 1240 hrtimer_nanosleep".
std::string ThreadWaits(pid_t child)
{
    std::string waits;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(child) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream wchan(task.path() / "wchan");
        std::string where;
        std::getline(wchan, where);
        waits += (waits.empty() ? "" : "; ") + task.path().filename().string() + " " + (where.empty() ? "?" : where);
    }
    return waits.empty() ? "none readable" : waits;
}
}  // namespace

KillPoint KillPointOfRound(int round)
{
    static const SaveWritePoint kPoints[] = {SaveWritePoint::TempHalfWritten, SaveWritePoint::TempWritten,
                                             SaveWritePoint::BackupKept, SaveWritePoint::Replaced};
    return KillPoint{kPoints[round % 4], 1 + (round / 4) % 3};
}

void KillAtWritePoint(KillPoint where)
{
    s_where = where;
    s_seen = 0;
    SetSaveWriteObserver(KillHere);
}

bool RunUntilKilled(void (*body)(long), long first, KillPoint where, std::string& why)
{
    // A fork copies only this thread: a lock another thread holds at that moment (an ending save
    // writer inside the allocator, say) stays held in the child forever. Wait for other threads
    // to end first; a thread that does not is named if the child then gets stuck.
    std::string others = OtherThreads(getpid());
    for (int i = 0; i < 500 && !others.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        others = OtherThreads(getpid());
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        why = "fork failed";
        return false;
    }
    if (child == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        KillAtWritePoint(where);
        body(first);
        _exit(0);
    }
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + kChildLimit;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0) {
            why = "waitpid failed";
            return false;
        }
        if (std::chrono::steady_clock::now() > limit) {
            // Fail with what the child waits in, rather than hang the whole test run.
            why = "the child did not reach its kill point in " + std::to_string(kChildLimit.count()) +
                  " s; its threads wait in: " + ThreadWaits(child) +
                  (others.empty() ? std::string() : "; other threads of the test at the fork: " + others);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    why = WIFEXITED(status) ? "the child ended by itself with status " + std::to_string(WEXITSTATUS(status))
                            : "the child ended by signal " + std::to_string(WTERMSIG(status));
    return false;
}

}  // namespace test_support
