#include "game/units/PawnFactory.h"

#include <algorithm>
#include <cstdio>

#include "engine/script/LuaCall.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

PawnFactory::~PawnFactory() { DeleteAllPawns({}); }

Pawn* PawnFactory::NewPawn(int team, const std::string& type)
{
    if (!lua) {
        Log("ERROR: no unit of type %s is made: the unit factory has no script environment\n", type.c_str());
        return nullptr;
    }
    std::string typeName = type;
    if (!lua->GlobalExists(typeName)) {
        Log("ERROR: Unit Type %s does not exist\n", typeName.c_str());
        typeName = "PunchMech";
        // The missing type's team is unknown, and the stand-in's own default is the player's: a
        // misspelt spawn would hand the player a fourth mech without a pilot. Units come from the
        // scripts' spawns far more often as enemies, so the stand-in fights the player instead.
        if (team == TEAM_NONE)
            team = TEAM_ENEMY;
    }
    if (team == TEAM_NONE)
        team = CallLuaMethod<int>(*lua, typeName, "GetDefaultTeam");
    auto pawn = std::make_unique<Pawn>(*lua, team, typeName);
    pawn->AddSkill(MakeSkill(*lua, pawn->pBoard, "Move", pawn->iTeam));
    pawns.push_back(std::move(pawn));
    return pawns.back().get();
}

Pawn* PawnFactory::CreatePawn(const std::string& type, int team)
{
    Pawn* pawn = NewPawn(team, type);
    if (!pawn)
        return nullptr;
    std::vector<std::string> weaponIds = CallLuaMethod<std::vector<std::string>>(*lua, pawn->GetType(), "GetSkillList");
    for (const std::string& weaponId : weaponIds)
        pawn->AddSkill(MakeSkill(*lua, pawn->pBoard, weaponId, pawn->iTeam));
    pawn->PowerAllWeapons();
    return pawn;
}

namespace {
auto Find(std::vector<std::unique_ptr<Pawn>>& pawns, const Pawn* pawn)
{
    return std::find_if(pawns.begin(), pawns.end(), [pawn](const std::unique_ptr<Pawn>& p) { return p.get() == pawn; });
}
}  // namespace

void PawnFactory::DeletePawn(Pawn* pawn)
{
    auto it = Find(pawns, pawn);
    if (!pawn || it == pawns.end())
        return;
    pawn->SetPilot(nullptr);
    // Out of the list before it is destroyed: a destructor that reaches the registry finds it gone.
    std::unique_ptr<Pawn> doomed = std::move(*it);
    pawns.erase(it);
}

void PawnFactory::DeleteAllPawns(const std::vector<Pawn*>& keep)
{
    std::vector<std::unique_ptr<Pawn>> doomed = std::move(pawns);
    pawns.clear();
    for (Pawn* pawn : keep) {
        auto it = Find(doomed, pawn);
        if (pawn && it != doomed.end()) {
            pawns.push_back(std::move(*it));
            doomed.erase(it);
        }
    }
    // The units go in order of registration, with the registry already holding only the kept ones.
    doomed.clear();
}

bool PawnFactory::IsUnitType(const std::string& type) const { return lua && lua->GlobalExists(type); }

bool PawnFactory::IsRegistered(const Pawn* pawn) const
{
    return pawn && std::any_of(pawns.begin(), pawns.end(), [pawn](const std::unique_ptr<Pawn>& p) { return p.get() == pawn; });
}

Pawn* PawnFactory::GetPawn(int id) const
{
    for (const std::unique_ptr<Pawn>& pawn : pawns)
        if (pawn->GetId() == id)
            return pawn.get();
    return nullptr;
}

std::vector<Pawn*> PawnFactory::GetPawns() const
{
    std::vector<Pawn*> list;
    list.reserve(pawns.size());
    for (const std::unique_ptr<Pawn>& pawn : pawns)
        list.push_back(pawn.get());
    return list;
}
