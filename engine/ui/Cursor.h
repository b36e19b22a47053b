#pragma once
// The mouse cursor, the stored pointer position and hover tooltips.
#include <string>

#include "engine/core/Point.h"

struct SDL_Surface;

// Set by the "disable_hw_cursor" option: the game draws its own cursor.
extern bool s_bDisableHardwareCursor;
// Set when the mouse moved; read and cleared by the tooltip timer.
extern bool g_MouseMoved;

// The stored pointer position in virtual coordinates; (-1, -1) for none.
Point GetMousePosition();
void SetMousePosition(const Point& p);

void ClearTooltip();
void UpdateTooltipTimer();
void UpdateCursor();
// Makes the colour cursor of an image under "img/mouse" (name without "img/"); the caller keeps
// the surface.
void CreateCursor(const std::string& name, SDL_Surface* surface);
