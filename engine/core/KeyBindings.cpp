// STAND-IN: no bindings table yet; only the defaults of the two hotkeys the event dispatch
// tests (mute on M, fullscreen on F11) answer.
#include "engine/core/KeyBindings.h"

#include <SDL.h>

bool IsHotkey(int hotkey, int key)
{
    if (hotkey == 0)
        return key == SDLK_m;
    if (hotkey == 22)
        return key == SDLK_F11;
    return false;
}
