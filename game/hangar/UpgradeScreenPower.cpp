// The upgrade screen's power rules: reactor cores go from the squad's purse into the selected mech
// as undo power, and that power pays for weapons, weapon upgrades, the move and health upgrades
// and the pilot's ability. Every refusal tells the player why and changes nothing.
#include <algorithm>
#include <cmath>

#include "engine/core/GameOptions.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSound.h"
#include "game/board/VoiceEvents.h"
#include "game/hangar/ResearchControl.h"
#include "engine/ui/AlertText.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

namespace {

// A weapon whose cost is 0 counts as powered even when its slots are empty, so code that needs to
// know whether power was actually paid must ask the slots instead.
bool IsWeaponPowered(Skill& weapon) { return weapon.GetPowerSlots().IsPowered() || weapon.GetPowerCost() == 0; }
}  // namespace

void ResearchControl::ShowTip(const std::string& textId, int style)
{
    tips.push_back(std::make_unique<TipWindow>(*lua, style != 0, Point(-1, -1), textId, Point(-1, -1)));
}

void ResearchControl::DeleteTips() { tips.clear(); }

// Trades corePrice cores from the purse for one point of undo power in the selected mech's
// reactor. A missing or full reactor is refused silently, a short purse with a sound, and both
// tests come before anything is changed.
bool ResearchControl::InstallCore()
{
    if (!reactor || reactor->GetCoreCount() >= kMaxCores)
        return false;
    if (GetFreeCores() < corePrice) {
        PlayUiSound("/ui/general/button_invalid");
        return false;
    }
    PlayUiSound("/ui/map/mech_core_add");
    // The core enters as undo power, the kind that RemoveCore and RemoveCores draw on when they
    // take cores back.
    ++reactor->iUndoPower;
    SetFreeCores(GetFreeCores() - corePrice);
    runChanged = true;
    GamepadRumbleByName("install_core");
    // This must come before the next tip is opened. That block sets tutorialStep to 1, so in the
    // other order this test would fail and the earlier tips would stay in the list.
    if (tutorialStep == 0) {
        tutorialStep = -1;
        DeleteTips();
    }
    MarkTutorialSeen("Tutorial_Cores");
    MarkTutorialSeen("Tutorial_Cores2");
    if (!IsTutorialSeen("Tutorial_Cores3") && selectedMech && !selectedMech->IsAbility("Ismer_Skill")) {
        gamepadFocus = FOCUS_HEALTH;
        tutorialStep = 1;
        // Marked as seen when the tip opens, so later cores don't open it again. The step itself
        // ends when ClickHealthPower powers the health upgrade.
        MarkTutorialSeen("Tutorial_Cores3");
        ShowTip("Tutorial_Cores3", 1);
    }
    return true;
}

bool ResearchControl::RemoveCore()
{
    if (!reactor || !selectedMech)
        return false;
    // The argument is the largest 32-bit int, so it asks for everything there is. The purse gets
    // the returned count, which may be 0.
    const int n = reactor->RemoveUndo(2147483647);
    selectedMech->UpdatePower();
    SetFreeCores(GetFreeCores() + n);
    runChanged = runChanged || n > 0;
    PlayUiSound(n > 0 ? "/ui/map/mech_core_remove" : "/ui/general/button_invalid");
    return n > 0;
}

// Takes up to n cores from the squad, going through the mechs in order, and returns how many came
// off. The purse is not credited here. With n = 3, a first mech giving 2 and a second giving 1
// bring n to 0, so the third is left alone and the result is 3.
int ResearchControl::RemoveCores(int n)
{
    int takenAll = 0;
    for (Pawn* mech : mechs) {
        if (n < 1)
            break;
        if (!mech)
            continue;
        const int taken = mech->GetReactor().RemoveUndo(n);
        mech->UpdatePower();
        n -= taken;
        takenAll += taken;
    }
    runChanged = runChanged || takenAll > 0;
    return takenAll;
}

// Returns false only when the weapon is to be switched on and the reactor has too little free
// power. A null weapon or one already in the wanted state counts as success, and the caller shows
// the alert.
bool ResearchControl::SetWeaponPowered(bool on, const std::shared_ptr<Skill>& weapon)
{
    if (!weapon)
        return true;
    const bool powered = IsWeaponPowered(*weapon);
    // A free weapon reads as powered, so a request to switch it on ends here, while a request to
    // switch it off goes on to the refund of its slots.
    if (powered == on)
        return true;
    runChanged = true;
    // This path neither spends nor refunds, whichever state was asked for.
    if (weapon->GetOwnerId() == -1 || !reactor) {
        weapon->ClearPower();
        return true;
    }
    const int cost = weapon->GetPowerCost();
    // Reached only when on is true, because the state differs from the wanted one and the weapon
    // is unpowered. Past this block, the request is therefore to switch off.
    if (!weapon->GetPowerSlots().IsPowered() && cost != 0) {
        if (reactor->GetFreePower() < cost)
            return false;
        PowerSlots slots;
        slots.slots = reactor->Spend(cost);
        weapon->SetPowerSlots(slots);
        PlayUiSound("/ui/map/mech_modify_weapon");
        return true;
    }
    // The refund reads the slots from the weapon, so it has to come before ClearPower.
    reactor->Refund(weapon->GetAllSlots());
    weapon->ClearPower();
    PlayUiSound("/ui/map/mech_unmodify_weapon");
    return true;
}

// Encodes what is highlighted as one number: 10 * d for a weapon's own power, 10 * d + 1 + w for
// its upgrade w, above 1000 for the rest and -1 for nothing. Upgrade 1 of the weapon at index 2
// gives 22. These are not the touchChoice values: the pilot is 1003 here but 1000 there.
int ResearchControl::HighlightedPowerToggle()
{
    for (int d = 0; d < 3; ++d) {
        InventoryItem& item = *items[static_cast<size_t>(d)];
        // The first item without a weapon ends the search, so weapons are expected to fill the
        // items from the front.
        if (!item.GetWeapon())
            break;
        if (item.IsHighlighted())
            return 10 * d;
        const int w = item.GetHighlightedToggle();
        if (w != -1)
            return 10 * d + 1 + w;
    }
    if (healthToggle.IsHighlighted() && healthToggle.IsEnabled())
        return 1001;
    if (moveToggle.IsHighlighted())
        return 1002;
    if (pilotPowerToggle.IsHighlighted())
        return 1003;
    return -1;
}

// Hands one click to the weapon, health, move and pilot handlers in that order. They use
// selectedMech and reactor without testing them, so the null check here has to stay ahead of them.
void ResearchControl::ClickPower()
{
    if (!selectedMech || !reactor)
        return;
    const bool touch = IsTouch();
    // A click that only lit or chose a toggle costs one needless save; a change missed would cost
    // the player the change.
    runChanged = true;
    // A touch first only chooses what it touched; the click ends there.
    if (ClickWeaponPower(touch))
        return;
    if (ClickHealthPower(touch))
        return;
    if (ClickMovePower(touch))
        return;
    ClickPilotPower(touch);
}

// A weapon's power or one of its upgrades; true when a touch only chose it.
bool ResearchControl::ClickWeaponPower(bool touch)
{
    for (int d = 0; d < 3; ++d) {
        InventoryItem& item = *items[static_cast<size_t>(d)];
        std::shared_ptr<Skill> weapon = item.GetWeapon();
        if (!weapon)
            break;
        // A touch needs two taps. The first finds the item highlighted with touchChoice at -1 and
        // stores d; the second matches the stored d, whether or not the item is still highlighted.
        const bool powerChosen = (item.IsHighlighted() && touchChoice == -1) || (touchChoice == d && touchSubChoice == -1);
        if (powerChosen) {
            if (touch && touchChoice == -1) {
                touchChoice = d;
                touchSubChoice = -1;
                return true;
            }
            if (touch)
                ResetMousePosition();
            if (!SetWeaponPowered(!IsWeaponPowered(*weapon), weapon)) {
                item.ShowAlert(GetText("Upgrade_NoPower", std::to_string(weapon->GetPowerCost())));
                PlayUiSound("/ui/general/button_invalid");
                Flash(6);
            }
            // The state is read again after the switch, so voice and rumble follow only a weapon
            // that now holds paid power, not a free one.
            if (weapon->GetPowerSlots().IsPowered() && weapon->GetPowerCost() >= 1) {
                PlayPilotVoice("Upgrade_PowerWeapon");
                GamepadRumbleByName("power_something");
            } else if (touchChoice != -1) {
                radio.Reset();
            }
            // Keeps the same click from also being read as a click on one of this weapon's
            // upgrades.
            continue;
        }
        // On the second tap, the upgrade stored by the first replaces whatever is highlighted now.
        int w = item.GetHighlightedToggle();
        if (touch && touchChoice == d)
            w = touchSubChoice;
        if (w == -1 || w >= static_cast<int>(item.toggles.size()))
            continue;
        if (touch && touchChoice == -1) {
            touchChoice = d;
            touchSubChoice = w;
            return true;
        }
        if (touch)
            ResetMousePosition();
        SkillToggle& toggle = *item.toggles[static_cast<size_t>(w)];
        // Upgrades can be changed only while their weapon is powered; a free weapon passes with
        // empty slots.
        if (!weapon->GetPowerSlots().IsPowered() && weapon->GetPowerCost() != 0) {
            toggle.ShowAlert(GetText(weapon->IsPassive() ? "Upgrade_NoPower" : "Upgrade_PowerWeapon"));
            PlayUiSound("/ui/general/button_invalid");
            continue;
        }
        const int cost = weapon->GetUpgradeCost(w);
        if (weapon->IsUpgraded(w)) {
            // Works on a copy: the refund needs the filled slots, and the cleared copy is then
            // written back to the weapon. No free power is needed to remove an upgrade, so this
            // case is tested before the price.
            PowerSlots slots = weapon->GetUpgradeSlots(w);
            reactor->Refund(slots);
            slots.Clear();
            weapon->SetUpgradeSlots(w, slots);
            PlayUiSound("/ui/map/mech_unmodify_weapon");
        } else if (reactor->GetFreePower() >= cost) {
            PowerSlots slots;
            slots.slots = reactor->Spend(cost);
            weapon->SetUpgradeSlots(w, slots);
            PlayUiSound("/ui/map/mech_modify_weapon");
            PlayPilotVoice("Upgrade_PowerGeneric");
            GamepadRumbleByName("power_something");
        } else {
            toggle.ShowAlert(GetText("Upgrade_NoPower", std::to_string(cost)));
            PlayUiSound("/ui/general/button_invalid");
            Flash(6);
        }
    }
    return false;
}

// The health upgrade; true when a touch only chose it.
bool ResearchControl::ClickHealthPower(bool touch)
{
    const bool healthChosen = (healthToggle.IsHighlighted() && healthToggle.IsEnabled() && touchChoice == -1) ||
                              (touch && touchChoice == 1001);
    if (healthChosen) {
        if (touch && touchChoice == -1) {
            touchChoice = 1001;
            return true;
        }
        if (touch)
            ResetMousePosition();
        // The slots are copied first, so they can be refunded before the mech's own are reset.
        PowerSlots health = selectedMech->GetHealthPower();
        if (health.IsPowered()) {
            reactor->Refund(health);
            selectedMech->ResetHealthPower();
            PlayUiSound("/ui/map/mech_unmodify_weapon");
        } else if (reactor->GetFreePower() < 1) {
            healthToggle.ShowAlert(GetText("Upgrade_NoPower", "1"));
            PlayUiSound("/ui/general/button_invalid");
            Flash(6);
        } else {
            PowerSlots slots;
            slots.slots = reactor->Spend(1);
            selectedMech->SetHealthPower(slots);
            PlayPilotVoice("Upgrade_PowerGeneric");
            PlayUiSound("/ui/map/mech_modify_weapon");
            GamepadRumbleByName("power_something");
            // Powering health is what the tip from InstallCore waits for, so its step and tips end
            // here.
            tutorialStep = -1;
            MarkTutorialSeen("Tutorial_Cores3");
            DeleteTips();
        }
    }
    return false;
}

// The move upgrade; true when a touch only chose it.
bool ResearchControl::ClickMovePower(bool touch)
{
    const bool moveChosen = (moveToggle.IsHighlighted() && touchChoice == -1) || (touch && touchChoice == 1002);
    if (moveChosen) {
        if (touch && touchChoice == -1) {
            touchChoice = 1002;
            return true;
        }
        if (touch)
            ResetMousePosition();
        PowerSlots move = selectedMech->GetMovePower();
        if (move.IsPowered()) {
            reactor->Refund(move);
            selectedMech->ResetMovePower();
            PlayUiSound("/ui/map/mech_unmodify_weapon");
        } else if (reactor->GetFreePower() < 1) {
            moveToggle.ShowAlert(GetText("Upgrade_NoPower", "1"));
            PlayUiSound("/ui/general/button_invalid");
            Flash(6);
        } else {
            PowerSlots slots;
            slots.slots = reactor->Spend(1);
            selectedMech->SetMovePower(slots);
            PlayPilotVoice("Upgrade_PowerGeneric");
            PlayUiSound("/ui/map/mech_modify_weapon");
            GamepadRumbleByName("power_something");
        }
    }
    return false;
}

// The pilot's ability.
void ResearchControl::ClickPilotPower(bool touch)
{
    std::shared_ptr<Pilot> pilot = selectedMech->GetPilot();
    const bool pilotChosen = (GetOwnPilot() && touchChoice == -1) || (touch && touchChoice == 1000);
    // Unlike health and move, the toggle must be highlighted on the second tap as well as the
    // first.
    if (pilotChosen && !pilot->GetAbility().empty() && pilot->GetPowerCost() >= 1 && pilotPowerToggle.IsHighlighted()) {
        if (touch && touchChoice == -1) {
            touchChoice = 1000;
            return;
        }
        // The price is the number of slots the pilot has, so two slots take 2 power; GetPowerCost
        // only decides whether the ability can be bought at all.
        const int count = static_cast<int>(pilot->GetPowerSlots().slots.size());
        if (pilot->GetPowerSlots().IsPowered()) {
            reactor->Refund(pilot->TakePower());
            PlayUiSound("/ui/map/mech_unmodify_weapon");
        } else if (reactor->GetFreePower() < count) {
            pilotPowerToggle.ShowAlert(GetText("Upgrade_NoPower", std::to_string(count)));
            PlayUiSound("/ui/general/button_invalid");
            Flash(6);
        } else {
            PowerSlots slots;
            slots.slots = reactor->Spend(count);
            pilot->SetPowerSlots(slots);
            PlayUiSound("/ui/map/mech_modify_weapon");
            GamepadRumbleByName("power_something");
        }
        if (touch)
            ResetMousePosition();
    }
}

void ResearchControl::PlayPilotVoice(const std::string& event)
{
    // Events that arrive while the timer is still inside its duration are dropped, not queued, so
    // quick clicks don't cut off the line being spoken.
    if (!GetOwnPilot() || (voiceTimer.running && voiceTimer.time < voiceTimer.duration))
        return;
    voiceTimer.Start(0.0f);
    radio.Reset();
    TriggerVoiceEvent(*selectedMech->lua, event, selectedMech->GetId(), -1, -1);
}

void ResearchControl::DrawMechAlert(Pawn* mech, int x, int y, bool small)
{
    GL_Color colour = COLOR_WHITE;
    const std::string text = GetMechAlertId(mech, &colour);
    if (text.empty())
        return;
    DrawAlertBoxAt(0, 1, !small, false, text, Point(x, y), colour);
}

// Picks one alert by priority: no powered weapon comes first, then the reactor's spare power and
// the pilot decide. An empty string means no alert. The colour may be null and is written only for
// the weapon alert, so the caller must set a default, as DrawMechAlert does with white.
std::string ResearchControl::GetMechAlertId(Pawn* mech, GL_Color* colour)
{
    if (!mech)
        return std::string();
    std::string text;
    const Reactor& r = mech->GetReactor();
    if (!mech->HasPoweredWeapon()) {
        text = "Alert_NoWeapon";
        // With no power left over, the only thing worth telling is that an empty mech could take a
        // stored pilot.
        if (colour)
            *colour = COLOR_RED;
    } else if (r.iNormalPower + r.iBonusPower + r.iUndoPower < 1) {
        if (!mech->HasPilot() && HasStoredKind(InventoryItem::KIND_PILOT))
            text = "Alert_Pilot";
    } else if (mech->HasPilot()) {
        text = "Alert_Unused";
    } else {
        text = HasStoredKind(InventoryItem::KIND_PILOT) ? "Alert_PilotCores" : "Alert_Unused";
    }
    return text;
}

void ResearchControl::Flash(int target)
{
    flashTimer.Start(0.0f);
    flashTarget = target;
}

float ResearchControl::FlashAlpha() const
{
    if (!flashTimer.running)
        return 0.0f;
    const float h = 0.25f;
    // A triangle half a second long: alpha is 0 at time 0, 0.5 at 0.125, 1 at 0.25 and 0 again at
    // 0.5. Later times would go negative, so they are clamped to 0.
    return std::max(0.0f, (h - std::fabs(flashTimer.time - h)) / h);
}
