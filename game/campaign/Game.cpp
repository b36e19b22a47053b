// STAND-IN: of the modes only the map editor is real. The title screen is a backdrop that quits on
// Escape, there is no campaign, escape menu, options or choice box yet; the confirmation box
// keeps its input order. In the map editor Escape does what the escape menu's editor choices will
// do: back from the test battle to editing, or out of the editor.
#include "game/campaign/Game.h"

#include <SDL.h>

#include <cstdio>

#include "Utilities/CSurface.h"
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
#include "platform/os/Log.h"

namespace {
std::string& RequestedConfirm()
{
    static std::string text;
    return text;
}
}  // namespace

void RequestConfirm(const std::string& textId) { RequestedConfirm() = textId; }

std::string TakeRequestedConfirm()
{
    std::string text = RequestedConfirm();
    RequestedConfirm().clear();
    return text;
}

Game::Game() = default;

Game::~Game() = default;

void Game::Initialize()
{
    BoardSpace::LoadTileset("tiles_grass");
    mainMenu.Reset(0);
}

FocusWindow* Game::GetInputOverlay() { return confirmBox.open ? &confirmBox : nullptr; }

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
    std::string requested = TakeRequestedConfirm();
    if (!requested.empty())
        AskConfirm(requested);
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
    if (mode == MODE_MENU && !boardScreen)
        mainMenu.Update();
    if (mode == MODE_EDITOR && editorBoard) {
        editorBoard->Update();
        if (editorBoard->IsLeaving())
            ToggleEditorTest();
    }
    RunConsoleCommand();
}

void Game::RunConsoleCommand()
{
    if (Console::IsCommand("mapedit")) {
        if (GetSetting("debug", 0) == 1)
            ToggleMapEditor();
    }
}

void Game::ToggleMapEditor()
{
    if (mode == MODE_EDITOR) {
        mode = previousMode;
        if (boardScreen == editorBoard)
            boardScreen = nullptr;
        return;
    }
    previousMode = mode;
    mode = MODE_EDITOR;
    // The editor and its test battle are made anew each time: the test battle owns the board and
    // starts in the player's turn.
    boardEditor.reset();
    testBoard = std::make_unique<BoardPlayer>();
    testBoard->bEditorTest = true;
    boardEditor = std::make_unique<BoardEditor>(testBoard->board);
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
    // A plain backdrop in place of the title screen, and behind the editor while no run exists.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(28, 40, 52, 1.0f));
    if (mode == MODE_MENU && !boardScreen)
        mainMenu.Render();
    if (mode == MODE_EDITOR && editorBoard)
        editorBoard->DrawGrid();
    if (confirmBox.open)
        confirmBox.Render();
    // Unlocks show on top of every screen.
    GetProfileAchievements().DrawPopup();
}

void Game::Shutdown()
{
    if (boardScreen == editorBoard)
        boardScreen = nullptr;
    editorBoard = nullptr;
    boardEditor.reset();
    testBoard.reset();
}

void Game::MouseButton(int state, int button)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->MouseButton(state, button);
    else if (boardScreen)
        boardScreen->OnMouseButton(state, button);
    else if (mode == MODE_MENU)
        mainMenu.MouseButton(state, button);
}

void Game::KeyDown(int state, int key)
{
    if (FocusWindow* overlay = GetInputOverlay()) {
        overlay->Key(state, key);
        return;
    }
    if (mode == MODE_EDITOR && key == SDLK_ESCAPE) {
        // Acting on the release leaves no release behind for the mode that takes over.
        if (state != 2)
            return;
        if (editorBoard && editorBoard == testBoard.get())
            ToggleEditorTest();
        else
            ToggleMapEditor();
        return;
    }
    if (boardScreen) {
        boardScreen->OnKey(state, key);
        return;
    }
    if (mode == MODE_MENU && mainMenu.Key(state, key))
        return;
    if (state == 2 && key == SDLK_ESCAPE)
        quitRequested = true;
}

void Game::MouseMove(int x, int y)
{
    if (FocusWindow* overlay = GetInputOverlay()) {
        overlay->MouseMove(x, y);
        x = -1;
        y = -1;
    } else if (boardScreen) {
        boardScreen->OnMouseMove(x, y);
    } else if (mode == MODE_MENU) {
        mainMenu.MouseMove(x, y);
    }
    AchievementTracker& tracker = GetProfileAchievements();
    const Rect2D& r = tracker.popupRect;
    tracker.popupHovered = x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h;
}

void Game::ControllerButton(int state, int button)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->ControllerButton(state, button);
    else if (boardScreen)
        boardScreen->OnControllerButton(state, button);
    else if (mode == MODE_MENU)
        mainMenu.ControllerButton(state, button);
}

void Game::MouseEvent(int state, int x, int y)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->TouchEvent(state, x, y);
    else if (boardScreen && IsTouch())
        boardScreen->OnTouch(false, state, x, y);
}

void Game::MouseDrag(int x, int y)
{
    if (FocusWindow* overlay = GetInputOverlay())
        overlay->TouchMove(x, y);
}
