#pragma once
// STAND-IN: whether a mech of the squad carries a named passive weapon: a mech of the current
// squad has a powered weapon whose passive begins with the name, or the name is in a set filled
// by hand (tests; it starts empty). The passive of a weapon being previewed is missing.
#include <string>

bool IsPassiveSkill(const std::string& name);
void SetPassiveSkill(const std::string& name, bool on);
void ClearPassiveSkills();
