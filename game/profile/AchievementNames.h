#pragma once
// Which achievement and counter names the game itself defines, and how many other names a profile
// keeps (those of a newer game or of content since removed); a damaged file could otherwise hand
// every start any number of them.
#include <string>

// True for a name the game itself counts or unlocks: a rule's, a squad's three achievements and
// victory records, and the general ones counted by the default rule.
bool IsDefinedAchievementName(const std::string& name);

// A profile keeps at most this many achievement names, and as many counter names, that the game
// does not define.
constexpr int kMostUndefinedAchievementNames = 1000;
