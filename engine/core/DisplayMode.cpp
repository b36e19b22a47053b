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

namespace {
bool LiesOn(const DisplayBounds& b, int px, int py, int width, int height)
{
    return b.x <= px && px + width <= b.x + b.w && b.y <= py && py + height <= b.y + b.h;
}
}  // namespace

bool CenterOnDisplay(const DisplayBounds& b, int px, int py, int width, int height, int& outX, int& outY)
{
    if (LiesOn(b, px, py, width, height))
        return false;
    const Point centre = CentredOn(b, width, height);
    outX = centre.x;
    outY = centre.y;
    return true;
}

Point CentredOn(const DisplayBounds& b, int width, int height)
{
    return Point(b.x + (b.w - width) / 2, b.y + (b.h - height) / 2);
}

bool FitsADisplay(const std::vector<DisplayBounds>& displays, int px, int py, int width, int height)
{
    for (const DisplayBounds& b : displays)
        if (LiesOn(b, px, py, width, height))
            return true;
    return false;
}

int ChooseFullscreenDisplay(int requested, int displayCount, int windowDisplay)
{
    if (requested == -1 || requested >= displayCount || requested < -1)
        return windowDisplay;
    return requested;
}
