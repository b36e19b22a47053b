/*
 * Turns pointer drags and held controller buttons into a handle position and a value from 0 to 1.
 * Both inputs go through SetHandleX, which keeps the handle in its range and derives the value;
 * Render goes the other way and places the handle from the value. Press relies on the hover state
 * left by the last MouseMove, and drags are measured from the point it records.
 */
#include "engine/ui/SlideBar.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"

SlideBar::SlideBar(int px, int py) { SetPosition(px, py); }

void SlideBar::SetPosition(int px, int py)
{
    x = px;
    y = py;
    // The size setters only store their numbers, so this has to run after them. At x = 100 and
    // width 200 the handle's left edge travels from 105 to 280.
    minX = x + 5;
    maxX = x + width - 15 - 5;
    handle = Rect2D(x + width - 20, y - 5, 15, height + 10);
}

void SlideBar::SetHandleX(int hx)
{
    handle.x = std::clamp(hx, minX, maxX);
    // With a range of 105 to 280, a handle at 140 gives 35 / 175 = 0.2, stored as 200.
    value = maxX > minX ? static_cast<float>(handle.x - minX) / static_cast<float>(maxX - minX) : 0.0f;
}

void SlideBar::WriteSetting()
{
    if (!settingKey.empty())
        SetSetting(settingKey, static_cast<int>(value * 1000.0f));
}

void SlideBar::MouseMove(int px, int py, bool)
{
    bool wasHovered = hovered, wasHandle = handleHovered;
    hovered = x < px && px < x + width && y < py && py < y + height;
    lastPointer = Point(px, py);
    if (!enabled)
        return;
    // A drag works from the press point rather than the last move, so a pointer that overshoots an
    // end has to come back before the handle follows.
    if (!dragging)
        handleHovered = handle.Contains(px, py);
    else
        SetHandleX(handleAtPress.x + (px - pressPoint.x));
    if ((hovered && !wasHovered) || (handleHovered && !wasHandle))
        PlayUiSound("/ui/general/highlight_button");
    WriteSetting();
}

bool SlideBar::Press(int px, int py)
{
    if (!enabled)
        return false;
    if (handleHovered) {
        pressPoint = Point(px, py);
        handleAtPress = Point(handle.x, handle.y);
        dragging = true;
    } else if (x < px && px < x + width && y < py && py < y + height) {
        // Half of the handle's 15 pixels, 7 after integer division, puts its middle under the
        // pointer; the drag then starts from the clamped place.
        SetHandleX(px - 15 / 2);
        pressPoint = Point(px, py);
        handleAtPress = Point(handle.x, handle.y);
        handleHovered = dragging = true;
    }
    WriteSetting();
    return true;
}

void SlideBar::Release(int, int)
{
    if (dragging)
        PlayUiSound("/ui/general/button_confirm");
    dragging = false;
}

void SlideBar::ControllerButton(int action, int button)
{
    if (!selected)
        return;
    int dir = button == 17 ? -1 : (button == 16 ? 1 : 0);
    if (dir == 0)
        return;
    // A release counts only for the trigger that is moving the handle.
    if (action == INPUT_RELEASED && triggerDirection != dir)
        return;
    // Each accepted event restarts the count from the handle's present place, so pressing the
    // other trigger turns it round at once.
    triggerOffset = 0.0f;
    triggerDirection = action == INPUT_PRESSED ? dir : 0;
    triggerStartX = handle.x;
    if (action == INPUT_RELEASED)
        PlayUiSound("/ui/general/button_confirm");
    WriteSetting();
}

void SlideBar::AdvanceTrigger(float frameDelta)
{
    // ControllerButton ignores a release once the slider is deselected, so the movement has to be
    // stopped here.
    if (!IsGamepad() || !selected)
        triggerDirection = 0;
    if (triggerDirection == 0)
        return;
    // 160 virtual pixels per second.
    triggerOffset += triggerDirection * 10.0f * frameDelta;
    // The float offset keeps fractions of a pixel that whole positions would lose at small frame
    // deltas.
    SetHandleX(triggerStartX + static_cast<int>(triggerOffset));
}

void SlideBar::PlaceHandleFromValue() { handle.x = minX + static_cast<int>((maxX - minX) * value); }

void SlideBar::Render()
{
    AdvanceTrigger(g_fFrameDelta);
    GL_Color main = enabled ? GL_Color(255, 255, 255, 1.0f) : GL_Color(125, 125, 125, 1.0f);
    GL_Color highlight(217, 199, 136, 1.0f);
    if (selected) {
        std::string folder = "gamepad/" + GetGamepadImageSet(false) + "/";
        int style = GetSetting("gamepad_image", 0);
        int offset = style == 2 ? -28 : (style == 1 ? -32 : -22);
        GL_Color white(255, 255, 255, 1.0f);
        ResourceControl::GetImage(folder + "button_lt.png")->Render(x + offset, y, false, white);
        ResourceControl::GetImage(folder + "button_rt.png")->Render(x + width + 10, y, false, white);
    }
    PlaceHandleFromValue();
    DrawRectOutline(x, y, width, height, 2, main, GL_Color(0, 0, 0, 0.5f));
    bool lit = IsHighlighted() && IsEnabled();
    {
        // The handle stands over its bar's edges by design.
        ScopedDrawAttached onBar;
        DrawRect(static_cast<float>(handle.x), static_cast<float>(handle.y), static_cast<float>(handle.w),
                 static_cast<float>(handle.h), lit ? highlight : main);
    }
    if (!label.empty())
        DrawTextCentered(font, x + width / 2, y + height + 15, GetText(label), lit ? highlight : main);
}
