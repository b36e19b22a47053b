// STAND-IN: see SquadPassives.h.
#include "game/campaign/SquadPassives.h"

#include <set>

#include "game/campaign/SquadControl.h"

namespace {
std::set<std::string>& Passives()
{
    // Built at the first call and kept until the program ends, so names stay set until erased or
    // cleared.
    static std::set<std::string> passives;
    return passives;
}
}

// The hand-filled set matches whole names only.
bool IsPassiveSkill(const std::string& name) { return Passives().count(name) != 0 || SquadHasPoweredPassive(name); }

void SetPassiveSkill(const std::string& name, bool on)
{
    if (on)
        Passives().insert(name);
    else
        Passives().erase(name);
}

void ClearPassiveSkills() { Passives().clear(); }
