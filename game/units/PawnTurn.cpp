// A unit's life cycle inside a battle: the start of its side's turn, the turn effects the board
// runs over every unit once per turn (burning, psions, electric smoke, pilot regeneration), and
// the reset at the start of a mission.
#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/board/SpaceDamage.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"

namespace {
// How long the health bar shows a recorded change (the bar's own fade).
constexpr float kChangeFadeSeconds = 1.5f;

// A change of nothing, recorded with its fade as the bar records a real one: the bar shows for
// the fade's time without a cell changing, and the change leaves with its fade.
void AddHealthMarker(ValueBar& health)
{
    AnimTracker fade(kChangeFadeSeconds, true, false);
    fade.Start(0.0f);
    // Each change is pushed together with its own fade, so the two lists stay the same length.
    health.changes.push_back(0);
    health.fades.push_back(fade);
}
}  // namespace

// Boosts and shields apply even off the board; only the alerts and the kickoff bonus need a valid
// space or a board.
void Pawn::OnTurnStart(int turnsRemaining)
{
    // Counted before the Opener test, so a mech whose count Reset set to 0 reads 1 on its first
    // turn.
    ++iTurnCount;
    turnStarted = true;
    bStopped = false;
    iTurnsRemaining = turnsRemaining;
    bool onBoard = board && board->IsValid(location);
    if (IsAbility("Closer") && iTurnsRemaining == 1) {
        SetBoosted(true);
        if (onBoard)
            board->AddAlert(location, "Pilot_CloserName");
    }
    if (IsAbility("Opener") && iTurnCount == 1) {
        SetBoosted(true);
        if (onBoard)
            board->AddAlert(location, "Pilot_OpenerName");
    }
    selectedThisTurn = false;
    webVoiceDone = false;
    bMoved = false;
    iBonusShift = 0;
    timebonus = false;
    bBonusShot = false;
    if (IsAbility("Ismer_Skill"))
        SetShield(true);
    state.bGuard = false;
    not_attacking = false;
    // Everything below is the kickoff bonus alone. A step meant for every unit has to go above
    // this return.
    if ((!mech && iTeamId != TEAM_MECH) || !board || !IsPassiveSkill("Kickoff_Booster"))
        return;
    int bonus = IsPassiveSkill("Kickoff_Booster_A") ? 2 : 1;
    for (const Point& step : DIR_VECTORS) {
        Point next = location + step;
        if (!board->IsValid(next) || !board->IsPawnTeam(next, TEAM_MECH))
            continue;
        Pawn* neighbour = board->GetPawn(next);
        if (!neighbour || neighbour == this)
            continue;
        // Assigned, not added: a mech next to two units that start their turn ends with 1 (or 2
        // with the upgrade), not the sum.
        neighbour->temp_move = bonus;
        neighbour->ShowBuff(true, "kickoff", COLOR_NONE);
    }
}

// Handles one effect kind per call and returns true if that effect touched the unit, even when no
// health was lost.
bool Pawn::ApplyTurnEffect(int kind)
{
    if (!board)
        return false;
    bool result = false;
    bool onBoard = board->IsValid(location);
    // The one kind that works on a dead unit, so it must stand before the IsDead return. A corpse
    // revived here passes that test, matches no case in the switch and returns true.
    if (kind == 0 && IsAffectedBy(LEADER_NECRO) && IsCorpse() && IsDead()) {
        Report(FeedbackKind::Psion, 0);
        ModifyHealth(1, true, DAMAGE_KIND_WEAPON);
        ShowAlert("Alert_Regen");
        result = true;
    }
    if (IsDead())
        return false;
    switch (kind) {
    case 1:
        if (!state.bOnFire)
            break;
        result = true;
        // Under this leader the fire costs no health, but the effect still counts as applied and
        // the bar still shows.
        if (IsAffectedBy(LEADER_FIRE)) {
            ShowAlert("Alert_FirePsion");
            AddHealthMarker(state.health);
            break;
        }
        ModifyHealth(IsAbility("Pain_Immunity") ? 1 : -1, true, DAMAGE_KIND_WEAPON);
        if (onBoard)
            board->AddAlert(location, "Alert_Fire");
        Report(FeedbackKind::FireDamage);
        break;
    case 2: {
        if (!IsInSmoke() || iTeamId != TEAM_ENEMY || !IsPassiveSkill("Electric_Smoke"))
            break;
        result = true;
        int damage = IsPassiveSkill("Electric_Smoke_A") ? 2 : 1;
        // Read before the hit to cap the report: damage 2 against 1 health reports 1.
        int before = GetHealth();
        // A bare unit loses health directly; a shielded or frozen one takes the damage as a hit on
        // its space.
        if (!IsShield() && !state.bFrozen)
            ModifyHealth(-damage, true, DAMAGE_KIND_WEAPON);
        else
            ApplyDamage(SpaceDamage(location, damage), DAMAGE_KIND_WEAPON);
        if (onBoard)
            board->AddAlert(location, "Alert_Elec");
        Report(FeedbackKind::SmokeDamage, std::min(damage, before));
        break;
    }
    case 3:
        if (!IsAffectedBy(LEADER_TENTACLE))
            break;
        result = true;
        // Like the smoke case, but a force field or armor also sends the point through
        // ApplyDamage.
        if (!HasTurnShield() && !state.bForceField && !state.bFrozen && !IsArmored())
            ModifyHealth(-1, true, DAMAGE_KIND_WEAPON);
        else
            ApplyDamage(SpaceDamage(location, 1), DAMAGE_KIND_WEAPON);
        Report(FeedbackKind::Psion, 1);
        if (onBoard) {
            board->AddAlert(location, "Alert_Tentacle");
            board->AddAnimation(location, "PsionAttack_Back", 0);
            board->AddAnimation(location, "PsionAttack_Front", 0);
        }
        look.hitFlashTracker.Start(0.0f);
        look.hitFlashAmount = IsArmored() ? 0 : 1;
        break;
    case 4:
        // Either leader gives the same single point, so having both does not heal twice. At full
        // health nothing is shown and the result stays false.
        if ((IsAffectedBy(LEADER_REGEN) || IsAffectedBy(LEADER_BOSS)) && GetHealth() < state.health.GetMax()) {
            Report(FeedbackKind::Psion, 0);
            ModifyHealth(1, true, DAMAGE_KIND_WEAPON);
            ShowAlert("Alert_Regen");
            result = true;
        }
        break;
    case 5:
        if (IsAbility("Regen") && GetHealth() < state.health.GetMax()) {
            if (mech)
                Report(FeedbackKind::MechRegenerated, 1);
            ModifyHealth(1, true, DAMAGE_KIND_WEAPON);
            if (!result) {
                Report(FeedbackKind::Psion, 0);
                ShowAlert("Pilot_RegenName");
            }
            result = true;
        }
        break;
    default: break;
    }
    // Units dead on entry have already returned, so this catches a death from the effect itself.
    // Update runs OnDeath later, once any push slide has ended.
    if (IsDead())
        MarkDeathPending();
    return result;
}

// Replaces the current bonus: 1 followed by 2 leaves 2, not 3.
void Pawn::AddMoveBonus(int bonus)
{
    temp_move = bonus;
    ShowBuff(true, "kickoff", COLOR_NONE);
}

void Pawn::Reset()
{
    RefreshConservative();
    ResetUses();
    iKills = 0;
    look.buffTracker.Stop();
    look.hitFlashTracker.Stop();
    piTarget = Point(-1, -1);
    piOrigin = Point(-1, -1);
    iQueuedSkill = -1;
    std::string xpName = "xp_" + std::to_string(id);
    int xp = GetNamedEventCount(xpName);
    // The stored count is reported negated, 7 as -7, to cancel what the unit had gathered under
    // its id.
    if (xp != 0)
        Report(NamedCounterReport(xpName, -xp));
    int maxHealth = CalcMaxHealth();
    state.health.SetMax(maxHealth);
    // Clamped against the new maximum: 5 with a maximum of 3 becomes 3, while 2 stays 2, so this
    // step does not heal.
    state.health.value = std::max(0, std::min(state.health.value, maxHealth));
    if (anims.size() > kVariantDeath)
        anims[kVariantDeath].Restart();
    // Other units keep their turn count and exit state through a reset.
    if (mech) {
        state.Reset();
        GetPilot()->SetPortraitMode(PORTRAIT_NORMAL);
        iTurnCount = 0;
        exitState = EXIT_NONE;
        iMissionDamage = 0;
    }
    if (!sCustomAnim.empty()) {
        sCustomAnim.clear();
        SetImage(CallLuaGetter<int>(*lua, type, "ImageOffset"), CallLuaGetter<std::string>(*lua, type, "Image"));
    }
    iMutation = LEADER_NONE;
    iKillCount = 0;
    bMoved = false;
    SetSelected(false);
    ResetUses();
    undo_point = Point(-1, -1);
    undo_ready = false;
    // Must follow state.Reset() above, which could otherwise undo the shield.
    if (IsAbility("Self_Shield") || IsAbility("Ismer_Skill"))
        SetShield(true);
    // Stopped rather than finished, so FinishArrivalOrExit does not carry out a leftover landing
    // or exit.
    exitTracker.Stop();
    look.bHidden = false;
}
