#pragma once
// The decisions of window and display handling, apart from SDL so that they can be checked
// without a window: the smallest ordinary window, stretched-mode and fullscreen transitions,
// and where an off-display window is put back.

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
// False when (px, py) lies on the display (edges included); else true with the position that
// centres a window of the render size on it.
bool CenterOnDisplay(const DisplayBounds& bounds, int px, int py, int renderWidth, int renderHeight, int& outX,
                     int& outY);

// The display to go fullscreen on: the window's own for -1 or an index past the last display.
int ChooseFullscreenDisplay(int requested, int displayCount, int windowDisplay);
