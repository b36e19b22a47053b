// The mission objects the board manages itself: the time pod, items and danger marks, teleporter
// pads, the people in the buildings, unique buildings, the cave border, the end-of-mission leave
// and travel sequences and the final bomb.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

// ---------------------------------------------------------------- pods

void Board::ChoosePodSpace()
{
    // Before the first turn the preferred columns end at x = 5, later at x = 6. On a board 8 wide
    // the later limit already covers every inner column, so it narrows nothing there.
    int limit = turn >= 1 ? 7 : 6;
    PointList all;
    PointList inner;
    PointList early;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            if (!IsSpawnSpace(SPAWN_TEST_POD, PATH_GROUND, x, y))
                continue;
            all.push_back(Point(x, y));
            // Border spaces stay in the widest list only, so they are used just when no inner
            // space qualifies.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                continue;
            inner.push_back(Point(x, y));
            if (x < limit)
                early.push_back(Point(x, y));
        }
    }
    // The narrowest list that holds anything wins: early columns, then inner spaces, then any
    // spawnable space. With all three empty, podSpace keeps its former value.
    const PointList& pick = !early.empty() ? early : (!inner.empty() ? inner : all);
    if (!pick.empty())
        podSpace = pick[static_cast<size_t>(EngineRand()) % pick.size()];
}

void Board::StartPodIncoming()
{
    if (!IsValid(podSpace)) {
        Log("Selected Pod Space is invalid\n");
        return;
    }
    Pawn* standing = GetPawn(podSpace);
    // A mech may have moved onto the chosen space since it was picked, so the choice is made again
    // before anything is announced.
    if (standing && standing->IsMech())
        ChoosePodSpace();
    bool secret = IsValid(secretSpace);
    flyingAnimations.push_back(std::make_unique<PodAnimation>(*lua, this, podSpace.x, podSpace.y, "/props/pod_incoming"));
    AddAlert(podSpace, "Alert_Incoming");
    Report(FeedbackEvent(FeedbackKind::PodIncoming, podSpace, secret ? 1 : 0));
    voiceEvents.push_back(secret ? "Secret_Arriving" : "PodDetected");
}

void Board::ClearSpaceForLanding(const Point& p)
{
    if (!IsValid(p))
        return;
    BoardSpace& space = GetSpace(p);
    // A player's mech is never crushed by something landing: it stays listed on the space.
    std::vector<Pawn*> kept;
    // The loop walks a copy of the list, so it stays valid even if killing a unit takes it off the
    // space.
    for (Pawn* unit : std::vector<Pawn*>(space.pawns)) {
        if (unit->IsMech())
            kept.push_back(unit);
        else
            unit->Kill(false);
    }
    space.Reset(TERRAIN_ROAD, nullptr);
    space.sCustom.clear();
    // Mechs go back on the list only if the reset dropped them; the search prevents a unit from
    // being listed twice.
    for (Pawn* unit : kept)
        if (std::find(space.pawns.begin(), space.pawns.end(), unit) == space.pawns.end())
            space.pawns.push_back(unit);
    ClearCache();
}

void Board::AddPod(int x, int y)
{
    Point p(x, y);
    // A mismatch is only logged. The landing place wins, and podSpace is moved to it below, so
    // later queries look at the right space.
    if (p != podSpace)
        Log("Trying to add pod to a different place than the preselected location\n");
    ClearSpaceForLanding(p);
    podSpace = p;
    BoardSpace& space = GetSpace(p);
    // A space whose pod state is already 1 is left as it is, so a repeated call does not set the
    // pod up again. The secret value 4 written here is what RelaunchPod looks for.
    if (space.state.pod != 1) {
        space.SetPod(1, 0);
        if (IsValid(secretSpace))
            space.state.secret = 4;
    }
    // A tip pointing at the falling pod has nothing left to point at.
    Report(FeedbackEvent(FeedbackKind::TipsCleared, p));
    Report(TutorialReport("Tutorial_Pod", p));
    Report(GameEventReport(EVENT_SAVE, GAME_EVENT_NO_VALUE));
}

int Board::GetPodState() const { return IsValid(podSpace) ? GetSpace(podSpace).state.pod : 0; }

void Board::RelaunchPod()
{
    if (!IsValid(podSpace))
        return;
    const BoardSpace& space = GetSpace(podSpace);
    // The pod is sent again only when it is gone from its space while the secret mark 4 is still
    // there. An ordinary pod never gets that mark here, so it is not repeated.
    if (space.state.pod == 0 && space.state.secret == 4) {
        ChoosePodSpace();
        StartPodIncoming();
    }
}

// ---------------------------------------------------------------- items and danger

bool Board::IsDangerous(const Point& p) const
{
    if (GetSpace(p).state.spikes)
        return true;
    if (std::find(dangerousSpaces.begin(), dangerousSpaces.end(), p) != dangerousSpaces.end())
        return true;
    // Both the space's own mark and the pad list are asked, because AddTeleport lists a pad on a
    // hole or water without marking the space.
    return GetSpace(p).iTeleport != 0 || std::find(teleports.begin(), teleports.end(), p) != teleports.end();
}

// ---------------------------------------------------------------- teleporters

void Board::AddTeleport(const Point& a, const Point& b)
{
    // The first pair gets kind 1 and any later pair kind 2. Both ends are pushed together, so
    // partners sit at indices 0 and 1, then 2 and 3, and flipping the lowest bit of an index finds
    // the other end.
    int kind = teleports.empty() ? 1 : 2;
    teleports.push_back(a);
    teleports.push_back(b);
    for (const Point& p : {a, b}) {
        if (!IsValid(p))
            continue;
        BoardSpace& space = GetSpace(p);
        space.ClearSpace();
        // The terrain is tested after clearing. A hole or water space gets no pad mark, but its
        // entry stays in the list, as removing it would shift the pairing of the others.
        if (space.GetTerrain() != TERRAIN_HOLE && !space.IsWater())
            space.iTeleport = kind;
    }
}

void Board::Teleport(int pad)
{
    // Indices from 4 up are refused, so at most two pairs ever carry units.
    if (pad < 0 || pad >= static_cast<int>(teleports.size()) || pad >= 4)
        return;
    // Flipping the lowest bit gives the other end: pad 2 leads to 3, and 3 back to 2.
    int partner = pad ^ 1;
    if (partner >= static_cast<int>(teleports.size()))
        return;
    Point from = teleports[static_cast<size_t>(pad)];
    Point to = teleports[static_cast<size_t>(partner)];
    Pawn* traveller = GetPawn(from);
    teleHistory[static_cast<size_t>(partner)] = traveller ? traveller->GetId() : -1;
    // One bad end is enough to stop the jump: a hole, water or a crack at either pad blocks travel
    // in both directions.
    for (const Point& p : {from, to})
        if (IsTerrain(p, TERRAIN_HOLE) || GetSpace(p).IsWater() || IsCracked(p))
            return;
    if (traveller && traveller->IsMech())
        Report(GameEventReport(EVENT_TELEPORT_MECH, traveller->GetId()));
    Pawn* other = GetPawn(to, false);
    // A dead unit still occupies the far pad if it leaves a corpse, so the corpse is swapped back
    // rather than landed on.
    bool occupied = other && (!other->IsDead() || other->IsCorpse());
    if (occupied) {
        teleHistory[static_cast<size_t>(pad)] = other->GetId();
        if (other->IsTeam(TEAM_ENEMY_NOT_BOT))
            Report(GameEventReport(EVENT_TELEPORT, GAME_EVENT_NO_VALUE));
    } else {
        teleHistory[static_cast<size_t>(pad)] = -1;
    }
    SkillEffect effect;
    // In a swap the first move has no delay, so the second begins with it and neither unit waits
    // for the other. The full delay sits on whichever move comes last.
    effect.AddTeleport(from, to, occupied ? 0.0f : FULL_DELAY);
    if (occupied)
        effect.AddTeleport(to, from, FULL_DELAY);
    AddEffect(effect);
    Report(FeedbackEvent(FeedbackKind::Teleported, to));
}

void Board::SaveSpaceUndo(const Point& p)
{
    // The partner pad is saved too, because stepping on a pad also changes the far space.
    // UndoSpaces relies on that saved state.
    GetSpace(p).SaveUndoState();
    for (size_t i = 0; i < teleports.size(); ++i)
        if (teleports[i] == p && (i ^ 1) < teleports.size())
            GetSpace(teleports[i ^ 1]).SaveUndoState();
}

void Board::UndoSpaces(const Point& from, const Point& to)
{
    // Suppose pads 0 and 1 are a pair and the undone space is pad 0: a unit now on pad 1 is put
    // back on pad 0 and noted in its history, and then pad 1 is restored. The unit has to be moved
    // before that restore.
    for (size_t i = 0; i < teleports.size() && i < teleHistory.size(); ++i) {
        size_t partner = i ^ 1;
        if (teleports[i] == to) {
            Pawn* unit = GetPawn(to);
            // The history follows whoever stands on the pad now, with -1 for nobody.
            teleHistory[i] = unit ? unit->GetId() : -1;
        } else if (teleports[i] == from) {
            teleHistory[i] = -1;
            if (partner < teleports.size()) {
                if (Pawn* unit = GetPawn(teleports[partner])) {
                    teleHistory[i] = unit->GetId();
                    unit->SetSpace(teleports[i]);
                }
                GetSpace(teleports[partner]).RestoreUndoState();
            }
        }
    }
    GetSpace(from).RestoreUndoState();
    ClearCache();
}

// ---------------------------------------------------------------- population and buildings

void Board::DistributePopulation()
{
    std::vector<Point> powered;
    int units = 0;
    for (const Point& p : buildings) {
        if (!IsPowered(p))
            continue;
        powered.push_back(p);
        units += std::max(GetSpace(p).health.GetValue(), 0);
    }
    // With no health points to share among, there is nothing to hand out, and the division below
    // would be by zero.
    if (units <= 0)
        return;
    int difficulty = GetDifficulty();
    int total = difficulty == 0 ? 500 : difficulty == 2 ? 1500 : difficulty == 3 ? 2000 : 1000;
    // One share is made per health point, and the first takes the remainder. For 1000 people and 7
    // points, each share is 142 and the first becomes 148.
    std::vector<int> shares(static_cast<size_t>(units), total / units);
    shares[0] += total % units;
    std::vector<int> output;
    // Shares are taken out in random pairs and shifted by 10 to 24 people, so the sum never
    // changes. With a shift of 20, two shares of 142 become 162 and 122. An odd share left at the
    // end is passed on unshifted.
    while (shares.size() > 1) {
        int d = EngineRand() % 15 + 10;
        int up = TakeRandomElement(shares);
        int down = TakeRandomElement(shares);
        // Many blocks on a small total make shares smaller than the shift: the share given away
        // keeps at least one person, and the pair still adds up to what it held.
        d = std::min(d, std::max(down - 1, 0));
        output.push_back(up + d);
        output.push_back(down - d);
    }
    if (!shares.empty())
        output.push_back(shares.front());
    for (const Point& p : powered) {
        BoardSpace& space = GetSpace(p);
        int people = 0;
        // Each health point draws one share at random, so a building with 3 health holds three
        // shares and the whole total is spread over the powered buildings.
        for (int i = 0; i < space.health.GetValue() && !output.empty(); ++i)
            people += TakeRandomElement(output);
        space.iPeople = people;
    }
}

void Board::StartPopEvent(const std::string& key)
{
    PointList candidates;
    for (const Point& p : buildings)
        if (GetSpace(p).sUnique.empty())
            candidates.push_back(p);
    std::vector<std::string> texts = CallLuaFunction<std::vector<std::string>>(*lua, "GetPopulationTexts", key, 4);
    for (size_t k = 0; k < texts.size() && !candidates.empty(); ++k) {
        Point p = TakeRandomElement(candidates);
        // Texts appear half a second apart: 0.5, 1.0, 1.5 and so on. Drawing removes the building
        // from the candidates, so none shows two texts, and surplus texts are dropped.
        GetSpace(p).StartPopEvent(texts[k], static_cast<float>(k + 1) * 0.5f);
    }
}

void Board::ShowKilledNearBuilding(Pawn* pawn, const Point& p)
{
    // Only the death of a non-minor enemy during some unit's action draws a reaction.
    if (!pawn || GetActionContext().pawnId == -1 || pawn->GetTeam() != TEAM_ENEMY || pawn->IsMinor())
        return;
    // The four side neighbours are tried first and the diagonals only if none of them is a
    // building. At most one building reacts.
    for (int d = 0; d < 4; ++d) {
        Point n = p + DIR_VECTORS[d];
        if (IsValid(n) && GetSpace(n).GetTerrain() == TERRAIN_BUILDING) {
            GetSpace(n).ShowPopulationText("Killed");
            return;
        }
    }
    for (int d = 0; d < 4; ++d) {
        Point n = p + DIR_VECTORS[d] + DIR_VECTORS[(d + 1) % 4];
        if (IsValid(n) && GetSpace(n).GetTerrain() == TERRAIN_BUILDING) {
            GetSpace(n).ShowPopulationText("Killed");
            return;
        }
    }
}

void Board::SetPopulated(bool populated, Point p)
{
    // A point off the board means "any populated building". If there is none, the point stays
    // invalid and the change lands on the spare space.
    if (!IsValid(p))
        p = GetRandomBuilding(true);
    BoardSpace& space = GetSpace(p);
    bool was = space.bPopulated;
    space.bPopulated = populated;
    // People leave only on the change from populated to empty, so clearing an empty building again
    // does not replay it.
    if (was && !populated && space.GetTerrain() == TERRAIN_BUILDING) {
        space.EvacuatePeople();
        space.StartPopulationFlash();
    }
    ++space.tileRefreshCount;
}

bool Board::IsPowered(const Point& p) const
{
    // A unique building counts as powered only at full health, whatever its populated flag says;
    // the others go by flag and terrain.
    const BoardSpace& space = GetSpace(p);
    if (!space.sUnique.empty())
        return space.health.GetValue() == space.health.GetMax();
    return space.bPopulated && space.GetTerrain() == TERRAIN_BUILDING;
}

int Board::GetPopulation() const
{
    int total = 0;
    for (const Point& p : buildings)
        total += GetSpace(p).iPeopleSaved;
    return total;
}

int Board::GetBuildingCount(int kind) const
{
    if (kind < 0 || kind > 2)
        return 0;
    int count = 0;
    for (const Point& p : buildings) {
        const BoardSpace& space = GetSpace(p);
        if (space.GetTerrain() != TERRAIN_BUILDING)
            continue;
        bool powered = IsPowered(p);
        // Kind 0 counts unpowered buildings, kind 1 powered ones that are not unique, and kind 2
        // all of them. A powered unique building therefore shows up only under kind 2.
        if (kind == 2 || (kind == 0 && !powered) || (kind == 1 && powered && space.sUnique.empty()))
            ++count;
    }
    return count;
}

Point Board::GetRandomBuilding(bool powered)
{
    PointList candidates;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!IsValid(x, y))
                continue;
            const BoardSpace& space = GetSpace(x, y);
            if (!space.sUnique.empty() || space.GetTerrain() != TERRAIN_BUILDING)
                continue;
            // The match is on the populated flag, not on IsPowered; unique buildings were already
            // left out above.
            if (space.bPopulated == powered)
                candidates.push_back(Point(x, y));
        }
    }
    // Callers must be ready for (-1, -1) when no building matches.
    if (candidates.empty())
        return Point(-1, -1);
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
}

void Board::StartPopulationCount()
{
    populationTracker.duration = 0.2f;
    populationTracker.loop = false;
    populationTracker.Start(0.0f);
    for (const Point& p : buildings)
        if (GetSpace(p).iPeople > 0)
            populationSpaces.push_back(p);
}

Point Board::AddUniqueBuilding(const std::string& name)
{
    // Drawing from a copy leaves the board's list alone, and each draw shrinks it, so the loop
    // ends even if every building already has a unique name.
    PointList candidates = buildings;
    while (!candidates.empty()) {
        Point p = TakeRandomElement(candidates);
        BoardSpace& space = GetSpace(p);
        if (!space.sUnique.empty())
            continue;
        space.SetUnique(name);
        ++space.tileRefreshCount;
        return p;
    }
    return Point(-1, -1);
}

// ---------------------------------------------------------------- multi-step space states

void Board::SetLava(const Point& p, bool on)
{
    BoardSpace& space = GetSpace(p);
    space.SetLava(on);
    if (on) {
        // Lava is kept as water terrain plus a flag, so a building here stops being one and the
        // list must be recounted. Switching lava off clears the flag but leaves the water.
        space.SetTerrain(TERRAIN_WATER);
        space.state.fire = 0;
        RecountBuildings();
    }
}

void Board::SetAcid(const Point& p, bool on)
{
    BoardSpace& space = GetSpace(p);
    if (space.bLava)
        return;
    // Fire is read before acid is written, so the test sees the space as it was. Acid puts the
    // fire out; removing acid does not touch it.
    bool wasOnFire = space.IsFire();
    space.state.acid = on;
    if (on && wasOnFire) {
        space.AddEmitter("Emitter_FireOut");
        space.state.fire = 0;
    }
}

void Board::ClearSpace(const Point& p)
{
    RemovePawn(p);
    GetSpace(p).ClearSpace();
    for (int d = 0; d < 4; ++d)
        SetWall(false, p, d);
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        if (spawnPoints[i] != p)
            continue;
        spawnPoints.erase(spawnPoints.begin() + static_cast<std::ptrdiff_t>(i));
        // Spawn points and the queue run in parallel, so the same index goes from both. The queue
        // may be the shorter one, hence the bound.
        if (i < spawnQueue.size())
            spawnQueue.erase(spawnQueue.begin() + static_cast<std::ptrdiff_t>(i));
        GetSpace(p).bEmerging = false;
        break;
    }
    RecountBuildings();
}

void Board::Crack(int kind)
{
    if (caveTiles.empty())
        return;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < caveTiles.size(); ++i) {
        const LavaTile& tile = caveTiles[i];
        if (tile.cracked || tile.tentacle)
            continue;
        // Kind 1 is limited to the border pieces with these four ids, while kind 0 may take any
        // piece that is neither cracked nor has a tentacle.
        if (kind == 1 && tile.id != "1" && tile.id != "2" && tile.id != "3" && tile.id != "end")
            continue;
        candidates.push_back(i);
    }
    if (candidates.empty())
        return;
    LavaTile& tile = caveTiles[candidates[static_cast<size_t>(EngineRand()) % candidates.size()]];
    if (kind == 0)
        tile.SetCracked();
    else
        tile.ShowTentacle();
}

// ---------------------------------------------------------------- leave, travel and the bomb

void Board::StartMechLeave()
{
    travelMode = 0;
    leaveTracker.duration = 0.75f;
    leaveTracker.Stop();
    leavingMechs = GetTeamPawns(TEAM_MECH);
    for (Pawn* mech : leavingMechs)
        mech->bLeaving = true;
}

void Board::FinishPending()
{
    CancelEffects();
    leaveTracker.Stop();
    ClearSpawns();
}

void Board::StartMechTravel()
{
    travelMode = 1;
    leaveTracker.duration = 4.5f;
    leaveTracker.Stop();
    leavingMechs = GetTeamPawns(TEAM_MECH);
    // The mechs are listed even when the game is lost, but then no bomb is looked for.
    if (gameOver)
        return;
    for (Pawn* pawn : pawns) {
        if (pawn->GetType() != "BigBomb")
            continue;
        // The first bomb found is remembered here, and LockBomb later reports at this space, so
        // travel has to start before the lock.
        bombSpace = pawn->GetSpace();
        Report(FeedbackEvent(FeedbackKind::BombBeep, bombSpace));
        beepTracker.loop = false;
        beepTracker.Start(0.0f);
        return;
    }
}

void Board::LockBomb()
{
    Report(FeedbackEvent(FeedbackKind::BombLocked, bombSpace));
    beepTracker.Stop();
}

// ---------------------------------------------------------------- script queries

bool Board::IsTargeted(const Point& p)
{
    // Evaluating weapons can run further code, so the loop goes over a copy of the unit list.
    // Effects are evaluated before the unit is asked about its queued target. The selected unit is
    // skipped.
    for (Pawn* pawn : std::vector<Pawn*>(pawns)) {
        if (pawn->IsSelected())
            continue;
        for (const std::shared_ptr<Skill>& weapon : pawn->weapons)
            if (weapon && weapon->HasEffect())
                weapon->GetSkillEffect();
        if (pawn->IsQueuedTarget(p))
            return true;
    }
    return false;
}

bool Board::IsSafe(const Point& p)
{
    const BoardSpace& space = GetSpace(p);
    // Preview marks count as danger too, so the answer depends on what is drawn on the space at
    // the moment of asking.
    return !(IsPod(p) || space.IsAcid() || IsFire(p) || IsTargeted(p) || !space.markValues.empty() ||
             !space.markedPath.empty() || space.GetTerrain() == TERRAIN_WATER || IsSpawning(p) || IsSmoke(p) ||
             IsBlocked(p, PATH_GROUND));
}

bool Board::IsDeadly(SpaceDamage damage, Pawn* attacker)
{
    // The damage is passed by value, so the boost changes only this copy. Damage 2 becomes 3 and
    // healing of -3 becomes -4, while plain 0 and the two special values keep their amount.
    if (attacker && attacker->IsBoosted()) {
        damage.bBoosted = true;
        if (damage.iDamage > 0 && damage.iDamage != DAMAGE_ZERO && damage.iDamage != DAMAGE_DEATH)
            damage.iDamage += 1;
        else if (damage.iDamage >= -9 && damage.iDamage <= -1)
            damage.iDamage -= 1;
    }
    if (!IsPawnSpace(damage.loc))
        return false;
    Pawn* target = GetPawn(damage.loc);
    return target && target->IsDeadly(damage);
}

std::vector<std::pair<std::string, std::string>> Board::GetTileImage(const Point& p) const
{
    if (!IsValid(p))
        return {};
    return GetSpace(p).GetTileTooltips();
}

void Board::MarkQueuedShots()
{
    // A unit is marked only if it is on a board, has a valid target and has a skill queued.
    for (Pawn* pawn : pawns)
        if (pawn->pBoard && IsValid(pawn->piQueuedShot) && pawn->iQueuedSkill != -1)
            pawn->MarkQueuedShot(false);
}

// The tentacles risen from the cave border writhe at their quick pace (true: while the enemies
// act) or at their slow one. It is the loop's current frame length, which each frame step sets
// back to the definition's, so the battle sets it every frame before the board is drawn.
// STAND-IN: the border's corner pieces ("top_L", "top_R") should also take an enemy-turn look
// here, a switch between a first and a second picture on the pieces that carry the state flag
// (LavaTile::stateFlag and firstImage, which nothing reads yet): the corner pieces would carry the
// flag in the enemies' phases, but nothing names the second picture's file (only "bg_tile_<id>.png"
// and its cracked "_c.png" exist), so no piece carries it and the switch draws nothing.
void Board::SetCaveTileState(bool first)
{
    for (LavaTile& tile : caveTiles) {
        const float length = first ? tile.fastFrameTime : tile.slowFrameTime;
        // A frame time of zero or less is not applied, so such a piece keeps the pace it has.
        if (tile.tentacle && length > 0.0f)
            tile.loop.tracker.duration = length;
    }
}
