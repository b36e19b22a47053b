// A mech's power: the reactor pays every powered item again in a fixed order, so that what the
// reactor can no longer pay is switched off, always the later items first.
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

// Paying starts from an empty bill: spent power goes back to the pool, then weapons, each with its
// upgrades, come before movement, health and the pilot. Changing this order changes which item
// loses power first.
void Pawn::UpdatePower()
{
    reactor.iNormalPower += reactor.iUsedPower;
    reactor.iUndoPower += reactor.iUsedUndo;
    reactor.iUsedPower = 0;
    reactor.iUsedUndo = 0;
    // Bonus power is worked out afresh below, so its spent part is dropped rather than returned.
    reactor.iBonusPower = 0;
    reactor.iUsedBonus = 0;

    std::shared_ptr<Pilot> p = GetPilot();
    reactor.iBonusPower = p->GetReactorBonus() + (IsAbility("Ismer_Skill") ? 1 : 0);

    for (size_t i = 1; i < weapons.size(); ++i) {
        const std::shared_ptr<Skill>& weapon = weapons[i];
        if (!weapon)
            continue;
        PowerSlotList slots = weapon->GetPowerSlots();
        bool wrong = weapon->IsWrongClass();
        // The slot list changes only when its flag and the present class test disagree: a weapon
        // that became wrong goes from two slots to three.
        if (slots.flag && !wrong) {
            if (!slots.slots.empty())
                slots.slots.pop_back();
            weapon->SetPowerSlots(slots);
        } else if (!slots.flag && wrong) {
            slots.slots.push_back(POWER_NORMAL);
            weapon->SetPowerSlots(slots);
        }
        if (!reactor.CanAfford(weapon->GetPowerSlots()) && weapon->GetPowerCost() != 0)
            weapon->ClearPower();
        // Upgrades are only paid for on a weapon that is itself powered or costs nothing.
        if (weapon->GetPowerSlots().IsPowered() || weapon->GetPowerCost() == 0) {
            for (int u = 0; u < 2; ++u) {
                PowerSlotList upgrade = weapon->GetUpgradeSlots(u);
                if (!reactor.CanAfford(upgrade)) {
                    upgrade.Clear();
                    weapon->SetUpgradeSlots(u, upgrade);
                }
            }
        }
    }
    if (!reactor.CanAfford(movePower))
        movePower.Clear();
    if (!reactor.CanAfford(healthPower))
        healthPower.Clear();
    if (!reactor.CanAfford(p->GetPowerSlots()))
        p->TakePower();
}

void Pawn::CommitUpgrades(BattleFeedback& feedback)
{
    // Undo power becomes normal power: 2 normal and 1 undo end as 3 and 0.
    reactor.iNormalPower += reactor.iUndoPower;
    reactor.iUsedPower += reactor.iUsedUndo;
    reactor.iUndoPower = 0;
    reactor.iUsedUndo = 0;
    for (size_t i = 1; i < weapons.size(); ++i) {
        const std::shared_ptr<Skill>& weapon = weapons[i];
        if (!weapon)
            continue;
        weapon->CommitPower();
        int upgrades = weapon->GetUpgradeCount();
        bool upgraded = (upgrades > 0 && weapon->GetUpgradeSlots(0).IsPowered()) ||
                        (upgrades > 1 && weapon->GetUpgradeSlots(1).IsPowered());
        // One report per weapon, even with both upgrades powered.
        if (upgraded)
            feedback.Report(FeedbackEvent(FeedbackKind::UpgradeCommitted));
    }
    movePower.Commit();
    healthPower.Commit();
    GetPilot()->CommitPower();
    // Runs last, so the recount sees the committed items and the merged pool.
    UpdatePower();
}

// Unlike UpdatePower, this starts at weapon 0 and raises the reactor's power instead of switching
// anything off.
void Pawn::PowerAllWeapons()
{
    for (const std::shared_ptr<Skill>& weapon : weapons) {
        if (!weapon)
            continue;
        int cost = weapon->GetPowerCost();
        if (weapon->GetPowerSlots().IsPowered() || cost == 0)
            continue;
        // With cost 3, normal 1, bonus 1 and undo 0, one point is added.
        while (cost > reactor.iUndoPower + reactor.iBonusPower + reactor.iNormalPower)
            ++reactor.iUndoPower;
        // Merged before Spend, so the added points are already normal power when it draws.
        reactor.iNormalPower += reactor.iUndoPower;
        reactor.iUsedPower += reactor.iUsedUndo;
        reactor.iUndoPower = 0;
        reactor.iUsedUndo = 0;
        PowerSlotList slots;
        slots.slots = reactor.Spend(cost);
        weapon->SetPowerSlots(slots);
    }
}
