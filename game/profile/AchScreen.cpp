/*
 * Runs the achievement window: it builds one button per achievement, lays out the current page
 * each frame and routes mouse, keyboard and controller input. Show fills a single list in which
 * the 45 squad buttons come first and the general ones follow, and layout, tooltips and cursor
 * movement all compute with those positions. Render resets the buttons, places and draws those of
 * the visible page, then draws the tabs, and the tooltips last so that they lie on top. The
 * controller cursor is an index into the same list, and MoveCursor walks it as a grid whose last
 * row is shorter.
 */
#include "game/profile/AchScreen.h"

#include <algorithm>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"

namespace {
constexpr int kKeyLeft = 0x40000050;
constexpr int kGeneralFirst = AchScreen::kSquadButtons;
// The general page has five boxes of five, so its buttons run from index 45 to 69.
constexpr int kGeneralLast = kGeneralFirst + 24;
const GL_Color kBoxFill(24, 28, 41, 1.0f);
}  // namespace

// A position in this table, not the squad index, decides where buttons sit in the list: squad 11
// is at position 10 and owns buttons 30 to 32.
const int AchScreen::kSquadOrder[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};

AchScreen::AchScreen(ActiveLua& env) : lua(&env) { closeButton.autoSize = true; }

AchScreen::~AchScreen() = default;

// Rebuilds the buttons on each opening, so unlocks earned since the last one appear.
void AchScreen::Show(int showMode)
{
    mode = showMode;
    page = mode == 2 ? 0 : 1;
    cursor = 0;
    if (IsGamepad() && page == 1)
        cursor = kGeneralFirst;
    buttons.clear();
    // The squads must be added before the general achievements, since the rest of the class takes
    // index 45 as the start of the general ones.
    for (int squad : kSquadOrder)
        for (int n = 1; n <= 3; ++n)
            buttons.emplace_back(GetSquadPrefix(squad) + "_" + std::to_string(n));
    for (const std::string& name : GetLuaStringList(*lua, "Achievement_Generals"))
        buttons.emplace_back(name);
    buttonSize = Point(1, 1);
    // Remembers the natural size of a button, which Render gives back to each button every frame.
    // An empty list keeps 1 by 1.
    if (!buttons.empty()) {
        Rect2D r = buttons[0].GetRect();
        buttonSize = Point(r.w, r.h);
    }
    if (!silent)
        PlayUiSound("/ui/map/window_open");
    open = true;
    // Feeds a position outside the screen, so that no hover from an earlier opening is carried
    // over.
    MouseMove(-1, -1);
    if (IsTouch())
        ResetMousePosition();
}

std::string AchScreen::GetTitle(int forPage)
{
    std::string title = GetText("Hangar_Achievements_Title");
    if (mode == 2)
        title += ": " + GetText(forPage == 0 ? "Button_MainSquads" : "Ach_Global");
    return title;
}

namespace {

// Every frame clears the buttons' hover before placing them; a button placed under a pointer that
// has not moved since takes its hover back here, or no achievement's tooltip would stay past the
// frame after the pointer came to rest on it. Quietly: the highlight sound played when the pointer
// entered, and the hover it had then is the same one.
void HoverUnderPointer(AchButton& button, bool gamepad)
{
    if (gamepad || !button.IsEnabled())
        return;
    const Point pointer = GetMousePosition();
    button.hovered = button.Contains(pointer.x, pointer.y);
}

}  // namespace

void AchScreen::Render()
{
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
    // Both tabs start the frame disabled; DrawTabs enables them again in mode 2 only.
    squadsTab.SetEnabled(false);
    generalTab.SetEnabled(false);
    windowRect = windowBox.GetRect();
    // The drawn window is 100 shorter than its layout box, which leaves a strip beneath it for the
    // tabs, Close and the controller hints.
    windowRect.h -= 100;
    Rect2D titled = windowRect;
    titled.y -= 10;
    DrawUiWindow(0, 0, 0, titled, GetTitle(page), "");
    DrawUiBorder(windowRect);
    DrawTooltipBox(windowRect);
    int x0 = windowRect.x + 35, y0 = windowRect.y + 15;
    if (mode == 2)
        y0 += 15;
    else
        x0 += 5;
    const bool gamepad = IsGamepad();
    // A cursor of -1 matches no index, so nothing is selected while the mouse is in use. When a
    // controller takes over, the missing cursor gets a starting button.
    if (!gamepad)
        cursor = -1;
    else if (cursor == -1)
        cursor = mode == 0 ? 30 : 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        AchButton& b = buttons[i];
        b.hitRect.w = buttonSize.x;
        b.hitRect.h = buttonSize.y;
        // Parks each button off the screen. Only those placed again below can meet the pointer,
        // which keeps the other page and the locked squads from showing tooltips.
        b.SetPosition(-100, -100);
        b.SetSelected(static_cast<int>(i) == cursor);
        b.hovered = false;
    }
    if (page == 0) {
        Profile* profile = GetProfile("");
        int x = x0, y = y0;
        for (int p = 0; p < 15; ++p) {
            DrawRectOutline(x, y, 228, 103, 2, COLOR_BLUE_LIGHT, kBoxFill);
            int squad = kSquadOrder[p];
            DrawTextCentered(FONT_BOLD, x + 114, y + 9, GetSquadDisplayName(squad), COLOR_WHITE);
            bool unlocked = profile->all_squads_unlocked || profile->IsSquadUnlocked(squad);
            for (int j = 0; j < 3; ++j) {
                size_t index = static_cast<size_t>(3 * p + j);
                if (index >= buttons.size())
                    break;
                // A locked squad's buttons are disabled and stay parked; MoveCursor relies on this
                // flag to skip them.
                buttons[index].SetEnabled(unlocked);
                if (unlocked) {
                    buttons[index].SetPosition(x + 8 + 72 * j, y + 30);
                    HoverUnderPointer(buttons[index], gamepad);
                    buttons[index].Draw(ACH_MODE_HANGAR, 1);
                }
            }
            if (!unlocked)
                DrawTextCentered(FONT_SMALL, x + 114, y + 51, GetText("ArchScreen_Squad_Locked"), COLOR_BLUE_LIGHT);
            x += 238;
            // Wraps after four boxes, giving rows of 4, 4, 4 and 3. The last row is indented by
            // 114, half a box's width, to look centred.
            if (p == 3 || p == 7 || p == 11) {
                y += 108;
                x = x0 + (p == 11 ? 114 : 0);
            }
        }
    } else {
        int x = x0 + 90, y = y0 + 25;
        for (int k = 0; k < 5; ++k) {
            DrawRectOutline(x, y, 369, 103, 2, COLOR_BLUE_LIGHT, kBoxFill);
            DrawTextCentered(FONT_BOLD, x + 184, y + 9, GetText("Ach_General_" + std::to_string(k + 1)), COLOR_WHITE);
            for (int j = 0; j < 5; ++j) {
                // Box k owns five consecutive buttons from index 45 on: k = 2 and j = 3 give 58. A
                // shorter script list ends the row early instead of reading past the end.
                size_t index = static_cast<size_t>(kGeneralFirst + 5 * k + j);
                if (index >= buttons.size())
                    break;
                buttons[index].SetPosition(x + 8 + 72 * j, y + 30);
                HoverUnderPointer(buttons[index], gamepad);
                buttons[index].Draw(mode == 2 ? ACH_MODE_HANGAR : ACH_MODE_PLAIN, 1);
            }
            // The boxes stand in rows of 2, 2 and 1, with the single last one indented towards the
            // middle.
            if (k == 1 || k == 3) {
                y += 128;
                x = x0 + 90 + (k == 3 ? 196 : 0);
            } else {
                x += 394;
            }
        }
    }
    DrawTabs();
    if (gamepad) {
        GamepadHintList hints;
        hints.Add(9, GetText("Gamepad_Info"));
        hints.Add(1, GetText("Gamepad_Close"));
        // The row starts 150 short of the window's right edge; longer texts (Arabic) on a narrow
        // screen would carry its end past the screen's edge: it then starts further left.
        const int x = std::min(windowRect.x + windowRect.w - 150, ScreenSizeX() - GetGamepadHintsWidth(hints, 12));
        DrawGamepadHints(false, 12, hints, x, windowRect.y + windowRect.h + 20);
    } else {
        closeButton.SetText("Stats_Done");
        Rect2D r = closeButton.GetRect();
        closeButton.SetPosition(windowRect.x + windowRect.w - r.w, windowRect.y + windowRect.h - 1);
        closeButton.Render();
    }
    // With the controller, tooltips show only while the info button is held; with the mouse the
    // hover alone decides.
    if (infoHeld || !gamepad) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            int index = static_cast<int>(i);
            int m = index <= kSquadButtons ? 2 : index <= 54 ? 0 : mode;
            // This achievement takes plain mode in either kind of window, because that is the mode
            // which adds the progress line.
            if (index > kSquadButtons && buttons[i].GetId() == "Global_Pilot_Unlocked")
                m = 0;
            buttons[i].RenderTooltip(m, -1, -1, false);
        }
    }
}

void AchScreen::DrawTabs()
{
    bool tabs = mode == 2;
    squadsTab.SetEnabled(tabs);
    generalTab.SetEnabled(tabs);
    if (!tabs)
        return;
    const bool gamepad = IsGamepad();
    int x = windowRect.x;
    const int y = windowRect.y + windowRect.h - 1;
    const int height = closeButton.GetRect().h;
    TamselButton* tabs2[2] = {&squadsTab, &generalTab};
    for (int t = 0; t < 2; ++t) {
        TamselButton& tab = *tabs2[t];
        tab.SetSelected(page == t);
        tab.SetFont(FONT_TITLE);
        // A tab is as wide as its label plus 40, and 100 more with a controller to fit the button
        // picture. A label of 120 gives 160 or 260, and the second tab starts where the first
        // ends.
        int width = static_cast<int>(GetTextSizeForStyle(FONT_TITLE, kNoWrap, tab.GetLabel()).x) + 40 + (gamepad ? 100 : 0);
        tab.hitRect = Rect2D(x, y, width, height);
        tab.Render();
        if (gamepad)
            DrawImage("gamepad/" + GetGamepadImageSet(false) + "/" + (t == 0 ? "button_x.png" : "button_y.png"),
                      COLOR_WHITE, x + 30, y + 30);
        x += width;
    }
}

void AchScreen::MouseButton(int action, int button)
{
    // The tabs and Close act on the release over the one that was pressed; a press beside the
    // window closes it.
    const int hit = FeedMouseButtons({&squadsTab, &generalTab, &closeButton}, action, button);
    // The result is the position in the list passed above, and the two tabs stand in page order,
    // so it serves directly as the page number.
    if (hit == 0 || hit == 1) {
        if (page != hit) {
            PlayUiSound("/ui/general/button_confirm");
            page = hit;
        }
        return;
    }
    if (hit == 2) {
        Close();
        return;
    }
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    Point p = GetMousePosition();
    // Tests the full layout box, not the shorter drawn window, so a press in the strip just
    // beneath the window does not close it. Close has its own hover test in case it reaches
    // outside that box.
    if (!closeButton.IsHovered() && !windowBox.GetRect().Contains(p.x, p.y))
        Close();
}

void AchScreen::MouseMove(int x, int y)
{
    for (AchButton& b : buttons)
        if (b.IsEnabled())
            b.MouseMove(x, y, false);
    squadsTab.MouseMove(x, y, false);
    generalTab.MouseMove(x, y, false);
    closeButton.MouseMove(x, y, false);
}

void AchScreen::Key(int action, int key)
{
    if (action != INPUT_PRESSED)
        return;
    if (IsLeaveKey(key))
        Close();
    else if (key == kKeyLeft)
        page = 1 - page;
}

bool AchScreen::IsEnabledButton(int index)
{
    return index >= 0 && index < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(index)].IsEnabled();
}

// Finds the button one step away in the current page's grid and moves the cursor there if it is
// enabled. Codes 19 and 20 go up and down a row, 21 and 22 go left and right and wrap within the
// row.
void AchScreen::MoveCursor(int button)
{
    const bool squads = page == 0;
    const int first = squads ? 0 : kGeneralFirst;
    const int last = squads ? kSquadButtons - 1 : kGeneralLast;
    // Squad rows hold 12 buttons (four boxes of three), and 9 from index 36 on. General rows hold
    // 10, and 5 from index 65 on.
    auto columnsAt = [&](int index) {
        if (squads)
            return index > 35 ? 9 : 12;
        return index > 64 ? 5 : 10;
    };
    // The cursor may be -1 or belong to the other page, so it is first brought into this page's
    // range.
    int from = std::clamp(cursor, first, last);
    int target = from;
    const bool vertical = button == 19 || button == 20;
    for (int attempt = 0; attempt <= 6; ++attempt) {
        int base = attempt == 0 ? from : target;
        int columns = columnsAt(base);
        int rel = base - first;
        // Integer division drops the column: index 17 gives 12, index 40 in the nine-wide row
        // gives 36, and general button 58 gives 55.
        int rowStart = first + rel / columns * columns;
        switch (button) {
        case 19: target = base - columns; break;
        case 20: target = base + columns; break;
        // Left from 12 wraps to 23, and right from 44 wraps back to 36.
        case 21: target = base == rowStart ? std::min(rowStart + columns - 1, last) : base - 1; break;
        case 22: target = base == rowStart + columns - 1 || base == last ? rowStart : base + 1; break;
        default: return;
        }
        // A vertical step past the edge ends on the page's first or last button: down from 35
        // would be 47 and becomes 44.
        target = std::clamp(target, first, last);
        // A sideways step is not searched further. If it lands on a disabled button, the check at
        // the end leaves the cursor where it was.
        if (IsEnabledButton(target) || !vertical)
            break;
        // A locked squad's buttons are skipped: the nearest enabled button of the target row.
        int targetColumns = columnsAt(target);
        int targetRowStart = first + (target - first) / targetColumns * targetColumns;
        int oldColumn = (from - first) % columnsAt(from);
        int best = -1;
        for (int c = 0; c < targetColumns && targetRowStart + c <= last; ++c) {
            int candidate = targetRowStart + c;
            // The strict comparison keeps the leftmost of two equally near buttons: coming from
            // column 7 with columns 6 to 8 locked, column 5 wins over column 9. If the whole row
            // is locked, the next attempt goes one row further.
            if (IsEnabledButton(candidate) && (best == -1 || std::abs(c - oldColumn) < std::abs(best - targetRowStart - oldColumn)))
                best = candidate;
        }
        if (best != -1) {
            target = best;
            break;
        }
        if (attempt == 6)
            return;
    }
    if (mode == 0 && target < 30)
        return;
    if (IsEnabledButton(target) && target != cursor) {
        cursor = target;
        PlayUiSound("/ui/general/highlight_button");
    }
}

void AchScreen::ControllerButton(int action, int button)
{
    // Handled before the filter for presses, because the release must also arrive here to clear
    // the flag and hide the tooltips.
    if (button == 9) {
        infoHeld = action == INPUT_PRESSED;
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    // Changing page also moves the cursor to that page's first button, as the old index belongs to
    // the page being left.
    if (button == 2 && mode != 0) {
        page = 0;
        cursor = 0;
    } else if (button == 3 && mode != 0) {
        page = 1;
        cursor = kGeneralFirst;
    }
    if (button >= 19 && button <= 22)
        MoveCursor(button);
    if (button == 1)
        Close();
}
