// Spawning and deployment: the queue of enemies waiting to emerge, blocked spawn spaces, the
// named zones with their defaults, the deployment zone, the placement test shared by spawns,
// deployment and pod landings, and the placing of mechs that were not deployed.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Squad.h"
#include "platform/os/Log.h"

namespace {
// Queued enemies live in two parallel lists, spawnQueue and spawnPoints, where one index names a
// unit and its space, so both must change together. QueueSpawn fills them, StartSpawning sets
// emergingIndex to the front, and each EmergeEnemies call handles one entry. Deployment, pod and
// enemy placement all go through IsSpawnSpace, which refuses points already queued. FindSpawnSpace
// picks at random among passing spaces and widens its search when a zone has none.
bool Contains(const PointList& list, const Point& p) { return std::find(list.begin(), list.end(), p) != list.end(); }
}

// ---------------------------------------------------------------- spawn queue

void Board::QueueSpawn(Pawn* pawn, Point p)
{
    // An invalid point asks for a chosen one. FindSpawnSpace can itself return (-1, -1), and that
    // is queued as it stands.
    if (!IsValid(p))
        p = FindSpawnSpace(pawn);
    spawnQueue.push_back(pawn);
    spawnPoints.push_back(p);
    spawnMarkers.push_back(p);
}

void Board::StartSpawning(int)
{
    // With no markers left, KeepSpawnPoints in the board's frame begins flagging the queued points
    // as emerging.
    spawnMarkers.clear();
    if (!spawnQueue.empty()) {
        emergingIndex = 0;
        Report(FeedbackEvent(FeedbackKind::SpawnsQueued));
    }
    // Before the first turn everything emerges at once.
    if (turn == 0)
        while (emergingIndex >= 0 && emergingIndex < static_cast<int>(spawnQueue.size()))
            EmergeEnemies(false, false);
    spawnsStarted = true;
}

// Handles one queue entry per call and returns the unit that came up, or null when it was blocked
// or the queue is done. With A, B, C queued and B blocked: A leaves and B slides to index 0, B
// fails and the index becomes 1, C leaves from index 1, and the next call sets -1. B stays queued
// for the next StartSpawning.
Pawn* Board::EmergeEnemies(bool addDelay, bool rumble)
{
    // An index of -1 means no emergence is running; Board::Update holds back its settled steps
    // until then.
    if (emergingIndex < 0 || emergingIndex >= static_cast<int>(spawnQueue.size())) {
        emergingIndex = -1;
        return nullptr;
    }
    size_t index = static_cast<size_t>(emergingIndex);
    Point p = spawnPoints[index];
    Pawn* unit = spawnQueue[index];
    Pawn* result = nullptr;
    if (!IsBlocked(p, PATH_GROUND)) {
        // The index stays put, because erasing moves the next entry into this slot.
        spawnQueue.erase(spawnQueue.begin() + static_cast<std::ptrdiff_t>(index));
        spawnPoints.erase(spawnPoints.begin() + static_cast<std::ptrdiff_t>(index));
        if (unit) {
            unit->SetActive(true);
            AddPawn(unit, p);
        }
        GetSpace(p).bEmerging = false;
        Report(FeedbackEvent(FeedbackKind::UnitEmerged, p, rumble ? 1 : 0));
        if (turn != 0)
            Report(VoiceReport("Emerge_Success"));
        result = unit;
    } else {
        Report(FeedbackEvent(FeedbackKind::EmergeBlocked, p));
        AddAlert(p, "Alert_Blocked");
        GetSpace(p).Bounce(-5, 0, 0.5f, 0.0f);
        // The blocker's team and id are read before the damage, so the voice lines below don't
        // depend on what the damage does to it.
        Pawn* blocker = GetPawn(p);
        bool mech = blocker && blocker->IsTeam(TEAM_MECH);
        bool vek = blocker && blocker->IsTeam(TEAM_ENEMY_NOT_BOT);
        int blockerId = blocker ? blocker->GetId() : -1;
        // A blocking mech is spared the point of damage under this passive; other blockers, and
        // mechs without it, take it.
        if (!(mech && IsPassiveSkill("Passive_Burrows")))
            GetSpace(p).ApplyDamage(SpaceDamage(p, 1), 0);
        // Stepping past the blocked entry keeps it queued and lets the turn 0 loop in
        // StartSpawning end.
        ++emergingIndex;
        Report(GameEventReport(EVENT_EMERGE_BLOCKED, GAME_EVENT_NO_VALUE));
        if (mech)
            Report(VoiceReport("Emerge_FailedMech", blockerId));
        else if (vek)
            Report(VoiceReport("Emerge_FailedVek"));
    }
    if (addDelay)
        AddDelay(1.0f);
    return result;
}

void Board::ClearSpawns()
{
    // The flags are lifted first, while the list still tells which spaces carry them.
    for (const Point& p : spawnPoints)
        if (IsValid(p))
            GetSpace(p).bEmerging = false;
    spawnQueue.clear();
    spawnMarkers.clear();
    spawnPoints.clear();
}

// The list is checked as well as the flag, since a queued point need not be flagged while its
// marker still stands.
bool Board::IsSpawning(const Point& p) const { return GetSpace(p).bEmerging || Contains(spawnPoints, p); }

void Board::BlockSpawn(const Point& p, int type) { blockedSpawns[p] = type; }

// Temporary blocks are set to BLOCKED_NONE and keep their entry; permanent ones survive.
void Board::ClearBlockSpawns()
{
    for (auto& block : blockedSpawns)
        if (block.second == BLOCKED_TEMP)
            block.second = BLOCKED_NONE;
    dangerousSpaces.clear();
}

void Board::OnTurnPhase(int team)
{
    if (team == TEAM_ENEMY) {
        for (auto& column : spaces)
            for (BoardSpace& space : column)
                space.ReleaseHolds(0, true);
    } else if (team == TEAM_PLAYER) {
        ClearBlockSpawns();
    }
}

// ---------------------------------------------------------------- zones

PointList Board::GetZoneOrDefault(const std::string& name) const
{
    auto found = zones.find(name);
    // A zone that is present wins even when it is empty; the default applies only to a missing
    // name.
    if (found != zones.end())
        return found->second;
    PointList list;
    if (name == "enemy") {
        // On a board 8 wide this gives columns 5 to 7 and rows 2 to 5, 12 spaces.
        int w = GetSize().x;
        for (int x = w - 3; x <= w - 1; ++x)
            for (int y = 2; y <= 5; ++y)
                list.push_back(Point(x, y));
    }
    return list;
}

PointList Board::GetDeploymentZone(bool anywhere)
{
    PointList list = GetZoneOrDefault("deployment");
    // A space holding a mech still counts, so mechs already placed don't shrink the zone they
    // stand in.
    auto usable = [this](const Point& p) {
        if (IsSpawnSpace(TEAM_PLAYER, PATH_MASSIVE, p.x, p.y))
            return true;
        Pawn* unit = GetPawn(p);
        return unit && unit->IsMech();
    };
    if (anywhere) {
        list.clear();
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (IsSpawnSpace(TEAM_PLAYER, PATH_MASSIVE, x, y))
                    list.push_back(Point(x, y));
    }
    if (list.empty()) {
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= height - 2; ++y)
                if (usable(Point(x, y)))
                    list.push_back(Point(x, y));
    } else {
        PointList kept;
        for (const Point& p : list)
            if (usable(p))
                kept.push_back(p);
        list.swap(kept);
    }
    // Too few spaces are topped up by whole columns, near ones first. Filling starts below 3 but
    // stops only above 3: a list of 2 that gains one space in column 1 goes on to column 2.
    if (list.size() < 3) {
        static const int kColumns[] = {1, 2, 3, 4, 0, 5, 6, 7};
        for (int x : kColumns) {
            for (int y = 0; y < height; ++y) {
                Point p(x, y);
                if (!Contains(list, p) && usable(p))
                    list.push_back(p);
            }
            if (list.size() > 3)
                break;
        }
    }
    return list;
}

// ---------------------------------------------------------------- placement

bool Board::IsSpawnSpace(int team, int pathType, int x, int y)
{
    // The forest variant follows the enemy rules; the original team value is kept to let forest
    // through in the last test.
    int t = team == SPAWN_TEST_ENEMY_FOREST ? TEAM_ENEMY : team;
    Point p(x, y);
    const BoardSpace& space = GetSpace(p);
    if (!space.state.item.empty() || space.state.pod == 1)
        return false;
    auto block = blockedSpawns.find(p);
    if (block != blockedSpawns.end() && (block->second == BLOCKED_TEMP || block->second == BLOCKED_PERM))
        return false;
    if (IsDangerous(p))
        return false;
    int terrain = space.GetTerrain();
    bool queued = Contains(spawnPoints, p);
    if (t == SPAWN_TEST_ROAD || t == SPAWN_TEST_POD) {
        // GetDeploymentZone calls back here with TEAM_PLAYER, which skips this branch, so the
        // recursion ends.
        if (turn == 0 && Contains(GetDeploymentZone(false), p))
            return false;
        if (t == SPAWN_TEST_ROAD && terrain != TERRAIN_ROAD)
            return false;
        if (t == SPAWN_TEST_POD && terrain != TERRAIN_ROAD && terrain != TERRAIN_SAND && terrain != TERRAIN_FOREST)
            return false;
        if (IsBlocked(p, pathType) || !space.sCustom.empty() || space.IsAcid() || space.IsFire() ||
            space.state.spikes || !space.sMarkImage.empty() || IsSpawning(p))
            return false;
        return !IsTargeted(p);
    }
    // The player test uses the unit's own path type and accepts forest, while the enemy test below
    // uses PATH_GROUND whatever type is passed.
    if (t == TEAM_PLAYER)
        return !(IsBlocked(p, pathType) || space.IsAcid() || space.state.spikes || space.IsFire() ||
                 terrain == TERRAIN_HOLE || queued);
    return !(IsBlocked(p, PATH_GROUND) || terrain == TERRAIN_ICE || (terrain == TERRAIN_FOREST && team != SPAWN_TEST_ENEMY_FOREST) ||
             terrain == TERRAIN_WATER || space.IsAcid() || space.state.spikes || queued);
}

Point Board::FindSpawnSpace(Pawn* pawn)
{
    // Without a pawn the search is for an enemy on ground paths.
    int team = pawn ? pawn->GetTeam() : TEAM_ENEMY;
    int pathType = pawn ? pawn->GetPathProf() : PATH_GROUND;
    PointList candidates =
        pawn && pawn->IsTeam(TEAM_PLAYER) ? GetDeploymentZone(false) : GetZoneOrDefault("enemy");
    PointList passing;
    for (const Point& p : candidates)
        if (IsSpawnSpace(team, pathType, p.x, p.y))
            passing.push_back(p);
    // Before the first turn, a full enemy zone is tried again with forest allowed.
    if (passing.empty() && turn == 0 && team != TEAM_PLAYER)
        for (const Point& p : candidates)
            if (IsSpawnSpace(SPAWN_TEST_ENEMY_FOREST, pathType, p.x, p.y))
                passing.push_back(p);
    if (!passing.empty()) {
        Point p = passing[static_cast<size_t>(EngineRand()) % passing.size()];
        // A chosen forest space becomes road before the unit arrives.
        if (GetSpace(p).GetTerrain() == TERRAIN_FOREST)
            SetSpaceTerrain(p.x, p.y, TERRAIN_ROAD);
        return p;
    }
    Log("Cannot spawn enemy in standard locations. Emergency placement engaged.\n");
    PointList best;
    int bestColumn = -1;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsSpawnSpace(team, pathType, x, y))
                continue;
            // Only the highest column with a usable space is kept: with matches in columns 3 and
            // 6, the pick is among those in column 6.
            if (x > bestColumn) {
                best.clear();
                bestColumn = x;
            }
            best.push_back(Point(x, y));
        }
    }
    if (!best.empty())
        return best[static_cast<size_t>(EngineRand()) % best.size()];
    Log("Failed to find somewhere to put unit\n");
    return Point(-1, -1);
}

int Board::GetDeployLocScore(const Point& p)
{
    // A point off the board scores as an occupied one: placing the obstacle there would send it
    // to a spawn space elsewhere (clearing a forest there and drawing random numbers), and the
    // script would score the point with the obstacle standing somewhere else.
    if (IsPawnSpace(p) || !IsValid(p))
        return -10;
    // A stand-in obstacle shows the script how the space would look with a mech on it.
    Pawn probe(*lua, TEAM_ENEMY, "Wall");
    // The probe is a local object, so it must leave the board before this function returns.
    AddPawn(&probe, p);
    int score = CallLuaFunction<int>(*lua, "ScorePositioning", p, &probe);
    RemovePawn(&probe);
    return score;
}

// True also when the board has no mechs.
bool Board::AllMechsPlaced() const
{
    for (Pawn* pawn : pawns)
        if (pawn->IsMech() && !IsValid(pawn->GetSpace()))
            return false;
    return true;
}

void Board::PlaceMissingMechs(PointList candidates)
{
    std::vector<Pawn*> copy = pawns;
    for (Pawn* pawn : copy) {
        if (!pawn->IsMech() || IsValid(pawn->GetSpace()))
            continue;
        Point p(-1, -1);
        // The starting point (-1, -1) has to count as blocked for the first draw to happen. Each
        // drawn candidate is used up, so the loop ends at a free space or an empty list.
        while (IsBlocked(p, PATH_GROUND) && !candidates.empty())
            p = TakeRandomElement(candidates);
        if (IsBlocked(p, PATH_GROUND))
            p = FindSpawnSpace(pawn);
        pawn->SetSpace(p);
        pawn->SetSelected(false);
    }
}

void Board::AddSquadUnplaced(Squad squad)
{
    for (Pawn* pawn : squad.GetMechs()) {
        if (!pawn)
            continue;
        // An off-board position is what AllMechsPlaced and PlaceMissingMechs recognise as not yet
        // placed.
        pawn->SetSpace(-1, -1, false);
        pawn->board = this;
        pawn->SetBoard(this);
        // Adding the same squad again doesn't list a mech twice.
        if (std::find(pawns.begin(), pawns.end(), pawn) == pawns.end())
            pawns.push_back(pawn);
    }
}

void Board::ClearTargetZone()
{
    for (auto& column : spaces)
        for (BoardSpace& space : column)
            space.bTargetZone = false;
}

void Board::BeginBattle()
{
    // The scripts get the board before spawning starts, and the resets come last so that units
    // emerging on turn 0 are included.
    CallLuaFunction<void>(*lua, "SetBoard", this);
    StartSpawning(0);
    for (Pawn* pawn : std::vector<Pawn*>(pawns))
        pawn->Reset();
}

void Board::StartPawnSteps()
{
    // A reversed copy: the first pawn on the board is at the back of the list.
    pawnSteps.assign(pawns.rbegin(), pawns.rend());
    pawnStepStage = 0;
}
