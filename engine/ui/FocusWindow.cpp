/*
 * Gives windows their default behaviour: opening and closing with a sound, input handlers that do
 * nothing, and a cursor driven by the stick. Open and Close both drop a touch position, so a hover
 * does not pass from one window to the next.
 */
#include "engine/ui/FocusWindow.h"

#include <cmath>

#include "Utilities/ImageData.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/UiSound.h"

void FocusWindow::SetOpen(bool b)
{
    if (b)
        Open();
    else
        Close();
}

void FocusWindow::Open()
{
    if (!silent)
        PlayUiSound("/ui/map/window_open");
    open = true;
    // Nothing of an earlier opening stays hovered, and the finger that opened the window hovers
    // nothing in it.
    MouseMove(-1, -1);
    ResetMousePosition();
}

void FocusWindow::Close()
{
    // Closing a closed window does nothing, so the sound is not played twice; Open has no such
    // test.
    if (!open)
        return;
    open = false;
    if (!silent)
        PlayUiSound("/ui/map/window_close");
    ResetMousePosition();
}

void FocusWindow::MouseMove(int, int) {}
void FocusWindow::MouseButton(int, int) {}
void FocusWindow::TouchEvent(int, int, int) {}
void FocusWindow::TouchMove(int, int) {}
void FocusWindow::ControllerButton(int, int) {}
void FocusWindow::Key(int, int) {}

void FocusWindow::UpdateGamepadCursor()
{
    if (!IsGamepad()) {
        Point p = GetMousePosition();
        cursorX = static_cast<float>(p.x);
        cursorY = static_cast<float>(p.y);
        return;
    }
    float sx = GamepadStick[0], sy = GamepadStick[1];
    if (std::fabs(sx) > 0.0f || std::fabs(sy) > 0.0f) {
        Vec2 dir = Vec2(sx, sy).Normalize();
        // A cursor still at its initial (-1, -1) is put at the centre before it moves.
        if (IsOffScreen(static_cast<int>(cursorX), static_cast<int>(cursorY))) {
            cursorX = static_cast<float>(ScreenSizeX() / 2);
            cursorY = static_cast<float>(ScreenSizeY() / 2);
        }
        // 720 virtual pixels per second whatever the deflection.
        cursorX += dir.x * g_fFrameDelta * 45.0f;
        cursorY += dir.y * g_fFrameDelta * 45.0f;
    }
    // Sent even while the stick rests, so the hover follows a window whose contents change under
    // the cursor.
    MouseMove(static_cast<int>(cursorX), static_cast<int>(cursorY));
    DrawImageAtPoint("mouse/pointerInvalid.png", Point(static_cast<int>(cursorX), static_cast<int>(cursorY)),
                     GL_Color(255, 255, 255, 1.0f));
}
