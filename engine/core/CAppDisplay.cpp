// STAND-IN: window handling keeps the window and render sizes in step with resizes and takes
// the frame cap from the display; fullscreen, stretched canvas, placement and the display
// settings are not applied yet.
#include "engine/core/CApp.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"

bool IsFullscreenOn() { return GetSetting("fullscreen", 0) == 1; }

void CApp::ApplyDisplaySettings() {}

void CApp::OnScreenSizeChanged()
{
    g_WindowAspect = static_cast<float>(g_WindowWidth) / static_cast<float>(g_WindowHeight > 1 ? g_WindowHeight : 1);
    ComputeRenderSize(stretched);
}

void CApp::OnWindowResize(int width, int height)
{
    g_WindowWidth = width;
    g_WindowHeight = height;
    OnScreenSizeChanged();
}

void CApp::OnWindowMoved() {}
void CApp::OnWindowMaximized() {}
void CApp::UpdateRenderTarget() {}
void CApp::EnterFullscreen(int) {}
void CApp::CenterWindow() {}

void CApp::CheckDisplayMode()
{
    SDL_DisplayMode mode;
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    int hz = 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        hz = mode.refresh_rate;
    frameCap = FrameCapForRefreshRate(hz);
}

void CApp::ResetWindow() {}
