// Kill rewards and experience, the ways a unit leaves the board besides dying from damage, the
// arrival animation, and the buff and status icons by which a unit shows its advantages.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pawn.h"
#include "game/units/PawnBuffSound.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/WeaponScript.h"

namespace {

bool NamesEmerge(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("emerge") != std::string::npos;
}

// Whether the unit's emerge variant really shows it coming out of the ground. Variant names are the
// type's image followed by "e", which rarely spells the word, so the sheet it plays counts as well
// ("units/aliens/scuttler_emerge.png"); a variant that is only another pose is neither.
bool IsEmergeAnimation(const Animation& a)
{
    return !a.empty && (NamesEmerge(a.GetName()) || NamesEmerge(a.definition.imageName));
}

// Takes a named counter's value and clears it (through the unit's board: a preview's unit reads the
// counter but clears nothing).
int TakeNamedEvent(const Pawn& unit, const std::string& name)
{
    int value = GetNamedEventCount(name);
    if (value != 0)
        unit.Report(NamedCounterReport(name, -value));
    return value;
}
}  // namespace

// ==================================================================== kill rewards

void Pawn::CollectKillRewards()
{
    std::string suffix = std::to_string(id);
    int kills = TakeNamedEvent(*this, "kill_" + suffix);
    int anyKills = TakeNamedEvent(*this, "any_kill_" + suffix);
    int xp = TakeNamedEvent(*this, "xp_" + suffix);
    if (GetPilot()->HasSkill("Extra_XP"))
        xp += 2 * kills;
    AddExperience(xp);
    if (anyKills == 0 || !mech)
        return;
    if (IsAbility("Adrenaline"))
        ShowAlert("Pilot_AdrenalineName");
    iKills += anyKills;
    if (IsPassiveSkill("Leech_Kill")) {
        int heal = IsPassiveSkill("Leech_Kill_A") ? 2 : 1;
        ModifyHealth(heal * anyKills, true, DAMAGE_KIND_WEAPON);
        Report(GameEventReport(EVENT_KILL_HEAL, id));
        look.flashColor = COLOR_GREEN;
        if (iBonusShift > 0 || bBonusShot)
            bActive = true;
        deathEffectsQueued = false;
    }
    if (GetPilot()->HasSkill("KO_Boost"))
        SetBoosted(true);
}

// ==================================================================== leaving the board

void Pawn::Kill(bool skipDeathAnimation)
{
    if (skipDeathAnimation && anims.size() > kVariantDeath)
        anims[kVariantDeath].tracker.Stop();
    if (IsDead())
        return;
    MarkDeathPending();
    piTarget = Point(-1, -1);
    piOrigin = Point(-1, -1);
    iQueuedSkill = -1;
    state.health.value -= 100;
    SetInfected(false);
}

void Pawn::Vanish()
{
    Kill(true);
    Report(FeedbackKind::UnitVanished);
}

void Pawn::KillQuiet()
{
    SetFire(false);
    exitTracker.Stop();
    state.health.value -= 100;
    piTarget = Point(-1, -1);
    piOrigin = Point(-1, -1);
    iQueuedSkill = -1;
    if (anims.size() > kVariantDeath)
        anims[kVariantDeath].tracker.Stop();
}

void Pawn::SetExitState(int newState)
{
    if (newState == exitState)
        return;
    exitState = newState;
    exitTracker.Start(0.0f);
}

void Pawn::Fall(int fall)
{
    if (IsFlying() && !state.bFrozen)
        return;
    if (pushTracker.running)
        return;
    if (IsTeam(TEAM_ENEMY_NOT_BOT) && !IsDead())
        Report(GameEventReport(EVENT_VEK_FELL, GAME_EVENT_NO_VALUE));
    if (exitState == EXIT_FALLING || exitState == EXIT_FALLING_LATE)
        return;
    Report(FeedbackKind::UnitFell);
    fallState = fall;
    SetExitState(fall);
}

void Pawn::Retreat()
{
    if (state.bFrozen || iTeamId == TEAM_PLAYER)
        return;
    if (bMinor) {
        if (!GetCachedBool(*lua, type, "Mission"))
            Kill(false);
        return;
    }
    bRetreated = true;
    bMinor = true;
    if (iFaction == 1) {
        bPowered = false;
        return;
    }
    bool onBoard = board && board->IsValid(location);
    if (IsFlying()) {
        if (onBoard && (board->IsTerrain(location, TERRAIN_HOLE) || board->IsTerrain(location, TERRAIN_WATER))) {
            if (exitState != EXIT_FLYING_AWAY)
                SetExitState(EXIT_FLYING_AWAY);
        } else if (anims.size() > kVariantEmerge) {
            anims[kVariantEmerge].SetToLastFrame();
        }
        return;
    }
    if (onBoard && board->IsTerrain(location, TERRAIN_WATER)) {
        Vanish();
        return;
    }
    Animation& emerge = anims[kVariantEmerge];
    if (IsEmergeAnimation(emerge)) {
        emerge.SetToLastFrame();
        return;
    }
    if (anims.size() > kVariantDeath)
        anims[kVariantDeath].Restart();
    state.health.value = std::min(0, state.health.GetMax());
}

void Pawn::Burrow(const Point& target, bool dropQueuedShot)
{
    if (dropQueuedShot) {
        piTarget = Point(-1, -1);
        piOrigin = Point(-1, -1);
        iQueuedSkill = -1;
    } else {
        ShiftQueuedShot(target.x - location.x, target.y - location.y);
    }
    SetFire(false);
    Animation& emerge = anims[kVariantEmerge];
    if (location == Point(-1, -1)) {
        SetSpace(target);
        emerge.Restart();
    } else {
        emerge.SetToLastFrame();
    }
    burrowTarget = target;
}

void Pawn::SpawnAnimation()
{
    ++spawnAnimations;
    if (iTeamId == TEAM_PLAYER) {
        if (mech) {
            SetExitState(EXIT_LANDING);
            Report(FeedbackKind::MechDropped);
        }
        return;
    }
    anims[kVariantEmerge].Restart();
}

bool Pawn::IsEmerging() const
{
    const Animation& emerge = anims[kVariantEmerge];
    return emerge.IsRunning() && IsEmergeAnimation(emerge);
}

bool Pawn::IsCorpse() const
{
    if ((mech || bCorpse) && exitState != EXIT_FALLING && exitState != EXIT_FLYING_AWAY && exitState != EXIT_FALLING_LATE)
        return true;
    return IsAffectedBy(LEADER_NECRO);
}

bool Pawn::IsDeathDone() const
{
    if (!IsDead() || deathPending || deathEffectPending || deathEffectsQueued)
        return false;
    if (walkTimer.running || pushTracker.running || flightAnim.IsActive() || exitTracker.running || animRift.running)
        return false;
    return !IsDeathAnimPlaying() && rewardAnims.empty();
}

bool Pawn::IsDeathAnimPlaying() const { return anims.size() > kVariantDeath && anims[kVariantDeath].IsRunning(); }

void Pawn::PlayMoveSound() const { Report(FeedbackKind::UnitMoved); }

// ==================================================================== buffs and icons

std::string Pawn::MutationName(int mutation)
{
    switch (mutation) {
    case LEADER_HEALTH: return "hp";
    case LEADER_REGEN: return "regen";
    case LEADER_ARMOR: return "armor_leader";
    case LEADER_EXPLODE: return "explode_leader";
    case LEADER_BOSS: return "psionboss";
    case LEADER_TENTACLE: return "tentacle";
    case LEADER_SPIDER: return "spider_psion";
    case LEADER_FIRE: return "fire_psion";
    case LEADER_BOOSTED: return "boosted_psion";
    case LEADER_NECRO: return "kill";
    default: return "";
    }
}

std::string Pawn::GetBuffIcon() const
{
    // A non-mech shows a buff only from a psion effect that is not its own: both 0 counts as its
    // own, so a plain enemy never carries a buff icon.
    if (iLeader == iMutation && !mech)
        return "";
    if (!HasMutation(iMutation))
        return "";
    if (iMutation == LEADER_TENTACLE)
        return "tentacle";
    if (iMutation == LEADER_BOOSTED)
        return "boosted";
    if (iBonusShift == 1)
        return "shifty";
    if (temp_move > 0)
        return "kickoff";
    if (iTurnCount <= 1 && GetPilot()->HasSkill("Youth_Move"))
        return "youthful";
    if (bBonusShot)
        return "doubleshot";
    if (iBonusShift > 0)
        return "postmove";
    if (timebonus)
        return "timebonus";
    if (state.bInfected)
        return "infected";
    return MutationName(iMutation);
}

std::string Pawn::GetStatusIcon() const
{
    if (look.hitFlashTracker.running)
        return "";
    if (iMutation == LEADER_TENTACLE)
        return "tentacle";
    if (IsAffectedBy(LEADER_BOSS))
        return "psionboss";
    if (iMutation == LEADER_BOOSTED)
        return "psion_boosted";
    if (IsBoosted())
        return "boosted";
    bool typeArmor = GetCachedBool(*lua, type, "Armor");
    bool armourSource = iMutation == LEADER_ARMOR || typeArmor || GetPilot()->HasSkill("Armored");
    if (armourSource && state.bAcid)
        return "armor_degraded";
    if (typeArmor)
        return predictedKind == DAMAGE_KIND_WEAPON ? "" : "armor";
    std::string buff = GetBuffIcon();
    if (!buff.empty()) {
        if (iMutation == LEADER_ARMOR && predictedKind == DAMAGE_KIND_WEAPON)
            return "";
        return buff;
    }
    if (IsArmored())
        return predictedKind == DAMAGE_KIND_WEAPON ? "" : "armor";
    if (!HasDeathEffect())
        return "";
    if (ReadBool(*lua, type, "Burns"))
        return "burning";
    if (iMutation == LEADER_EXPLODE || ReadBool(*lua, type, "Explodes"))
        return "explode";
    return "";
}

const char* LeaderBuffSound(int mutation)
{
    switch (mutation) {
    case LEADER_REGEN: return "regen";
    case LEADER_ARMOR: return "armor";
    case LEADER_EXPLODE: return "explode";
    case LEADER_BOSS: return "explode";
    case LEADER_TENTACLE: return "armor";
    case LEADER_SPIDER: return "spider";
    case LEADER_FIRE: return "fire";
    case LEADER_BOOSTED: return "boost";
    default: return "extra_hp";
    }
}

void Pawn::ShowBuff(bool gained, const std::string& icon, const GL_Color& colour)
{
    if (icon.empty())
        return;
    look.buffTracker.duration = 1.0f;
    if (gained)
        look.buffTracker.Start(0.0f);
    else
        look.buffTracker.StartReverse();
    look.buffIcon = icon;
    GL_Color flash = colour;
    if (flash.IsNone())
        flash = gained ? COLOR_GREEN : COLOR_RED;
    look.flashColor = flash;
    if (!gained) {
        Report(FeedbackKind::BuffRemoved);
        return;
    }
    const char* sound = LeaderBuffSound(iMutation);
    FeedbackEvent buff(FeedbackKind::BuffGained, location);
    buff.unit = this;
    buff.cue = sound;
    FeedbackOf(board).Report(buff);
}

void Pawn::AddExperience(int xp)
{
    // Nothing earned changes nothing; a negative amount is passed on (the pilot loses it).
    if (!pilot || xp == 0)
        return;
    // A unit off every board (a squad's mech between battles) earns it at once; on a board, the
    // board's listener gives it, and a preview's board gives none.
    if (!board) {
        GainExperience(xp);
        return;
    }
    FeedbackEvent earned(FeedbackKind::ExperienceEarned, location, xp);
    earned.unit = this;
    earned.receiver = this;
    Report(earned);
}

void Pawn::GainExperience(int xp)
{
    if (!pilot)
        return;
    // Nothing to give, or a pilot without a next level (a missing threshold would otherwise be
    // met by every call and level the pilot up every frame).
    if (xp == 0 || pilot->GetLevelThreshold() <= 0)
        return;
    iKillCount += xp;
    if (!pilot->AddXp(xp, FeedbackOf(board)))
        return;
    look.flashColor = COLOR_WHITE;
    ShowAlert("Alert_Level");
    Report(FeedbackKind::LevelUp);
    Report(GameEventReport(EVENT_PILOT_LEVEL, id));
    int computed = CalcMaxHealth();
    int oldMax = state.health.GetMax();
    if (computed != oldMax) {
        state.health.SetMax(computed);
        state.health.value = std::max(0, std::min(state.health.value, computed));
        state.health.AddValue(computed - oldMax);
    }
    std::string newest = pilot->GetLastSkillId();
    if ((newest == "Opener" && iTurnCount == 1) || (newest == "Closer" && iTurnsRemaining == 1))
        SetBoosted(true);
    else if (newest == "Conservative") {
        // Earned in the battle under way: every limited weapon gets its one more use now, not
        // only from the next reset of uses.
        RefreshConservative();
        for (const auto& weapon : weapons)
            if (weapon && weapon->IsLimited() && weapon->bConservative)
                weapon->SetUses(weapon->GetUses() + 1);
    }
}
