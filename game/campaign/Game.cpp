// The game object: its modes (title, campaign, map editor), the overlays that take input first
// (the confirmation box, the options window, the escape menu) and the run's saves.
#include "game/campaign/Game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "Utilities/ScreenFill.h"
#include "engine/core/ConfirmKey.h"
#include "engine/core/InputCodes.h"
#include "engine/core/SaveThread.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/ScreenStack.h"
#include "engine/script/LuaCall.h"
#include "engine/script/DataFile.h"
#include "engine/script/DataFileLoad.h"
#include "engine/script/SaveBounds.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/OfferedRegions.h"
#include "game/hangar/PilotNews.h"
#include "game/hangar/UnlockWindow.h"
#include "game/campaign/RunSaveReader.h"
#include "game/hud/TipWindow.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"
#include "game/view/TipImage.h"
#include "engine/core/Console.h"
#include "engine/core/Screen.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "game/battle/BoardEditor.h"
#include "game/battle/BoardManager.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/profile/Profile.h"
#include "game/campaign/RunContext.h"
#include "platform/os/Log.h"

namespace {
std::string& RequestedConfirm() { return RunContext::Bound().requestedConfirm; }
}  // namespace

void RequestConfirm(const std::string& textId) { RequestedConfirm() = textId; }

std::string TakeRequestedConfirm()
{
    std::string text = RequestedConfirm();
    RequestedConfirm().clear();
    return text;
}

Game::Game() : Game(nullptr) {}

Game::Game(std::unique_ptr<RunContext> context)
    : runContext(std::move(context)),
      run(runContext.Get() ? *runContext.Get() : RunContext::Bound()),
      mainMenu(g_ActiveLua, run.rules.maps)
{
}

namespace {
// The unlock notice and the pilot news are program-wide windows that a run fills: a run that ends
// (back to the title, a new run, the game object gone) takes what it left in them along.
void CloseRunWindows()
{
    GetUnlockWindow().open = false;
    GetUnlockWindow().islandIndex = -1;
    PilotNews& news = GetPilotNews(g_ActiveLua);
    news.open = false;
    news.pilot.reset();
    news.promotedQueue.clear();
    news.lostQueue.clear();
    // A lost run's fallen grid mutes tutorials only while that run lasts.
    SetGridDown(false);
}
}  // namespace

Game::~Game() { CloseRunWindows(); }

void Game::Initialize()
{
    BoardSpace::LoadTileset("tiles_grass");
    optionsMenu = std::make_unique<OptionsMenu>(g_ActiveLua);
    gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
    mainMenu.Reset(0);
    if (GetSetting("io_failed", 0) == 1) {
        confirmBox.Inform("Warning_FileWriteIssue");
        // The saves that fail after this warning are the same trouble: not told again until a
        // write has succeeded.
        MarkSaveFailureKnown();
    }
}

FocusWindow* Game::GetInputOverlay()
{
    if (confirmBox.open)
        return &confirmBox;
    if (optionsMenu && optionsMenu->open)
        return optionsMenu.get();
    if (gameMenu && gameMenu->open)
        return gameMenu.get();
    // The notice of an unlocked island takes the input while shown over the campaign map.
    if (mode == MODE_CAMPAIGN && map && !map->IsBattleRunning() && GetUnlockWindow().open)
        return &GetUnlockWindow();
    return nullptr;
}

FocusWindow* Game::GetSquadWindow()
{
    // The mission-end window is not one of them: the campaign routes its input itself, so that
    // Escape and the options button still reach the escape menu over it.
    if (mode != MODE_CAMPAIGN || !map || map->victoryInUse)
        return nullptr;
    return map->GetOpenWindow();
}

void Game::OpenGameMenu()
{
    if (!gameMenu)
        return;
    // Not over a finished run, nor during a battle that holds the menu back.
    if (map && (map->GetGameOverState() != 0 || map->IsMenuBlocked()))
        return;
    const std::vector<bool> secured = map ? map->GetSecuredIslands() : std::vector<bool>(4, false);
    gameMenu->Show(mode == MODE_EDITOR, secured);
    Log("Escape menu: opened\n");
}

void Game::RunGameMenuAction(int action)
{
    if (action != GameMenu::ACTION_OPTIONS && gameMenu->open)
        gameMenu->Close();
    Log("Escape menu: action %d\n", action);
    switch (action) {
    case GameMenu::ACTION_QUIT:
        KeepRunOnQuit();
        quitRequested = true;
        break;
    case GameMenu::ACTION_MAIN_MENU:
        if (mode == MODE_CAMPAIGN) {
            KeepRunOnQuit();
            LeaveRunToTitle();
        }
        break;
    case GameMenu::ACTION_OPTIONS: optionsMenu->Open(); break;
    case GameMenu::ACTION_EXIT_EDITOR: ToggleMapEditor(); break;
    case GameMenu::ACTION_EXIT_EDITMODE:
        // Back to editing only from the test battle; in the editor itself the code changes nothing.
        if (mode == MODE_EDITOR && testBoard && editorBoard == testBoard.get())
            ToggleEditorTest();
        break;
    case GameMenu::ACTION_ABANDON:
        if (map)
            map->abandoned = true;
        break;
    default: break;
    }
}

void Game::KeepRunOnQuit()
{
    // The run's clock and the profile's play time run every frame, but reach the disk only with a
    // save: a quit between two autosaves would take the seconds since the last one back.
    // The store and the upgrade screen hold the run open, but what they hold is settled: quit over
    // them, the visit's purchases, sales and installs are written with the run.
    if (mode == MODE_CAMPAIGN && map && map->GetGameOverState() == 0 && (map->IsIdle() || map->IsVisitSettled())) {
        SaveGame("saveData.lua", false);
        return;
    }
    // A run quit while it is busy (a battle's move, the map's spread, an item held on the upgrade
    // screen) cannot be written in the middle of it: only the profile is, and with it the run's
    // play time, which a load never takes back. Continue then starts from the last settled save,
    // before the move or the island entered: a state the run really was in, where a save taken
    // mid-way could keep half of a step.
    if (Profile* profile = GetProfile(""))
        profile->Save();
}

void Game::SaveBeforeQuit()
{
    // The escape menu's and the title's Quit have kept the run already.
    if (!quitRequested && mode == MODE_CAMPAIGN)
        KeepRunOnQuit();
}

void Game::AskConfirm(const std::string& textId)
{
    Log("Confirmation box: asking %s\n", textId.c_str());
    confirmBox.Ask(false, true, textId);
}

void Game::CloseConfirm()
{
    confirmBox.Close();
}

void Game::Update()
{
    // The weapons' tooltip pictures shown last frame play on, once a frame however often drawn.
    StepShownTipImages();
    std::string requested = TakeRequestedConfirm();
    if (!requested.empty())
        AskConfirm(requested);
    // A save that failed while playing is told over whatever screen is open, once per run of
    // failures; a question already on screen is answered first, the warning waits for it.
    if (!confirmBox.open && TakeSaveFailureNotice()) {
        Log("Warning: the user files could not be saved; telling the player\n");
        confirmBox.Inform("Warning_FileWriteIssue");
    }
    if (confirmBox.open || confirmBox.answer != ConfirmBox::ANSWER_PENDING) {
        confirmBox.Update();
        // Some answers (the Deselect key, a message's OK) close the box at once; the answer is
        // acted on either way.
        if (confirmBox.answer != ConfirmBox::ANSWER_PENDING) {
            Log("Confirmation box: %s answered %s\n", confirmBox.text.c_str(),
                confirmBox.answer == ConfirmBox::ANSWER_YES ? "yes" : "no");
            confirmBox.answer = ConfirmBox::ANSWER_PENDING;
            confirmBox.Close();
        }
    }
    if (GameEventFired(EVENT_SCRIPTS_RELOADED) && map)
        CallLuaFunction<void>(g_ActiveLua, "LoadGame");
    // The escape menu pauses the mode under it.
    if (gameMenu && gameMenu->open) {
    } else if (mode == MODE_MENU && !boardScreen) {
        mainMenu.Update();
        const int code = mainMenu.pendingAction;
        mainMenu.pendingAction = -1;
        if (code != -1)
            RunTitleAction(code);
    } else if (mode == MODE_CAMPAIGN && map) {
        SetGridDown(map->grid.GetValue() == 0);
        map->Update();
        GetPilotNews(g_ActiveLua).Update();
        // The battle's menu button asks for the escape menu.
        if (map && map->menuRequest) {
            map->menuRequest = false;
            OpenGameMenu();
        }
        RunSaveTriggers();
    }
    if (mode == MODE_EDITOR && editorBoard && !(gameMenu && gameMenu->open)) {
        SetTutorialMute(true);
        editorBoard->Update();
        if (editorBoard->IsLeaving())
            ToggleEditorTest();
        SetTutorialMute(false);
    }
    if (gameMenu && gameMenu->action != -1) {
        const int action = gameMenu->action;
        gameMenu->action = -1;
        RunGameMenuAction(action);
    }
    RunConsoleCommand();
    PostUpdate();
}

void Game::RunTitleAction(int code)
{
    switch (code) {
    case 0:
        if (IsTouch())
            ResetMousePosition();
        if (!LoadGame("saveData.lua"))
            mainMenu.ShowMessage("Warning_SaveFileCorrupted");
        break;
    case 1:
        if (Profile* profile = GetProfile(""))
            profile->SetPilot(nullptr);
        StartNewGame(mainMenu.GetSelectedSquad());
        if (IsTouch())
            ResetMousePosition();
        break;
    case 4:
        quitRequested = true;
        break;
    case 9:
        ClearCampaign(Squad());
        if (Profile* profile = GetProfile(""))
            profile->FlushBufferedSave();
        mainMenu.Reset(0);
        break;
    case 10:
        ToggleMapEditor();
        break;
    case 2:
        optionsMenu->Open();
        break;
    default:
        break;
    }
}

namespace {
// Ends the run with its result (1 won, 2 lost): the run save goes, the game-over screen (or the
// ending) opens over the title screen and the profile records the run.
void EndRun(Game& game, int state, bool recorded = true)
{
    game.DeleteSaves();
    // The campaign stays drawn under the summary: a tip of the run (pick an island, the grid's
    // warning) would stand behind the summary's band, telling of a run that is over.
    game.map->ClearTips();
    Profile* profile = GetProfile("");
    Log("The run is over: %s\n", state == 1 ? "won" : "lost");
    game.mainMenu.ShowGameOver(state, profile ? profile->stat_tracker.current.score : 0, game.map->GetSquadPilots());
    game.mode = Game::MODE_MENU;
    if (profile && recorded)
        profile->EndGame(game.map->CountSecuredIslands(), state == 1);
}
}  // namespace

void Game::PostUpdate()
{
    if (mode == MODE_CAMPAIGN && map) {
        const int state = map->GetGameOverState();
        if (state != 0)
            EndRun(*this, state);
    }
}

void Game::RunSaveTriggers()
{
    if (!map)
        return;
    if (GameEventFired(EVENT_RESET_TURN)) {
        LoadGame("undoSave.lua");
    } else if (GameEventFired(EVENT_UNDO_POINT)) {
        const std::string folder = GetProfileFolder();
        MoveSaveFile(folder + "undoSave.lua", folder + "undoLastSave.lua");
        SaveGame("undoSave.lua", true);
        if (Profile* profile = GetProfile(""))
            profile->FlushBufferedSave();
    }
    if (!map)
        return;
    bool save = GameEventFired(EVENT_SAVE);
    if (autosaveArmed && map->IsIdle()) {
        save = true;
        // The visit that just ended is in this save.
        map->TakeVisitChange();
    }
    // A purchase, a sale or a core installed while the store or the upgrade screen stays open is
    // written as a battle's move is: a kill a few seconds later must not take it back.
    if (map->IsVisitSettled() && map->TakeVisitChange())
        save = true;
    if (save)
        SaveGame("saveData.lua", false);
    autosaveArmed = !map->IsIdle();
}

void Game::StartNewGame(const Squad& squad)
{
    DeleteSaves();
    ClearCampaign(squad);
    map = std::make_unique<GameMap>(g_ActiveLua, run.rules.maps);
    map->StartNewGame(squad);
    Log("Campaign: new run with %s\n", squad.GetName().c_str());
    mode = MODE_CAMPAIGN;
    autosaveArmed = true;
    SaveGame("saveData.lua", false);
}

void Game::ClearCampaign(const Squad& keep)
{
    ClearTipImages();
    CloseRunWindows();
    map.reset();
    GetPawnFactory().DeleteAllPawns(keep.mechs);
}

void Game::SaveGame(const std::string& file, bool undo)
{
    if (mode == MODE_MENU || mode == MODE_EDITOR || !map || map->GetGameOverState() != 0)
        return;
    Profile* profile = GetProfile("");
    if (!profile)
        return;
    profile->Save();
    const std::string text = map->SaveGameData(undo);
    // A run is never written as an empty text: that would replace the last good save with nothing.
    if (text.find("GameData") == std::string::npos) {
        Log("Error: the run save text is empty; %s is not written\n", file.c_str());
        return;
    }
    if (GetSetting("buffered_save", 0) == 1 && file != "undoSave.lua") {
        profile->SetBufferedSaveData(text, file);
    } else if (WriteUserFile(GetProfileFolder() + file, text)) {
        // On the disk within the frame, not at the next turn start or exit: a crash or a kill
        // after a won battle, a purchase or an island's end must not take them back.
        RequestSave();
    }
}

void Game::MoveSaveFile(const std::string& from, const std::string& to)
{
    if (!FileExists(from))
        return;
    MoveUserFile(from, to);
    lastSaveMoveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Game::DeleteSaves()
{
    Profile* profile = GetProfile("");
    if (!profile)
        return;
    profile->buffered_run_text.erase("saveData.lua");
    const std::string folder = GetProfileFolder();
    // The turn-start undo points go with the run: a later run whose own saves are all damaged falls
    // back on "undoSave.lua", and an ended run's undo point brought the ended run back to play.
    for (const char* name : {"saveData.lua", "saveData.lua.old", "saveData.lua.backup", "undoSave.lua",
                             "undoLastSave.lua"})
        if (FileExists(folder + name))
            DeleteUserFile(folder + name);
    profile->FlushBufferedSave();
}

namespace {
bool RunSaveFile(const std::string& path, RunSaveNumbers numbers = RunSaveNumbers::Refuse,
                 bool* outOfRange = nullptr)
{
    return ReadRunSaveFile(g_ActiveLua, path, numbers, outOfRange);
}
}  // namespace

bool Game::LoadGame(const std::string& file)
{
    const std::string folder = GetProfileFolder();
    const std::string path = folder + file;
    const bool main = file == "saveData.lua";
    const std::string backup = main ? folder + "saveData.lua.backup" : "";
    // A run save set aside after an earlier load still holds the run.
    const std::string kept = main ? folder + "saveData.lua.old" : "";
    const std::string undo = main ? folder + "undoSave.lua" : "";
    auto exists = [](const std::string& p) { return !p.empty() && FileExists(p); };
    // With every main file gone the turn-start undo point is still a run.
    if (!exists(path) && !exists(backup) && !exists(kept) && !exists(undo)) {
        Log("No run save to load: %s\n", file.c_str());
        return false;
    }
    TrackingDisabled = true;
    const unsigned long mendsBefore = savebounds::MendCount();
    std::string ran;
    // Files refused only for a number out of its range, where they now are: when no file is whole,
    // the first of them is read with its numbers held to their range rather than losing the run.
    std::vector<std::string> outOfRange;
    auto tryFile = [&](const std::string& candidate, const std::string& setAside) {
        bool range = false;
        if (RunSaveFile(candidate, RunSaveNumbers::Refuse, &range))
            return true;
        g_ActiveLua.ClearLastError();
        if (range)
            outOfRange.push_back(setAside);
        return false;
    };
    if (tryFile(path, main ? path + ".corrupted" : path)) {
        ran = path;
    } else {
        if (FileExists(path)) {
            // Moved aside, not deleted: the damaged file is kept for a look, and the backup that
            // stands in for it stays on the disk.
            RenameUserFile(path, path + ".corrupted", true);
            Log("Save file corrupted, could not run!\n");
        }
        if (exists(backup)) {
            Log("Backup exists, loading...\n");
            if (tryFile(backup, backup))
                ran = backup;
        } else {
            Log("No backup!\n");
            // A file without a backup (an undo point) has nothing else to fall back on.
            if (!main) {
                TrackingDisabled = false;
                return false;
            }
        }
        if (ran.empty() && exists(kept)) {
            Log("Checking the save kept from the last load.\n");
            if (tryFile(kept, kept))
                ran = kept;
        }
        if (ran.empty() && !undo.empty()) {
            Log("Backup failed too! Checking for undo save.\n");
            if (tryFile(undo, undo))
                ran = undo;
        }
        for (const std::string& candidate : outOfRange) {
            if (!ran.empty())
                break;
            Log("No run save is whole; %s is read with its numbers held to their range\n",
                ToUserRelativePath(candidate).c_str());
            if (RunSaveFile(candidate, RunSaveNumbers::Mend))
                ran = candidate;
            else
                g_ActiveLua.ClearLastError();
        }
        if (ran.empty()) {
            Log("Undo save failed, giving up.\n");
            TrackingDisabled = false;
            return false;
        }
    }
    // The file is good: a fresh campaign is built from it and replaces the live one.
    std::unique_ptr<GameMap> old = std::move(map);
    map = std::make_unique<GameMap>(g_ActiveLua, run.rules.maps);
    // Continue that fell back to the turn-start save resumes the battle as it stood then; it is
    // not the player's turn reset, which stays to be used.
    map->LoadGameData(!(main && ran == undo));
    mode = MODE_CAMPAIGN;
    old.reset();
    map->FreeUnusedPawns();
    // The run save that ran, and its backup, stay where they are: the save of the next frame
    // replaces the file (the write keeps the one before as the backup). Moving or deleting them
    // here would lose the run whenever that save does not come (a script error stops the frames,
    // the player quits, the game is killed). The turn before is set aside once restored.
    // Copies set aside by earlier loads are stale once this one has run; the one that ran (an
    // earlier load's copy when nothing newer would) stays.
    if (file != "undoSave.lua") {
        for (const std::string& stale : {path + ".old", backup.empty() ? std::string() : backup + ".old"})
            if (!stale.empty() && stale != ran && FileExists(stale))
                DeleteUserFile(stale);
    }
    if (file == "undoLastSave.lua")
        RenameUserFile(ran, path + ".old", true);
    // A run save the readers had to mend is no good backup: the next save would make it the backup
    // in place of the good one. It is set aside as the copy kept from this load instead, so that
    // the next save writes the run afresh and the backup stays.
    if (main && ran == path && savebounds::MendCount() != mendsBefore) {
        Log("The run save needed mending; it is kept as %s and its backup stays\n",
            ToUserRelativePath(kept).c_str());
        RenameUserFile(path, kept, true);
    }
    if (!g_bBlockGameEvents) {
        if (file == "undoSave.lua")
            AddGameEvent(EVENT_UNDO_POINT, GAME_EVENT_NO_VALUE);
        AddGameEvent(EVENT_SAVE, GAME_EVENT_NO_VALUE);
    }
    TrackingDisabled = false;
    Log("Campaign: run loaded from %s (%s, turn %d, grid %d)\n", ToUserRelativePath(ran).c_str(),
        map->worldView ? "world view" : ("island " + std::to_string(map->island)).c_str(), map->turn,
        map->grid.GetValue());
    if (!map->worldView)
        Log("Campaign: missions in regions%s\n", OfferedRegions(*map).c_str());
    return true;
}

void Game::RunConsoleCommand()
{
    if (Console::IsCommand("save")) {
        SaveGame("saveData.lua", false);
    } else if (Console::IsCommand("undolast")) {
        if (!LoadGame("undoLastSave.lua"))
            Log("Error: the last turn could not be restored; the run goes on\n");
    } else if (Console::IsCommand("undoturn")) {
        if (!LoadGame("undoSave.lua"))
            Log("Error: the turn could not be restored; the run goes on\n");
    } else if (Console::IsCommand("loadfonts")) {
        FontControl::LoadFontScript();
        Console::AddLine("Reloaded all font styles", GL_Color(255, 255, 50, 1.0f));
    } else if (Console::IsCommand("mapedit")) {
        if (GetSetting("debug", 0) == 1)
            ToggleMapEditor();
    } else if (Console::IsCommand("power")) {
        if (map)
            map->grid.ChangePower(StringToInt(Console::GetArgument("power")), false);
    } else if (Console::IsCommand("victory")) {
        // The word ends the run with the final battle's win screen and takes its save with it: with
        // the run save left behind, the title offered to continue a run that had been won. A word
        // anyone can type records no won run and unlocks no achievement in the profile.
        if (map)
            EndRun(*this, 1, false);
        mode = MODE_MENU;
    }
}

void Game::ToggleMapEditor()
{
    if (mode == MODE_EDITOR) {
        mode = previousMode;
        if (boardScreen == editorBoard)
            boardScreen = nullptr;
        // The editor made its own board the scripts' board. Left as it was, a battle the editor was
        // opened from would run its enemy turn and judge its objectives on the editor's board, so
        // the battle's own board (none outside a battle) is handed back.
        BoardPlayer* battle = map ? map->GetActiveBattle() : nullptr;
        CallLuaFunction<void>(g_ActiveLua, "SetBoard", battle ? battle->board.get() : static_cast<Board*>(nullptr));
        return;
    }
    previousMode = mode;
    mode = MODE_EDITOR;
    // The editor and its test battle are made anew each time: the test battle owns the board and
    // starts in the player's turn.
    boardEditor.reset();
    testBoard = std::make_unique<BoardPlayer>(g_ActiveLua, run.rules.maps);
    testBoard->bEditorTest = true;
    boardEditor = std::make_unique<BoardEditor>(*testBoard);
    editorBoard = boardEditor.get();
    boardScreen = editorBoard;
    editorBoard->BeginBattle();
    Log("Map editor opened\n");
}

void Game::ToggleEditorTest()
{
    if (mode == MODE_CAMPAIGN || !boardEditor || !testBoard)
        return;
    if (editorBoard == testBoard.get()) {
        editorBoard = boardEditor.get();
        Log("Map editor: test battle left\n");
    } else {
        // The editor's "Automated Mode" runs the test battle's turns by themselves.
        testBoard->bAutoTurns = boardEditor->bAutomated;
        testBoard->ai.aiAutoTurns = boardEditor->bAutomated;
        testBoard->board->automatedMode = boardEditor->bAutomated;
        editorBoard = testBoard.get();
        Log("Map editor: test battle started on %s\n", testBoard->board->GetMapName().c_str());
    }
    boardScreen = editorBoard;
    editorBoard->BeginBattle();
}

void Game::Render()
{
    // The game-over summary stands over the finished campaign. The ending of a won run that plays
    // before it covers the whole screen: the campaign is not drawn under it, where its region names
    // and top bar stood under the ending's texts.
    const bool campaignBehind = mainMenu.gameOverResult != 0 && !mainMenu.ending.active;
    const bool title = mode == MODE_MENU && !boardScreen;
    const bool campaign = (mode == MODE_CAMPAIGN || (mode == MODE_MENU && campaignBehind)) && map;
    const bool padHintsCovered =
        (gameMenu && gameMenu->open) || (optionsMenu && optionsMenu->open) || confirmBox.open || choiceBox.open;
    if (map)
        map->squad.padHintsCovered = padHintsCovered;
    if (BoardManager* screen = ActiveScreen())
        screen->padHintsCovered = padHintsCovered;
    DrawScreenStack({
        // A plain backdrop in place of the title screen, and behind the editor while no run exists.
        {true, true,
         [] {
             FillScreen(static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(28, 40, 52, 1.0f));
         }},
        {title && mainMenu.gameOverResult == 0, mainMenu.CoversWindow(), [this] { mainMenu.Render(); }},
        {campaign, campaign && map->CoversWindow(),
         [this] {
             map->Render();
             // The notice of an unlocked island stands over the campaign map.
             if (mode == MODE_CAMPAIGN && !map->IsBattleRunning() && GetUnlockWindow().open)
                 GetUnlockWindow().Render();
         }},
        {title && mainMenu.gameOverResult != 0, false, [this] { mainMenu.Render(); }},
        {mode == MODE_EDITOR && editorBoard != nullptr, false,
         [this] {
             // The run's backdrop stays behind the editor opened from a run.
             if (map)
                 map->RenderBackground();
             editorBoard->DrawGrid();
         }},
    });
    if (choiceBox.open) {
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
        choiceBox.Render();
    }
    // The options window stands over the escape menu that opened it; one of them is drawn.
    if (optionsMenu && optionsMenu->open)
        optionsMenu->Render();
    else if (gameMenu && gameMenu->open)
        gameMenu->Render();
    // Unlocks show on top of every screen but a question, which dims them with the rest.
    GetProfileAchievements().DrawPopup();
    if (confirmBox.open)
        confirmBox.Render();
}

void Game::Shutdown()
{
    if (boardScreen == editorBoard)
        boardScreen = nullptr;
    editorBoard = nullptr;
    boardEditor.reset();
    testBoard.reset();
    // The run goes with the program: its campaign and every unit, the squad's too.
    ClearCampaign(Squad());
}

BoardManager* Game::ActiveScreen()
{
    if (boardScreen)
        return boardScreen;
    if (mode == MODE_CAMPAIGN && map && map->IsBattleRunning())
        return map->GetActiveBattle();
    return nullptr;
}

void Game::LeaveRunToTitle()
{
    // The run save is on disk before the campaign goes.
    WaitForSaveThread();
    if (Profile* profile = GetProfile(""))
        profile->FlushBufferedSave();
    UpdateSaveThread();
    WaitForSaveThread();
    ClearCampaign(Squad());
    mainMenu.Reset(0);
    mode = MODE_MENU;
    Log("Campaign: back to the title screen\n");
}

void Game::MouseButton(int state, int button)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->MouseButton(state, button);
    else if (CampaignTakesInput())
        map->MouseButton(state, button);
    else if (ActiveScreen())
        ActiveScreen()->OnMouseButton(state, button);
    else if (mode == MODE_MENU)
        mainMenu.MouseButton(state, button);
}

void Game::KeyDown(int state, int key)
{
    if (FocusWindow* overlay = GetInputOverlay()) {
        overlay->Key(state, key);
        return;
    }
    // An open squad window keeps the keys, Escape among them, which closes it. The office's
    // greeting is closed by Return or Space, as by the controller's A; it has no cancel of its own,
    // so Escape there opens the escape menu over it, as on the map.
    if (FocusWindow* window = GetSquadWindow()) {
        const bool office = window == &map->squad.office;
        if (office && state == INPUT_PRESSED && IsConfirmKey(key)) {
            window->ControllerButton(INPUT_PRESSED, 0);
            return;
        }
        if (!office || (key != SDLK_ESCAPE && key != SDLK_AC_BACK)) {
            window->Key(state, key);
            return;
        }
    }
    // A region's open mission window takes Escape (and the back key) first.
    if (CampaignTakesInput() && (key == SDLK_ESCAPE || key == SDLK_AC_BACK) && map->pendingRegion) {
        map->KeyDown(state, key);
        return;
    }
    if ((mode == MODE_EDITOR || mode == MODE_CAMPAIGN) && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
        // The press opens the escape menu over the run or the editor; its release stays here.
        if (state == INPUT_PRESSED)
            OpenGameMenu();
        return;
    }
    if (CampaignTakesInput()) {
        map->KeyDown(state, key);
        return;
    }
    if (ActiveScreen()) {
        ActiveScreen()->OnKey(state, key);
        return;
    }
    if (mode == MODE_MENU && mainMenu.Key(state, key))
        return;
    // An Escape that the title screen did not want opens the options.
    if (mode == MODE_MENU && state == INPUT_PRESSED && key == SDLK_ESCAPE && optionsMenu)
        optionsMenu->Open();
}

void Game::MouseMove(int x, int y)
{
    // A question takes the pointer alone; a controller player's pointer moves nothing.
    if (confirmBox.open) {
        confirmBox.MouseMove(x, y);
        return;
    }
    if (GetInputMode() == INPUT_GAMEPAD)
        return;
    const bool menuOverlay = (optionsMenu && optionsMenu->open) || (gameMenu && gameMenu->open);
    if (FocusWindow* overlay = GetInputOverlay()) {
        overlay->MouseMove(x, y);
        x = -1;
        y = -1;
        // Under the escape menu, the options or the unlock notice, the run forgets where the
        // pointer was, so nothing under them stays hovered (a region of the island just left would
        // otherwise keep its information window open on the world map).
        const bool notice = overlay == &GetUnlockWindow();
        if ((menuOverlay || notice) && CampaignTakesInput())
            map->MouseMove(x, y);
    } else if (CampaignTakesInput()) {
        map->MouseMove(x, y);
    } else if (ActiveScreen()) {
        ActiveScreen()->OnMouseMove(x, y);
    } else if (mode == MODE_MENU) {
        mainMenu.MouseMove(x, y);
    }
    AchievementTracker& tracker = GetProfileAchievements();
    const Rect2D& r = tracker.popupRect;
    tracker.popupHovered = x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h;
}

void Game::ControllerButton(int state, int button)
{
    // Start opens the escape menu over the squad's windows too (none of them uses it); the gear
    // does the same for the mouse.
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->ControllerButton(state, button);
    else if (state == INPUT_PRESSED && button == 6 && (mode == MODE_CAMPAIGN || mode == MODE_EDITOR))
        OpenGameMenu();
    else if (FocusWindow* window = GetSquadWindow())
        window->ControllerButton(state, button);
    else if (CampaignTakesInput())
        map->ControllerButton(state, button);
    else if (ActiveScreen())
        ActiveScreen()->OnControllerButton(state, button);
    else if (mode == MODE_MENU)
        mainMenu.ControllerButton(state, button);
}

void Game::MouseEvent(int state, int x, int y)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->TouchEvent(state, x, y);
    else if (FocusWindow* window = GetSquadWindow())
        window->TouchEvent(state, x, y);
    else if (CampaignTakesInput())
        map->MouseEvent(state, x, y);
    else if (ActiveScreen() && IsTouch())
        ActiveScreen()->OnTouch(false, state, x, y);
}

void Game::MouseDrag(int x, int y)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->TouchMove(x, y);
    else if (FocusWindow* window = GetSquadWindow())
        window->TouchMove(x, y);
    else if (CampaignTakesInput())
        map->MouseDrag(x, y);
}

bool Game::CampaignTakesInput() const { return mode == MODE_CAMPAIGN && map && !boardScreen; }
