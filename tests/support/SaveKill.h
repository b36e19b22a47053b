#pragma once
// Crash tests fork a child that saves and stop it at an exact point of a kept file's write (not
// after a guessed delay), so that they decide the same way under any load and in any process.
#include <string>
#include <sys/types.h>

#include "engine/core/SaveGameCache.h"

namespace test_support {

// Where round r stops its child: each write point in turn, at the first, second or third write
// that reaches it.
struct KillPoint {
    SaveWritePoint point;
    int count;
};
KillPoint KillPointOfRound(int round);

// In the child: the save writer kills the process (SIGKILL, as a crash or a power cut would end
// it) when it reaches the point for the count-th time.
void KillAtWritePoint(KillPoint where);

// Forks a child that runs body (which never returns: it saves until the kill ends it) and waits
// for it. True when the child was killed by SIGKILL; otherwise why is set.
bool RunUntilKilled(void (*body)(long), long first, KillPoint where, std::string& why);

}  // namespace test_support
