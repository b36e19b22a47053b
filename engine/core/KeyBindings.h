#pragma once
// Hotkeys: numbered actions bound to keys (0 mute, 22 fullscreen, ...).
bool IsHotkey(int hotkey, int key);
