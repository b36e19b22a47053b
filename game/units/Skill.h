#pragma once
// One weapon, passive or action of a unit, backed by the script table named by its id.
// STAND-IN: only the id, owner, board, team and the power and upgrade slot rules that the unit's
// power fitting uses; the script properties beyond Class, Upgrades, Passive and the power and
// upgrade costs, targeting, effects, firing, uses, names and the icon are missing.
#include <climits>
#include <string>

#include "game/hangar/Reactor.h"

class WeaponTarget;

class Skill {
public:
    Skill(WeaponTarget* board, int team, const std::string& id);
    virtual ~Skill() = default;

    const std::string& GetId() const { return sId; }
    const std::string& GetTable() const { return sTable; }
    bool IsMove() const { return sId == "Move" || sId == "Move_Power"; }
    std::string GetClass() const;
    const std::string& GetPassive() const { return sPassive; }

    void SetBoard(WeaponTarget* board) { pBoard = board; }
    WeaponTarget* GetBoard() const { return pBoard; }
    void SetOwnerId(int owner);
    int GetOwnerId() const { return iOwner; }
    int GetTeam() const { return iTeam; }

    // Class and power.
    bool IsWrongClass() const;
    int GetPowerCost();
    void SetMechClass(const std::string& cls);
    void SetPowerSlots(const PowerSlotList& list);
    PowerSlotList GetPowerSlots() const { return powerSlots; }
    int GetUpgradeCount() const { return iUpgrades; }
    int GetUpgradeCost(int i) const;
    // Upgrade i (0 or 1); an index outside that range gives an empty list.
    PowerSlotList GetUpgradeSlots(int i) const;
    void SetUpgradeSlots(int i, const PowerSlotList& list);
    bool IsUpgraded(int i) const;
    std::string GetUpgradeSuffix() const;
    void RefreshUpgrades();
    void ClearPower();
    void CommitPower();

    std::string sId;
    std::string sTable;
    std::string sPassive;
    std::string sMechClass;
    std::string sSoundLocation;
    WeaponTarget* pBoard = nullptr;
    int iTeam = 0;
    int iOwner = -1;
    int iUpgrades = 0;
    int iPowerCost = INT_MAX;  // not read yet
    bool bUpgradeDiscount = false;
    bool bConservative = false;
    PowerSlotList powerSlots;
    PowerSlotList upgradeSlots[2];
};
