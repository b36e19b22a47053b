// Maps: the map files in the maps folder, the map table that a map file and the battle save hold
// for a board, and the editing state that goes with a map (zones, tags, set-up operations).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "Utilities/FileHelper.h"
#include "platform/os/PlatformOS.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveFields.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "platform/os/Log.h"

namespace {

const char* const kMapExtension = ".map";
// Longer names are no map of ours and would only make odd file names.
constexpr size_t kMaxMapNameLength = 200;
// More queued spawns than any mission has; a table listing more is damaged.
constexpr int kMaxQueuedSpawns = 256;

// The names whose globals in the map environment are maps (a map file assigned them as a table).
std::set<std::string>& LoadedMaps()
{
    static std::set<std::string> names;
    return names;
}

bool GlobalIsTable(LuaEnv& env, const std::string& name)
{
    luabind::object value = env.GetGlobal(name);
    return value.is_valid() && luabind::type(value) == LUA_TTABLE;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Writes a map file beside its old version and then moves it over it, so that a failed write
// never leaves a half map where a good one was; a link in the way is never written through.
bool WriteMapFileSafely(const std::string& path, const std::string& text) { return platform::ReplaceFile(path, text); }

// Reads one map file as data into the map environment; true when it gave the map's global.
bool ReadMapFile(const std::string& path, const std::string& name)
{
    LuaEnv& env = Board::GetMapEnv();
    // Straight from the disk: maps of the user's folder are no files of the save-file cache.
    env.LoadDataFile(true, path);
    if (!GlobalIsTable(env, name))
        return false;
    LoadedMaps().insert(name);
    return true;
}

// ---------------------------------------------------------------- unit states and records

void SavePawnState(LuaWriter& w, const std::string& key, const PawnState& s)
{
    w.BeginTable(key);
    savefields::SaveFields(s, w, PawnState::Flags::All);
    w.AddInt("health", s.health.GetValue());
    w.AddInt("max_health", s.health.GetMax());
    w.EndTable();
}

PawnState LoadPawnState(const LuaTable& t)
{
    PawnState s;
    savefields::LoadFields(s, t, PawnState::Flags::All);
    int max = t.GetInt("max_health", 0);
    s.health = ValueBar(t.GetInt("health", max), max);
    return s;
}

// A unit on the board: its own save record, nested under the given key.
void SavePawnRecord(LuaWriter& w, const std::string& key, Pawn& pawn)
{
    w.BeginTable(key);
    pawn.Save(w);
    w.EndTable();
}

void LoadPawnRecord(Pawn& pawn, const LuaTable& t) { pawn.Load(t); }

// ---------------------------------------------------------------- space entries

}  // namespace

template <class V>
void SpaceState::VisitFields(V& v)
{
    // Only what differs from a plain space is written, but "active".
    v.Optional("fire", fire, 0);
    v.Optional("pod", pod, 0);
    v.Optional("acid", acid, false);
    v.Optional("terrain", terrain, 0);
    v.Optional("item", item, "");
    v.Optional("used", usedItem, "");
    v("active", active);
    v.Optional("secret", secret, 0);
    v.Optional("spikes", spikes, false);
    v.Optional("cracked", cracked, false);
}

namespace {

bool HasBattleExtras(const BoardSpace& s)
{
    if (s.iShield > 0 && !s.HasPawn(true))
        return true;
    if (!s.holdDirs.empty() || !s.addedAnims.empty())
        return true;
    for (bool wall : s.walls)
        if (wall)
            return true;
    return false;
}

bool IsPlainSpace(const BoardSpace& s)
{
    return !s.HasPawn(true) && s.state.fire == 0 && !s.state.smoke && !s.bVines && !s.bFrozen &&
           s.state.terrain == TERRAIN_ROAD && s.sCustom.empty() && s.iPeople == 0 && s.iPeopleSaved == 0 &&
           s.state.pod == 0 && s.state.secret == 0 && s.state.item.empty() && !s.state.acid && !HasBattleExtras(s) &&
           !s.state.cracked && !s.state.spikes;
}

void SaveSpaceState(LuaWriter& w, const SpaceState& s)
{
    w.BeginTable("undo_state");
    savefields::SaveFields(s, w);
    for (size_t i = 0; i < s.neighborStates.size() && i < 4; ++i)
        if (s.neighborStates[i].health.GetMax() != 0)
            SavePawnState(w, "neighbor" + std::to_string(i), s.neighborStates[i]);
    w.EndTable();
}

void LoadSpaceState(SpaceState& s, const LuaTable& t)
{
    savefields::LoadFields(s, t);
    for (int i = 0; i < 4; ++i) {
        PawnState blank;
        blank.health = ValueBar(0, 0);
        s.neighborStates.push_back(blank);
    }
    size_t first = s.neighborStates.size() - 4;
    for (int i = 0; i < 4; ++i) {
        LuaTable n = t.GetTable("neighbor" + std::to_string(i));
        if (n.Exists())
            s.neighborStates[first + static_cast<size_t>(i)] = LoadPawnState(n);
    }
}

void SaveBattleState(LuaWriter& w, const BoardSpace& s)
{
    if (!s.holdDirs.empty())
        w.AddIntArray("grapple_targets", s.holdDirs);
    std::vector<std::string> looping;
    for (const Animation& a : s.addedAnims)
        if (a.definition.loop && !a.name.empty())
            looping.push_back(a.name);
    if (!looping.empty())
        w.AddStringList("animations", looping);
    if (s.state.terrain == TERRAIN_RUBBLE)
        w.AddInt("rubble_type", s.iRubbleType);
    if (s.state.acid)
        w.AddInt("acid_pool", s.iVariant);
    std::vector<int> walls;
    for (int d = 0; d < 4; ++d)
        if (s.walls[d])
            walls.push_back(d);
    if (!walls.empty())
        w.AddIntArray("walls", walls);
    if (s.iShield > 0 && !s.HasPawn(true))
        w.AddBool("shield", true);
    if (s.undoState.active)
        SaveSpaceState(w, s.undoState);
}

void LoadBattleState(BoardSpace& s, const LuaTable& t)
{
    std::vector<int> holds = t.GetIntList("grapple_targets");
    if (!holds.empty())
        s.holdDirs = holds;
    for (const std::string& name : t.GetStringList("animations"))
        s.AddAnimation(name, 0);
    s.iRubbleType = t.GetInt("rubble_type", 0);
    s.iVariant = t.GetInt("acid_pool", s.iVariant);
    for (int d : t.GetIntList("walls"))
        if (d >= 0 && d < 4)
            s.walls[d] = true;
    if (t.GetBool("shield", false))
        s.AddShield();
    LuaTable undo = t.GetTable("undo_state");
    if (undo.Exists()) {
        LoadSpaceState(s.undoState, undo);
        s.undoState.active = true;
    }
}

void SaveSpaceEntry(LuaWriter& w, const BoardSpace& s, const Point& p, bool battle)
{
    w.BeginTable("");
    w.AddField("loc", p.GetString());
    if (!battle && s.HasPawn(true)) {
        w.AddString("pawn", s.GetFirstPawnType());
        w.AddInt("team", s.pawns.front()->GetTeam());
    }
    w.AddInt("terrain", s.state.terrain);
    if (s.IsPopulated())
        w.AddInt("populated", 1);
    if (s.state.fire != 0)
        w.AddInt("fire", s.state.fire);
    if (s.bVines)
        w.AddInt("vines", 1);
    if (s.state.smoke)
        w.AddInt("smoke", 1);
    if (s.bLava)
        w.AddBool("lava", true);
    if (!s.GetItem().empty())
        w.AddString("item", s.GetItem());
    if (!s.GetUsedItem().empty())
        w.AddString("used_item", s.GetUsedItem());
    if (s.state.spikes)
        w.AddBool("spikes", true);
    if (s.state.cracked)
        w.AddBool("cracked", true);
    if (s.state.pod != 0)
        w.AddInt("pod", s.state.pod);
    if (s.state.secret != 0)
        w.AddInt("secret", s.state.secret);
    if (!s.GetUnique().empty())
        w.AddString("unique", s.GetUnique());
    if (s.state.acid)
        w.AddInt("poison", 1);
    if (!s.GetCustomTile().empty())
        w.AddString("custom", s.GetCustomTile());
    if (s.iLooper != -1)
        w.AddInt("looper", s.iLooper);
    Pawn* first = s.GetFirstPawn();
    if (s.bFrozen || (first && first->IsFrozen()))
        w.AddBool("frozen", true);
    if (s.iGrappled != 0)
        w.AddInt("grappled", s.iGrappled);
    if (s.iPeople != 0 || s.iPeopleSaved != 0) {
        w.AddInt("people1", s.iPeople);
        w.AddInt("people2", s.iPeopleSaved);
    }
    bool damaged = s.health.GetValue() != s.health.GetMax();
    if (s.state.terrain == TERRAIN_BUILDING || damaged)
        w.AddInt("health_max", s.health.GetMax());
    if (damaged)
        w.AddInt("health_min", s.health.GetValue());
    if (battle)
        SaveBattleState(w, s);
    w.EndTable();
}

}  // namespace

// ---------------------------------------------------------------- map files

LuaEnv& Board::GetMapEnv()
{
    // The map tables' own script environment, beside the game's.
    static LuaEnv MapLua;
    return MapLua;
}

void Board::ResetMaps()
{
    GetMapEnv().Close();
    LoadedMaps().clear();
}

bool Board::IsMapName(const std::string& name) { return IsMapName(name, false); }

bool Board::IsMapName(const std::string& name, bool logRefusal)
{
    bool ok = name.size() <= kMaxMapNameLength && LuaWriter::IsLuaName(name);
    if (ok) {
        LuaEnv& env = GetMapEnv();
        if (env.GlobalExists(name) && !(LoadedMaps().count(name) && GlobalIsTable(env, name)))
            ok = false;
    }
    if (!ok && logRefusal)
        Log("Error: %s is not a valid map name\n", LuaWriter::QuoteString(name).c_str());
    return ok;
}

std::string Board::GetUserMapFolder() { return GetUserFolder(false) + "maps/"; }

void Board::LoadAllMaps()
{
    LoadMapsFrom(GetWorkingDir() + "maps/");
    // Maps saved by the editor live in the user folder; one of an installed map's name replaces it.
    if (DirectoryExists(GetUserMapFolder(), true))
        AddMapsFrom(GetUserMapFolder());
}

void Board::LoadMapsFrom(const std::string& folder)
{
    LuaEnv& env = GetMapEnv();
    env.Init();
    LoadedMaps().clear();
    env.LoadAndRunFile(false, folder + "maphelper.lua");
    AddMapsFrom(folder);
}

void Board::AddMapsFrom(const std::string& folder)
{
    LuaEnv& env = GetMapEnv();
    const std::string ext = kMapExtension;
    for (const std::string& file : ListFolder(folder, true)) {
        // Only regular files named <map name>.map are maps: folders, links to folders and any
        // other file beside them (editor backups, notes) are left alone.
        if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        if (file.find("maphelper") != std::string::npos || !IsRegularFile(folder + file))
            continue;
        std::string name = file.substr(0, file.size() - ext.size());
        if (!IsMapName(name, true))
            continue;
        bool known = LoadedMaps().count(name) != 0;
        ReadMapFile(folder + file, name);
        if (!known)
            env.CallFunction<void>("AddMap", name);
    }
}

std::string Board::FindMapFile(const std::string& name)
{
    if (!IsMapName(name))
        return "";
    std::string user = GetUserMapFolder() + name + kMapExtension;
    if (IsRegularFile(user))
        return user;
    std::string installed = GetWorkingDir() + "maps/" + name + kMapExtension;
    return IsRegularFile(installed) ? installed : "";
}

bool Board::MapFileExists(const std::string& name) { return !FindMapFile(name).empty(); }

bool Board::LoadMap(const std::string& name)
{
    ClearBoard();
    if (name != "null")
        Log("Loading map file: %s\n", name.c_str());
    if (!IsMapName(name, true))
        return false;
    mapName = name;
    LuaEnv& env = GetMapEnv();
    if (name == "null") {
        // The empty map that new maps and battles start from has no file: an empty table gives
        // the plain eight by eight board, so it never shows among the maps a user can pick.
        LuaTable empty;
        empty.Assign(luabind::newtable(env.GetState()));
        LoadMapTable(empty);
        UpdateNeighbourTerrain();
        RecountBuildings();
        return true;
    }
    if (!env.GlobalExists(name)) {
        std::string path = FindMapFile(name);
        if (!path.empty() && ReadMapFile(path, name))
            env.CallFunction<void>("AddMap", name);
    }
    if (!LoadedMaps().count(name) || !GlobalIsTable(env, name)) {
        Log("Map %s not found!\n", name.c_str());
        return false;
    }
    LuaTable table;
    table.Assign(env.GetGlobal(name));
    LoadMapTable(table);
    UpdateNeighbourTerrain();
    RecountBuildings();
    return true;
}

bool Board::SaveMapFile(const std::string& name)
{
    std::string target = name.empty() ? mapName : name;
    if (!IsMapName(target, true))
        return false;
    mapName = target;
    LuaWriter w;
    w.BeginTable(mapName);
    SaveMapTable(w, false);
    w.EndTable();
    // The installation folder may be read-only and is replaced by updates: saved maps go to the
    // user's own maps folder, and are read back as data like every other map file.
    std::string folder = GetUserMapFolder();
    std::string path = folder + mapName + kMapExtension;
    // A "maps" link planted in the user folder would take the file anywhere.
    if (platform::MakeFolder(folder) != platform::FolderResult::Failed &&
        !platform::IsFolderInside(folder, GetUserFolder(false))) {
        Log("Error: map %s is not saved: %s is a link or no folder inside the user folder\n",
                    mapName.c_str(), folder.c_str());
        return false;
    }
    if (platform::MakeFolder(folder) == platform::FolderResult::Failed || !WriteMapFileSafely(path, w.text)) {
        Log("Error: map %s could not be saved\n", mapName.c_str());
        return false;
    }
    bool known = LoadedMaps().count(mapName) != 0;
    if (!ReadMapFile(path, mapName))
        return false;
    if (!known)
        GetMapEnv().CallFunction<void>("AddMap", mapName);
    return true;
}

// ---------------------------------------------------------------- map table

void Board::SaveMapTable(LuaWriter& w, bool battle)
{
    w.AddInt("version", 7);
    w.AddField("dimensions", Point(width, height).GetString());
    w.AddString("name", mapName);
    w.AddInt("enemy_kills", enemyKills);
    w.NewLine();
    w.BeginTable("map");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsValid(x, y))
                continue;
            const BoardSpace& s = GetSpace(x, y);
            if (IsPlainSpace(s))
                continue;
            SaveSpaceEntry(w, s, Point(x, y), battle);
        }
    }
    w.EndTable();
    if (!caveTiles.empty()) {
        w.BeginTable("cave_tiles");
        for (size_t i = 0; i < caveTiles.size(); ++i) {
            w.BeginTable(std::to_string(i));
            caveTiles[i].Save(w);
            w.EndTable();
        }
        w.EndTable();
    }
    if (IsValid(podSpace))
        w.AddPoint("pod", podSpace);
    if (IsValid(secretSpace))
        w.AddPoint("secret", secretSpace);
    if (weather.amount > 0) {
        w.AddInt("rain", weather.amount);
        w.AddInt("rain_type", weather.stopping ? -1 : weather.type);
    }
    if (!teleports.empty()) {
        w.BeginTable("teleports");
        for (const Point& p : teleports)
            w.AddField("", p.GetString());
        w.EndTable();
        w.AddIntArray("tele_history", teleHistory);
    }
    std::vector<std::string> spawnTypes;
    std::vector<int> spawnIds;
    for (Pawn* pawn : spawnQueue) {
        spawnTypes.push_back(pawn ? pawn->GetType() : std::string());
        spawnIds.push_back(pawn ? pawn->GetId() : -1);
    }
    w.AddStringList("spawns", spawnTypes);
    w.AddIntArray("spawn_ids", spawnIds);
    w.BeginTable("spawn_points");
    for (const Point& p : spawnPoints)
        w.AddPoint("", p);
    w.EndTable();
    w.BeginTable("zones");
    for (const std::string& zone : zoneNames) {
        w.BeginTable(zone);
        auto found = zones.find(zone);
        if (found != zones.end())
            for (const Point& p : found->second)
                w.AddField("", p.GetString());
        w.EndTable();
    }
    w.EndTable();
    // A Lua table keeps no order of its keys: the reader takes the zones in name order, and this
    // list, written only when the creation order differs, gives the order back.
    std::vector<std::string> sortedNames = zoneNames;
    std::sort(sortedNames.begin(), sortedNames.end());
    if (sortedNames != zoneNames)
        w.AddStringList("zone_order", zoneNames);
    w.AddStringList("tags", tags);
    if (battle) {
        int count = 0;
        for (Pawn* pawn : pawns) {
            w.NewLine();
            w.NewLine();
            SavePawnRecord(w, "pawn" + std::to_string(++count), *pawn);
        }
        w.AddInt("pawn_count", count);
    }
    w.BeginTable("blocked_points");
    std::vector<int> blockTypes;
    for (const auto& block : blockedSpawns) {
        if (block.second == BLOCKED_NONE)
            continue;
        w.AddPoint("", block.first);
        blockTypes.push_back(block.second);
    }
    w.EndTable();
    w.AddIntArray("blocked_type", blockTypes);
}

void Board::LoadMapTable(const LuaTable& t)
{
    zones.clear();
    zoneNames.clear();
    tags.clear();
    // The old units die with the old board and let go of it: a unit that kept a pointer to this
    // board would reach into spaces that are about to be rebuilt.
    KillTeam(TEAM_ANY);
    DetachPawns();

    Point size = t.Get<Point>("dimensions", Point(8, 8));
    SetSize(size.x, size.y);
    LinkNeighbours();
    // Spaces that no entry names are plain road of this board.
    AttachSpaces();
    mapName = t.GetString("name", mapName);
    enemyKills = t.GetInt("enemy_kills", 0);

    PointList grappled;
    for (const luabind::object& value : t.GetList<luabind::object>("map")) {
        LuaTable e;
        e.Assign(value);
        Point p = e.Get<Point>("loc", Point(0, 0));
        if (!IsValid(p))
            continue;
        BoardSpace& s = GetSpace(p);
        s.Reset(e.GetInt("terrain", 0), this);
        bool wasPopulated = s.bPopulated;
        s.bPopulated = e.GetInt("populated", 0) == 1;
        if (wasPopulated && !s.bPopulated && s.GetTerrain() == TERRAIN_BUILDING) {
            if (s.EvacuatePeople())
                s.StartPopulationFlash();
        }
        s.state.fire = e.GetInt("fire", 0);
        if (e.GetBool("cracked", false))
            s.SetCracked(true);
        s.state.spikes = e.GetBool("spikes", false);
        if (e.GetInt("vines", 0) == 1)
            s.SetVines(true);
        if (e.GetInt("smoke", 0) == 1)
            s.SetSmoke(true, true);
        s.iLooper = e.GetInt("looper", -1);
        if (e.GetBool("frozen", false))
            s.SetFrozen(true);
        if (e.GetInt("poison", 0) == 1)
            s.SetAcid(true);
        s.bLava = e.GetBool("lava", false);
        if (s.bLava) {
            s.SetTerrain(TERRAIN_WATER);
            s.state.fire = 0;
        }
        s.SetItem(e.GetString("item", ""));
        s.state.usedItem = e.GetString("used_item", "");
        s.sCustom = e.GetString("custom", "");
        std::string unique = e.GetString("unique", "");
        if (!unique.empty())
            s.SetUnique(unique);
        else
            s.sUnique.clear();
        s.SetPod(e.GetInt("pod", 0), 0);
        s.state.secret = e.GetInt("secret", 0);
        int people = e.GetInt("people1", 0);
        int saved = e.GetInt("people2", 0);
        if (people != 0 || saved != 0) {
            s.iPeople = people;
            s.iPeopleSaved = saved;
        }
        int max = e.GetInt("health_max", 2);
        ValueBar bar(e.GetInt("health_min", max), max);
        s.SetHealth(bar);
        std::string type = e.GetString("pawn", "");
        if (!type.empty())
            AddPawn(type, p);
        int holds = std::clamp(e.GetInt("grappled", 0), 0, 4);
        for (int i = 0; i < holds; ++i)
            s.Hold(5, true);
        if (holds > 0)
            grappled.push_back(p);
        LoadBattleState(s, e);
    }

    LuaTable cave = t.GetTable("cave_tiles");
    caveTiles.clear();
    if (cave.Exists()) {
        caveTiles.resize(16);
        for (int i = 0; i < 16; ++i) {
            caveTiles[static_cast<size_t>(i)].Load(cave.GetTable(std::to_string(i)));
        }
    }
    podSpace = t.Get<Point>("pod", Point(-1, -1));
    secretSpace = t.Get<Point>("secret", Point(-1, -1));
    weather.Set(t.GetInt("rain", 0), t.GetInt("rain_type", 0), 0, 0, 8, 8, -1.0f);

    int pawnCount = std::clamp(t.GetInt("pawn_count", 0), 0, kMaxQueuedSpawns);
    for (int i = 1; i <= pawnCount; ++i) {
        LuaTable record = t.GetTable("pawn" + std::to_string(i));
        if (!record.Exists())
            continue;
        Pawn* pawn = GetPawnFactory().NewPawn(record.GetInt("iTeamId", -1), record.GetString("type", "PunchMech"));
        Point at = record.Get<Point>("location", Point(-1, -1));
        AddPawn(pawn, at);
        LoadPawnRecord(*pawn, record);
        // Placing it again settles what stands on the space; the space it came from is the saved one.
        const Point cameFrom = pawn->last_location;
        pawn->SetSpace(pawn->GetSpace());
        pawn->last_location = cameFrom;
        if (std::find(grappled.begin(), grappled.end(), pawn->GetSpace()) != grappled.end())
            pawn->OnWebbed(true);
    }

    ClearSpawns();
    std::vector<std::string> spawnTypes = t.GetStringList("spawns");
    std::vector<int> spawnIds = t.GetIntList("spawn_ids");
    // A damaged table must not make the board create units without end.
    spawnTypes.resize(std::min(spawnTypes.size(), static_cast<size_t>(kMaxQueuedSpawns)));
    for (size_t i = 0; i < spawnTypes.size(); ++i) {
        Pawn* pawn = GetPawnFactory().CreatePawn(spawnTypes[i]);
        pawn->SpawnAnimation();
        if (i < spawnIds.size())
            pawn->SetId(spawnIds[i]);
        spawnQueue.push_back(pawn);
    }
    spawnPoints = t.GetList<Point>("spawn_points");
    // The two lists go together: a damaged table must not leave a spawn without its space.
    spawnPoints.resize(spawnQueue.size(), Point(-1, -1));
    for (const Point& p : spawnPoints)
        if (IsValid(p))
            GetSpace(p).SetEmerging(true, true);

    teleports = t.GetList<Point>("teleports");
    if (!teleports.empty()) {
        teleHistory = t.GetIntList("tele_history");
        if (teleHistory.empty())
            teleHistory.assign(4, -1);
        teleHistory.resize(4, -1);
        for (size_t i = 0; i < teleports.size(); ++i)
            if (IsValid(teleports[i]))
                GetSpace(teleports[i]).SetTeleportPad(i < 2 ? 1 : 2);
    }

    LuaTable zoneTable = t.GetTable("zones");
    std::vector<std::string> zoneKeys = t.GetKeys("zones");
    std::sort(zoneKeys.begin(), zoneKeys.end());
    std::vector<std::string> order;
    for (const std::string& name : t.GetStringList("zone_order"))
        if (std::find(zoneKeys.begin(), zoneKeys.end(), name) != zoneKeys.end() &&
            std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    for (const std::string& name : zoneKeys)
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    for (const std::string& name : order) {
        AddZone(name);
        for (const Point& p : zoneTable.GetList<Point>(name))
            AddZonePoint(name, p);
    }

    PointList blocked = t.GetList<Point>("blocked_points");
    std::vector<int> blockTypes = t.GetIntList("blocked_type");
    for (size_t i = 0; i < blocked.size() && i < blockTypes.size(); ++i)
        BlockSpawn(blocked[i], blockTypes[i]);
    for (const std::string& tag : t.GetStringList("tags"))
        AddTag(tag);
    RecountBuildings();
    UpdateActiveMutation();
}

// ---------------------------------------------------------------- zones and tags

void Board::AddZone(const std::string& name)
{
    if (zones.count(name))
        return;
    zoneNames.push_back(name);
    zones[name];
}

void Board::AddZonePoint(const std::string& name, const Point& p)
{
    PointList& zone = zones[name];
    if (std::find(zone.begin(), zone.end(), p) == zone.end())
        zone.push_back(p);
}

void Board::RemoveZonePoint(const std::string& name, const Point& p)
{
    auto found = zones.find(name);
    if (found == zones.end())
        return;
    PointList& zone = found->second;
    zone.erase(std::remove(zone.begin(), zone.end(), p), zone.end());
}

void Board::RemoveZone(const std::string& name)
{
    zoneNames.erase(std::remove(zoneNames.begin(), zoneNames.end(), name), zoneNames.end());
    zones.erase(name);
}

void Board::RenameZone(const std::string& oldName, const std::string& newName)
{
    if (std::find(zoneNames.begin(), zoneNames.end(), oldName) == zoneNames.end() || oldName == newName)
        return;
    PointList points = zones[oldName];
    zones.erase(oldName);
    zones[newName] = points;
    for (std::string& name : zoneNames)
        if (name == oldName)
            name = newName;
}

void Board::ClearZones()
{
    zoneNames.clear();
    zones.clear();
}

void Board::MarkZone(const std::string& name, const GL_Color& colour)
{
    auto found = zones.find(name);
    if (found == zones.end())
        return;
    for (const Point& p : found->second)
        GetSpace(p).MarkSpaceColor(colour);
}

void Board::AddTag(const std::string& tag)
{
    if (std::find(tags.begin(), tags.end(), tag) == tags.end())
        tags.push_back(tag);
}

void Board::RemoveTag(const std::string& tag)
{
    auto it = std::find(tags.begin(), tags.end(), tag);
    if (it != tags.end())
        tags.erase(it);
}

// ---------------------------------------------------------------- set-up operations

void Board::RandomizeTerrain(int terrain, int percent)
{
    if (percent == 0)
        return;
    int source = terrain == TERRAIN_ICE ? TERRAIN_WATER : TERRAIN_ROAD;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsValid(x, y))
                continue;
            BoardSpace& s = GetSpace(x, y);
            if (s.GetTerrain() != source)
                continue;
            if (EngineRand() % 100 < percent && s.sCustom.empty())
                s.SetTerrain(terrain);
        }
    }
    RecountBuildings();
}

void Board::ApplyBuildingHealth(const std::vector<int>& percents)
{
    int n = static_cast<int>(buildings.size());
    std::vector<int> counts;
    for (int percent : percents)
        counts.push_back(static_cast<int>(std::ceil(static_cast<double>(percent) / 100.0 * n)));
    for (const Point& p : buildings) {
        int j = -1;
        for (int i = 0; i < static_cast<int>(counts.size()) && i < 4; ++i) {
            if (counts[static_cast<size_t>(i)] > 0) {
                j = i;
                break;
            }
        }
        if (j < 0)
            break;
        SetBuilding(j + 1, p.x, p.y);
        --counts[static_cast<size_t>(j)];
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsValid(x, y) || GetSpace(x, y).GetTerrain() != TERRAIN_RUBBLE)
                continue;
            int r = EngineRand() % 100;
            int sum = 0;
            int level = 1;
            for (size_t l = 0; l < percents.size(); ++l) {
                sum += percents[l];
                if (sum > r) {
                    level = static_cast<int>(l) + 1;
                    break;
                }
            }
            GetSpace(x, y).SetHealth(ValueBar(0, level));
        }
    }
}

void Board::SetBuilding(int maxHealth, int x, int y)
{
    BoardSpace& s = GetSpace(x, y);
    s.SetTerrain(TERRAIN_BUILDING);
    s.SetHealth(ValueBar(maxHealth, maxHealth));
    if (s.health.GetValue() == 0)
        s.SetTerrain(TERRAIN_RUBBLE);
    RecountBuildings();
}

void Board::SetVinesAt(int x, int y) { GetSpace(x, y).SetVines(true); }

void Board::SetUniqueBuilding(const Point& p, const std::string& name)
{
    if (GetSpace(p).IsBuilding())
        SetSpaceTerrain(p.x, p.y, TERRAIN_BUILDING);
    GetSpace(p).SetUnique(name);
}

void Board::SetWeather(int amount, int type, const Point& corner, const Point& size, float duration)
{
    weather.Set(amount, type, corner.x, corner.y, size.x, size.y, duration);
}

void Board::StopWeather() { weather.Set(0, RAIN_NORMAL, 0, 0, 8, 8, -1.0f); }
