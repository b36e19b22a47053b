/*
 * Fetches a named line's points from the scripts and hands out its ends or draws it; the other
 * methods all go through GetPoints, which makes a fresh script call.
 */
#include "engine/script/ScriptLine.h"

#include "Utilities/CSurface.h"
#include "engine/script/GlobalLuaCall.h"

PointList GetLine(const std::string& name) { return CallLuaFunction<PointList>("GetLine", name); }

PointList ScriptLine::GetPoints()
{
    points = GetLine(name);
    return points;
}

Point ScriptLine::GetFirstPoint()
{
    // Only an empty list gives the default Point; a one-point line still has a first point.
    PointList list = GetPoints();
    return list.empty() ? Point() : list[0];
}

Point ScriptLine::GetSecondPoint()
{
    PointList list = GetPoints();
    return list.size() < 2 ? Point() : list[1];
}

void ScriptLine::Draw()
{
    PointList list = GetPoints();
    // Fewer than two points: nothing to draw.
    if (list.size() < 2)
        return;
    DrawLine(static_cast<float>(list[0].x), static_cast<float>(list[0].y), static_cast<float>(list[1].x),
             static_cast<float>(list[1].y), 2.0f, COLOR_BLUE_LIGHT);
}
