/*
 * Shows a grid of language buttons and switches the program to the one chosen. Input handlers only
 * record the choice in pickedLanguage; Render acts on it after drawing the window, so the switch
 * never happens in the middle of input handling. For some languages Render first draws a loading
 * notice and applies the choice on its next call, with loadingShown telling the two passes apart.
 * Layout sets the button rectangles and windowRect that the mouse handlers rely on. Applying a
 * choice ends in Close, which clears it and saves the settings.
 */
#include "game/menus/LanguageMenu.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "platform/os/Log.h"

namespace {
// Buttons fill a column of this many before the next begins; Layout and ControllerButton must
// agree on it.
constexpr int kRows = 6;
// Six rows 60 apart, starting at 20, end at 20 + 5 * 60 + 50 = 370, which leaves 20 below. A
// change to kRows needs a change here.
constexpr int kHeight = 390;

struct LanguageEntry {
    const char* scriptId;
    int language;
};
// The order here is the order on screen. The cursor is an index into this order, not a language
// number: index 2 holds language 12.
const LanguageEntry kLanguages[] = {
    {"English", 1},     {"Chinese_Simplified", 2}, {"Chinese_Traditional", 12}, {"French", 3},
    {"German", 4},      {"Italian", 5},            {"Polish", 6},               {"Portuguese_Brazil", 7},
    {"Russian", 8},     {"Spanish", 9},            {"Spanish_LatAm", 13},       {"Japanese", 10},
    {"Korean", 11},     {"Swedish", 14},           {"Thai", 15},                {"Turkish", 16},
    {"Arabic", 17},
};

bool HasOwnFonts(int language)
{
    return IsTallScriptLanguage(language);
}
}  // namespace

LanguageButton::LanguageButton(const std::string& id, int language) : TamselButton(id), languageId(language) {}

// Languages with a base take their style from their own block, so 11 gives 305 when large and 302
// otherwise; the others get 15 or 12. The offset is written on every call that passes a pointer,
// and is 2 only for a large style with a base.
int GetLanguageTitleStyle(bool large, int language, int* offset)
{
    int base = 0;
    switch (language) {
    case 2: base = 100; break;
    case 10: base = 200; break;
    case 11: base = 300; break;
    case 12: base = 400; break;
    case 15: base = 500; break;
    case 17: base = 600; break;
    default: break;
    }
    if (offset)
        *offset = base != 0 && large ? 2 : 0;
    if (base == 0)
        return large ? 15 : 12;
    return base + (large ? 5 : 2);
}

// canClose limits only the ways the user can dismiss the menu; a chosen language closes it in
// either case.
LanguageMenu::LanguageMenu(bool canClose) : closable(canClose)
{
    silent = true;
    for (const LanguageEntry& e : kLanguages)
        buttons.push_back(std::make_unique<LanguageButton>(e.scriptId, e.language));
}

LanguageMenu::~LanguageMenu() = default;

void LanguageMenu::Open()
{
    FocusWindow::Open();
    Log("Language menu: opened\n");
    PlayUiSound("ui/general/pause");
    // The cursor starts on the language in use, or on the first button if none matches.
    cursor = 0;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (buttons[i]->languageId == currentLanguage) {
            cursor = i;
            break;
        }
}

void LanguageMenu::Close()
{
    loadingShown = false;
    // The choice must be cleared here, or the next opening would apply it again at its first draw.
    pickedLanguage = -1;
    SaveSettings();
    PlayUiSound("ui/map/window_close");
    FocusWindow::Close();
}

Rect2D LanguageMenu::Layout()
{
    const int count = static_cast<int>(buttons.size());
    // Division rounded up: 17 buttons give 17 / 6 = 2 full columns and one more for the remaining
    // 5.
    const int columns = count / kRows + (count % kRows != 0 ? 1 : 0);
    // Each column is a 220 wide button and a gap of 20, plus a left margin of 20, so three columns
    // make 740.
    const int width = columns * 240 + 20;
    const int doneHeight = doneButton.GetRect().h;
    windowRect = Rect2D((ScreenSizeX() - width) / 2, (ScreenSizeY() - kHeight - doneHeight + 20) / 2 + 20, width, kHeight);
    const Rect2D& r = windowRect;
    int bx = r.x + 20;
    int by = r.y + 20;
    for (int i = 0; i < count; ++i) {
        LanguageButton& b = *buttons[i];
        b.SetFont(GetLanguageTitleStyle(false, b.languageId));
        b.SetTextOffset(0, 0);
        // Arabic mirrors the columns. In a window 740 wide the first column moves from 20 to 740 -
        // 20 - 220 = 500, and the third from 500 to 20.
        const int x = currentLanguage == 17 ? r.x + r.w - (bx - r.x) - 220 : bx;
        b.hitRect = Rect2D(x, by, 220, 50);
        by += 60;
        if ((i + 1) % kRows == 0) {
            bx += 240;
            by = r.y + 20;
        }
    }
    return windowRect;
}

void LanguageMenu::Render()
{
    cursor = IsGamepad() ? std::max(cursor, 0) : -1;
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
    const Rect2D r = Layout();
    DrawUiWindow(0, 0, 0, Rect2D(r.x, r.y - 10, r.w, r.h), GetText("Language_Title"), "");
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(r);
    // Each name in its own script: the generic styles keep the Latin fonts meanwhile.
    FontControl::nativeFontSwitch = true;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        buttons[i]->SetSelected(i == cursor);
        buttons[i]->Render();
    }
    // The switch is shared state, so it goes back off before the hints and Done are drawn.
    FontControl::nativeFontSwitch = false;
    if (IsGamepad()) {
        GamepadHintList hints = {GamepadHint(0, GetText("Gamepad_Select")), GamepadHint(1, GetText("Gamepad_Close"))};
        DrawGamepadHintsBelow(12, hints, r.x, r.y, r.w, r.h);
    } else {
        doneButton.SetText("Stats_Done");
        doneButton.SetPosition(r.x + r.w - doneButton.GetRect().w, r.y + kHeight - 1);
        doneButton.Render();
    }
    if (pickedLanguage == -1)
        return;
    // A language without fonts of its own skips the notice and is applied in the same call.
    if (!loadingShown && HasOwnFonts(pickedLanguage)) {
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
        const bool large = GetSetting("large_font", 0) == 1;
        int offset = 0;
        const int style = GetLanguageTitleStyle(large, pickedLanguage, &offset);
        // The notice is written in the chosen language, although the current one has not changed
        // yet.
        const std::string text = GetLanguageText(GetLanguageName(pickedLanguage), "Title_Loading");
        FontControl::nativeFontSwitch = true;
        // Measured with the font switch already on, so the box fits the font the text is drawn in.
        const TextSize size = GetTextSizeForStyle(style, kNoWrap, text);
        const int bw = static_cast<int>(size.x) + (large ? 60 : 40);
        const int bh = static_cast<int>(size.y) + (large ? 30 : 20);
        const int x = (ScreenSizeX() - bw) / 2;
        const int y = (ScreenSizeY() - bh) / 2;
        DrawRectOutline(x, y, bw, bh, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        textLanguageOverride = pickedLanguage;
        DrawTextCenteredBoth(style, x + bw / 2, y + bh / 2 + offset + 3, text, GL_Color(255, 255, 255, 1.0f));
        textLanguageOverride = 0;
        FontControl::nativeFontSwitch = false;
        // Returning now lets this frame show the notice; the next call finds the flag set and goes
        // on to the switch.
        loadingShown = true;
        return;
    }
    Log("Language menu: %s chosen\n", GetLanguageName(pickedLanguage).c_str());
    // This must come before Close, which resets pickedLanguage and saves the settings.
    SetLanguage(pickedLanguage);
    Close();
}

void LanguageMenu::PickLanguage()
{
    // Goes by the buttons' highlight rather than the cursor; if several were highlighted, the last
    // would win.
    for (auto& b : buttons)
        if (b->IsHighlighted()) {
            loadingShown = false;
            pickedLanguage = b->languageId;
        }
}

void LanguageMenu::MouseMove(int x, int y)
{
    for (auto& b : buttons)
        b->MouseMove(x, y, false);
    doneButton.MouseMove(x, y, false);
}

void LanguageMenu::MouseButton(int action, int button)
{
    // Done and the languages act on the release over the button that was pressed; a press beside
    // the window closes it.
    const bool done = FeedMouseButton(doneButton, action, button);
    // Both calls run before any return, so Done and the list each see every press and release.
    const int hit = FeedMouseButtonList(buttons, action, button);
    if (done && closable) {
        Close();
        return;
    }
    if (hit != -1) {
        // A new choice starts without its notice shown, even if an earlier one had got that far.
        loadingShown = false;
        pickedLanguage = buttons[static_cast<size_t>(hit)]->languageId;
    }
    if (action != INPUT_PRESSED)
        return;
    const Point p = GetMousePosition();
    const Rect2D& r = windowRect;
    if (closable && !doneButton.IsHovered() && !(p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h))
        Close();
}

void LanguageMenu::ControllerButton(int action, int button)
{
    if (action == INPUT_PRESSED) {
        const int count = static_cast<int>(buttons.size());
        const int columns = count / kRows + (count % kRows != 0 ? 1 : 0);
        // The list runs down the columns, so cursor 8 is column 1, row 2. A cursor of -1 counts as
        // the first button.
        int column = std::max(cursor, 0) / kRows;
        int row = std::max(cursor, 0) % kRows;
        const bool arabic = currentLanguage == 17;
        // The Arabic layout is mirrored, so left and right swap to keep the cursor moving the way
        // the button points.
        const bool moveRight = (button == 22 && !arabic) || (button == 21 && arabic);
        const bool moveLeft = (button == 21 && !arabic) || (button == 22 && arabic);
        if (button >= 19 && button <= 22) {
            if (button == 20)
                row = std::min(row + 1, kRows - 1);
            else if (button == 19)
                row = std::max(row - 1, 0);
            else if (moveRight)
                column = std::min(column + 1, columns - 1);
            else if (moveLeft)
                column = std::max(column - 1, 0);
            // The last column may be short: from index 11, a step to the next column gives 2 * 6 +
            // 5 = 17, which is clamped to the last button, 16.
            const int next = std::clamp(column * kRows + row, 0, count - 1);
            if (next != cursor) {
                cursor = next;
                PlayUiSound("/ui/general/highlight_button");
            }
        } else if (button == 1 && closable) {
            Close();
        } else if (button == 0) {
            PickLanguage();
        }
    }
    // Buttons also receive releases and presses already handled above.
    for (auto& b : buttons)
        b->ControllerButton(action, button);
}

void LanguageMenu::Key(int action, int key)
{
    // While the menu may not be closed, these keys do nothing here.
    if (action == INPUT_PRESSED && (key == SDLK_ESCAPE || key == SDLK_AC_BACK) && closable)
        Close();
}
