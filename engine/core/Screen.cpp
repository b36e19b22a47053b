/*
 * Converts between pixels and a virtual screen by way of shared window and render globals, and
 * answers small geometry questions for the grid. The window height, and the window aspect kept
 * beside it, must be current before ComputeRenderSize runs, since it derives the render values
 * from them. The size queries and WindowToDesignCoords then work from those globals at call time
 * and cache nothing. The direction, angle and polygon helpers depend only on their arguments and
 * the direction table.
 */
#include "engine/core/Screen.h"

#include <cmath>

#include "Utilities/ResourceControl.h"
#include "engine/core/Settings.h"

int g_WindowWidth = 1280;
int g_WindowHeight = 720;
int g_RenderWidth = 1280;
int g_RenderHeight = 720;
float g_WindowAspect = 1280.0f / 720.0f;
float g_RenderAspect = 1280.0f / 720.0f;

void ResetScreen()
{
    g_WindowWidth = g_RenderWidth = 1280;
    g_WindowHeight = g_RenderHeight = 720;
    g_WindowAspect = g_RenderAspect = 1280.0f / 720.0f;
}

const Point DIR_VECTORS[4] = {Point(0, -1), Point(1, 0), Point(0, 1), Point(-1, 0)};

float GetScreenScale()
{
    // A minimised window can report a height of 0; the scale must never reach 0.
    if (g_WindowHeight < 720)
        return static_cast<float>(g_WindowHeight > 1 ? g_WindowHeight : 1) / 720.0f;
    return 1.0f;
}

// Render pixels are divided by the window's scale: an unstretched 360-pixel window has scale 0.5,
// giving 720 virtual lines.
int ScreenSizeY()
{
    return static_cast<int>(static_cast<float>(g_RenderHeight) / GetScreenScale());
}

int ScreenSizeX()
{
    return static_cast<int>(static_cast<float>(ScreenSizeY()) * g_RenderAspect);
}

Point GetScreenSize() { return Point(ScreenSizeX(), ScreenSizeY()); }

Point GetScreenCenter() { return Point(ScreenSizeX() / 2, ScreenSizeY() / 2); }

int GetWindowVirtualHeight()
{
    return static_cast<int>(static_cast<float>(g_WindowHeight) / GetScreenScale());
}

int GetWindowVirtualWidth()
{
    return static_cast<int>(static_cast<float>(GetWindowVirtualHeight()) * g_WindowAspect);
}

bool IsNarrowScreen() { return ScreenSizeX() < 1280; }

// Tests the window's width, not the render width, so the answer doesn't change once a stretched
// canvas is in use. GetSetting also stores the default 0 when the key is missing.
bool CanStretchScreen()
{
    return GetSetting("fbo_support", 0) == 1 && GetWindowVirtualWidth() > 1280;
}

// The far edges count as on screen: x equal to ScreenSizeX() is not off.
bool IsOffScreen(int x, int y)
{
    return x < 0 || y < 0 || x > ScreenSizeX() || y > ScreenSizeY();
}

int GetUIBoxWidth() { return GetBox("ui_box").w; }

void ComputeRenderSize(bool stretched)
{
    float s = GetScreenScale();
    float H = static_cast<float>(static_cast<int>(static_cast<float>(g_WindowHeight) / s));
    float W = static_cast<float>(static_cast<int>(H * g_WindowAspect));
    // An empty window (minimised) has no canvas to fit: keep its own size.
    if (!stretched || W < 1.0f || H < 1.0f) {
        g_RenderWidth = static_cast<int>(W * s);
        g_RenderHeight = static_cast<int>(H * s);
    } else {
        // Fit to at most 1280 units wide first: a 1600 x 1200 window gives 1280 x 960.
        float m = W < 1280.0f ? W : 1280.0f;
        float t = static_cast<float>(static_cast<int>(H / W * m));
        float cw, ch;
        if (t >= 720.0f) {
            cw = m;
            ch = t;
        } else {
            // Too low at that width, so height is pinned to 720 and width follows the aspect: 2000
            // x 1000 would give 1280 x 640, and becomes 1440 x 720.
            cw = static_cast<float>(static_cast<int>(W / H * 720.0f));
            ch = 720.0f;
        }
        g_RenderWidth = static_cast<int>(cw * s);
        g_RenderHeight = static_cast<int>(ch * s);
    }
    g_RenderAspect = static_cast<float>(g_RenderWidth) / static_cast<float>(g_RenderHeight > 1 ? g_RenderHeight : 1);
}

Point WindowToDesignCoords(int px, int py, bool stretched)
{
    float s = GetScreenScale();
    float x = static_cast<float>(px);
    float y = static_cast<float>(py);
    if (stretched) {
        float renderH = static_cast<float>(static_cast<int>(static_cast<float>(g_RenderHeight) / s));
        float renderW = static_cast<float>(static_cast<int>(renderH * g_RenderAspect));
        float windowH = static_cast<float>(static_cast<int>(static_cast<float>(g_WindowHeight) / s));
        float windowW = static_cast<float>(static_cast<int>(windowH * g_WindowAspect));
        if (windowW > 0.0f)
            x = x * (renderW / windowW);
        if (windowH > 0.0f)
            y = y * (renderH / windowH);
    }
    return Point(static_cast<int>(x / s), static_cast<int>(y / s));
}

int GetDirection(int x, int y)
{
    if (x == 0 && y == 0)
        return DIR_NONE;
    // Ties go to the vertical axis, so (3, 3) gives DIR_DOWN. That branch can't divide by zero: y
    // is 0 there only if x is too, which has already returned.
    Point step = std::abs(x) > std::abs(y) ? Point(x / std::abs(x), 0) : Point(0, y / std::abs(y));
    for (int i = 0; i < 4; ++i)
        if (DIR_VECTORS[i] == step)
            return i;
    return DIR_NONE;
}

int GetDirectionBetween(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        return DIR_NONE;
    dx /= len;
    dy /= len;
    auto sign = [](float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); };
    if (std::fabs(dx) > std::fabs(dy))
        return GetDirection(sign(dx), 0);
    return GetDirection(0, sign(dy));
}

std::vector<int> GetSideDirections(int direction)
{
    if (direction == DIR_UP || direction == DIR_DOWN)
        return {DIR_RIGHT, DIR_LEFT};
    if (direction == DIR_RIGHT || direction == DIR_LEFT)
        return {DIR_DOWN, DIR_UP};
    return {};
}

// The result runs from 0 up to 360, with 90 along positive y. atan covers only the right
// half-plane, so the other quadrants are shifted: (-1, 1) gives -45 + 180 = 135. The zero vector
// gives 270.
float GetAngleDegrees(float x, float y)
{
    if (x == 0.0f)
        return y > 0.0f ? 90.0f : 270.0f;
    float a = std::atan(y / x);
    if (x < 0.0f)
        a += static_cast<float>(M_PI);
    else if (y < 0.0f)
        a += static_cast<float>(2.0 * M_PI);
    return a * 57.29578f;
}

bool PointInPolygon(const std::vector<Point>& polygon, int x, int y)
{
    bool inside = false;
    size_t n = polygon.size();
    // j trails i by one, starting at the last point to close the outline. With no points n - 1
    // wraps, but the loop never runs.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& pi = polygon[i];
        const Point& pj = polygon[j];
        // Counts edges crossed to the right of the point; an odd count means inside. The uneven
        // comparison skips horizontal edges, which keeps the divisor below nonzero, and counts a
        // vertex shared by two edges correctly.
        if ((pi.y > y) != (pj.y > y)) {
            long long cross = static_cast<long long>(y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y) + pi.x;
            if (x < cross)
                inside = !inside;
        }
    }
    return inside;
}
