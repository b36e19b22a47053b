#pragma once
// One level-up skill of a pilot, or the description of a pilot's ability: text keys and the
// bonuses the skill gives. Copied by value; a pilot owns its list of them.
#include <string>

struct PilotSkill {
    std::string id;
    std::string shortKey;
    std::string name;  // text key of the name
    std::string desc;  // text key of the description
    int health = 0;
    int reactor = 0;
    int grid = 0;
    int move = 0;
    int index = 0;  // position in the skill table; 0 for a record that is not a table entry

    PilotSkill() = default;
    PilotSkill(const std::string& nameKey, const std::string& descKey) : name(nameKey), desc(descKey) {}
};
