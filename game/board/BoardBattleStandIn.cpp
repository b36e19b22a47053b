// STAND-IN: the board operations the battle controller drives (see the STAND-IN part of Board.h).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <luabind/luabind.hpp>

#include "engine/script/LuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"

// Rebuilds the battle board from Lua tables, writes it back, and runs the setup and per-frame
// steps between the two. LoadMap fetches a named global and passes it to LoadMapTable, whose keys
// SaveMapTable writes in matching form, so the two must change together. Enemies waiting to emerge
// live in spawnQueue and spawnPoints, parallel lists where one index means one spawn; code that
// adds or erases must touch both. Mechs can sit in pawns with an off-board space until
// PlaceMissingMechs gives them a tile, and BeginBattle then releases the queued spawns.
bool Board::LoadMap(const std::string& name)
{
    ClearBoard();
    if (name != "null")
        std::printf("Loading map file: %s\n", name.c_str());
    // Stored before the lookup, so a failed load leaves a cleared board that still carries the
    // requested name. LoadMapTable replaces it only when the table has its own "name".
    mapName = name;
    LuaEnv& env = GetMapEnv();
    if (name == "null")
        return false;
    if (!env.GetState() || name.empty() || !env.GlobalExists(name)) {
        std::printf("Map %s not found!\n", name.c_str());
        return false;
    }
    LuaTable table;
    table.Assign(env.GetGlobal(name));
    LoadMapTable(table);
    return true;
}

void Board::LoadMapTable(const LuaTable& t)
{
    zones.clear();
    zoneNames.clear();
    tags.clear();
    KillTeam(TEAM_ANY);
    DetachPawns();
    Point size = t.Get<Point>("dimensions", Point(8, 8));
    // A missing size gives 8 by 8, and a zero or negative side becomes 1, so the board has at
    // least one tile.
    width = std::clamp(size.x, 1, kMaxBoardSide);
    height = std::clamp(size.y, 1, kMaxBoardSide);
    SetSize(width, height);
    LinkNeighbours();
    AttachSpaces();
    mapName = t.GetString("name", mapName);
    enemyKills = t.GetInt("enemy_kills", 0);
    // Units are collected here and added after the loop, when the terrain and health of every
    // listed tile are already set.
    std::vector<std::pair<Point, std::string>> placed;
    for (const luabind::object& value : t.GetList<luabind::object>("map")) {
        LuaTable entry;
        entry.Assign(value);
        if (!entry.Exists())
            continue;
        Point p = entry.Get<Point>("loc", Point(0, 0));
        if (!IsValid(p))
            continue;
        BoardSpace& space = GetSpace(p);
        space.Reset(entry.GetInt("terrain", TERRAIN_ROAD), this);
        int max = entry.GetInt("health_max", 2);
        // Without "health_min" the tile starts at full health: health_max 3 alone gives 3 of 3,
        // and adding health_min 1 gives 1 of 3.
        ValueBar health(entry.GetInt("health_min", max), max);
        space.SetHealth(health);
        std::string pawn = entry.GetString("pawn", "");
        if (!pawn.empty())
            placed.emplace_back(p, pawn);
    }
    for (const auto& [p, type] : placed)
        AddPawn(type, p);
    LuaTable zoneTable = t.GetTable("zones");
    std::vector<std::string> zoneKeys = t.GetKeys("zones");
    // Lua promises no order for table keys, so sorting keeps zoneNames, and the order zones are
    // saved in, the same between runs.
    std::sort(zoneKeys.begin(), zoneKeys.end());
    for (const std::string& key : zoneKeys) {
        if (std::find(zoneNames.begin(), zoneNames.end(), key) == zoneNames.end())
            zoneNames.push_back(key);
        // Indexing creates the entry even when the list has no points, so an empty zone still
        // exists by name.
        PointList& zone = zones[key];
        for (const Point& p : zoneTable.GetList<Point>(key))
            if (std::find(zone.begin(), zone.end(), p) == zone.end())
                zone.push_back(p);
    }
    for (const std::string& tag : t.GetStringList("tags"))
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
    int count = t.GetInt("pawn_count", 0);
    // Keys run from pawn1 to pawnN, matching the counter in SaveMapTable. A gap in the numbering
    // is skipped and does not end the loop.
    for (int i = 1; i <= count; ++i) {
        LuaTable unit = t.GetTable("pawn" + std::to_string(i));
        if (!unit.Exists())
            continue;
        Pawn* pawn = GetPawnFactory().NewPawn(unit.GetInt("iTeamId", -1), unit.GetString("type", "PunchMech"));
        if (!pawn)
            continue;
        Point at = unit.Get<Point>("location", Point(-1, -1));
        if (IsValid(at)) {
            AddPawn(pawn, at);
        } else {
            // A mech still waiting to be deployed stays off the board.
            pawn->board = this;
            pawn->SetBoard(this);
            pawns.push_back(pawn);
        }
        pawn->Load(unit);
        // Set again after Load so that the location read here has the last word, including the
        // off-board one of a waiting mech.
        pawn->SetSpace(at);
        pawn->last_location = unit.Get<Point>("last_location", Point(-1, -1));
    }
    // Must run before the new spawns are queued, since it empties the same lists.
    ClearSpawns();
    std::vector<std::string> spawnTypes = t.GetStringList("spawns");
    std::vector<int> spawnIds = t.GetIntList("spawn_ids");
    std::vector<Point> points = t.GetList<Point>("spawn_points");
    // The shorter list sets the limit. A type that yields no pawn is skipped before either push,
    // which keeps the queue and its points aligned; a missing id leaves the one the pawn already
    // has.
    for (size_t i = 0; i < spawnTypes.size() && i < points.size(); ++i) {
        Pawn* pawn = GetPawnFactory().CreatePawn(spawnTypes[i], 6);
        if (!pawn)
            continue;
        if (i < spawnIds.size())
            pawn->SetId(spawnIds[i]);
        spawnQueue.push_back(pawn);
        spawnPoints.push_back(points[i]);
        GetSpace(points[i]).SetEmerging(true, true);
    }
    RecountBuildings();
    ClearCache();
}

// With battle set, units are written in full as numbered tables after the map. Otherwise only the
// type of a tile's first unit is kept, inside its map entry.
void Board::SaveMapTable(LuaWriter& w, bool battle)
{
    w.AddInt("version", 7);
    w.AddField("dimensions", "Point( " + std::to_string(width) + ", " + std::to_string(height) + " )");
    w.AddString("name", mapName);
    w.AddInt("enemy_kills", enemyKills);
    w.BeginTable("map");
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const BoardSpace& space = GetSpace(x, y);
            // Road at full health is left out to keep the table small, unless a non-battle save
            // needs the entry to name a unit.
            bool plain = space.GetTerrain() == TERRAIN_ROAD && space.health.GetValue() == space.health.GetMax();
            if (plain && (battle || !space.HasPawn(true)))
                continue;
            w.BeginTable("");
            w.AddPoint("loc", Point(x, y));
            if (!battle && space.HasPawn(true))
                w.AddString("pawn", space.pawns.front()->GetType());
            w.AddInt("terrain", space.GetTerrain());
            w.AddInt("health_max", space.health.GetMax());
            // Written only for damaged tiles, because the loader falls back to the maximum.
            if (space.health.GetValue() != space.health.GetMax())
                w.AddInt("health_min", space.health.GetValue());
            w.EndTable();
        }
    }
    w.EndTable();
    std::vector<std::string> spawnTypes;
    std::vector<int> spawnIds;
    for (Pawn* pawn : spawnQueue) {
        spawnTypes.push_back(pawn->GetType());
        spawnIds.push_back(pawn->GetId());
    }
    w.AddStringList("spawns", spawnTypes);
    w.AddIntArray("spawn_ids", spawnIds);
    w.BeginTable("spawn_points");
    for (size_t i = 0; i < spawnPoints.size(); ++i)
        w.AddPoint("", spawnPoints[i]);
    w.EndTable();
    w.BeginTable("zones");
    for (const std::string& zoneName : zoneNames) {
        w.BeginTable(zoneName);
        const PointList& zone = zones[zoneName];
        for (size_t i = 0; i < zone.size(); ++i)
            w.AddPoint("", zone[i]);
        w.EndTable();
    }
    w.EndTable();
    w.AddStringList("tags", tags);
    if (battle) {
        int written = 0;
        for (Pawn* pawn : pawns) {
            w.NewLine();
            w.BeginTable("pawn" + std::to_string(++written));
            pawn->Save(w);
            w.EndTable();
        }
        w.AddInt("pawn_count", written);
    }
}

void Board::Update()
{
    UpdateFlyingAnimations();
    spacesChanged = false;
    UpdateSpaces();
    // RemovePawn may change pawns, so the sweep walks a copy. Dead mechs and corpses stay on the
    // list.
    std::vector<Pawn*> copy = pawns;
    for (Pawn* pawn : copy)
        if (pawn->IsDead() && pawn->IsDeathDone() && !pawn->IsCorpse() && !pawn->IsMech())
            RemovePawn(pawn);
    for (Pawn* pawn : pawns)
        if (pawn->busyFrames > 0)
            --pawn->busyFrames;
    ProcessEffects();
}

PointList Board::GetDeploymentZone(bool anywhere)
{
    PointList zone;
    auto found = zones.find("deployment");
    if (found != zones.end())
        zone = found->second;
    auto fits = [this](const Point& p) {
        Pawn* pawn = GetPawn(p);
        // A tile already holding a mech still counts, so placing one does not shrink the zone.
        return IsSpawnSpace(1, PATH_MASSIVE, p.x, p.y) || (pawn && pawn->IsMech());
    };
    // The fallback covers columns 1 to 3 and leaves out the first and last rows: 18 candidates on
    // an 8 by 8 board. It applies when the stored zone is absent or empty; one whose tiles all
    // fail the test returns an empty list.
    if (anywhere || zone.empty()) {
        zone.clear();
        for (int x = anywhere ? 0 : 1; x < (anywhere ? width : std::min(4, width)); ++x)
            for (int y = anywhere ? 0 : 1; y < (anywhere ? height : height - 1); ++y)
                if (fits(Point(x, y)))
                    zone.push_back(Point(x, y));
        return zone;
    }
    PointList kept;
    for (const Point& p : zone)
        if (fits(p))
            kept.push_back(p);
    return kept;
}

// Also true when there are no mechs at all.
bool Board::AllMechsPlaced() const
{
    for (Pawn* pawn : pawns)
        if (pawn->IsMech() && !IsValid(pawn->GetSpace()))
            return false;
    return true;
}

void Board::PlaceMissingMechs(PointList candidates)
{
    for (Pawn* pawn : std::vector<Pawn*>(pawns)) {
        if (!pawn->IsMech() || IsValid(pawn->GetSpace()))
            continue;
        // The off-board start has to count as blocked for the loop to draw its first candidate.
        // Once candidates run out, FindSpawnSpace supplies the tile.
        Point p(-1, -1);
        while (IsBlocked(p, PATH_GROUND) && !candidates.empty())
            p = TakeRandomElement(candidates);
        if (IsBlocked(p, PATH_GROUND))
            p = FindSpawnSpace(pawn);
        pawn->SetSpace(p);
        pawn->SetSelected(false);
    }
}

void Board::AddSquadUnplaced(const Squad& squad)
{
    for (Pawn* pawn : squad.GetMechs()) {
        if (!pawn)
            continue;
        pawn->SetSpace(Point(-1, -1));
        pawn->board = this;
        pawn->SetBoard(this);
        // Adding the same squad twice resets its positions without listing a mech twice.
        if (std::find(pawns.begin(), pawns.end(), pawn) == pawns.end())
            pawns.push_back(pawn);
    }
}

void Board::BeginBattle()
{
    CallLuaFunction<void>("SetBoard", this);
    // Runs before the Reset loop, so units that emerge here are reset with the rest.
    StartSpawning();
    for (Pawn* pawn : pawns)
        pawn->Reset();
}

void Board::StartSpawning(int)
{
    spawnMarkers.clear();
    spawnsStarted = true;
    // The index advances only past blocked entries, because erasing moves the next spawn into the
    // current slot. With A, B, C queued and B blocked, A leaves slot 0, B stays there, and C
    // leaves slot 1.
    for (size_t i = 0; i < spawnQueue.size();) {
        Point p = spawnPoints[i];
        // A blocked spawn costs whatever is on the tile 1 damage and stays queued for the next
        // call.
        if (IsBlocked(p, PATH_GROUND)) {
            AddAlert(p, "Alert_Blocked");
            DamageSpace(p, 1);
            ++i;
            continue;
        }
        Pawn* pawn = spawnQueue[i];
        GetSpace(p).SetEmerging(false, true);
        spawnQueue.erase(spawnQueue.begin() + static_cast<std::ptrdiff_t>(i));
        spawnPoints.erase(spawnPoints.begin() + static_cast<std::ptrdiff_t>(i));
        pawn->SetActive(true);
        AddPawn(pawn, p);
    }
}

void Board::ClearSpawns()
{
    // The points may date from a larger board, as LoadMapTable resizes before calling this, hence
    // the validity check.
    for (const Point& p : spawnPoints)
        if (IsValid(p))
            GetSpace(p).SetEmerging(false, true);
    spawnQueue.clear();
    spawnMarkers.clear();
    spawnPoints.clear();
}

void Board::OnTurnPhase(int team)
{
    if (team == 1) {
        // Temporary blocks last until the phase of team 1 comes round; other kinds are left alone.
        for (auto& [p, block] : blockedSpawns)
            if (block == BLOCKED_TEMP)
                block = BLOCKED_NONE;
        dangerousSpaces.clear();
    }
}

void Board::StartPawnSteps()
{
    // Nothing runs the units' turn effects yet: a filled list would keep the board busy for ever.
    pawnSteps.clear();
    pawnStepStage = 0;
}

// Entry k is the percentage of buildings that get health k + 1, handed out in list order. Shares
// round up, so early entries can use up the buildings: 7 buildings with 50, 30, 20 give counts 4,
// 3, 2, so four get 1, three get 2 and none gets 3.
void Board::ApplyBuildingHealth(const std::vector<int>& percents)
{
    int n = static_cast<int>(buildings.size());
    std::vector<int> counts;
    for (int percent : percents)
        counts.push_back(static_cast<int>(std::ceil(percent / 100.0 * n)));
    for (const Point& p : std::vector<Point>(buildings)) {
        int j = -1;
        // Entries past the fourth are ignored, capping health at 4.
        for (int k = 0; k < static_cast<int>(counts.size()) && k < 4; ++k)
            if (counts[static_cast<size_t>(k)] > 0) {
                j = k;
                break;
            }
        // Once the counts are spent, the remaining buildings keep the health they had.
        if (j < 0)
            break;
        ValueBar bar(j + 1, j + 1);
        GetSpace(p).SetHealth(bar);
        --counts[static_cast<size_t>(j)];
    }
}

void Board::RandomizeTerrain(int terrain, int percent)
{
    if (percent == 0)
        return;
    // Ice replaces water; every other kind replaces road.
    int source = terrain == TERRAIN_ICE ? TERRAIN_WATER : TERRAIN_ROAD;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            BoardSpace& space = GetSpace(x, y);
            // The roll is 0 to 99, so 30 accepts 0 to 29 and 100 accepts every roll. Only tiles of
            // the source terrain draw a number, and custom ones draw before being rejected, so
            // reordering these tests changes the random sequence.
            if (space.GetTerrain() != source || EngineRand() % 100 >= percent || !space.sCustom.empty())
                continue;
            // A crack is a flag on the tile, set without calling SetTerrain.
            if (terrain == TERRAIN_CRACK)
                space.SetCracked(true);
            else
                space.SetTerrain(terrain);
        }
}

void Board::SetWeather(int kind, int value, const Point&, const Point&, float)
{
    weatherAmount = kind;
    weatherType = value;
}
