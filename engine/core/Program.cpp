#include "engine/core/Program.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "Utilities/FileHelper.h"
#include "engine/core/CApp.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"

namespace {
void OnTerminateSignal(int) { g_bTerminateRequested = 1; }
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
            std::printf("Invalid argument: %s\n", arg.c_str());
    }
}

std::string PrepareProgram(int argc, char** argv)
{
    CheckUserFolder();
    SetCrashReportLocation(GetUserFolder(false), GetVersionString());
    InitSaveGameCache();
    std::fflush(stdout);
    LoadSettings();
    SetSetting("launch_failed", 1);

    std::string folder = GetUserFolder(false);
    FILE* probe = std::fopen((folder + "io_test.txt").c_str(), "w");
    SetSetting("io_failed", probe ? 0 : 1);
    if (!probe) {
        folder.clear();
        probe = std::fopen("io_test.txt", "w");
    }
    if (probe) {
        std::fclose(probe);
        bool errOk = std::freopen((folder + "error.txt").c_str(), "w", stderr) != nullptr;
        bool outOk = std::freopen((folder + "log.txt").c_str(), "w", stdout) != nullptr;
        // Whole lines reach the log as they are printed, so a script error or a hang can be
        // read in the log while the game still runs.
        if (outOk)
            std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
        if (!errOk || !outOk)
            std::printf("Could not redirect logging");
        if (folder.empty())
            std::printf("Redirected logging to installation folder\n");
    }
    std::fflush(stdout);

    ParseCommandLine(argc, argv);
    std::fflush(stdout);
    SDL_ShowCursor(SDL_ENABLE);
    return folder;
}

int RunProgram(int argc, char** argv)
{
    InstallCrashHandler();
    PrepareProgram(argc, argv);

    // A terminate request quits like a window close: settings and the profile are saved and
    // the exit code is 0. (Installed before SDL starts, so SDL keeps its hands off SIGTERM.)
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = OnTerminateSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    g_pApp = new CApp();
    int result = g_pApp->OnExecute();
    delete g_pApp;
    g_pApp = nullptr;

    FinishSavesBeforeExit();
    std::fflush(stdout);
    return result;
}
