#include "game/units/SquadPassives.h"

#include <set>

#include "game/units/Squad.h"

bool IsPassiveSkill(const std::string& name)
{
    // A passive weapon shown in its tooltip picture acts as if the squad had it (its upgraded
    // passive begins with the base name).
    const std::string& previewed = GetPreviewedPassive();
    if (!name.empty() && !previewed.empty() && previewed.rfind(name, 0) == 0)
        return true;
    return ScriptPassiveSkills().count(name) != 0 || SquadHasPoweredPassive(name);
}

void SetPassiveSkill(const std::string& name, bool on)
{
    if (on)
        ScriptPassiveSkills().insert(name);
    else
        ScriptPassiveSkills().erase(name);
}

void ClearPassiveSkills() { ScriptPassiveSkills().clear(); }
