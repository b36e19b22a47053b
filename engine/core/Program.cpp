#include "engine/core/Program.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL.h>

#include "Utilities/FileHelper.h"
#include "engine/core/CApp.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "platform/os/PlatformOS.h"
#include "platform/os/Log.h"
#include "platform/os/LogSink.h"

namespace {
void OnTerminateSignal(int) { g_bTerminateRequested = 1; }

// A link where the program keeps its own file (a log, the write probe) is replaced by the file:
// it is removed, and the removal is logged once logging works. Nothing is written through it.
std::vector<std::string>& RemovedLinks()
{
    static std::vector<std::string> paths;
    return paths;
}

int OpenOwnFile(const std::string& path)
{
    if (platform::IsLink(path) && unlink(path.c_str()) == 0)
        RemovedLinks().push_back(path);
    return platform::OpenForWriting(path);
}

// Points the stream at a fresh file, as freopen would, without following a link.
bool RedirectStream(FILE* stream, const std::string& path)
{
    std::fflush(stream);
    int fd = OpenOwnFile(path);
    if (fd < 0)
        return false;
    bool ok = dup2(fd, fileno(stream)) >= 0;
    close(fd);
    return ok;
}
}  // namespace

bool TakeUserFolder()
{
    const std::string folder = GetUserFolder(false);
    const std::string lock = folder + kUserFolderLockName;
    // A link planted under the lock's name is replaced by the file, as for the logs: the lock is
    // never taken through a link.
    if (platform::IsLink(lock) && unlink(lock.c_str()) == 0)
        Log("Removed the link %s: the program keeps its own file there, never through a link\n", lock.c_str());
    switch (platform::LockForProcess(lock)) {
    case platform::LockResult::Taken:
        return true;
    case platform::LockResult::Failed:
        // A folder that cannot hold the lock cannot hold the saves either; the start-up goes on and
        // tells the player so when its write probe fails.
        Log("Could not lock the user folder %s (%s); going on without the lock\n", folder.c_str(),
            platform::ErrorText(platform::LastError()).c_str());
        return true;
    case platform::LockResult::HeldElsewhere:
        break;
    }
    Log("Another copy of the game is using the user folder %s; this copy ends without touching it\n",
        folder.c_str());
    std::fflush(stdout);
    // This copy has nothing to save: a terminate request ends it at once, even while its box waits
    // for an answer (the box's own loop never looks at the request), and one already made skips it.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (g_bTerminateRequested)
        return false;
    if (!platform::ShowMessageBox("Vornholt is already running",
                                  "Vornholt is already running with the user folder\n" + folder +
                                      "\n\nThis copy closes now, so that the two cannot overwrite each other's saves."))
        Log("The message could not be shown: %s\n", SDL_GetError());
    return false;
}

void ParseCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "force_alsa_audio")
            continue;
        if (arg == "disable_hw_cursor")
            s_bDisableHardwareCursor = true;
        else
            Log("Invalid argument: %s\n", arg.c_str());
    }
}

std::string PrepareProgram(int argc, char** argv)
{
    CheckUserFolder();
    SetCrashReportLocation(GetUserFolder(false), GetVersionString());
    // The save-file cache checks every user file (and the settings are read) before the logs are
    // sent to their files. What those steps log (a damaged profile or run save that its backup
    // replaced) still goes to the terminal, and is kept to be written again into the log once it
    // is a file: otherwise that session's log.txt and error.txt would never say a file was broken.
    std::vector<std::string> earlyLines;
    LogSink previousSink = SetLogSink([&earlyLines](const std::string& line) {
        earlyLines.push_back(line);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    });
    InitSaveGameCache();
    std::fflush(stdout);
    LoadSettings();
    SetLogSink(std::move(previousSink));
    SetSetting("launch_failed", 1);

    std::string folder = GetUserFolder(false);
    // The probe and the logs are opened without following links: a link planted under one of
    // these names must not make the start-up truncate or fill a file elsewhere.
    int probe = OpenOwnFile(folder + "io_test.txt");
    SetSetting("io_failed", probe >= 0 ? 0 : 1);
    if (probe < 0) {
        folder.clear();
        probe = OpenOwnFile("io_test.txt");
    }
    if (probe >= 0) {
        close(probe);
        bool errOk = RedirectStream(stderr, folder + "error.txt");
        bool outOk = RedirectStream(stdout, folder + "log.txt");
        // Whole lines reach the log as they are printed, so a script error or a hang can be
        // read in the log while the game still runs.
        if (outOk)
            std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        if (!errOk || !outOk)
            Log("Could not redirect logging");
        if (folder.empty())
            Log("Redirected logging to installation folder\n");
    }
    for (const std::string& path : RemovedLinks())
        Log("Removed the link %s: the program writes its own file there, never through a link\n",
                    path.c_str());
    RemovedLinks().clear();
    if (probe >= 0) {
        for (const std::string& line : earlyLines) {
            Log("%s", line.c_str());
            // A user file that failed its check (or was missing or too big) is an error of this
            // start: it goes where errors go too.
            if (line.rfind("Save game cache: File ", 0) == 0) {
                std::fwrite(line.data(), 1, line.size(), stderr);
                std::fflush(stderr);
            }
        }
    }
    std::fflush(stdout);

    ParseCommandLine(argc, argv);
    std::fflush(stdout);
    SDL_ShowCursor(SDL_ENABLE);
    return folder;
}

int RunProgram(int argc, char** argv)
{
    // A crashed copy of the program starts this one to show its report; nothing else runs.
    if (argc == 2 && std::strcmp(argv[1], "--crash-box") == 0)
        return ShowCrashBox();
    InstallCrashHandler();
    SetCrashBoxProgram("/proc/self/exe");
    // The start decodes and rasterises on a few threads, briefly: two arenas serve them without a
    // lock held long, and the memory they free stays in few arenas.
    platform::LimitAllocatorArenas(2);
    // A terminate request quits like a window close: settings and the profile are saved and
    // the exit code is 0. (Installed before SDL starts, so SDL keeps its hands off SIGTERM, and
    // before any user file is read, so that a request during a slow start-up is kept; the data
    // files' own time limit bounds how long it waits.)
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = OnTerminateSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Two copies on one user folder would each write their run, profile and undo files over the
    // other's (a battle won in the one lost to a turn ended in the other). The first copy holds
    // the folder for as long as it runs; a second one reads and writes nothing there, its logs
    // included (they are the first copy's), and ends.
    if (!TakeUserFolder())
        return 1;
    PrepareProgram(argc, argv);

    g_pApp = new CApp();
    int result = g_pApp->OnExecute();
    delete g_pApp;
    g_pApp = nullptr;

    FinishSavesBeforeExit();
    std::fflush(stdout);
    return result;
}
