#pragma once
// The crash filter: on a crash it describes the fault in a short report, prints it to the log,
// writes the report and a dump file into the user folder, shows the report when there is a
// display, and lets the process die with its original signal.
#include <string>

// Installs the filter: fault signals on an alternate stack, and uncaught C++ exceptions.
void InstallCrashHandler();
// The folder (ending with "/") and version text the report files are named with. Prepared in
// advance because nothing may allocate once the program has crashed.
void SetCrashReportLocation(const std::string& folder, const std::string& version);
// Whether the report may be shown in a message box (only with a display).
void SetCrashMessageBoxEnabled(bool enabled);
// The program started, with the argument "--crash-box" and the report on its standard input, to
// show the box; none is started until one is set (the game sets itself).
void SetCrashBoxProgram(const std::string& path);
// What "--crash-box" runs: the report read from standard input shown in a message box. Returns
// the process's exit code.
int ShowCrashBox();

// An alternate signal stack for the calling thread while the object lives, so that a stack
// overflow on a thread other than the main one still reaches the crash filter.
class ThreadCrashStack {
public:
    ThreadCrashStack();
    ~ThreadCrashStack();
    ThreadCrashStack(const ThreadCrashStack&) = delete;
    ThreadCrashStack& operator=(const ThreadCrashStack&) = delete;

private:
    void* mStack = nullptr;
};

// The exception line for a fault signal and its code, e.g. "Error: EXCEPTION_ACCESS_VIOLATION\n";
// "Error: Unrecognized Exception\n" for anything else. stackOverflow marks a fault on the
// stack's guard area.
const char* CrashExceptionLine(int signal, int code, bool stackOverflow);
