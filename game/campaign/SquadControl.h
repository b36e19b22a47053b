#pragma once
// The squad on the campaign map: the run's current squad and the squad passives.
// STAND-IN: only the current squad record and the passive test over its mechs' powered weapons;
// the map squad control (its units on the map, stores, rewards, saving and loading) is missing.
#include <string>

class Squad;

// The run's current squad (one record for the whole program).
Squad& GetCurrentSquad();
// Empties the current squad (a new run, tests).
void ResetCurrentSquad();
// A mech of the current squad has a powered weapon whose passive begins with the id.
bool SquadHasPoweredPassive(const std::string& passiveId);
