#pragma once
#include <string>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"

// A button as the scripts describe it: an image button at pos, or (empty image) a text
// button over hitstats.
struct ButtonDesc {
    std::string image;
    Point pos{0, 0};
    std::string label;
    Rect2D hitstats;
    int textSize = 9;
    bool localizedArt = false;

    ButtonDesc() = default;
    ButtonDesc(const Rect2D& r, const std::string& text, int size)
        : pos(r.x, r.y), label(text), hitstats(r), textSize(size) {}
    ButtonDesc(const Rect2D& r, const std::string& text) : ButtonDesc(r, text, 9) {}
    ButtonDesc(const std::string& img, const Point& p, bool localized)
        : image(img), pos(p), localizedArt(localized) {}
    ButtonDesc(const std::string& img, const Point& p) : ButtonDesc(img, p, false) {}
};
