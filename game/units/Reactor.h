#pragma once
// A mech's reactor and the power slot lists that draw from it. Every weapon, weapon upgrade, move
// and health upgrade and pilot ability keeps one slot per core it needs; the reactor counts what
// is available and what is spent of each kind of power.
#include <vector>

struct GL_Color;

class LuaEnv;
class LuaWriter;
class LuaTable;

// Slot states.
constexpr int POWER_OFF = 0;
constexpr int POWER_NORMAL = 1;
constexpr int POWER_BONUS = 2;
constexpr int POWER_UNDO = 3;  // placed in the open upgrade screen, not yet confirmed

// One int per core and one flag (for a weapon's own list: its class does not fit the mech).
struct PowerSlots {
    std::vector<int> slots;
    bool flag = false;

    // The item counts as powered: the list is not empty and its first slot is not off.
    bool IsFirstSlotOn() const { return !slots.empty() && slots.front() != POWER_OFF; }
    // The name the upgrade screen and the units use for the same test.
    bool IsPowered() const { return IsFirstSlotOn(); }
    // Every slot off; the flag stays.
    void Clear();
    // Every pending slot becomes a normal one.
    void Commit();
    // Takes the entries (not the flag) of another list.
    void Fill(const PowerSlots& other) { slots = other.slots; }
    bool operator==(const PowerSlots& o) const { return slots == o.slots && flag == o.flag; }

    // One core picture per slot in a row centred on x: a normal row shows each slot's state, a
    // small row only the cost (every slot drawn off). The tint colours the off pictures.
    void DrawRow(bool small, int x, int y, const GL_Color& tint) const;
    // The outline picture over every slot position of a normal row.
    void DrawOutlines(int x, int y, const GL_Color& colour) const;
};
// The name the unit code uses for the same list.
using PowerSlotList = PowerSlots;

// n slots, all off, flag cleared.
PowerSlotList ZeroIntList(int n);

struct Reactor {
    int iNormalPower = 0;
    int iUsedPower = 0;
    int iBonusPower = 0;
    int iUsedBonus = 0;
    int iUndoPower = 0;
    int iUsedUndo = 0;

    // Pays a list from the available power when every kind suffices; false (and nothing changed)
    // otherwise, and for an empty or switched-off list.
    bool CanAfford(const PowerSlotList& list);
    // Takes n slots from the available power, normal first, then undo, then bonus; a slot that
    // cannot be paid is off.
    std::vector<int> Spend(int n);
    // Takes power back that an item held outside the pool (a pilot leaving the mech): each slot
    // goes back to the available power of its kind and leaves the spent count.
    void Refund(const PowerSlotList& power);
    // Takes every slot of the list from the kind it names again (the inverse of Refund); the
    // caller has checked that the pool can pay it.
    void Respend(const PowerSlotList& power);
    // Takes up to n undo cores out of the record (free ones first, then used ones) and answers how
    // many it took. What used undo power paid for stays on: the unit rebuilds its pool after this.
    int RemoveUndo(int n);
    // free = normal + bonus + undo power (what Spend can hand out).
    int GetFreePower() const { return iNormalPower + iBonusPower + iUndoPower; }
    // The cores in the mech: bonus power is no core.
    int GetCoreCount() const { return iNormalPower + iUsedPower + iUndoPower + iUsedUndo; }
    bool HasUndoPower() const { return iUndoPower != 0 || iUsedUndo != 0; }
    // The reactor as a column of pips with its top-left at (x, y): free power lit, power in use
    // dimmed, and a dash where the mech has no core.
    void DrawPips(LuaEnv& lua, int x, int y, bool selected) const;

    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The saved fields, in the order of the file; each reads back as 0 when missing.
    template <class V>
    void VisitFields(V& v)
    {
        v("iNormalPower", iNormalPower);
        v("iUsedPower", iUsedPower);
        v("iBonusPower", iBonusPower);
        v("iUsedBonus", iUsedBonus);
        v("iUndoPower", iUndoPower);
        v("iUsedUndo", iUsedUndo);
    }
};
