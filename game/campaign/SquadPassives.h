#pragma once
// STAND-IN: whether a mech of the squad carries a named passive weapon. The squad and its weapons
// do not exist yet; the set is filled by hand (tests) and starts empty.
#include <string>

bool IsPassiveSkill(const std::string& name);
void SetPassiveSkill(const std::string& name, bool on);
void ClearPassiveSkills();
