#pragma once
// A line that the scripts define by name (script function "GetLine"): screens draw it or take its
// end points for their layout, so the layout can change in the scripts alone. Every use asks the
// scripts again, so a reload or a layout that follows the screen size is seen at once.
#include <string>

#include "engine/core/Point.h"

// The points of the named line; the empty list when the call fails or returns no table.
PointList GetLine(const std::string& name);

class ScriptLine {
public:
    explicit ScriptLine(const std::string& lineName) : name(lineName) {}

    PointList GetPoints();
    // The first / second point; the no-point marker when the line has fewer points.
    Point GetFirstPoint();
    Point GetSecondPoint();
    // Draws the segment between the first two points (nothing with fewer than two).
    void Draw();

    std::string name;
    PointList points;
};
