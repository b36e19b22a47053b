// Maps: the map files in the maps folder, the map table that a map file and the battle save hold
// for a board, and the editing state that goes with a map (zones, tags, set-up operations).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "Utilities/FileHelper.h"
#include "platform/os/PlatformOS.h"
#include "engine/script/DataFileLoad.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/MapBudget.h"
#include "game/board/MapSet.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"
#include "platform/os/Log.h"

namespace {

const char* const kMapExtension = ".map";
// Longer names are no map of ours and would only make odd file names.
constexpr size_t kMaxMapNameLength = 200;
// More queued spawns than any mission has; a table listing more is damaged.
constexpr int kMaxQueuedSpawns = 256;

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

// Bytes the map environment holds.
size_t MapEnvMemory(LuaEnv& env)
{
    lua_State* L = env.GetState();
    if (!L)
        return 0;
    return static_cast<size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024u + static_cast<size_t>(lua_gc(L, LUA_GCCOUNTB, 0));
}

// Reads one map file as data into the set's environment under the budgets; true when it gave the
// map's global. A refused file is named in the log, and what it built is freed.
bool ReadMapFile(MapSet& maps, const std::string& path, const std::string& name, const DataFileState::Limits& limits)
{
    LuaEnv& env = maps.env;
    std::string error;
    // Straight from the disk: maps of the user's folder are no files of the save-file cache.
    if (!LoadDataFileWithin(env, path, limits, error)) {
        Log("LoadFile Error: map file %s is refused (%s); the map is not loaded\n", path.c_str(), error.c_str());
        return false;
    }
    if (!GlobalIsTable(env, name))
        return false;
    maps.loaded.insert(name);
    return true;
}

DataFileState::Limits FileLimits()
{
    DataFileState::Limits limits;
    limits.timeMs = GetMapBudget().fileMs;
    limits.memory = GetMapBudget().fileMemory;
    return limits;
}

// ---------------------------------------------------------------- unit states and records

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

// A unit's state on a neighbour of an undone space: its own fields and its health.
struct NeighbourState {
    PawnState& state;

    template <class V>
    void VisitFields(V& v)
    {
        state.VisitFields(v, PawnState::Flags::All);
        // Read before its maximum, which is what a missing value is.
        std::optional<int> health = state.health.GetValue();
        int maxHealth = state.health.GetMax();
        v("health", health);
        v("max_health", maxHealth, 0);
        if constexpr (V::kLoading) {
            maxHealth = savebounds::Clamp(maxHealth, 0, savebounds::kMaxHealth, "max_health", "saved neighbour state");
            state.health = ValueBar(std::clamp(health.value_or(maxHealth), 0, maxHealth), maxHealth);
        }
    }
};

// The undo state of a battle save's space, with the units that stood on its four neighbours.
struct UndoStateFields {
    SpaceState& state;

    template <class V>
    void VisitFields(V& v)
    {
        state.VisitFields(v);
        std::vector<PawnState>& around = state.neighborStates;
        size_t first = 0;
        if constexpr (V::kLoading) {
            // The four read follow any the state had; one the file lacks had no unit.
            first = around.size();
            PawnState blank;
            blank.health = ValueBar(0, 0);
            around.resize(first + 4, blank);
        }
        for (size_t i = 0; i < 4; ++i) {
            PawnState none;
            const bool held = first + i < around.size();
            NeighbourState neighbour{held ? around[first + i] : none};
            v.RecordWhen(held && neighbour.state.health.GetMax() != 0, "neighbor" + std::to_string(i), neighbour);
        }
    }
};

// A point as Point::GetString writes it ("Point( 1, 2 )"): the form the map table has always had
// for these keys (its other points are written without the spaces; both read back alike).
struct SpacedPoint {
    Point p;
};

// Lists of points by name (the zones), written in the list's order.
using NamedPointLists = std::vector<std::pair<std::string, std::vector<SpacedPoint>>>;

}  // namespace

namespace savefields {

template <>
struct Codec<SpacedPoint> {
    static void Save(LuaWriter& w, const std::string& key, const SpacedPoint& value) { w.AddField(key, value.p.GetString()); }
    static void Load(const LuaTable& t, const std::string& key, SpacedPoint& out, const SpacedPoint& def)
    {
        out.p = t.Get<Point>(key, def.p);
    }
};

template <>
struct Codec<std::vector<SpacedPoint>> {
    static void Save(LuaWriter& w, const std::string& key, const std::vector<SpacedPoint>& value)
    {
        w.BeginTable(key);
        for (const SpacedPoint& point : value)
            w.AddField("", point.p.GetString());
        w.EndTable();
    }
    static void Load(const LuaTable& t, const std::string& key, std::vector<SpacedPoint>& out,
                     const std::vector<SpacedPoint>&)
    {
        out.clear();
        for (const Point& p : t.GetList<Point>(key))
            out.push_back({p});
    }
};

template <>
struct Codec<NamedPointLists> {
    static void Save(LuaWriter& w, const std::string& key, const NamedPointLists& value)
    {
        w.BeginTable(key);
        for (const auto& list : value)
            Codec<std::vector<SpacedPoint>>::Save(w, list.first, list.second);
        w.EndTable();
    }
    static void Load(const LuaTable& t, const std::string& key, NamedPointLists& out, const NamedPointLists&)
    {
        out.clear();
        LuaTable lists = t.GetTable(key);
        for (const std::string& name : t.GetKeys(key)) {
            out.emplace_back(name, std::vector<SpacedPoint>());
            Codec<std::vector<SpacedPoint>>::Load(lists, name, out.back().second, {});
        }
    }
};

}  // namespace savefields

namespace {

// The battle's state of one space, as its entry in a battle save holds it.
struct SpaceBattleState {
    std::vector<int> grappleTargets;
    std::vector<std::string> animations;
    bool rubble = false;
    int rubbleType = 0;
    std::optional<int> acidPool;
    std::vector<int> walls;
    bool shield = false;
    const SpaceState* undoSaved = nullptr;
    LuaTable undoRead;

    template <class V>
    void VisitFields(V& v)
    {
        v.When(!grappleTargets.empty(), "grapple_targets", grappleTargets);
        v.When(!animations.empty(), "animations", animations);
        v.When(rubble, "rubble_type", rubbleType, 0);
        v("acid_pool", acidPool);
        v.When(!walls.empty(), "walls", walls);
        v.When(shield, "shield", shield, false);
        v.Custom(
            "undo_state",
            [&](LuaWriter& w, const std::string& key) {
                if (!undoSaved)
                    return;
                UndoStateFields undo{*const_cast<SpaceState*>(undoSaved)};
                w.BeginTable(key);
                savefields::SaveFields(undo, w);
                w.EndTable();
            },
            [&](const LuaTable& t, const std::string& key) { undoRead = t.GetTable(key); });
    }
};

// One space of the map table as saved: what sets it apart from a plain road space. A map file
// names the type of a unit standing on it; a battle save adds the battle's state of the space (its
// units are saved whole, by the board).
struct SpaceEntry {
    SpacedPoint loc{Point(0, 0)};
    std::string pawn;
    int team = 0;
    int terrain = 0;
    int populated = 0;
    int fire = 0;
    int vines = 0;
    int smoke = 0;
    bool lava = false;
    std::string item;
    std::string usedItem;
    bool spikes = false;
    bool cracked = false;
    int pod = 0;
    int secret = 0;
    std::string unique;
    int poison = 0;
    std::string custom;
    int looper = -1;
    bool frozen = false;
    int grappled = 0;
    int people = 0;
    int peopleSaved = 0;
    int healthMax = 2;
    int healthMin = 2;
    // The battle's state of the space is the space's own part: saving writes it from the space,
    // loading keeps the entry's table for it.
    const BoardSpace* battleSpace = nullptr;
    LuaTable entryRead;

    // What decides whether a key is written, known when saving only.
    bool withPawn = false;
    bool withHealthMax = false;
    bool damaged = false;

    template <class V>
    void VisitFields(V& v, bool battle)
    {
        v("loc", loc, SpacedPoint{Point(0, 0)});
        v.When(withPawn, "pawn", pawn);
        v.When(withPawn, "team", team);
        v("terrain", terrain);
        v.Optional("populated", populated, 0);
        v.Optional("fire", fire, 0);
        v.Optional("vines", vines, 0);
        v.Optional("smoke", smoke, 0);
        v.Optional("lava", lava, false);
        v.Optional("item", item, "");
        v.Optional("used_item", usedItem, "");
        v.Optional("spikes", spikes, false);
        v.Optional("cracked", cracked, false);
        v.Optional("pod", pod, 0);
        v.Optional("secret", secret, 0);
        v.Optional("unique", unique, "");
        v.Optional("poison", poison, 0);
        v.Optional("custom", custom, "");
        v.Optional("looper", looper, -1);
        v.Optional("frozen", frozen, false);
        v.Optional("grappled", grappled, 0);
        const bool withPeople = people != 0 || peopleSaved != 0;
        v.When(withPeople, "people1", people, 0);
        v.When(withPeople, "people2", peopleSaved, 0);
        v.When(withHealthMax, "health_max", healthMax, 2);
        // Read after the maximum, which is what a missing value is.
        v.When(damaged, "health_min", healthMin, healthMax);
        v.Custom(
            "",
            [&](LuaWriter& w, const std::string&) {
                if (battle && battleSpace)
                    battleSpace->SaveBattleState(w);
            },
            [&](const LuaTable& t, const std::string&) { entryRead.Assign(t); });
    }
};

SpaceEntry MakeSpaceEntry(const BoardSpace& s, const Point& p, bool battle)
{
    SpaceEntry e;
    e.loc.p = p;
    e.withPawn = !battle && s.HasPawn(true);
    if (e.withPawn) {
        e.pawn = s.GetFirstPawnType();
        e.team = s.pawns.front()->GetTeam();
    }
    e.terrain = s.state.terrain;
    e.populated = s.IsPopulated() ? 1 : 0;
    e.fire = s.state.fire;
    e.vines = s.bVines ? 1 : 0;
    e.smoke = s.state.smoke ? 1 : 0;
    e.lava = s.bLava;
    e.item = s.GetItem();
    e.usedItem = s.GetUsedItem();
    e.spikes = s.state.spikes;
    e.cracked = s.state.cracked;
    e.pod = s.state.pod;
    e.secret = s.state.secret;
    e.unique = s.GetUnique();
    e.poison = s.state.acid ? 1 : 0;
    e.custom = s.GetCustomTile();
    e.looper = s.iLooper;
    Pawn* first = s.GetFirstPawn();
    e.frozen = s.bFrozen || (first && first->IsFrozen());
    e.grappled = s.iGrappled;
    e.people = s.iPeople;
    e.peopleSaved = s.iPeopleSaved;
    e.healthMax = s.health.GetMax();
    e.healthMin = s.health.GetValue();
    e.damaged = e.healthMin != e.healthMax;
    e.withHealthMax = s.state.terrain == TERRAIN_BUILDING || e.damaged;
    e.battleSpace = &s;
    return e;
}

// Sets a space up from its entry; a space held by a unit is added to `grappled`.
void LoadSpaceEntry(Board& board, const SpaceEntry& e, PointList& grappled)
{
    const Point p = e.loc.p;
    if (!board.IsValid(p))
        return;
    BoardSpace& s = board.GetSpace(p);
    s.Reset(e.terrain, &board);
    bool wasPopulated = s.bPopulated;
    s.bPopulated = e.populated == 1;
    if (wasPopulated && !s.bPopulated && s.GetTerrain() == TERRAIN_BUILDING) {
        if (s.EvacuatePeople())
            s.StartPopulationFlash();
    }
    s.state.fire = e.fire;
    if (e.cracked)
        s.SetCracked(true);
    s.state.spikes = e.spikes;
    if (e.vines == 1)
        s.SetVines(true);
    if (e.smoke == 1)
        s.SetSmoke(true, true);
    s.iLooper = e.looper;
    if (e.frozen)
        s.SetFrozen(true);
    if (e.poison == 1)
        s.SetAcid(true);
    s.bLava = e.lava;
    if (s.bLava) {
        s.SetTerrain(TERRAIN_WATER);
        s.state.fire = 0;
    }
    s.SetItem(e.item);
    s.state.usedItem = e.usedItem;
    s.sCustom = e.custom;
    if (!e.unique.empty())
        s.SetUnique(e.unique);
    else
        s.sUnique.clear();
    s.SetPod(e.pod, 0);
    s.state.secret = e.secret;
    if (e.people != 0 || e.peopleSaved != 0) {
        s.iPeople = e.people;
        s.iPeopleSaved = e.peopleSaved;
    }
    // A building's health from a map or a save stays within what the rules give a building.
    const std::string where = "map space (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    const int healthMax = savebounds::Clamp(e.healthMax, 0, savebounds::kMaxHealth, "health_max", where);
    s.SetHealth(ValueBar(savebounds::Clamp(e.healthMin, 0, healthMax, "health_min", where), healthMax));
    if (!e.pawn.empty())
        board.AddPawn(e.pawn, p);
    int holds = std::clamp(e.grappled, 0, 4);
    for (int i = 0; i < holds; ++i)
        s.Hold(5, true);
    if (holds > 0)
        grappled.push_back(p);

    // Read for a map file's entry too: it holds none of the battle's keys.
    s.LoadBattleState(e.entryRead);
}

// The units of a battle save: records "pawn1", "pawn2", ... beside their count.
std::string PawnRecordKey(int number) { return "pawn" + std::to_string(number); }

// The map table as saved. Saving fills it from the board and writes it; loading reads it and the
// board then sets itself up from it, in the order its parts depend on each other.
struct MapTable {
    int version = 7;
    SpacedPoint dimensions{Point(8, 8)};
    std::string name;
    int enemyKills = 0;
    std::vector<SpaceEntry> spaces;
    // Saving: the board whose cave tiles and units write their own records; loading: the table
    // that holds those records.
    const Board* board = nullptr;
    LuaTable caveRead;
    LuaTable recordsRead;
    Point pod{-1, -1};
    Point secret{-1, -1};
    int rain = 0;
    int rainType = 0;
    std::vector<SpacedPoint> teleports;
    std::vector<int> teleHistory;
    std::vector<std::string> spawns;
    std::vector<int> spawnIds;
    std::vector<Point> spawnPoints;
    NamedPointLists zones;
    std::vector<std::string> zoneOrder;
    std::vector<std::string> tags;
    int pawnCount = 0;
    std::vector<Point> blockedPoints;
    std::vector<int> blockedTypes;

    // What decides whether a key is written, known when saving only.
    bool withZoneOrder = false;

    template <class V>
    void VisitFields(V& v, bool battle)
    {
        v("version", version);
        v("dimensions", dimensions, SpacedPoint{Point(8, 8)});
        v("name", name, savefields::keep);
        v("enemy_kills", enemyKills, 0);
        v.NewLine();
        v.RecordList("map", spaces, battle);
        v.Custom(
            "cave_tiles",
            [&](LuaWriter& w, const std::string& key) {
                if (board->caveTiles.empty())
                    return;
                w.BeginTable(key);
                for (size_t i = 0; i < board->caveTiles.size(); ++i) {
                    w.BeginTable(std::to_string(i));
                    board->caveTiles[i].Save(w);
                    w.EndTable();
                }
                w.EndTable();
            },
            [&](const LuaTable& t, const std::string& key) { caveRead = t.GetTable(key); });
        v.Optional("pod", pod, Point(-1, -1));
        v.Optional("secret", secret, Point(-1, -1));
        v.When(rain > 0, "rain", rain, 0);
        v.When(rain > 0, "rain_type", rainType, 0);
        v.When(!teleports.empty(), "teleports", teleports);
        v.When(!teleports.empty(), "tele_history", teleHistory);
        v("spawns", spawns);
        v("spawn_ids", spawnIds);
        v("spawn_points", spawnPoints);
        v("zones", zones);
        // A Lua table keeps no order of its keys: the zones are read in name order, and this list,
        // written only when the creation order differs, gives the order back.
        v.When(withZoneOrder, "zone_order", zoneOrder);
        v("tags", tags);
        v.Custom(
            "pawn",
            [&](LuaWriter& w, const std::string&) {
                if (!battle)
                    return;
                for (Pawn* p : board->pawns) {
                    w.NewLine();
                    w.NewLine();
                    SavePawnRecord(w, PawnRecordKey(++pawnCount), *p);
                }
            },
            [&](const LuaTable& t, const std::string&) { recordsRead.Assign(t); });
        v.When(battle, "pawn_count", pawnCount, 0);
        v("blocked_points", blockedPoints);
        v("blocked_type", blockedTypes);
    }
};

}  // namespace

// ---------------------------------------------------------------- a space's battle state

void BoardSpace::SaveBattleState(LuaWriter& w) const
{
    SpaceBattleState battle;
    battle.grappleTargets = holdDirs;
    for (const Animation& a : addedAnims)
        if (a.definition.loop && !a.name.empty())
            battle.animations.push_back(a.name);
    battle.rubble = state.terrain == TERRAIN_RUBBLE;
    battle.rubbleType = iRubbleType;
    if (state.acid)
        battle.acidPool = iVariant;
    for (int d = 0; d < 4; ++d)
        if (walls[d])
            battle.walls.push_back(d);
    battle.shield = iShield > 0 && !HasPawn(true);
    if (undoState.active)
        battle.undoSaved = &undoState;
    savefields::SaveFields(battle, w);
}

void BoardSpace::LoadBattleState(const LuaTable& t)
{
    SpaceBattleState battle;
    savefields::LoadFields(battle, t);
    if (!battle.grappleTargets.empty())
        holdDirs = battle.grappleTargets;
    for (const std::string& name : battle.animations)
        AddAnimation(name, 0);
    iRubbleType = battle.rubbleType;
    if (battle.acidPool)
        iVariant = *battle.acidPool;
    for (int d : battle.walls)
        if (d >= 0 && d < 4)
            walls[d] = true;
    if (battle.shield)
        AddShield();
    if (battle.undoRead.Exists()) {
        UndoStateFields undo{undoState};
        savefields::LoadFields(undo, battle.undoRead);
        undoState.active = true;
    }
}

// ---------------------------------------------------------------- map files

LuaEnv& Board::GetMapEnv()
{
    // The map tables' own script environment, beside the game's, in the run's context: the maps
    // are loaded into it before the game object exists and kept for the run.
    return GetMapSet().env;
}

void Board::ResetMaps() { GetMapSet().Reset(); }

bool Board::IsMapName(const std::string& name) { return IsMapNameIn(GetMapSet(), name, false); }

bool Board::IsMapName(const std::string& name, bool logRefusal) { return IsMapNameIn(GetMapSet(), name, logRefusal); }

bool Board::IsMapNameIn(MapSet& set, const std::string& name, bool logRefusal)
{
    bool ok = name.size() <= kMaxMapNameLength && LuaWriter::IsLuaName(name);
    if (ok) {
        LuaEnv& env = set.env;
        if (env.GlobalExists(name) && !(set.loaded.count(name) && GlobalIsTable(env, name)))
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
    MapSet& set = GetMapSet();
    LuaEnv& env = set.env;
    env.Init();
    set.loaded.clear();
    env.LoadAndRunFile(false, folder + "maphelper.lua");
    AddMapsFrom(folder);
}

void Board::AddMapsFrom(const std::string& folder)
{
    MapSet& set = GetMapSet();
    LuaEnv& env = set.env;
    const MapBudget& budget = GetMapBudget();
    const double start = platform::CounterMilliseconds();
    const size_t startMemory = MapEnvMemory(env);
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
        // Each file gets its own budget, and never more than what is left of the folder's.
        const double spentMs = platform::CounterMilliseconds() - start;
        const size_t memory = MapEnvMemory(env);
        const size_t grown = memory > startMemory ? memory - startMemory : 0;
        bool known = set.loaded.count(name) != 0;
        if (spentMs >= budget.folderMs || grown >= budget.folderMemory) {
            // Still announced: a battle that picks it reads it then, under the file budget alone.
            Log("Error: map file %s is not read now: the maps folder has spent its budget (%.0f ms, %zu KiB); "
                "it is read when a battle asks for it\n",
                (folder + file).c_str(), budget.folderMs, budget.folderMemory >> 10);
        } else {
            DataFileState::Limits limits = FileLimits();
            limits.timeMs = std::min(limits.timeMs, budget.folderMs - spentMs);
            limits.memory = std::min(limits.memory, budget.folderMemory - grown);
            ReadMapFile(set, folder + file, name, limits);
        }
        if (!known)
            env.CallFunction<void>("AddMap", name);
    }
}

namespace {
// The file of a name already found a map name: the user's maps folder first, then the installation's.
std::string MapFileOfName(const std::string& name)
{
    std::string user = Board::GetUserMapFolder() + name + kMapExtension;
    if (IsRegularFile(user))
        return user;
    std::string installed = GetWorkingDir() + "maps/" + name + kMapExtension;
    return IsRegularFile(installed) ? installed : "";
}
}  // namespace

std::string Board::FindMapFile(const std::string& name) { return IsMapName(name) ? MapFileOfName(name) : ""; }

bool Board::MapFileExists(const std::string& name) { return !FindMapFile(name).empty(); }

bool Board::LoadMap(const std::string& name)
{
    ClearBoard();
    if (name != "null")
        Log("Loading map file: %s\n", name.c_str());
    if (!IsMapNameIn(*maps, name, true))
        return false;
    mapName = name;
    LuaEnv& env = maps->env;
    if (!env.GetState()) {
        // A board handed a map set nobody loaded has no map to read, not even the empty one.
        Log("Error: the maps are not loaded; the map %s cannot be read\n", name.c_str());
        return false;
    }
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
        std::string path = MapFileOfName(name);
        if (!path.empty() && ReadMapFile(*maps, path, name, FileLimits()))
            env.CallFunction<void>("AddMap", name);
    }
    if (!maps->loaded.count(name) || !GlobalIsTable(env, name)) {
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
    if (!IsMapNameIn(*maps, target, true))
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
    bool known = maps->loaded.count(mapName) != 0;
    if (!ReadMapFile(*maps, path, mapName, FileLimits()))
        return false;
    if (!known)
        maps->env.CallFunction<void>("AddMap", mapName);
    return true;
}

// ---------------------------------------------------------------- map table

void Board::SaveMapTable(LuaWriter& w, bool battle)
{
    MapTable table;
    table.board = this;
    table.dimensions.p = Point(width, height);
    table.name = mapName;
    table.enemyKills = enemyKills;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsValid(x, y))
                continue;
            const BoardSpace& s = GetSpace(x, y);
            if (!IsPlainSpace(s))
                table.spaces.push_back(MakeSpaceEntry(s, Point(x, y), battle));
        }
    }
    if (IsValid(podSpace))
        table.pod = podSpace;
    if (IsValid(secretSpace))
        table.secret = secretSpace;
    table.rain = weather.amount;
    table.rainType = weather.stopping ? -1 : weather.type;
    for (const Point& p : teleports)
        table.teleports.push_back({p});
    table.teleHistory = teleHistory;
    for (Pawn* pawn : spawnQueue) {
        table.spawns.push_back(pawn ? pawn->GetType() : std::string());
        table.spawnIds.push_back(pawn ? pawn->GetId() : -1);
    }
    table.spawnPoints = spawnPoints;
    for (const std::string& zone : zoneNames) {
        table.zones.emplace_back(zone, std::vector<SpacedPoint>());
        auto found = zones.find(zone);
        if (found != zones.end())
            for (const Point& p : found->second)
                table.zones.back().second.push_back({p});
    }
    std::vector<std::string> sortedNames = zoneNames;
    std::sort(sortedNames.begin(), sortedNames.end());
    table.withZoneOrder = sortedNames != zoneNames;
    table.zoneOrder = zoneNames;
    table.tags = tags;
    for (const auto& block : blockedSpawns) {
        if (block.second == BLOCKED_NONE)
            continue;
        table.blockedPoints.push_back(block.first);
        table.blockedTypes.push_back(block.second);
    }
    savefields::SaveFields(table, w, battle);
}

void Board::LoadMapTable(const LuaTable& t)
{
    MapTable table;
    table.name = mapName;
    savefields::LoadFields(table, t, true);
    savebounds::CutName(table.name, "map table (key \"name\")");

    zones.clear();
    zoneNames.clear();
    tags.clear();
    // The old units die with the old board and let go of it: a unit that kept a pointer to this
    // board would reach into spaces that are about to be rebuilt.
    KillTeam(TEAM_ANY);
    DetachPawns();

    SetSize(table.dimensions.p.x, table.dimensions.p.y);
    LinkNeighbours();
    // Spaces that no entry names are plain road of this board.
    AttachSpaces();
    mapName = table.name;
    enemyKills = table.enemyKills;

    PointList grappled;
    for (const SpaceEntry& entry : table.spaces)
        LoadSpaceEntry(*this, entry, grappled);

    caveTiles.clear();
    if (table.caveRead.Exists()) {
        caveTiles.resize(16);
        for (int i = 0; i < 16; ++i) {
            caveTiles[static_cast<size_t>(i)].Load(table.caveRead.GetTable(std::to_string(i)));
        }
    }
    podSpace = table.pod;
    secretSpace = table.secret;
    weather.Set(table.rain, table.rainType, 0, 0, 8, 8, -1.0f);

    int pawnCount = std::clamp(table.pawnCount, 0, kMaxQueuedSpawns);
    for (int i = 1; i <= pawnCount; ++i) {
        LuaTable record = table.recordsRead.GetTable(PawnRecordKey(i));
        if (!record.Exists())
            continue;
        Pawn* pawn = GetPawnFactory().NewPawn(record.GetInt("iTeamId", -1), record.GetString("type", "PunchMech"));
        Point at = record.Get<Point>("location", Point(-1, -1));
        // A mech saved off the board is still waiting to be deployed: placed on a free space of
        // the board's choosing, a battle continued during deployment would have its mechs already
        // standing outside the zone (even on the pod's space) and nothing left for the player to
        // place. It stays off the board, as the squad arrives.
        const bool awaitingDeployment = record.IsTrue("mech") && !IsValid(at);
        if (awaitingDeployment) {
            Squad unplaced;
            unplaced.AddPawn(pawn);
            AddSquadUnplaced(unplaced);
        } else {
            AddPawn(pawn, at);
        }
        LoadPawnRecord(*pawn, record);
        // Placing it again settles what stands on the space; the space it came from is the saved one.
        const Point cameFrom = pawn->last_location;
        if (!awaitingDeployment)
            pawn->SetSpace(pawn->GetSpace());
        pawn->last_location = cameFrom;
        if (std::find(grappled.begin(), grappled.end(), pawn->GetSpace()) != grappled.end())
            pawn->OnWebbed(true);
    }

    ClearSpawns();
    std::vector<std::string>& spawnTypes = table.spawns;
    // A damaged table must not make the board create units without end.
    spawnTypes.resize(std::min(spawnTypes.size(), static_cast<size_t>(kMaxQueuedSpawns)));
    for (size_t i = 0; i < spawnTypes.size(); ++i) {
        Pawn* pawn = GetPawnFactory().CreatePawn(spawnTypes[i]);
        pawn->SpawnAnimation();
        if (i < table.spawnIds.size())
            pawn->SetId(table.spawnIds[i]);
        spawnQueue.push_back(pawn);
    }
    spawnPoints = table.spawnPoints;
    // The two lists go together: a damaged table must not leave a spawn without its space.
    spawnPoints.resize(spawnQueue.size(), Point(-1, -1));
    for (const Point& p : spawnPoints)
        if (IsValid(p))
            GetSpace(p).SetEmerging(true, true);

    teleports.clear();
    for (const SpacedPoint& p : table.teleports)
        teleports.push_back(p.p);
    if (!teleports.empty()) {
        teleHistory = table.teleHistory;
        if (teleHistory.empty())
            teleHistory.assign(4, -1);
        teleHistory.resize(4, -1);
        for (size_t i = 0; i < teleports.size(); ++i)
            if (IsValid(teleports[i]))
                GetSpace(teleports[i]).SetTeleportPad(i < 2 ? 1 : 2);
    }

    std::vector<std::string> zoneKeys;
    for (const auto& zone : table.zones)
        zoneKeys.push_back(zone.first);
    std::sort(zoneKeys.begin(), zoneKeys.end());
    std::vector<std::string> order;
    for (const std::string& name : table.zoneOrder)
        if (std::find(zoneKeys.begin(), zoneKeys.end(), name) != zoneKeys.end() &&
            std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    for (const std::string& name : zoneKeys)
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    for (const std::string& name : order) {
        AddZone(name);
        for (const auto& zone : table.zones)
            if (zone.first == name)
                for (const SpacedPoint& p : zone.second)
                    AddZonePoint(name, p.p);
    }

    for (size_t i = 0; i < table.blockedPoints.size() && i < table.blockedTypes.size(); ++i)
        BlockSpawn(table.blockedPoints[i], table.blockedTypes[i]);
    for (const std::string& tag : table.tags)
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
