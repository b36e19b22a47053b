#include "game/campaign/RunSaveReader.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/script/DataFile.h"
#include "engine/script/DataFileLoad.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/SaveBounds.h"
#include "game/campaign/GameMap.h"
#include "platform/os/Log.h"

namespace {
using namespace savebounds;

constexpr double kIntLo = -2147483648.0;
constexpr double kIntHi = 2147483647.0;

// Every number of the run save, in one place. Its readers take numbers as 32-bit ints: a number
// past that wraps (3e9 reads as a negative grid) or is cut to nothing (1e308 reads as 0), and a
// count the rules never reach makes a drawing or a walk that never ends. The ranges are those the
// readers have always held their values to, so that a save the game wrote always passes.
const RunSaveLimit kLimits[] = {
    {"GameData.save_version", 0, kMaxTurn},
    {"GameData.language", 0, 99},
    {"GameData.network", 0, kMaxPower},
    // A grid of no power at all is a lost run, not a run to continue.
    {"GameData.networkMax", 1, kMaxPower},
    // The overpower only grows to 25 by play; rewards add to it without a limit of their own.
    {"GameData.overflow", -kMaxBank, kMaxBank},
    {"GameData.difficulty", 0, 3},
    {"GameData.new_enemies", 0, 1},
    {"GameData.new_missions", 0, 1},
    {"GameData.new_equip", 0, 1},
    {"GameData.new_abilities", 0, 1},
    {"RegionData.sector", 0, 4},
    {"RegionData.island", -1, GameMap::kIslandCount - 1},
    {"RegionData.turn", 0, kMaxTurn},
    {"RegionData.iTower", 0, GameMap::kRegionCount - 1},
    {"RegionData.iBattleRegion", -1, GameMap::kFinalRegion},
    {"RegionData.region*.state", 0, 3},
    {"RegionData.final_region.state", 0, 3},
    // An objective's reward icons are drawn one by one on the island screen.
    {"RegionData.*.objectives.*.value", 0, kMostRewardIcons},
    {"RegionData.*.objectives.*.potential", -1, kMostRewardIcons},
    {"RegionData.*.objectives.*.category", 0, 4},
    {"SquadData.money", 0, kMaxBank},
    {"SquadData.cores", 0, kMaxBank},
    {"SquadData.repairs", 0, kMaxBank},
    // Units and boards, wherever the save holds them (the squad, a region's prepared battle).
    {"**.reactor.*", -kMaxPower, kMaxPower},
    {"**.max_health", 0, kMaxHealth},
    {"**.health_max", 0, kMaxHealth},
    {"**.temp_move", 0, kMaxMoves},
    {"**.iTurnCount", 0, kMaxTurn},
    {"**.iCurrentTurn", 0, kMaxTurn},
    {"**.iUndoTurn", -1, kMaxTurn},
    {"**", kIntLo, kIntHi},
};

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

bool PartMatches(const std::string& pattern, const std::string& key)
{
    if (pattern == "*")
        return true;
    if (!pattern.empty() && pattern.back() == '*')
        return key.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == key;
}

bool Matches(const std::vector<std::string>& pattern, size_t p, const std::vector<std::string>& path, size_t k)
{
    if (p == pattern.size())
        return k == path.size();
    if (pattern[p] == "**") {
        for (size_t skip = k; skip <= path.size(); ++skip)
            if (Matches(pattern, p + 1, path, skip))
                return true;
        return false;
    }
    return k < path.size() && PartMatches(pattern[p], path[k]) && Matches(pattern, p + 1, path, k + 1);
}

// A hostile file may hold millions of numbers out of range: the first ones are named.
constexpr int kNamedNumbers = 20;

// The numbers of the run's three tables against their ranges. With mend, each number outside is
// held to its range (a number that is none to the lower end); the result counts those outside.
int CheckNumbers(DataFileState& data, bool mend, std::string& first)
{
    int outside = 0;
    for (const char* table : {"GameData", "RegionData", "SquadData"}) {
        data.VisitNumbers(table, [&](const std::string& path, double& value) {
            const RunSaveLimit& limit = FindRunSaveLimit(path);
            if (IsFiniteInRange(value, limit.lo, limit.hi))
                return false;
            const double held = value > limit.hi ? limit.hi : limit.lo;
            // Named as the record readers name what they hold to a range: where, then the key.
            const size_t dot = path.rfind('.');
            const std::string where = "run save's " + path.substr(0, dot);
            const std::string key = path.substr(dot + 1);
            char text[512];
            std::snprintf(text, sizeof text, "%s: \"%s\" = %g is outside %.0f..%.0f", where.c_str(), key.c_str(), value,
                          limit.lo, limit.hi);
            if (outside == 0)
                first = text;
            if (++outside <= kNamedNumbers) {
                if (mend)
                    Log("Error: %s; it is read as %.0f\n", text, held);
                else
                    Log("Error: %s\n", text);
            }
            if (!mend)
                return false;
            value = held;
            return true;
        });
    }
    if (outside > kNamedNumbers)
        Log("Error: the run save holds %d numbers outside their range\n", outside);
    return outside;
}

// What a run save must hold to be a run: the three tables and the grid's maximum. Anything less is
// a damaged file, not an empty run.
std::string CheckRunSave(DataFileState& data)
{
    for (const char* table : {"GameData", "RegionData", "SquadData"})
        if (data.GlobalType(table) != LUA_TTABLE)
            return std::string("the run save has no table ") + table;
    if (!data.TableFieldIsNumber("GameData", "networkMax"))
        return "the run save has no grid maximum";
    // The grid is read as whole numbers: a number that is none (0/0) or endless would be read as
    // some arbitrary value (a dark grid is a lost run), so such a file is damaged like any other.
    for (const char* key : {"network", "networkMax", "overflow", "seed"}) {
        double value = 0.0;
        const int type = data.TableFieldType("GameData", key, &value);
        const bool required = std::string(key) == "network" || std::string(key) == "networkMax";
        if (type == LUA_TNIL && !required)
            continue;
        if (type != LUA_TNUMBER || !std::isfinite(value))
            return std::string("the run save's grid value ") + key + " is not a number";
    }
    return "";
}
}  // namespace

const RunSaveLimit& FindRunSaveLimit(const std::string& path)
{
    const std::vector<std::string> parts = SplitPath(path);
    for (const RunSaveLimit& limit : kLimits)
        if (Matches(SplitPath(limit.path), 0, parts, 0))
            return limit;
    return kLimits[std::size(kLimits) - 1];
}

bool ReadRunSaveFile(LuaEnv& lua, const std::string& path, RunSaveNumbers numbers, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    if (path.empty() || !FileExists(path))
        return false;
    static const std::set<std::string> kTaken = {"GameData", "RegionData", "SquadData", GameMap::kScriptSaveTable};
    // A table of the scripts from an earlier load must not survive into a save that has none.
    lua.RunString(std::string(GameMap::kScriptSaveTable) + " = nil");
    return LoadDataFileOnly(lua, path, kTaken, [&](DataFileState& data) {
        std::string error = CheckRunSave(data);
        if (!error.empty())
            return error;
        std::string first;
        const bool mend = numbers == RunSaveNumbers::Mend;
        if (CheckNumbers(data, mend, first) > 0) {
            if (outOfRange)
                *outOfRange = true;
            if (!mend)
                return first;
        }
        return std::string();
    });
}
