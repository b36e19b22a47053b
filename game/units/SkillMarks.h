#pragma once
// The board marks of a weapon's target areas, split from the script's computation of them so a
// caller that keeps the areas between frames (the battle screen's weapon preview) marks them
// without asking the script again.
#include "engine/core/Point.h"

class Skill;

// The second area of a two-click weapon aimed inside its stored area before its first click;
// empty otherwise (asks the script).
PointList GetSecondTargetArea(Skill& skill, const Point& origin);
// Marks the areas on the weapon's board as Skill::MarkTargetArea does (asks nothing).
void MarkTargetAreas(Skill& skill, const PointList& area, const PointList& second, bool highlight);
