#pragma once
// The top-level game object: modes, overlays and all input.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/ChoiceBox.h"
#include "engine/ui/ConfirmBox.h"
#include "game/campaign/RunContextOwner.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/OptionsMenu.h"

class BoardEditor;
class BoardManager;
class BoardPlayer;
class GameMap;
class Squad;

class Game : public GameObject {
public:
    enum { MODE_EDITOR = 0, MODE_CAMPAIGN = 1, MODE_MENU = 3 };

    // A game over the run's context bound as it is made, which its maker owns and keeps (a test
    // or a tool that builds the run's state before the game).
    Game();
    // A game that owns the run's context (the program's: made before the game, as the profiles
    // and the maps are read first) and binds it for its life; it goes with the game.
    explicit Game(std::unique_ptr<RunContext> context);
    ~Game() override;
    void Initialize() override;
    void Update() override;
    void Render() override;
    void Shutdown() override;
    void MouseButton(int state, int button) override;
    void KeyDown(int state, int key) override;
    void MouseMove(int x, int y) override;
    void ControllerButton(int state, int button) override;
    void MouseEvent(int state, int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool IsQuitRequested() const override { return quitRequested; }
    // The window's close and a terminate request keep the run as the escape menu's Quit does.
    void SaveBeforeQuit() override;
    // Closes an open question, resets the title menu and goes back to it.
    void ReturnToTitleMenu() override;
    // The confirmation box is open (it takes input first).
    bool IsConfirmOpen() const { return confirmBox.open; }
    // Closes an open box and drops its pending action (the user-subfolder switch).
    void CloseConfirm();
    // Asks a question in the confirmation box; the answer is logged when it comes.
    void AskConfirm(const std::string& textId);

    // The run's context, when the game owns it. First, so that it is bound while every other part
    // of the game is made and taken down, and goes last.
    RunContextOwner runContext;
    // The context the game runs on: its own, or the one bound as it was made. What the game makes
    // is handed its parts (the map set to the boards of the battles, the ending and the editor).
    RunContext& run;

    // The board screen on show (a battle or the map editor) that takes the input no overlay
    // took; not owned, null when none shows. Whoever opens the screen sets it and runs it.
    BoardManager* boardScreen = nullptr;

    // Enters the map editor (keeping the mode to come back to) or leaves it again.
    void ToggleMapEditor();
    // In the map editor: switches between editing and the test battle on the edited board.
    void ToggleEditorTest();
    // The game's console commands.
    void RunConsoleCommand();
    // After the frame's update: the end of a run.
    void PostUpdate();
    // Carries out the title screen's choice (0 continue, 1 new run, 2 options, 4 quit, 9 clear
    // the campaign, 10 the map editor).
    void RunTitleAction(int code);

    // --- the run
    void StartNewGame(const Squad& squad);
    // Ends the campaign object; every unit but the squad's is deleted.
    void ClearCampaign(const Squad& keep);
    // Loads a run save of the current profile's folder; the live run is replaced only when the file
    // (or one of its fallbacks) loaded. False, with the live run untouched, when none did.
    bool LoadGame(const std::string& file);
    void SaveGame(const std::string& file, bool undo);
    void MoveSaveFile(const std::string& from, const std::string& to);
    void DeleteSaves();
    // The save and undo triggers of a campaign frame.
    void RunSaveTriggers();
    // Before the game quits or goes back to the title: writes the run (when settled, or when the
    // store or the upgrade screen stands open with nothing half done) and the profile, so the play
    // time counted since the last save and the visit's purchases and installs are kept.
    void KeepRunOnQuit();
    // Puts the run save on disk, ends the campaign and shows the title screen.
    void LeaveRunToTitle();
    // The board screen that takes input: the editor's, else the campaign's running battle; null
    // when none.
    BoardManager* ActiveScreen();
    // In a run the campaign routes the input itself (to its battle while one runs).
    bool CampaignTakesInput() const;

    bool quitRequested = false;
    int mode = MODE_MENU;
    // The mode the map editor returns to.
    int previousMode = 0;
    // What the map editor drives: the editor itself or its test battle (not owned).
    BoardManager* editorBoard = nullptr;
    std::unique_ptr<BoardEditor> boardEditor;
    // The editor's test battle; it owns the board that the editor works on.
    std::unique_ptr<BoardPlayer> testBoard;
    ConfirmBox confirmBox;
    // A choice asked over every mode; drawn dimmed over the mode when open. Nothing in the game
    // opens it: the scripts' choice events are taken and set aside by the campaign (its AddEvent),
    // and the squad's combat-tutorial offer has its own box in the squad control. It takes no
    // input, so a box left open could never be answered: whatever comes to ask a choice here
    // routes the input to it too.
    ChoiceBox choiceBox;
    MainMenu mainMenu;
    // The current run, null outside one.
    std::unique_ptr<GameMap> map;
    bool autosaveArmed = true;
    double lastSaveMoveMs = -1.0;
    // The options window and the escape menu, made on the first frame (their buttons come from
    // the scripts); they take input after the confirmation box, in this order.
    std::unique_ptr<OptionsMenu> optionsMenu;
    std::unique_ptr<GameMenu> gameMenu;
    // Opens the escape menu over a run (or the map editor).
    void OpenGameMenu();
    // Carries out the escape menu's confirmed choice.
    void RunGameMenuAction(int action);

private:
    // The first open overlay, in the order that takes input: the confirmation box, the options
    // window, the escape menu; null when none is open.
    FocusWindow* GetInputOverlay();
    // The squad's first open window between battles, which takes the keys, the controller and
    // touches alone; the pointer goes through the campaign, which tells every open window.
    FocusWindow* GetSquadWindow();
};

// Queues a question for the game's confirmation box (the script function "AskConfirm"); the game
// opens it on its next update, so scripts may ask before the game object exists.
void RequestConfirm(const std::string& textId);
// The question waiting for the game, "" for none (tests).
std::string TakeRequestedConfirm();
