// STAND-IN: see Pawn.h for what is missing.
#include "game/units/Pawn.h"

#include "engine/script/LuaTable.h"
#include "game/board/Board.h"

Pawn::Pawn(int team, const std::string& type) : SkillManager(team), type(type) {}

void Pawn::LoadType()
{
    LuaTable table(type);
    if (!table.Exists())
        return;
    maxHealth = health = table.GetInt("Health", health);
    bFlying = table.GetBool("Flying", bFlying);
    bMassive = table.GetBool("Massive", bMassive);
    bArmored = table.GetBool("Armor", bArmored);
    bCorpse = table.GetBool("Corpse", bCorpse);
    bPushable = table.GetBool("Pushable", bPushable);
    bMech = table.GetBool("Mech", bMech);
    moveSpeed = table.GetInt("MoveSpeed", moveSpeed);
    impactMaterial = table.GetInt("ImpactMaterial", impactMaterial);
}

bool Pawn::IsTeam(int category) const
{
    switch (category) {
    case 2: return true;
    case 8: return faction == 1;
    case 7: return team == 6 && faction == 0;
    case 6: return team >= 6;
    case -1: return team >= 6 && !bMinor;
    case 4: return bMech || team == 4;
    case 5: return (team == 1 && !bNeutral) || team == 5;
    default: return team == category;
    }
}

bool Pawn::IsPushBlocked(int dir) const
{
    if (dir == 6 || !board || dir < 0 || dir > 3)
        return false;
    return board->IsSpacePushBlocked(GetSpace() + GridSearchable::DIRECTIONS[dir], (dir + 2) % 4);
}

void Pawn::SetSpace(int px, int py, bool)
{
    Point from(x, y);
    Point to(px, py);
    if (board) {
        board->MovePawnSpace(this, from, to);
        for (const Point& offset : extraSpaces)
            board->MovePawnSpace(this, from + offset, to + offset);
    }
    x = px;
    y = py;
}

void Pawn::Kill(bool)
{
    if (!IsDead()) {
        bKillPending = true;
        health -= 100;
    }
    bInfected = false;
}

void Pawn::Retreat()
{
    bRetreated = true;
    if (board)
        board->RemovePawn(this);
}
