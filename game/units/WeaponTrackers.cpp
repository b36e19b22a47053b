// STAND-IN: see WeaponTrackers.h.
#include "game/units/WeaponTrackers.h"

#include <map>

namespace {
// Holds named integer counters in one function-local map, built on first use and shared by the
// functions below; a name not yet set reads as 0 and starts there.
std::map<std::string, int>& Counters()
{
    static std::map<std::string, int> counters;
    return counters;
}
}  // namespace

void SetWeaponCounter(const std::string& name, int value) { Counters()[name] = value; }
void AddWeaponCounter(const std::string& name, int value) { Counters()[name] += value; }

int GetWeaponCounter(const std::string& name)
{
    auto it = Counters().find(name);
    return it == Counters().end() ? 0 : it->second;
}

void ResetWeaponCounters() { Counters().clear(); }
