#pragma once
// The pointer state of the frame and what follows the pointer: the mouse cursor (a hardware colour
// cursor per "img/mouse" image, or the drawn one when "disable_hw_cursor" was given) and the
// hover tooltip, plus the tooltip and speech-box drawing that many screens use directly.
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"

struct SDL_Surface;

// Set by the "disable_hw_cursor" option: the game draws its own cursor.
extern bool s_bDisableHardwareCursor;
// Set when the mouse moved; read and cleared by the tooltip timer.
extern bool g_MouseMoved;
// The cursor kind of this frame: 0 pointer, 1 attack, 2 move, 3 select, 4 attack off, 5 move off,
// 6 info. Reset to 0 at the start of every frame.
extern int g_CursorKind;

// The stored pointer position in virtual coordinates; (-1, -1) for none.
Point GetMousePosition();
void SetMousePosition(const Point& p);
// In touch mode forgets the pointer, so nothing stays hovered after a touch.
void ResetMousePosition();
// Mouse mode: always; touch and gamepad: a finger has been down for at least 0.25 s, until the
// game has been handed its lift.
bool IsTouchHold();

int GetTooltipTextFont();
Point GetTooltipPadding();

void ClearTooltip();
void UpdateTooltipTimer();
void SetHoverTooltip(const std::string& text);
// The hover state for tests and the debug overlay.
const std::string& GetHoverTooltip();
float GetHoverTimer();
const std::string& GetLastShownTooltip();

// Makes the colour cursor of an image under "img/mouse" (name with or without "img/"); the
// caller keeps the surface.
void CreateCursor(const std::string& name, SDL_Surface* surface);
std::string GetCursorImageName();
void UpdateCursor();
void ReleaseCursors();
// Forgets every pointer, hover and cursor state (tests).
void ResetCursorState();

Rect2D MeasureTooltip(int placement, const std::string& text, const std::string& title);
Rect2D DrawTooltip(int placement, int x, int y, const std::string& text, const std::string& title,
                   const GL_Color& frame = GL_Color(255, 255, 255, 1.0f));
void DrawTooltipAtPoint(int x, int y, const std::string& text, const std::string& title);
// The box placed right of the rectangle, or left of it near the right edge or when asked.
Rect2D PlaceTooltipBesideRect(const Rect2D& rect, bool left, int w, int h);
void DrawTooltipBesideRect(const Rect2D& rect, bool left, const std::string& text, const std::string& title);
void DrawTooltipByKey(int x, int y, const std::string& key);
void DrawTooltipByKeyAtPoint(int x, int y, const std::string& key);
void DrawTooltipByKeyBesideRect(const Rect2D& rect, bool left, const std::string& key);
void DrawTooltipTextAtPoint(int x, int y, const std::string& textId, const std::string& titleId);
// The drop shadow along the bottom and right edges of a box.
void DrawTooltipBox(int x, int y, int w, int h);
inline void DrawTooltipBox(const Rect2D& r) { DrawTooltipBox(r.x, r.y, r.w, r.h); }

struct SpeechBoxDesc {
    int outlineWidth = 2;
    int languageA = 0;
    int languageB = 0;
    unsigned char endMarker = 0;
    int x = 0;
    int y = 0;
    std::string textA;
    std::string textB;
    GL_Color outline = COLOR_BLUE_LIGHT;
    int extraWidthA = 0;
    int extraHeightA = 0;
    int extraWidthB = 0;
    int extraHeightB = 0;
    std::string title;
};
Rect2D MeasureSpeechBox(int font, int wrapWidth, int language, int x, int y, const std::string& text);
void DrawSpeechBox(int font, int wrapWidth, const SpeechBoxDesc& d);
