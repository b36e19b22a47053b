#pragma once
// The keys that close a notice or take its continue button for a keyboard player, as the
// controller's A does: Return (the keypad's Enter arrives as Return) and Space.
#include <SDL_keycode.h>

inline bool IsConfirmKey(int key) { return key == SDLK_RETURN || key == SDLK_SPACE; }
