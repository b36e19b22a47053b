#pragma once
// Whether the squad has a passive: the passive shown in a weapon's tooltip picture begins with the
// name (a previewed passive acts as if the squad had it), or a mech of the current squad carries a
// powered weapon whose passive begins with the name. Script-visible as "IsPassiveSkill".
// Forced passives: a set the board, unit and weapon tests fill to give a battle a passive without
// building a squad that carries it; it starts empty and nothing in the game fills it.
#include <set>
#include <string>

bool IsPassiveSkill(const std::string& name);
void SetPassiveSkill(const std::string& name, bool on);
void ClearPassiveSkills();
// The forced passives, which the functions above keep (the run context holds the set).
std::set<std::string>& ScriptPassiveSkills();
// The passive of the weapon a tooltip picture is stepping ("" none), set by the picture for the
// time its rules run (the run context holds it).
const std::string& GetPreviewedPassive();
void SetPreviewedPassive(const std::string& passive);
