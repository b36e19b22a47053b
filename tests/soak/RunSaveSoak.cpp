#include "soak/RunSaveSoak.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/FrameTimer.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/script/Random.h"
#include "game/campaign/Game.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/hangar/PilotNews.h"
#include "game/hud/TipWindow.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Squad.h"
#include "support/HeadlessCampaign.h"
#include "support/SaveKill.h"
#include "support/TestHome.h"

namespace fs = std::filesystem;

namespace {

// The run save's own paths, counted by the saving processes (in memory the driver shares with
// them) so that the driver can tell that its kills landed on each.
enum RunPath { PATH_CONTINUE, PATH_MISSION_END, PATH_STORE, PATH_UPGRADE, PATH_WORLD_VIEW, PATH_ISLAND, PATH_COUNT };
const char* const kPathNames[PATH_COUNT] = {"Continue",       "mission end", "store",
                                            "upgrade screen", "world view",  "island entered"};
long* s_reached = nullptr;
Game* s_game = nullptr;

void Reached(RunPath path) { __atomic_add_fetch(&s_reached[path], 1, __ATOMIC_RELAXED); }

// The windows that greet the squad on the map (the office, a reward, the training offer, the pilot
// news, a question) are answered as a player would; the store and the upgrade screen are the
// soak's own steps.
void AnswerGreetings(GameMap& map)
{
    SquadControl& squad = map.squad;
    FocusWindow* open = squad.GetOpenWindow();
    if (open == &squad.tutorialOffer && squad.tutorialOffer.chosen == -1)
        squad.tutorialOffer.chosen = 1;
    else if (open == &squad.reward)
        squad.reward.claimed = true;
    if (open && open != &squad.store && open != &squad.research && open != &squad.tutorialOffer)
        open->Close();
    if (map.confirm.open)
        map.confirm.Close();
}

// One frame as the program runs it: the game, then the writer's service at the frame's end.
void Frame()
{
    if (s_game->map)
        AnswerGreetings(*s_game->map);
    UpdateGameEvents();
    s_game->Update();
    UpdateSaveThread();
}

// Frames until the campaign stands idle with its saves handed to the writer.
void Settle()
{
    for (int i = 0; i < 120; ++i) {
        Frame();
        if (!s_game->map)
            return;
        if (i >= 2 && s_game->map->IsIdle() && !IsSaveRequested())
            return;
    }
}

int RegionWithMission(GameMap& map)
{
    for (int r = 0; r < static_cast<int>(map.regions.size()); ++r)
        if (map.regions[r]->GetState() == IncidentRegion::STATE_MISSION)
            return r;
    return -1;
}

int NextIsland(GameMap& map)
{
    for (int i = 0; i < GameMap::kIslandCount; ++i)
        if (!map.islands[i].secured && map.IsIslandSelectable(i))
            return i;
    return -1;
}

// One step of the run on the map: the next island from the world view; on an island, the next
// mission won (the tower's once four are); on a secured island, a purchase in the store and the
// way back to the world view. The upgrade screen is visited between missions.
void PlayStep(GameMap& map)
{
    const int next = map.worldView ? NextIsland(map) : -1;
    if (next >= 0) {
        map.ChooseIsland(next);
        Reached(PATH_ISLAND);
        Settle();
        return;
    }
    const bool secured = map.island >= 0 && map.islands[map.island].secured;
    // (With every island secured the run stays in the world view, between visits to the upgrade
    // screen: the final battle, which ends the run and its save, is never begun.)
    if (!secured) {
        int r = RegionWithMission(map);
        if (r < 0 && map.turn >= 4 && !map.worldView) {
            map.StartTowerMission();
            r = RegionWithMission(map);
        }
        if (r >= 0 && !map.worldView) {
            map.battleRegion = r;
            map.OnMissionResult(true, {});
            map.AdvanceTurn();
            Reached(PATH_MISSION_END);
            Settle();
        }
        SquadControl& squad = map.squad;
        squad.research.OpenTab(0);
        Frame();
        squad.research.InstallCore();
        squad.research.Close();
        Reached(PATH_UPGRADE);
        Settle();
        return;
    }
    SquadControl& squad = map.squad;
    squad.store.Open();
    Frame();
    for (StoreItem& item : squad.store.stock) {
        if (item.effect.stock != 0 && squad.bank.reputation >= item.GetPrice()) {
            squad.store.Transact(&item);
            break;
        }
    }
    Frame();
    squad.store.Close();
    Reached(PATH_STORE);
    Settle();
    map.SecureIsland();
    Reached(PATH_WORLD_VIEW);
    Settle();
}

// The saving process: from the title screen, Continue, then the run's steps, again and again,
// until the kill ends it.
void PlayUntilKilled(long)
{
    for (;;) {
        s_game->LeaveRunToTitle();
        s_game->RunTitleAction(0);
        if (!s_game->map)
            _exit(3);
        Reached(PATH_CONTINUE);
        Settle();
        for (int step = 0; step < 3 && s_game->map; ++step)
            PlayStep(*s_game->map);
    }
}

// A whole run save as the campaign writes it: its three tables, the squad's last, and the blank
// lines after them. A file cut anywhere lacks the end.
bool Whole(const std::string& text)
{
    const size_t squad = text.rfind("SquadData");
    return text.size() > 3 && text.compare(text.size() - 3, 3, " \n\n") == 0 && squad != std::string::npos &&
           text.find("RegionData") < squad && text.rfind('}') > squad;
}

std::string Read(const std::string& path) { return fs::exists(path) ? test_support::ReadWholeFile(path) : ""; }

// The run's own part of a save (the profile's part before it counts play time).
std::string RunPart(const std::string& text)
{
    const size_t at = text.find("RegionData");
    return at == std::string::npos ? text : text.substr(at);
}

// The file named by the log's last load line after the offset, relative to the user folder.
std::string LoadedFrom(const std::string& logPath, size_t offset)
{
    std::fflush(nullptr);
    const std::string log = test_support::ReadWholeFile(logPath);
    const std::string mark = "Campaign: run loaded from ";
    const size_t at = log.rfind(mark);
    if (at == std::string::npos || at < offset)
        return "";
    const size_t from = at + mark.size();
    return log.substr(from, log.find(' ', from) - from);
}

// Kills a saving process after a random time (0.005 to 1.5 s): any moment of any step.
bool KillAfterRandomTime(std::string& why)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        why = "fork failed";
        return false;
    }
    if (child == 0) {
        PlayUntilKilled(0);
        _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random_int(1500)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return true;
    why = WIFEXITED(status) ? "the saving process ended by itself with status " + std::to_string(WEXITSTATUS(status))
                            : "the saving process ended by signal " + std::to_string(WTERMSIG(status));
    return false;
}

// The next start: the user folder and the profile read again, back on the title screen.
void Restart()
{
    s_game->ClearCampaign(Squad());
    s_game->mode = Game::MODE_MENU;
    GetSaveGameCache().Reset();
    InitSaveGameCache();
    ScanProfiles();
    ResetGameEvents();
}

}  // namespace

long RunSaveSoak(long kills, const std::string& logPath)
{
    // A quarter of a second per frame keeps the map's timers short in frames.
    g_fFrameDelta = 4.0f;
    std::unique_ptr<Game> game = test_support::MakeHeadlessCampaign("Soak");
    if (!game) {
        std::fprintf(stderr, "soak: the content did not load (see %s)\n", logPath.c_str());
        return -1;
    }
    s_game = game.get();
    // The first island's training-battle offer would hold the map until it is answered.
    MarkTutorialSeen("Tutorial_Combat");
    QuestTracker::Reset();
    s_reached = static_cast<long*>(
        mmap(nullptr, sizeof(long) * PATH_COUNT, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (s_reached == MAP_FAILED) {
        std::perror("mmap");
        return -1;
    }
    s_game->StartNewGame(s_game->mainMenu.GetSelectedSquad());
    Settle();
    s_game->LeaveRunToTitle();

    const std::string folder = GetProfileFolder();
    const std::string main = folder + "saveData.lua";
    const std::string backup = main + ".backup";
    const std::string corrupted = main + ".corrupted";
    long failures = 0, survived = 0, fromBackup = 0, cuts = 0;
    const auto start = std::chrono::steady_clock::now();
    // The paths a run goes through are reached at the speed of the machine: a slow one (a
    // sanitizer build, a loaded machine) plays less before each random kill. The soak then goes on
    // past its count, up to four times it, until every path has been played once.
    auto everyPathReached = [] {
        for (int p = 0; p < PATH_COUNT; ++p)
            if (s_reached[p] == 0)
                return false;
        return true;
    };
    long rounds = 0;
    for (long round = 0; round < kills || (kills >= 12 && round < kills * 4 && !everyPathReached()); ++round) {
        ++rounds;
        // Nothing of the driver's own is in flight when the saving process starts.
        WaitForSaveThread();
        std::string why;
        const bool killed = round % 2 == 0
                                ? test_support::RunUntilKilled(PlayUntilKilled, round,
                                                               test_support::KillPointOfRound(static_cast<int>(round / 2)), why)
                                : KillAfterRandomTime(why);
        bool lost = false;
        auto fail = [&](const std::string& what) {
            std::fprintf(stderr, "soak: round %ld: %s\n", round, what.c_str());
            lost = true;
        };
        if (!killed)
            fail(why);
        // What the disk holds after the kill.
        fs::remove(corrupted);
        std::string onDisk = Read(main);
        const std::string backupOnDisk = Read(backup);
        bool mainWhole = Whole(onDisk);
        const bool backupWhole = Whole(backupOnDisk);
        if (!mainWhole && !backupWhole)
            fail("neither the run save nor its backup is a whole run");
        // Every fourth round the run save is cut short (a torn write of the disk itself).
        bool cut = false;
        if (round % 4 == 3 && mainWhole && backupWhole) {
            onDisk = onDisk.substr(0, 1 + static_cast<size_t>(random_int(static_cast<int>(onDisk.size() / 2))));
            fs::remove(main);
            test_support::WriteWholeFile(main, onDisk);
            mainWhole = false;
            cut = true;
            ++cuts;
        }
        Restart();
        const size_t logOffset = fs::exists(logPath) ? fs::file_size(logPath) : 0;
        s_game->RunTitleAction(0);
        // The start's scan serves the backup's run under the run save's name when the run save is
        // damaged: the run loaded is what counts, and it must be the newest whole one.
        const std::string expectedFile = mainWhole ? "saveData.lua" : "saveData.lua.backup";
        const std::string& expectedText = mainWhole ? onDisk : backupOnDisk;
        if (!s_game->map) {
            fail("Continue loaded no run");
        } else {
            const std::string from = LoadedFrom(logPath, logOffset);
            if (from.find("saveData.lua") == std::string::npos)
                fail("Continue loaded " + (from.empty() ? std::string("nothing") : from) + ", not a run save");
            else if (RunPart(s_game->map->SaveGameData(false)) != RunPart(expectedText))
                fail("Continue did not load the run of " + expectedFile + " (loaded from " + from + ")");
            else if (!mainWhole)
                ++fromBackup;
        }
        // Whatever the load did went to the disk: no whole file is gone, and the cut one is kept
        // (in its place until the next save replaces it, then as saveData.lua.corrupted).
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        if (mainWhole && Read(main) != onDisk)
            fail("the whole run save is gone or changed after Continue");
        if (backupWhole && Read(backup) != backupOnDisk)
            fail("the whole backup is gone or changed after Continue");
        if (cut && Read(main) != onDisk && Read(corrupted) != onDisk)
            fail("the cut run save is gone after Continue");
        if (lost)
            ++failures;
        else
            ++survived;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::string reached;
    for (int p = 0; p < PATH_COUNT; ++p) {
        reached += std::string(p ? ", " : "") + kPathNames[p] + " " + std::to_string(s_reached[p]);
        // With a few rounds each path must have been played at least once.
        if (kills >= 12 && s_reached[p] == 0) {
            std::fprintf(stderr, "soak: the saving processes never reached %s\n", kPathNames[p]);
            ++failures;
        }
    }
    std::fprintf(stderr,
                 "soak: run save: %ld kills survived of %ld in %.1f s; %ld loads from the backup (%ld cut run saves); "
                 "paths played: %s; %ld rounds lost a run\n",
                 survived, rounds, seconds, fromBackup, cuts, reached.c_str(), failures);
    s_game->ClearCampaign(Squad());
    s_game = nullptr;
    return failures;
}
