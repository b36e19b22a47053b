#pragma once
// Hotkeys: 23 numbered game actions (0 mute ... 22 fullscreen), each bound to up to two keys.
// The table lives in the settings store and is saved as "hotkeys" and "hotkeys2".
#include <string>

#include "engine/core/CEvent.h"

constexpr int HOTKEY_COUNT = 23;

// The slots; their numbers are the positions in the saved tables.
enum HotkeySlot {
    HOTKEY_MUTE = 0,
    HOTKEY_UNDO = 1,
    HOTKEY_RESET = 2,
    HOTKEY_SELECT_MECH1 = 3,  // SelectMech1 .. SelectMech3
    HOTKEY_SELECT_DEPLOY1 = 6,  // SelectDeploy1 .. SelectDeploy3
    HOTKEY_SELECT_MISSION1 = 12,
    HOTKEY_SELECT_MISSION2 = 13,
    HOTKEY_CYCLE = 14,
    HOTKEY_DESELECT = 15,
    HOTKEY_INFO = 16,
    HOTKEY_OVERLAY = 17,
    HOTKEY_WEAPON1 = 18,
    HOTKEY_WEAPON2 = 19,
    HOTKEY_REPAIR = 20,
    HOTKEY_END_TURN = 21,
    HOTKEY_FULLSCREEN = 22,
    // The unit selection slots, SelectMech1 to SelectMission2 (9 to 11 are unnamed).
    HOTKEY_SELECT_FIRST = HOTKEY_SELECT_MECH1,
    HOTKEY_SELECT_LAST = HOTKEY_SELECT_MISSION2,
};

struct HotkeyEntry {
    std::string name;
    int firstKey = -1;   // an SDL key code, a mouse code above, or -1 for unbound
    int secondKey = -1;
};

// Rebuilds the table from the defaults.
void ResetHotkeys();
HotkeyEntry GetDefaultHotkey(int slot);
// A copy of the slot's entry as bound now (an empty entry for a slot out of range).
HotkeyEntry GetHotkey(int slot);
bool IsHotkey(int slot, int key);
// Escape, or the back key of a phone or remote: both leave a screen or close a window.
bool IsLeaveKey(int key);
// Binds the key to the slot's column (0 first, 1 second) after unbinding it everywhere else.
void BindHotkey(int slot, int key, int column);
// The text shown for a binding; column -1 names the first bound key of the two.
std::string GetKeyName(int slot, int column);
