// The units on a board: adding, moving and removing them, and every query that finds units by id,
// by space or by team.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

namespace {
// A neutral unit of TEAM_PLAYER still belongs to the first group when it also matches TEAM_BOTS or
// is a "Filler_Pawn". The last loop in AddPawn uses the negation of this test, so the three groups
// cannot overlap and no unit is lost or doubled when the list is rebuilt.
bool InFirstGroup(const Pawn* pawn)
{
    return pawn->GetTeam() == TEAM_PLAYER && (pawn->IsTeam(TEAM_BOTS) || !pawn->bNeutral || pawn->GetType() == "Filler_Pawn");
}
}

// Returns the space the unit really got, which differs from p when p is off the board and
// FindSpawnSpace had to choose one. A null unit gives (-1, -1).
Point Board::AddPawn(Pawn* pawn, Point p)
{
    if (!pawn)
        return Point(-1, -1);
    // The unit must know its board before SetSpace runs. SetBoard is skipped when the unit already
    // belongs here, so adding it again does not repeat that work.
    if (pawn->board != this) {
        pawn->board = this;
        pawn->SetBoard(this);
    }
    if (!IsValid(p))
        p = FindSpawnSpace(pawn);
    pawn->SetSpace(p.x, p.y, false);
    // Units that are already active, or are unpowered, keep their flag. An empty weapon list
    // counts as having no weapon beside the move, so an unarmed unit with speed 0 that is not a
    // mech stays inactive.
    if (!pawn->bActive && pawn->IsPowered()) {
        // Only a unit that can do nothing at all (no weapon beside its move, and no move) waits
        // inactive; a turret that cannot walk still fires.
        bool onlyMove = std::all_of(pawn->weapons.begin(), pawn->weapons.end(),
                                    [](const std::shared_ptr<Skill>& w) { return !w || w->IsMove(); });
        pawn->SetActive(pawn->IsMech() || !onlyMove || pawn->GetMoveSpeed() != 0);
    }
    // A unit added twice would be visited twice by every walk over the units.
    if (std::find(pawns.begin(), pawns.end(), pawn) == pawns.end())
        pawns.push_back(pawn);
    // Three stable groups: the squad's units, every other team, then neutral units of team 1.
    std::vector<Pawn*> ordered;
    // With a neutral unit N, an enemy E and a squad unit P added in that order, the list becomes
    // P, E, N. The order matters to the queries that stop at the first match, such as
    // GetFirstActivePawn and FindQueuedShooter.
    ordered.reserve(pawns.size());
    for (Pawn* u : pawns)
        if (InFirstGroup(u))
            ordered.push_back(u);
    for (Pawn* u : pawns)
        if (u->GetTeam() != TEAM_PLAYER)
            ordered.push_back(u);
    for (Pawn* u : pawns)
        if (u->GetTeam() == TEAM_PLAYER && !InFirstGroup(u))
            ordered.push_back(u);
    pawns.swap(ordered);
    return p;
}

Point Board::AddPawn(const std::string& type, const Point& p)
{
    if (type.empty())
        return Point(-1, -1);
    return AddPawn(GetPawnFactory().CreatePawn(type), p);
}

// Picks a random space of the zone that is open to ground movement, whatever the unit's own path
// profile is. With no such space the unit is not added at all, whereas the zone form of SpawnPawn
// falls back to a spawn without a zone.
Point Board::AddPawn(Pawn* pawn, const std::string& zone)
{
    PointList free;
    auto found = zones.find(zone);
    if (found != zones.end())
        for (const Point& p : found->second)
            if (!IsBlocked(p, PATH_GROUND))
                free.push_back(p);
    if (free.empty()) {
        Log("Zone '%s' was not valid for spawning a unit\n", zone.c_str());
        return Point(-1, -1);
    }
    Point p = free[static_cast<size_t>(EngineRand()) % free.size()];
    return AddPawn(pawn, p);
}

Point Board::AddPawn(const std::string& type, const std::string& zone)
{
    return AddPawn(GetPawnFactory().CreatePawn(type), zone);
}

// Takes the unit off its spaces and off the list but does not delete it, so the pointer stays
// usable for the caller.
void Board::RemovePawn(Pawn* pawn)
{
    if (!pawn)
        return;
    Point origin = pawn->GetSpace();
    // A unit may cover more than its origin. With origin (3, 2) and an extra offset of (1, 0),
    // both (3, 2) and (4, 2) are cleared; offsets that fall off the board are skipped.
    PointList covered{origin};
    for (const Point& offset : pawn->GetExtraSpaces())
        covered.push_back(origin + offset);
    for (const Point& p : covered) {
        if (!IsValid(p))
            continue;
        BoardSpace& space = GetSpace(p);
        space.pawns.erase(std::remove(space.pawns.begin(), space.pawns.end(), pawn), space.pawns.end());
        space.bChanged = true;
    }
    ClearCache();
    // A unit that has already been given to another board keeps that link; here it just leaves
    // this board's list.
    if (pawn->board == this) {
        pawn->board = nullptr;
        pawn->SetBoard(nullptr);
    }
    auto it = std::find(pawns.begin(), pawns.end(), pawn);
    if (it != pawns.end())
        pawns.erase(it);
}

void Board::RemovePawn(const Point& p)
{
    if (!IsValid(p))
        return;
    BoardSpace& space = GetSpace(p);
    // Each removal takes one unit off the list; the bound keeps a unit that stays listed (on a
    // space it does not think it stands on) from looping forever.
    size_t guard = space.pawns.size() + 1;
    // The loop ends once neither a living unit nor a corpse is listed, so dead units without a
    // corpse can remain. Units leave from the front: with a dead unit ahead of a living one, both
    // are removed.
    while (space.HasPawn(true) && guard-- > 0) {
        Pawn* first = space.pawns.front();
        RemovePawn(first);
        // RemovePawn clears the spaces the unit believes it covers. If that is not this space, the
        // unit is still listed here and has to be erased by hand.
        auto it = std::find(space.pawns.begin(), space.pawns.end(), first);
        if (it != space.pawns.end())
            space.pawns.erase(it);
    }
}

// Updates just the lists of the two spaces; the unit's own location and the board's unit list are
// left to the caller. An invalid from suits a unit that is entering, an invalid to one that is
// leaving.
void Board::MovePawnSpace(Pawn* pawn, const Point& from, const Point& to)
{
    if (IsValid(from)) {
        BoardSpace& space = GetSpace(from);
        auto it = std::find(space.pawns.begin(), space.pawns.end(), pawn);
        if (it != space.pawns.end())
            space.pawns.erase(it);
        space.bChanged = true;
    }
    // A unit taken off the board is listed nowhere; the spare space must stay empty so that
    // reads off the board keep answering as an empty space.
    if (IsValid(to)) {
        BoardSpace& space = GetSpace(to);
        // A unit is listed once per space. Newcomers go to the back, so an earlier occupant stays
        // in front and keeps answering for the space.
        if (std::find(space.pawns.begin(), space.pawns.end(), pawn) == space.pawns.end())
            space.pawns.push_back(pawn);
        space.bChanged = true;
    }
}

// Mode 1 lets go of what this space holds but leaves the webs on the space itself in place.
void Board::ReleaseHoldsAt(int x, int y) { GetSpace(x, y).ReleaseHolds(1, false); }

// ---------------------------------------------------------------- queries by id

Pawn* Board::GetPawn(int id) const
{
    for (Pawn* pawn : pawns)
        if (pawn->GetId() == id)
            return pawn;
    return nullptr;
}

bool Board::IsPawnAlive(int id) const
{
    Pawn* pawn = GetPawn(id);
    return pawn && !pawn->IsDead();
}

// An unknown id gives (-1, -1), the same off-board value a failed AddPawn returns.
Point Board::GetPawnSpace(int id) const
{
    Pawn* pawn = GetPawn(id);
    return pawn ? pawn->GetSpace() : Point(-1, -1);
}

bool Board::IsPawnIdTeam(int id, int team) const
{
    Pawn* pawn = GetPawn(id);
    return pawn && pawn->IsTeam(team);
}

bool Board::IsPawnIdBoosted(int id) const
{
    Pawn* pawn = GetPawn(id);
    return pawn && pawn->IsBoosted();
}

// ---------------------------------------------------------------- queries by space

bool Board::IsPawnSpace(const Point& p, bool living) const { return IsValid(p) && GetSpace(p).HasPawn(living); }

// Returns the front of the list without asking whether that unit is alive. With a dead unit A
// ahead of a living unit B the answer is A, while the overload taking living answers B.
Pawn* Board::GetPawn(const Point& p) const
{
    if (!IsPawnSpace(p))
        return nullptr;
    return GetSpace(p).pawns.front();
}

// The flag living decides just whether there is an answer. The choice itself goes to the first
// unit that is not dead, or to the last one listed if all are dead, which is how a corpse can be
// returned.
Pawn* Board::GetPawn(const Point& p, bool living) const
{
    if (!IsPawnSpace(p, living))
        return nullptr;
    return GetSpace(p).GetPawn(false);
}

std::string Board::GetPawnType(const Point& p) const
{
    Pawn* pawn = GetPawn(p);
    return pawn ? pawn->GetType() : std::string();
}

int Board::GetPawnTeam(const Point& p) const { return GetSpace(p).GetPawnTeam(); }

// An empty space matches TEAM_ANY and no other team.
bool Board::IsPawnTeam(const Point& p, int team) const
{
    Pawn* pawn = GetPawn(p);
    if (!pawn)
        return team == TEAM_ANY;
    return pawn->IsTeam(team);
}

bool Board::IsFriendlyOccupied(int x, int y) const
{
    Point p(x, y);
    if (IsPawnSpace(p) && GetPawnTeam(p) != 6)
        return true;
    return GetSpace(p).GetTerrain() == TERRAIN_BUILDING;
}

// ---------------------------------------------------------------- by team, counts

std::vector<Pawn*> Board::GetTeamPawns(int team) const
{
    std::vector<Pawn*> result;
    // Dead units stay in the result when they leave a corpse or are mechs, so a caller that needs
    // living units must test IsDead itself.
    for (Pawn* pawn : pawns)
        if (pawn->IsTeam(team) && (!pawn->IsDead() || pawn->IsCorpse() || pawn->IsMech()))
            result.push_back(pawn);
    return result;
}

std::vector<int> Board::GetPawns(int team) const
{
    std::vector<int> ids;
    for (Pawn* pawn : GetTeamPawns(team))
        ids.push_back(pawn->GetId());
    return ids;
}

// Each frozen unit takes a third off the count, and the result is rounded down: 4 living units, 2
// of them frozen, give 4 - 2/3 = 3.33, so 3. A single frozen unit gives 0.67, which is raised to
// 1.
int Board::GetPawnCount(int team) const
{
    int alive = 0;
    int frozen = 0;
    for (Pawn* pawn : pawns) {
        if (!pawn->IsTeam(team) || pawn->GetType() == "BonusDebris")
            continue;
        if (!pawn->IsDead())
            ++alive;
        if (pawn->IsFrozen())
            ++frozen;
    }
    // Asking for team -1 also counts the units still waiting in the spawn queue.
    if (team == -1) {
        alive += static_cast<int>(spawnQueue.size());
        Log("Already Spawning = %d\n", static_cast<int>(spawnQueue.size()));
    }
    // Zero has to be answered before the lower bound of 1 is applied, or an empty board would
    // report one unit.
    if (alive == 0)
        return 0;
    double count = static_cast<double>(alive) - static_cast<double>(frozen) / 3.0;
    return static_cast<int>(std::max(count, 1.0));
}

int Board::GetPawnCount(const std::string& type) const
{
    int count = 0;
    for (Pawn* pawn : pawns) {
        const std::string& name = pawn->GetType();
        // The last character of the unit's type is dropped before comparing, so "Firefly1" and
        // "Firefly2" both count for "Firefly".
        if (!name.empty() && name.substr(0, name.size() - 1) == type)
            ++count;
    }
    return count;
}

Pawn* Board::GetFirstActivePawn() const
{
    for (Pawn* pawn : pawns)
        if (pawn->IsActive())
            return pawn;
    return nullptr;
}

Pawn* Board::FindQueuedShooter() const
{
    for (Pawn* pawn : pawns)
        if (pawn->HasQueuedShot())
            return pawn;
    return nullptr;
}

// Candidates are living mechs, judged by IsMech and not by team, other than the two given ids.
// Returns -1 if none is left.
int Board::GetAnotherPlayerPawn(int id1, int id2) const
{
    std::vector<Pawn*> candidates;
    for (Pawn* pawn : pawns)
        if (pawn->IsMech() && pawn->GetId() != id1 && pawn->GetId() != id2 && !pawn->IsDead())
            candidates.push_back(pawn);
    if (candidates.empty())
        return -1;
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()]->GetId();
}

Pawn* Board::GetRandomVoiceMech() const
{
    std::vector<Pawn*> candidates;
    for (Pawn* pawn : pawns)
        if (!pawn->IsDead() && pawn->IsMech() && pawn->GetTeam() == TEAM_PLAYER && !pawn->IsTechnoVek())
            candidates.push_back(pawn);
    if (candidates.empty())
        return nullptr;
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
}

// Sums the missing health of the mechs, dead ones included: mechs at 1 of 3 and 2 of 2 give 2.
int Board::GetMechDamage() const
{
    int total = 0;
    for (Pawn* pawn : pawns)
        if (pawn->IsMech())
            total += pawn->GetMaxHealth() - pawn->GetHealth();
    return total;
}

int Board::GetInfectedCount() const
{
    // GetTeamPawns keeps destroyed mechs, so an infected one still counts. An empty result is
    // answered with 3, not with 0.
    std::vector<Pawn*> mechs = GetTeamPawns(TEAM_MECH);
    if (mechs.empty())
        return 3;
    int count = 0;
    for (Pawn* pawn : mechs)
        if (pawn->IsInfected())
            ++count;
    return count;
}

int Board::GetDistanceToPawn(const Point& p, int team)
{
    // One search started at p serves every unit of the team. INT_MAX is returned if the team has
    // no unit here.
    const DijkstraResult& search = FillDijkstra(team, 6, p);
    int best = INT_MAX;
    for (Pawn* pawn : pawns) {
        if (!pawn->IsTeam(team))
            continue;
        // A unit the search never reached is as far as can be, not next door.
        best = std::min(best, search.GetDistance(pawn->GetSpace()));
    }
    return best;
}

// Counts steps along rows and columns and ignores obstacles: from (2, 3) to (5, 1) is 3 + 2 = 5. A
// board without buildings gives INT_MAX.
int Board::GetDistanceToBuilding(const Point& p) const
{
    int best = INT_MAX;
    for (const Point& b : buildings)
        best = std::min(best, std::abs(b.x - p.x) + std::abs(b.y - p.y));
    return best;
}

// ---------------------------------------------------------------- spawning

void Board::SpawnPawn(Pawn* pawn, Point p)
{
    if (!pawn)
        return;
    // The terrain under p is tested before the team: holes and water have their own way of
    // arriving, and just on other ground does the team decide between queueing and immediate
    // placement.
    BoardSpace& space = GetSpace(p);
    if (space.GetTerrain() == TERRAIN_HOLE) {
        AddPawn(pawn, p);
        pawn->SetFallState(1);
        return;
    }
    // The unit is placed in the water first so that LeapTo has a starting space. Fliers do not
    // leap.
    if (space.GetTerrain() == TERRAIN_WATER) {
        AddPawn(pawn, p);
        space.Splash(2);
        if (pawn->IsFlying()) {
            pawn->SetFallState(1);
            return;
        }
        PointList candidates;
        for (const Point& c : CallLuaFunction<PointList>(*lua, "general_DiamondTarget", p, 3)) {
            // Spaces on the rim are no landing place: on a board 8 wide, columns 0 and 7 are
            // skipped.
            if (c.x == 0 || c.y == 0 || c.x == width - 1 || c.y == height - 1)
                continue;
            if (IsSpawnSpace(pawn->GetTeam(), pawn->GetPathProf(), c.x, c.y))
                candidates.push_back(c);
        }
        // Guarantees one candidate, so the modulo below never divides by zero.
        if (candidates.empty())
            candidates.push_back(FindSpawnSpace(pawn));
        Point to = candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
        pawn->LeapTo(p, to);
        return;
    }
    // Units of other teams are handed to QueueSpawn here instead of being added to the board by
    // this method.
    if (pawn->GetTeam() != TEAM_PLAYER) {
        QueueSpawn(pawn, p);
        pawn->SpawnAnimation();
        return;
    }
    // Activation comes last because AddPawn may leave a unit inactive; a squad unit spawned this
    // way can act at once.
    AddPawn(pawn, p);
    pawn->OnTurnStart(false);
    pawn->SetActive(true);
    if (pawn->IsMech())
        pawn->SpawnAnimation();
}

int Board::SpawnPawn(const std::string& type, const Point& p)
{
    Pawn* pawn = GetPawnFactory().CreatePawn(type, TEAM_NONE);
    if (!pawn)
        return -1;
    SpawnPawn(pawn, p);
    return pawn->GetId();
}

// Filters the zone by the unit's own path profile, so a space closed to walkers may still suit
// another unit.
void Board::SpawnPawn(Pawn* pawn, const std::string& zone)
{
    if (!pawn)
        return;
    PointList free;
    auto found = zones.find(zone);
    if (found != zones.end())
        for (const Point& p : found->second)
            if (!IsBlocked(p, pawn->GetPathProf()))
                free.push_back(p);
    if (free.empty()) {
        SpawnPawn(pawn);
        return;
    }
    SpawnPawn(pawn, free[static_cast<size_t>(EngineRand()) % free.size()]);
}

int Board::SpawnPawn(const std::string& type, const std::string& zone)
{
    Pawn* pawn = GetPawnFactory().CreatePawn(type, TEAM_NONE);
    if (!pawn)
        return -1;
    SpawnPawn(pawn, zone);
    return pawn->GetId();
}

void Board::RemoveEnemiesForLoad()
{
    // RemovePawn erases from pawns, which would invalidate a loop running over the list itself.
    std::vector<Pawn*> copy = pawns;
    for (Pawn* pawn : copy)
        if (pawn->IsTeam(TEAM_ENEMY_NOT_BOT))
            RemovePawn(pawn);
    effectQueue.clear();
}
