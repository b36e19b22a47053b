#pragma once
// The placement of one region of an island as the scripts' region tables give it: a position
// relative to the island, a second point and a number.
#include "engine/core/Point.h"

struct RegionInfo {
    Point first;
    Point second;
    int number = 1000;

    explicit RegionInfo(const Point& p) : first(p), second(0, 0) {}
    RegionInfo(const Point& p, const Point& q, int n) : first(p), second(q), number(n) {}
};
