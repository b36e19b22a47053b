// Everything that changes a unit's health: a damage record reaching the unit (shield, ice, armour,
// acid and the statuses it carries), the health change and its consequences, the death of a unit
// in its steps, and the damage preview that shows all of it before a weapon fires.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/Random.h"
#include "engine/ui/Tremble.h"
#include "game/board/Board.h"
#include "game/board/SkillEffect.h"
#include "game/board/SpaceDamage.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnLimits.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"

// ==================================================================== damage

void Pawn::ApplyDamage(const SpaceDamage& d, int kind)
{
    // A dead mech goes on, since healing can revive it; other dead units ignore the record. The
    // value is kept for the end, where it stops a wreck from dying a second time.
    bool deadAtStart = IsDead();
    if (deadAtStart && !mech)
        return;
    int acid = deadAtStart ? 0 : d.iAcid;
    int amount = d.iDamage;
    bool shieldTook = false;
    // The shield is asked first and is spent on a single hit of whatever size. DAMAGE_DEATH breaks
    // it but keeps its amount and goes on to the health.
    if ((state.bForceField || HasTurnShield()) && amount > 0 && amount != DAMAGE_ZERO) {
        shieldTook = true;
        SetShield(false);
        Report(FeedbackKind::UnitShieldBroke, iTeamId == TEAM_ENEMY ? 1 : 0);
        if (amount != DAMAGE_DEATH)
            amount = 0;
    }
    // Ice is tested only if the shield took nothing, so one hit can't remove both. A hit of 3 on a
    // shielded, frozen unit costs the shield alone, and the next one breaks the ice.
    if (!shieldTook && state.bFrozen && amount > 0 && amount != DAMAGE_ZERO) {
        SetFrozen(false);
        if (amount != DAMAGE_DEATH)
            amount = 0;
    }
    bool armourStep = false;
    if (amount == DAMAGE_ZERO) {
        amount = 0;
    } else {
        if (amount > 0 && kind == DAMAGE_KIND_WEAPON) {
            // Remembers that a weapon hit got as far as the armour, so the unit still shakes below
            // when armour brings the amount down to 0.
            armourStep = true;
            if (IsArmored()) {
                amount = std::max(0, amount - 1);
                look.hitFlashAmount = amount;
                look.hitFlashTracker.Start(0.0f);
                if (mech)
                    Report(FeedbackKind::ArmourTook);
            }
            // Doubling comes after the armour's point. Where both apply, a hit of 3 becomes 2 and
            // then 4; the other order would give 5.
            if (state.bAcid)
                amount *= 2;
            // A weapon hit that got past shield and ice ends the infection, even if armour left
            // nothing of it.
            SetInfected(false);
        }
        if (amount > 0) {
            if (kind == DAMAGE_KIND_BUMP || kind == DAMAGE_KIND_EXPLOSION)
                SetInfected(false);
            // The extra point needs a bump that still has damage left, so one swallowed by shield
            // or ice gains nothing.
            if (kind == DAMAGE_KIND_BUMP && IsPassiveSkill("Passive_ForceAmp") && IsTeam(TEAM_ENEMY_NOT_BOT))
                amount += 1;
            if (mech && amount > 0)
                Report(TutorialReport("Tutorial_DamagedMech", location));
        }
        if (amount < 0 && GetHealth() < state.health.GetMax() && board && board->IsValid(location))
            board->AddAlert(location, "Alert_Healed");
    }
    // Fire and injury are passed on even when shield or ice has reduced the amount to 0.
    if (d.iFire == EFFECT_CREATE)
        SetFire(true);
    else if (d.iFire == EFFECT_REMOVE)
        SetFire(false);
    if (d.iInjure == EFFECT_CREATE)
        SetInjured(true);
    else if (d.iInjure == EFFECT_REMOVE)
        state.bInjured = false;
    // The hit is reported before ModifyHealth, so the health read in this block is still that from
    // before the blow, and a unit killed by it counts as living here.
    if (amount > 0) {
        {
            FeedbackEvent hit(FeedbackKind::UnitHit, location, amount);
            hit.unit = this;
            // A kill-outright or an empty hit is no damage dealt.
            hit.param = d.iDamage != DAMAGE_ZERO && d.iDamage != DAMAGE_DEATH ? "dealt" : "";
            FeedbackOf(board).Report(hit);
        }
        // The action in progress remembers that it hurt a living unit (the void shock of a move
        // then holds back).
        if (GetHealth() > 0 && type != "Wall" && type != "RockThrown" && type != "BombRock") {
            // This is a copy; the changed flag takes effect only through RestoreActionContext.
            ActionContext context = GetActionContext();
            context.damagedBuilding = true;
            RestoreActionContext(context);
        }
    }
    // The sign turns here: damage is positive in a record, while a health change is negative for a
    // loss.
    ModifyHealth(-amount, true, kind);
    // Acid is set after the amount was worked out, so a hit that brings acid is not doubled by it.
    // On an unarmoured unit, 2 damage with acid costs 2, and the next weapon hit of 2 costs 4.
    if (acid == EFFECT_CREATE)
        SetAcid(true);
    else if (acid == EFFECT_REMOVE)
        SetAcid(false);
    if (amount > 0 || armourStep) {
        Tremble(*this, 0.1f);
        Report(ShakeReport(0.1f, this));
        if (!IsDead() && !mech)
            Report(FeedbackKind::UnitHurt);
    } else if (amount < 0) {
        // Healing washes every status off; fire twice, as ice or acid may have kept it.
        SetFire(false);
        SetFrozen(false);
        SetInfected(false);
        SetAcid(false);
        SetFire(false);
    }
    // Death is only marked here. Its events and effects run later, in OnDeath, PlayDeathEffect and
    // RunDeathEffects.
    if (IsDead() && !deadAtStart)
        MarkDeathPending();
}

void Pawn::ModifyHealth(int delta, bool animate, int kind)
{
    // A corpse still takes changes, which is how a dead mech can be brought back; other dead units
    // are left alone.
    if (IsDead() && !IsCorpse())
        return;
    if (delta < 0 && IsTurnShieldReady())
        return;
    bool wasDead = IsDead();
    // Health below zero is lifted to 0 first, so healing counts from there: at -2, a heal of 1
    // gives 1 and not -1.
    if (state.health.value < 0)
        state.health.value = 0;
    int applied = animate ? state.health.ChangeValue(delta) : state.health.AddValue(delta);
    if (mech && wasDead && !IsDead())
        Report(GameEventReport(EVENT_MECH_REVIVED, id));
    // A burrower that survives a loss goes underground, except that on terrain 16 only a bump
    // makes it do so.
    if (delta < 0 && !IsDead() && IsBurrower()) {
        bool cracked = board && board->IsValid(location) && board->IsTerrain(location, 16);
        if (!cracked || kind == DAMAGE_KIND_BUMP)
            Burrow(Point(-1, -1), true);
    }
    if (mech && delta > 0) {
        Report(FeedbackKind::MechRepaired, applied);
        // The repair event needs health that really rose, while the feedback above is sent for any
        // healing request, with the amount that took effect.
        if (applied > 0) {
            Report(GameEventReport(EVENT_MECH_REPAIRED, id));
        }
    }
    if (delta < 0) {
        // Survivors strike back for 1 at enemies on the four adjacent squares. The second record
        // on each square does no damage and only carries the hit animation; the unit's own square
        // shows it once, if anyone was struck.
        if (IsAbility("Retaliation") && !IsDead() && board) {
            bool anyHit = false;
            for (int dir = 0; dir < 4; ++dir) {
                Point next = location + DIR_VECTORS[dir];
                if (!board->IsValid(next) || !board->IsPawnTeam(next, TEAM_ENEMY))
                    continue;
                SpaceDamage strike(next, 1);
                strike.sAnimation = "Lightning_Attack_" + std::to_string(dir);
                board->DamageSpace(strike);
                SpaceDamage flash(next, 0);
                flash.sAnimation = "Lightning_Hit";
                board->DamageSpace(flash);
                anyHit = true;
            }
            if (anyHit) {
                SpaceDamage own(location, 0);
                own.sAnimation = "Lightning_Hit";
                board->DamageSpace(own);
            }
        }
        if (mech) {
            Report(FeedbackKind::MechDamaged, GetHealth() == 1 ? 1 : 0);
            Report(GameEventReport(EVENT_MECH_DAMAGED, id));
            if (GetHealth() == 1) {
                Report(GameEventReport(EVENT_MECH_LAST_HEALTH, id));
            }
        } else if (iTeamId == TEAM_ENEMY) {
            // Despite the event's name, this branch is reached by an enemy that is not a mech and
            // has lost health.
            Report(GameEventReport(EVENT_MECH_CRITICAL, GAME_EVENT_NO_VALUE));
        }
    }
    // The pilot's face follows the damage at once; the per-frame update also brings it back to 0.
    if (IsDead())
        GetPilot()->SetPortraitMode(PORTRAIT_DESTROYED);
    else if (IsCritical())
        GetPilot()->SetPortraitMode(PORTRAIT_CRITICAL);
}

void Pawn::SetInjured(bool on)
{
    // The buff text appears only on the change from uninjured to injured; repeated calls stay
    // silent.
    if (on && !state.bInjured)
        ShowBuff(true, "injured", GL_Color(255, 50, 50, 1.0f));
    state.bInjured = on;
}

// ==================================================================== death

void Pawn::MarkDeathPending()
{
    // The first call keeps the context of the blow that killed. Later calls before OnDeath clears
    // the flag must not replace it, or the kill would go to another unit.
    if (!deathPending)
        deathBlow = GetActionContext();
    deathPending = true;
}

namespace {
// While a death runs, the action context is the blow's: the statistics, the kill's experience and
// the death's events count for the unit that dealt it, not for no one (the action ended before
// the death ran) or for whoever acts next. The context found is put back afterwards unless the
// death itself started another action.
class DeathBlowContext {
public:
    explicit DeathBlowContext(const ActionContext& blow) : found(GetActionContext())
    {
        // Nothing is swapped if the blow has no acting unit (-1) or its context is already in
        // place.
        swapped = blow.pawnId != -1 && (found.pawnId != blow.pawnId || found.action != blow.action ||
                                        found.team != blow.team);
        if (swapped)
            RestoreActionContext(blow);
        shown = GetActionContext();
    }
    ~DeathBlowContext()
    {
        // The old context returns only if the current one still matches what the constructor left;
        // otherwise a newly started action would be overwritten.
        const ActionContext now = GetActionContext();
        if (swapped && now.pawnId == shown.pawnId && now.action == shown.action && now.team == shown.team)
            RestoreActionContext(found);
    }
    // A copy would run the destructor's restore a second time, so copying is forbidden.
    DeathBlowContext(const DeathBlowContext&) = delete;
    DeathBlowContext& operator=(const DeathBlowContext&) = delete;

private:
    ActionContext found;
    ActionContext shown;
    bool swapped = false;
};
}  // namespace

void Pawn::OnDeath()
{
    // This has to come before the first report and last until the function returns, so that all
    // the events below are counted for the unit that dealt the blow.
    DeathBlowContext blow(deathBlow);
    ActionContext context = GetActionContext();
    int actor = context.pawnId;
    if (mech) {
        // The career statistics count the loss against the acting unit's type.
        Report(FeedbackKind::KillCounted, TEAM_MECH);
        Report(TutorialReport("Tutorial_DeadPilot", location));
        Report(GameEventReport(EVENT_PILOT_DIED, id));
        if (pilot && !pilot->artificial)
            Report(GameEventReport(EVENT_HUMAN_PILOT_DIED, id));
    }
    if (iTeamId == TEAM_ENEMY) {
        Report(FeedbackKind::KillCounted, TEAM_ENEMY);
        if (board)
            ++board->enemyKills;
        if (state.bAcid)
            Report(GameEventReport(EVENT_SPECIAL_UNIT_KILLED, GAME_EVENT_NO_VALUE));
        Report(GameEventReport(bMinor ? EVENT_MINOR_KILLED : EVENT_UNIT_KILLED, GAME_EVENT_NO_VALUE));
        if (!bMinor && IsTeam(TEAM_ENEMY_NOT_BOT))
            Report(GameEventReport(EVENT_VEK_KILLED, GAME_EVENT_NO_VALUE));
        if (IsTeam(TEAM_BOTS))
            Report(GameEventReport(EVENT_BOT_KILLED, GAME_EVENT_NO_VALUE));
        // The reward is the maximum health, not what was left before the blow. If unit 1 kills an
        // enemy with a maximum of 3, the reports are xp_1 with 3 and kill_1 with 1; an actor
        // outside 0 to 2 gives env_xp with 3 instead.
        int worth = state.health.GetMax();
        // A preview's kill shows no reward.
        if (!bMinor && givesXp && !IsPreviewBoard(board)) {
            rewardAnims.emplace_back(*lua, worth);
            if (actor >= 0 && actor <= 2) {
                Report(NamedCounterReport("xp_" + std::to_string(actor), worth));
                Report(NamedCounterReport("kill_" + std::to_string(actor), 1));
            } else {
                Report(NamedCounterReport("env_xp", worth));
            }
        }
        // This counter also covers minor enemies and previews, and is reported for an actor of -1
        // too.
        Report(NamedCounterReport("any_kill_" + std::to_string(actor), 1));
    }
    if (iTeamId == TEAM_PLAYER && !mech)
        Report(GameEventReport(EVENT_OBJECT_KILLED, GAME_EVENT_NO_VALUE));
    // Types are matched by their full name. Some share an event: both Train_Pawn and Train_Armored
    // report 48.
    static const std::pair<const char*, int> kTypeEvents[] = {
        {"Dam_Pawn", 45},      {"BigBomb", 68},       {"SatelliteRocket", 46},       {"Storm_Generator", 74},
        {"Train_Pawn", 48},    {"Train_Armored", 48}, {"Train_Damaged", 49},         {"Train_Armored_Damaged", 49},
        {"Terraformer", 50},   {"Disposal_Unit", 62}, {"AcidVat", 63}};
    for (const auto& entry : kTypeEvents)
        if (type == entry.first)
            Report(GameEventReport(entry.second, GAME_EVENT_NO_VALUE));
    Report(FeedbackKind::UnitDied, bMinor ? 1 : 0);
    if (iTeamId == TEAM_PLAYER)
        state.bOnFire = false;
    if (board)
        board->NoticePawnDeath(this, location.x, location.y);
    // Hands the death on to its next step, which PlayDeathEffect clears in turn.
    deathPending = false;
    deathEffectPending = true;
}

namespace {
// Stamps a death effect and queues it on the board after everything running.
void QueueDeathEffect(Pawn& unit, const SkillEffect& raw)
{
    Board* board = unit.GetBoard();
    if (!board)
        return;
    SkillEffect effect = StampSkillEffect(raw, unit.GetSpace(), unit.GetSpace(), unit.GetTeam(), "");
    // The effect is the killer's, also when it plays after the killing blow's action has ended.
    int actor = GetActionContext().pawnId;
    // With no action running, the owner is taken from the stored blow, and if that has none
    // either, the dead unit owns its own effect. So iOwner is not left at -1 as long as the unit
    // has an id.
    if (actor == -1)
        actor = unit.deathBlow.pawnId;
    effect.iOwner = actor == -1 ? unit.GetId() : actor;
    board->AddEffectDelayed(effect, FULL_DELAY);
}

void ReseedFromClock()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    SeedRandom(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}
}  // namespace

void Pawn::PlayDeathEffect()
{
    // Cleared before the early returns, so the step is not tried again when there is no board or
    // the budget is spent.
    deathEffectPending = false;
    if (!board)
        return;
    // Content can make deaths feed each other without end (a death effect that spawns a unit
    // that dies at once); past the budget the rest of the chain is dropped.
    if (!TakeChainBudget(board, CHAIN_DEATH_EFFECT)) {
        deathEffectsQueued = false;
        return;
    }
    // The stored seed makes the random draws of this step repeatable. ReseedFromClock at the end
    // breaks that sequence again, so later draws don't follow from death_seed.
    SeedRandom(static_cast<uint32_t>(death_seed));
    SkillEffect effect;
    // Most unit types have no scripted death: a type without the method dies with an empty
    // effect, as a failed call would give, but without logging a script error and putting the
    // error text on screen at every such death.
    if (LuaFunctionExists(*lua, type, "GetDeathEffect"))
        effect = CallEffectHook(*lua, type, "GetDeathEffect", location);
    // The forest is put in front of the scripted effect, and the acid pool below in front of both,
    // so the order is pool, forest, script. Holes and water are not turned into forest.
    if (IsPassiveSkill("Passive_FastDecay") && IsTeam(TEAM_ENEMY_NOT_BOT) && board->IsValid(location) &&
        !board->IsTerrain(location, TERRAIN_HOLE) && !board->IsTerrain(location, TERRAIN_WATER)) {
        SpaceDamage forest(location, 0);
        forest.iFire = EFFECT_REMOVE;
        forest.iTerrain = TERRAIN_FOREST;
        effect.effect.insert(effect.effect.begin(), forest);
    }
    // Only notes that more is to come; RunDeathEffects builds the explosion, egg and fire as a
    // separate effect.
    if (HasDeathEffect())
        deathEffectsQueued = true;
    if (state.bAcid && !IsCorpse()) {
        SpaceDamage pool(location, 0);
        pool.iAcid = EFFECT_CREATE;
        effect.effect.insert(effect.effect.begin(), pool);
    }
    QueueDeathEffect(*this, effect);
    ReseedFromClock();
}

void Pawn::RunDeathEffects()
{
    // The conditions are tested again, as they may have changed since the flag was set. The flag
    // is cleared on both paths, so one death runs this once.
    if (!deathEffectsQueued || !HasDeathEffect() || !board) {
        deathEffectsQueued = false;
        return;
    }
    deathEffectsQueued = false;
    SkillEffect effect;
    if (ReadBool(*lua, type, "Explodes") || IsAffectedBy(LEADER_EXPLODE) || IsAffectedBy(LEADER_BOSS)) {
        SpaceDamage centre(location, 1);
        centre.sAnimation = "explo_fire1";
        centre.sSound = "/impact/generic/explosion_large";
        // In ApplyDamage this kind skips both armour and acid, so a hit of 1 stays 1.
        centre.iDamageKind = DAMAGE_KIND_EXPLOSION;
        effect.effect.insert(effect.effect.begin(), centre);
        for (int dir = 0; dir < 4; ++dir) {
            SpaceDamage side(location + DIR_VECTORS[dir], 1);
            side.sAnimation = "exploout1_" + std::to_string(dir);
            side.sSound = "/impact/generic/explosion_large";
            side.iDamageKind = DAMAGE_KIND_EXPLOSION;
            // Each side goes to the front, so the list ends up with directions 3, 2, 1, 0 and then
            // the centre.
            effect.effect.insert(effect.effect.begin(), side);
        }
    }
    if (IsAffectedBy(LEADER_SPIDER)) {
        const int kPathGround = iTeamId * 16;
        // The egg appears on the unit's own square if that is empty and passable; otherwise it is
        // thrown to a neighbouring one.
        if (!board->IsPawnSpace(location) && !board->IsBlocked(location, kPathGround)) {
            SpaceDamage egg(location, 0);
            egg.sPawn = "SpiderlingEgg1";
            egg.sSound = "/ui/battle/psion_egg";
            effect.effect.push_back(egg);
        } else {
            std::vector<Point> offsets = {Point(0, 1),   Point(1, 0),  Point(-1, 0), Point(0, -1),
                                          Point(1, 1),   Point(-1, -1), Point(1, -1), Point(-1, 1)};
            while (!offsets.empty()) {
                size_t pick = static_cast<size_t>(random_int(static_cast<int>(offsets.size())));
                Point p = location + offsets[pick];
                // Each offset drawn is removed, so no square is tried twice and the loop ends
                // after at most eight tries. If none is suitable, no egg is laid.
                offsets.erase(offsets.begin() + static_cast<long>(pick));
                if (!board->IsValid(p) || board->IsPawnSpace(p) || board->IsBlocked(p, kPathGround) || board->IsPod(p))
                    continue;
                SpaceDamage egg(p, 0);
                egg.sPawn = "SpiderlingEgg1";
                effect.AddArtillery(location, egg, "effects/shotup_spider.png", FULL_DELAY);
                break;
            }
        }
    }
    // Fire is added at the end, after explosion and egg, and is left out on water.
    if ((IsAffectedBy(LEADER_FIRE) || ReadBool(*lua, type, "Burns")) && !board->IsTerrain(location, TERRAIN_WATER)) {
        SpaceDamage fire(location, 0);
        fire.iFire = EFFECT_CREATE;
        fire.sAnimation = "explo_fire1";
        fire.sSound = "/impact/generic/explosion_large";
        effect.effect.push_back(fire);
    }
    QueueDeathEffect(*this, effect);
}

// ==================================================================== preview

void Pawn::AddPredictedDamage(int damage, int kind, bool acidApplied)
{
    if (damage == 0)
        return;
    bool turnShield = HasTurnShield();
    // The flags remember across calls what has been used up. With a shield and ice but no turn
    // shield, three plain hits of 2 lose the first to the shield and the second to the ice, and
    // only the third adds 2.
    if ((state.bForceField || turnShield) && !shieldAbsorbsPreview && damage != DAMAGE_DEATH) {
        shieldAbsorbsPreview = true;
        return;
    }
    // Under a turn shield nothing reaches the totals, not even DAMAGE_DEATH or hits after the
    // first.
    if (turnShield)
        return;
    if (state.bFrozen && !iceAbsorbsPreview) {
        iceAbsorbsPreview = true;
        return;
    }
    // Acid that the previewed attack itself brings counts here as well, through acidApplied.
    if (kind == DAMAGE_KIND_WEAPON && (state.bAcid || acidApplied)) {
        if (!IsAbility("Thick"))
            damage *= 2;
    } else if (kind == DAMAGE_KIND_BUMP && IsPassiveSkill("Passive_ForceAmp") && iTeamId == TEAM_ENEMY &&
               iFaction == 0) {
        damage += 1;
    }
    // Keeps the lowest kind among the counted hits; ResetPrediction starts it at 3 for this
    // reason.
    predictedKind = std::min(predictedKind, kind);
    if (!acidApplied && IsArmored() && kind == DAMAGE_KIND_WEAPON)
        damage -= 1;
    predictedDamage += damage;
    if (kind != DAMAGE_KIND_BUMP)
        predictedDirectDamage += damage;
    previewActive = true;
    // The health display gets the whole sum as a loss, not this hit alone: hits of 2 and 1 leave
    // -3 pending.
    state.health.pending = -predictedDamage;
}

void Pawn::ResetPrediction()
{
    // Totals and absorption flags build up over calls, so they have to be cleared together before
    // a new preview, or old hits and spent shields would carry over into it.
    predictedDamage = 0;
    predictedDirectDamage = 0;
    predictedKind = 3;
    previewActive = false;
    shieldAbsorbsPreview = false;
    iceAbsorbsPreview = false;
    state.health.pending = 0;
}

bool Pawn::IsDeadlyList(const std::vector<SpaceDamage>& damages) const
{
    if (IsDead())
        return false;
    // The hits are played through on local copies, so the question changes nothing on the unit.
    // With health 3 and a shield, two plain hits of 2 leave 1 and are not deadly; a third is.
    int h = GetHealth();
    bool shield = state.bForceField || HasTurnShield();
    bool ice = state.bFrozen;
    bool onBoard = board && board->IsValid(location);
    for (const SpaceDamage& d : damages) {
        int v = d.iDamage;
        if (shield && v != DAMAGE_ZERO && v > 0) {
            v = v == DAMAGE_DEATH ? DAMAGE_DEATH : 0;
            shield = false;
        } else if (ice) {
            // Reached only when the shield did not take this hit, so shield and ice absorb
            // separate hits, as in ApplyDamage.
            if (v == DAMAGE_ZERO) {
                v = 0;
            } else if (v > 0) {
                v = v == DAMAGE_DEATH ? DAMAGE_DEATH : 0;
                ice = false;
            }
        }
        if (v == DAMAGE_ZERO)
            v = 0;
        if (v > 0) {
            // On this terrain damage that gets through kills a unit that neither flies nor is
            // massive, whatever its health. On terrain 16 below, being massive does not help.
            if (onBoard && board->IsTerrain(location, 18) && !IsFlying() && (!bMassive || (IsDead() && !bCorpse)))
                return true;
            if (onBoard && board->IsTerrain(location, 16) && !IsFlying())
                return true;
            // The same order as in ApplyDamage: armour first, then acid, so 2 becomes 1 and then 2
            // again.
            if (IsArmored())
                v = std::max(0, v - 1);
            if (state.bAcid)
                v *= 2;
        }
        h -= v;
    }
    return h <= 0;
}

bool Pawn::IsDeadly(const SpaceDamage& damage) const { return IsDeadlyList({damage}); }
