#pragma once
// The base of the combat interface's boxes and the second base of every game button: it draws
// its contents, reports the screen rectangles it covers and animates its opening.
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"

class NetworkedBox {
public:
    NetworkedBox();
    NetworkedBox(const NetworkedBox&) = default;
    NetworkedBox& operator=(const NetworkedBox&) = default;
    virtual ~NetworkedBox() = default;

    virtual void DrawContents() {}
    // The rectangles the box covers; none by default.
    virtual std::vector<Rect2D> GetRects() { return {}; }
    virtual bool ReservedQuery() { return false; }

    AnimTracker trackers[5];
};
