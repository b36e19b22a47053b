// STAND-IN: see ResearchControl.h.
#include "game/hangar/ResearchControl.h"

#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/board/BoardTypes.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

void ResearchControl::AddWeapon(const std::string& id)
{
    std::string weapon = id == "random" ? CallLuaFunction<std::string>("getWeaponDrop", true) : id;
    if (weapon.empty())
        return;
    StorageItem item;
    item.weapon = std::make_shared<Skill>(nullptr, TEAM_PLAYER, weapon);
    storage.push_back(item);
}

std::vector<std::shared_ptr<Pilot>> ResearchControl::GetStoredPilots(bool withSquad) const
{
    std::vector<std::shared_ptr<Pilot>> pilots;
    if (withSquad)
        for (Pawn* mech : mechs)
            if (mech && mech->GetPilot())
                pilots.push_back(mech->GetPilot());
    for (const StorageItem& item : storage)
        if (item.pilot)
            pilots.push_back(item.pilot);
    return pilots;
}

void ResearchControl::RemoveCores(int) {}

void ResearchControl::SaveStorage(LuaWriter& w) const
{
    for (size_t i = 0; i < storage.size(); ++i) {
        const StorageItem& item = storage[i];
        const std::string key = "storage" + std::to_string(i);
        if (item.weapon) {
            w.AddString(key, item.weapon->GetId());
        } else if (item.pilot) {
            w.BeginTable(key);
            item.pilot->Save(w);
            w.EndTable();
        }
    }
}

void ResearchControl::LoadStorage(const LuaTable& t)
{
    storage.clear();
    // Eight slots are the most the storage ever held.
    for (int i = 0; i < 8; ++i) {
        const std::string key = "storage" + std::to_string(i);
        std::string weapon = t.GetString(key, "");
        StorageItem item;
        if (!weapon.empty()) {
            item.weapon = std::make_shared<Skill>(nullptr, TEAM_PLAYER, weapon);
        } else {
            LuaTable pilotTable = t.GetTable(key);
            if (!pilotTable.Exists())
                continue;
            item.pilot = std::make_shared<Pilot>(pilotTable.GetString("id", "Pilot_Original"));
            item.pilot->Load(pilotTable);
        }
        storage.push_back(item);
    }
}
