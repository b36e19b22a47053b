// STAND-IN: the pointer position is real; no cursor images (CreateCursor keeps nothing), no software
// cursor, no tooltips.
#include "engine/ui/Cursor.h"

bool s_bDisableHardwareCursor = false;
bool g_MouseMoved = false;

namespace {
Point s_mousePosition(-1, -1);
}

Point GetMousePosition() { return s_mousePosition; }
void SetMousePosition(const Point& p) { s_mousePosition = p; }
void ClearTooltip() {}
void UpdateTooltipTimer() { g_MouseMoved = false; }
void UpdateCursor() {}
void CreateCursor(const std::string&, SDL_Surface*) {}
