#pragma once
// A level-up skill of a pilot, or the description of a pilot's own ability. Copied by value; a
// pilot owns its list of them.
#include <string>
#include <vector>

struct PilotSkill {
    std::string id;
    std::string shortKey;
    std::string name;  // name text key
    std::string desc;  // description text key
    int health = 0;
    int reactor = 0;
    int grid = 0;
    int move = 0;
    int index = 0;  // row in the level-up table; 0 for a record that is not a table entry

    PilotSkill() = default;
    PilotSkill(const std::string& nameKey, const std::string& descKey) : name(nameKey), desc(descKey) {}
};

// The number of level-up skills.
constexpr int PILOT_SKILL_COUNT = 14;

// The fixed table of the level-up skills, built fresh on every call (the short texts follow the
// current language).
std::vector<PilotSkill> PilotSkillTable();
