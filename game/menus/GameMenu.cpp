/*
 * Draws and drives the pause menu of a run. Show chooses the buttons and takes a snapshot of the
 * run's data; Render then places the boxes, draws them and settles the abandon question on each
 * frame. The input handlers keep the choice in selected, an index into buttonList, or in
 * achSelection, a coin with -1 for none, and OnButton turns the selected button into the number
 * left in action. The achievements window and the abandon question take input ahead of the menu
 * while they are open. Clicks are tested against the boxes of the last Layout, so a frame must be
 * laid out before they mean anything.
 */
#include "game/menus/GameMenu.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "platform/os/Log.h"

namespace {
const GL_Color kSecured(50, 255, 50, 1.0f);
const GL_Color kNotSecured(125, 125, 125, 1.0f);
const GL_Color kExtra(0, 255, 0, 1.0f);
const GL_Color kBase(125, 125, 125, 1.0f);
const GL_Color kHover(166, 160, 96, 1.0f);

// The order must match the ACTION_ numbers, because the constructor builds allButtons from it and
// the code indexes that list by action: entry 5, escape_abandon, is ACTION_ABANDON. Inserting an
// id in the middle would shift the actions after it.
const char* const kButtonIds[] = {"escape_continue", "escape_options", "escape_ach",           "escape_menu",
                                  "escape_quit",     "escape_abandon", "escape_exit_editmode", "escape_exit_editor"};
const char* const kIslandNames[] = {"Island_Archive", "Island_RST_Corp", "Island_Pinnacle", "Island_Detritus"};

void Line(int x1, int y1, int x2, int y2, const GL_Color& colour)
{
    DrawLineInt(Vec2(static_cast<float>(x1), static_cast<float>(y1)), Vec2(static_cast<float>(x2), static_cast<float>(y2)), 2,
                colour);
}

// Measures the text on a single unwrapped line and drops the fraction of a pixel.
int TextWidth(int font, const std::string& text) { return static_cast<int>(GetTextSizeForStyle(font, kNoWrap, text).x); }

// One option set to exactly 1 is enough; an option without a stored value falls back to 0 and
// counts as off.
bool ExtraContent()
{
    for (const char* key : {"new_enemies", "new_missions", "new_equip", "new_abilities"})
        if (GetSetting(key, 0) == 1)
            return true;
    return false;
}
}  // namespace

GameMenu::GameMenu(ActiveLua& env) : lua(&env), achScreen(env)
{
    silent = true;
    for (const char* id : kButtonIds)
        allButtons.push_back(std::make_unique<TamselButton>(std::string(id)));
}

GameMenu::~GameMenu() = default;

// Finds the button by its address in allButtons, since a place in buttonList is not an action
// number: in the editor's menu index 0 gives 7 and index 1 gives 6. An index outside the list,
// such as a selected of -1, gives -1.
int GameMenu::ActionOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttonList.size()))
        return -1;
    for (int a = 0; a < static_cast<int>(allButtons.size()); ++a)
        if (allButtons[a].get() == buttonList[index])
            return a;
    return -1;
}

void GameMenu::Show(bool editor, std::vector<bool> islands)
{
    Profile* profile = GetProfile("");
    // The time is read once here, so the figure stands still while the menu is up; without a
    // profile it is zero.
    playTime = profile ? profile->stat_tracker.current.time : 0.0f;
    FocusWindow::Open();
    islandsSecured = std::move(islands);
    editorMode = editor;
    buttonList.clear();
    if (editor) {
        // The list holds borrowed pointers; allButtons keeps owning the buttons, so clearing and
        // refilling the list destroys nothing.
        buttonList = {allButtons[ACTION_EXIT_EDITOR].get(), allButtons[ACTION_EXIT_EDITMODE].get()};
    } else {
        // Takes actions 0 to 5, which leaves the two editor buttons out of a run's menu.
        for (int a = ACTION_CONTINUE; a <= ACTION_ABANDON; ++a)
            buttonList.push_back(allButtons[a].get());
    }
    PlayUiSound("ui/general/pause");
    fade = 0.0f;
    achievementPanel.Refresh();
    achievementPanel.SetSelection(-1);
    gamepadFlag = false;
    selected = -1;
    // A controller needs a starting button, as it has no pointer to hover with. Setting
    // gamepadFlag as well keeps the first Render from seeing a change of input device.
    if (IsGamepad()) {
        selected = 0;
        achSelection = -1;
        gamepadFlag = true;
    }
}

// Leaves action untouched: closing reports no choice, whereas the continue button reports
// ACTION_CONTINUE through OnButton.
void GameMenu::Close()
{
    PlayUiSound("ui/map/window_close");
    FocusWindow::Close();
    Log("Escape menu: closed\n");
}

void GameMenu::LayoutButtons()
{
    // Starting from 175 on each layout lets the width shrink again after a change of language. The
    // widest label sets it: a preferred width of 190 gives 210, while 150 would give 170 and so
    // stays at 175.
    buttonWidth = 175;
    for (TamselButton* b : buttonList) {
        b->SetFont(12);
        buttonWidth = std::max(buttonWidth, b->GetPreferredWidth() + 20);
    }
    // A second pass is needed because the shared width is known only after all the labels are
    // measured.
    for (TamselButton* b : buttonList) {
        b->hitRect.w = buttonWidth;
        b->hitRect.h = buttonHeight;
        b->SetTextOffset(0, 0);
    }
}

// Widens the panel to fit the longest of the four section titles. The 100 added to a title leaves
// room for the rules that DrawSectionTitle puts on both sides of it.
void GameMenu::MeasureInfoPanel()
{
    titleSize = 12;
    infoWidth = 275;
    for (const char* id : {"Game_Menu_Squad_Achievements_Title", "Game_Menu_Island_Progress_Title", "Game_Menu_Difficulty_Title",
                           "Game_Menu_Timeline_Playtime_Title"})
        infoWidth = std::max(infoWidth, TextWidth(12, GetText(id)) + 100);
}

// Draws a title with a rule on either side, 25 in from the panel's edges. With infoWidth 300 and a
// title 200 wide, each rule is (300 - 200 - 70) / 2 = 15 long and ends 10 short of the text.
// Relies on infoWidth and titleSize from MeasureInfoPanel.
void GameMenu::DrawSectionTitle(const std::string& text, int x, int y)
{
    const int w = infoWidth;
    const int t = TextWidth(titleSize, text);
    const int length = (w - t - 70) / 2;
    Line(x - w / 2 + 25, y, x - w / 2 + 25 + length, y, COLOR_BLUE_LIGHT);
    Line(x + w / 2 - 25 - length, y, x + w / 2 - 25, y, COLOR_BLUE_LIGHT);
    DrawTextCentered(titleSize, x, y - 7, text, COLOR_BLUE_LIGHT);
}

void GameMenu::Layout()
{
    // Both widths must be settled first, as the boxes below are computed from them.
    LayoutButtons();
    MeasureInfoPanel();
    const Rect2D e = escapeBox.GetRect();
    const Rect2D i = infoBoxHandle.GetRect();
    const int menuWidth = buttonWidth + 150;
    // Centres the two boxes and the gap of 25 as one group. On a screen 1280 wide with the
    // smallest widths, the group is 325 + 25 + 275 = 625, so the menu box starts at 640 - 312 =
    // 328 and the information box at 678.
    const int menuX = ScreenSizeX() / 2 - (menuWidth + 25 + infoWidth) / 2;
    menuBox = Rect2D(menuX, e.y, menuWidth, e.h);
    infoBox = Rect2D(menuX + menuWidth + 25, i.y, infoWidth, i.h);
    if (editorMode) {
        // The editor's menu has no run to tell about: its box stands alone in the middle, as
        // tall as its two buttons need.
        int bottom = e.y;
        for (TamselButton* b : buttonList)
            bottom = std::max(bottom, b->GetPosition().y + buttonHeight);
        menuBox = Rect2D(ScreenSizeX() / 2 - menuWidth / 2, e.y, menuWidth, bottom - e.y + 30);
        infoBox = Rect2D(0, 0, 0, 0);
    }
    // Only x is replaced; each button keeps the y it already has, so laying out again on every
    // frame does not make the buttons drift.
    for (TamselButton* b : buttonList)
        b->SetPosition(menuBox.x + menuBox.w / 2 - buttonWidth / 2, b->GetPosition().y);
}

Rect2D GameMenu::DifficultyBox() const
{
    const int L = infoBox.x + infoBox.w / 2 - 104;
    const int Y0 = infoBox.y + 65;
    // This language gets 20 more on each side, 248 in place of 208, so the box stays centred in
    // the panel.
    if (currentLanguage == 8)
        return Rect2D(L - 20, Y0 + 360, 248, 65);
    return Rect2D(L, Y0 + 360, 208, 65);
}

// Measures the highlighted tooltip first, because the place depends on its width. A highlighted
// victory box overrides a coin, and with nothing highlighted the size stays zero.
Point GameMenu::CoinTooltipPlace(int top)
{
    Rect2D size(0, 0, 0, 0);
    for (AchButton& coin : achievementPanel.buttons)
        if (coin.IsHighlighted() && coin.hasTitle)
            size = MeasureTooltip(0, coin.GetTooltipBody(achievementPanel.displayMode), coin.GetTooltipTitle());
    if (achievementPanel.victoryBox.IsHighlighted())
        size = MeasureTooltip(0, achievementPanel.victoryText, GetText("Hangar_Island_Victory_Title"));
    const int right = infoBox.x + infoBox.w + 10;
    // With the information box ending at 953 on a screen 1280 wide, right is 963: a tooltip 300
    // wide ends at 1263, within the limit of 1270, and stands beside the box. One 320 wide would
    // end at 1283 and goes below the coins instead.
    if (right + size.w <= ScreenSizeX() - 10)
        return Point(right, top - 25);
    // Centred on the box, then pushed left off the right margin. The left margin of 10 is applied
    // last, so it wins when the tooltip is too wide for both.
    const int x = std::max(10, std::min(infoBox.x + (infoBox.w - size.w) / 2, ScreenSizeX() - 10 - size.w));
    return Point(x, top + 125);
}

Point GameMenu::DifficultyTooltipPlace() const
{
    // The tooltip ends 25 left of the difficulty box, 200 above it. A wide one (right-to-left
    // texts, large text) would grow from there over the menu's buttons: it then stands right of
    // the information box where the screen has room, else just right of the menu box.
    const Rect2D d = DifficultyBox();
    const Rect2D size = MeasureTooltip(0, DifficultyTooltip(), GetText("NewGame_Settings"));
    const int top = d.y - 200;
    const int left = d.x - 25 - size.w;
    bool coversAButton = false;
    for (TamselButton* b : buttonList) {
        const Point at = b->GetPosition();
        // Two rectangles overlap when they do so on both axes; edges that merely touch do not
        // count as covering. Hidden height matters too, so a wide tooltip that passes above or
        // below the buttons keeps its first place.
        coversAButton = coversAButton || (left < at.x + buttonWidth && left + size.w > at.x && top < at.y + buttonHeight &&
                                          top + size.h > at.y);
    }
    if (!coversAButton)
        return Point(left, top);
    const int right = infoBox.x + infoBox.w + 10;
    if (right + size.w <= ScreenSizeX() - 10)
        return Point(right, top);
    // The last resort is not checked against the screen's width and may lie over the information
    // box, but it starts clear of the menu box.
    return Point(menuBox.x + menuBox.w + 10, top);
}

std::string GameMenu::DifficultyTooltip() const
{
    const int difficulty = GetDifficulty();
    // Difficulties 0, 2 and 3 have keys of their own and any other value reads as normal; 3, for
    // example, looks up TipText_HangarUnfair.
    const char* key = difficulty == 0 ? "HangarEasy" : difficulty == 2 ? "HangarHard" : difficulty == 3 ? "HangarUnfair" : "HangarNormal";
    std::string body = GetText(std::string("TipText_") + key) + "\n\n";
    if (!ExtraContent())
        return body + GetText("Menu_NoNewContent");
    body += GetText("Menu_NewContent") + " ";
    std::vector<std::string> things;
    if (GetSetting("new_missions", 0) == 1)
        things.push_back(GetText("Toggle_NewMissions"));
    if (GetSetting("new_enemies", 0) == 1)
        things.push_back(GetText("Toggle_NewEnemies"));
    if (GetSetting("new_equip", 0) == 1)
        things.push_back(GetText("Toggle_NewEquipment"));
    // The number of names picks the wording: one is appended as it is, two or three are filled
    // into a translated phrase, in the order they were collected above.
    if (things.size() == 1)
        body += things[0];
    else if (things.size() == 2)
        body += GetText("Menu_NewTwoThings", things[0], things[1]);
    else if (things.size() == 3)
        body += GetText("Menu_NewThreeThings", things[0], things[1], things[2]);
    return body;
}

void GameMenu::Render()
{
    // Comes before any drawing, since everything below reads menuBox, infoBox and the button
    // places.
    Layout();
    // gamepadFlag still holds the previous frame's device here, so a switch between mouse and
    // controller drops the chosen coin.
    if (IsGamepad() != gamepadFlag)
        achSelection = -1;
    // MouseMove can leave selected at -1, and a controller would then have no button to act on.
    if (IsGamepad() && selected == -1)
        selected = 0;
    // Adds half the frame delta, so a delta of 0.1 raises fade by 0.05. The cap at 1 holds the
    // dimming at an opacity of 0.85.
    fade = std::min(1.0f, fade + g_fFrameDelta / 16.0f * 8.0f);
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, fade * 0.85f));

    DrawUiBorder(menuBox);
    DrawTooltipBox(menuBox);
    const TextSize title =
        DrawTextCentered(FONT_TITLE, menuBox.x + menuBox.w / 2, menuBox.y + 20, GetText("Escape_Title"), COLOR_WHITE);
    // The line stays under the title as drawn: Thai and Chinese titles reach lower than the
    // script's line, which would run through their glyphs.
    const int lineY = std::max(escapeLine.GetFirstPoint().y, menuBox.y + 20 + static_cast<int>(title.y) + 3);
    Line(menuBox.x + 100, lineY, menuBox.x + menuBox.w - 100, lineY, COLOR_BLUE_LIGHT);
    if (!editorMode) {
        const int abandonY = abandonLine.GetFirstPoint().y;
        Line(menuBox.x + 100, abandonY, menuBox.x + menuBox.w - 100, abandonY, COLOR_BLUE_LIGHT);
    }

    if (!editorMode) {
        DrawUiBorder(infoBox);
        DrawTooltipBox(infoBox);
        const int C = infoBox.x + infoBox.w / 2;
        const int Y0 = infoBox.y + 65;
        const int L = C - 104;
        DrawSectionTitle(GetText("Game_Menu_Island_Progress_Title"), C, Y0 + 150);
        // The extra width is split over both sides of the frame, and the right column moves out by
        // half of it: 12 gives a frame 220 wide from L - 6 with that column at L + 156, 32 gives
        // 240 from L - 16 with it at L + 166.
        const int e = currentLanguage == 11 ? 32 : 12;
        DrawUiBorder(L - e / 2, Y0 + 175, 208 + e, 45);
        for (int k = 0; k < 4; ++k) {
            // A list shorter than four is allowed: islands past its end are shown as not secured.
            const bool secured = k < static_cast<int>(islandsSecured.size()) && islandsSecured[k];
            // The names fill the left column first, then the right: k = 2 lands at the top right,
            // k = 3 below it.
            const int x = k < 2 ? L + 50 : L + 150 + e / 2;
            const int y = Y0 + 181 + (k % 2) * 20;
            DrawTextCentered(FONT_BOLD, x, y, GetText(kIslandNames[k]), secured ? kSecured : kNotSecured);
        }
        DrawUiBorder(L, Y0 + 270, 208, 45);
        DrawSectionTitle(GetText("Game_Menu_Timeline_Playtime_Title"), C, Y0 + 250);
        // The size is fitted to a fixed sample time rather than the real one, so it does not vary
        // with the run's play time. It is capped at 18 whatever the fit returns.
        const int timeSize = std::min(18, FitFontSize(18, FormatTimeString(201355.0f, true), 198));
        DrawTextCenteredBoth(timeSize, L + 112, Y0 + 297, FormatTimeString(playTime, true), COLOR_WHITE);

        const Rect2D d = DifficultyBox();
        DrawUiBorder(d);
        const Point& p = lastPointer;
        const bool overDifficulty = p.x > d.x && p.x < d.x + d.w && p.y > d.y && p.y < d.y + d.h;
        if (overDifficulty)
            DrawRectOutline(d.x, d.y, d.w, d.h, 2, kHover);
        const std::string difficulty = GetCurrentDifficultyTextKey();
        // A name wider than the plain box of 208 takes the smaller font and starts 4 lower.
        const bool smaller = TextWidth(18, difficulty) > 208 || currentLanguage == 15;
        const int nameY = d.y + (smaller ? 13 : 9);
        const TextSize name = DrawTextCentered(smaller ? FONT_LARGE : FONT_TITLE, d.x + d.w / 2 + 3, nameY, difficulty, COLOR_WHITE);
        // Below the name as drawn: a taller script's name would touch the content line.
        const int contentY = std::max(d.y + 40, nameY + static_cast<int>(name.y) + 2);
        if (ExtraContent())
            DrawTextCentered(FONT_BOLD, d.x + d.w / 2 + 3, contentY, GetText("Game_Menu_Extra_Content"), kExtra);
        else
            DrawTextCentered(FONT_BOLD, d.x + d.w / 2 + 3, contentY, GetText("Game_Menu_Base_Content"), kBase);
        DrawSectionTitle(GetText("Game_Menu_Difficulty_Title"), C, Y0 + 340);

        for (int b = 0; b < static_cast<int>(buttonList.size()); ++b) {
            // The selection mark is for the controller alone, and moves off the buttons while a
            // coin is chosen.
            buttonList[b]->SetSelected(IsGamepad() && b == selected && achSelection == -1);
            buttonList[b]->Render();
        }
        DrawSectionTitle(GetText("Game_Menu_Squad_Achievements_Title"), C, Y0 - 30);
        // The panel's highlight is handed over when it changes: handing it over forgets which
        // coin the pointer rests on, and doing that every frame would never let a coin's tooltip
        // show to the mouse.
        const int highlighted = achSelection == -1 ? -1 : 2 - achSelection;
        if (achievementPanel.selection != highlighted)
            achievementPanel.SetSelection(highlighted);
        achievementPanel.Render(L, Y0, 3);
        achievementPanel.RenderVictories(L, Y0 + 90);
        // The stretched layout and the large font have no room beside the coins: a tooltip from
        // (L - 50, Y0 - 25) hid the coin under the pointer, and one right-aligned left of the
        // coins hid the menu's title and top buttons. It stands right of the information box
        // where the screen has room for it, else under the victories, over the box's lower part.
        if (IsStretched() || IsLargeFont()) {
            const Point at = CoinTooltipPlace(Y0);
            achievementPanel.RenderTooltips(at.x, at.y, false);
        } else {
            achievementPanel.RenderTooltips(L + 250, Y0 + 90, false);
        }
        // Drawn after the buttons and the coins, so that the tooltip lies over them.
        if (overDifficulty) {
            const Point at = DifficultyTooltipPlace();
            DrawTooltip(0, at.x, at.y, DifficultyTooltip(), GetText("NewGame_Settings"), COLOR_WHITE);
        }
    } else {
        for (int b = 0; b < static_cast<int>(buttonList.size()); ++b) {
            buttonList[b]->SetSelected(IsGamepad() && b == selected);
            buttonList[b]->Render();
        }
    }

    // The achievements window and the abandon question stand over the menu and take the
    // controller with hint rows of their own: the menu's row would read through their dimming.
    if (IsGamepad() && !achScreen.open && !confirm.open) {
        const Rect2D e = escapeBox.GetRect();
        GamepadHintList hints = {GamepadHint(0, GetText("Gamepad_Confirm")), GamepadHint(1, GetText("Gamepad_Close")),
                                 GamepadHint(18, GetText("Gamepad_Examine_Achievements"))};
        DrawGamepadHints(false, 12, hints, e.x + e.w, e.y + e.h + 25);
    }
    TamselButton* abandon = allButtons[ACTION_ABANDON].get();
    if (!editorMode && abandon->IsHovered() && !confirm.open && !IsTouch()) {
        const Point ap = abandon->GetPosition();
        DrawTooltipByKey(ap.x + 225, ap.y, "Abandon");
    }
    if (confirm.open) {
        confirm.Render();
        // The question's answer is collected here, on the frame after it was given or later, and
        // not in the input handlers. Setting it back to pending keeps one answer from being acted
        // on twice.
        if (confirm.answer == ConfirmBox::ANSWER_YES) {
            action = ACTION_ABANDON;
            PlayUiSound("/ui/battle/abandon_timeline_confirm");
            confirm.answer = ConfirmBox::ANSWER_PENDING;
            confirm.Close();
        } else if (confirm.answer == ConfirmBox::ANSWER_NO) {
            confirm.answer = ConfirmBox::ANSWER_PENDING;
            confirm.Close();
        }
    }
    if (achScreen.open)
        achScreen.Render();
    // Must stay at the end: the next frame compares against it to notice a change of device.
    gamepadFlag = IsGamepad();
}

// Acts on the selected button unless a coin is chosen. Abandon and achievements open their own
// overlays and leave action alone; the rest hand their number over at once. With nothing selected,
// ActionOf gives -1 and action becomes -1.
void GameMenu::OnButton()
{
    if (achSelection != -1)
        return;
    const int a = ActionOf(selected);
    if (a == ACTION_ABANDON) {
        // An answer left from an earlier question would be taken by the next Render as the reply
        // to this one.
        confirm.answer = ConfirmBox::ANSWER_PENDING;
        confirm.Ask(false, true, "Abandon_Confirm");
        PlayUiSound("/ui/battle/abandon_timeline_warning");
    } else if (a == ACTION_ACHIEVEMENTS) {
        achScreen.Show(0);
    } else {
        action = a;
    }
}

void GameMenu::MouseMove(int x, int y)
{
    lastPointer = Point(x, y);
    if (achScreen.open) {
        achScreen.MouseMove(x, y);
        // The menu underneath is given a point off the screen, so its buttons and coins lose their
        // highlight while an overlay has the pointer.
        x = y = -1;
    } else if (confirm.open) {
        confirm.MouseMove(x, y);
        x = y = -1;
    }
    achievementPanel.MouseMove(x, y);
    // Rebuilt from the hover state on each move, so leaving the buttons clears the choice.
    selected = -1;
    for (int b = 0; b < static_cast<int>(buttonList.size()); ++b) {
        buttonList[b]->MouseMove(x, y, false);
        if (buttonList[b]->IsHovered())
            selected = b;
    }
}

void GameMenu::MouseButton(int actionCode, int button)
{
    if (button != MOUSE_LEFT)
        return;
    if (achScreen.open) {
        achScreen.MouseButton(actionCode, button);
    } else if (confirm.open) {
        confirm.MouseButton(actionCode, button);
    } else if (const int hit = FeedMouseButtonList(buttonList, actionCode, button); hit != -1) {
        // A menu button acts on the release over the button that was pressed.
        selected = hit;
        OnButton();
    } else if (actionCode == INPUT_PRESSED) {
        const Point p = GetMousePosition();
        // A press on the box's very edge counts as outside. The gap between the two boxes is
        // outside as well, so a press there closes the menu.
        const bool inMenu = p.x > menuBox.x && p.x < menuBox.x + menuBox.w && p.y > menuBox.y && p.y < menuBox.y + menuBox.h;
        // The editor's menu has an empty information box, so it is left out of the test.
        const bool inInfo = !editorMode && p.x > infoBox.x && p.x < infoBox.x + infoBox.w && p.y > infoBox.y &&
                            p.y < infoBox.y + infoBox.h;
        if (!inMenu && !inInfo && open)
            Close();
    }
    // Nothing stays lit after a click until the pointer moves again.
    if (actionCode == INPUT_RELEASED)
        for (TamselButton* b : buttonList)
            b->MouseMove(-1, -1, true);
}

// Overlays receive presses and releases alike, while the menu itself acts on presses and ignores
// releases.
void GameMenu::ControllerButton(int state, int button)
{
    if (achScreen.open) {
        achScreen.ControllerButton(state, button);
        return;
    }
    if (confirm.open) {
        confirm.ControllerButton(state, button);
        return;
    }
    if (state == INPUT_RELEASED)
        return;
    const int last = static_cast<int>(buttonList.size()) - 1;
    switch (button) {
    case 1:
    case 6: Close(); break;
    case 0: OnButton(); break;
    case 19:
    case 20:
        if (achSelection == -1) {
            // The choice stops at both ends instead of wrapping round. From -1, either direction
            // lands on 0. Clamping needs a list that is not empty, which Show guarantees.
            const int next = std::clamp(selected + (button == 20 ? 1 : -1), 0, last);
            if (next != selected) {
                selected = next;
                PlayUiSound("/ui/general/highlight_button");
            }
        }
        break;
    case 22:
        // achSelection runs from -1 to 2, one value for each of the three coins and -1 for the
        // buttons. The editor's menu draws no coins, so it stays out.
        if (!editorMode && achSelection < 2) {
            ++achSelection;
            PlayUiSound("/ui/general/highlight_button");
        }
        break;
    case 21:
        // Stepping back from 0 to -1 returns the controller to the button list, where up, down and
        // confirm work again.
        if (achSelection > -1) {
            --achSelection;
            PlayUiSound("/ui/general/highlight_button");
        }
        break;
    default: break;
    }
}

void GameMenu::Key(int state, int key)
{
    if (achScreen.open) {
        achScreen.Key(state, key);
        return;
    }
    // Escape, or the back key of a phone, closes one layer at a time: the question if it is open,
    // otherwise the menu. Closing the question this way gives no answer, so the run goes on.
    if (state == INPUT_PRESSED && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
        if (confirm.open)
            confirm.Close();
        else
            Close();
    } else if (confirm.open) {
        // Return answers the abandon question yes, as it answers every other question.
        confirm.Key(state, key);
    }
}
