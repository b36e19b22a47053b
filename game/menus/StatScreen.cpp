/*
 * Draws the statistics window of a profile and handles its mouse, key and gamepad input. Open
 * looks up the profile's tracker, and Render reads it every frame to fill four panes: scores on
 * the left, a squad and a pilot page in the middle, totals on the right. The squad list and the
 * pilot screen are child windows that take the input while open. Mouse clicks choose a score
 * through openedEntry, the gamepad through highlight, and -1 means none in both. A squad picked in
 * the child list is collected by Render, not by the input handlers.
 */
#include "game/menus/StatScreen.h"

#include <SDL.h>

#include "Utilities/CSurface.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/StatTracker.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {
const GL_Color kPaneFill(24, 28, 41, 1.0f);
}  // namespace

StatScreen::StatScreen(ActiveLua& env) : lua(&env), squadList(env), pilotScreen(env)
{
    for (int k = 0; k < 5; ++k)
        scoreButtons.push_back(std::make_unique<TamselButton>(std::string("stat_button")));
    // These are addresses of this object's own members, so a copied or moved screen would still
    // point at the old one's children.
    childWindows = {&squadList, &pilotScreen};
    const Rect2D s = squadButton.GetRect();
    squadButtonSize = Point(s.w, s.h);
    const Rect2D p = pilotButton.GetRect();
    pilotButtonSize = Point(p.w, p.h);
    squadFilter.checked = false;
}

StatScreen::~StatScreen() = default;

// Returns the first open child in the order of childWindows, so the squad list comes before the
// pilot screen. The input handlers ask here first and hand the event on.
FocusWindow* StatScreen::OpenChild()
{
    for (FocusWindow* child : childWindows)
        if (child->open)
            return child;
    return nullptr;
}

void StatScreen::Open()
{
    pilotScreen.BuildList();
    Profile* profile = GetProfile("");
    // Points into the profile and is fetched again at each opening, so it must not be used once
    // that profile is gone. Without a profile it is null and Render leaves the panes empty.
    tracker = profile ? &profile->stat_tracker : nullptr;
    FocusWindow::Open();
    highlight = -1;
    // Loaded at the first opening only; later ones find the list filled.
    if (victoryAnims.empty())
        for (const char* name : {"Victory_2", "Victory_3", "Victory_4"})
            victoryAnims.push_back(std::make_unique<Animation>(name));
    openedEntry = -1;
    Log("Statistics: opened\n");
}

int StatScreen::Filter() const { return squadFilter.checked ? shownSquad : -1; }

// Three equal columns with four gaps of 20: a width of 980 gives (980 - 80) / 3 = 300. The middle
// column is split into fixed heights, 295 and 205 with 30 between, so it ends level with the outer
// panes when the window is 580 high (295 + 30 + 205 = 580 - 50).
std::vector<Rect2D> StatScreen::Panes() const
{
    const Rect2D r = windowBox.GetRect();
    const int cw = (r.w - 80) / 3;
    const Rect2D p0(r.x + 20, r.y + 30, cw, r.h - 50);
    const Rect2D p1(p0.x + cw + 20, r.y + 30, cw, 295);
    const Rect2D p2(p1.x, r.y + 30 + 325, cw, 205);
    const Rect2D p3(p1.x + cw + 20, r.y + 30, cw, r.h - 50);
    return {p0, p1, p2, p3};
}

void StatScreen::Render()
{
    const Rect2D r = windowBox.GetRect();
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
    DrawUiWindow(0, 0, 0, r, GetText("Stats_Header"), "");
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    const std::vector<Rect2D> panes = Panes();
    for (const Rect2D& p : panes)
        DrawRectOutline(p.x, p.y, p.w, p.h, 2, COLOR_BLUE_LIGHT, kPaneFill);
    listButton.SetEnabled(openedEntry != -1);
    if (tracker) {
        if (openedEntry == -1)
            DrawTopScores(panes[0]);
        else
            DrawScoreEntry(panes[0]);
        DrawTotals(panes[3]);
        if (IsGamepad() && highlight != -1) {
            // A highlighted score covers the whole middle column, so the squad and pilot pages are
            // not drawn meanwhile.
            const Rect2D middle(panes[1].x, r.y + 30, panes[1].w, r.h - 50);
            DrawRectOutline(middle.x, middle.y, middle.w, middle.h, 2, COLOR_GOLD, kPaneFill);
            DrawScoreEntry(middle);
        } else {
            DrawSquadPage(panes[1]);
            DrawPilotPage(panes[2]);
        }
    }
    if (IsGamepad()) {
        GamepadHintList hints = {GamepadHint(18, GetText("Gamepad_Top_Scores")), GamepadHint(1, GetText("Gamepad_Close"))};
        DrawGamepadHints(true, 12, hints, r.x + r.w / 2, r.y + r.h + 25);
    } else {
        doneButton.SetText("Stats_Done");
        doneButton.SetPosition(r.x + r.w - doneButton.GetRect().w, r.y + r.h - 1);
        doneButton.Render();
    }
    for (FocusWindow* child : childWindows)
        if (child->open)
            child->Render();
    // The pick is taken once and cleared. A different squad also closes the opened score and shows
    // from the next frame, as the panes are already drawn.
    const int c = squadList.chosenSquad;
    squadList.chosenSquad = -1;
    if (c != -1 && c != shownSquad) {
        openedEntry = -1;
        shownSquad = c;
    }
}

void StatScreen::MouseMove(int x, int y)
{
    if (FocusWindow* child = OpenChild()) {
        child->MouseMove(x, y);
        return;
    }
    doneButton.MouseMove(x, y, false);
    listButton.MouseMove(x, y, false);
    squadButton.MouseMove(x, y, false);
    pilotButton.MouseMove(x, y, false);
    for (auto& b : scoreButtons)
        b->MouseMove(x, y, false);
    squadFilter.MouseMove(x, y, false);
}

void StatScreen::OpenPilotScreen()
{
    // Browsing only: the statistics' own mode, no pick and no cursor yet.
    pilotScreen.OpenList(1);
}

void StatScreen::MouseButton(int action, int button)
{
    if (FocusWindow* child = OpenChild()) {
        child->MouseButton(action, button);
        return;
    }
    // The buttons act on the release over the button that was pressed; the filter toggle and a
    // press beside the window act on the press.
    const int entry = FeedMouseButtonList(scoreButtons, action, button);
    // The result is the position in this list, so its order must match the hit tests below. Both
    // feeds run on each event before either result is used.
    const int hit = FeedMouseButtons({&doneButton, &listButton, &squadButton, &pilotButton}, action, button);
    if (hit == 0) {
        Close();
    } else if (entry != -1) {
        PlayUiSound("/ui/general/button_confirm");
        openedEntry = entry;
    } else if (hit == 1) {
        PlayUiSound("/ui/general/button_confirm");
        openedEntry = -1;
    } else if (hit == 2) {
        PlayUiSound("/ui/general/button_confirm");
        squadList.Open();
    } else if (hit == 3) {
        PlayUiSound("/ui/general/button_confirm");
        OpenPilotScreen();
    }
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    const Point p = GetMousePosition();
    const Rect2D r = windowBox.GetRect();
    const bool inside = p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h;
    // The done button hangs below the window's bottom edge, so a press on it counts as outside.
    // Without the hover test that press would close the window before the button's release.
    if (!inside && !doneButton.IsHovered()) {
        Close();
        return;
    }
    squadFilter.Activate();
}

void StatScreen::Key(int action, int key)
{
    if (FocusWindow* child = OpenChild()) {
        child->Key(action, key);
        return;
    }
    if (action == INPUT_PRESSED && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        Close();
}

void StatScreen::ControllerButton(int action, int button)
{
    if (FocusWindow* child = OpenChild()) {
        child->ControllerButton(action, button);
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    switch (button) {
    case 1:
        // With a score highlighted, buttons 1, 0 and 3 only drop the highlight; their own action
        // needs a second press.
        if (highlight == -1)
            Close();
        else
            highlight = -1;
        break;
    case 0:
        if (highlight == -1)
            squadList.Open();
        else
            highlight = -1;
        break;
    case 3:
        if (highlight == -1)
            OpenPilotScreen();
        else
            highlight = -1;
        break;
    case 2:
        squadFilter.checked = !squadFilter.checked;
        PlayUiSound("/ui/general/button_confirm");
        // The highlight is a position in the list, which may no longer fit once the filter
        // changes.
        highlight = -1;
        break;
    case 19:
    case 20: {
        int next;
        if (button == 20)
            next = highlight == -1 ? 0 : highlight + 1;
        else
            next = highlight == -1 ? listedCount - 1 : highlight - 1;
        // Stepping past either end clears the highlight, and the next step enters at the other
        // end. With five scores, button 20 goes from 4 to 5, which becomes -1, then to 0. An empty
        // list stays at -1 without a sound.
        if (next > listedCount - 1 || next < 0)
            next = -1;
        if (next != highlight) {
            highlight = next;
            PlayUiSound("/ui/general/highlight_button");
        }
        break;
    }
    default: break;
    }
}
