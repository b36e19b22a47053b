#pragma once
// Screen geometry (window and render sizes, the 720-line virtual screen) and the small direction
// and angle helpers of the square grid.
#include <vector>

#include "engine/core/Point.h"

extern int g_WindowWidth;
extern int g_WindowHeight;
extern int g_RenderWidth;
extern int g_RenderHeight;
extern float g_WindowAspect;
extern float g_RenderAspect;
// The window and render sizes as at start-up (1280 x 720), for tests.
void ResetScreen();

// The one direction table of the grid: a direction's number indexes its step (y grows downwards).
enum { DIR_UP = 0, DIR_RIGHT = 1, DIR_DOWN = 2, DIR_LEFT = 3, DIR_NONE = 4 };
extern const Point DIR_VECTORS[4];

// Window height / 720 below 720 lines, else 1: the interface is only ever scaled down.
float GetScreenScale();
int ScreenSizeX();
int ScreenSizeY();
Point GetScreenSize();
Point GetScreenCenter();
int GetWindowVirtualWidth();
int GetWindowVirtualHeight();
bool IsNarrowScreen();
bool CanStretchScreen();
bool IsOffScreen(int x, int y);
int GetUIBoxWidth();

// The render size for the current window size: the window itself, or in stretched mode a canvas
// of at least 1280 x 720 units whose aspect follows the window. Updates the render values.
void ComputeRenderSize(bool stretched);
// Window pixels to virtual coordinates.
Point WindowToDesignCoords(int x, int y, bool stretched);

int GetDirection(int x, int y);
inline int GetDirection(const Point& p) { return GetDirection(p.x, p.y); }
int GetDirectionBetween(float x1, float y1, float x2, float y2);
std::vector<int> GetSideDirections(int direction);
float GetAngleDegrees(float x, float y);
bool PointInPolygon(const std::vector<Point>& polygon, int x, int y);
