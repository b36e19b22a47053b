#include "engine/script/ScriptLine.h"

#include "engine/script/LuaCall.h"

PointList GetLine(const std::string& name) { return CallLuaFunction<PointList>("GetLine", name); }

PointList ScriptLine::GetPoints()
{
    points = GetLine(name);
    return points;
}

Point ScriptLine::GetFirstPoint()
{
    PointList list = GetPoints();
    return list.empty() ? Point() : list[0];
}

Point ScriptLine::GetSecondPoint()
{
    PointList list = GetPoints();
    return list.size() < 2 ? Point() : list[1];
}

// STAND-IN: the drawing layer has no line drawing yet; the points are refreshed but nothing is
// drawn (width 2, colour (73, 92, 121, 1) once it exists).
void ScriptLine::Draw() { GetPoints(); }
