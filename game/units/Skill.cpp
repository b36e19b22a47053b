// STAND-IN: see Skill.h.
#include "game/units/Skill.h"

#include "engine/script/LuaCall.h"

namespace {
// The stand-in reads only what a table offers, so that weapons without scripts stay quiet.
template <typename R>
R ReadIfPresent(const std::string& table, const std::string& method)
{
    if (table.empty() || !LuaFunctionExists(table, method))
        return R();
    return CallLuaMethod<R>(table, method);
}
}  // namespace

Skill::Skill(WeaponTarget* board, int team, const std::string& id) : sId(id), sTable(id), pBoard(board), iTeam(team)
{
    sPassive = ReadIfPresent<std::string>(sId, "GetPassive");
    iUpgrades = ReadIfPresent<int>(sId, "GetUpgrades");
    RefreshUpgrades();
    powerSlots = ZeroIntList(GetPowerCost());
    upgradeSlots[0] = ZeroIntList(GetUpgradeCost(0));
    upgradeSlots[1] = ZeroIntList(GetUpgradeCost(1));
}

std::string Skill::GetClass() const { return ReadIfPresent<std::string>(sTable, "GetClass"); }

void Skill::SetOwnerId(int owner)
{
    iOwner = owner;
    if (owner == -1)
        bUpgradeDiscount = false;
}

bool Skill::IsWrongClass() const
{
    if (IsMove())
        return false;
    std::string c = GetClass();
    if (sMechClass == "TechnoVek")
        return c != "TechnoVek";
    if (c == "Unique" || c == "Death" || c == "Enemy" || c.empty())
        return false;
    return c != sMechClass;
}

int Skill::GetPowerCost()
{
    if (iPowerCost == INT_MAX)
        iPowerCost = ReadIfPresent<int>(sTable, "GetPowerCost");
    return iPowerCost + (IsWrongClass() ? 1 : 0);
}

void Skill::SetMechClass(const std::string& cls)
{
    if (cls == sMechClass)
        return;
    sMechClass = cls;
    SetPowerSlots(ZeroIntList(GetPowerCost()));
}

void Skill::SetPowerSlots(const PowerSlotList& list)
{
    powerSlots = list;
    powerSlots.flag = IsWrongClass();
    RefreshUpgrades();
}

int Skill::GetUpgradeCost(int i) const
{
    if (sId.empty() || !LuaFunctionExists(sId, "GetUpgradeCost"))
        return 0;
    int cost = CallLuaMethod<int>(sId, "GetUpgradeCost", i);
    if (bUpgradeDiscount)
        cost = cost > 0 ? cost - 1 : 0;
    return cost;
}

PowerSlotList Skill::GetUpgradeSlots(int i) const
{
    if (i < 0 || i > 1)
        return PowerSlotList();
    return upgradeSlots[i];
}

void Skill::SetUpgradeSlots(int i, const PowerSlotList& list)
{
    if (i < 0 || i > 1)
        return;
    upgradeSlots[i] = list;
    RefreshUpgrades();
}

bool Skill::IsUpgraded(int i) const
{
    if (i == -1)
        return upgradeSlots[0].IsPowered() || upgradeSlots[1].IsPowered();
    if (i >= 0 && i < iUpgrades && i < 2)
        return upgradeSlots[i].IsPowered();
    return false;
}

std::string Skill::GetUpgradeSuffix() const
{
    std::string suffix;
    if (upgradeSlots[0].IsPowered())
        suffix += "A";
    if (upgradeSlots[1].IsPowered())
        suffix += "B";
    return suffix;
}

void Skill::RefreshUpgrades()
{
    std::string suffix = GetUpgradeSuffix();
    sTable = suffix.empty() ? sId : sId + "_" + suffix;
}

void Skill::ClearPower()
{
    powerSlots.Clear();
    upgradeSlots[0].Clear();
    upgradeSlots[1].Clear();
    RefreshUpgrades();
}

void Skill::CommitPower()
{
    powerSlots.Commit();
    upgradeSlots[0].Commit();
    upgradeSlots[1].Commit();
    RefreshUpgrades();
}
