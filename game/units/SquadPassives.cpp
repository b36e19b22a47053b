#include "game/units/SquadPassives.h"

#include <set>

#include "game/units/TipImage.h"
#include "game/units/Squad.h"
#include "game/campaign/RunContext.h"

namespace {
std::set<std::string>& Passives() { return GetRunContext().passiveSkills; }
}

bool IsPassiveSkill(const std::string& name)
{
    // A passive weapon shown in its tooltip picture acts as if the squad had it (its upgraded
    // passive begins with the base name).
    const std::string& previewed = GetPreviewedPassive();
    if (!name.empty() && !previewed.empty() && previewed.rfind(name, 0) == 0)
        return true;
    return Passives().count(name) != 0 || SquadHasPoweredPassive(name);
}

void SetPassiveSkill(const std::string& name, bool on)
{
    if (on)
        Passives().insert(name);
    else
        Passives().erase(name);
}

void ClearPassiveSkills() { Passives().clear(); }
