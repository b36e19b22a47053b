// STAND-IN: see SquadControl.h.
#include "game/campaign/SquadControl.h"

#include "game/units/Pawn.h"
#include "game/units/Skill.h"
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
    for (Pawn* mech : GetCurrentSquad().mechs) {
        if (!mech)
            continue;
        for (const auto& weapon : mech->GetWeapons(true)) {
            const std::string& passive = weapon->GetPassive();
            if (!passive.empty() && passive.compare(0, passiveId.size(), passiveId) == 0)
                return true;
        }
    }
    return false;
}
