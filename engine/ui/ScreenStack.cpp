/*
 * Runs a list of screens bottom first and hides the drawing of those under the topmost one that
 * covers the window.
 */
#include "engine/ui/ScreenStack.h"

#include "Utilities/HiddenDrawing.h"

namespace {
bool s_coveredDrawn = false;
}  // namespace

void SetCoveredScreensDrawn(bool on) { s_coveredDrawn = on; }

size_t DrawScreenStack(const std::vector<StackedScreen>& screens)
{
    size_t lowest = 0;
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i].shown && screens[i].coversWindow && !s_coveredDrawn)
            lowest = i;
    // Without a cover the search starts at 0, so screens not shown at the bottom are stepped over.
    while (lowest < screens.size() && !screens[lowest].shown)
        ++lowest;
    for (size_t i = 0; i < screens.size(); ++i) {
        const StackedScreen& screen = screens[i];
        if (!screen.shown || !screen.draw)
            continue;
        if (i < lowest) {
            // The destructor ends the hiding even when draw throws.
            struct Hidden {
                Hidden() { BeginHiddenDrawing(); }
                ~Hidden() { EndHiddenDrawing(); }
            } hidden;
            screen.draw();
        } else {
            screen.draw();
        }
    }
    return lowest;
}
