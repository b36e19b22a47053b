// STAND-IN: no modes, screens or overlays yet. The game opens the title menu and quits on
// Escape, so the frame loop has something to drive.
#include "game/campaign/Game.h"

#include <SDL.h>

#include "Utilities/CSurface.h"
#include "engine/core/Screen.h"

Game::Game() = default;

void Game::Initialize() { mainMenu.Reset(0); }

void Game::Update() {}

void Game::Render()
{
    // A plain backdrop in place of the title screen.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(28, 40, 52, 1.0f));
}

void Game::Shutdown() {}

void Game::MouseButton(int, int) {}

void Game::KeyDown(int state, int key)
{
    if (state == 2 && key == SDLK_ESCAPE)
        quitRequested = true;
}

void Game::MouseMove(int, int) {}
void Game::ControllerButton(int, int) {}
void Game::MouseEvent(int, int, int) {}
void Game::MouseDrag(int, int) {}
