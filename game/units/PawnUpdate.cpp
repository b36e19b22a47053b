// The per-frame update of a unit. The order of the steps is fixed: later steps see what earlier
// ones did in the same frame.
#include <algorithm>
#include <cfloat>

#include "engine/core/FrameTimer.h"
#include "engine/core/Screen.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Tremble.h"
#include "game/board/Board.h"
#include "game/board/SpaceDamage.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/WeaponScript.h"

namespace {
const Point kNoTarget(INT_MAX, INT_MAX);

// Advances a tracker; true in the frame it finishes.
bool Finished(AnimTracker& tracker, float delta)
{
    if (!tracker.running)
        return false;
    tracker.Advance(delta);
    return tracker.TakeFinished() && !tracker.running;
}
}  // namespace

void Pawn::Update()
{
    const float delta = g_fFrameDelta;
    // Whether the unit stood on a board when the frame began: a step below may take it off.
    const bool onBoard = board != nullptr;
    ClearFrameMarks();
    ApplyFireRules();
    FinishSlide(delta);
    FinishArrivalOrExit(delta);
    if (onBoard)
        ReportStateTutorials();
    ProcessPendingDeath(onBoard);
    AdvanceWalk(delta);
    AdvanceFlight();
    AdvanceTimeTravel();
    AdvanceTeleport(delta);
    AdvanceDeath(delta);
    AdvanceEmergeOrBurrow();
    CancelUnfireableQueuedShot();
    if (busyFrames > 0)
        --busyFrames;
}

// What the board's marks and preview pass build anew every frame: the tint a space's mark gives
// the unit and the predicted damage. Cleared here, at the unit's place in the board's step, so
// that the marks laid later in the frame are the ones drawn.
void Pawn::ClearFrameMarks()
{
    if (board)
        look.tint = GL_Color(255, 255, 255, 1.0f);
    ResetPrediction();
    // The pilot's face: destroyed, critical or normal.
    GetPilot()->SetPortraitMode(IsDead() ? PORTRAIT_DESTROYED : IsCritical() ? PORTRAIT_CRITICAL : PORTRAIT_NORMAL);
}

void Pawn::AdvanceLooks(float delta)
{
    // Status animations, the overlays of the statuses, and the pulse.
    for (Animation* status : {&look.animGuarding, &look.animRadio, &look.animSupply, &look.animOnFire,
                              &look.animBlocking, &look.animAcid})
        status->Update();
    UpdateStatusOverlays();
    look.buffTracker.Advance(delta);
    look.hitFlashTracker.Advance(delta);
    look.boostTracker.Advance(delta);
    look.alert.Update();
    AnimTracker& pulse = look.pulseTracker;
    pulse.Advance(delta);
    if (pulse.TakeFinished() && !pulse.running) {
        if (pulse.reverse)
            pulse.Start(0.0f);
        else
            pulse.StartReverse();
    }
    // The unit's own shake (a hit) moves on once per frame; drawing adds its offset.
    Shaker::Update();
    KeepScreenPosition();
    UpdateStatusParticles();
    look.idleTracker.Advance(delta);
    // The idle body; the other variants advance while they are the one drawn.
    if (!anims.empty())
        anims[0].Update();
    AdvanceStatusLayers();
}

void AdvancePawnLooks(const std::vector<Pawn*>& units)
{
    for (Pawn* unit : units)
        if (unit)
            unit->AdvanceLooks(g_fFrameDelta);
}

void Pawn::ApplyFireRules()
{
    if (state.bOnFire && mech && IsPassiveSkill("Passive_FireBoost")) {
        SetFire(false);
        SetBoosted(true);
    }
    if (state.bOnFire && IsSmoked())
        SetFire(false);
    if (state.bOnFire && IsInWater() && !IsInLava())
        SetFire(false);
}

// The slide of a push or a melee lunge: a lunge hits its target when it arrives.
void Pawn::FinishSlide(float delta)
{
    if (!Finished(pushTracker, delta))
        return;
    if (pendingMelee && pendingMelee->iMoveType == MOVE_MELEE) {
        SpaceDamage hit = *pendingMelee;
        pendingMelee.reset();
        if (board)
            board->DamageSpace(hit);
    } else {
        pendingMelee.reset();
        FinishPush();
    }
}

void Pawn::FinishArrivalOrExit(float delta)
{
    if (!Finished(exitTracker, delta))
        return;
    switch (exitState) {
    case EXIT_LANDING: LandFromAbove(); break;
    case EXIT_EMERGING:
        if (iMutation > 0)
            ShowBuff(true, GetBuffIcon(), COLOR_NONE);
        break;
    case EXIT_FALLING:
    case EXIT_FALLING_LATE: Vanish(); break;
    case EXIT_FLYING_AWAY: KillQuiet(); break;
    default: break;
    }
    exitTracker.Stop();
}

// A unit dropped from above lands: the dust blows out to the four sides, and a pilot who may
// deploy anywhere knocks the neighbours with it.
void Pawn::LandFromAbove()
{
    if (!board)
        return;
    std::string prefix = "exploout0_";
    if (GetPilot()->HasSkill("Deploy_Anywhere")) {
        for (const Point& step : DIR_VECTORS) {
            Point p = location + step;
            if (board->IsValid(p) && !board->IsPawnTeam(p, TEAM_PLAYER) && !board->IsBuilding(p))
                board->DamageSpace(SpaceDamage(p, 1));
        }
        prefix = "explopush1_";
    }
    for (int dir = 0; dir < 4; ++dir)
        board->AddAnimation(location + DIR_VECTORS[dir], prefix + std::to_string(dir), 0);
    Tremble(*board, 0.2f);
    board->Report(ShakeReport(0.2f));
}

// What the unit's state teaches, once per profile.
void Pawn::ReportStateTutorials()
{
    if (mech && !IsDead() && IsInWater()) {
        bool undo = IsUndoPossible();
        Report(TutorialReport(undo ? "Tutorial_WaterUndo" : "Tutorial_Water", location));
        FeedbackEvent seen(FeedbackKind::TutorialSeen, location);
        seen.cue = undo ? "Tutorial_Water" : "Tutorial_WaterUndo";
        Report(seen);
    }
    if (IsFrozen())
        Report(TutorialReport(mech ? "Tutorial_Frozen_Mech" : "Tutorial_Frozen", location));
    if (IsArmored())
        Report(TutorialReport("Tutorial_Armor", location));
}

// A death is processed after any slide, and its scripted effect once the board has settled.
void Pawn::ProcessPendingDeath(bool onBoard)
{
    if (deathPending && onBoard && !pushTracker.running)
        OnDeath();
    if (deathEffectPending && onBoard) {
        int busy = board->GetBusyState();
        if (busy != 8 && busy != 2 && busy != 1 && busy != 6 && !board->HasPendingStep())
            PlayDeathEffect();
    }
}

void Pawn::KeepScreenPosition()
{
    if (board) {
        Point at = board->ToScreen(location.x, location.y);
        look.screenPos = {static_cast<float>(at.x), static_cast<float>(at.y)};
    }
}

void Pawn::AdvanceWalk(float delta)
{
    if (walkTimer.running)
        walkTimer.elapsed += delta * 0.0625f;
    RefreshAfterLanding();
    if (walkTimer.running && walkTimer.elapsed > walkTimer.interval) {
        if (walkTimer.repeat)
            walkTimer.elapsed = 0.0f;
        else
            walkTimer.running = false;
        WalkStep();
    }
}

// The landing of a leap or a charge.
void Pawn::AdvanceFlight()
{
    bool landed = false;
    if (flightAnim.IsActive()) {
        // The landing sound plays as the arc comes down (the flight's own impact sound).
        flightAnim.Update();
        landed = !flightAnim.IsActive();
    }
    if (!landed)
        return;
    Report(FeedbackKind::UnitLanded,
           IsMassive() && board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_WATER) ? 1 : 0);
    // A unit that comes down lets go of the neighbours it held.
    if (board && board->IsValid(location))
        board->ReleaseHoldsAt(location.x, location.y);
    if (board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_HOLE))
        Fall(EXIT_FALLING);
}

// Time travel out of the timeline.
void Pawn::AdvanceTimeTravel()
{
    if (animTimeTravel.empty || !animTimeTravel.tracker.running || !animTimeTravel.IsPlaying())
        return;
    int before = animTimeTravel.currentFrame;
    animTimeTravel.Update();
    if (before == 13 && animTimeTravel.currentFrame == 14)
        Report(FeedbackKind::TimeTravel);
    if (animTimeTravel.IsDone())
        animTimeTravel.tracker.Stop();
    if (animTimeTravel.currentFrame >= 13)
        look.bHidden = true;
}

// Teleport: the leaving half moves the unit, the arriving half enters the space.
void Pawn::AdvanceTeleport(float delta)
{
    if (!Finished(animRift, delta))
        return;
    if (board && board->IsValid(riftPoint)) {
        board->LeaveSpace(location.x, location.y);
        MoveWithQueuedShot(riftPoint);
        riftPoint = Point(-1, -1);
        animRift.Start(0.0f);
    } else if (board) {
        riftPoint = Point(-1, -1);
        if (board->IsValid(location))
            board->EnterSpace(location.x, location.y);
        board->AddDelay(0.1f);
    }
}

// The status particles: the boost's sparks and its glow keep coming while the unit is boosted,
// the infection's motes while it is infected, and each dies out after.
void Pawn::UpdateStatusParticles()
{
    const bool boosted = IsBoosted() && !IsDead();
    if (boosted && !look.emitterBoost2) {
        look.emitterBoost2 = std::make_unique<ParticleEmitter>();
        look.emitterBoost2->Load("Emitter_Boost2");
    }
    const bool infected = IsInfected() && !IsDead();
    if (infected && !look.emitterInfected) {
        look.emitterInfected = std::make_unique<ParticleEmitter>();
        look.emitterInfected->Load("Emitter_Infected");
    }
    if (look.emitterBoost) {
        look.emitterBoost->emitting = boosted;
        look.emitterBoost->Update();
    }
    if (look.emitterBoost2) {
        look.emitterBoost2->emitting = boosted;
        look.emitterBoost2->Update();
    }
    if (look.emitterInfected) {
        look.emitterInfected->emitting = infected;
        look.emitterInfected->Update();
    }
}

// The death animation and the experience markers of a kill run here, once a frame, so that the
// board keeps a dead unit exactly until both have played out (IsDeathDone).
void Pawn::AdvanceDeath(float delta)
{
    if (IsDead() && IsDeathAnimPlaying()) {
        Animation& death = anims[kVariantDeath];
        death.Update();
        if (death.IsDone())
            death.tracker.Stop();
    }
    for (XpMarker& marker : rewardAnims)
        marker.timer.Advance(delta);
    rewardAnims.erase(std::remove_if(rewardAnims.begin(), rewardAnims.end(),
                                     [](const XpMarker& m) { return m.IsDone(); }),
                      rewardAnims.end());
}

// The layers drawn over and under the body: the ice block forming or breaking (its drawing lets
// it go once it has ended), the status overlays, the shield rising or bursting, and a sprite
// variant other than the body (sunk, switched off, active) while it is the one drawn.
void Pawn::AdvanceStatusLayers()
{
    if (!look.animIce.empty)
        look.animIce.Update();
    for (std::vector<Animation>* overlays : {&look.fireOverlays, &look.acidOverlays, &look.infectOverlays})
        for (Animation& overlay : *overlays)
            overlay.Update();
    if (!look.animShield.empty && !look.animShield.IsDone())
        look.animShield.Update();
    const int row = look.drawRow;
    if (row > 0 && row < static_cast<int>(anims.size()) && row != kVariantEmerge && row != kVariantDeath &&
        row != kNotDrawnRow)
        anims[static_cast<size_t>(row)].Update();
}

PawnLook::~PawnLook() = default;

void Pawn::AdvanceEmergeOrBurrow()
{
    Animation& emerge = anims[kVariantEmerge];
    if (!emerge.empty && emerge.tracker.running) {
        bool backwards = emerge.backwards;
        emerge.Update();
        if (emerge.IsDone()) {
            emerge.tracker.Stop();
            if (burrowTarget != kNoTarget) {
                if (backwards) {
                    SetSpace(burrowTarget);
                    if (board && board->IsValid(burrowTarget))
                        emerge.Restart();
                    else
                        burrowTarget = kNoTarget;
                } else {
                    burrowTarget = kNoTarget;
                }
            } else if (backwards) {
                KillQuiet();
            } else if (iMutation > 0) {
                ShowBuff(true, GetBuffIcon(), COLOR_NONE);
            }
        }
    } else if (burrowTarget != kNoTarget && emerge.empty) {
        // A burrower without an emerge image goes under and comes up within one frame.
        SetSpace(burrowTarget);
        if (board && board->IsValid(burrowTarget))
            board->EnterSpace(burrowTarget.x, burrowTarget.y);
        burrowTarget = kNoTarget;
    }
}

// A queued attack the unit can no longer make is called off.
void Pawn::CancelUnfireableQueuedShot()
{
    if (!HasQueuedShot())
        return;
    bool smoked = IsInSmoke() && !GetCachedBool(*lua, type, "IgnoreSmoke") && !IsAbility("Disable_Immunity");
    bool water = IsInWater();
    if (smoked || IsDead() || state.bFrozen || water) {
        bool submerged = water && (!IsMassive() || (IsDead() && !bCorpse));
        if (!IsDead() && !submerged)
            ShowAlert("Alert_Cleared");
        if (smoked && !IsDead())
            Report(GameEventReport(EVENT_VEK_SMOKE, GAME_EVENT_NO_VALUE));
        piTarget = Point(-1, -1);
        iQueuedSkill = -1;
    }
}
