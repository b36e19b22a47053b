// STAND-IN: see PawnFactory.h for what is missing.
#include "game/units/PawnFactory.h"

#include <cstdio>

#include "engine/script/LuaTable.h"
#include "game/units/Pawn.h"

PawnFactory::PawnFactory() = default;
PawnFactory::~PawnFactory() = default;

Pawn* PawnFactory::CreatePawn(const std::string& type, int team)
{
    std::string name = type;
    LuaTable table(name);
    if (!table.Exists()) {
        std::printf("ERROR: Unit Type %s does not exist\n", type.c_str());
        name = "PunchMech";
        table = LuaTable(name);
    }
    if (team == 2)
        team = table.GetInt("DefaultTeam", 1);
    auto pawn = std::make_unique<Pawn>(team, name);
    pawn->LoadType();
    pawn->SetId(nextId++);
    pawns.push_back(std::move(pawn));
    return pawns.back().get();
}

Pawn* PawnFactory::GetPawn(int id) const
{
    for (const auto& pawn : pawns)
        if (pawn->GetId() == id)
            return pawn.get();
    return nullptr;
}

void PawnFactory::Reset()
{
    pawns.clear();
    nextId = 0;
}

PawnFactory& GetPawnFactory()
{
    static PawnFactory factory;
    return factory;
}
