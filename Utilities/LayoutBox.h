#pragma once
// A handle on the registry's layout box of a name: every handle of the name shares the one
// rectangle, so a layout refresh reaches them all at once. The registry keeps its boxes over a
// release of the resources and reads a released name again on its next lookup; a handle kept
// from before a release sees the new box only after that lookup, so make one where it is used
// rather than keep one in a static.
#include <string>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"

class LayoutBox {
public:
    explicit LayoutBox(const std::string& name);

    Rect2D GetRect() const { return *mBox; }
    const Rect2D& Get() const { return *mBox; }
    // The top-left corner of the current rectangle.
    Point GetPosition() const { return Point(mBox->x, mBox->y); }
    // A debug view of the layout: the box's outline over a dark fill.
    void DrawOutline() const;

private:
    Rect2D* mBox;
};
