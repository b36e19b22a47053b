// How a unit changes its space: walking a searched path step by step, leaping, charging, being
// pushed one space, lunging in melee, teleporting; the rules that refuse or block each, and the
// path profile it searches with. Slides, steps and flights finish in the per-frame update.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/board/GridSearchable.h"
#include "game/board/SpaceDamage.h"
#include "game/board/GameEvents.h"
#include "game/board/VoiceEvents.h"
#include "game/units/Pawn.h"
#include "game/units/PawnLimits.h"
#include "game/units/WeaponScript.h"
#include "platform/os/Log.h"

namespace {
// The board's blocked test for a walk step.
constexpr int PATH_STEP = 8;

bool Adjacent(const Point& a, const Point& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

}  // namespace

void Pawn::SetSpace(int px, int py, bool noCost)
{
    Point to(px, py);
    Point from = location;
    if (board) {
        for (const Point& extra : extraSpaces)
            board->MovePawnSpace(this, from + extra, Point(-1, -1));
        board->MovePawnSpace(this, from, to);
        for (const Point& extra : extraSpaces)
            board->MovePawnSpace(this, Point(-1, -1), to + extra);
    }
    if (location != Point(-1, -1))
        last_location = location;
    location = to;
    bGrappled = false;
    if (from != to && !IsBusy() && state.bInjured && !noCost)
        ModifyHealth(-1, true, DAMAGE_KIND_WEAPON);
}

int Pawn::GetPathProf() const
{
    int kind = 0;
    if (GetCachedBool(*lua, type, "Teleporter") && !IsDead())
        kind = 5;
    else if (IsJumper())
        kind = 6;
    else if (IsBurrower())
        kind = 7;
    else if (IsFlying())
        kind = 1;
    else if (IsAbility("Road_Runner"))
        kind = 4;
    else if (IsMassive())
        kind = 2;
    return iTeamId * 16 + kind;
}

void Pawn::MarkMoveRange(int x, int y)
{
    if (!board)
        return;
    Point start(x, y);
    if (!board->IsValid(start))
        start = GetEffectiveSpace();
    if (start.x < 0 || start.y < 0)
        return;
    int profile = GetPathProf();
    GL_Color colour(100, 220, 100, IsColorblind() ? 0.45f : 0.25f);
    for (const Point& p : board->GetReachable(start, GetMoveSpeed(), profile)) {
        if (p == start || board->IsBlocked(p, profile))
            continue;
        board->MarkSpaceColor(p, colour);
    }
}

bool Pawn::IsPushBlocked(int dir) const
{
    if (!board || dir < 0 || dir > 3)
        return false;
    return board->IsSpacePushBlocked(location + DIR_VECTORS[dir], (dir + 2) % 4);
}

bool Pawn::IsSolid() const
{
    if (previewActive && predictedDirectDamage >= GetHealth())
        return false;
    if (!IsDead() || IsCorpse())
        return true;
    const Animation& death = anims.size() > 6 ? anims[6] : anims[0];
    if (death.empty || !death.tracker.running)
        return false;
    float length = death.definition.frameCount * death.definition.frameTime;
    float played = 0.0f;
    for (int f = 0; f < death.currentFrame; ++f)
        played += death.definition.frameTime;
    played += death.tracker.time;
    return played < length / 2.0f;
}

// ==================================================================== pushes and melee

void Pawn::Push(int dir)
{
    if (dir == DIR_FLIP) {
        if (bCanFlip && !IsDead())
            MirrorQueuedShot();
        return;
    }
    if (dir < 0 || dir > 3)
        return;
    if (!bPushable) {
        state.bGuard = false;
        return;
    }
    Report(FeedbackKind::Pushed);
    if (!IsPushBlocked(dir) && !(board && board->IsValid(location + DIR_VECTORS[dir])))
        return;
    // Content can chain pushes without end; past the budget the rest stand still.
    if (!TakeChainBudget(board, CHAIN_PUSH))
        return;
    ++pushCount;
    Report(FeedbackKind::PushMoved);
    pushTracker.duration = 0.4f;
    pushTracker.Start(0.0f);
    pushDir = dir;
}

void Pawn::FinishPush()
{
    int dir = pushDir;
    if (dir < 0 || dir > 3)
        return;
    Point blocker = location + DIR_VECTORS[dir];
    if (!IsPushBlocked(dir)) {
        CompletePush(dir);
        return;
    }
    if (board) {
        Report(FeedbackKind::Bumped, board->GetImpactMaterial(location.x, location.y));
        if (board->IsValid(blocker))
            board->Report(FeedbackEvent(FeedbackKind::Bumped, blocker, board->GetImpactMaterial(blocker.x, blocker.y)));
    }
    SpaceDamage bump(location, 1);
    bool wasAlive = !IsDead();
    ApplyDamage(bump, DAMAGE_KIND_BUMP);
    if (wasAlive && IsDead()) {
        Report(TutorialReport("Tutorial_PushDeath", location));
        if (GetActionContext().target == blocker)
            Report(FeedbackKind::PushKill);
    } else {
        Report(TutorialReport("Tutorial_PushDamage", location));
    }
    if (board)
        board->BumpSpace(blocker.x, blocker.y, (dir + 2) % 4);
}

void Pawn::MoveWithQueuedShot(const Point& to)
{
    // The queued shot is shifted once the unit stands on its new space: the weapon recomputes
    // its effect from the owner's space, and from the old one the script would be asked about an
    // origin and a target that need not line up (the marks and the targeted-space test would read
    // that effect until the next recompute).
    Point delta = to - location;
    SetSpace(to.x, to.y, false);
    ShiftQueuedShot(delta.x, delta.y);
}

void Pawn::CompletePush(int dir)
{
    Point delta = DIR_VECTORS[dir];
    SetSpace(location.x + delta.x, location.y + delta.y, false);
    if (IsMassive() && board && board->IsTerrain(location, TERRAIN_WATER))
        Report(FeedbackKind::WaterStep);
    ShiftQueuedShot(delta.x, delta.y);
    if (board)
        board->EnterSpace(location.x, location.y);
}

void Pawn::StartMelee(const SpaceDamage& entry)
{
    pendingMelee = std::make_unique<SpaceDamage>(entry);
    pushTracker.duration = 0.15f;
    pushTracker.Start(0.0f);
    pushDir = GetDirection(entry.loc.x - location.x, entry.loc.y - location.y);
}

// ==================================================================== walking

bool Pawn::Move(const Point& p)
{
    if (state.bFrozen || !IsActive() || IsGrappled() || (bMoved && iBonusShift <= 0) || iMoveSpeed <= 0)
        return false;
    if (IsBurrower()) {
        Burrow(p, true);
        return true;
    }
    if (IsJumper()) {
        PlayMoveSound();
        Leap(PointList{location, p}, true, sSoundLocation + "land");
        return true;
    }
    if (!board)
        return false;
    return WalkPath(board->GetPath(location, p, GetPathProf()), true);
}

bool Pawn::WalkPath(const PointList& path, bool self)
{
    if (!bPushable && !self) {
        Log("Did not move becaue I was guarding\n");
        state.bGuard = false;
        return false;
    }
    PointList steps = path;
    if (!steps.empty()) {
        PlayMoveSound();
        if (steps.front() == location)
            steps.erase(steps.begin());
    }
    movePath = steps;
    WalkStep();
    return true;
}

void Pawn::WalkStep()
{
    if (movePath.empty())
        return;
    int speed = GetSetting("speed", 500);
    float ms = std::max(80.0f, (1.0f - speed / 1000.0f + 0.3f) * 100.0f);
    if (anims.size() > 3 && anims[3].IsRunning()) {
        walkTimer.Start(ms);
        return;
    }
    Point next = movePath.front();
    StepTo(next.x, next.y);
    if (!movePath.empty())
        movePath.erase(movePath.begin());
    if (!(iTeamId == TEAM_PLAYER && movePath.empty()))
        walkTimer.Start(ms);
    else
        walkTimer.running = false;
    if (movePath.empty() && IsMassive() && board && board->IsValid(location) &&
        board->IsTerrain(location, TERRAIN_WATER))
        Report(FeedbackKind::WaterStep);
}

void Pawn::StepTo(int x, int y)
{
    if (bStopped)
        return;
    Point target(x, y);
    if (!Adjacent(location, target) && location != target) {
        // A path point that is not next to the unit: search once more from here. The searched
        // path takes the place of that point; when even that does not lead next door, the walk
        // ends here rather than searching again and again.
        PointList path = board ? board->GetPath(location, target, GetPathProf()) : PointList();
        if (!path.empty() && path.front() == location)
            path.erase(path.begin());
        if (path.empty() || !Adjacent(location, path.front()) || path.back() != target) {
            Log("Error: no walkable path from (%d, %d) to (%d, %d); the walk stops\n", location.x, location.y,
                        x, y);
            movePath.clear();
            return;
        }
        if (!movePath.empty())
            movePath.erase(movePath.begin());
        movePath.insert(movePath.begin(), path.begin(), path.end());
        target = movePath.front();
    }
    bool last = movePath.size() <= 1;
    if (board) {
        Pawn* there = board->GetPawn(target, true);
        bool occupied = there && there != this;
        if ((board->IsBlocked(target, PATH_STEP) || occupied) && last) {
            movePath.clear();
            return;
        }
    }
    if (!IsFlying() && board && board->IsValid(location))
        board->AddBurst(location, "Emitter_$tile", GetDirection(target.x - location.x, target.y - location.y));
    MoveWithQueuedShot(target);
    if (last && board)
        board->EnterSpace(target.x, target.y);
}

// ==================================================================== leaps, charges, rifts

void Pawn::Leap(const PointList& path, bool self, const std::string& landSound)
{
    if (path.empty())
        return;
    if (!bPushable && !self) {
        state.bGuard = false;
        return;
    }
    std::string sound = landSound;
    if (sound.empty() && IsTeam(TEAM_ENEMY_NOT_BOT))
        sound = "/enemy/leaper_1/land";
    Point dest = path.back();
    int material = board && board->IsValid(dest) ? board->GetImpactMaterial(dest.x, dest.y) : 0;
    MoveWithQueuedShot(dest);
    // The unit stands on its destination at once; the arc only carries its drawing there, at
    // the speed and height of an artillery shell, and its landing sounds when the arc comes down.
    flightAnim = ProjectileAnimation();
    flightAnim.InitLeap(*lua, board, path.front().x, path.front().y, dest.x, dest.y);
    flightAnim.SetImpactSound(ImpactSound{sound, "impact_index", material});
}

void Pawn::LeapTo(const Point& from, const Point& to) { Leap(PointList{from, to}, true, ""); }

void Pawn::Charge(const PointList& path, bool self, const std::string&)
{
    if (path.empty())
        return;
    if (!bPushable && !self) {
        state.bGuard = false;
        return;
    }
    Point dest = path.back();
    MoveWithQueuedShot(dest);
    // A straight shot without an image carries the drawing, as fast as a bolt.
    flightAnim = ProjectileAnimation();
    flightAnim.InitShot(*lua, board, path.front().x, path.front().y, dest.x, dest.y, std::string());
}

void Pawn::SetRift(int x, int y)
{
    animRift.Start(0.0f);
    riftPoint = Point(x, y);
}

void Pawn::TeleportTo(const Point& p)
{
    ++teleportCount;
    SetRift(p.x, p.y);
}

bool Pawn::IsBusy() const
{
    if (busyFrames > 0 || walkTimer.running || pushTracker.running || flightAnim.IsActive() || exitTracker.running ||
        animRift.running || burrowTarget != Point(INT_MAX, INT_MAX) || animTimeTravel.IsRunning())
        return true;
    if (IsDead() && !bCorpse && location != Point(-1, -1) && IsDeathAnimPlaying())
        return GetGameEventCount(EVENT_ENEMY_PHASE) > 0;
    return false;
}
