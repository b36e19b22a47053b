/*
 * Runs the options window: toggles, sliders and buttons in three columns, bound to the settings
 * store and, for the tutorial tips, to the current profile. Each drawn frame lays the controls out
 * again, re-reads what they show and writes the sliders' values back, so a change works while the
 * window is still open. Input goes to an open child window first, then to the key-binding page if
 * the handler knows it, then to the controls. Opening notes the board scale in force; closing
 * compares against it, reloads the layout if it changed and saves the settings.
 */
#include "game/menus/OptionsMenu.h"

#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/SoundControl.h"
#include "engine/core/CApp.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/hud/SharedDrawing.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {
const GL_Color kGray(125, 125, 125, 1.0f);
// The game events the application acts on: reload the layout, restore the window.
constexpr int EVENT_RELOAD_LAYOUT = 10;
constexpr int EVENT_RESTORE_WINDOW = 35;

void Line(int x1, int y1, int x2, int y2, int width, const GL_Color& colour)
{
    DrawLineInt(Vec2(static_cast<float>(x1), static_cast<float>(y1)), Vec2(static_cast<float>(x2), static_cast<float>(y2)), width, colour);
}
}  // namespace

// Asked of the window, not of the virtual screen: in stretched mode a 16:9 window draws on a
// 1280-wide canvas, and a test of the canvas would grey the toggle out exactly when the player
// wants to switch stretched mode off again.
bool IsStretchAvailable() { return CanStretchScreen(); }

void ClearFontStyleCache() { FontControl::ClearStyleCache(); }

void CycleGamepadImage() { CycleGamepadImageSetting(); }

std::string GetDpadModeText() { return GetDpadSelectModeText(); }

bool IsFullscreen() { return IsFullscreenOn(); }

OptionsMenu::OptionsMenu(ActiveLua& env) : lua(&env)
{
    silent = true;
    // The order is relied on elsewhere: entries 0 to 6 form the left column, 7 to 13 the middle
    // one and 14 to 21 the right one. Layout, the highlight bar in Render and the steps in
    // MoveCursor all count on these indexes, so a control added or moved here needs all three
    // adapted.
    items = {&speedSlider,      &tipsToggle,     &confirmToggle,  &gridToggle,      &timerToggle,  &largeToggle,
             &languageButton,   &fullscreenToggle, &stretchToggle, &limitToggle,    &colorblindToggle,
             &shakeToggle,      &resetButton,    &scaleButton,    &joystickSlider,  &dpadButton,   &rumbleToggle,
             &snapToggle,       &glyphButton,    &soundSlider,    &musicSlider,     &muteToggle};
    // Binding reads each key with 0: a missing key is entered, so the settings file holds them all.
    fullscreenToggle.SetSetting("fullscreen");
    limitToggle.SetSetting("no_limit");
    gridToggle.SetSetting("grid");
    shakeToggle.SetSetting("disable_shake");
    stretchToggle.SetSetting("stretched");
    timerToggle.SetSetting("timer_ui");
    colorblindToggle.SetSetting("colorblind");
    largeToggle.SetSetting("large_font");
    largeTvToggle.SetSetting("large_font_tv");
    largeHandheldToggle.SetSetting("large_font_handheld");
    confirmToggle.SetSetting("no_confirm");
    snapToggle.SetSetting("snap_none");
    rumbleToggle.SetSetting("rumble");
    for (OptionsItem* item : items) {
        item->SetWidth(200);
        item->SetHeight(20);
        item->SetTextWidth(200);
    }
    // These two widths differ from the common 200 and must come after the loop, which would
    // overwrite them.
    resetButton.SetTextWidth(220);
    muteToggle.SetTextWidth(180);
    for (ToggleBox* t : {&fullscreenToggle, &limitToggle, &gridToggle, &shakeToggle, &stretchToggle, &timerToggle,
                         &colorblindToggle, &largeToggle, &tipsToggle, &muteToggle, &confirmToggle, &snapToggle,
                         &rumbleToggle})
        t->centred = false;
    scaleButton.style = 1;
    glyphButton.style = 1;
    dpadButton.style = 2;
    resetButton.hoverSoundWhenDisabled = true;
    // The script buttons may come without a label; the window names its own doors.
    if (languageButton.textKey.empty())
        languageButton.SetText("Options_Language");
    if (hotkeysButton.textKey.empty())
        hotkeysButton.SetText("Options_Hotkeys");
    if (resetButton.textKey.empty())
        resetButton.SetText("Options_DefaultRes");
    if (hdrButton.textKey.empty())
        hdrButton.SetText("Options_Brightness");
    // Two buttons for each hotkey, created without a label.
    for (int i = 0; i < 2 * HOTKEY_COUNT; ++i)
        keyButtons.push_back(std::make_unique<TamselButton>(std::string()));
    ReadSliders();
}

OptionsMenu::~OptionsMenu() = default;

// Settings keep whole thousandths while sliders work with fractions: a stored 500 becomes 0.5. A
// missing volume counts as full (1000), a missing speed or sensitivity as the middle (500). Values
// are set directly here, so the handles have to be placed from them afterwards.
void OptionsMenu::ReadSliders()
{
    soundSlider.value = GetSetting("sound_volume", 1000) / 1000.0f;
    musicSlider.value = GetSetting("music_volume", 1000) / 1000.0f;
    speedSlider.value = GetSetting("speed", 500) / 1000.0f;
    joystickSlider.value = GetSetting("joystick", 500) / 1000.0f;
    for (SlideBar* s : Sliders())
        s->PlaceHandleFromValue();
}

// At most one child is reported, the language menu before the calibration window. Render tests
// them in the same order, so the window that is drawn is also the one that gets the input.
FocusWindow* OptionsMenu::GetOpenChild()
{
    if (languageMenu.open)
        return &languageMenu;
    if (hdrSettings.open)
        return &hdrSettings;
    return nullptr;
}

void OptionsMenu::Open()
{
    FocusWindow::Open();
    PlayUiSound("ui/general/pause");
    Log("Options: opened\n");
    hotkeyPageOpen = false;
    captureIndex = -1;
    // The scale really in force: the wish from the settings, capped by what the screen allows.
    // Close works out the same figure again to see whether anything visible changed.
    openScale = std::min(GetSetting("max_scale", 5), GetDefaultScale());
    // The uncapped wish, which the scale button changes. It stays in this field until Close stores
    // it.
    chosenScale = GetSetting("max_scale", 0);
    // The settings may have changed since the constructor read them, and Render writes the
    // sliders' values back every frame, so stale values would overwrite the newer ones.
    ReadSliders();
}

void OptionsMenu::Close()
{
    // With the key-binding page up, closing only steps back to the options and drops a key capture
    // in progress; nothing is saved until the window itself closes.
    if (hotkeyPageOpen) {
        hotkeyPageOpen = false;
        captureIndex = -1;
        PlayUiSound("ui/map/window_close");
        return;
    }
    SetSetting("max_scale", chosenScale);
    // Compares capped scales, not wishes. If the screen allows 3, going from 5 to 4 gives 3 both
    // times and no reload; going from 5 to 2 gives 2 against 3, so the image script runs again and
    // the layout reload is requested.
    if (std::min(GetSetting("max_scale", 5), GetDefaultScale()) != openScale) {
        lua->LoadAndRunFile(false, GetWorkingDir() + "scripts/images.lua");
        AddGameEvent(EVENT_RELOAD_LAYOUT);
    }
    SaveSettings();
    PlayUiSound("ui/map/window_close");
    FocusWindow::Close();
    Log("Options: closed, settings saved\n");
}

// Brings the controls in line with the stored state. Layout calls it on every drawn frame, so a
// toggle whose flip was not stored jumps back at the next frame. The column argument is the
// column's width in pixels.
void OptionsMenu::RefreshState(int column)
{
    soundCaptionColour = GetSetting("mute", 0) != 0 ? kGray : COLOR_WHITE;
    hdrButton.SetEnabled(false);
    stretchToggle.enabled = IsStretchAvailable();
    for (OptionsItem* item : items)
        if (ToggleBox* t = dynamic_cast<ToggleBox*>(item))
            t->mirrorWidth = column - 100;
    // The tips and mute toggles are left out because the constructor binds them to no setting;
    // they are filled in by hand below.
    for (ToggleBox* t : {&fullscreenToggle, &limitToggle, &gridToggle, &shakeToggle, &stretchToggle, &timerToggle,
                         &colorblindToggle, &largeToggle, &confirmToggle, &snapToggle, &rumbleToggle})
        t->RefreshFromSetting();
    Profile* profile = GetProfile("");
    // The profile stores the opposite of what the toggle shows: hide_tutorials true means
    // unchecked. Without a profile the toggle shows checked.
    tipsToggle.checked = profile ? !profile->hide_tutorials : true;
    muteToggle.checked = GetSetting("mute", 0) == 1;
    const bool unmuted = GetSetting("mute", 0) == 0;
    soundSlider.enabled = unmuted;
    musicSlider.enabled = unmuted;
    // Nothing to reset in a 1280 by 720 window, so the button is off exactly then. MoveCursor has
    // to step over it in that case.
    resetButton.SetEnabled(IsFullscreen() || ScreenSizeX() != 1280 || ScreenSizeY() != 720);
}

// Places the window and its controls for this frame. Mouse and touch handling use the positions
// left by the last drawn frame, so this has to run before the controls are drawn.
void OptionsMenu::Layout()
{
    const Rect2D box = optionsBox.GetRect();
    const int w = static_cast<int>(box.w * 1.5f);
    // One and a half times the box's width, centred across the screen: a box 600 wide gives a
    // window 900 wide with columns of 300, starting at x 190 on a 1280 screen.
    windowRect = Rect2D(ScreenSizeX() / 2 - w / 2, box.y - 5, w, box.h);
    const int c = w / 3;
    RefreshState(c);
    // These three labels are made texts, not text ids: the buttons carry none and the window
    // writes the label over them.
    scaleLabel = GetText("Button_Options_Scale", std::to_string(chosenScale) + "x");
    glyphLabel = GetText("Gamepad_Type", GetGamepadImageSet(true));
    dpadLabel = " " + GetText("Gamepad_Mode", GetDpadModeText());
    for (TamselButton* b : {&scaleButton, &glyphButton, &dpadButton})
        b->SetText("");

    int x = windowRect.x + 45;
    int y = windowRect.y + 70;
    // A first pass puts each item in its column, 58 apart in the first two and 47 in the third,
    // going back to the top after the language and scale buttons. Several buttons are then moved
    // by the lines below the loop, relative to a neighbour.
    for (int i = 0; i < ITEM_COUNT; ++i) {
        items[i]->SetPosition(x, y);
        y += i < 13 ? 58 : 47;
        if (i == ITEM_LANGUAGE || i == ITEM_SCALE) {
            x += 300;
            y = windowRect.y + 70;
        }
        // Makes room for the sound heading at 295 below the window's top. Snap stands at 211, so
        // the sound slider, two steps on, comes to 211 + 47 + 40 + 47 = 345 instead of 305.
        if (i == ITEM_SNAP)
            y += 40;
        if (i == ITEM_SOUND)
            y += 10;
    }
    const Point rumble = rumbleToggle.GetPosition();
    // From here on buttons hang on controls placed before them, and the order matters: reset
    // follows shake, scale follows reset, hotkeys follows language. Reading a position before it
    // is set would give last frame's place.
    dpadButton.SetPosition(rumble.x + 7, rumble.y - 50);
    const Point shake = shakeToggle.GetPosition();
    resetButton.SetPosition(shake.x - 10, shake.y + 50);
    const Point reset = resetButton.GetPosition();
    scaleButton.SetPosition(reset.x, reset.y + resetButton.GetPreferredHeight() + 25);
    // The board-scale button's label is drawn over it rather than held by it: its height as labelled.
    const int scaleWidth = scaleButton.textWidth > 0 ? scaleButton.textWidth : kNoWrap;
    const int scaleHeight = static_cast<int>(GetTextSizeForStyle(scaleButton.textSize, scaleWidth, scaleLabel).y + 25.0f);
    hdrButton.SetPosition(reset.x + 50, reset.y + scaleHeight + 55);
    const Point large = largeToggle.GetPosition();
    languageButton.hitRect.h = 35;
    languageButton.SetPosition(large.x - 20, large.y + 50);
    hotkeysButton.hitRect.h = 35;
    const Point language = languageButton.GetPosition();
    hotkeysButton.SetPosition(language.x, language.y + 50);
    const Point snap = snapToggle.GetPosition();
    glyphButton.SetPosition(snap.x + 7, snap.y + 40);
}

void OptionsMenu::Render()
{
    if (languageMenu.open) {
        languageMenu.Render();
        return;
    }
    if (hdrSettings.open) {
        hdrSettings.Render();
        return;
    }
    if (hotkeyPageOpen) {
        RenderHotkeys();
        return;
    }
    // The cursor exists only for the gamepad. Switching to it selects the first item; any other
    // input sets -1, which matches no item in the loop below.
    cursor = IsGamepad() ? std::max(cursor, 0) : -1;
    // The window's height is in real pixels and is divided by the screen scale to get drawing
    // units: 1440 pixels at scale 2 give 720.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(g_WindowHeight) / GetScreenScale(),
             GL_Color(0, 0, 0, 0.85f));
    Layout();
    const Rect2D& r = windowRect;
    const int c = r.w / 3;
    DrawUiWindow(0, 0, 0, Rect2D(r.x, r.y - 10, r.w, r.h), GetText("Options_Title"), "");
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(r);
    DrawHeaderTag(GetText("Gameplay_Title"), r.x + 2, r.y + 2, 12, c - 2, false);
    DrawHeaderTag(GetText("Video_Title"), r.x + c + 1, r.y + 2, 12, c, false);
    DrawHeaderTag(GetText("Gamepad_Title"), r.x + 2 * c + 1, r.y + 2, 12, c - 2, false);
    DrawHeaderTag(GetText("Sound_Title"), r.x + 2 * c, r.y + 295, 12, c, false);
    Line(r.x + c, r.y, r.x + c, r.y + r.h, 2, COLOR_BLUE_LIGHT);
    Line(r.x + 2 * c, r.y, r.x + 2 * c, r.y + r.h, 2, COLOR_BLUE_LIGHT);
    Line(r.x + 2 * c, r.y + 295, r.x + 3 * c, r.y + 295, 2, COLOR_BLUE_LIGHT);

    // Applied on every frame rather than on release, so a dragged slider is heard or felt at once.
    // The settings reach the file only when Close saves them.
    SetSoundVolume(soundSlider.value);
    SetMusicVolume(musicSlider.value);
    SetSetting("speed", static_cast<int>(speedSlider.value * 1000.0f));
    SetSetting("joystick", static_cast<int>(joystickSlider.value * 1000.0f));

    for (int i = 0; i < ITEM_COUNT; ++i) {
        OptionsItem* item = items[i];
        item->SetSelected(i == cursor);
        if (IsGamepad() && item->IsHighlighted() && item->IsSelectable()) {
            // The column of item i, so that the bar fills that column from edge to edge. It is
            // centred on a row 25 high: an item 20 high gets its bar 2 pixels lower.
            const int k = i <= 6 ? 0 : (i <= 13 ? 1 : 2);
            const Point p = item->GetPosition();
            DrawRect(static_cast<float>(r.x + 1 + k * c), static_cast<float>(p.y + (25 - item->GetHeight()) / 2),
                     static_cast<float>(c - 2), static_cast<float>(item->GetHeight()), GL_Color(108, 99, 68, 1.0f));
        }
        item->Render();
    }
    for (const auto& labelled : {std::make_pair(&scaleButton, &scaleLabel), std::make_pair(&glyphButton, &glyphLabel),
                                 std::make_pair(&dpadButton, &dpadLabel)}) {
        const Rect2D b = labelled.first->GetRect();
        // Leaves 30 pixels for the pad picture drawn afterwards: on a button 200 wide the label is
        // centred at 115 instead of 100.
        const int left = labelled.first == &dpadButton ? 30 : 0;
        DrawTextCenteredBoth(FONT_BOLD, b.x + left + (b.w - left) / 2, b.y + b.h / 2, *labelled.second,
                             labelled.first->IsEnabled() ? COLOR_WHITE : kGray);
    }
    const Point dpad = dpadButton.GetPosition();
    DrawImageAt("gamepad/" + GetGamepadImageSet(false) + "/button_dpad.png", dpad.x + 2, dpad.y + 2, COLOR_WHITE);
    for (SlideBar* s : {&joystickSlider, &speedSlider, &soundSlider, &musicSlider}) {
        const Point p = s->GetPosition();
        const GL_Color& colour = (s == &soundSlider || s == &musicSlider) ? soundCaptionColour : COLOR_WHITE;
        const char* caption = s == &joystickSlider ? "Escape_Sensitivity"
                              : s == &speedSlider  ? "Escape_Speed"
                              : s == &soundSlider  ? "Escape_Sound"
                                                   : "Escape_Music";
        DrawTextCentered(FONT_BOLD, p.x + s->width / 2, p.y + 5, GetText(caption), colour);
    }
    if (GetInputMode() == INPUT_MOUSE)
        hotkeysButton.Render();
    // The calibration button stands below the board scale, always off: nothing opens the calibration
    // window from here.
    hdrButton.Render();
    if (!IsGamepad()) {
        doneButton.SetText("Stats_Done");
        const Rect2D done = doneButton.GetRect();
        doneButton.SetPosition(r.x + r.w - done.w, r.y + r.h - 1);
        doneButton.Render();
    } else {
        GamepadHintList hints;
        if (cursor >= 0 && cursor < ITEM_COUNT && items[cursor]->IsSlider()) {
            hints.Add(17, GetText("Gamepad_Modify"));
            // Back() is the hint just added, so this line has to follow its Add directly.
            hints.Back().altButton = 16;
        } else {
            hints.Add(0, GetText("Gamepad_Toggle"));
        }
        hints.Add(9, GetText("Gamepad_Info"));
        hints.Add(1, GetText("Gamepad_Close"));
        DrawGamepadHintsBelow(12, hints, r.x, r.y, r.w, r.h);
    }
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT);

    // No tooltip while a slider is dragged; it would cover the window being adjusted.
    for (SlideBar* s : Sliders())
        if (s->dragging)
            return;
    // Tooltips need a mouse, the held info button or a long touch; otherwise the selected item
    // would show one constantly.
    if (!(GetInputMode() == INPUT_MOUSE || infoHeld || IsTouchHold()))
        return;
    struct Tip {
        OptionsItem* item;
        std::string key;
    };
    const int dpadMode = GetSetting("dpad_select", 0);
    // A null item or an empty key switches an entry off: the speed tip on touch screens, and the
    // pad tip for a stored mode outside 0 to 2.
    const std::vector<Tip> tips = {
        {IsTouch() ? nullptr : &speedSlider, "CombatSpeed"},
        {&joystickSlider, "Sensitivity"},
        {&resetButton, "DefaultRes"},
        {&limitToggle, "Limit"},
        {&gridToggle, "Coords"},
        {&shakeToggle, "Shake"},
        {&dpadButton, dpadMode == 0 ? "DPAD_Quick" : dpadMode == 1 ? "DPAD_Tile" : dpadMode == 2 ? "DPAD_TileInvert" : ""},
        {&rumbleToggle, "Rumble"},
        {&snapToggle, "Snap"},
        {&scaleButton, "BoardScale"},
        {&glyphButton, "GamepadImage"},
        {&timerToggle, "Timer"},
        {&colorblindToggle, "Colorblind"},
        {&largeToggle, largeToggle.enabled ? "LargeFont" : "NoLargeFont"},
        {&stretchToggle, stretchToggle.enabled ? "Stretch" : "NoStretch"},
        {&confirmToggle, "Confirm"},
        {&tipsToggle, "TutorialTips"},
    };
    for (const Tip& tip : tips) {
        if (!tip.item || tip.key.empty() || !tip.item->IsHighlighted())
            continue;
        const Point p = tip.item->GetPosition();
        // The board-scale tip names the largest scale this screen allows.
        if (tip.item == &scaleButton)
            DrawTooltipBesideRect(Rect2D(p.x, p.y, 200, 25), false,
                                  GetText("TipText_BoardScale", std::to_string(GetDefaultScale()) + "x"),
                                  GetText("TipTitle_BoardScale"));
        else
            DrawTooltipByKeyBesideRect(Rect2D(p.x, p.y, 200, 25), false, tip.key);
    }
    if (GetSetting("mute", 0) != 0 && (musicSlider.IsHighlighted() || soundSlider.IsHighlighted())) {
        const Point p = LuaGetImageLoc(*lua, "escape_musicbar");
        DrawTooltipByKey(p.x + 220, p.y - 40, "AudioMuted");
    }
}

// The controller's confirm does both halves at once. The mouse splits them: toggles on the press,
// buttons on the release. ApplyButton ignores toggles and sliders.
void OptionsMenu::ApplyButtons()
{
    ApplyToggles();
    for (OptionsItem* item : items)
        if (item->IsHighlighted())
            ApplyButton(item);
}

void OptionsMenu::ApplyToggles()
{
    // Each item is asked whether it was activated; only those that say yes get the extra work
    // below. Toggles bound to a setting without side effects need no branch here.
    for (OptionsItem* item : items) {
        if (!item->Activate())
            continue;
        if (item == &muteToggle && SoundInitialised) {
            // The mute toggle has no bound setting, so the new state is the reverse of the stored
            // one: a stored 0 mutes everything.
            SetAllMuted(GetSetting("mute", 0) == 0);
        } else if (item == &largeToggle) {
            // The styles kept in the cache were looked up under the old font size setting.
            ClearFontStyleCache();
        } else if (item == &tipsToggle) {
            if (Profile* profile = GetProfile("")) {
                profile->hide_tutorials = !profile->hide_tutorials;
                // This flag belongs to the profile, so it is saved here; Close saves only the
                // settings.
                profile->Save();
            }
        }
    }
}

void OptionsMenu::ApplyButton(OptionsItem* item)
{
    if (item == &scaleButton) {
        // Counts down and wraps: 5, 4, 3, 2, then 5 again. An unset scale (0) also goes to 5.
        chosenScale -= 1;
        if (chosenScale < 2)
            chosenScale = 5;
    } else if (item == &resetButton) {
        // The setting is written before the event is queued, so that it already says windowed when
        // the application handles the event.
        SetSetting("fullscreen", 0);
        AddGameEvent(EVENT_RESTORE_WINDOW);
    } else if (item == &languageButton) {
        OpenLanguageMenu();
    } else if (item == &glyphButton) {
        CycleGamepadImage();
    } else if (item == &dpadButton) {
        // Goes round the three modes: 0, 1, 2 and back to 0.
        SetSetting("dpad_select", (GetSetting("dpad_select", 0) + 1) % 3);
    }
}

void OptionsMenu::OpenLanguageMenu()
{
    languageMenu.Open();
    PlayUiSound("ui/map/window_open");
}

void OptionsMenu::OpenHDRSettings()
{
    hdrSettings.Open();
    PlayUiSound("ui/map/window_open");
}

void OptionsMenu::MouseMove(int x, int y)
{
    if (FocusWindow* child = GetOpenChild()) {
        child->MouseMove(x, y);
        return;
    }
    if (hotkeyPageOpen) {
        // While a key is awaited the pointer is ignored, so the highlighting on the page stays as
        // it was.
        if (captureIndex != -1)
            return;
        for (auto& b : keyButtons)
            b->MouseMove(x, y, false);
        hotkeyReset.MouseMove(x, y, false);
        hotkeyConfirm.MouseMove(x, y, false);
        return;
    }
    if (GetInputMode() == INPUT_MOUSE)
        hotkeysButton.MouseMove(x, y, false);
    for (OptionsItem* item : items)
        item->MouseMove(x, y, false);
    doneButton.MouseMove(x, y, false);
}

void OptionsMenu::MouseButton(int action, int button)
{
    // Stands before the early returns, so a touch release resets the pointer even when the hold or
    // a child window takes the event.
    if (action == INPUT_RELEASED && IsTouch())
        ResetMousePosition();
    // A finger held long shows a tooltip instead of pressing (the mouse never counts as held).
    if (IsTouch() && IsTouchHold() && !muteToggle.IsHighlighted())
        return;
    if (FocusWindow* child = GetOpenChild()) {
        child->MouseButton(action, button);
        return;
    }
    if (button != MOUSE_LEFT)
        return;
    if (hotkeyPageOpen) {
        HotkeyMouseButton(action, button);
        return;
    }
    // The buttons act on the release over the button that was pressed; the sliders follow the
    // press and the release, the toggles flip on the press, and a press beside the window closes it.
    TamselButton* const buttons[] = {&hotkeysButton, &hdrButton,      &doneButton,  &scaleButton,
                                     &resetButton,   &languageButton, &glyphButton, &dpadButton};
    // The result is an index into the array above, so its order is fixed: 0 opens the key
    // bindings, 1 the calibration, 2 closes, and those after 2 go to ApplyButton.
    const int hit = FeedMouseButtons({buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5],
                                      buttons[6], buttons[7]},
                                     action, button);
    const Point p = GetMousePosition();
    if (action == INPUT_RELEASED) {
        // On touch the sliders get their press and release from TouchEvent; feeding them here too
        // would handle the same finger twice.
        if (!IsTouch())
            for (SlideBar* s : Sliders())
                s->Release(p.x, p.y);
        if (hit == 0 && GetInputMode() == INPUT_MOUSE) {
            hotkeyPageOpen = true;
            PlayUiSound("ui/map/window_open");
            Log("Options: key bindings opened\n");
        } else if (hit == 1) {
            OpenHDRSettings();
        } else if (hit == 2) {
            Close();
        } else if (hit > 2) {
            ApplyButton(buttons[hit]);
        }
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    if (!IsTouch())
        for (SlideBar* s : Sliders())
            s->Press(p.x, p.y);
    ApplyToggles();
    const Rect2D& r = windowRect;
    // The border itself counts as outside. The done button hangs below the window's bottom edge,
    // so it needs its own exception: otherwise the press on it would close the window before its
    // release arrives.
    const bool inside = p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h;
    if (!inside && !doneButton.IsHovered() && !languageMenu.open && !hdrSettings.open)
        Close();
}

void OptionsMenu::TouchEvent(int action, int x, int y)
{
    if (FocusWindow* child = GetOpenChild()) {
        child->TouchEvent(action, x, y);
        return;
    }
    // Action 1 is the finger going down, 2 the finger lifting; other values do nothing to the
    // sliders.
    for (SlideBar* s : Sliders()) {
        if (action == 2)
            s->Release(x, y);
        else if (action == 1)
            s->Press(x, y);
    }
}

void OptionsMenu::TouchMove(int x, int y)
{
    if (FocusWindow* child = GetOpenChild()) {
        child->TouchMove(x, y);
        return;
    }
    for (SlideBar* s : Sliders())
        s->MouseMove(x, y, false);
}

// Moves the gamepad's selection: 20 and 19 go one item down and up, 22 and 21 one column right and
// left. The step is repeated over disabled items, so with stretch (8) off, down from 7 lands on 9.
// A step past either end leaves the cursor where it was.
void OptionsMenu::MoveCursor(int button)
{
    const int old = cursor;
    int n = cursor;
    for (int guard = 0; guard < ITEM_COUNT; ++guard) {
        switch (button) {
        case 20: n += 1; break;
        case 19: n -= 1; break;
        case 22: n += 7; break;
        // The right column has eight items and the others seven, so its last one has no neighbour
        // seven back: 21 - 7 = 14 would be the top of the same column. It goes to 13 instead.
        case 21: n = n == 13 ? 6 : (n == 21 ? 13 : n - 7); break;
        default: return;
        }
        // A disabled reset button (12) is passed by hand: coming up from 13 leads to 11, any other
        // way leads to 13, as with right from 5.
        if (n == ITEM_RESET && !resetButton.IsEnabled())
            n = old != 13 ? 13 : 11;
        if (n < 0 || n >= ITEM_COUNT)
            return;
        if (items[n]->IsEnabled())
            break;
    }
    if (n < 0 || n >= ITEM_COUNT || !items[n]->IsEnabled())
        return;
    cursor = n;
    PlayUiSound("/ui/general/highlight_button");
}

void OptionsMenu::ControllerButton(int action, int button)
{
    if (FocusWindow* child = GetOpenChild()) {
        child->ControllerButton(action, button);
        return;
    }
    // Held state for the tooltips in Render: the press sets it and any other action of this button
    // clears it.
    if (button == 9)
        infoHeld = action == INPUT_PRESSED;
    if (action == INPUT_PRESSED) {
        if (button >= 19 && button <= 22)
            MoveCursor(button);
        else if (button == 1)
            Close();
        else if (button == 0)
            ApplyButtons();
    }
    // The items see the button as well, after the window has dealt with it.
    for (OptionsItem* item : items)
        item->ControllerButton(action, button);
}

void OptionsMenu::Key(int action, int key)
{
    if (FocusWindow* child = GetOpenChild()) {
        child->Key(action, key);
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    // Tested before the leave key, so that while a binding is awaited even that key goes to the
    // capture instead of closing the page.
    if (hotkeyPageOpen && captureIndex != -1) {
        HotkeyKey(key);
        return;
    }
    // Close decides what is left: the key-binding page if it is up, otherwise the whole window.
    if (IsLeaveKey(key))
        Close();
}
