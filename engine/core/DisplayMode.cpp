/*
 * Turns settings, window state and display rectangles into decisions, which are returned for the
 * caller to apply. Placement rests on one containment test, LiesOn, shared by the recentring
 * check, the search for a fitting display and the choice of a new window's display. PlaceNewWindow
 * settles the size first, then tests the remembered position with it.
 */
#include "engine/core/DisplayMode.h"

#include <algorithm>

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
    // Turning on without framebuffer support leaves both fields false, so the same request is
    // decided afresh on the next call.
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
    // Right and bottom bounds are exclusive: on a display from 0 to 1920, a 1024-wide window fits
    // at x 896 but not at 897.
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
    // A window larger than the display gets a negative offset and overhangs both sides.
    return Point(b.x + (b.w - width) / 2, b.y + (b.h - height) / 2);
}

bool FitsADisplay(const std::vector<DisplayBounds>& displays, int px, int py, int width, int height)
{
    for (const DisplayBounds& b : displays)
        if (LiesOn(b, px, py, width, height))
            return true;
    return false;
}

NewWindowPlace PlaceNewWindow(const std::vector<DisplayBounds>& displays, bool remembered, int rememberedX,
                              int rememberedY, int width, int height)
{
    NewWindowPlace place;
    place.w = width;
    place.h = height;
    if (displays.empty()) {
        place.centred = !remembered;
        place.x = rememberedX;
        place.y = rememberedY;
        return place;
    }
    place.display = 0;
    // Without a remembered place the loop is skipped and display 0 stands.
    for (size_t i = 0; remembered && i < displays.size(); ++i)
        if (LiesOn(displays[i], rememberedX, rememberedY, 1, 1)) {  // the corner's pixel, not an edge
            place.display = static_cast<int>(i);
            break;
        }
    const DisplayBounds& d = displays[static_cast<size_t>(place.display)];
    place.w = std::min(width, d.w);
    place.h = std::min(height, d.h);
    // The minimum wins over the display's size: on 800 x 600 the result is 1024 x 720, which
    // cannot fit there, so centred stays true and x and y stay 0.
    ClampWindowSize(place.w, place.h);
    if (remembered && FitsADisplay(displays, rememberedX, rememberedY, place.w, place.h)) {
        place.centred = false;
        place.x = rememberedX;
        place.y = rememberedY;
    }
    return place;
}

int ChooseFullscreenDisplay(int requested, int displayCount, int windowDisplay)
{
    if (requested == -1 || requested >= displayCount || requested < -1)
        return windowDisplay;
    return requested;
}
