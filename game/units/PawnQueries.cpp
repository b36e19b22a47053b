// The small questions the board, the planner and the scripts ask of a unit: its team category,
// what it stands in, and the properties of its type.
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/WeaponScript.h"

// Categories overlap, so one unit can answer true to several; those without a case compare the
// team id directly.
bool Pawn::IsTeam(int category) const
{
    switch (category) {
    case TEAM_ANY: return true;
    case TEAM_BOTS: return iFaction == 1;
    case TEAM_ENEMY_NOT_BOT: return iTeamId == TEAM_ENEMY && iFaction == 0;
    // Team ids above TEAM_ENEMY count too, whereas the case above needs an exact match.
    case TEAM_ENEMY: return iTeamId >= TEAM_ENEMY;
    case TEAM_ENEMY_MAJOR: return (IsTeam(TEAM_ENEMY) && IsMajorEnemy()) || iTeamId == TEAM_ENEMY_MAJOR;
    case TEAM_MECH: return mech || iTeamId == TEAM_MECH;
    case TEAM_CONTROLLED: return (iTeamId == TEAM_PLAYER && !bNeutral) || iTeamId == TEAM_CONTROLLED;
    default: return iTeamId == category;
    }
}

// Retreat sets bMinor, so a retreated unit stops counting as major.
bool Pawn::IsMajorEnemy() const { return !bMinor && GetCachedBool(*lua, type, "SpawnLimit"); }

bool Pawn::IsVoidShockImmune() const { return GetCachedBool(*lua, type, "VoidShockImmune") || IsTeam(TEAM_BOTS); }

// Location changes as soon as a leap starts, so the busy test holds the smoke back until the
// flight ends.
bool Pawn::IsInSmoke() const { return board && board->IsValid(location) && board->IsSmoke(location) && !IsBusy(); }

bool Pawn::IsInWater() const
{
    return board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_WATER) && !IsBusy() && !IsFlying();
}

bool Pawn::IsInLava() const
{
    return board && board->IsValid(location) && board->IsTerrain(location, TERRAIN_LAVA) && !IsBusy() && !IsFlying();
}

bool Pawn::IsPortrait() const { return GetCachedBool(*lua, type, "IsPortrait"); }

int Pawn::GetCustomPositionScore(const Point& p) const
{
    // A type without its own scoring function is neutral: it scores 0.
    if (!LuaFunctionExists(*lua, type, "GetPositionScore"))
        return 0;
    return CallLuaMethod<int>(*lua, type, "GetPositionScore", p);
}

Point Pawn::GetEffectiveSpace() const
{
    // SetSpace never stores (-1, -1) as last_location, so a burrower off the board still answers
    // with the space it left, which MarkMoveRange can start from.
    if (location == Point(-1, -1) && IsBurrower())
        return last_location;
    return location;
}
