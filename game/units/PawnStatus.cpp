// A unit's statuses: shield, ice, fire, acid, infection, boost, power and the psion effect on it.
// Every change goes through these setters, which apply the rules by which one status blocks or
// clears another, with their sounds, voice lines and counters.
#include <climits>

#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/WeaponScript.h"

namespace {
const GL_Color kMagenta(255, 0, 255, 1.0f);

// The shield animation's family: large, normal, or the two shapes of units with extra spaces.
enum ShieldShape { SHIELD_LARGE, SHIELD_NORMAL, SHIELD_TRAIN, SHIELD_DAM };

// The unit is still coming up out of the ground: its emerge variant plays, whatever its name
// (the sample's emerge animations are named after the unit with an "e", not "emerge").
bool EmergePlays(const std::vector<Animation>& anims)
{
    // A unit without an emerge variant counts as not emerging, and the test keeps the index below
    // within the list.
    if (anims.size() <= static_cast<size_t>(Pawn::kVariantEmerge))
        return false;
    const Animation& a = anims[Pawn::kVariantEmerge];
    return !a.empty && a.tracker.running && a.IsPlaying();
}
}  // namespace

bool Pawn::IsTurnShieldReady() const
{
    // Asked for every unit each frame: the cheap tests first, and the name built once.
    static const std::string kTurnShield("Passive_PlayerTurnShield");
    return mech && turnStarted && IsPassiveSkill(kTurnShield);
}

// Being ready is not enough: the EVENT_TURN_SHIELD count must also be above zero. SetShield uses
// the two differently: readiness alone refuses a removal, while this one counts as a shield
// already up.
bool Pawn::HasTurnShield() const { return IsTurnShieldReady() && GetGameEventCount(EVENT_TURN_SHIELD) > 0; }

// Ice also calls for the large shape, so the answer can change while the shield is up. SetShield
// therefore asks again on each call.
bool Pawn::HasLargeShield() const
{
    static const char* const kLarge[] = {"ElectricMech", "LaserMech", "JetMech", "HornetMech", "IceMech"};
    if (GetCachedBool(*lua, type, "LargeShield") || state.bFrozen)
        return true;
    for (const char* large : kLarge)
        if (type == large)
            return true;
    return false;
}

void Pawn::SetShield(bool on)
{
    // While the turn shield is ready a removal is ignored altogether, and bForceField keeps its
    // value.
    if (!on && IsTurnShieldReady())
        return;
    ShieldShape shape = HasLargeShield() ? SHIELD_LARGE : SHIELD_NORMAL;
    // Extra spaces override the large and normal shapes. Telling the two long shapes apart needs
    // the board, so off it the unit keeps SHIELD_DAM.
    if (!extraSpaces.empty()) {
        shape = SHIELD_DAM;
        if (board) {
            Point delta = board->ToScreenDelta(location.x, location.y, extraSpaces[0].x, extraSpaces[0].y);
            if (GetDirection(location.x - delta.x, location.y - delta.y) == DIR_RIGHT)
                shape = SHIELD_TRAIN;
        }
    }
    // Both tables are indexed by ShieldShape and must follow its order: SHIELD_TRAIN is 2 and
    // picks "Shield_Train_Emerge" here and "Shield_Train_Death" below.
    static const char* const kEmerge[] = {"Shield_Emerge2", "Shield_Emerge", "Shield_Train_Emerge", "Shield_Dam_Emerge"};
    static const char* const kBreak[] = {"Shield_Death2", "Shield_Death", "Shield_Train_Death", "Shield_Dam_Death"};
    bool voiced = iTeamId == TEAM_PLAYER && mech && !IsTechnoVek();
    if (on) {
        // Only a new shield is animated and voiced. With the turn shield already up, bForceField
        // is still set below, but silently.
        if (!HasTurnShield() && !state.bForceField && !IsDead()) {
            look.animShield = Animation(kEmerge[shape]);
            look.animShield.Restart();
            if (voiced && iTurnCount > 0)
                Report(VoiceReport("Mech_Shielded", id));
        }
        if (!IsDead())
            state.bForceField = true;
        return;
    }
    if (HasTurnShield() || state.bForceField) {
        look.animShield = Animation(kBreak[shape]);
        look.animShield.Restart();
    }
    state.bForceField = false;
    if (voiced)
        Report(VoiceReport("Mech_ShieldDown", id));
}

// Animation and reports come only with a change of state, while the clearing of fire and infection
// runs on every call that freezes.
void Pawn::SetFrozen(bool on)
{
    if (on != state.bFrozen) {
        if (on) {
            look.animIce = Animation("IceBlock_Emerge");
            look.animIce.holdTime = 0.0f;
            Report(FeedbackKind::UnitFrozen);
            if (mech)
                Report(GameEventReport(EVENT_MECH_FROZEN, id));
            else if (IsTeam(TEAM_ENEMY_NOT_BOT))
                Report(GameEventReport(EVENT_VEK_FROZEN, GAME_EVENT_NO_VALUE));
            else if (IsTeam(TEAM_BOTS))
                Report(GameEventReport(EVENT_UNIT_THAWED, GAME_EVENT_NO_VALUE));
        } else {
            look.animIce = Animation("IceBlock_Death");
            // The broken block's last frame stays a moment before it counts as ended.
            look.animIce.holdTime = 1.0f;
            Report(FeedbackKind::UnitThawed);
        }
        look.animIce.Restart();
    }
    state.bFrozen = on;
    // Ice and fire clear each other, but each calls the other's setter with false, and that path
    // never calls back, so the two can't recurse without end.
    if (on) {
        SetFire(false);
        SetInfected(false);
    }
}

bool Pawn::IsFireImmune() const
{
    return IsAbility("Thick") || IsAbility("Tarrow_Skill") || (mech && IsPassiveSkill("Flame_Immune")) ||
           GetCachedBool(*lua, type, "IgnoreFire");
}

// A shield stops fire from being set but not from being put out. The order of the tests matters:
// infection is cleared before immunity is asked, so a burn that an immune unit shrugs off still
// cures it.
void Pawn::SetFire(bool on)
{
    bool shielded = HasTurnShield() || state.bForceField;
    if (shielded && on)
        return;
    if (!shielded && on) {
        SetInfected(false);
        // Passive_FireBoost lifts the immunity for mechs: an immune mech burns with it, while
        // other immune units never do.
        if (IsFireImmune() && !(IsPassiveSkill("Passive_FireBoost") && mech))
            return;
    }
    // While the unit is emerging, its fire is neither lit nor put out.
    if (EmergePlays(anims))
        return;
    if (!on && state.bOnFire && board)
        board->AddBurst(location, "Emitter_FireOut", 4);
    if (on && !state.bOnFire) {
        bool inLava = board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_LAVA);
        bool smokedLava = inLava && board->IsSmoke(location);
        // The value is 1 for an ordinary fire, and for lava without smoke or Passive_FireBoost. It
        // is 0 in lava when either of those is present.
        Report(FeedbackKind::UnitCaughtFire, !(inLava && IsPassiveSkill("Passive_FireBoost")) && !smokedLava ? 1 : 0);
    }
    state.bOnFire = on;
    if (on) {
        SetInfected(false);
        SetFrozen(false);
    }
    if (state.bOnFire && mech)
        Report(TutorialReport("Tutorial_Fire", location));
}

// As with fire, a shield blocks acid but not its removal. Infection is cleared before the "Thick"
// test, so a unit that refuses the acid still loses its infection.
void Pawn::SetAcid(bool on)
{
    bool shielded = HasTurnShield() || state.bForceField;
    if (shielded && on)
        return;
    if (!shielded && on)
        SetInfected(false);
    // Such a unit can lose acid here but never gain it.
    if (IsAbility("Thick")) {
        if (!on)
            state.bAcid = false;
        return;
    }
    if (on && !state.bAcid) {
        ShowBuff(true, "acid", COLOR_NONE);
        look.flashColor = COLOR_NONE;
        Report(TutorialReport("Tutorial_Acid", location));
        SetInfected(false);
    }
    state.bAcid = on;
}

// The burst and report belong to the end of an infection only, so the fire, ice and acid setters
// may clear it without first asking whether there is one.
void Pawn::SetInfected(bool on)
{
    if (state.bInfected && !on) {
        if (board && board->IsValid(location))
            board->AddBurst(location, "Emitter_Infected", 4);
        Report(FeedbackKind::MiteKnockedOff);
    }
    state.bInfected = on;
}

void Pawn::SetBoosted(bool on)
{
    // Asks for a boost from any source, not just the flag: a unit already boosted by a psion gets
    // the flag without a second effect.
    bool was = IsBoosted();
    if (on && !was) {
        ShowBuff(true, "boosted", kMagenta);
        look.boostTracker.Start(0.0f);
        Report(FeedbackKind::UnitBoosted);
        if (!look.emitterBoost) {
            look.emitterBoost = std::make_unique<ParticleEmitter>();
            look.emitterBoost->Load("Emitter_Boost");
            // Made on the first boost and kept afterwards. Emission is switched off after loading
            // so that the test below lets the first burst through.
            look.emitterBoost->emitting = false;
        }
        if (!look.emitterBoost->emitting && look.emitterBoost->burstCount > 0)
            look.emitterBoost->Burst(look.emitterBoost->burstCount);
        look.emitterBoost->emitting = true;
    } else if (!on && was) {
        Report(FeedbackKind::BoostConsumed);
    }
    state.bBoosted = on;
}

// Two of the three sources are not stored in bBoosted, so SetBoosted(false) doesn't end them. The
// Arrogant_Boost one comes and goes with health.
bool Pawn::IsBoosted() const
{
    return state.bBoosted || IsAffectedBy(LEADER_BOOSTED) ||
           (IsAbility("Arrogant_Boost") && GetHealth() == state.health.GetMax());
}

void Pawn::SetPowered(bool powered)
{
    if (powered && !bPowered)
        look.flashColor = COLOR_WHITE;
    bPowered = powered;
}

// Says whether effect n may act on this unit, not whether it does; IsAffectedBy adds that. The
// special cases return first, so the bMinor rule at the end doesn't reach them: a minor unit of
// the player's team still passes for LEADER_TENTACLE.
bool Pawn::HasMutation(int n) const
{
    if (n == LEADER_NONE)
        return true;
    if (n == LEADER_FIRE && type == "SpiderlingEgg1")
        return true;
    if (n == LEADER_SPIDER && type == "Spiderling1")
        return false;
    bool vek = iTeamId == TEAM_ENEMY && iFaction == 0;
    if (n == LEADER_TENTACLE)
        return iTeamId == TEAM_PLAYER || (vek && IsPassiveSkill("Psion_Leech"));
    if (!vek && !((mech || iTeamId == TEAM_MECH) && IsPassiveSkill("Psion_Leech")))
        return false;
    // A leader is left out of the effect it carries in iMutation itself, but may still receive a
    // different one.
    if (iLeader != LEADER_NONE && iMutation == n)
        return false;
    return !bMinor;
}

bool Pawn::IsAffectedBy(int n) const
{
    if (!HasMutation(n))
        return false;
    return iMutation == n || IsMutation(n);
}

void Pawn::SetMutation(int n)
{
    if (n == iMutation)
        return;
    // This looks at the effect being replaced, not the new one: a dead unit holding LEADER_EXPLODE
    // can still change, while one holding LEADER_ARMOR keeps it.
    bool deathEffect = iMutation == LEADER_EXPLODE || iMutation == LEADER_BOSS || iMutation == LEADER_FIRE ||
                       iMutation == LEADER_SPIDER;
    if (IsDead() && !deathEffect)
        return;
    bool wasDead = IsDead();
    // Must come before iMutation is overwritten, so that the icon shown as ending is the old one.
    if (n == LEADER_NONE)
        ShowBuff(false, GetBuffIcon(), COLOR_NONE);
    iMutation = n;
    if (n != LEADER_NONE && !EmergePlays(anims) && !exitTracker.IsRunning()) {
        std::string icon = GetBuffIcon();
        if (!icon.empty())
            ShowBuff(true, icon, COLOR_NONE);
    }
    int newMax = CalcMaxHealth();
    int oldMax = state.health.GetMax();
    // A higher maximum also gives health: going from 2 of 3 to a maximum of 4 passes 1 to
    // AddValue.
    if (newMax > oldMax) {
        state.health.SetMax(newMax);
        state.health.value = std::max(0, std::min(state.health.value, newMax));
        state.health.AddValue(newMax - oldMax);
    } else if (newMax < oldMax) {
        // A lower maximum takes its full difference from the health, even from a damaged unit: 2
        // of 3 becomes 1 of 2, but 1 of 3 becomes 0 of 2 and the unit dies.
        state.health.value -= oldMax - newMax;
        state.health.SetMax(newMax);
        state.health.value = std::max(0, std::min(state.health.value, newMax));
    }
    // Only a death caused by this change is marked; a unit that was dead on entry is not marked
    // again.
    if (IsDead() && !wasDead)
        MarkDeathPending();
}

bool Pawn::IsArmored() const
{
    // Acid cancels armor from every source: psion, unit type and pilot.
    if (state.bAcid)
        return false;
    return ((iMutation == LEADER_ARMOR || IsMutation(LEADER_ARMOR)) && HasMutation(LEADER_ARMOR)) ||
           GetCachedBool(*lua, type, "Armor") || GetPilot()->HasSkill("Armored");
}

bool Pawn::IsSmoked() const { return IsInSmoke() && !GetCachedBool(*lua, type, "IgnoreSmoke") && !IsAbility("Disable_Immunity"); }

// Goes through IsAffectedBy, so a psion effect counts only if HasMutation lets it act on this
// unit. SetMutation tests the same four effects on iMutation directly.
bool Pawn::HasDeathEffect() const
{
    return ReadBool(*lua, type, "Burns") || ReadBool(*lua, type, "Explodes") || IsAffectedBy(LEADER_EXPLODE) ||
           IsAffectedBy(LEADER_BOSS) || IsAffectedBy(LEADER_FIRE) || IsAffectedBy(LEADER_SPIDER);
}

void Pawn::SetGrappled(bool on)
{
    // The voice line is spoken once: webVoiceDone stays set after release, so a second web is
    // silent. Disable_Immunity changes only the line spoken, and bGrappled is stored all the same.
    if (on && !bGrappled && iTeamId == TEAM_PLAYER && mech && !IsTechnoVek() && !webVoiceDone) {
        webVoiceDone = true;
        Report(VoiceReport(IsAbility("Disable_Immunity") ? "Mech_WebBlocked" : "Mech_Webbed", id));
    }
    bGrappled = on;
}
