#pragma once
// Numbers and names that user files (run saves, maps) hand to the rules are held to the ranges the
// rules use. A damaged or hostile file could otherwise give a unit two billion health (a health
// bar that draws a cell per point freezes every frame) or a pilot a name of many megabytes (copied
// into every later save). What had to be moved is logged on one line naming the key and the value.
#include <cstddef>
#include <string>

#include "engine/core/Point.h"

class LuaTable;

namespace savebounds {

// Far above what any unit, building or upgrade of the rules reaches; a health bar of this many
// cells is still drawn in one frame.
constexpr int kMaxHealth = 99;
// The most cells a bar (health, experience, the power grid) draws, whatever its maximum.
constexpr int kMostBarCells = 100;
// Moves and move bonuses: crossing the 8 x 8 board takes at most 14.
constexpr int kMaxMoves = 16;
// The power grid and the power a reactor holds.
constexpr int kMaxPower = 99;
// Reputation and reactor cores in the bank.
constexpr int kMaxBank = 9999;
// Turns of an island or a battle.
constexpr int kMaxTurn = 9999;
// The board is 8 x 8 spaces.
constexpr int kBoardSize = 8;
// Reward icons of one objective (what it could pay): a row of them is drawn icon by icon.
constexpr int kMostRewardIcons = 10;
// The most characters of a name read from a user file (profiles, pilots, mechs, regions, maps):
// no longer than any name the game lets a player type.
constexpr size_t kLongestName = 64;

// How many values the readers below have had to mend since the program started: a reader of a
// whole file compares the count before and after to learn whether what it read was whole.
unsigned long MendCount();
// Back to none mended (for tests, which start each from a clean program).
void ResetMendCount();

// True when the number is finite and within lo..hi.
bool IsFiniteInRange(double value, double lo, double hi);

// The value held to lo..hi; a value that had to be moved is logged with the key and where it was read.
int Clamp(int value, int lo, int hi, const std::string& key, const std::string& where);

// The number under the key, within lo..hi. A missing key, or one that holds no number, gives the
// default as any reader does; a number outside the range (or not finite) is logged and held to
// it (not finite: the default). Read as a double, so that no huge number is cut to a random int.
int ReadInt(const LuaTable& table, const std::string& key, int def, int lo, int hi, const std::string& where);

// Entries a reader leaves out: when the table holds prefix + first (and the numbers after it, one
// by one), one line tells how many, what they are and where. Counting stops at kMostCounted.
constexpr int kMostCounted = 100000;
int LogEntriesBeyond(const LuaTable& table, const std::string& prefix, int first, const std::string& what,
                     const std::string& where);

// A space of the board, or the no-space marker (-1, -1) for anything outside it (logged); the
// program's own no-point marker (Point()) is kept as it is.
Point BoardPoint(const Point& p, const std::string& key, const std::string& where);

// The name cut to kLongestName characters on a character boundary; a cut name is logged with its
// size and what it names ("pilot \"Pilot_Soldier\" (key \"name\")"). True when it was cut.
bool CutName(std::string& name, const std::string& what);

}  // namespace savebounds
