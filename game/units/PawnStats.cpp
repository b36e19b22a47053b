// What a unit tells the interface about itself: the texts of its health and move stat tooltips
// and the ordered list of status ids that the unit panels turn into status rows (the small stat
// icons that show them are drawn in PawnDraw.cpp).
#include <algorithm>

#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/ui/Localization.h"
#include "game/board/Board.h"
#include "game/units/SquadPassives.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/WeaponScript.h"

namespace {

// Only the first slot counts. An empty list reads as off, and a slot in any state other than
// POWER_OFF reads as on, so the tooltips show the upgrade as soon as its first slot changes state.
bool FirstSlotOn(const PowerSlotList& list) { return !list.slots.empty() && list.slots[0] != POWER_OFF; }

// Tooltip lines are joined with a space and a line feed.
void AddLine(std::string& text, const std::string& line)
{
    // The separator goes in front of a further line, so the first line gets none and the text
    // never ends in a line feed.
    if (!text.empty())
        text += " \n";
    text += line;
}

}  // namespace

// Starts from the base health and adds a line for each bonus that applies, without giving a sum.
// The amounts of the team, upgrade and defense lines are fixed texts, so a change to those bonuses
// must be repeated here by hand.
std::string Pawn::BuildHealthTooltip() const
{
    std::string text = GetText("Stats_Base_Health", std::to_string(iBaseHealth));
    int pilotBonus = GetPilot()->GetHealthBonus();
    // Tested against zero, not for being positive, so a pilot's penalty would get a line too.
    if (pilotBonus != 0)
        AddLine(text, GetText("Stats_Pilot_Bonus", std::to_string(pilotBonus)));
    if (IsPassiveSkill("Allies_Health"))
        AddLine(text, GetText("Stats_Team_Bonus", "1"));
    if (FirstSlotOn(healthPower))
        AddLine(text, GetText("Stats_Health_Upgrade", "2"));
    // "Bonus_Health_A" only picks the amount: with "Bonus_Health" on, a mech reads "2" if the A
    // form is on as well and "1" if not. Without "Bonus_Health" there is no line.
    if (mech && IsPassiveSkill("Bonus_Health"))
        AddLine(text, GetText("Stats_Networked_Defense", IsPassiveSkill("Bonus_Health_A") ? "2" : "1"));
    // Joined with a bare line feed, not the space and line feed of AddLine.
    if (IsAbility("Ismer_Skill"))
        text += "\n" + GetText("Stats_Ismer_Skill");
    return text;
}

std::string Pawn::BuildMoveTooltip() const
{
    std::string text = GetText("Stats_Base_Move", std::to_string(iMoveSpeed));
    int pilotBonus = GetPilot()->GetMoveBonus();
    if (pilotBonus != 0)
        AddLine(text, GetText("Stats_Pilot_Bonus", std::to_string(pilotBonus)));
    if (FirstSlotOn(movePower))
        AddLine(text, GetText("Stats_Move_Upgrade", "1"));
    return text;
}

std::string Pawn::GetClassName() const { return GetText("Skill_Class" + GetClass()); }

// The order of the add calls is the order of the rows. An id that a stronger one replaces is noted
// in removed and taken out at the end, so it doesn't matter which of the two was added first.
std::vector<std::string> Pawn::GetStatusList() const
{
    std::vector<std::string> list;
    std::vector<std::string> removed;
    auto add = [&list](const std::string& status) { list.push_back(status); };
    const bool onBoard = board != nullptr;
    const int health = GetHealth();
    const int maxHealth = state.health.GetMax();
    const bool ignoresSmoke = GetCachedBool(*lua, type, "IgnoreSmoke");
    const bool disableImmunity = IsAbility("Disable_Immunity");

    // At 3 of 3 health an Arrogant_Boost unit gets "boosted_ari" and never the plain row as well.
    // At 2 of 3 it can still show "boosted" from another source, and on the board it also gets
    // "movedown" further down.
    if (IsAbility("Arrogant_Boost") && health == maxHealth)
        add("boosted_ari");
    else if ((state.bBoosted || IsAffectedBy(LEADER_BOOSTED)) && iMutation != LEADER_BOOSTED)
        add("boosted");
    if (iTurnCount <= 1 && IsAbility("Opener") && onBoard)
        add("Pilot_Opener");
    if (IsTempUnit())
        add("tempunit");
    if (iTurnsRemaining == 1 && IsAbility("Closer") && onBoard)
        add("Pilot_Closer");
    if (IsAbility("Thick"))
        add("Pilot_Thick");
    if (IsAbility("Adrenaline") && iKills > 0)
        add("Pilot_Adrenaline");
    if (IsAbility("Pain") && health < maxHealth)
        add("Pilot_Pain");
    if (IsAbility("Regen"))
        add("Pilot_Regen");
    if (IsPassiveSkill("Passive_PlayerTurnShield") && mech && turnStarted)
        add("turnshield");
    if (IsAbility("Conservative"))
        add("Pilot_Conservative");
    if (IsAbility("Arrogant_Boost") && health < maxHealth && onBoard)
        add("movedown");
    if (state.bInjured)
        add("injured");
    if (!bPowered)
        add("poweroff");
    if (IsBurrower())
        add("burrow");
    if (state.bFrozen)
        add("frozen");
    if (GetCachedBool(*lua, type, "SelfHeal"))
        add("shield_heal");
    if (IsGrappled())
        add("grapple");
    // IsFireImmune is also true for "Thick", which already has its own row above.
    if (IsFireImmune() && !IsAbility("Thick"))
        add("fire_immune");
    if (ignoresSmoke || disableImmunity)
        add("smoke_immune");
    // Fetched early because an infection may itself be the buff icon. The icon is added further
    // down, and the test here keeps "infected" from being listed twice.
    std::string buff = GetBuffIcon();
    if (state.bInfected && buff != "infected")
        add("infected");
    // A dead unit loses this row unless it leaves a corpse.
    if (GetCachedBool(*lua, type, "Massive") && (!IsDead() || bCorpse))
        add("massive");
    if (IsFlying())
        add("flying");
    for (int mutation : GetMutations()) {
        std::string mutationName = MutationName(mutation);
        if (HasMutation(mutation) && !mutationName.empty())
            add(mutationName);
    }
    // Lava wins over acid: an acid-covered unit in lava reads "lava", and "acid_water" needs both
    // acid and water that is not lava.
    if (IsInWater())
        add(IsInLava() ? "lava" : state.bAcid ? "acid_water" : "water");
    if (IsInSmoke() && !ignoresSmoke && !disableImmunity)
        add(IsPassiveSkill("Electric_Smoke") ? "electric_smoke" : "smoke");
    if (!buff.empty())
        add(buff);
    // Armor of the type or pilot stands in for the psion's, so "armor_leader" goes even when acid
    // has degraded the armor.
    if (GetCachedBool(*lua, type, "Armor") || GetPilot()->HasSkill("Armored")) {
        add(state.bAcid ? "armor_degraded" : "armor");
        removed.push_back("armor_leader");
    }
    if (iMutation == LEADER_ARMOR && state.bAcid) {
        add("armor_degraded");
        removed.push_back("armor_leader");
        removed.push_back("armor");
    }
    if (ReadBool(*lua, type, "Explodes")) {
        add("explode");
        removed.push_back("explode_leader");
    }
    if (state.bOnFire && !IsAffectedBy(LEADER_FIRE))
        add("fire");
    // Off the board this stops at onBoard, so board is not touched. The later uses of board rely
    // on this flag too.
    const bool onSpace = onBoard && board->IsValid(location);
    if (onSpace && board->IsSpawning(location))
        add("spawnblock");
    if (state.bAcid)
        add("acid");
    if (IsShield())
        add(IsAbility("Ismer_Skill") ? "ismer_shield" : "shield");
    if (!bPushable)
        add("guard");
    if (GetTier() == 1 && IsColorblind())
        add("purple");
    if (GetTier() == 2)
        add("boss");
    if (onSpace) {
        for (int index = 0; index < 2; ++index) {
            std::string mark = board->GetMarkDescription(location.x, location.y, index);
            if (!mark.empty())
                add(mark);
        }
    }
    // Must stay after the last add, since an id added later would escape it. Every copy of a
    // removed id goes, and the rest keep their order.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&removed](const std::string& status) {
                                  return std::find(removed.begin(), removed.end(), status) != removed.end();
                              }),
               list.end());
    return list;
}
