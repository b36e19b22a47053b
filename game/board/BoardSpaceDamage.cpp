// What one effect record does to a space and to what stands on it, and the same rules seen ahead
// of time for the damage preview.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/Tileset.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/board/PowerBar.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

// The record comes in by value, so AbsorbDamage can cut its damage and freeze for every later step
// without touching the caller's copy. The order matters: absorption comes before units and ground
// so that both see the same reduced hit, and unitHere is taken as the units are hit, so a unit
// that dies or leaves during the hit still counts when acid is dealt out.
void BoardSpace::ApplyDamage(SpaceDamage d, int bump)
{
    // A bump of 1 spares items, ice, forest, sand and cracked ground in DamageGroundOrBuilding.
    // Forcing 2 here makes such a record act on the ground whatever the caller passed.
    if (d.iDamageKind == 2)
        bump = 2;

    AddAnimation(d.sAnimation, d.iAnimFlags);

    Pawn* unit = GetFirstPawn();
    ReportDamageAnimation(d, unit);

    bChanged = true;

    // Settled before AbsorbDamage, which asks IsShielded afresh, so a record's own shield change
    // counts against that same record's damage.
    if (d.iShield > 0)
        AddShield();
    else if (d.iShield < 0)
        RemoveShield();

    AbsorbDamage(d, unit);
    bool unitHere = DamageUnits(d, bump);
    DamageGroundOrBuilding(d, bump);
    ChangeTerrainByDamage(d);
    ApplyDamageStatuses(d, unitHere);
    ApplyEvacuationWebAndItem(d);
}

// What the animation shows (a belt, a bolt, a gust) is for the listener to read.
void BoardSpace::ReportDamageAnimation(const SpaceDamage& d, Pawn* unit)
{
    if (d.sAnimation.empty())
        return;
    FeedbackEvent animated(FeedbackKind::SpaceAnimated, location, d.iPush);
    animated.cue = d.sAnimation;
    animated.unit = unit;
    animated.space = this;
    FeedbackOf(ownerBoard).Report(animated);
}

// Shields and ice take the hit; death damage breaks them and goes on.
void BoardSpace::AbsorbDamage(SpaceDamage& d, Pawn* unit)
{
    bool shielded = IsShielded();
    // A mech's turn shield absorbs like the others, but it belongs to the unit, so neither the
    // space's shield nor its ice has to be there.
    bool turnShield = unit && unit->IsMech() && unit->IsCoveredByTurnShield();
    if (!(shielded || bFrozen || (unit && unit->IsFrozen()) || turnShield))
        return;
    // Repairs (negative) and DAMAGE_ZERO pass without using up any protection.
    if (d.iDamage > 0 && d.iDamage != DAMAGE_ZERO) {
        // Only one layer goes per hit, the shield before the ice. A hit of 3 on a shielded, frozen
        // space removes the shield, leaves the ice and goes on as 0.
        if (shielded) {
            RemoveShield();
            Report(FeedbackKind::SpaceShieldBroke, d.iDamage != DAMAGE_DEATH ? 1 : 0);
        } else {
            SetFrozen(false);
        }
        if (d.iDamage != DAMAGE_DEATH)
            d.iDamage = 0;
    }
    // Uses the answer from before the hit, so a shield that has just broken still cancels the
    // record's freeze or thaw.
    if (shielded)
        d.iFrozen = 0;
}

// The space's standing effects, a repair's glow and the (possibly absorbed) hit reach every unit
// here. True when a unit stood here.
bool BoardSpace::DamageUnits(const SpaceDamage& d, int bump)
{
    if (!HasPawn(true))
        return false;
    // A copy, because standing effects and damage can change who stands here while the loop runs.
    std::vector<Pawn*> units = pawns;
    for (Pawn* p : units) {
        ApplyStandingEffects(p);
        // Must come before the unit takes the record, since the glow reports the health missing
        // before the repair.
        if (d.iDamage < 0)
            StartRepairGlow(p, d.iDamage);
        p->ApplyDamage(d, bump);
    }
    return true;
}

// The glow lasts 1.5 seconds and restarts with each repair. StepLookAnimations ends the emitter
// when the timer stops.
void BoardSpace::StartRepairGlow(Pawn* unit, int damage)
{
    look.repairTimer.duration = 1.5f;
    look.repairTimer.Start(0.0f);
    // One emitter serves overlapping repairs. The pointer does not own it: look.emitters does, and
    // the pointer has to be cleared before the emitter is erased.
    if (!look.repairEmitter) {
        AddEmitter("Emitter_Repair");
        look.repairEmitter = look.emitters.back().get();
        for (int i = 0; i < 5; ++i)
            look.repairEmitter->Spawn(static_cast<float>(EngineRand() % 1000) / 1000.0f);
    }
    look.flashColor = GL_Color(50.0f, 255.0f, 50.0f, 1.0f);
    // Only health that can really come back is reported: a repair of 10 on a mech missing 2
    // reports 2, and a mech at full health reports nothing.
    int missing = unit->GetMaxHealth() - unit->GetHealth();
    if (unit->IsMech() && missing > 0)
        Report(FeedbackKind::MechRegenerated, std::min(missing, std::abs(damage)));
}

// The hit on the ground itself: what lies here, cracked ground, soft terrain, a mountain or the
// building with its people. A bump (a blocked push) only reaches mountains and buildings.
void BoardSpace::DamageGroundOrBuilding(const SpaceDamage& d, int bump)
{
    // DAMAGE_ZERO is a marker, not an amount, so it must become 0 before the tests for v > 0.
    int v = d.iDamage == DAMAGE_ZERO ? 0 : d.iDamage;
    if (v > 0 && bump != 1) {
        if (state.item != "Item_Repair_Mine")
            TriggerItem();
        if (state.pod == 1)
            SetPod(2, 0);
        Report(NamedCounterReport("space_damage", std::abs(v)));
        SetVines(false);
    }
    // Read after the item went off: its own effect may have changed the ground.
    int t = state.terrain;
    // Cracks are tested first, so cracked ice, forest or sand breaks into a hole instead of
    // melting into its own reaction. Forest burns only when the record brings no terrain of its
    // own, which would replace the trees anyway.
    if (v > 0 && bump != 1 && state.cracked) {
        BreakCrackedGround();
    } else if (v > 0 && t == TERRAIN_ICE && bump != 1) {
        DamageTerrain(v);
    } else if (v > 0 && t == TERRAIN_FOREST && bump != 1 && d.iTerrain == TERRAIN_NO_CHANGE) {
        SetFire(true);
    } else if (v > 0 && t == TERRAIN_SAND && bump != 1) {
        Report(GameEventReport(EVENT_GROUND_SHATTERED, GAME_EVENT_NO_VALUE));
        SetSmoke(true, false);
        SetTerrain(TERRAIN_ROAD);
    } else if (v > 0 && t == TERRAIN_MOUNTAIN) {
        DamageTerrain(v);
    } else if (v < 0 && t == TERRAIN_RUBBLE) {
        // Rubble is not repaired.
    } else if (v > 0 && t == TERRAIN_BUILDING) {
        DamageBuilding(v);
    }
    // Whatever hit it, an ordinary building with no health left is rubble; a unique one stays.
    if (health.GetValue() == 0 && state.terrain == TERRAIN_BUILDING && sUnique.empty())
        SetTerrain(TERRAIN_RUBBLE);
}

// A train rolling over cracked ground does not break it.
void BoardSpace::BreakCrackedGround()
{
    // The action name is the only thing that tells a train's own move from other damage here.
    std::string action = GetActionContext().action;
    if (action == "Armored_Train_Move" || action == "Train_Move")
        return;
    SetTerrain(TERRAIN_HOLE);
    // While this animation runs, OnPawnEnter gives units falling into the new hole
    // EXIT_FALLING_LATE instead of EXIT_FALLING.
    animTileDestroyed = Animation("TileDestroyed");
    UseTilesetShatter(animTileDestroyed);
    animTileDestroyed.Restart();
    Report(FeedbackKind::TileDestroyed);
    Report(TutorialReport("Tutorial_Shattered", location));
}

// For a populated building outside a preview the grid may resist, and then health and people both
// stay as they were. An unpopulated one, or one on a board without a grid, always takes the hit.
void BoardSpace::DamageBuilding(int v)
{
    bool populated = IsPopulated();
    // Capped at the health left, so a hit of 4 on a building with 2 counts as 2 in the resist
    // roll, the counters and the loss of people. A building already at 0 is left alone.
    int hit = std::min(v, health.GetValue());
    if (hit <= 0)
        return;
    bool goesThrough = true;
    // A preview's board rolls none of the grid's resistance.
    if (populated && !IsPreviewBoard(ownerBoard)) {
        PowerBar* grid = ownerBoard ? ownerBoard->GetGrid() : nullptr;
        goesThrough = grid ? grid->RollResist(hit) : true;
        if (!goesThrough)
            ReportBuildingResisted(hit);
        else
            LosePeople(hit);
    } else {
        Report(NamedCounterReport("bldg_damage", hit));
    }
    // Has to follow LosePeople, which divides by the health from before the hit.
    if (goesThrough)
        CollapseBuilding(hit);
}

// The hit still goes into the building damage counter although nothing is lost.
void BoardSpace::ReportBuildingResisted(int hit)
{
    Report(TutorialReport("Tutorial_GridDefense", location));
    Report(NamedCounterReport("bldg_damage", hit));
    ShowAlert("Alert_Resisted");
    Report(FeedbackKind::BuildingResisted);
    Flash(GL_Color(50.0f, 255.0f, 50.0f, 1.0f));
}

// The people lost go with the share of the building's health that the hit takes.
void BoardSpace::LosePeople(int hit)
{
    int before = health.GetValue();
    // Rounds down, and the wide product avoids overflow. With 100 people and 3 health, hits of 1
    // take 33, then 33 of 67, then all 34 left, so nobody remains at zero health.
    iPeopleLost = before > 0 ? static_cast<int>(static_cast<long long>(hit) * iPeople / before) : 0;
    iPeople -= iPeopleLost;
    look.peopleLostTimer.duration = 2.0f;
    look.peopleLostTimer.Start(0.0f);
    Report(TutorialReport("Tutorial_BuildingDamage", location));
    Report(NamedCounterReport("power_damage", hit));
    ShowAlert("Alert_Power");
    Report(FeedbackKind::BuildingHit, hit);
    if (sUnique == "str_solar1")
        Report(GameEventReport(EVENT_SOLAR_DESTROYED, GAME_EVENT_NO_VALUE));
    else if (sUnique == "str_power1")
        Report(GameEventReport(EVENT_POWER_DESTROYED, GAME_EVENT_NO_VALUE));
    else if (sUnique == "str_timelab1")
        Report(GameEventReport(EVENT_FACTORY_DESTROYED, GAME_EVENT_NO_VALUE));
}

// The building loses the hit; an ordinary one shows one collapsing storey per health point lost.
void BoardSpace::CollapseBuilding(int hit)
{
    int before = health.GetValue();
    health.ChangeValue(-hit);
    RefreshTile();
    if (sUnique.empty()) {
        // Health falling from 3 to 1 makes two animations, for levels 1 and 2. The position is
        // looked up by maximum health and level, so with a maximum of 4 the names are building_4_1
        // and building_4_2.
        for (int level = health.GetValue(); level < before; ++level) {
            Animation collapse("BuildingA_Collapse");
            UseTilesetSheet(collapse, "building_collapse.png");
            collapse.Restart();
            Point loc = LuaGetImageLoc(*lua, "building_" + std::to_string(health.GetMax()) + "_" +
                                       std::to_string(level));
            collapse.SetPosition(static_cast<float>(loc.x), static_cast<float>(loc.y));
            look.collapseAnims.push_back(std::move(collapse));
        }
    }
    Report(FeedbackKind::BuildingDamaged, health.GetValue() == 0 ? 1 : 0);
    // The passive's shield comes after the loss, so it guards against the next hit, not this one.
    if (IsPassiveSkill("Auto_Shield") && health.GetValue() > 0)
        AddShield();
}

void BoardSpace::ChangeTerrainByDamage(const SpaceDamage& d)
{
    if (d.iTerrain == TERRAIN_NO_CHANGE)
        return;
    bool wasWater = state.terrain == TERRAIN_WATER;
    // Acid water and lava rise with a bounce when the space was not water. Plain water, or lava
    // over water, takes the direct change at the end.
    if ((d.iTerrain == TERRAIN_WATER && !wasWater && d.iAcid > 0) || (d.iTerrain == TERRAIN_LAVA && !wasWater)) {
        Bounce(-7, 0, 2.0f, 0.0f);
        // Starts the bounce at its midpoint, since the terrain changes at once.
        bounce.tracker.time = bounce.tracker.duration * 0.5f;
        SetTerrain(d.iTerrain);
    } else if (d.iTerrain == TERRAIN_HOLE && state.terrain != TERRAIN_HOLE) {
        // The tile falls first; it becomes a hole when the fall ends.
        Bounce(25, 1, 0.5f, 0.0f);
        Report(GameEventReport(EVENT_CATACLYSM, GAME_EVENT_NO_VALUE));
    } else if (d.iTerrain == TERRAIN_BUILDING) {
        // Units die before the building is put up, and the list is copied because killing may
        // change it.
        std::vector<Pawn*> units = pawns;
        for (Pawn* p : units)
            p->Kill(false);
        AddBuilding();
    } else {
        // A hole made a hole again still goes through the change (fire out, pads and
        // devices gone).
        SetTerrain(d.iTerrain);
    }
}

// Crack, fire, acid, push, smoke and ice, in that order.
void BoardSpace::ApplyDamageStatuses(const SpaceDamage& d, bool unitHere)
{
    if (d.iCrack == 1)
        SetCracked(true);

    // The item goes off first, and the units are read after it, so only those still here are set
    // alight.
    if (d.iFire == 1) {
        TriggerItem();
        SetFire(true);
        std::vector<Pawn*> units = pawns;
        for (Pawn* p : units)
            p->SetFire(true);
    } else if (d.iFire == 2) {
        PutOutFire();
    }

    // An unshielded unit took the acid itself.
    if (d.iAcid == 1 && (!unitHere || IsShielded()))
        SetAcid(true);

    // Comes after fire and acid, so a pushed unit has already taken those from this space.
    PushPawn(d.iPush);

    if (d.iSmoke == 1)
        SetSmoke(true, false);
    else if (d.iSmoke == 2)
        state.smoke = false;

    if (d.iFrozen == 1)
        SetFrozen(true);
    else if (d.iFrozen == 2)
        SetFrozen(false);
}

// Runs last and asks again for units, as the earlier steps may have removed them.
void BoardSpace::ApplyEvacuationWebAndItem(const SpaceDamage& d)
{
    if (d.bEvacuate && HasPawn(true)) {
        std::vector<Pawn*> units = pawns;
        for (Pawn* p : units) {
            if (p->IsMassive() && (!p->IsDead() || p->IsCorpse()) && !p->IsFlying() && IsWater())
                Splash(2);
            p->Retreat();
        }
    }

    // A negative x means the record has no grapple source. The hold points from this space towards
    // the source: a source at (3,4) and a space at (3,5) give the offset (0,-1).
    if (d.piGrappleSource.x >= 0) {
        Report(FeedbackKind::SpaceWebbed, GetImpactMaterial());
        if (HasPawn(true)) {
            int dir = GetDirection(d.piGrappleSource - location);
            Hold(dir, false);
        }
    }

    // Laid after the hit and fire have had their chance to trigger items, so a record does not set
    // off the item it brings.
    if (!d.sItem.empty())
        SetItem(d.sItem);
}

// Direction 4 means no push. Only the last unit in the list moves, and units on a building space
// are not pushed.
void BoardSpace::PushPawn(int dir)
{
    if (dir == 4 || IsBuilding() || pawns.empty())
        return;
    pawns.back()->Push(dir);
    if (dir == 6)
        ReleaseHolds(1, false);
}

// Sends a repair of 1 through the full damage path. ApplyStandingEffects calls this from inside
// DamageUnits, and it clears the smoke first so that the nested call does not heal again without
// end.
void BoardSpace::ApplyHeal() { ApplyDamage(SpaceDamage(-1), 0); }

// Judged from the item's stored record, where 4 is the neutral push and 0 the neutral value of the
// other numbers.
bool BoardSpace::IsDangerousItem() const
{
    if (state.item.empty())
        return false;
    const SpaceDamage& d = itemDamage;
    return d.iDamage != 0 || d.iPush != 4 || d.iShield != 0 || d.iFire != 0 || d.iAcid != 0 || !d.sPawn.empty() ||
           d.iCrack != 0 || d.iFrozen != 0;
}

// ---------------------------------------------------------------- preview

bool BoardSpace::MarkSpaceDamage(const SpaceDamage& d)
{
    if (d.loc.x == -1 || d.loc.y == -1)
        return false;
    // A location with no negative coordinate means that a mark has already been placed since the
    // last reset.
    bool markedValid = markedDamage.loc.x >= 0 && markedDamage.loc.y >= 0;
    // A simple mark never replaces a full one.
    if (d.bSimpleMark && !markedDamage.bSimpleMark && markedValid)
        return false;
    if (!markedDamage.sPawn.empty())
        return false;
    // A repair is below 0 and would lose to an empty mark of 0 as the weaker one, so it is let
    // through.
    bool heal = d.iDamage < 0 && markedDamage.iDamage == 0;
    // Between marks of the same kind the higher damage stays: with 3 marked, a new 1 is dropped,
    // though still answered with true. For simple marks the dropped one can lend its push if the
    // kept one has none.
    if (d.bSimpleMark == markedDamage.bSimpleMark && d.iDamage < markedDamage.iDamage && !heal && markedValid) {
        if (markedDamage.bSimpleMark && markedDamage.iPush == 4 && d.iPush != 4)
            markedDamage.iPush = d.iPush;
        return true;
    }
    SpaceDamage kept = d;
    // The other way round: a stronger simple mark without a push inherits the push already shown.
    if (d.bSimpleMark && d.iPush == 4 && markedDamage.bSimpleMark && markedDamage.iPush != 4)
        kept.iPush = markedDamage.iPush;
    markedDamage = kept;
    if (kept.bSimpleMark)
        return true;
    bDamageMarked = true;

    bool unitHere = HasPawn(true);
    if (!unitHere && !previewPawn) {
        if (IsBuilding())
            PredictBuildingDamage(kept.iDamage == DAMAGE_ZERO ? 0 : kept.iDamage);
        return true;
    }
    Pawn* unit = unitHere ? pawns.front() : previewPawn;
    // The preview's unit is hit in place of the one standing here, unless the script name begins
    // with Science_TC_SwapOther; then the unit standing here, if there is one, keeps the hit.
    if (previewPawn && markedDamage.sScript.rfind("Science_TC_SwapOther", 0) != 0)
        unit = previewPawn;
    if (unit == previewPawn && previewPawn && previewPawn->GetType() == "Train_Armored") {
        if (pawns.empty())
            return false;
        unit = pawns.front();
    }
    if (unit == previewPawn && previewPawn && previewPawn->GetType().find("BlobBoss") != std::string::npos)
        return false;
    if (unit->shieldAbsorbsPreview && !unit->GetExtraSpaces().empty())
        previewFlags[PREVIEW_LARGE_SHIELD_USED] = true;
    if (kept.iDamage != 0 && kept.iDamage != DAMAGE_ZERO)
        unit->AddPredictedDamage(kept.iDamage, false, IsAcidFor(unit));
    // A blocked push costs the unit 1, and the neighbour is bumped too. If the neighbour is itself
    // marked to be pushed away, neither is hurt. Only marks already placed on the neighbour count,
    // so the order of marking matters.
    if (kept.iPush >= 0 && kept.iPush <= 3 && unit->IsPushBlocked(kept.iPush) && unit->IsPushable() && !bPreviewFlag) {
        BoardSpace* n = GetNeighbour(kept.iPush);
        if (!n || !n->IsMarkedPushMoving(location.x, location.y)) {
            unit->AddPredictedDamage(1, true, false);
            if (n)
                n->MarkBumped();
        }
    }
    return true;
}

// The far side of a blocked push: the unit and the building here are each predicted 1 damage.
void BoardSpace::MarkBumped()
{
    bBumped = HasPawn(true) || IsBuilding();
    if (Pawn* unit = GetFirstPawn())
        unit->AddPredictedDamage(1, true, false);
    PredictBuildingDamage(1);
    drawFlags[DRAWFLAG_MARKED] = bBumped;
}

// Shield and ice each swallow one whole predicted hit per update, whatever its size. On a
// shielded, frozen building hits of 1, 1 and 2 predict only 2. ClearPreviewMarks resets both
// flags.
void BoardSpace::PredictBuildingDamage(int damage)
{
    if (damage == 0 || !IsPopulated())
        return;
    if (IsShielded() && !previewFlags[PREVIEW_SHIELD_HIT]) {
        previewFlags[PREVIEW_SHIELD_HIT] = true;
        return;
    }
    if (IsFrozen() && !previewFlags[PREVIEW_ICE_HIT]) {
        previewFlags[PREVIEW_ICE_HIT] = true;
        return;
    }
    // Only the growth after the cap goes to the grid. With 3 health and 2 already predicted,
    // another 2 gives 3 and adds 1 to pending, so repeated marks never charge more than the
    // building has.
    int before = iBuildingDamagePreview;
    iBuildingDamagePreview = std::min(iBuildingDamagePreview + damage, health.GetValue());
    // A tooltip's demonstration board predicts only for its own picture, never for the run's grid.
    PowerBar* grid = ownerBoard ? ownerBoard->GetGrid() : nullptr;
    if (grid && !IsPreviewBoard(ownerBoard))
        grid->pending += iBuildingDamagePreview - before;
}

// Tells whether the marked push will clear this space. If the unit here is blocked, the answer
// comes from the next space along: in a row A, B, C all pushed the same way, a free C lets B move
// and so spares A the bump.
bool BoardSpace::IsMarkedPushMoving(int fromX, int fromY, int depth) const
{
    int d = markedDamage.iPush;
    // The depth limit ends the search when pushes run in a ring, such as four spaces each pushing
    // into the next; the test below catches only a push straight back.
    if (d < 0 || d > 3 || markedDamage.bSimpleMark || depth > 256)
        return false;
    Point to = location + DIR_VECTORS[d];
    // Two spaces pushing into each other do not make way.
    if (to == Point(fromX, fromY))
        return false;
    Pawn* first = pawns.empty() ? nullptr : pawns.front();
    if (first && first->IsPushable() && !first->IsPushBlocked(d) && to.x >= 0 && to.x <= 7 && to.y >= 0 && to.y <= 7)
        return true;
    const BoardSpace* n = GetNeighbour(d);
    return n && n->IsMarkedPushMoving(location.x, location.y, depth + 1);
}

// Each point is kept once. A repeated mark can turn the flag from true to false but not back, and
// the first value stays.
void BoardSpace::MarkPath(const Point& p, bool flag, int value)
{
    for (PathMark& mark : markedPath) {
        if (mark.point == p) {
            if (mark.flag)
                mark.flag = flag;
            return;
        }
    }
    markedPath.push_back(PathMark{p, flag, value});
    if (!flag)
        bDamageMarked = true;
}
