#pragma once
// The upgrade screen: the squad's mechs with their reactor cores and weapon power, and the storage
// of spare weapons and pilots.
// STAND-IN: only the storage list with its save table ("storage" + index: a weapon id or a pilot
// record) and the mech list; the screen itself, installing and removing cores (RemoveCores takes
// nothing yet), the panels, equipping from the storage and the drawing are missing.
#include <memory>
#include <string>
#include <vector>

class BankMeter;
class LuaTable;
class LuaWriter;
class Pawn;
class Pilot;
class Skill;

struct StorageItem {
    std::shared_ptr<Skill> weapon;
    std::shared_ptr<Pilot> pilot;
};

class ResearchControl {
public:
    void SetBank(BankMeter* meter) { bank = meter; }
    void RefreshMechs() {}
    void SetMechs(const std::vector<Pawn*>& list) { mechs = list; }
    // A weapon by id ("random" asks the scripts for a drop).
    void AddWeapon(const std::string& id);
    void AddToStorage(const StorageItem& item) { storage.push_back(item); }
    // The stored pilots (the flag also counts the pilots seated in the squad's mechs).
    std::vector<std::shared_ptr<Pilot>> GetStoredPilots(bool withSquad) const;
    // Installed cores taken out of the mechs to pay a price in cores.
    void RemoveCores(int count);
    void SaveStorage(LuaWriter& writer) const;
    void LoadStorage(const LuaTable& table);
    bool IsOpen() const { return false; }
    void Close() {}

    std::vector<StorageItem> storage;
    std::vector<Pawn*> mechs;
    BankMeter* bank = nullptr;
};
