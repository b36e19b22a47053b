// The upgrade screen's item list: the selected mech's two weapon slots and its pilot slot, then
// the squad's storage; equipping moves entries between them and writes the slots back into the
// mech. Also the storage operations the rest of the game uses and the storage's save entries.
#include "game/hangar/ResearchControl.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameOptions.h"
#include "platform/os/Log.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSound.h"
#include "game/board/BoardTypes.h"
#include "game/units/SquadPassives.h"
#include "game/hud/BankMeter.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

namespace {

// The mech's weapons after its move action (all of them, powered or not).
std::vector<std::shared_ptr<Skill>> MechWeapons(const Pawn* mech)
{
    // This is a local copy, so dropping the first entry here does not take the move action from
    // the mech.
    std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(false);
    if (!weapons.empty())
        weapons.erase(weapons.begin());
    return weapons;
}
}  // namespace

ResearchControl::ResearchControl(ActiveLua& env)
    : SlidingWindow("upgrade"), PawnHolder(env), lua(&env), spareItem(env), renameField(14), keyboard(env)
{
    hoverList = {&testButton, &installButton, &undoButton, &healthToggle, &moveToggle, &pageUp, &pageDown};
    // Items 0 and 1 are the weapon slots and 2 is the pilot slot. They exist for the object's
    // whole life, even when empty; everything from kFirstStored on is storage and comes and goes.
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<InventoryItem>(*lua));
        items.back()->kind = i < 2 ? InventoryItem::KIND_WEAPON : InventoryItem::KIND_PILOT;
        skillButtons[i].SetEnabled(false);
    }
    spareItem.small = true;
    radio.owner = this;
    healthToggle.SetText("Upgrade_HealthLabel");
    moveToggle.SetText("Upgrade_MoveLabel");
    CompactStorage();
    storageView = kFirstStored;
}

ResearchControl::~ResearchControl()
{
    // A rename cut short by destruction still has text input running, so it is stopped here.
    if (renameField.IsActive())
        renameField.StopInput();
}

void ResearchControl::SetMechs(const std::vector<Pawn*>& list)
{
    mechs = list;
    // The mechs are held as plain pointers. A selected mech missing from the new list must be
    // forgotten, together with reactor, which points into it.
    if (std::find(mechs.begin(), mechs.end(), selectedMech) == mechs.end()) {
        selectedMech = nullptr;
        reactor = nullptr;
    }
}

void ResearchControl::RefreshMechs()
{
    // This empties the three slots and the storage alike. The emptied storage items stay in the
    // list until CompactStorage erases them.
    for (auto& item : items)
        item->TakeEntry();
    // FocusWindow's own Close is called by name, and the closing flag and the tracker are reset,
    // so no slide is left running.
    FocusWindow::Close();
    closing = false;
    slideTracker.Stop();
}

// Hands the test mech over once; a second call gets null until another is set.
Pawn* ResearchControl::TakeTestMech()
{
    Pawn* mech = testMech;
    testMech = nullptr;
    return mech;
}

std::shared_ptr<Pilot> ResearchControl::GetOwnPilot() const
{
    if (!selectedMech || !selectedMech->HasPilot())
        return nullptr;
    return selectedMech->GetPilot();
}

// Without a bank there are no cores to spend, and SetFreeCores does nothing.
int ResearchControl::GetFreeCores() const { return bank ? bank->cores : 0; }

void ResearchControl::SetFreeCores(int cores)
{
    if (bank)
        bank->cores = cores;
}

void ResearchControl::SelectMech(int tab)
{
    // Compacting shifts the storage indices, so on a tab change it is done only while the window
    // is closed.
    if (!open) {
        CompactStorage();
        FixStoragePaging();
    }
    radio.Reset();
    // The rename has to end before selectedMech changes, while the mech it belongs to is still the
    // selected one. It ends even if the tab turns out to be invalid and the old selection stays.
    FinishRename();
    if (tab < 0 || tab >= static_cast<int>(mechs.size()) || !mechs[static_cast<size_t>(tab)])
        return;
    selectedMech = mechs[static_cast<size_t>(tab)];
    heldItem = -1;
    selectedMech->UpdatePower();
    // This points into the selected mech, so the two must change together.
    reactor = &selectedMech->GetReactor();
    std::vector<std::shared_ptr<Skill>> weapons = MechWeapons(selectedMech);
    // Only the first two weapons show in the slots; a script may give a mech more, and those stay
    // on the mech untouched.
    for (size_t i = 0; i < 2; ++i) {
        items[i]->TakeEntry();
        if (i < weapons.size())
            items[i]->SetEntry(InventoryEntry(weapons[i]));
        else
            items[i]->SetEntry(InventoryEntry());
    }
    // The pilot slot is cleared first so that a mech without a pilot does not show the previous
    // mech's.
    items[2]->SetEntry(InventoryEntry());
    if (std::shared_ptr<Pilot> pilot = GetOwnPilot())
        items[2]->SetEntry(InventoryEntry(pilot));
    if (IsGamepad()) {
        // Focus on the pilot's ability or skills goes back to the pilot slot itself. Any other
        // focus past the move entry, except the picker, lands on one of the two weapon slots
        // according to whether its number is even or odd.
        if (gamepadFocus == FOCUS_PILOT || (gamepadFocus >= FOCUS_ABILITY && gamepadFocus <= FOCUS_SKILL2))
            gamepadFocus = FOCUS_PILOT;
        else if (gamepadFocus > FOCUS_MOVE && gamepadFocus != FOCUS_PICKER)
            gamepadFocus = FOCUS_WEAPON0 + gamepadFocus % 2;
    }
}

// Picks the first mech that still needs attention: no powered weapon, reactor power left to spend,
// or no pilot. If the first mech is fully set up and the second has a sum of 0 + 1 + 0, the answer
// is 1. With none like that, or no mechs, it is 0.
int ResearchControl::GetInitialTab()
{
    for (size_t i = 0; i < mechs.size(); ++i) {
        Pawn* mech = mechs[i];
        if (!mech)
            continue;
        const Reactor& r = mech->GetReactor();
        if (!mech->HasPoweredWeapon() || r.iNormalPower + r.iBonusPower + r.iUndoPower > 0 || !mech->HasPilot())
            return static_cast<int>(i);
    }
    return 0;
}

std::string ResearchControl::GetTitle()
{
    // While the mech is being renamed the title follows the typing; a pilot's rename uses the same
    // field but must not show here.
    if (renameField.IsActive() && !renamingPilot)
        return renameField.GetText();
    return selectedMech ? selectedMech->GetMechName() : std::string();
}

std::string ResearchControl::GetSubtitle()
{
    if (IsGamepad() || !selectedMech)
        return std::string();
    return GetText("Upgrade_Class", selectedMech->GetClassName());
}

// --- equipment --------------------------------------------------------------------------------

bool ResearchControl::AcceptsDrop(int target, int held) const
{
    if (target < 0 || target >= static_cast<int>(items.size()) || held < 0 ||
        held >= static_cast<int>(items.size()))
        return false;
    // The held side is judged by what the item contains, the target by what its slot is made to
    // take.
    const int heldKind = items[static_cast<size_t>(held)]->GetKind();
    const int slotKind = items[static_cast<size_t>(target)]->kind;
    // A Techno-Vek mech takes no pilot, so a held pilot may only go to storage.
    if (heldKind == InventoryItem::KIND_PILOT && selectedMech && selectedMech->IsTechnoVek())
        return target >= kFirstStored;
    return slotKind == InventoryItem::KIND_STORAGE || slotKind == heldKind;
}

void ResearchControl::WriteSlotsToMech()
{
    if (!selectedMech)
        return;
    std::shared_ptr<Pilot> pilot = items[2]->GetPilot();
    // The slot can hold a pilot object that does not count as a real one; the mech then gets none.
    selectedMech->SetPilot(IsRealPilot(pilot) ? pilot : nullptr);
    // The mech's weapons become the two slots' weapons, in slot order (an empty slot adds none).
    selectedMech->ReplaceWeapons(items[0]->GetWeapon(), items[1]->GetWeapon());
    // Power is worked out again after both the pilot and the weapons have changed.
    selectedMech->UpdatePower();
}

// Swaps two items, or sends one to storage when the target is kToStorage. The slots are changed
// first, then written to the mech, and only then are the mech's weapons and pilot examined. Moving
// a stored item to storage does nothing.
void ResearchControl::InstallItem(int from, int to)
{
    const int count = static_cast<int>(items.size());
    if (from == to || from < 0 || from >= count || (from >= kFirstStored && to == kToStorage))
        return;
    if (to != kToStorage && (to < 0 || to >= count))
        return;
    if (from >= kFirstStored) {
        if (to == 2)
            GamepadRumbleByName("install_pilot");
        else if (to == 0 || to == 1)
            GamepadRumbleByName("install_weapon");
    }
    InventoryEntry a = items[static_cast<size_t>(from)]->TakeEntry();
    std::shared_ptr<Skill> weaponA = a.weapon;
    std::shared_ptr<Skill> weaponB;
    if (to == kToStorage) {
        AddToStorage(a.weapon, a.pilot);
    } else {
        // The target's old entry goes back to where the new one came from. If the target was
        // empty, a storage item is left empty and is erased by CompactStorage below.
        InventoryEntry b = items[static_cast<size_t>(to)]->TakeEntry();
        weaponB = b.weapon;
        items[static_cast<size_t>(to)]->SetEntry(a);
        items[static_cast<size_t>(from)]->SetEntry(b);
    }
    const bool storage = from >= kFirstStored || to >= kFirstStored;
    if (storage) {
        // A weapon going into or coming out of storage loses its power. A swap between the two
        // weapon slots does not pass here and keeps it.
        SetWeaponPowered(false, weaponB);
        SetWeaponPowered(false, weaponA);
        CompactStorage();
    }
    if (from < kFirstStored && storage)
        PlayUiSound("/ui/map/mech_unequip_weapon");
    else if (from >= kFirstStored && to < kFirstStored)
        PlayUiSound("/ui/map/mech_equip_weapon");
    // The weapons are kept packed to the front. Removing the first of two weapons moves the second
    // into slot 0, and this must happen before the slots are written to the mech.
    if (!items[0]->GetWeapon() && items[1]->GetWeapon()) {
        InventoryEntry moved = items[1]->TakeEntry();
        items[0]->SetEntry(moved);
        items[1]->SetEntry(InventoryEntry());
    }
    WriteSlotsToMech();
    runChanged = true;
    if (selectedMech) {
        bool fresh = false;
        // The check reads the mech after the write, so it sees the equipment as it now is. One
        // weapon or real pilot not marked as a starting one is enough.
        for (const auto& weapon : MechWeapons(selectedMech))
            fresh = fresh || (weapon && !weapon->bStarting);
        std::shared_ptr<Pilot> pilot = GetOwnPilot();
        fresh = fresh || (IsRealPilot(pilot) && !pilot->starting);
        if (fresh)
            if (Profile* profile = GetProfile(""))
                profile->UpdateTracker(1, 0, "Global_Challenge_New");
    }
    if (!items[0]->GetWeapon() && !items[1]->GetWeapon())
        PlayPilotVoice("Upgrade_NoWeapon");
}

// Stores one thing per call: when both are given the weapon is taken and the pilot ignored. A
// pilot stored alone is also unlocked in the profile.
void ResearchControl::AddToStorage(const std::shared_ptr<Skill>& weapon, const std::shared_ptr<Pilot>& pilot)
{
    if (!weapon && !IsRealPilot(pilot))
        return;
    const int i = FindFreeStorageSlot();
    if (weapon)
        items[static_cast<size_t>(i)]->SetEntry(InventoryEntry(weapon));
    else
        items[static_cast<size_t>(i)]->SetEntry(InventoryEntry(pilot));
    // The index stays valid after this, because the entry went into the first empty item and so
    // nothing before it can be erased.
    CompactStorage();
    // Pages forward by three until the new entry is in view. From a view at 3, an entry at 7 moves
    // it to 6, which shows 6 to 8.
    while (storageView + 3 <= i)
        storageView += 3;
    if (pilot && !weapon)
        if (Profile* profile = GetProfile(""))
            profile->UnlockPilots(pilot->GetId());
}

void ResearchControl::AddWeapon(const std::string& id)
{
    std::string weapon = id;
    // An empty id or "random" lets the script choose the weapon.
    if (weapon.empty() || weapon == "random")
        weapon = CallLuaFunction<std::string>(*lua, "getWeaponDrop");
    AddToStorage(MakeSkill(*lua, nullptr, weapon, TEAM_PLAYER), nullptr);
}

void ResearchControl::AddPilot(const std::string& id) { AddToStorage(nullptr, MakeSharedPilot(*lua, id)); }

// Reuses the first empty storage item or appends one. It returns an index because the append can
// move the list's elements.
int ResearchControl::FindFreeStorageSlot()
{
    for (size_t i = kFirstStored; i < items.size(); ++i)
        if (items[i]->IsEmpty())
            return static_cast<int>(i);
    items.push_back(std::make_unique<InventoryItem>(*lua));
    items.back()->small = true;
    return static_cast<int>(items.size()) - 1;
}

void ResearchControl::CompactStorage()
{
    // The index does not advance after an erase, since the next item has just moved into its
    // place. Storage indices taken before this call may no longer fit.
    for (size_t i = kFirstStored; i < items.size();) {
        if (items[i]->IsEmpty())
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void ResearchControl::FixStoragePaging()
{
    storageView = std::max(storageView, kFirstStored);
    const int count = static_cast<int>(items.size());
    // The same two buttons page the gamepad's picker list while that has the focus, and the
    // storage otherwise.
    if (IsGamepad() && gamepadFocus == FOCUS_PICKER) {
        pageUp.SetEnabled(pickerScroll > 0);
        pageDown.SetEnabled(pickerScroll + 3 < static_cast<int>(pickerList.size()));
    } else {
        pageUp.SetEnabled(storageView > kFirstStored);
        pageDown.SetEnabled(storageView + 3 < count);
    }
    // When the storage has shrunk, the view steps back to a page that still has items: with 9
    // items a view at 9 goes back to 6. It never goes before kFirstStored.
    while (storageView >= count && storageView > kFirstStored)
        storageView = std::max(kFirstStored, storageView - 3);
}

void ResearchControl::RemoveFromStorage(const std::string& id)
{
    // Not the unit's own equipment removal: that takes one copy of a weapon and any pilot whose
    // id merely begins the given one, while a script removing an item expects every copy gone (a
    // mech may carry the same weapon twice) and no other pilot touched.
    for (Pawn* mech : mechs) {
        if (!mech)
            continue;
        if (mech->HasPilot() && mech->GetPilot()->GetId() == id)
            mech->SetPilot(nullptr);
        // The loop runs over its own copy of the weapons, so removing from the mech inside it is
        // allowed.
        for (const auto& weapon : MechWeapons(mech))
            if (weapon->GetId() == id)
                mech->RemoveWeapon(weapon);
        mech->UpdatePower();
    }
    // The three slots are cleaned too, so that the selected mech's display agrees with the mech.
    for (auto& item : items)
        item->RemoveById(id);
}

// Unlike RemoveFromStorage this goes by the object and not the id, so another copy of the same
// weapon stays.
void ResearchControl::RemoveItem(const std::shared_ptr<Skill>& weapon, const std::shared_ptr<Pilot>& pilot)
{
    for (Pawn* mech : mechs) {
        if (!mech)
            continue;
        if (pilot && mech->HasPilot() && mech->GetPilot() == pilot)
            mech->SetPilot(nullptr);
        if (weapon)
            mech->RemoveWeapon(weapon);
        mech->UpdatePower();
    }
    for (auto& item : items)
        if (item->GetWeapon() == weapon && item->GetPilot() == pilot)
            item->TakeEntry();
}

std::vector<std::shared_ptr<Pilot>> ResearchControl::GetStoredPilots(bool all) const
{
    std::vector<std::shared_ptr<Pilot>> pilots;
    for (size_t i = kFirstStored; i < items.size(); ++i)
        if (std::shared_ptr<Pilot> pilot = items[i]->GetPilot())
            pilots.push_back(pilot);
    bool medical = false;
    // One powered medical passive covers the whole squad, so all mechs are asked before any dead
    // mech's pilot is judged.
    for (Pawn* mech : mechs)
        medical = medical || (mech && mech->HasPoweredPassive("Passive_Medical"));
    for (Pawn* mech : mechs) {
        if (!mech)
            continue;
        if (!all && (mech->IsTechnoVek() || !mech->HasPilot()))
            continue;
        // A destroyed mech's pilot is listed when it lives on by the rule the end of a mission
        // keeps it by; asking only the medical passive and "Invulnerable" here left a pilot with
        // "Survive_Death" out of the game over's offer to carry on, though any mission's end keeps her.
        if (mech->IsDead() && !mech->GetPilot()->SurvivesMechLoss(medical))
            continue;
        pilots.push_back(mech->GetPilot());
    }
    return pilots;
}

// The slots are left out because their weapons are also on the selected mech and would be listed
// twice.
std::vector<std::shared_ptr<Skill>> ResearchControl::GetAllWeapons() const
{
    std::vector<std::shared_ptr<Skill>> weapons;
    for (size_t i = kFirstStored; i < items.size(); ++i)
        if (std::shared_ptr<Skill> weapon = items[i]->GetWeapon())
            weapons.push_back(weapon);
    for (Pawn* mech : mechs)
        if (mech)
            for (const auto& weapon : MechWeapons(mech))
                weapons.push_back(weapon);
    return weapons;
}

std::vector<std::string> ResearchControl::GetItemIds() const
{
    std::vector<std::string> ids;
    for (size_t i = kFirstStored; i < items.size(); ++i)
        ids.push_back(items[i]->GetId());
    for (Pawn* mech : mechs)
        if (mech)
            for (const std::string& id : mech->GetEquipmentIds())
                ids.push_back(id);
    return ids;
}

// Looks only at the storage; what the mechs carry does not count.
bool ResearchControl::HasStoredKind(int kind) const
{
    for (size_t i = kFirstStored; i < items.size(); ++i)
        if (!items[i]->IsEmpty() && items[i]->GetKind() == kind)
            return true;
    return false;
}

// --- save entries -----------------------------------------------------------------------------

void ResearchControl::SaveStorage(LuaWriter& w) const
{
    w.NewLine();
    // The size counts the three slots too, and the entries are named by their index in the full
    // list. Two stored items give a size of 5, with storage_3 and storage_4.
    w.AddInt("storage_size", static_cast<int>(items.size()));
    for (size_t i = kFirstStored; i < items.size(); ++i) {
        w.BeginTable("storage_" + std::to_string(i));
        items[i]->Save(w);
        w.EndTable();
    }
}

void ResearchControl::LoadStorage(const LuaTable& t)
{
    int n = t.GetInt("storage_size", 0);
    // The size comes from a file: it is capped by the stored entries actually present, so a
    // damaged value can neither hang the load nor make millions of empty items.
    int present = kFirstStored;
    for (const std::string& key : t.GetKeys("")) {
        // At most ten digits may follow the prefix, which keeps the conversion below from
        // overflowing. The key "storage_size" gets past this test and is dropped by the one for
        // digits.
        if (key.compare(0, 8, "storage_") != 0 || key.size() > 18)
            continue;
        const std::string digits = key.substr(8);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long long index = std::stoll(digits);
        // Staying below INT_MAX leaves room for the + 1.
        if (index >= kFirstStored && index < INT_MAX)
            present = std::max(present, static_cast<int>(index) + 1);
    }
    // With storage_3 and storage_4 present, a size of 1000000 is cut to 5 and the log speaks of 2
    // stored entries.
    if (n > present) {
        Log("Error: the stored size %d is larger than the %d stored entries; the rest is ignored\n", n,
            present - kFirstStored);
        n = present;
    }
    for (int i = kFirstStored; i < n; ++i) {
        while (static_cast<int>(items.size()) <= i) {
            items.push_back(std::make_unique<InventoryItem>(*lua));
            items.back()->small = true;
        }
        LuaTable entry = t.GetTable("storage_" + std::to_string(i));
        // A gap in the numbering is allowed: the item for a missing entry is still created but
        // nothing is loaded into it.
        if (entry.Exists())
            items[static_cast<size_t>(i)]->Load(entry);
    }
}
