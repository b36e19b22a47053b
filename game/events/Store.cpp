#include "game/events/Store.h"

#include <algorithm>

#include <SDL.h>

#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/InputCodes.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/core/GameOptions.h"
#include "platform/os/Log.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Cursor.h"
#include "game/board/BoardTypes.h"
#include "game/units/EffectApplier.h"
#include "game/hangar/ResearchControl.h"
#include "game/hud/BankMeter.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/ActiveLua.h"

namespace {

// Takes the very weapon or pilot object out of the squad (a mech's slot or the storage).
void RemoveFromSquad(ResearchControl& research, const std::shared_ptr<Skill>& weapon,
                     const std::shared_ptr<Pilot>& pilot)
{
    if (weapon)
        research.RemoveItem(weapon, nullptr);
    if (pilot)
        research.RemoveItem(nullptr, pilot);
}

// The storage slot (its index in the saved storage) that holds the very weapon or pilot object,
// -1 when none does.
int FindStorageSlot(const ResearchControl& research, const std::shared_ptr<Skill>& weapon,
                    const std::shared_ptr<Pilot>& pilot)
{
    for (size_t i = ResearchControl::kFirstStored; i < research.items.size(); ++i) {
        const InventoryItem& item = *research.items[i];
        if ((weapon && item.GetWeapon() == weapon) || (pilot && item.GetPilot() == pilot))
            return static_cast<int>(i);
    }
    return -1;
}

// Whether the squad still holds the object: in the storage or on a mech.
bool SquadHolds(const ResearchControl& research, const std::shared_ptr<Skill>& weapon,
                const std::shared_ptr<Pilot>& pilot)
{
    if (FindStorageSlot(research, weapon, pilot) >= 0)
        return true;
    if (weapon)
        for (const std::shared_ptr<Skill>& w : research.GetAllWeapons())
            if (w == weapon)
                return true;
    if (pilot)
        for (const std::shared_ptr<Pilot>& p : research.GetStoredPilots(true))
            if (p == pilot)
                return true;
    return false;
}

// Notes in a sale record which mech held the sold item (and a weapon's slot on it), so that an
// undo can put it back there.
void NoteWhereSold(const ResearchControl& research, StoreItem& record)
{
    for (size_t m = 0; m < research.mechs.size(); ++m) {
        const Pawn* mech = research.mechs[m];
        if (!mech)
            continue;
        if (record.soldPilot && mech->HasPilot() && mech->GetPilot() == record.soldPilot) {
            record.soldFromMech = static_cast<int>(m);
            record.soldPilotPower = record.soldPilot->GetPowerSlots();
            return;
        }
        if (record.soldWeapon) {
            const std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(false);
            for (size_t i = 1; i < weapons.size(); ++i)
                if (weapons[i] == record.soldWeapon) {
                    record.soldFromMech = static_cast<int>(m);
                    record.soldFromSlot = static_cast<int>(i) - 1;
                    record.soldWeaponPower = {record.soldWeapon->GetPowerSlots(),
                                              record.soldWeapon->GetUpgradeSlots(0),
                                              record.soldWeapon->GetUpgradeSlots(1)};
                    return;
                }
        }
    }
}

// A saved sale record's pilot power, kept only when it is a list the pilot can hold: one slot per
// core its ability needs, each a kind of power. Anything else (a damaged or hostile save) is
// dropped with a line in the log, and the undo seats the pilot unpowered.
PowerSlotList ReadSoldPilotPower(const std::vector<int>& slots, const Pilot& pilot)
{
    PowerSlotList list;
    const bool kinds =
        std::all_of(slots.begin(), slots.end(), [](int s) { return s >= POWER_OFF && s <= POWER_UNDO; });
    if (!kinds || slots.size() != pilot.GetPowerSlots().slots.size()) {
        Log("Error: the store's sale record holds a pilot power list the pilot %s cannot hold; it is dropped\n",
            pilot.GetId().c_str());
        return list;
    }
    list.slots = slots;
    return list;
}

// The save keys of a weapon sale record's power: the weapon's own, then its two upgrades'.
const char* const kSoldWeaponPowerKeys[3] = {"sold_weapon_power", "sold_weapon_mod1", "sold_weapon_mod2"};

// A saved power list of a sold weapon, kept only when every entry is a kind of power; a damaged or
// hostile one is dropped with a line in the log, and the undo brings that part back unpowered.
PowerSlotList ReadSoldWeaponPower(const LuaTable& sub, const char* key, const std::string& weapon)
{
    PowerSlotList list;
    if (!sub.IsTrue(key))
        return list;
    const std::vector<int> slots = sub.GetIntList(key);
    if (!std::all_of(slots.begin(), slots.end(), [](int s) { return s >= POWER_OFF && s <= POWER_UNDO; })) {
        Log("Error: the store's sale record holds a power list \"%s\" the weapon %s cannot hold; it is dropped\n",
            key, weapon.c_str());
        return list;
    }
    list.slots = slots;
    return list;
}

// Powers a weapon just put back on a mech as its sale record kept it, from what the reactor has
// free now. The kinds it was paid with come first; when they are gone (a battle made this visit's
// cores final, a reload, a level-up), the same number of cores is paid from any free power. What
// was spent on something else since the sale stays there, so nothing is paid twice.
void RepowerSoldWeapon(Pawn& mech, Skill& weapon, const std::array<PowerSlotList, 3>& kept)
{
    Reactor& reactor = mech.GetReactor();
    for (int k = 0; k < 3; ++k) {
        if (!kept[static_cast<size_t>(k)].IsPowered())
            continue;
        // An upgrade works only on a weapon that works.
        if (k > 0 && !weapon.GetPowerSlots().IsPowered() && weapon.GetPowerCost() != 0)
            break;
        if (k > 0 && !weapon.IsUpgradeIndex(k - 1))
            break;
        PowerSlotList now = k == 0 ? weapon.GetPowerSlots() : weapon.GetUpgradeSlots(k - 1);
        const PowerSlotList& want = kept[static_cast<size_t>(k)];
        if (now.slots.empty())
            continue;
        // The pips that were on when sold, and no more: a list powered in part comes back in part.
        const int on = static_cast<int>(std::count_if(want.slots.begin(), want.slots.end(),
                                                       [](int kind) { return kind != POWER_OFF; }));
        if (want.slots.size() == now.slots.size() && reactor.CanAfford(want)) {
            now.slots = want.slots;
        } else if (reactor.GetFreePower() >= on) {
            const std::vector<int> paid = reactor.Spend(on);
            for (size_t i = 0; i < now.slots.size(); ++i)
                now.slots[i] = i < paid.size() ? paid[i] : POWER_OFF;
        } else {
            Log("Store: the reactor of %s has too little power free to power %s again\n",
                mech.GetMechName().c_str(), weapon.GetId().c_str());
            break;
        }
        if (k == 0)
            weapon.SetPowerSlots(now);
        else
            weapon.SetUpgradeSlots(k - 1, now);
    }
}

// Puts a sold item back on the mech it was sold from, when that mech is still there and its place
// is free; answers false when it must go to the storage instead.
bool PutBackOnMech(ResearchControl& research, const StoreItem& record)
{
    if (record.soldFromMech < 0 || record.soldFromMech >= static_cast<int>(research.mechs.size()))
        return false;
    Pawn* mech = research.mechs[static_cast<size_t>(record.soldFromMech)];
    if (!mech)
        return false;
    if (record.soldPilot) {
        if (mech->HasPilot() || mech->IsTechnoVek())
            return false;
        // The sale refunded the power the pilot's ability drew to this mech's reactor: seated
        // without it, the pilot would fly with the ability off after an undo that promises the
        // mech as it was. The mech's power update keeps the list only where the reactor still has
        // that power free; what was spent on something else since stays there.
        if (record.soldPilotPower.IsPowered())
            record.soldPilot->SetPowerSlots(record.soldPilotPower);
        mech->SetPilot(record.soldPilot);
    } else if (record.soldWeapon) {
        std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(false);
        if (!weapons.empty())
            weapons.erase(weapons.begin());
        if (weapons.size() >= 2)
            return false;
        const size_t at = std::min(static_cast<size_t>(std::max(record.soldFromSlot, 0)), weapons.size());
        weapons.insert(weapons.begin() + static_cast<std::ptrdiff_t>(at), record.soldWeapon);
        // The weapon still names the kinds of power it was paid with, and the mech's power update
        // pays weapons before its other upgrades: left so, it would take a core spent elsewhere
        // since the sale, or lose its power where a battle made this visit's cores final. It goes
        // on unpowered and is paid from what is free afterwards.
        record.soldWeapon->ClearPower();
        mech->ReplaceWeapons(weapons[0], weapons.size() > 1 ? weapons[1] : nullptr);
        mech->UpdatePower();
        RepowerSoldWeapon(*mech, *record.soldWeapon, record.soldWeaponPower);
    } else {
        return false;
    }
    mech->UpdatePower();
    // The upgrade screen's mech slots mirror the mech it shows; they must see the item again, or
    // the screen's next change would write the empty slot back onto the mech.
    if (research.selectedMech == mech)
        research.SelectMech(record.soldFromMech);
    return true;
}


float s_marqueePhase = 0.0f;

// Where a press of the d-pad left the controller's cursor, as the player sees it: a tester reads it.
void LogStoreCursor(int list, int index)
{
    static const char* const kLists[] = {"the stock", "the weapons for sale", "the pilots for sale"};
    Log("Store: the cursor stands on %s, entry %d\n", kLists[std::clamp(list, 0, 2)], index);
}

// What a purchase is called in the log: the weapon's or pilot's id, or the kind of goods. Its
// summary line read as a price ("Cores +1    Reputation -3"), not as what was bought.
std::string StoreGoodsName(const Effect& e)
{
    if (!e.weapon.empty())
        return "weapon " + e.weapon;
    if (!e.pilot.empty())
        return "pilot " + e.pilot;
    if (e.cores != 0)
        return std::to_string(e.cores) + (e.cores == 1 ? " reactor core" : " reactor cores");
    if (e.power != 0)
        return std::to_string(e.power) + " grid power";
    return "nothing";
}

}  // namespace

void UpdateStoreMarquee()
{
    // The label's width sets the speed, so that a long label swings as fast as a short one.
    const std::string label = GetText("Store_Equipped");
    const float width = GetTextSize(FontControl::GetFont(FONT_BOLD), 1000, FONT_BOLD, label).x;
    s_marqueePhase += g_fFrameDelta * 0.0625f * 10.0f / std::max(1.0f, width);
    s_marqueePhase -= static_cast<float>(static_cast<int>(s_marqueePhase));
}

float GetStoreMarqueePhase() { return s_marqueePhase; }

CorpStore::CorpStore(ActiveLua& env) : lua(&env)
{
    silent = true;
    arrows = {&weaponsLeft, &weaponsRight, &pilotsLeft, &pilotsRight};
}

// ---------------------------------------------------------------- stock, buying, selling

void CorpStore::RollStock(int n)
{
    islandStoreCount = n;
    undoList.clear();
    stock.clear();
    hoveredItem = nullptr;
    touchItem = nullptr;
    const int weapons = std::min(n + 2, 4);
    for (int i = 0; i < weapons; ++i) {
        Effect e;
        e.weapon = "random";
        AchievementRules achievements;
        e.ResolveDrops(*lua, 1, achievements);
        e.money = -2;
        stock.emplace_back(*lua, e);
    }
    for (int i = 0; i < 4 - weapons; ++i) {
        Effect e;
        e.stock = 0;
        stock.emplace_back(*lua, e);
    }
    Effect core;
    core.cores = 1;
    core.money = -3;
    core.stock = -1;
    stock.emplace_back(*lua, core);
    Effect power;
    power.power = 1;
    power.money = -1;
    power.stock = -1;
    stock.emplace_back(*lua, power);
}

void CorpStore::Refresh()
{
    // The sale rows are rebuilt: a reference into them would dangle, one into the stock stays.
    auto inStock = [this](const StoreItem* item) {
        return item && !stock.empty() && item >= &stock.front() && item <= &stock.back();
    };
    if (!inStock(hoveredItem))
        hoveredItem = nullptr;
    if (!inStock(touchItem))
        touchItem = nullptr;
    pilotsForSale.clear();
    weaponsForSale.clear();
    if (research) {
        for (const std::shared_ptr<Pilot>& p : research->GetStoredPilots(false))
            pilotsForSale.emplace_back(*lua, p);
        for (const std::shared_ptr<Skill>& w : research->GetSellableWeapons())
            weaponsForSale.emplace_back(*lua, w);
    }
    if (weaponPage != 0 && weaponPage >= static_cast<int>(weaponsForSale.size()))
        weaponPage = std::max(0, weaponPage - 6);
    if (pilotPage != 0 && pilotPage >= static_cast<int>(pilotsForSale.size()))
        pilotPage = std::max(0, pilotPage - 6);
    ClampGamepadCursor(-1);
}

StoreItem CorpStore::MakePurchaseRecord(const StoreItem& item) const
{
    StoreItem record = item;
    Effect& e = record.effect;
    e.money = item.GetPrice();
    e.cores = -item.effect.cores;
    const int p = GetDifficulty() == 3 ? item.effect.power * 2 : item.effect.power;
    int overflow = 0;
    int topUp = 0;
    if (EffectApplier* applier = GetCurrentApplier(); applier && p > 0) {
        overflow = applier->GetPowerOverflow(p);
        ValueBar bar = applier->GetPower();
        topUp = std::clamp(bar.max - bar.value, 0, p);
    }
    // The refund takes back exactly what the purchase gave: the part that filled the grid and the
    // overpower that the surplus bought, each on its own.
    e.grid = -overflow;
    e.powerUndo = -p;
    e.power = -topUp;
    return record;
}

void CorpStore::Transact(StoreItem* item)
{
    if (!item)
        return;
    if (item->soldWeapon) {
        StoreItem record = *item;
        record.effect.money = -1;
        if (research)
            NoteWhereSold(*research, record);
        undoList.push_back(record);
        if (research)
            RemoveFromSquad(*research, item->soldWeapon, nullptr);
        if (bank)
            bank->AddReputation(1);
        Log("Store: sold weapon %s for 1; reputation %d\n", item->soldWeapon->GetId().c_str(), bank ? bank->reputation : 0);
        Refresh();
        PlaySound("/ui/map/sell");
        runChanged = true;
        return;
    }
    if (item->soldPilot) {
        const int value = item->GetSaleValue();
        StoreItem record = *item;
        record.effect.money = -value;
        if (research)
            NoteWhereSold(*research, record);
        undoList.push_back(record);
        if (research)
            RemoveFromSquad(*research, nullptr, item->soldPilot);
        if (bank)
            bank->AddReputation(value);
        Log("Store: sold pilot %s for %d; reputation %d\n", item->soldPilot->GetName().c_str(), value,
            bank ? bank->reputation : 0);
        Refresh();
        PlaySound("/ui/map/sell");
        runChanged = true;
        return;
    }
    const int reputation = bank ? bank->reputation : 0;
    if (item->effect.stock == 0 || reputation < item->GetPrice() || item->effect.IsPowerWasted())
        return;
    undoList.push_back(MakePurchaseRecord(*item));
    BuyItem(item);
    runChanged = true;
    Log("Store: bought %s for %d; reputation %d\n", StoreGoodsName(item->effect).c_str(), item->GetPrice(),
        bank ? bank->reputation : 0);
}

void CorpStore::BuyItem(StoreItem* item)
{
    const int price = item->GetPrice();
    if (EffectApplier* applier = GetCurrentApplier())
        applier->ApplyEffect(item->effect);
    if (item->effect.stock > 0)
        --item->effect.stock;
    PlaySound("/ui/map/buy");
    if (Profile* profile = GetProfile("")) {
        profile->UpdateTracker("Global_Meta_Reputation", price, 0);
        profile->UpdateTracker("Random_2", 1, 0);
    }
    Refresh();
}

void CorpStore::RemoveBoughtGoods(const StoreItem& record)
{
    if (!research)
        return;
    const Effect& e = record.effect;
    // The very object that was bought leaves the squad; a duplicate the squad owned before stays.
    if ((e.weaponObject || e.pilotObject) && SquadHolds(*research, e.weaponObject, e.pilotObject)) {
        RemoveFromSquad(*research, e.weaponObject, e.pilotObject);
        return;
    }
    // Without the object (it left the squad since), one stored item of that id goes back, the
    // newest; an empty id takes nothing.
    for (size_t i = research->items.size(); i-- > ResearchControl::kFirstStored;) {
        InventoryItem& item = *research->items[i];
        if ((!e.weapon.empty() && item.GetWeapon() && item.GetWeapon()->GetId() == e.weapon) ||
            (!e.pilot.empty() && item.GetPilot() && item.GetPilot()->GetId() == e.pilot)) {
            item.TakeEntry();
            return;
        }
    }
    if (!e.weapon.empty() || !e.pilot.empty())
        Log("Store: the bought %s is no longer in the storage; nothing taken back\n",
            (e.weapon.empty() ? e.pilot : e.weapon).c_str());
}

void CorpStore::Undo()
{
    if (undoList.empty())
        return;
    runChanged = true;
    Profile* profile = GetProfile("");
    for (auto it = undoList.rbegin(); it != undoList.rend(); ++it) {
        StoreItem& record = *it;
        if (record.effect.money < 0) {
            // A weapon or pilot sold off a mech goes back onto that mech (its slot, its seat) while
            // the place is free: put into the storage, it would leave the mech without a weapon or
            // a pilot after an undo that promises the run as it was before the sale.
            if (research && !PutBackOnMech(*research, record)) {
                if (record.soldPilot)
                    research->AddToStorage(nullptr, record.soldPilot);
                if (record.soldWeapon)
                    research->AddToStorage(record.soldWeapon, nullptr);
            }
            if (bank)
                bank->AddReputation(record.effect.money);
            continue;
        }
        if (!record.effect.weapon.empty() || !record.effect.pilot.empty() || record.effect.weaponObject ||
            record.effect.pilotObject) {
            auto slot = std::find_if(stock.begin(), stock.end(), [](const StoreItem& s) { return s.effect.stock == 0; });
            if (slot != stock.end()) {
                *slot = record;
                slot->effect.money = -record.effect.money;
                slot->effect.cores = -record.effect.cores;
                slot->effect.power = 0;
                slot->effect.grid = 0;
                slot->effect.powerUndo = 0;
                slot->effect.stock = 1;
            }
            RemoveBoughtGoods(record);
            if (bank)
                bank->AddReputation(record.effect.money);
            if (record.effect.weaponObject)
                record.effect.weaponObject->ClearPower();
            if (record.effect.pilotObject) {
                PowerSlotList none = record.effect.pilotObject->GetPowerSlots();
                for (int& v : none.slots)
                    v = 0;
                record.effect.pilotObject->SetPowerSlots(none);
            }
        } else {
            if (record.effect.powerUndo < 0 && profile)
                profile->UpdateTracker("Global_Island_Power", record.effect.powerUndo, 0);
            if (EffectApplier* applier = GetCurrentApplier())
                applier->ApplyEffect(record.effect);
        }
        if (profile)
            profile->UpdateTracker("Global_Meta_Reputation", -record.effect.money, 0);
    }
    Log("Store: %d actions undone; reputation %d\n", static_cast<int>(undoList.size()), bank ? bank->reputation : 0);
    undoList.clear();
    Refresh();
    PlaySound("/ui/map/sell");
}

// ---------------------------------------------------------------- save entries

void CorpStore::Save(LuaWriter& w) const
{
    w.BeginTable("CorpStore");
    for (const StoreItem& item : stock)
        w.AddField("", item.effect.Serialize());
    w.EndTable();
    w.AddInt("island_store_count", islandStoreCount);
    w.AddInt("store_undo_size", static_cast<int>(undoList.size()));
    for (size_t i = 0; i < undoList.size(); ++i) {
        const StoreItem& record = undoList[i];
        w.BeginTable("store_undo_" + std::to_string(i));
        if (record.soldPilot) {
            w.BeginTable("Pilot");
            record.soldPilot->Save(w);
            w.EndTable();
        } else if (record.soldWeapon) {
            w.AddString("Weapon", record.soldWeapon->GetId());
        }
        if (record.soldFromMech >= 0) {
            w.AddInt("sold_from_mech", record.soldFromMech);
            w.AddInt("sold_from_slot", record.soldFromSlot);
        }
        if (record.soldPilot && record.soldPilotPower.IsPowered())
            w.AddIntArray("sold_pilot_power", record.soldPilotPower.slots);
        if (!record.soldPilot && record.soldWeapon && record.soldFromMech >= 0)
            for (size_t k = 0; k < 3; ++k)
                if (record.soldWeaponPower[k].IsPowered())
                    w.AddIntArray(kSoldWeaponPowerKeys[k], record.soldWeaponPower[k].slots);
        w.AddField("Effect", record.effect.Serialize());
        // Which stored item the purchase brought, so that undo after a load takes back that one.
        if (research && (record.effect.weaponObject || record.effect.pilotObject)) {
            const int slot = FindStorageSlot(*research, record.effect.weaponObject, record.effect.pilotObject);
            if (slot >= 0)
                w.AddInt("storage_slot", slot);
        }
        w.EndTable();
    }
}

void CorpStore::Load(const LuaTable& t)
{
    // A load into a store that holds records replaces them: reading a save twice never doubles
    // the undo list.
    undoList.clear();
    stock.clear();
    hoveredItem = nullptr;
    touchItem = nullptr;
    for (Effect e : t.GetEffectList("CorpStore")) {
        if (!e.NamesKnownContent(*lua, "store"))
            continue;
        AchievementRules achievements;
        e.ResolveDrops(*lua, 1, achievements);
        stock.emplace_back(*lua, e);
    }
    islandStoreCount = t.GetInt("island_store_count", 0);
    // A run saved before its first island has an empty stock and keeps it; a missing or short
    // list is rolled afresh.
    const bool neverStocked = t.GetTable("CorpStore").Exists() && stock.empty();
    if (stock.size() < 6 && !neverStocked)
        RollStock(islandStoreCount);
    const int m = t.GetInt("store_undo_size", 0);
    for (int i = 0; i < m; ++i) {
        LuaTable sub = t.GetTable("store_undo_" + std::to_string(i));
        StoreItem record(*lua, sub.Get<Effect>("Effect", Effect()));
        if (sub.IsTrue("Weapon")) {
            record.soldWeapon = std::make_shared<Skill>(*lua, nullptr, TEAM_PLAYER, sub.GetString("Weapon", ""));
        } else if (sub.IsTrue("Pilot")) {
            LuaTable pilot = sub.GetTable("Pilot");
            record.soldPilot = std::make_shared<Pilot>(*lua, pilot.GetString("id", "Pilot_Soldier"));
            record.soldPilot->Load(pilot);
        }
        if (record.soldWeapon || record.soldPilot) {
            record.soldFromMech = sub.GetInt("sold_from_mech", -1);
            record.soldFromSlot = sub.GetInt("sold_from_slot", -1);
        }
        if (record.soldWeapon && !record.soldPilot && record.soldFromMech >= 0)
            for (size_t k = 0; k < 3; ++k)
                record.soldWeaponPower[k] =
                    ReadSoldWeaponPower(sub, kSoldWeaponPowerKeys[k], record.soldWeapon->GetId());
        if (record.soldPilot && sub.IsTrue("sold_pilot_power"))
            record.soldPilotPower = ReadSoldPilotPower(sub.GetIntList("sold_pilot_power"), *record.soldPilot);
        const int slot = sub.GetInt("storage_slot", -1);
        if (research && slot >= ResearchControl::kFirstStored && slot < static_cast<int>(research->items.size())) {
            const InventoryItem& stored = *research->items[static_cast<size_t>(slot)];
            if (stored.GetWeapon() && stored.GetWeapon()->GetId() == record.effect.weapon)
                record.effect.weaponObject = stored.GetWeapon();
            else if (stored.GetPilot() && stored.GetPilot()->GetId() == record.effect.pilot)
                record.effect.pilotObject = stored.GetPilot();
        }
        undoList.push_back(record);
    }
}

// ---------------------------------------------------------------- window and input

void CorpStore::Open()
{
    openTimer.duration = 0.35f;
    openTimer.loop = false;
    openTimer.Start(0.0f);
    FocusWindow::Open();
    Log("Store: opened\n");
    pilotPage = 0;
    weaponPage = 0;
    Refresh();
    PlaySound("/ui/map/window_open");
}

void CorpStore::Close()
{
    if (openTimer.IsRunning() && openTimer.reverse)
        return;
    PlaySound("/ui/map/window_close");
    openTimer.StartReverse(-1.0f);
    Log("Store: closed\n");
}

float CorpStore::GetAlpha() const
{
    if (!openTimer.IsRunning())
        return 1.0f;
    return std::min(openTimer.GetProgress() / 0.65f, 1.0f);
}

void CorpStore::Update()
{
    // The window grows open and shuts here, once a frame: the drawing only reads the timer and the
    // places laid out below, so that it may run twice in a frame and change nothing.
    openTimer.Update();
    if (openTimer.reverse && !openTimer.IsRunning()) {
        openTimer.reverse = false;
        FocusWindow::Close();
        return;
    }
    if (!IsTouch() && touchItem) {
        touchItem = nullptr;
        hoveredItem = nullptr;
    }
    if (confirmBox.open) {
        // The answer acts on the entry the question shows (the store asks only about its own
        // entries). Taken by the input mode of the answer, a question asked with the mouse and
        // answered with the controller would buy the cursor's entry instead of selling the weapon
        // or pilot the player was asked about.
        StoreItem* item = static_cast<StoreItem*>(confirmBox.storeItem);
        if (confirmBox.answer == ConfirmBox::ANSWER_YES) {
            Transact(item);
            confirmBox.Close();
        } else if (confirmBox.answer == ConfirmBox::ANSWER_NO) {
            confirmBox.Close();
        }
    }
    weaponsLeft.SetEnabled(weaponPage != 0);
    weaponsRight.SetEnabled(weaponPage + 6 < static_cast<int>(weaponsForSale.size()));
    pilotsLeft.SetEnabled(pilotPage != 0);
    pilotsRight.SetEnabled(pilotPage + 6 < static_cast<int>(pilotsForSale.size()));
    LayOut();
}

void CorpStore::MouseMove(int x, int y)
{
    if (confirmBox.open) {
        confirmBox.MouseMove(x, y);
        return;
    }
    touchActionButton.MouseMove(x, y, false);
    touchCancelButton.MouseMove(x, y, false);
    if (touchItem) {
        touchItem->UpdateHover(x, y);
        return;
    }
    leaveButton.MouseMove(x, y, false);
    undoButton.MouseMove(x, y, false);
    hoveredItem = nullptr;
    for (StoreItem& item : stock)
        if (item.UpdateHover(x, y))
            hoveredItem = &item;
    for (Button* arrow : arrows)
        arrow->MouseMove(x, y, false);
    for (int i = pilotPage; i < pilotPage + 6 && i < static_cast<int>(pilotsForSale.size()); ++i)
        if (pilotsForSale[static_cast<size_t>(i)].UpdateHover(x, y))
            hoveredItem = &pilotsForSale[static_cast<size_t>(i)];
    for (int i = weaponPage; i < weaponPage + 6 && i < static_cast<int>(weaponsForSale.size()); ++i)
        if (weaponsForSale[static_cast<size_t>(i)].UpdateHover(x, y))
            hoveredItem = &weaponsForSale[static_cast<size_t>(i)];
}

void CorpStore::Confirm()
{
    StoreItem* item = IsGamepad() ? GetGamepadItem() : hoveredItem;
    if (IsTouch()) {
        if (!touchItem) {
            touchItem = hoveredItem;
            ResetMousePosition();
            return;
        }
        Point p = GetMousePosition();
        // The action button acts on its release (TakeTouchAction).
        if (touchActionButton.IsHovered())
            return;
        const Rect2D& t = touchTooltipRect;
        const Rect2D a = touchActionButton.GetRect();
        const bool inTip = p.x > t.x && p.x < t.x + t.w && p.y > t.y && p.y < t.y + t.h;
        const bool inAction = p.x > a.x && p.x < a.x + a.w && p.y > a.y && p.y < a.y + a.h;
        if (touchItem->hovered || touchItem->selected || inTip || inAction)
            return;
        touchItem = nullptr;
        hoveredItem = nullptr;
        PlaySound("/ui/map/window_close");
        ResetMousePosition();
        return;
    }
    if (!item)
        return;
    if (item->soldPilot) {
        confirmBox.AskStoreItem(item, "SellPilot_Confirm");
    } else if (item->soldWeapon) {
        confirmBox.AskStoreItem(item, "SellWeapon_Confirm");
    } else {
        const int reputation = bank ? bank->reputation : 0;
        if (item->effect.stock != 0 && reputation >= item->GetPrice() && !item->effect.IsPowerWasted()) {
            if (IsGamepad())
                confirmBox.AskStoreItem(item, "Buy_Confirm");
            else
                Transact(item);
        }
    }
    infoHeld = false;
}

void CorpStore::Key(int action, int key)
{
    if (confirmBox.open) {
        confirmBox.Key(action, key);
        return;
    }
    if (action == INPUT_PRESSED && (key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !openTimer.IsRunning())
        Close();
}

namespace {
// Buys or sells the tapped item: its action button was clicked.
void TakeTouchAction(CorpStore& store)
{
    store.Transact(store.touchItem);
    if (store.touchItem && store.touchItem->effect.stock != -1) {
        store.touchItem = nullptr;
        store.hoveredItem = nullptr;
    }
}
}  // namespace

void CorpStore::MouseButton(int action, int button)
{
    if (button != MOUSE_LEFT || openTimer.IsRunning())
        return;
    if (confirmBox.open) {
        confirmBox.MouseButton(action, button);
        return;
    }
    // The buttons act on the release over the button that was pressed; the goods and a press
    // beside the panels act on the press.
    enum { LEAVE, UNDO, WEAPONS_RIGHT, WEAPONS_LEFT, PILOTS_RIGHT, PILOTS_LEFT, TOUCH_ACTION };
    const int hit = FeedMouseButtons(
        {&leaveButton, &undoButton, &weaponsRight, &weaponsLeft, &pilotsRight, &pilotsLeft, &touchActionButton}, action,
        button);
    if (action == INPUT_RELEASED) {
        switch (hit) {
        case LEAVE: Close(); break;
        case UNDO: Undo(); break;
        case WEAPONS_RIGHT: weaponPage += 6; break;
        case WEAPONS_LEFT: weaponPage = std::max(0, weaponPage - 6); break;
        case PILOTS_RIGHT: pilotPage += 6; break;
        case PILOTS_LEFT: pilotPage = std::max(0, pilotPage - 6); break;
        case TOUCH_ACTION:
            if (IsTouch() && touchItem)
                TakeTouchAction(*this);
            break;
        default: break;
        }
        return;
    }
    if (action != INPUT_PRESSED || leaveButton.IsHovered() || undoButton.IsHovered())
        return;
    Point p = GetMousePosition();
    auto inside = [&](const Rect2D& r) { return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h; };
    if (!IsGamepad() && !touchItem && !inside(buyPanel) && !inside(sellPanel)) {
        Close();
        return;
    }
    Confirm();
}

StoreItem* CorpStore::GetGamepadItem()
{
    if (!IsGamepad())
        return nullptr;
    std::vector<StoreItem>& list = cursorList == 0 ? stock : cursorList == 1 ? weaponsForSale : pilotsForSale;
    if (cursorIndex < 0 || cursorIndex >= static_cast<int>(list.size()))
        return nullptr;
    return &list[static_cast<size_t>(cursorIndex)];
}

bool CorpStore::HasEntries(int list) const
{
    if (list == 0)
        return true;
    if (list == 1)
        return !weaponsForSale.empty();
    if (list == 2)
        return !pilotsForSale.empty();
    return false;
}

void CorpStore::ClampGamepadCursor(int column)
{
    if (!IsGamepad())
        return;
    cursorList = std::min(cursorList, 2);
    while (cursorList >= 1 && !HasEntries(cursorList))
        --cursorList;
    if (cursorList >= 1) {
        const int count = static_cast<int>(cursorList == 1 ? weaponsForSale.size() : pilotsForSale.size());
        int& page = cursorList == 1 ? weaponPage : pilotPage;
        if (column >= 0)
            cursorIndex = column + page;
        cursorIndex = std::clamp(cursorIndex, 0, count - 1);
        if (cursorIndex >= page + 6)
            ++page;
        if (cursorIndex < page)
            --page;
        return;
    }
    const int count = static_cast<int>(stock.size());
    if (count == 0)
        return;
    cursorIndex = std::clamp(cursorIndex, 0, count - 1);
    while (cursorIndex < count - 1 && stock[static_cast<size_t>(cursorIndex)].effect.stock == 0)
        ++cursorIndex;
}

void CorpStore::GamepadInput(int action, int button)
{
    if (confirmBox.open) {
        confirmBox.ControllerButton(action, button);
        return;
    }
    if (button == 9)
        infoHeld = action == 1;
    if (action != 1)
        return;
    switch (button) {
    case 0: Confirm(); return;
    case 1: Close(); return;
    case 10: Undo(); return;
    case 19:
    case 20: {
        int column = cursorIndex - (cursorList == 1 ? weaponPage : cursorList == 2 ? pilotPage : 0);
        int list = cursorList;
        const int step = button == 19 ? -1 : 1;
        do {
            list += step;
        } while (list >= 1 && list <= 2 && !HasEntries(list));
        if (list >= 0 && list <= 2 && HasEntries(list)) {
            cursorList = list;
            ClampGamepadCursor(column);
        }
        LogStoreCursor(cursorList, cursorIndex);
        return;
    }
    case 21:
    case 22: {
        const int step = button == 21 ? -1 : 1;
        cursorIndex += step;
        if (cursorList == 0)
            while (cursorIndex >= 0 && cursorIndex < static_cast<int>(stock.size()) &&
                   stock[static_cast<size_t>(cursorIndex)].effect.stock == 0)
                cursorIndex += step;
        ClampGamepadCursor(-1);
        LogStoreCursor(cursorList, cursorIndex);
        return;
    }
    default: return;
    }
}
