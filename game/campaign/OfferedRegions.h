#pragma once
// The regions of the island map that offer a mission now, for the campaign's log lines (a
// whole-program run picks its next region from them).
#include <string>

class GameMap;

// The indices of the regions that offer a mission, each after a space (" 1 3").
std::string OfferedRegions(const GameMap& map);
