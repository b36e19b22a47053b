#pragma once
// The decisions of window and display handling, apart from SDL so that they can be checked
// without a window: the smallest ordinary window, stretched-mode and fullscreen transitions,
// and where an off-display window is put back.
#include <vector>

#include "engine/core/Point.h"

// An ordinary window is never smaller than 1024 x 720. Returns the size to use; a side is only
// raised when the window is too small in either direction.
void ClampWindowSize(int& width, int& height);

// The stretched field after the setting was read. screenChanged tells whether the render size
// must be recomputed (turning on with framebuffer support, or turning off).
struct StretchDecision {
    bool stretched = false;
    bool screenChanged = false;
};
StretchDecision DecideStretched(bool settingOn, bool currentlyStretched, bool framebufferSupport);

enum class FullscreenAction { None, Enter, Leave };
// The setting is the request, the window's border the state.
FullscreenAction DecideFullscreen(bool settingOn, bool windowBorderless);

struct DisplayBounds {
    int x = 0, y = 0, w = 0, h = 0;
};
// False when a window of that size at (px, py) lies wholly on the display (edges included); else
// true with the position that centres it there. A window whose corner alone is on the display
// (placed for a larger screen) is mostly off it and is centred too.
bool CenterOnDisplay(const DisplayBounds& bounds, int px, int py, int width, int height, int& outX, int& outY);

// The place that centres a window of that size on the display (integer halves).
Point CentredOn(const DisplayBounds& bounds, int width, int height);

// True when a window of that size at (px, py) lies wholly on one of the displays.
bool FitsADisplay(const std::vector<DisplayBounds>& displays, int px, int py, int width, int height);

// Where a new ordinary window opens: on the display holding the remembered place's corner (the
// first display without one, or when the corner is on none), at the remembered place when the
// whole window lies on a display there, else centred on that display. Its size is the wanted one,
// each side cut to that display's (a window wider than its screen opened with both sides off it),
// never below the least ordinary size. No remembered place: remembered is false. No display known:
// the wanted size at the remembered place, or centred.
struct NewWindowPlace {
    int display = -1;  // -1: no display known
    bool centred = true;
    int x = 0, y = 0;  // when not centred
    int w = 0, h = 0;
};
NewWindowPlace PlaceNewWindow(const std::vector<DisplayBounds>& displays, bool remembered, int rememberedX,
                              int rememberedY, int width, int height);

// The display to go fullscreen on: the window's own for -1 or an index past the last display.
int ChooseFullscreenDisplay(int requested, int displayCount, int windowDisplay);
