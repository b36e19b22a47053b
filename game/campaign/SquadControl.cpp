// STAND-IN: see SquadControl.h.
#include "game/campaign/SquadControl.h"

#include "game/units/Pawn.h"
#include "game/units/Squad.h"

Squad& GetCurrentSquad()
{
    static Squad current;
    return current;
}

void ResetCurrentSquad() { GetCurrentSquad() = Squad(); }

bool SquadHasPoweredPassive(const std::string& passiveId)
{
    if (passiveId.empty())
        return false;
    for (Pawn* mech : GetCurrentSquad().mechs)
        if (mech && mech->HasPoweredPassive(passiveId))
            return true;
    return false;
}
