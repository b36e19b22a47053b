#include "game/units/PawnFactory.h"

#include <algorithm>
#include <cstdio>

#include "engine/script/LuaCall.h"
#include "game/scriptapi/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

PawnFactory& GetPawnFactory()
{
    static PawnFactory factory;
    return factory;
}

PawnFactory::~PawnFactory() { DeleteAllPawns({}); }

Pawn* PawnFactory::NewPawn(int team, const std::string& type)
{
    std::string typeName = type;
    if (!g_ActiveLua.GlobalExists(typeName)) {
        std::printf("ERROR: Unit Type %s does not exist\n", typeName.c_str());
        typeName = "PunchMech";
    }
    if (team == 2)
        team = CallLuaMethod<int>(typeName, "GetDefaultTeam");
    Pawn* pawn = new Pawn(team, typeName);
    pawn->AddSkill(std::make_shared<Skill>(pawn->pBoard, pawn->iTeam, "Move"));
    pawns.push_back(pawn);
    return pawn;
}

Pawn* PawnFactory::CreatePawn(const std::string& type, int team)
{
    Pawn* pawn = NewPawn(team, type);
    std::vector<std::string> weaponIds = CallLuaMethod<std::vector<std::string>>(pawn->GetType(), "GetSkillList");
    for (const std::string& weaponId : weaponIds)
        pawn->AddSkill(std::make_shared<Skill>(pawn->pBoard, pawn->iTeam, weaponId));
    pawn->PowerAllWeapons();
    return pawn;
}

void PawnFactory::DeletePawn(Pawn* pawn)
{
    auto it = std::find(pawns.begin(), pawns.end(), pawn);
    if (!pawn || it == pawns.end())
        return;
    pawn->SetPilot(nullptr);
    pawns.erase(it);
    delete pawn;
}

void PawnFactory::DeleteAllPawns(const std::vector<Pawn*>& keep)
{
    std::vector<Pawn*> doomed;
    for (Pawn* pawn : pawns)
        if (std::find(keep.begin(), keep.end(), pawn) == keep.end())
            doomed.push_back(pawn);
    pawns.clear();
    for (Pawn* pawn : keep)
        if (pawn && std::find(pawns.begin(), pawns.end(), pawn) == pawns.end())
            pawns.push_back(pawn);
    for (Pawn* pawn : doomed)
        delete pawn;
}

bool PawnFactory::IsRegistered(const Pawn* pawn) const
{
    return std::find(pawns.begin(), pawns.end(), pawn) != pawns.end();
}

Pawn* PawnFactory::GetPawn(int id) const
{
    for (Pawn* pawn : pawns)
        if (pawn->GetId() == id)
            return pawn;
    return nullptr;
}
