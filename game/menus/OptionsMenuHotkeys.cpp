// The key binding page of the options window: twenty named slots of the key table, two keys each.
// A click on a key's button waits for a key (or a mouse button the application sends as a key).
#include <SDL.h>

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextDrawScaled.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "Utilities/FontControl.h"
#include "game/menus/OptionsMenu.h"
#include "platform/os/Log.h"

namespace {
// Slots 9 to 11 have no name and are never shown.
bool IsHiddenSlot(int slot) { return slot >= 9 && slot <= 11; }
constexpr int kLabelWidth = 200;
constexpr float kLabelScale = 0.7f;
// The tallest a label may be and still stay inside its row (rows are 34 apart).
constexpr float kLabelMaxHeight = 30.0f;

// With the large text option the labels are drawn at the size of the key names beside them, since
// at 0.7 they stay as small as without the option; a label too long to stay in its row that way
// shrinks step by step, at least to the usual 0.7.
float LabelScale(const std::string& label, TextSize& size)
{
    float scale = IsLargeFont() ? 1.0f : kLabelScale;
    size = GetTextSizeScaled(FONT_BOLD, kLabelWidth, scale, label);
    while (scale > kLabelScale + 0.001f && size.y > kLabelMaxHeight) {
        scale = std::max(kLabelScale, scale - 0.1f);
        size = GetTextSizeScaled(FONT_BOLD, kLabelWidth, scale, label);
    }
    return scale;
}
}  // namespace

// Each binding's label is a small column (style 12 at 0.7, larger with large text, at most 200
// wide) centred on its row's buttons; it ends where the first key's button begins, or starts after
// it in Arabic, where the page is laid out mirrored by hand and the text layer's own mirroring is
// off.
void OptionsMenu::RenderHotkeys()
{
    const GL_Color white(255, 255, 255, 1.0f);
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.75f));
    const Rect2D box = hotkeysBox.GetRect();
    DrawUiWindow(0, 0, 0, Rect2D(std::max(box.x, 0), box.y - 10, box.w, box.h), GetText("Hotkeys_Title"), "");
    hotkeysBox.DrawOutline();
    DrawTooltipBox(box);
    const bool arabic = GetTextLanguage() == 17;
    int x0 = box.x + (arabic ? 40 : 15);
    int r = box.y + 25;
    for (int s = 0; s < HOTKEY_COUNT; ++s) {
        if (IsHiddenSlot(s))
            continue;
        const std::string label = GetText(GetHotkey(s).name + "_Title");
        TextSize size;
        const float labelScale = LabelScale(label, size);
        const float labelY = static_cast<float>(r + 7) - size.y / 2.0f;
        int first = x0 + 210;
        int second = x0 + 360;
        {
            TextStyle style;
            style.arabicMirroring = false;
            if (arabic) {
                first = x0 + 150;
                second = x0;
                DrawTextColumnScaled(FONT_BOLD, static_cast<float>(x0 + 305), labelY, kLabelWidth, labelScale, label, white,
                                     style);
            } else {
                style.right = true;
                DrawTextColumnScaled(FONT_BOLD, static_cast<float>(x0 + 200), labelY, kLabelWidth, labelScale, label, white,
                                     style);
            }
        }
        for (int c = 0; c < 2; ++c) {
            const int i = s + HOTKEY_COUNT * c;
            TamselButton& b = *keyButtons[i];
            const int bx = c == 0 ? first : second;
            b.SetEnabled(i != captureIndex);
            b.hitRect = Rect2D(bx, r - 7, 145, 27);
            b.SetText("");
            b.Render();
            const std::string text = i == captureIndex ? GetLanguageText("English", "Hotkeys_PressAnyKey") : GetKeyName(s, c);
            DrawTextCentered(FONT_BOLD, bx + 72, r - 1, text, white);
        }
        r += 34;
        if (s == 12) {
            r = box.y + 25;
            x0 = box.x + 550;
        }
    }
    hotkeyReset.hitRect = Rect2D(box.x + 245, box.y + box.h - 65, 300, 50);
    hotkeyReset.SetFont(12);
    hotkeyReset.SetText("Hotkeys_Reset");
    hotkeyReset.Render();
    hotkeyConfirm.hitRect = Rect2D(box.x + 570, box.y + box.h - 65, 300, 50);
    hotkeyConfirm.SetFont(12);
    hotkeyConfirm.SetText("Hotkeys_Confirm");
    hotkeyConfirm.Render();
}

void OptionsMenu::HotkeyMouseButton(int action, int button)
{
    if (captureIndex != -1) {
        // A click while a key is awaited cancels the capture and is not a click on the page.
        if (action == INPUT_PRESSED) {
            PlayUiSound("/ui/general/button_cancel");
            captureIndex = -1;
        }
        return;
    }
    // The page's buttons act on the release over the button that was pressed; a press beside the
    // page closes it.
    const int key = FeedMouseButtonList(keyButtons, action, button);
    const int hit = FeedMouseButtons({&hotkeyReset, &hotkeyConfirm}, action, button);
    if (key != -1 && !IsHiddenSlot(key % HOTKEY_COUNT)) {
        PlayUiSound("/ui/general/button_confirm");
        captureIndex = key;
    }
    if (hit == 0) {
        PlayUiSound("/ui/general/button_confirm");
        ResetHotkeys();
    } else if (hit == 1) {
        PlayUiSound("/ui/general/button_confirm");
        Close();
        SaveSettings();
        return;
    }
    if (action != INPUT_PRESSED)
        return;
    const Point p = GetMousePosition();
    const Rect2D box = hotkeysBox.GetRect();
    if (!(p.x > box.x && p.x < box.x + box.w && p.y > box.y && p.y < box.y + box.h))
        Close();
}

void OptionsMenu::HotkeyKey(int key)
{
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        PlayUiSound("/ui/general/button_cancel");
        key = -1;
    } else {
        PlayUiSound("/ui/general/button_confirm");
    }
    BindHotkey(captureIndex % HOTKEY_COUNT, key, captureIndex / HOTKEY_COUNT);
    Log("Options: key %d bound to %s (%d)\n", key, GetHotkey(captureIndex % HOTKEY_COUNT).name.c_str(),
        captureIndex / HOTKEY_COUNT);
    captureIndex = -1;
}
