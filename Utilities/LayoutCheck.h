#pragma once
// The layout rules every frame of a screen keeps, checked over one recorded frame (the drawing
// recorder's calls, with its texts switched on):
// - nothing is drawn past the screen's edges (triangles included: a tab's slanted end);
// - a text, and an image the caller does not let stand out, lies inside the box it is drawn in (the
//   smallest box that holds its centre); an image set on a box's edge (`ScopedDrawAttached`: a
//   box's drop shadow) belongs to that box and may hang past it;
// - boxes that sit side by side in one box (or on the screen) do not overlap.
// Boxes are the outlines and the opaque filled rectangles; a rectangle and its inset, or a frame
// and its second line, are one box. A rectangle over the whole screen (the dim behind a question)
// starts a new layer: what is drawn after it is compared only with what is drawn after it; when it
// is dark enough to hide the screen under it (three quarters black or more: a window's backdrop),
// what was drawn before it is not judged at all: that screen is judged when it shows by itself. A
// tooltip, a window standing over the screen without a dim, or a notice over every screen (what is
// recorded between `BeginDrawOverlay` and `EndDrawOverlay`) is a layer of its own: what it holds is
// compared with its own boxes, never with what lies under it; after it the layer under it goes on.
// What is drawn while the stencil is written (a clip's mask) is not seen and not judged; what is
// drawn under a rectangular stencil clip is judged by the part that shows.
//
// The whole check of a screen (ScreenLayoutFaults) adds one rule: texts of one layer do not stand
// over each other. The developer console's "layout" runs it over the program's next frame
// (CheckFrameLayout) and logs each finding, so a whole-program test fails on what a unit test
// would find on the same frame.
#include <functional>
#include <string>
#include <vector>

#include "Utilities/DrawRecorder.h"

struct HudLayoutOptions {
    float screenW = 1280.0f;
    float screenH = 720.0f;
    // Frame lines are 2 units wide: edges that touch or cross by this much are not faults.
    float tolerance = 2.0f;
    // Images that may stand out of their box by design (a unit's sprite over its name bar).
    std::function<bool(const DrawCall&)> mayStandOut;
};

// One fault: "off screen", "out of its box" or "boxes overlap", with the calls' places.
std::vector<LayoutFault> HudLayoutFaults(const DrawRecorder& recorder, const HudLayoutOptions& options);

// The options for the screen as it is now: its size, and a unit's sprite standing over its name
// bar or list row.
HudLayoutOptions ScreenLayoutOptions();

// The rules above plus "texts overlap": two texts of one layer over each other (a tooltip's texts
// over the interface's are its own layer and no fault).
std::vector<LayoutFault> ScreenLayoutFaults(const DrawRecorder& recorder, const HudLayoutOptions& options);

// Records what `draw` draws (nothing reaches GL), checks it with ScreenLayoutFaults and the
// screen's options, and logs each finding as "Layout: <what>: <detail>", then "Layout check: <n>
// findings". Returns the findings.
std::vector<LayoutFault> CheckFrameLayout(const std::function<void()>& draw);
// Whether the frame being drawn is CheckFrameLayout's recording: a screen's own check of its
// frames then waits, as its recording would take the place of this one and the marks kept beside
// it (the pieces set on a box's edge, the lines of wrapped texts) with it.
bool IsCheckingFrameLayout();

// The faults as lines for a test's message, each prefixed with the state the frame shows.
std::string DescribeLayoutFaults(const std::vector<LayoutFault>& faults, const std::string& state);

// Whether two recorded frames show the same interface standing still: the same calls in the same
// order and places, their texts, frames and boxes at the same alpha. A window or a tip in flight,
// sliding or fading differs between two frames; an image's pulse (only whether it is seen
// counts), an animation's next picture and the scenery under the interface do not.
bool SameLayout(const DrawRecorder& first, const DrawRecorder& second);
