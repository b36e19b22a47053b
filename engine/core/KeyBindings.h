#pragma once
// Hotkeys: 23 numbered game actions (0 mute ... 22 fullscreen), each bound to up to two keys.
// The table lives in the settings store and is saved as "hotkeys" and "hotkeys2".
#include <string>

#include "engine/core/CEvent.h"

constexpr int HOTKEY_COUNT = 23;

struct HotkeyEntry {
    std::string name;
    int firstKey = -1;   // an SDL key code, a mouse code above, or -1 for unbound
    int secondKey = -1;
};

// Rebuilds the table from the defaults.
void ResetHotkeys();
HotkeyEntry GetDefaultHotkey(int slot);
bool IsHotkey(int slot, int key);
// Binds the key to the slot's column (0 first, 1 second) after unbinding it everywhere else.
void BindHotkey(int slot, int key, int column);
// The text shown for a binding; column -1 names the first bound key of the two.
std::string GetKeyName(int slot, int column);
