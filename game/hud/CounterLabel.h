#pragma once
// An image with a number beside it (reputation, cores, grid power): the pair centred
// horizontally on an anchor, the image centred vertically on it.
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"

class ImageRef;

struct CounterLabelLayout {
    Point image;   // top-left corner of the image
    Point number;  // where the number is drawn
};

// The places of the image and the number for an image of that size and a number of that width.
CounterLabelLayout LayOutCounterLabel(int imageWidth, int imageHeight, int numberWidth, const Point& anchor);

// Draws the image and the value (font 700, in the colour); returns the image's top-left corner. The
// labels stand on screens drawn every frame, so the image is named once by the caller. With a room
// (above 0) a number that would make the pair wider than it is drawn smaller to fit.
Point DrawCounterLabel(int value, const ImageRef& image, const Point& anchor, const GL_Color& colour, int room = 0);
