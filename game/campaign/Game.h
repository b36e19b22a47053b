#pragma once
// The top-level game object: modes, overlays and all input.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/ConfirmBox.h"
#include "game/menus/MainMenu.h"

class BoardEditor;
class BoardManager;
class BoardPlayer;

class Game : public GameObject {
public:
    enum { MODE_EDITOR = 0, MODE_CAMPAIGN = 1, MODE_MENU = 3 };

    Game();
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
    // Closes an open question, resets the title menu and goes back to it.
    void ReturnToTitleMenu() override;
    // The confirmation box is open (it takes input first).
    bool IsConfirmOpen() const { return confirmBox.open; }
    // Closes an open box and drops its pending action (the user-subfolder switch).
    void CloseConfirm();
    // Asks a question in the confirmation box; the answer is logged when it comes.
    void AskConfirm(const std::string& textId);

    // The board screen on show (a battle or the map editor) that takes the input no overlay
    // took; not owned, null when none shows. Whoever opens the screen sets it and runs it.
    BoardManager* boardScreen = nullptr;

    // Enters the map editor (keeping the mode to come back to) or leaves it again.
    void ToggleMapEditor();
    // In the map editor: switches between editing and the test battle on the edited board.
    void ToggleEditorTest();
    // The game's console commands.
    void RunConsoleCommand();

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
    MainMenu mainMenu;

private:
    // The first open overlay, in the order that takes input: the confirmation box (the options
    // and escape menus join it when the front-end menus exist); null when none is open.
    FocusWindow* GetInputOverlay();
};

// Queues a question for the game's confirmation box (the script function "AskConfirm"); the game
// opens it on its next update, so scripts may ask before the game object exists.
void RequestConfirm(const std::string& textId);
// The question waiting for the game, "" for none (tests).
std::string TakeRequestedConfirm();
