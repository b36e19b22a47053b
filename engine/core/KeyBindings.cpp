/*
 * Maps numbered hotkey slots to keys, with up to two keys per slot. The live table sits in the
 * settings store; the defaults here only fill it when ResetHotkeys runs. Lookups and rebinding
 * check the slot against the table's actual size, since it need not hold HOTKEY_COUNT entries. In
 * both key columns, -1 means that no key is bound.
 */
#include "engine/core/KeyBindings.h"

#include <SDL.h>

#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"

namespace {
struct DefaultHotkey {
    const char* name;
    int key;
};

// The position in this table is the slot number. The three nameless entries hold slots 9 to 11, so
// that SelectMission1 stays at 12; removing them would shift the slots after them.
const DefaultHotkey kDefaults[HOTKEY_COUNT] = {
    {"Mute", SDLK_m},
    {"Undo", SDLK_LSHIFT},
    {"Reset", SDLK_BACKSPACE},
    {"SelectMech1", SDLK_a},
    {"SelectMech2", SDLK_s},
    {"SelectMech3", SDLK_d},
    {"SelectDeploy1", SDLK_f},
    {"SelectDeploy2", SDLK_g},
    {"SelectDeploy3", SDLK_h},
    {"", 0},
    {"", 0},
    {"", 0},
    {"SelectMission1", SDLK_z},
    {"SelectMission2", SDLK_x},
    {"Cycle", SDLK_TAB},
    {"Deselect", SDLK_q},
    {"Info", SDLK_LCTRL},
    {"Overlay", SDLK_LALT},
    {"Weapon1", SDLK_1},
    {"Weapon2", SDLK_2},
    {"Repair", SDLK_r},
    {"EndTurn", SDLK_SPACE},
    {"Fullscreen", SDLK_F11},
};

std::string NameOfKey(int key)
{
    switch (key) {
    case KEY_MOUSE_MIDDLE: return GetText("Mouse_Middle");
    case KEY_MOUSE_X1: return GetText("Mouse_X1");
    case KEY_MOUSE_X2: return GetText("Mouse_X2");
    default: return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
    }
}
}  // namespace

HotkeyEntry GetDefaultHotkey(int slot)
{
    HotkeyEntry entry;
    entry.firstKey = 0;
    entry.secondKey = -1;
    // A slot outside the table gives an entry without a name, with first key 0 and second key -1.
    if (slot >= 0 && slot < HOTKEY_COUNT) {
        entry.name = kDefaults[slot].name;
        entry.firstKey = kDefaults[slot].key;
    }
    return entry;
}

HotkeyEntry GetHotkey(int slot)
{
    const std::vector<HotkeyEntry>& table = GetSettingsStore().hotkeys;
    if (slot < 0 || static_cast<size_t>(slot) >= table.size())
        return HotkeyEntry();
    return table[static_cast<size_t>(slot)];
}

void ResetHotkeys()
{
    std::vector<HotkeyEntry>& table = GetSettingsStore().hotkeys;
    // Emptied first, because the loop appends; otherwise the old entries would keep the low slots
    // and the defaults would land behind them.
    table.clear();
    for (int i = 0; i < HOTKEY_COUNT; ++i)
        table.push_back(GetDefaultHotkey(i));
}

bool IsHotkey(int slot, int key)
{
    const std::vector<HotkeyEntry>& table = GetSettingsStore().hotkeys;
    if (slot < 0 || static_cast<size_t>(slot) >= table.size())
        return false;
    return table[slot].firstKey == key || table[slot].secondKey == key;
}

void BindHotkey(int slot, int key, int column)
{
    std::vector<HotkeyEntry>& table = GetSettingsStore().hotkeys;
    if (slot < 0 || static_cast<size_t>(slot) >= table.size() || (column != 0 && column != 1))
        return;
    // The key is taken away everywhere, including the target slot's other column, before it is
    // assigned, so one key never triggers two slots after a rebind. With the defaults, binding
    // SDLK_a to slot 14 leaves slot 3 without a first key. Assigning before this loop would erase
    // the new binding too.
    for (HotkeyEntry& entry : table) {
        if (entry.firstKey == key)
            entry.firstKey = -1;
        if (entry.secondKey == key)
            entry.secondKey = -1;
    }
    if (column == 0)
        table[slot].firstKey = key;
    else
        table[slot].secondKey = key;
}

std::string GetKeyName(int slot, int column)
{
    // In gamepad mode these two slots show the controller button's name, whatever keys are bound
    // to them.
    if (IsGamepad() && (slot == 2 || slot == 3))
        return GetGamepadButtonName(slot);
    const std::vector<HotkeyEntry>& table = GetSettingsStore().hotkeys;
    if (slot < 0 || static_cast<size_t>(slot) >= table.size())
        return "--";
    const HotkeyEntry& entry = table[slot];
    int key = column == 1 ? entry.secondKey : entry.firstKey;
    // Column -1 asks for whichever key is bound, the first before the second. Columns 0 and 1 do
    // not fall back to each other and give "--" when empty.
    if (key == -1 && column == -1)
        key = entry.secondKey;
    if (key == -1)
        return "--";
    return NameOfKey(key);
}

// SDLK_AC_BACK is the code SDL reports for the Android back button, so it leaves a screen as
// Escape does.
bool IsLeaveKey(int key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }
