#pragma once
// The options window: the player's settings in three columns (gameplay; video; controller with the
// sound group under it), the doors to the language menu, the key binding page and the display
// calibration, and Done. Every value lives in the settings store, except the tutorial tips, a
// flag of the current profile. The settings file is written when the window closes.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/SlideBar.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/ToggleBox.h"
#include "game/menus/HDRSettings.h"
#include "game/menus/LanguageMenu.h"

// The clickable items of a window in gamepad order.
using OptionsItemList = std::vector<OptionsItem*>;

// True when the stretched layout can be switched on or off: framebuffers work and the window is
// wider than 1280 virtual units.
bool IsStretchAvailable();
// Every text style is looked up again (after the large-font switch).
void ClearFontStyleCache();
// The controller glyph set steps to the next of the four.
void CycleGamepadImage();
// The display name of the d-pad mode setting.
std::string GetDpadModeText();
bool IsFullscreen();

class ActiveLua;

class OptionsMenu : public FocusWindow {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    // The list positions of the items that the layout and the cursor rules name.
    enum {
        ITEM_SPEED = 0, ITEM_TIPS, ITEM_CONFIRM, ITEM_GRID, ITEM_TIMER, ITEM_LARGE, ITEM_LANGUAGE,
        ITEM_FULLSCREEN, ITEM_STRETCH, ITEM_LIMIT, ITEM_COLORBLIND, ITEM_SHAKE, ITEM_RESET, ITEM_SCALE,
        ITEM_JOYSTICK, ITEM_DPAD, ITEM_RUMBLE, ITEM_SNAP, ITEM_GLYPHS, ITEM_SOUND, ITEM_MUSIC, ITEM_MUTE,
        ITEM_COUNT
    };

    explicit OptionsMenu(ActiveLua& lua);
    ~OptionsMenu() override;

    void Open() override;
    void Close() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void TouchEvent(int action, int x, int y) override;
    void TouchMove(int x, int y) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;

    void ApplyButtons();
    void ApplyToggles();
    void ApplyButton(OptionsItem* item);
    void OpenLanguageMenu();
    void OpenHDRSettings();
    void RenderHotkeys();
    // Places every item as the next draw will (Render calls it; tests call it to find the items).
    void Layout();
    // The open child window that takes all input, null when none.
    FocusWindow* GetOpenChild();

    LayoutBox optionsBox{"escape_options_box"};
    LayoutBox hotkeysBox{"escape_hotkeys_box"};

    SlideBar musicSlider{0, 0};
    SlideBar soundSlider{0, 0};
    SlideBar speedSlider{0, 0};
    SlideBar joystickSlider{0, 0};

    ToggleBox fullscreenToggle{"Toggle_Fullscreen", 0, 0};
    ToggleBox limitToggle{"Toggle_Framelimit", 0, 0};
    ToggleBox gridToggle{"Toggle_Grid", 0, 0};
    ToggleBox shakeToggle{"Toggle_Screenshake", 0, 0};
    ToggleBox stretchToggle{"Toggle_Stretch", 0, 0};
    ToggleBox timerToggle{"Toggle_Timer", 0, 0};
    ToggleBox colorblindToggle{"Toggle_Colorblind", 0, 0};
    ToggleBox largeToggle{"Toggle_Large", 0, 0};
    ToggleBox largeTvToggle{"Toggle_Large", 0, 0};
    ToggleBox largeHandheldToggle{"Toggle_Large", 0, 0};
    ToggleBox tipsToggle{"Toggle_Tips", 0, 0};
    ToggleBox muteToggle{"Toggle_Mute", 0, 0};
    ToggleBox confirmToggle{"Toggle_Confirm", 0, 0};
    ToggleBox snapToggle{"Toggle_Snap", 0, 0};
    ToggleBox rumbleToggle{"Toggle_Rumble", 0, 0};

    TamselButton languageButton{std::string("escape_language")};
    TamselButton hotkeysButton{std::string("escape_hotkeys")};
    TamselButton resetButton{std::string("escape_default")};
    TamselButton scaleButton{std::string("escape_scale")};
    TamselButton glyphButton{std::string("escape_scale")};
    TamselButton dpadButton{std::string("escape_scale")};
    TamselButton hdrButton{std::string("escape_hdr")};

    // The key binding page: button i stands for slot i % 23, column i / 23.
    std::vector<std::unique_ptr<TamselButton>> keyButtons;
    TamselButton hotkeyReset{std::string()};
    TamselButton hotkeyConfirm{std::string()};

    TamselContinue doneButton{"victory_done"};

    bool hotkeyPageOpen = false;
    int openScale = 5;
    int chosenScale = 5;
    int captureIndex = -1;
    int cursor = 0;
    bool infoHeld = false;

    LanguageMenu languageMenu{true};
    HDRSettings hdrSettings;

    OptionsItemList items;
    Rect2D windowRect;
    GL_Color soundCaptionColour = GL_Color(255, 255, 255, 1.0f);
    // The made labels of the board-scale, controller-glyph and d-pad-mode buttons.
    std::string scaleLabel;
    std::string glyphLabel;
    std::string dpadLabel;

private:
    std::vector<SlideBar*> Sliders() { return {&musicSlider, &soundSlider, &speedSlider, &joystickSlider}; }
    void ReadSliders();
    void RefreshState(int column);
    void MoveCursor(int button);
    void HotkeyMouseButton(int action, int button);
    void HotkeyKey(int key);
};
