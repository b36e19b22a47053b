/*
 * Lays out, draws and routes input for a window of three stacked buttons, with up to three child
 * windows drawn over it. The input methods first ask OpenChild who is in front and pass the event
 * on, so one press never acts on both the child and this window. Mouse, controller and drawing
 * share the selected index, which ActivateSelected turns into the window to open. Render also
 * changes state: it places the buttons and closes this window once a forced profile choice has
 * ended.
 */
#include "game/profile/ProfileManager.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"

namespace {
}  // namespace

ProfileManager::ProfileManager(ActiveLua& env, FocusWindow& statisticsWindow)
    : lua(&env), selector(env), achievements(env), statistics(statisticsWindow)
{
    // The position in this list is the index that ActivateSelected, GetItemRect and selected count
    // by. The pointers lead to this object's own members, so nothing here is to be deleted.
    items = {&achievementsButton, &statisticsButton, &profileButton};
    achievementsButton.SetText("Button_MainAchievs");
    statisticsButton.SetText("Button_MainStats");
    profileButton.SetText("Profile_Title");
    for (TamselButton* item : items)
        item->SetFont(FONT_TITLE);
    doneButton.autoSize = true;
    doneButton.SetText("Stats_Done");
}

ProfileManager::~ProfileManager() = default;

// With no current profile the selector opens at once, and closeWithSelector ties this window to it
// until Render sees it closed. A controller has no pointer to light an item, so it starts on the
// first.
void ProfileManager::Open()
{
    FocusWindow::Open();
    if (IsGamepad())
        selected = 0;
    if (!HasCurrentProfile() && !selector.open) {
        selector.Open();
        closeWithSelector = true;
    }
}

void ProfileManager::ActivateSelected()
{
    switch (selected) {
    case 0: achievements.Show(2); break;
    case 1: statistics.Open(); break;
    case 2: selector.Open(); break;
    default: break;
    }
}

// The child that takes the input, the selector before the others; null means this window handles
// it itself.
FocusWindow* ProfileManager::OpenChild()
{
    if (selector.open)
        return &selector;
    if (achievements.open)
        return &achievements;
    if (statistics.open)
        return &statistics;
    return nullptr;
}

// The 170 is the space not used by buttons: 40 above, gaps of 20 and 70, and 40 below. A window
// 470 high gives h = 100 and tops at 40, 160 and 330, the last button ending at 430.
Rect2D ProfileManager::GetItemRect(int index)
{
    Rect2D w = window.GetRect();
    int h = (w.h - 170) / 3;
    int y = w.y + 40;
    for (int i = 0; i < index; ++i) {
        y += h + 20;
        if (i == 1)
            y += 50;  // the separator line between statistics and profile
    }
    return Rect2D(w.x + (w.w - 380) / 2, y, 380, h);
}

void ProfileManager::Render()
{
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f));
    const bool gamepad = IsGamepad();
    // MouseMove leaves -1 when the pointer is on no item, which would give the controller nothing
    // to start from.
    if (gamepad && selected == -1)
        selected = 0;
    Rect2D w = window.GetRect();
    std::string name = HasCurrentProfile() ? GetProfile("")->GetVisibleName() : GetText("Profile_None");
    DrawUiWindowTitled(w, GetText("Profile_Button_Text", name));
    for (int i = 0; i < 3; ++i) {
        TamselButton& item = *items[static_cast<size_t>(i)];
        // Lit as the chosen item, not by its own hover; a press on it is kept for its release.
        item.hovered = false;
        item.SetSelected(i == selected);
        item.hitRect = GetItemRect(i);
        item.Render();
        if (i == 1) {
            int y = item.hitRect.y + item.hitRect.h + 20;
            // The line lies 20 + 15 = 35 below the statistics button, the middle of the 70 gap
            // left by GetItemRect.
            DrawLine(static_cast<float>(w.x + 100), static_cast<float>(y + 15), static_cast<float>(w.x + w.w - 100),
                     static_cast<float>(y + 15), 2.0f, COLOR_BLUE_LIGHT);
        }
    }
    // A child window (the profile list, the achievements, the statistics) stands over this one and
    // works the controller with a hint row of its own.
    if (gamepad && !OpenChild()) {
        GamepadHintList hints;
        hints.Add(0, GetText("Gamepad_Select"));
        hints.Add(1, GetText("Gamepad_Close"));
        DrawGamepadHintsBelow(12, hints, w.x, w.y, w.w, w.h);
    }
    doneButton.SetText("Stats_Done");
    // Read after the text is set, as the width is needed to line the button up with the window's
    // right edge.
    Rect2D done = doneButton.GetRect();
    doneButton.SetPosition(w.x + w.w - done.w, w.y + w.h - 1);
    doneButton.Render();
    if (selector.open) {
        selector.Render();
    } else if (closeWithSelector) {
        // Opened only to make the player choose a profile: done as soon as the selector is.
        closeWithSelector = false;
        // The flag is cleared first because Open never resets it: left set, it would close the
        // window at the first draw of a later, ordinary visit.
        FocusWindow::Close();
    }
    if (achievements.open)
        achievements.Render();
    if (statistics.open)
        statistics.Render();
}

void ProfileManager::MouseMove(int x, int y)
{
    if (FocusWindow* child = OpenChild()) {
        child->MouseMove(x, y);
        return;
    }
    selected = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i]->MouseMove(x, y, false);
        if (items[i]->IsHovered())
            selected = static_cast<int>(i);
    }
    doneButton.MouseMove(x, y, false);
}

void ProfileManager::MouseButton(int action, int button)
{
    if (FocusWindow* child = OpenChild()) {
        child->MouseButton(action, button);
        return;
    }
    // The items and Done act on the release over the one that was pressed.
    const int hit = FeedMouseButtonList(items, action, button);
    // Both the items and Done are fed before either result is acted on, so that each sees the
    // press as well as the release.
    const bool done = FeedMouseButton(doneButton, action, button);
    if (done && HasCurrentProfile()) {
        FocusWindow::Close();
        return;
    }
    if (hit != -1) {
        // ActivateSelected reads this index, so it must name the released item first.
        selected = hit;
        ActivateSelected();
        return;
    }
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    // A press beside the window closes it (Done, which hangs below it, closes on its release).
    Point p = GetMousePosition();
    if (!window.GetRect().Contains(p.x, p.y) && !doneButton.IsHovered() && HasCurrentProfile())
        FocusWindow::Close();
}

void ProfileManager::ControllerButton(int action, int button)
{
    if (FocusWindow* child = OpenChild()) {
        child->ControllerButton(action, button);
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    if (button == 1) {
        FocusWindow::Close();
    } else if (button == 0) {
        ActivateSelected();
        PlayUiSound("/ui/general/button_confirm");
    } else if (button == 19 || button == 20) {
        int before = selected;
        // The ends do not wrap: down on item 2 stays there without a sound. From -1 either
        // direction lands on item 0.
        selected = std::clamp(selected + (button == 20 ? 1 : -1), 0, 2);
        if (selected != before)
            PlayUiSound("/ui/general/highlight_button");
    }
}

void ProfileManager::Key(int action, int key)
{
    if (FocusWindow* child = OpenChild()) {
        child->Key(action, key);
        return;
    }
    if (action == INPUT_PRESSED && IsLeaveKey(key))
        FocusWindow::Close();
}
