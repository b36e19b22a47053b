/*
 * Shows a grid of pilot portraits and reports the chosen one as an index in chosenPilot. OpenList
 * must run first: it builds the pilots and their buttons as two parallel lists, and the other
 * methods use one index for both. Render works out windowRect and places the buttons every frame,
 * and the input handlers and the panels rely on those positions. A mouse click or controller press
 * picks at once, while a touch goes through touchSlot and a detail view with its own pick button.
 * Entry 0 is special throughout: it comes from the profile, may be null and is hidden in mode 1.
 */
#include "game/hangar/PilotScreen.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"

namespace {
const char* const kCrossover[3] = {"Pilot_Quillan", "Pilot_Tarrow", "Pilot_Ismer"};
// These are final indices, right because the inserts run in rising order and a later one never
// shifts an earlier one. In mode 0 the grid puts 4, 10 and 16 all in column 5, at the end of rows
// 0, 1 and 2.
const int kCrossoverAt[3] = {4, 10, 16};
}  // namespace

PilotScreen::PilotScreen(ActiveLua& env) : lua(&env) {}

PilotScreen::~PilotScreen() = default;

// The caller reads chosenPilot after the window closes; -1 means nothing was picked, so it must be
// cleared on each opening.
void PilotScreen::OpenList(int listMode)
{
    FocusWindow::Open();
    mode = listMode;
    BuildList();
    chosenPilot = -1;
    touchSlot = -1;
}

void PilotScreen::BuildList()
{
    // The pilots and buttons are kept between openings and dropped only when the language differs
    // from the one they were built in.
    if (listLanguage != currentLanguage) {
        ClearList();
        listLanguage = currentLanguage;
    }
    // The null pushed first reserves index 0 for the traveller, so the script's pilots start at 1.
    // The buttons are made last, once the inserts have settled the final count.
    if (pilots.empty()) {
        pilots.push_back(nullptr);
        for (const std::string& id : GetLuaStringList(*lua, "PilotList"))
            pilots.push_back(std::make_shared<Pilot>(*lua, id));
        // A short table puts a crossover pilot at the end instead of past it.
        for (int i = 0; i < 3; ++i) {
            size_t at = std::min(static_cast<size_t>(kCrossoverAt[i]), pilots.size());
            pilots.insert(pilots.begin() + static_cast<long>(at), std::make_shared<Pilot>(*lua, kCrossover[i]));
        }
        for (size_t i = 0; i < pilots.size(); ++i)
            pilotButtons.push_back(std::make_unique<TamselButton>(i == 0 ? "hangar_timetravel" : "hangar_pilot"));
    }
    // Entry 0 is read again on every call, even when the rest of the list is reused, since the
    // profile's pilot can change between openings. Without a profile it is null.
    Profile* profile = GetProfile("");
    pilots[0] = profile ? profile->GetPilot() : nullptr;
}

void PilotScreen::ClearList()
{
    pilots.clear();
    pilotButtons.clear();
}

std::shared_ptr<Pilot> PilotScreen::GetPilot(int index) const
{
    if (index < 0 || index >= static_cast<int>(pilots.size()))
        return nullptr;
    return pilots[static_cast<size_t>(index)];
}

// Null means either that the list has not been built yet or that there is no traveller.
std::shared_ptr<Pilot> PilotScreen::GetFirstPilot() const { return pilots.empty() ? nullptr : pilots[0]; }

bool PilotScreen::IsPilotAvailable(int index) const
{
    if (index < 0 || index >= static_cast<int>(pilots.size()))
        return false;
    const std::shared_ptr<Pilot>& p = pilots[static_cast<size_t>(index)];
    // The traveller needs no unlocking: being there is enough. Every other entry needs a profile
    // that has its id unlocked, so without a profile they all count as locked.
    if (index == 0)
        return p != nullptr;
    Profile* profile = GetProfile("");
    return p && profile && profile->IsPilotUnlocked(p->GetId());
}

int PilotScreen::CountAvailablePilots() const
{
    int n = 0;
    // Counting starts at 1, so the traveller is not included.
    for (int i = 1; i < static_cast<int>(pilots.size()); ++i)
        n += IsPilotAvailable(i) ? 1 : 0;
    return n;
}

// The traveller can be drawn too. The current pilot is excluded by object, not by id, so pass a
// pointer taken from this list. With no candidate the answer is 1, whether or not that entry is
// available.
int PilotScreen::PickRandomPilot(const std::shared_ptr<Pilot>& current) const
{
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(pilots.size()); ++i)
        if (IsPilotAvailable(i) && pilots[static_cast<size_t>(i)] && pilots[static_cast<size_t>(i)] != current)
            candidates.push_back(i);
    if (candidates.empty())
        return 1;
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
}

Point PilotScreen::GetGridPosition(int index) const
{
    // Row 0 keeps column 1 free for the traveller's label (mode 0); rows of six follow.
    int col = 0;
    int row = 0;
    // Row 0 holds five entries. In mode 0 entry 0 takes column 0 and entries 1 to 4 take columns 2
    // to 5; in mode 1 the column is simply the index.
    if (index < 5) {
        col = mode == 1 ? index : (index == 0 ? 0 : index + 1);
    } else {
        row = 1 + (index - 5) / 6;
        col = (index - 5) % 6;
        // Row 3 is the last row and runs on to the right instead of wrapping. Index 22 lands in
        // row 3, column 5; index 23 would start row 4, so it becomes row 3, column 23 - 17 = 6.
        if (row > 3) {
            row = 3;
            col = index - 17;
        }
    }
    return Point(windowRect.x + 35 + col * 155, windowRect.y + 43 + row * 155);
}

void PilotScreen::DrawPilotButton(int index, int bx, int by)
{
    const std::shared_ptr<Pilot>& p = pilots[static_cast<size_t>(index)];
    if (!p) {
        if (index == 0) {
            // The note is wrapped inside the traveller's button, around the same centre line, so it
            // neither leaves the frame nor runs under the first pilot's portrait beside it.
            const int bw = pilotButtons[0]->GetRect().w;
            // The text is centred at bx + 155, so its half width is limited by the nearer side,
            // less 10 on each side. A button 300 wide gives 2 * min(155, 145) - 20 = 270.
            const int room = std::max(40, 2 * std::min(155, bw - 155) - 20);
            DrawTextCenteredAtScaled(FONT_BOLD, bx + 155, by + 63, room, GetText("Hangar_NoTraveler"), COLOR_BLUE_LIGHT);
        }
        return;
    }
    if (index == 0) {
        DrawImageAt("ui/hangar/big_swirl.png", bx + 4, by + 4, COLOR_WHITE);
        // The label stands between the portrait and the button's right edge, in a smaller size when
        // the title size would run it over the portrait or out of the frame.
        std::string label = GetText("Hangar_Traveler");
        const int left = bx + 128;
        const int room = pilotButtons[0]->GetRect().x + pilotButtons[0]->GetRect().w - 6 - left;
        const int font = FitFontSize(FONT_TITLE, label, room);
        int ly = GetTextSizeForStyle(font, kNoWrap, label).x > 160 ? 40 : 30;
        DrawTextOutlinedCentered(font, left + room / 2, by + ly, label, COLOR_WHITE, COLOR_BLACK);
    }
    if (IsPilotAvailable(index)) {
        p->DrawPortrait(bx + 4, by + 4, 2.0f);
    } else {
        // A locked pilot's portrait is drawn under a black tint, with the lock over it. The tint
        // must be popped again or it would stay on the colour stack.
        PushColor(COLOR_BLACK);
        p->DrawPortrait(bx + 4, by + 4, 2.0f);
        PopColor();
        DrawImageAt("main_menus/lock.png", bx + 60, by + 55, COLOR_WHITE);
    }
}

void PilotScreen::Render()
{
    // Without a gamepad no entry is under the cursor. When one is picked up, a step right goes
    // from -1 to entry 0, and the select button does nothing until then because -1 is never
    // available.
    if (!IsGamepad())
        cursor = -1;
    Rect2D box = windowBox.GetRect();
    // The window starts 25 above the layout box and ends 95 below it. It must be set before the
    // loop below, since GetGridPosition measures from it.
    windowRect = Rect2D(box.x, box.y - 25, box.w, box.h + 120);
    // The layout box is made for the longest list: a window that would pass the screen's bottom
    // edge ends 10 above it, unless the grid it holds needs more.
    int gridBottom = windowRect.y;
    for (int i = 0; i < static_cast<int>(pilots.size()); ++i)
        if (!(mode == 1 && i == 0))
            gridBottom = std::max(gridBottom, GetGridPosition(i).y + pilotButtons[static_cast<size_t>(i)]->GetRect().h);
    const int screenBottom = ScreenSizeY() - 10;
    // With a screen 720 high the limit is 710. A window from 50 to 850 is cut to end at 710 if the
    // grid ends at 650, but at 735 if the grid ends at 720.
    if (windowRect.y + windowRect.h > screenBottom)
        windowRect.h = std::max(screenBottom, gridBottom + 15) - windowRect.y;
    PushColor(GL_Color(0, 0, 0, 1.0f));
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 1.0f));
    PopColor();
    DrawUiWindowTitled(windowRect, GetText("Hangar_Pilot"));
    bool anyLocked = false;
    for (int i = 0; i < static_cast<int>(pilots.size()); ++i) {
        TamselButton& b = *pilotButtons[static_cast<size_t>(i)];
        if (IsGamepad())
            b.SetSelected(i == cursor);
        else if (IsTouch())
            b.SetSelected(i == touchSlot);
        // The statistics list has no traveller, so the button is disabled and neither placed nor
        // drawn.
        if (mode == 1 && i == 0) {
            b.SetEnabled(false);
            continue;
        }
        Point at = GetGridPosition(i);
        b.SetEnabled(pilots[static_cast<size_t>(i)] != nullptr);
        // The position is set before drawing, and the panels further down and the touch view read
        // the same rectangle back in this frame.
        b.SetPosition(at.x, at.y);
        b.Render();
        DrawPilotButton(i, at.x, at.y);
        if (i > 0 && pilots[static_cast<size_t>(i)] && !IsPilotAvailable(i))
            anyLocked = true;
    }
    if (anyLocked)
        DrawTextCentered(FONT_SMALL, windowRect.x + windowRect.w / 2, windowRect.y + 15, GetText("Hangar_Pilot_Unlock"), COLOR_WHITE);
    if (IsGamepad()) {
        // Both rows start at one place in the window's bottom right corner, measured from the window
        // as drawn: on a short screen the window ends above the layout box's bottom, and rows placed
        // from the box ran over its frame. The wider row ends inside the right edge.
        const bool canPick = IsPilotAvailable(cursor);
        GamepadHintList pick;
        pick.emplace_back(0, GetText("Gamepad_Select_Pilot"));
        pick.back().active = canPick;
        GamepadHintList more;
        more.emplace_back(9, GetText("Gamepad_Info"));
        more.back().active = canPick;
        more.emplace_back(1, GetText("Gamepad_Cancel"));
        const int widest = std::max(GetGamepadHintsWidth(pick, FONT_LARGE), GetGamepadHintsWidth(more, FONT_LARGE));
        // The rows get at least 155 of width and stay 20 inside the edge. With the window's right
        // edge at 1000 and a widest row of 120, they start at 1000 - 20 - 155 = 825.
        const int left = windowRect.x + windowRect.w - 20 - std::max(widest, 155);
        const int bottom = windowRect.y + windowRect.h;
        DrawGamepadHints(false, FONT_LARGE, pick, left, bottom - 120);
        DrawGamepadHints(false, FONT_LARGE, more, left, bottom - 70);
    }
    const bool detail = IsTouch() && touchSlot >= 0 && touchSlot < static_cast<int>(pilots.size());
    if (detail)
        DrawTouchDetail();
    else
        selectButton.SetEnabled(false);
    // The panels need a pass of their own after all the buttons, or a later button would be drawn
    // over an earlier one's panel. With a gamepad the panel shows only while the info button or a
    // touch is held.
    if (!IsTouch()) {
        for (int i = 0; i < static_cast<int>(pilots.size()); ++i) {
            TamselButton& b = *pilotButtons[static_cast<size_t>(i)];
            if (!b.IsHighlighted() || !IsPilotAvailable(i))
                continue;
            if (IsGamepad() && !infoHeld && !IsTouchHold())
                continue;
            const Pilot& p = *pilots[static_cast<size_t>(i)];
            bool compact = i != 0;
            Rect2D r = b.GetRect();
            Rect2D panel = p.GetPanelRect(compact, false);
            int x = r.x + r.w + 10;
            // A panel that would cross the right edge goes to the left of its button. On a screen
            // 1280 wide, a button at 900 with width 145 and a panel of 300 would reach 1355, so
            // the panel moves to 900 - 15 - 300 = 585.
            if (x + panel.w > ScreenSizeX())
                x = r.x - 15 - panel.w;
            p.RenderPanel(compact, false, x, r.y);
        }
    }
}

void PilotScreen::DrawTouchDetail()
{
    // The tapped pilot alone over a darkened screen, its pick button under it (above it near the
    // bottom of the screen) and, for an available pilot, its panel beside both.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.8f));
    // The entry is drawn a second time because the darkening has just covered the whole grid.
    TamselButton& tapped = *pilotButtons[static_cast<size_t>(touchSlot)];
    const Rect2D r = tapped.GetRect();
    tapped.Render();
    DrawPilotButton(touchSlot, r.x, r.y);
    const int labelW = static_cast<int>(GetTextSizeForStyle(selectButton.textSize, 1000, selectButton.GetLabel()).x);
    const int w = std::max(labelW + 20, r.w);
    // The height is 50 until the button has a rectangle; later frames keep the height it already
    // has.
    const int h = selectButton.hitRect.h > 0 ? selectButton.hitRect.h : 50;
    int y = r.y + r.h + 20;
    // The pick button moves above the entry when less than 10 would be left under it. For an entry
    // at 600 with height 145 on a screen 800 high, 765 + 50 + 10 is too much, so it goes to 600 -
    // 20 - 50 = 530.
    if (y + h + 10 > ScreenSizeY())
        y = r.y - 20 - h;
    selectButton.hitRect = Rect2D(r.x + r.w / 2 - w / 2, y, w, h);
    selectButton.SetEnabled(true);
    selectButton.SetColors(COLOR_GOLD, COLOR_BLUE_PLATE);
    selectButton.Render();
    if (!IsPilotAvailable(touchSlot) || !pilots[static_cast<size_t>(touchSlot)])
        return;
    const Pilot& p = *pilots[static_cast<size_t>(touchSlot)];
    const bool compact = touchSlot != 0;
    const Rect2D panel = p.GetPanelRect(compact, false);
    const Rect2D sb = selectButton.hitRect;
    // The pick button can be wider than the entry, so the panel has to clear whichever reaches
    // further, on either side.
    int x = std::max(r.x + r.w + 30, sb.x + sb.w + 30);
    if (x + panel.w > ScreenSizeX())
        x = std::min(r.x - panel.w - 35, sb.x - panel.w - 35);
    int py = r.y;
    if (r.y + 15 + panel.h > ScreenSizeY())
        py = r.y + r.h - panel.h;
    p.RenderPanel(compact, false, x, py);
}

void PilotScreen::MouseMove(int x, int y)
{
    selectButton.MouseMove(x, y, false);
    // While the detail view is up the grid under it gets no hover.
    if (touchSlot != -1)
        return;
    for (auto& b : pilotButtons)
        b->MouseMove(x, y, false);
    doneButton.MouseMove(x, y, false);
}

void PilotScreen::MouseButton(int action, int button)
{
    // The pilots and the buttons act on the release over the one that was pressed; a press beside
    // the window closes it.
    const bool select = FeedMouseButton(selectButton, action, button);
    // In the detail view any left release ends the view, and only one on the pick button also
    // chooses. The return keeps the covered grid from getting the same click.
    if (IsTouch() && touchSlot != -1) {
        if (action != INPUT_RELEASED || button != MOUSE_LEFT)
            return;
        if (select) {
            chosenPilot = touchSlot;
            Close();
        }
        touchSlot = -1;
        return;
    }
    // Both feeds run for every action and before the filter on the left button, since a click is
    // recognised from a press and its later release.
    const int pilot = FeedMouseButtonList(pilotButtons, action, button);
    const bool done = FeedMouseButton(doneButton, action, button);
    if (button != MOUSE_LEFT)
        return;
    if (action == INPUT_PRESSED) {
        Point m = GetMousePosition();
        bool inside = m.x > windowRect.x && m.x < windowRect.x + windowRect.w && m.y > windowRect.y &&
                      m.y < windowRect.y + windowRect.h;
        // The done button is exempt because it may stand outside the window, where its press would
        // otherwise count as one beside it.
        if (!inside && !doneButton.IsHovered())
            Close();
        return;
    }
    if (done) {
        Close();
        return;
    }
    if (pilot == -1 || !IsPilotAvailable(pilot))
        return;
    if (IsTouch()) {
        touchSlot = pilot;
    } else {
        chosenPilot = pilot;
        Close();
    }
}

void PilotScreen::ControllerButton(int action, int button)
{
    // The release matters here as well as the press, so this comes before the early return for
    // other actions.
    if (button == 9)
        infoHeld = action == INPUT_PRESSED;
    if (action != INPUT_PRESSED)
        return;
    int next = cursor;
    // In mode 1 the five entries of row 0 stand at columns 0 to 4, so a step between rows 0 and 1
    // is 5: from 2 down to 7, which is column 2 of row 1, and back. Elsewhere the step is 6.
    int down = (mode == 1 && cursor < 5) ? 5 : 6;
    int up = (mode == 1 && cursor < 10) ? 5 : 6;
    switch (button) {
    case 20: next += down; break;
    case 19: next -= up; break;
    case 22: next += 1; break;
    case 21: next -= 1; break;
    case 0:
        if (IsPilotAvailable(cursor)) {
            chosenPilot = cursor;
            touchSlot = cursor;
            Close();
        }
        return;
    case 1: Close(); return;
    default: return;
    }
    // A step off either end of the list is refused and the cursor stays where it was; there is no
    // wrapping.
    if (next < 0 || next >= static_cast<int>(pilots.size()))
        return;
    // With entry 0 empty or hidden, stepping left from 1 stays on 1.
    if (next == 0 && (!pilots[0] || mode == 1))
        next = 1;
    cursor = next;
}

void PilotScreen::Key(int action, int key)
{
    if (action == INPUT_PRESSED && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        Close();
}
