// The per-frame step of a space and what the space does to the units standing on or entering it.
#include <algorithm>
#include <climits>

#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pawn.h"

namespace {

void AdvanceIfRunning(Animation& animation)
{
    if (IsAnimationRunning(animation)) {
        animation.Update();
        if (animation.IsDone())
            StopAnimation(animation);
    }
}
}

void BoardSpace::UpdateEmitters()
{
    for (auto it = look.emitters.begin(); it != look.emitters.end();) {
        ParticleEmitter* emitter = it->get();
        emitter->Update();
        if (emitter->GetLiveCount() == 0 && !emitter->emitting) {
            if (emitter == look.fireEmitter)
                look.fireEmitter = nullptr;
            if (emitter == look.acidEmitter)
                look.acidEmitter = nullptr;
            if (emitter == look.repairEmitter)
                look.repairEmitter = nullptr;
            it = look.emitters.erase(it);
        } else {
            ++it;
        }
    }
}

void BoardSpace::UpdateAnimations()
{
    // The animations the rules wait on; everything else the space shows steps in StepLook.
    AdvanceIfRunning(animTileDestroyed);
    AdvanceIfRunning(animTentacleGrab);
    // Advanced here rather than where they are drawn, so that whether the board is busy, or water
    // is still ground under a grab, does not hang on the board being drawn (or drawn twice).
    AdvanceIfRunning(animEmergeStart);
}

void BoardSpace::Update()
{
    AdvanceBounce();
    ReportSpaceTutorials();
    UpdateHoleLavaAndFall();
    ClearPreviewMarks();
    ConsumeGroundAndPod();
    ClearMarkedDamageAndPath();
    UpdateAnimations();
    AdvanceAddedAnimations();
    UpdateStandingUnits();
    OnPawnEnter();

    if (state.fire != 0 && !state.item.empty())
        TriggerItem();

    if (IsFrozen())
        ReleaseHolds(1, false);
    KeepOrReleaseHolds();

    alert.Update();

    if (iGrappled > 0) {
        Pawn* unit = GetFirstPawn();
        if (unit && !unit->IsBusy())
            unit->OnWebbed(true);
    }
}

void BoardSpace::StepLook()
{
    UpdateEmitters();
    UpdateFireAndAcidParticles();
    // The preview's terrain hints step here, once a frame, whether the board is drawn (the preview
    // layer is drawn twice a frame) or not (no time passes under the escape menu).
    look.animForestFire.Update();
    look.animCrackingTile.Update();
    look.animShatteringTile.Update();
    look.animDesertSmoke.Update();
    look.animIceWater.Update();
    look.threatFlash.Update();
    // The casualty count is shown for its own two seconds: its timer steps here, not in the preview
    // layer, which is drawn twice a frame and would halve it.
    if (look.peopleLostTimer.running)
        look.peopleLostTimer.Update();
    look.pulseMedium.Update();
    look.pulseShort.Update();
    look.pulseLong.Update();
    StepLookAnimations();
    for (size_t i = 0; i < look.collapseAnims.size();) {
        look.collapseAnims[i].Update();
        if (look.collapseAnims[i].IsDone())
            look.collapseAnims.erase(look.collapseAnims.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    AdvancePopulationText();
}

void BoardSpace::StepLookAnimations()
{
    look.flashTimer.Update();
    look.repairTimer.Update();
    look.animSelectedBack.Update();
    look.animSelectedFront.Update();
    for (Animation& edge : look.animSelectedEdge)
        edge.Update();
    if (!look.repairTimer.running && look.repairEmitter) {
        look.repairEmitter->emitting = false;
        look.repairEmitter = nullptr;
    }
    AdvanceIfRunning(look.animSmokeAppear);
    if (state.smoke) {
        GetSmokeAnimation(1).Update();
        GetSmokeAnimation(2).Update();
    }
    AdvanceIfRunning(look.animSplash);
    AdvanceIfRunning(look.animTentacleGrabFront);
    AdvanceIfRunning(look.animMountainCollapse);
    AdvanceIfRunning(look.animIceBlock);
    AdvanceIfRunning(look.animShield);
    // What the drawing shows of the ground steps here too, so that it keeps its pace whether the
    // board is drawn once, twice or not at all in a frame. The drawing makes these on first use;
    // until then they are empty and do not step.
    if (bEmerging)
        look.animEmerge.Update();
    if (state.fire != 0)
        look.animFire.Update();
    for (Animation& fall : look.animWaterfall)
        fall.Update();
    if (state.acid)
        look.animAcidTile.Update();
    if (state.terrain == TERRAIN_WATER)
        look.animWater.Update();
}

void BoardSpace::AdvanceBounce()
{
    // The bounce waits for its delay, then runs.
    if (bounce.delay.running) {
        bounce.delay.Update();
        if (!bounce.delay.running)
            bounce.tracker.Start(0.0f);
    } else {
        bounce.tracker.Update();
    }
}

void BoardSpace::ReportSpaceTutorials()
{
    // A unit the battle is still placing does not count as standing on the shield yet.
    if (IsShielded()) {
        Pawn* standing = GetFirstPawn();
        if (!standing || standing->deployState == 0)
            Report(TutorialReport("Tutorial_Shield", location));
    }
    if (IsCracked())
        Report(TutorialReport("Tutorial_Cracked", location));
}

// An empty hole thaws, the column light sinks, lava cools off anything but water and ice, and a
// falling tile becomes a hole when its bounce ends.
void BoardSpace::UpdateHoleLavaAndFall()
{
    if (state.terrain == TERRAIN_HOLE && IsFrozen() && !HasPawn(true))
        bFrozen = false;

    if (previewFlags[PREVIEW_COLUMN_LIGHT])
        fFallOffset -= g_fFrameDelta * 0.0625f * (fFallOffset + 150.0f) * 5.0f;
    fFallOffset = std::max(fFallOffset, -150.0f);

    if (bLava && !(IsWater() || state.terrain == TERRAIN_ICE || IsAnimationRunning(animTentacleGrab)))
        bLava = false;

    if (bounce.mode == 1 && !bounce.IsRunning()) {
        SetTerrain(TERRAIN_HOLE);
        Pawn* unit = GetFirstPawn();
        if (unit && (!unit->IsFlying() || unit->IsFrozen())) {
            unit->Vanish();
            Report(GameEventReport(EVENT_VEK_FELL, GAME_EVENT_NO_VALUE));
        }
        bounce.mode = 0;
    }
}

// The marks of the last frame go; the board, the combat screen and the weapon preview mark the
// space anew after the update.
void BoardSpace::ClearPreviewMarks()
{
    sMarkImage.clear();
    markImageColor = COLOR_WHITE;
    for (int d = 0; d < 4; ++d) {
        arrowMarks[d] = 0;
        arrowMarkLight[d] = false;
    }
    sDescription.clear();
    bHasDescription = false;
    MarkSpaceColor(COLOR_WHITE);
    markColors[1] = COLOR_WHITE;
    markColors[2] = COLOR_WHITE;
    bBumped = false;
    bDamageMarked = false;
    bFlashing = false;
    iBuildingDamagePreview = 0;
    previewFlags[PREVIEW_SHIELD_HIT] = previewFlags[PREVIEW_ICE_HIT] = previewFlags[PREVIEW_LARGE_SHIELD_USED] = false;
    SetSelected(false);
    for (bool& edge : selectEdges)
        edge = false;
}

// Holes and mountains hold no acid, hard ground no crack; acid eats forest, sand and a lying pod,
// and fire turns sand to road.
void BoardSpace::ConsumeGroundAndPod()
{
    int t = state.terrain;
    if (t == TERRAIN_HOLE || t == TERRAIN_MOUNTAIN)
        SetAcid(false);
    if (t == TERRAIN_HOLE || t == TERRAIN_MOUNTAIN || IsWater() || t == TERRAIN_BUILDING)
        state.cracked = false;

    if (state.acid && (state.terrain == TERRAIN_FOREST || state.terrain == TERRAIN_SAND))
        SetTerrain(TERRAIN_ROAD);
    if (state.acid && state.pod == 1) {
        DestroyPod();
        state.pod = 2;
    }
    if (state.fire != 0 && state.terrain == TERRAIN_SAND)
        SetTerrain(TERRAIN_ROAD);
}

void BoardSpace::UpdateFireAndAcidParticles()
{
    if (state.fire != 0 && !look.fireEmitter) {
        auto emitter = std::make_unique<ParticleEmitter>();
        emitter->Load("Emitter_Fire");
        // Started full, as if it had been burning for a while.
        for (int i = 0; i < 200; ++i)
            emitter->Update();
        look.fireEmitter = emitter.get();
        look.emitters.push_back(std::move(emitter));
    } else if (state.fire == 0 && look.fireEmitter) {
        look.fireEmitter->emitting = false;
        look.fireEmitter = nullptr;
    }
    bool acidShows = state.acid && !IsWater() && state.terrain != TERRAIN_ICE;
    if (acidShows && !look.acidEmitter) {
        auto emitter = std::make_unique<ParticleEmitter>();
        emitter->Load("Emitter_AcidSmoke");
        look.acidEmitter = emitter.get();
        look.emitters.push_back(std::move(emitter));
    } else if (!acidShows && look.acidEmitter) {
        look.acidEmitter->emitting = false;
        look.acidEmitter = nullptr;
    }
}

void BoardSpace::ClearMarkedDamageAndPath()
{
    ResetMarkedDamage();
    previewPawn = nullptr;
    bPreviewFlag = false;
    markedPath.clear();
    markValues.clear();
    markKinds.clear();
}

void BoardSpace::AdvanceAddedAnimations()
{
    for (size_t i = 0; i < addedAnims.size();) {
        addedAnims[i].Update();
        if (addedAnims[i].IsDone()) {
            addedAnims.erase(addedAnims.begin() + static_cast<std::ptrdiff_t>(i));
            addedAnimBusy.erase(addedAnimBusy.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// A unit whose death has played out leaves the space; an idle one feels the space; every unit's
// flash colour passes to the space once the unit's own flash is done.
void BoardSpace::UpdateStandingUnits()
{
    std::vector<Pawn*> units = pawns;
    for (Pawn* unit : units) {
        if (unit->IsDead() && unit->IsDeathDone() && !unit->IsCorpse()) {
            pawns.erase(std::remove(pawns.begin(), pawns.end(), unit), pawns.end());
            bChanged = true;
            continue;
        }
        if (!unit->IsBusy())
            ApplyIdleUnitRules(unit);
        // The unit shows its own flash first; the space takes the colour over once it is done.
        if (!unit->look.buffTracker.running && !unit->look.flashColor.IsNone()) {
            GL_Color colour = unit->look.flashColor;
            unit->look.flashColor = COLOR_NONE;
            Flash(colour);
        }
    }
}

// A walker freezes water, a pod is secured or crushed, a secret device is used, and the space's
// smoke, fire, acid, spikes and vines act on the unit.
void BoardSpace::ApplyIdleUnitRules(Pawn* unit)
{
    if (IsWater() && unit->IsAbility("Freeze_Walk"))
        SetTerrain(TERRAIN_ICE);
    if (state.pod == 1 && !unit->IsDead()) {
        if (unit->GetTeam() == TEAM_PLAYER) {
            SetPod(3, 0);
        } else {
            DestroyPod();
            state.pod = 2;
        }
    }
    if (state.secret == 2 && !unit->IsDead() && unit->GetTeam() == TEAM_PLAYER) {
        Report(VoiceReport("Secret_DeviceUsed", unit->GetId()));
        state.secret = 4;
        health.value = std::min(health.max, 1);
    }
    ApplyStandingEffects(unit);
    unit->vines = !bVines ? 0 : (iActiveLeader == LEADER_VINES ? 2 : 1);
    if (state.smoke)
        unit->SetFire(false);
    if (unit->IsFire() && state.terrain == TERRAIN_FOREST)
        SetFire(true);
}

// An enemy keeps hold of a neighbour only while it stands here and the neighbour still holds a
// building or a unit; an idle unit immune to holds breaks free.
void BoardSpace::KeepOrReleaseHolds()
{
    for (size_t i = 0; i < holdDirs.size();) {
        int d = holdDirs[i];
        BoardSpace* n = GetNeighbour(d);
        Pawn* unit = GetFirstPawn();
        bool keep = n && (n->IsBuilding() || n->HasPawn(true)) && unit && unit->GetTeam() == TEAM_ENEMY;
        if (keep) {
            Pawn* held = n->GetFirstPawn();
            if (held && held->IsAbility("Disable_Immunity") && n->addedAnims.empty() && !held->IsBusy())
                keep = false;
        }
        if (keep) {
            ++i;
            continue;
        }
        if (n)
            n->Hold(4, false);
        AddAnimation("Hold_" + std::to_string(d), ANIM_DELAY);
        holdDirs.erase(holdDirs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Only a building keeps its population bubble; it shows after its delay.
void BoardSpace::AdvancePopulationText()
{
    if (state.terrain != TERRAIN_BUILDING) {
        look.popTextTracker.Stop();
        look.popText.clear();
    }
    if (look.popTextDelay > 0.0f)
        look.popTextDelay -= g_fFrameDelta * 0.0625f;
    else
        look.popTextTracker.Update();
}

void BoardSpace::OnPawnEnter()
{
    std::vector<Pawn*> units = pawns;
    for (Pawn* unit : units) {
        bool idle = !unit->IsBusy() || (unit->bMoving && !unit->bMoveEnding);
        int t = state.terrain;
        if (!idle) {
            if (unit->IsDead() && t == TERRAIN_WATER) {
                Splash(2);
                unit->Vanish();
            } else if (unit->IsDead() && t == TERRAIN_HOLE && unit->GetType().find("Train_") == std::string::npos) {
                unit->Fall(IsAnimationRunning(animTileDestroyed) ? EXIT_FALLING_LATE : EXIT_FALLING);
            }
            continue;
        }
        if (t == TERRAIN_WATER && (!unit->IsFlying() || unit->IsFrozen())) {
            // A massive unit wades in the stored water even while tentacles still drag the tile
            // under; only drowning waits for the grab to end.
            if (unit->IsMassive() && (!unit->IsDead() || unit->IsCorpse())) {
                if (unit->IsFrozen() && unit->GetType() != "Dam_Pawn")
                    unit->SetFrozen(false);
                if (unit->IsAcid())
                    SetAcid(true);
                continue;
            }
            bool alive = !unit->IsDead();
            // A dead unit without a corpse sinks only while its death still plays out.
            bool dying = !alive && !unit->IsCorpse() && !unit->IsDeathDone();
            if (!unit->IsBusy() && (alive || dying) && !IsAnimationRunning(animTentacleGrab)) {
                if (unit->GetType().find("Train_") != std::string::npos) {
                    unit->bCorpse = false;
                    unit->Kill(false);
                    continue;
                }
                Splash(2);
                if (alive) {
                    Report(TutorialReport("Tutorial_Drowning", location));
                    Report(FeedbackKind::UnitDrowned);
                }
                if (alive && unit->IsTeam(TEAM_ENEMY_NOT_BOT) && !bLava && !state.acid)
                    Report(GameEventReport(EVENT_VEK_DROWNED, GAME_EVENT_NO_VALUE));
                unit->Vanish();
            }
        } else if (t == TERRAIN_HOLE) {
            if (unit->GetType().find("Train_") != std::string::npos) {
                unit->bCorpse = false;
                unit->Kill(false);
            } else if (!unit->IsFlying() || unit->IsFrozen()) {
                // A flier may enter a chasm and hovers over it; only one that cannot fly (or is
                // frozen and so cannot keep itself up) falls, as at the end of a falling tile.
                unit->Fall(IsAnimationRunning(animTileDestroyed) ? EXIT_FALLING_LATE : EXIT_FALLING);
            }
        } else if (t != TERRAIN_WATER && t != TERRAIN_HOLE) {
            if (!state.item.empty()) {
                TriggerItem();
            } else if (unit->IsMech() && state.fire != 0 && IsPassiveSkill("Passive_FireBoost")) {
                AddEmitter("Emitter_FireOut");
                state.fire = 0;
                unit->SetFire(false);
                unit->SetBoosted(true);
                unit->SetInfected(false);
                unit->SetFrozen(false);
            }
        }
    }
}

void BoardSpace::ApplyStandingEffects(Pawn* unit)
{
    if (!unit)
        return;
    if (state.smoke && unit->IsMech() && IsPassiveSkill("Passive_HealingSmoke")) {
        state.smoke = false;
        PutOutFire();
        ApplyHeal();
        unit->SetFire(false);
        AddAnimation("SmokeAppear", ANIM_REVERSE);
        Report(FeedbackKind::HealingSmoke);
    }
    if (unit->IsDead() || unit->IsShield() || unit->HasTurnShield())
        return;
    if (state.fire != 0 || (bLava && !unit->IsFlying())) {
        unit->SetFire(true);
    } else if (state.acid && state.terrain != TERRAIN_ICE) {
        bool overWater = state.terrain == TERRAIN_WATER;
        if (!(overWater && unit->IsFlying()))
            unit->SetAcid(true);
        if (!overWater) {
            SetAcid(false);
            Splash(1);
            Report(FeedbackKind::AcidSplashed);
        }
    } else if (state.spikes) {
        unit->SetInjured(true);
    }
}

void BoardSpace::MarkThreatened()
{
    look.threatFlash.Start(0.0f);
    if (IsPopulated()) {
        ShowAlert("Alert_Threat");
        ShowPopulationText("Threatened");
    } else if (GetFirstPawn() && GetFirstPawn()->GetTeam() == TEAM_PLAYER) {
        ShowAlert("Alert_Threat");
    }
}
