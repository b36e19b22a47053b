#include "game/units/Reactor.h"

#include <algorithm>
#include <utility>

#include "engine/core/GL_Color.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "game/units/ActiveLua.h"

void PowerSlotList::Clear() { std::fill(slots.begin(), slots.end(), POWER_OFF); }

void PowerSlotList::Commit()
{
    for (int& slot : slots)
        if (slot == POWER_UNDO)
            slot = POWER_NORMAL;
}

PowerSlotList ZeroIntList(int n)
{
    PowerSlotList list;
    list.slots.assign(static_cast<size_t>(std::max(n, 0)), POWER_OFF);
    return list;
}

bool Reactor::CanAfford(const PowerSlotList& list)
{
    if (!list.IsPowered())
        return false;
    int normal = 0, bonus = 0, undo = 0;
    for (int slot : list.slots) {
        if (slot == POWER_NORMAL)
            ++normal;
        else if (slot == POWER_BONUS)
            ++bonus;
        else if (slot == POWER_UNDO)
            ++undo;
    }
    if (normal > iNormalPower || bonus > iBonusPower || undo > iUndoPower)
        return false;
    iNormalPower -= normal;
    iUsedPower += normal;
    iBonusPower -= bonus;
    iUsedBonus += bonus;
    iUndoPower -= undo;
    iUsedUndo += undo;
    return true;
}

std::vector<int> Reactor::Spend(int n)
{
    std::vector<int> kinds;
    for (int i = 0; i < n; ++i) {
        if (iNormalPower > 0) {
            --iNormalPower;
            ++iUsedPower;
            kinds.push_back(POWER_NORMAL);
        } else if (iUndoPower > 0) {
            --iUndoPower;
            ++iUsedUndo;
            kinds.push_back(POWER_UNDO);
        } else if (iBonusPower > 0) {
            --iBonusPower;
            ++iUsedBonus;
            kinds.push_back(POWER_BONUS);
        } else {
            kinds.push_back(POWER_OFF);
        }
    }
    return kinds;
}

void Reactor::Refund(const PowerSlotList& power)
{
    // A slot only goes back when the pool had counted it as spent, so a refund of power that was
    // never paid cannot create power.
    for (int slot : power.slots) {
        if (slot == POWER_NORMAL && iUsedPower > 0) {
            --iUsedPower;
            ++iNormalPower;
        } else if (slot == POWER_BONUS && iUsedBonus > 0) {
            --iUsedBonus;
            ++iBonusPower;
        } else if (slot == POWER_UNDO && iUsedUndo > 0) {
            --iUsedUndo;
            ++iUndoPower;
        }
    }
}

void Reactor::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void Reactor::Load(const LuaTable& table)
{
    savefields::LoadFields(*this, table);
    // Spending and refunding walk the power one by one: a reactor never holds more than the grid
    // (a count below none reads back as it was written).
    for (auto [key, field] : {std::pair<const char*, int*>{"iNormalPower", &iNormalPower}, {"iUsedPower", &iUsedPower},
                              {"iBonusPower", &iBonusPower}, {"iUsedBonus", &iUsedBonus},
                              {"iUndoPower", &iUndoPower}, {"iUsedUndo", &iUsedUndo}})
        *field = savebounds::Clamp(*field, -savebounds::kMaxPower, savebounds::kMaxPower, key, "saved reactor");
}

void Reactor::Respend(const PowerSlotList& power)
{
    for (int slot : power.slots) {
        if (slot == POWER_NORMAL) {
            --iNormalPower;
            ++iUsedPower;
        } else if (slot == POWER_BONUS) {
            --iBonusPower;
            ++iUsedBonus;
        } else if (slot == POWER_UNDO) {
            --iUndoPower;
            ++iUsedUndo;
        }
    }
}

int Reactor::RemoveUndo(int n)
{
    int taken = 0;
    while (taken < n) {
        if (iUndoPower > 0)
            --iUndoPower;
        else if (iUsedUndo > 0)
            --iUsedUndo;
        else
            break;
        ++taken;
    }
    return taken;
}
