#pragma once
// Screens drawn over each other, bottom first (the backdrop, the title, the hangar over it, a window
// over the hangar). A screen that paints every pixel of the window opaquely this frame says so, and
// the screens under it are not drawn: their code still runs, so that their timers, sounds and hit
// areas go on as before, but their drawing is hidden (Utilities/HiddenDrawing.h) and reaches
// neither GL nor a recorder. The software rasteriser pays for every pixel of every layer it fills, and the pixels
// of a covered screen are never seen.
#include <functional>
#include <vector>

struct StackedScreen {
    // Drawn this frame at all.
    bool shown = true;
    // Paints every pixel of the window with opaque colour this frame: nothing under it shows.
    bool coversWindow = false;
    std::function<void()> draw;
};

// Runs the shown screens bottom first; those under the topmost shown screen that covers the
// window are run with their drawing hidden. Answers the index of the lowest screen drawn visibly
// (the size of the list when none is shown).
size_t DrawScreenStack(const std::vector<StackedScreen>& screens);

// On: the screens under one that covers the window are drawn as well, as they were before this
// rule (the reference picture a frame is compared with). Off by default.
void SetCoveredScreensDrawn(bool on);
