#include "support/SaveKill.h"

#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {
namespace {
KillPoint s_where{SaveWritePoint::TempHalfWritten, 1};
int s_seen = 0;

void KillHere(SaveWritePoint point, const std::string&)
{
    if (point == s_where.point && ++s_seen == s_where.count)
        raise(SIGKILL);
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
    if (waitpid(child, &status, 0) != child) {
        why = "waitpid failed";
        return false;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    why = WIFEXITED(status) ? "the child ended by itself with status " + std::to_string(WEXITSTATUS(status))
                            : "the child ended by signal " + std::to_string(WTERMSIG(status));
    return false;
}

}  // namespace test_support
