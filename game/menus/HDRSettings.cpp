/*
 * Draws a brightness window over a darkened screen and writes its slider's value to a setting.
 * Render works out the window rectangle from the current screen size and places the slider and
 * Done by it, and the mouse handlers test against those places. For a gamepad, a cursor kept here
 * decides whether the slider is drawn as selected. Done, a press outside, a leave key and the
 * gamepad buttons lead to Close, which saves the settings before the base class closes.
 */
#include "game/menus/HDRSettings.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"

namespace {
// The picture the brightness is judged by; a content without it gets an empty 4 x 4 frame.
const char* const kPicture = "main_menus/calibration.png";
}  // namespace

HDRSettings::HDRSettings()
{
    silent = true;
    // An untouched slider is stored by Render as 500.
    slider.value = 0.5f;
}

HDRSettings::~HDRSettings() = default;

void HDRSettings::Open()
{
    FocusWindow::Open();
    PlayUiSound("ui/general/pause");
}

void HDRSettings::Close()
{
    SaveSettings();
    PlayUiSound("ui/map/window_close");
    FocusWindow::Close();
}

void HDRSettings::Render()
{
    // The window never stays: it closes as its draw begins, and this one frame still shows.
    Close();
    // Without a gamepad the cursor is -1, so the slider is not drawn selected; when a gamepad
    // takes over it returns to 0.
    cursor = IsGamepad() ? std::max(cursor, 0) : -1;
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
    const Rect2D b = box.GetRect();
    const int doneHeight = doneButton.GetRect().h;
    // The box and the Done button hanging under it are centred together. With a screen height of
    // 1080, a box of 600 and a button of 50, the top is (1080 - 600 - 50 + 20) / 2 + 20 = 245.
    windowRect = Rect2D((ScreenSizeX() - b.w) / 2, (ScreenSizeY() - b.h - doneHeight + 20) / 2 + 20, b.w, b.h);
    const Rect2D& r = windowRect;
    DrawUiWindow(0, 0, 0, Rect2D(r.x, r.y - 10, r.w, r.h), "HDR", "");
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(r);
    ImageData* picture = ResourceControl::ImageExists(kPicture) ? ResourceControl::GetImage(kPicture) : nullptr;
    const int pw = picture ? picture->GetWidth() : 0;
    const int ph = picture ? picture->GetHeight() : 0;
    DrawRectOutline(r.x + 19, r.y + 19, pw + 4, ph + 4, 2, COLOR_BLUE_LIGHT, GL_Color(24, 28, 41, 1.0f));
    if (picture)
        DrawImageScaled(kPicture, r.x + 21, r.y + 21, GL_Color(255, 255, 255, 1.0f));
    slider.SetPosition(r.x + 280, r.y + 468);
    slider.SetSelected(cursor == 0);
    slider.Render();
    const Point p = slider.GetPosition();
    DrawTextCentered(FONT_BOLD, p.x + 100, p.y + 5, GetText("Options_Brightness"), GL_Color(255, 255, 255, 1.0f));
    // The setting is a whole number of thousandths and the cast drops the rest, so 0.1239 becomes
    // 123.
    SetSetting("paper_white", static_cast<int>(slider.value * 1000.0f));
    if (IsGamepad()) {
        GamepadHintList hints = {GamepadHint(17, GetText("Gamepad_Modify"), true, 0, 16), GamepadHint(1, GetText("Gamepad_Close"))};
        DrawGamepadHintsBelow(12, hints, r.x, r.y, r.w, r.h);
    } else {
        doneButton.SetText("Stats_Done");
        doneButton.SetPosition(r.x + r.w - doneButton.GetRect().w, r.y + r.h - 1);
        doneButton.Render();
    }
}

void HDRSettings::MouseMove(int x, int y)
{
    slider.MouseMove(x, y, false);
    doneButton.MouseMove(x, y, false);
}

void HDRSettings::MouseButton(int action, int button)
{
    // Done acts on the release over it that was pressed there.
    if (FeedMouseButton(doneButton, action, button)) {
        // Returning here keeps the same release from also reaching the slider.
        Close();
        return;
    }
    if (button != MOUSE_LEFT)
        return;
    const Point p = GetMousePosition();
    // A release ends the slider's drag wherever the pointer is, so a drag finished outside the
    // window does not close it.
    if (action == INPUT_RELEASED) {
        slider.Release(p.x, p.y);
        return;
    }
    // Done lies below windowRect, so without this test pressing it would count as a press outside.
    if (action != INPUT_PRESSED || doneButton.IsHovered())
        return;
    slider.Press(p.x, p.y);
    const Rect2D& r = windowRect;
    if (!(p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h))
        Close();
}

void HDRSettings::ControllerButton(int action, int button)
{
    if (action == INPUT_PRESSED) {
        if (button >= 19 && button <= 22) {
            // Only 0 is a valid position: from 0, button 20 gives 1 and is ignored, while 21 and
            // 22 leave it at 0 and still play the sound.
            const int n = cursor + (button == 20 ? 1 : button == 19 ? -1 : 0);
            if (n == 0) {
                cursor = n;
                PlayUiSound("/ui/general/highlight_button");
            }
        } else if (button == 1) {
            Close();
        } else if (button == 0) {
            GamepadConfirm();
        }
    }
    // The slider gets releases as well as presses, whatever was done with the button above.
    slider.ControllerButton(action, button);
}

void HDRSettings::GamepadConfirm()
{
    if (slider.IsHighlighted())
        Close();
}

void HDRSettings::Key(int action, int key)
{
    if (action == INPUT_PRESSED && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        Close();
}
