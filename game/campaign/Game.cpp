// STAND-IN: no modes, screens or menus yet. The game opens the title menu, keeps the confirmation
// box with its input order and quits on Escape, so the frame loop has something to drive.
#include "game/campaign/Game.h"

#include <SDL.h>

#include <cstdio>

#include "Utilities/CSurface.h"
#include "engine/core/Screen.h"
#include "engine/core/GameOptions.h"
#include "game/battle/BoardManager.h"
#include "game/profile/Profile.h"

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

void Game::Initialize() { mainMenu.Reset(0); }

FocusWindow* Game::GetInputOverlay() { return confirmBox.open ? &confirmBox : nullptr; }

void Game::AskConfirm(const std::string& textId)
{
    std::printf("Confirmation box: asking %s\n", textId.c_str());
    std::fflush(stdout);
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
            std::printf("Confirmation box: %s answered %s\n", confirmBox.text.c_str(),
                        confirmBox.answer == ConfirmBox::ANSWER_YES ? "yes" : "no");
            std::fflush(stdout);
            confirmBox.answer = ConfirmBox::ANSWER_PENDING;
            confirmBox.Close();
        }
    }
    if (mode == MODE_MENU && !boardScreen)
        mainMenu.Update();
}

void Game::Render()
{
    // A plain backdrop in place of the title screen.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(28, 40, 52, 1.0f));
    if (mode == MODE_MENU && !boardScreen)
        mainMenu.Render();
    if (confirmBox.open)
        confirmBox.Render();
    // Unlocks show on top of every screen.
    GetProfileAchievements().DrawPopup();
}

void Game::Shutdown() {}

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
