#pragma once
// What a loaded unit table held that the content lacks (a removed mod's weapon or pilot), kept
// beside the unit as saved keys and their values in script form: the unit plays without it, and
// its next save writes the keys back unchanged until a weapon or pilot of the content takes the
// slot. Filled and written by the unit's save record (PawnSave.cpp).
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Pawn;

using KeptSaveFields = std::vector<std::pair<std::string, std::string>>;

// The unit's kept keys (empty for most units).
const KeptSaveFields& GetKeptSaveFields(const Pawn& unit);
void SetKeptSaveFields(const Pawn& unit, KeptSaveFields fields);
// The unit is gone: what was kept for it goes too.
void ForgetKeptSaveFields(const Pawn& unit);
// Every unit's kept keys, which the functions above keep (the run context holds the table).
std::unordered_map<const Pawn*, KeptSaveFields>& KeptSaveFieldTable();
