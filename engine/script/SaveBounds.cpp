/*
 * Holds numbers, board points and names read from user files to fixed limits. Whatever has to be
 * changed is logged with its place and adds one to a shared count, so a caller can compare the
 * count around a load. LogEntriesBeyond only logs: entries left out do not raise the count.
 */
#include "engine/script/SaveBounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextUtil.h"
#include "engine/script/LuaTable.h"
#include "platform/os/Log.h"

namespace savebounds {

namespace {
unsigned long s_mended = 0;
}  // namespace

unsigned long MendCount() { return s_mended; }
void ResetMendCount() { s_mended = 0; }

bool IsFiniteInRange(double value, double lo, double hi) { return std::isfinite(value) && value >= lo && value <= hi; }

int Clamp(int value, int lo, int hi, const std::string& key, const std::string& where)
{
    // std::clamp needs lo <= hi, so callers must pass ordered bounds.
    const int held = std::clamp(value, lo, hi);
    if (held != value) {
        ++s_mended;
        Log("Error: %s: \"%s\" = %d is outside %d..%d; it is read as %d\n", where.c_str(), key.c_str(), value, lo, hi,
            held);
    }
    return held;
}

int ReadInt(const LuaTable& table, const std::string& key, int def, int lo, int hi, const std::string& where)
{
    // The default passes the same check: a missing key with def -1 and range 0..99 is logged,
    // counted and read as 0.
    const double saved = table.GetDouble(key, static_cast<double>(def));
    // The cast drops a fraction silently: 3.7 reads as 3, while 99.5 against a hi of 99 is mended
    // to 99.
    if (IsFiniteInRange(saved, lo, hi))
        return static_cast<int>(saved);
    // An infinity takes the default too, not the nearer bound.
    const int held = std::isfinite(saved) ? (saved < lo ? lo : hi) : std::clamp(def, lo, hi);
    ++s_mended;
    Log("Error: %s: \"%s\" = %g is outside %d..%d; it is read as %d\n", where.c_str(), key.c_str(), saved, lo, hi,
        held);
    return held;
}

int LogEntriesBeyond(const LuaTable& table, const std::string& prefix, int first, const std::string& what,
                     const std::string& where)
{
    int count = 0;
    // The first gap ends the count: keys 3, 4 and 6 with first = 3 give 2.
    while (count < kMostCounted && table.IsTrue(prefix + std::to_string(first + count)))
        ++count;
    if (count > 0) {
        Log("Error: %s holds %d%s %s; they are left out\n", where.c_str(), count, count == kMostCounted ? " or more" : "",
            what.c_str());
    }
    return count;
}

Point BoardPoint(const Point& p, const std::string& key, const std::string& where)
{
    const Point none(-1, -1);
    if (p == none || p.IsNone() || (p.x >= 0 && p.x < kBoardSize && p.y >= 0 && p.y < kBoardSize))
        return p;
    ++s_mended;
    Log("Error: %s: \"%s\" = (%d, %d) is no space of the board; it is read as none\n", where.c_str(), key.c_str(),
        p.x, p.y);
    return none;
}

bool CutName(std::string& name, const std::string& what)
{
    // Only bytes can be more than characters: a name of few bytes is never counted.
    if (name.size() <= kLongestName)
        return false;
    std::string cut = TruncateUtf8(name, kLongestName);
    // 40 two-byte characters are 80 bytes yet within the limit, so nothing was cut.
    if (cut.size() == name.size())
        return false;
    ++s_mended;
    Log("Error: %s has a name of %zu bytes; it is cut to %zu characters\n", what.c_str(), name.size(), kLongestName);
    name = std::move(cut);
    return true;
}

}  // namespace savebounds
