#include "game/campaign/RunSaveReader.h"

#include <cmath>
#include <set>
#include <string>

#include "Utilities/FileHelper.h"
#include "engine/script/DataFile.h"
#include "engine/script/DataFileLoad.h"
#include "engine/script/LuaEnv.h"
#include "game/campaign/GameMap.h"

namespace {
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

bool ReadRunSaveFile(LuaEnv& lua, const std::string& path)
{
    if (path.empty() || !FileExists(path))
        return false;
    static const std::set<std::string> kTaken = {"GameData", "RegionData", "SquadData", GameMap::kScriptSaveTable};
    // A table of the scripts from an earlier load must not survive into a save that has none.
    lua.RunString(std::string(GameMap::kScriptSaveTable) + " = nil");
    return LoadDataFileOnly(lua, path, kTaken, CheckRunSave);
}
