#pragma once
// The per-shot achievement counters that a fired weapon keeps (Skill::OnFire): set to 0 at the start
// of a shot, raised by the shot's weapon family, read by the achievements.
// STAND-IN: the counters are kept here by name. The profile's achievement tracker (its counters,
// goals and unlocks, and the current squad's and "Global" trackers) is missing; once it exists these
// two calls go to the current profile's tracker (set directly, and Profile::UpdateTracker with mode 0).
#include <string>

void SetWeaponCounter(const std::string& name, int value);
void AddWeaponCounter(const std::string& name, int value);
int GetWeaponCounter(const std::string& name);
void ResetWeaponCounters();
