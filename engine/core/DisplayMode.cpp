#include "engine/core/DisplayMode.h"

void ClampWindowSize(int& width, int& height)
{
    if (width < 1024 || height < 720) {
        if (width <= 1024)
            width = 1024;
        if (height <= 720)
            height = 720;
    }
}

StretchDecision DecideStretched(bool settingOn, bool currentlyStretched, bool framebufferSupport)
{
    StretchDecision d;
    d.stretched = currentlyStretched;
    if (settingOn == currentlyStretched)
        return d;
    d.stretched = settingOn && framebufferSupport;
    d.screenChanged = d.stretched != currentlyStretched;
    return d;
}

FullscreenAction DecideFullscreen(bool settingOn, bool windowBorderless)
{
    if (settingOn == windowBorderless)
        return FullscreenAction::None;
    return settingOn ? FullscreenAction::Enter : FullscreenAction::Leave;
}

bool CenterOnDisplay(const DisplayBounds& b, int px, int py, int renderWidth, int renderHeight, int& outX, int& outY)
{
    if (b.x <= px && px <= b.x + b.w && b.y <= py && py <= b.y + b.h)
        return false;
    outX = b.x + (b.w - renderWidth) / 2;
    outY = b.y + (b.h - renderHeight) / 2;
    return true;
}

int ChooseFullscreenDisplay(int requested, int displayCount, int windowDisplay)
{
    if (requested == -1 || requested >= displayCount || requested < -1)
        return windowDisplay;
    return requested;
}
