// Carrying out effects on the board: entries applied at once, projectiles launched, units struck
// and moved, delays that send the rest of an effect to the front of the queue, and the busy state
// that everyone waits on.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "platform/os/Log.h"

namespace {
// Effects whose scripts damage the board again (and so on) are content mistakes that would
// recurse without end; past this depth an entry is dropped with a log line.
constexpr int kMaxDamageDepth = 32;

// Counts one level of nesting on the board that applies the entry, for as long as it applies it.
struct DepthGuard {
    explicit DepthGuard(int& counter) : depth(counter) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& depth;
};

// A queue that content keeps refilling would grow without end; the rest is dropped.
constexpr size_t kMaxQueuedEffects = 1000;

bool QueueHasRoom(const EffectQueue& queue)
{
    if (queue.size() < kMaxQueuedEffects)
        return true;
    Log("Error: too many queued effects, dropping one\n");
    return false;
}
}

void Board::DamageSpace(const SpaceDamage& d)
{
    if (damageDepth >= kMaxDamageDepth) {
        Log("Error: effects nested too deeply at %s, skipping\n", d.loc.GetString().c_str());
        return;
    }
    DepthGuard guard(damageDepth);
    if (!d.sScript.empty())
        lua->RunString(d.sScript);
    bool onBoard = IsValid(d.loc);
    int material = onBoard ? GetSpace(d.loc).GetImpactMaterial() : 0;
    if (!d.sSound.empty()) {
        FeedbackEvent sound(FeedbackKind::DamageSound, d.loc, material);
        sound.cue = d.sSound;
        Report(sound);
        if (d.sSound == "/props/snow_storm")
            Report(GameEventReport(EVENT_SNOW_STORM, GAME_EVENT_NO_VALUE));
    }
    if (!onBoard)
        return;
    GetSpace(d.loc).ApplyDamage(d, 0);
    if (d.iTerrain == TERRAIN_BUILDING)
        RecountBuildings();
    if (!d.sPawn.empty()) {
        // A unit that lands crushes whatever stands there, a mech included.
        if (IsPawnSpace(d.loc))
            GetSpace(d.loc).KillPawns();
        int terrain = GetSpace(d.loc).GetTerrain();
        if (!IsBlocked(d.loc, PATH_GROUND) || terrain == TERRAIN_WATER || terrain == TERRAIN_HOLE) {
            bool wasBlocked = IsBlocked(d.loc, PATH_GROUND);
            Pawn* unit = GetPawnFactory().CreatePawn(d.sPawn, d.iPawnTeam);
            unit->owner = GetActionContext().pawnId;
            AddPawn(unit, d.loc);
            if (d.sPawn == "SpiderlingEgg1")
                unit->SetActive(false);
            FeedbackEvent deployed(FeedbackKind::UnitDeployed, d.loc);
            deployed.cue = d.sPawn;
            deployed.unit = unit;
            Report(deployed);
            if (!wasBlocked)
                unit->SpawnAnimation();
        }
    }
    ClearCache();
}

void Board::DamageSpace(const Point& p, int damage)
{
    if (!IsValid(p))
        return;
    GetSpace(p).ApplyDamage(SpaceDamage(damage), 0);
    ClearCache();
}

void Board::ExecuteSkillEffect(const SkillEffect& effect, bool fresh)
{
    Pawn* owner = GetPawn(effect.iOwner);
    std::string ownerType = owner ? owner->GetType() : std::string();
    if (!effect.bNoContext) {
        ActionContext context(effect.iOwner, effect.sSkill, effect.piOrigin.x, effect.piOrigin.y, ownerType,
                              effect.iTeam);
        context.turn = turn;
        context.target = effect.piTarget;
        // An enraged unit is the action's real target: the first space of the effect that holds a
        // unit, which is also the context's second point.
        if (effect.sSkill.find("TC_Enrage") != std::string::npos) {
            for (const SpaceDamage& d : effect.effect) {
                if (IsPawnSpace(d.loc)) {
                    context.target = d.loc;
                    context.focus = d.loc;
                    break;
                }
            }
        }
        SetActionContext(context);
    }

    std::string launchParam;
    int launchValue = -1;
    for (size_t i = 0; i < effect.effect.size(); ++i) {
        SpaceDamage d = effect.effect[i];
        if (d.IsMelee()) {
            Pawn* attacker = d.movePath.empty() ? nullptr : GetPawn(d.movePath.front());
            if (attacker) {
                attacker->StartMelee(d);
            } else {
                Log("COULD NOT FIND UNIT FOR MELEE ATTACK?\n");
                DamageSpace(d);
            }
            launchParam = "impact_index";
            launchValue = GetImpactMaterial(d.loc.x, d.loc.y);
        } else if (d.iProjectileType == PROJECTILE_NONE) {
            DamageSpace(d);
        } else {
            std::unique_ptr<WeaponAnimation> animation = CreateWeaponAnimation(*lua, d, this);
            ImpactSound sound;
            sound.path = effect.impact_sound;
            sound.param = "impact_index";
            sound.value = GetImpactMaterial(d.loc.x, d.loc.y);
            animation->SetImpactSound(sound);
            flyingAnimations.push_back(std::move(animation));
        }
        if (d.IsMovement()) {
            Pawn* mover = GetPawn(d.movePath.front(), false);
            if (!mover) {
                Log("Attempted move skill without a target pawn, double check the path returned by "
                            "GetSkillEffect correctly starts at a pawn location");
            } else {
                bool fromOrigin = d.movePath.front() == effect.piOrigin;
                switch (d.iMoveType) {
                case MOVE_BURROW: mover->BurrowTo(d.movePath.back().x, d.movePath.back().y, 0); break;
                case MOVE_LEAP: mover->LeapAlong(effect.impact_sound, d.movePath, fromOrigin); break;
                case MOVE_CHARGE: mover->ChargeAlong(effect.impact_sound, d.movePath, fromOrigin); break;
                case MOVE_TELEPORT: mover->TeleportTo(d.movePath.back()); break;
                default: mover->MoveAlong(d.movePath, fromOrigin); break;
                }
            }
        }
        // Any negative value and NaN count as a delay too.
        if (!(d.fDelay == 0.0f)) {
            // The rest is the same use of the weapon by name (sounds, points, team, owner, weapon):
            // only its entries after this one, none of the queued ones, and neither flag; so the
            // rest starts an action context of its own when it runs.
            SkillEffect rest;
            rest.effect.assign(effect.effect.begin() + static_cast<std::ptrdiff_t>(i) + 1, effect.effect.end());
            rest.launch_sound = effect.launch_sound;
            rest.impact_sound = effect.impact_sound;
            rest.piOrigin = effect.piOrigin;
            rest.piTarget = effect.piTarget;
            rest.iTeam = effect.iTeam;
            rest.iOwner = effect.iOwner;
            rest.sSkill = effect.sSkill;
            if (QueueHasRoom(effectQueue)) {
                effectQueue.effects.insert(effectQueue.effects.begin(), std::move(rest));
                effectQueue.delays.insert(effectQueue.delays.begin(), d.fDelay);
            }
            break;
        }
    }
    if (fresh && !effect.launch_sound.empty() && effect.launch_sound != "default") {
        FeedbackEvent launched(FeedbackKind::WeaponLaunched, effect.piTarget, launchValue);
        launched.cue = effect.launch_sound;
        launched.param = launchParam;
        Report(launched);
    }
}

void Board::AddEffect(const SkillEffect& effect) { AddEffectDelayed(effect, FULL_DELAY); }

void Board::AddEffect(const SpaceDamage& damage)
{
    SkillEffect effect;
    effect.effect.push_back(damage);
    AddEffectDelayed(effect, FULL_DELAY);
}

void Board::AddEffectDelayed(const SkillEffect& effect, float delay)
{
    if (!QueueHasRoom(effectQueue))
        return;
    effectQueue.effects.push_back(effect);
    effectQueue.delays.push_back(delay);
}

void Board::AddDelay(float delay) { AddEffectDelayed(SkillEffect(), delay); }

void Board::CancelEffects()
{
    for (Pawn* mech : leavingMechs)
        mech->bLeaving = false;
    leavingMechs.clear();
    spawnMarkers.clear();
    populationSpaces.clear();
    populationTracker.Stop();
    effectQueue.clear();
}

void Board::ProcessEffects()
{
    int busy = GetBusyState();
    bool held = busy == 1 || busy == 2 || busy == 8;
    if (!effectQueue.empty()) {
        for (size_t i = 0; i < effectQueue.size();) {
            float& delay = effectQueue.delays[i];
            bool ready;
            if (delay > 0.0f) {
                delay -= g_fFrameDelta * 0.0625f;
                ready = delay <= 0.0f;
            } else if (delay == -1.0f) {
                ready = !held;
            } else if (delay == -2.0f) {
                ready = busy != 8;
            } else {
                ready = true;
            }
            if (!ready) {
                ++i;
                continue;
            }
            SkillEffect entry = std::move(effectQueue.effects[i]);
            effectQueue.effects.erase(effectQueue.effects.begin() + static_cast<std::ptrdiff_t>(i));
            effectQueue.delays.erase(effectQueue.delays.begin() + static_cast<std::ptrdiff_t>(i));
            if (entry.effect.empty())
                continue;
            ExecuteSkillEffect(entry, false);
            break;
        }
        return;
    }
    if (!leavingMechs.empty()) {
        StepLeavingMechs();
        return;
    }
    if (!spawnMarkers.empty()) {
        if (held)
            return;
        Point p = spawnMarkers.back();
        Report(TutorialReport("Tutorial_Spawning", p));
        spawnMarkers.pop_back();
        GetSpace(p).SetEmerging(true, false);
        AddDelay(1.0f);
        return;
    }
    if (populationTracker.running) {
        populationTracker.Update();
        if (!populationTracker.running && !populationSpaces.empty()) {
            Point p = TakeRandomElement(populationSpaces);
            BoardSpace& space = GetSpace(p);
            // The people still living in the building are counted as saved.
            space.iPeopleSaved += space.iPeople;
            space.iPeople = 0;
            space.StartPopulationFlash();
            populationTracker.Start(0.0f);
        }
        return;
    }
    if (!pawnSteps.empty() && !held) {
        // One unit's turn effect of the current kind per frame; a unit that showed one holds the
        // next for a moment.
        Pawn* unit = pawnSteps.back();
        pawnSteps.pop_back();
        bool onBoard = std::find(pawns.begin(), pawns.end(), unit) != pawns.end();
        if (onBoard && unit->ApplyTurnEffect(pawnStepStage))
            AddDelay(1.5f);
        UpdateActiveMutation();
        if (pawnSteps.empty() && ++pawnStepStage < 6)
            pawnSteps.assign(pawns.rbegin(), pawns.rend());
        return;
    }
    if (emergingIndex != -1) {
        if (!held)
            EmergeEnemies(true, true);
        return;
    }
    if (spawnsStarted && !held)
        RemoveTempUnits();
}

void Board::StepLeavingMechs()
{
    leaveTracker.Update();
    if (leaveTracker.running)
        return;
    if (leavingMechs.size() == 3 && travelMode == 0)
        StartPopEvent("Opening");
    leaveTracker.loop = false;
    leaveTracker.duration = travelMode == 0 ? 0.5f : 4.5f;
    leaveTracker.Start(0.0f);
    Pawn* mech = TakeRandomElement(leavingMechs);
    if (!mech)
        return;
    if (travelMode == 0) {
        mech->bLeaving = false;
        mech->SpawnAnimation();
        return;
    }
    std::string voice = "TimeTravel_Win";
    if (gameOver || mech->IsDead() || mech->IsTechnoVek()) {
        voice.clear();
        leaveTracker.duration = 0.4f;
    }
    mech->PlayTimeTravel(voice);
    if (leavingMechs.empty() && !gameOver) {
        beepTracker.duration = 0.51f;
        SkillEffect finale;
        finale.AddDelay(2.0f);
        finale.AddScript("Board:LockBomb()");
        finale.AddDelay(1.0f);
        finale.AddScript("Board:Fade(FADE_EXPLODE)");
        AddEffect(finale);
    }
}

int Board::GetBusyState() const
{
    for (const auto& animation : flyingAnimations)
        if (animation->IsBusy())
            return 8;
    for (const auto& column : spaces)
        for (const BoardSpace& space : column)
            if (space.IsBusy())
                return 2;
    for (const Pawn* pawn : pawns)
        if (pawn->IsBusy())
            return 1;
    for (const Pawn* pawn : pawns)
        if (pawn->IsWaiting())
            return 9;
    if (!effectQueue.empty())
        return 6;
    if (!pawnSteps.empty())
        return 7;
    if (emergingIndex != -1)
        return 4;
    if (populationTracker.running && !populationTracker.finished)
        return 5;
    if (!leavingMechs.empty())
        return 3;
    if (!spawnMarkers.empty())
        return 4;
    if (bombTracker.running && !bombTracker.finished)
        return 9;
    return 0;
}

void Board::BumpSpace(int x, int y, int dir)
{
    SpaceDamage bump(Point(x, y), 1);
    GetSpace(x, y).ApplyDamage(bump, 1);
    if (dir < 0 || dir > 3 || !IsWall(x, y, dir, PATH_GROUND))
        return;
    // A wall breaks along its whole straight run.
    const int sides[2] = {(dir + 1) % 4, (dir + 3) % 4};
    for (int side : sides) {
        Point p = Point(x, y) + DIR_VECTORS[side];
        int guard = width + height;
        while (IsValid(p) && GetSpace(p).walls[dir] && guard-- > 0) {
            SetWall(false, p, dir);
            p += DIR_VECTORS[side];
        }
    }
    SetWall(false, Point(x, y), dir);
}

void Board::Bounce(const Point& p, int amount)
{
    GetSpace(p).Bounce(amount, (amount == 0 || amount == 100) ? 3 : 0, 0.5f, 0.0f);
}

void Board::MarkArc(const Point& from, const Point& to, const GL_Color& colour, int mode)
{
    if (mode == 0) {
        ProjectileAnimation arc;
        arc.InitArtillery(*lua, this, from.x, from.y, to.x, to.y, std::string());
        arc.colour = colour;
        arcPreviews.push_back(arc);
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    int d = GetDirection(to - from);
    if (d < 0 || d > 3)
        return;
    BoardSpace& start = GetSpace(from);
    BoardSpace& end = GetSpace(to);
    start.arrowMarks[d] = 1;
    start.arrowMarkLight[d] = mode == 2;
    end.arrowMarks[d] = 2;
    end.arrowMarkLight[d] = mode == 2;
}

void Board::AddMovePreview(const Point& from, const Point& to)
{
    if (!IsPawnSpace(from))
        return;
    previewMoves.push_back(PreviewMove{GetPawn(from), from, to});
}

// Off the board a damage mark is dropped, not parked on the spare space.
void Board::MarkSpaceDamage(const SpaceDamage& damage)
{
    if (IsValid(damage.loc))
        GetSpace(damage.loc).MarkSpaceDamage(damage);
}

bool Board::HasTempUnits() const
{
    for (Pawn* pawn : pawns)
        if (pawn->IsTempUnit())
            return true;
    return false;
}

void Board::RemoveTempUnits()
{
    if (HasTempUnits())
        AddDelay(1.0f);
    std::vector<Pawn*> copy = pawns;
    for (Pawn* pawn : copy) {
        if (!pawn->IsDead() && pawn->IsTempUnit()) {
            AddAlert(pawn->GetSpace(), "TempUnit_Alert");
            pawn->Kill(false);
        }
    }
    spawnsStarted = false;
}

void Board::EnterSpace(int x, int y) { GetSpace(x, y).OnPawnEnter(); }

void Board::LeaveSpace(int x, int y)
{
    if (!IsValid(Point(x, y)))
        return;
    // A unit that vanishes does not walk out of a web, nor can it keep hold of its neighbours:
    // the web on it breaks and its holds end, and the space's previews are built anew.
    BoardSpace& space = GetSpace(x, y);
    space.ReleaseHolds(0, false);
    space.bChanged = true;
}

void Board::UpdateFlyingAnimations()
{
    // Index walk: an arriving shot may launch nothing new, but its damage may run scripts that do.
    for (size_t i = 0; i < flyingAnimations.size(); ++i)
        flyingAnimations[i]->Update();
    flyingAnimations.erase(std::remove_if(flyingAnimations.begin(), flyingAnimations.end(),
                                          [](const std::unique_ptr<WeaponAnimation>& a) { return !a->IsActive(); }),
                           flyingAnimations.end());
}

void Board::UpdateSpaces()
{
    for (auto& column : spaces)
        for (BoardSpace& space : column) {
            space.iActiveLeader = activeLeader;
            space.Update();
            if (space.bChanged) {
                spacesChanged = true;
                space.bChanged = false;
            }
        }
}
