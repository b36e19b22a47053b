#pragma once

#include "engine/core/GL_Color.h"

// The screen (w x h in the drawing's units, from the origin) in one opaque colour, as a plain
// backdrop. Over the whole render area, unmasked, it is a clear and not a rectangle: the software
// rasteriser takes a clear made before anything is drawn as the frame's own clear, where a
// full-screen rectangle shades and blends every pixel. Otherwise (a fade, a moved or clipped
// screen, a recording) it is the rectangle.
void FillScreen(float w, float h, const GL_Color& colour);
