#pragma once
// The hangar of the new-run screen.
// STAND-IN: only the catalogue entry that the random squad draws from exists; the hangar itself
// (roster, squads, pilots, editor, drawing and input) is missing.
#include <string>

class Pawn;

// One mech option of the catalogue from which random and custom squads are made.
struct CustomMechOption {
    bool unlocked = false;      // the source squad is unlocked in the current profile
    std::string type;           // unit type id (a script table name)
    std::string squadName;      // name id of the source squad
    std::string mechClass;      // the unit type's class
    Pawn* preview = nullptr;    // owned by the unit registry
};
