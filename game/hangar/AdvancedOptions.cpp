/*
 * Lets the player choose one of four difficulties and switch four kinds of added content on or off
 * before starting or cancelling. Render does the layout as well as the drawing: it measures the
 * texts, sizes the window and sets the rectangles of buttons and toggles, so the mouse handlers
 * work with the places of the last frame drawn. With a gamepad the two columns become one list
 * walked by cursor: 0 is the difficulty, 1 to 4 the toggles, 5 the start button. A chosen
 * difficulty is applied at once through SetDifficulty, while a start is left in startRequested and
 * the window closes.
 */
#include "game/hangar/AdvancedOptions.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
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
const GL_Color kDarkerBlue(24, 28, 41, 1.0f);
// Indexed by the difficulty, 0 to 3, so the order must match kDifficultyIds in Render.
const char* const difficultyTipKeys[4] = {"HangarEasy", "HangarNormal", "HangarHard", "HangarUnfair"};
// Base names only: Render appends ".png" for a checked toggle and "_off.png" for an unchecked one.
// The order is that of toggles, as it is for kToggleTips.
const char* const advancedIcons[4] = {"advanced/ui/new_enemies", "advanced/ui/new_missions", "advanced/ui/new_equip",
                                       "advanced/ui/new_abilities"};
const char* const kToggleTips[4] = {"New_Enemies", "New_Missions", "New_Equipment", "New_PilotAbilities"};
}  // namespace

AdvancedOptions::AdvancedOptions()
{
    // This order is the order of the rows on screen, and the icons and tooltips are picked by the
    // same index. Moving an entry means moving it in both tables too.
    toggles = {&newEnemiesToggle, &newMissionsToggle, &newEquipToggle, &newAbilitiesToggle};
    newMissionsToggle.SetSetting("new_missions");
    newEnemiesToggle.SetSetting("new_enemies");
    newEquipToggle.SetSetting("new_equip");
    newAbilitiesToggle.SetSetting("new_abilities");
    for (ToggleBox* t : toggles) {
        t->centred = false;
        t->SetFont(FONT_LARGE);
        t->labelWidth = std::min(t->labelWidth, 200);
    }
    startButton.autoSize = true;
    cancelButton.autoSize = true;
    cancelButton.slantRight = true;
    for (int i = 0; i < 4; ++i) {
        // Only a starting size: Render sets the text and the rectangle of each button on every
        // frame.
        difficultyButtons.emplace_back("", Rect2D(0, 0, 420, 85));
        difficultyButtons.back().SetFont(FONT_TITLE);
    }
}

AdvancedOptions::~AdvancedOptions() = default;

void AdvancedOptions::Open()
{
    FocusWindow::Open();
    // Lets Render log the start button's place once per opening instead of on every frame.
    layoutLogged = false;
    for (ToggleBox* t : toggles)
        t->RefreshFromSetting();
    if (IsTouch())
        ResetMousePosition();
}

void AdvancedOptions::Close()
{
    FocusWindow::Close();
    if (IsTouch())
        ResetMousePosition();
}

void AdvancedOptions::NextDifficulty()
{
    int d = GetDifficulty() + 1;
    // Wraps round: from 3 the step gives 4, which becomes 0.
    SetDifficulty(d > 3 ? 0 : d);
}

void AdvancedOptions::PreviousDifficulty()
{
    int d = GetDifficulty() - 1;
    SetDifficulty(d < 0 ? 3 : d);
}

void AdvancedOptions::Render()
{
    // Without a gamepad the cursor is -1, so no row matches it. When a gamepad takes over, the
    // cursor starts at the difficulty row.
    cursor = IsGamepad() ? std::max(cursor, 0) : -1;
    // A script button takes its look from the scripts again at its first draw on a screen of
    // another size, and the script's place with it ("victory_done" stands under the middle of the
    // screen): taken before the buttons are placed below, so that the place drawn, clicked and
    // logged is the window's.
    TamselButton* const scriptButtons[] = {&cancelButton, &startButton, &gamepadStartButton};
    for (TamselButton* b : scriptButtons)
        if (b->NeedsRelayout())
            b->LoadFromScript();
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.85f));
    int diffW = 212;
    // The buttons take text ids (they look their label up themselves): the difficulty's text,
    // already translated, would be looked up a second time and miss in every language.
    static const char* const kDifficultyIds[] = {"Toggle_Easy", "Toggle_Normal", "Toggle_Hard", "Toggle_Unfair"};
    // The texts must be set before the measuring. The widest label then sets one common width for
    // all four buttons, never under 212.
    for (int i = 0; i < 4; ++i) {
        difficultyButtons[static_cast<size_t>(i)].SetText(kDifficultyIds[i]);
        diffW = std::max(diffW, difficultyButtons[static_cast<size_t>(i)].GetPreferredWidth());
    }
    std::string title = GetText("NewGame_Settings");
    std::string header = GetText("NewGame_Advanced");
    int colW = std::max(212, static_cast<int>(GetTextSizeForStyle(FONT_LARGE, 1000, header).x) + 75);
    for (ToggleBox* t : toggles)
        colW = std::max(colW, t->GetRect().w + 100);
    // Stacked for a gamepad, side by side otherwise. With diffW 212 and colW 290 that gives 290 +
    // 50 = 340 or 212 + 150 + 290 = 652; the 150 is 100 before the difficulty buttons and 50 after
    // them.
    int width = IsGamepad() ? std::max(diffW, colW) + 50 : diffW + 150 + colW;
    int height = IsGamepad() ? 554 : 424;
    // Right of the middle in every mode: the tooltips stand 450 left of the window.
    int x = (ScreenSizeX() - width) / 2 + 200;
    int y = (ScreenSizeY() - height) / 2;
    // x is already fixed, so a long title widens the window to the right only. The next check
    // pulls it back: 900 wide on a 1280 screen, x is 390, the right edge would be 1290, and x
    // becomes 360.
    width = std::max(width, static_cast<int>(GetTextSizeForStyle(FONT_TITLE, 1000, title).x) + 50);
    if (x + width > ScreenSizeX())
        x = ScreenSizeX() - width - 20;
    windowRect = Rect2D(x, y, width, height);
    DrawUiWindow(0, 0, 0, windowRect, title, "");
    DrawUiBorder(windowRect);
    DrawTooltipBox(x, y, width, height);
    const int w = width, h = height;

    // Moves the toggles down to make room for the gamepad's difficulty box, which fills y + 35 to
    // y + 100.
    int g = IsGamepad() ? 100 : 0;
    int pitch = IsGamepad() ? 65 : 75;
    if (currentLanguage == 17)
        DrawTextRight(FONT_LARGE, x + 20 + colW, y + 40 + g, header, COLOR_WHITE);
    else
        DrawText(FONT_LARGE, x + 50, y + 40 + g, header, COLOR_WHITE);
    for (int k = 0; k < 4; ++k) {
        ToggleBox& t = *toggles[static_cast<size_t>(k)];
        int rowY = y + 40 + g + pitch * (k + 1);
        t.mirrorWidth = colW - 110;
        // Takes in the icon as well as the toggle. At the mouse pitch of 75 the 75 high areas of
        // neighbouring rows meet without a gap.
        t.hoverRect = Rect2D(x + 35, rowY - 25, colW, 75);
        // Drawn before the toggle and its icon, so that the bar lies behind them.
        if (IsGamepad() && cursor - 1 == k)
            DrawRect(static_cast<float>(x + 2), static_cast<float>(rowY - t.GetHeight() / 2 + 12),
                     static_cast<float>(w - 4), static_cast<float>(t.GetHeight()), GL_Color(108.5f, 99.5f, 68, 1.0f));
        t.SetPosition(x + 125, rowY);
        t.SetSelected(cursor - 1 == k);
        t.Render();
        DrawImageAt(std::string(advancedIcons[k]) + (t.checked ? ".png" : "_off.png"), x + 50, rowY - 20, COLOR_WHITE);
    }
    if (!IsGamepad()) {
        DrawLine(static_cast<float>(x + colW + 40), static_cast<float>(y), static_cast<float>(x + colW + 40),
                 static_cast<float>(y + h), 2.0f, COLOR_BLUE_LIGHT);
        cancelButton.SetText("Button_Hangar_Cancel");
        startButton.SetText("Button_Hangar_Start");
        // Both buttons size themselves, so they are measured after their texts are set. They hang
        // under the window's lower edge, cancel at its left end and start flush with its right.
        Rect2D cr = cancelButton.GetRect();
        Rect2D sr = startButton.GetRect();
        cancelButton.hitRect = Rect2D(x + 1, y + h, cr.w, cr.h);
        startButton.hitRect = Rect2D(x + w - sr.w, y + h, sr.w, sr.h);
        cancelButton.Render();
        startButton.Render();
        if (!layoutLogged) {
            Rect2D r = startButton.GetRect();
            Log("Advanced options: start at %d %d\n", r.x + r.w / 2, r.y + r.h / 2);
            layoutLogged = true;
        }
        std::string label = GetText("NewGame_Difficulty");
        if (currentLanguage == 17)
            DrawTextRight(FONT_LARGE, x + colW + 310, y + 40, label, COLOR_WHITE);
        else
            DrawText(FONT_LARGE, x + colW + 100, y + 40, label, COLOR_WHITE);
        for (int i = 0; i < 4; ++i) {
            TamselButton& b = difficultyButtons[static_cast<size_t>(i)];
            b.hitRect = Rect2D(x + colW + 100, y + 75 + 75 * i, diffW, 65);
            // The current difficulty's button is disabled, refreshed each frame because the choice
            // can change at any time.
            b.SetEnabled(i != GetDifficulty());
            b.SetColors(COLOR_GOLD, COLOR_BLUE_PLATE);
            b.Render();
        }
        for (int i = 0; i < 4; ++i)
            if (difficultyButtons[static_cast<size_t>(i)].IsHovered())
                DrawTooltipByKey(x - 450, y + 150, difficultyTipKeys[i]);
    } else {
        GamepadHintList hints;
        hints.Add(9, GetText("Gamepad_Info"));
        hints.Add(1, GetText("Gamepad_Close"));
        hints.Add(0, GetText(cursor == 5 ? "Menu_NewGamepadConfirm" : "Gamepad_Toggle"));
        DrawGamepadHintsBelow(FONT_LARGE, hints, x, y, w, h);
        DrawRectOutline(x + 50, y + 35, w - 100, 65, 2, cursor == 0 ? COLOR_GOLD : COLOR_BLUE_LIGHT, cursor == 0 ? COLOR_BLUE_PLATE : kDarkerBlue);
        // The triggers step the difficulty: their glyphs flank the box.
        if (ImageData* lt = GetGamepadGlyph(17))
            lt->Render(x + 50 - 10 - lt->GetWidth(), y + 35 + (65 - lt->GetHeight()) / 2, false, COLOR_WHITE);
        // A glyph that is null is simply left out.
        if (ImageData* rt = GetGamepadGlyph(16))
            rt->Render(x + w - 50 + 10, y + 35 + (65 - rt->GetHeight()) / 2, false, COLOR_WHITE);
        DrawTextCenteredBoth(FONT_TITLE, x + w / 2, y + 35 + 32 + 3, GetDifficultyTextKey(GetDifficulty()), COLOR_WHITE);
        // The clamp keeps the table index within 0 to 3 whatever difficulty is stored.
        if (infoHeld && cursor == 0)
            DrawTooltipByKey(x - 450, y + 150, difficultyTipKeys[std::clamp(GetDifficulty(), 0, 3)]);
        gamepadStartButton.hitRect = Rect2D(x + 50, y + h - 85, w - 100, 65);
        gamepadStartButton.SetText("Button_Hangar_Start");
        gamepadStartButton.SetSelected(cursor == 5);
        gamepadStartButton.Render();
    }
    // With a mouse a highlighted toggle shows its tooltip at once; with a gamepad only while the
    // info button is held.
    if (!IsGamepad() || infoHeld)
        for (int k = 0; k < 4; ++k)
            if (toggles[static_cast<size_t>(k)]->IsHighlighted())
                DrawTooltipByKey(x - 450, y + 150, kToggleTips[k]);
}

void AdvancedOptions::MouseMove(int x, int y)
{
    for (ToggleBox* t : toggles)
        t->MouseMove(x, y, false);
    startButton.MouseMove(x, y, false);
    cancelButton.MouseMove(x, y, false);
    for (TamselButton& b : difficultyButtons)
        b.MouseMove(x, y, false);
}

void AdvancedOptions::MouseButton(int action, int button)
{
    // The buttons act on the release over the button that was pressed; the toggles flip on the press.
    const int hit = FeedMouseButtons({&startButton, &cancelButton}, action, button);
    // Fed before hit is examined, so both groups receive every press and release.
    const int difficulty = FeedMouseButtonList(difficultyButtons, action, button);
    if (hit != -1) {
        // hit is the index in the list above: 0 is start, 1 is cancel, -1 neither.
        startRequested = hit == 0;
        Close();
        return;
    }
    if (difficulty != -1)
        SetDifficulty(difficulty);
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    for (ToggleBox* t : toggles)
        t->Activate();
}

void AdvancedOptions::ControllerButton(int action, int button)
{
    // Handled ahead of the filter below because the release must be seen too: it ends the tooltip.
    if (button == 9)
        infoHeld = action == INPUT_PRESSED;
    if (action != INPUT_PRESSED)
        return;
    // 19 and 20 move up and down, 21 and 22 step the difficulty on row 0. The rows do not wrap:
    // down from 5 gives 6, which is refused without a sound.
    if (button >= 19 && button <= 22) {
        int row = cursor;
        if (button == 20)
            ++row;
        else if (button == 19)
            --row;
        else if (cursor == 0)
            button == 21 ? PreviousDifficulty() : NextDifficulty();
        if (row >= 0 && row <= 5) {
            cursor = row;
            PlayUiSound("/ui/general/highlight_button");
        }
        return;
    }
    switch (button) {
    case 0:
        if (cursor == 0) {
            NextDifficulty();
        } else if (cursor == 5) {
            startRequested = true;
            Close();
            // Returns before the toggles are activated, so starting cannot flip one.
            return;
        }
        for (ToggleBox* t : toggles)
            t->Activate();
        break;
    case 1: Close(); break;
    // The triggers step the difficulty from any row, not just row 0.
    case 17: PreviousDifficulty(); break;
    case 16: NextDifficulty(); break;
    default: break;
    }
}

void AdvancedOptions::Key(int action, int key)
{
    if (action == INPUT_PRESSED && key == SDLK_ESCAPE)
        Close();
}
