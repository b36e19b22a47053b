#pragma once
// Where the input method (CJK composition) opens its window: next to the field being typed in.
#include <SDL_rect.h>

#include "engine/core/Rect2D.h"

// Places the input method's window at a field given in virtual units.
void PlaceInputMethod(const Rect2D& field);
// The same with a place in window pixels (one read back with GetInputMethodRect).
void PlaceInputMethodAt(const SDL_Rect& windowRect);
// Where it was placed last, in window pixels.
SDL_Rect GetInputMethodRect();
