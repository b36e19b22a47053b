// Window and display handling of the application: borderless fullscreen, the smallest ordinary
// window, the remembered window place, stretched mode and the frame cap from the display.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "engine/core/CApp.h"
#include "engine/core/DisplayMode.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/core/GameEventBus.h"
#include "engine/script/GlobalLuaCall.h"
#include "platform/os/Log.h"

namespace {
void SetWindowValues(int width, int height)
{
    g_WindowWidth = width;
    g_WindowHeight = height;
    g_WindowAspect = static_cast<float>(width) / static_cast<float>(height > 1 ? height : 1);
}

// The bounds of every display there is now.
std::vector<DisplayBounds> ConnectedDisplays()
{
    std::vector<DisplayBounds> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) == 0)
            displays.push_back(DisplayBounds{d.x, d.y, d.w, d.h});
    }
    CheckSDLError();
    return displays;
}

// Centres the window on its display when it does not lie wholly on one of the displays (always:
// whatever its place); true when it was moved. A place remembered from another set of displays (a
// larger screen, one since unplugged) may leave the window mostly off the screen although its
// corner is on it: the whole window must lie on one of the displays there are now.
bool PlaceOnItsDisplay(SDL_Window* window, bool always)
{
    if (!window)
        return false;
    SDL_Rect b;
    const int display = SDL_GetWindowDisplayIndex(window);
    const bool known = display >= 0 && SDL_GetDisplayBounds(display, &b) == 0;
    CheckSDLError();
    if (!known)
        return false;
    int px = 0, py = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &px, &py);
    SDL_GetWindowSize(window, &w, &h);
    const std::vector<DisplayBounds> displays = ConnectedDisplays();
    if (!always && FitsADisplay(displays, px, py, w, h))
        return false;
    const Point centre = CentredOn(DisplayBounds{b.x, b.y, b.w, b.h}, w, h);
    SDL_SetWindowPosition(window, centre.x, centre.y);
    return true;
}
}  // namespace

bool IsFullscreenOn() { return GetSetting("fullscreen", 0) == 1; }

void CApp::ApplyDisplaySettings()
{
    const StretchDecision d = DecideStretched(GetSetting("stretched", 0) == 1, stretched, framebufferSupport);
    stretched = d.stretched;
    if (d.screenChanged)
        OnScreenSizeChanged();

    if (!window)
        return;
    const bool borderless = (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) != 0;
    const FullscreenAction action = DecideFullscreen(IsFullscreenOn(), borderless);
    if (action == FullscreenAction::None)
        return;
    Log("\n\nToggling Fullscreen!\n");
    if (action == FullscreenAction::Leave) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_RestoreWindow(window);
        SDL_SetWindowPosition(window, windowedX, windowedY);
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        OnWindowResize(windowedWidth, windowedHeight);
        // The remembered place may be off the displays there are now (the display changed while
        // the window was fullscreen).
        CenterWindow();
    } else {
        SetSetting("fullscreen", 1);
        SDL_MaximizeWindow(window);
        // Without a window manager to honour the maximise no event ever comes back, and the
        // request would be repeated every frame; go borderless now. The maximise event, when it
        // does arrive, repeats the same step harmlessly.
        OnWindowMaximized();
    }
    CheckDisplayMode();
}

void CApp::OnWindowResize(int width, int height)
{
    if (IsFullscreenOn()) {
        // A fullscreen window resized from outside (the window manager, a change of the display's
        // mode) is drawn at its real size, or the picture would be cropped or leave a border. It
        // is neither held to the ordinary window's least size nor remembered as that window's
        // size; a size it already has (the answer to going fullscreen) changes nothing.
        if (width < 1 || height < 1 || (width == g_WindowWidth && height == g_WindowHeight))
            return;
        Log("OnWindowResize %d, %d\n", width, height);
        SetWindowValues(width, height);
        OnScreenSizeChanged();
        return;
    }
    Log("OnWindowResize %d, %d\n", width, height);
    if (width < 1024 || height < 720) {
        ClampWindowSize(width, height);
        if (window)
            SDL_SetWindowSize(window, width, height);
    }
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) == 0 && !IsFullscreenOn())
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    SetWindowValues(width, height);
    OnScreenSizeChanged();
}

void CApp::OnScreenSizeChanged()
{
    ComputeRenderSize(stretched);
    // Stretched mode implies framebuffer support.
    if (stretched)
        UpdateRenderTarget();
    if (GetGlobalLuaEnv().GetState()) {
        GetGlobalLuaEnv().LoadAndRunFile(false, GetWorkingDir() + "scripts/images.lua");
        FontControl::LoadFontScript();
        AddGameEvent(ENGINE_EVENT_SCREEN_CHANGED, GAME_EVENT_NO_VALUE);
    }
}

void CApp::UpdateRenderTarget()
{
    if (!framebufferSupport)
        return;
    if (renderTarget && renderTarget->width == g_RenderWidth && renderTarget->height == g_RenderHeight)
        return;
    DestroyRenderTarget(renderTarget);
    renderTarget = CreateRenderTarget();
    g_pCurrentRenderTarget = renderTarget;
}

void CApp::EnterFullscreen(int displayId)
{
    if (!window)
        return;
    const int display =
        ChooseFullscreenDisplay(displayId, SDL_GetNumVideoDisplays(), SDL_GetWindowDisplayIndex(window));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        CheckSDLError();
        return;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    // One pixel taller than the display, so that the system does not treat the window as
    // exclusive fullscreen.
    SDL_SetWindowSize(window, bounds.w, bounds.h + 1);
    SetWindowValues(bounds.w, bounds.h + 1);
    OnScreenSizeChanged();
    SetSetting("fullscreen_id", display);
    CheckDisplayMode();
    CheckSDLError();
}

void CApp::OnWindowMaximized()
{
    EnterFullscreen(-1);
    SetSetting("fullscreen", 1);
    CheckDisplayMode();
}

void CApp::OnWindowMoved()
{
    if (!window)
        return;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0 || IsFullscreenOn()) {
        SetSetting("max_id", SDL_GetWindowDisplayIndex(window));
        return;
    }
    RememberWindowPlace();
}

void CApp::RememberWindowPlace()
{
    if (!window)
        return;
    SDL_GetWindowPosition(window, &windowedX, &windowedY);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const std::vector<DisplayBounds> displays = ConnectedDisplays();
    if (!displays.empty() && !FitsADisplay(displays, windowedX, windowedY, w, h))
        return;
    SetSetting("windowpos_x", windowedX);
    SetSetting("windowpos_y", windowedY);
}

void CApp::CenterWindow()
{
    if (PlaceOnItsDisplay(window, false))
        OnWindowMoved();
}

void CApp::CheckDisplayMode()
{
    SDL_DisplayMode mode;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    int hz = 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        hz = mode.refresh_rate;
    frameCap = TestFrameCap(FrameCapForRefreshRate(hz), std::getenv("VORNHOLT_TEST_FRAME_CAP"));
}

void CApp::ResetWindow()
{
    if (window) {
        // Restoring leaves fullscreen too: the window gets its border back, so that the next
        // display-settings pass sees an ordinary window and, while the setting still asks for
        // fullscreen, goes back to it.
        SDL_RestoreWindow(window);
        SDL_SetWindowBordered(window, SDL_TRUE);
    }
    // A display smaller than 1280 x 720 gets a window of its own size, whole on the screen.
    Point size(1280, 720);
    SDL_Rect b;
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    if (display >= 0 && SDL_GetDisplayBounds(display, &b) == 0) {
        const NewWindowPlace fitted = PlaceNewWindow({DisplayBounds{b.x, b.y, b.w, b.h}}, false, 0, 0, size.x, size.y);
        size = Point(fitted.w, fitted.h);
    }
    CheckSDLError();
    if (window)
        SDL_SetWindowSize(window, size.x, size.y);
    OnWindowResize(size.x, size.y);
    // The reset brings the window back where a new one opens: on the middle of its display,
    // whatever place it had (off the screen after a change of displays, for one).
    if (!IsFullscreenOn() && PlaceOnItsDisplay(window, true))
        OnWindowMoved();
    if (IsFullscreenOn() && window) {
        // The resize is ignored while the setting asks for fullscreen, but the window did change:
        // the render size follows the real window until fullscreen is entered again.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SetWindowValues(w, h);
        OnScreenSizeChanged();
    }
    CheckDisplayMode();
}
