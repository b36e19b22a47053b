#pragma once
// The polygon of an island picture: the boundary of its shaded pixels walked once around and
// reduced to the points where the walking direction changes.
#include <vector>

#include "Utilities/CSurface.h"
#include "engine/core/Point.h"

// At most this many points: 499 vertices and the closing point.
constexpr int kIslandOutlineMaxPoints = 500;

// The outline in image pixel coordinates. The walk is bounded in steps and in vertices, so it ends
// on any picture; a picture without a shape the walk can go around (empty, a single pixel, a thin
// line it cannot close) gives an empty outline. A walk that comes back to a state it was in ends at
// once. stepsTaken, when given, receives the number of steps the walk made.
std::vector<Point> TraceOutlinePoints(const PixelBuffer& image, long long* stepsTaken = nullptr);
