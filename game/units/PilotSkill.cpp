#include "game/units/PilotSkill.h"

#include "engine/core/Language.h"
#include "engine/ui/Localization.h"

namespace {
struct SkillRow {
    const char* id;
    int health;
    int reactor;
    int grid;
    int move;
};

// The four with numeric bonuses come first: without the setting "new_abilities" the pool is
// cut down to them.
const SkillRow kRows[PILOT_SKILL_COUNT] = {
    {"Health", 2, 0, 0, 0},  {"Move", 0, 0, 0, 1},    {"Grid", 0, 0, 3, 0},    {"Reactor", 0, 1, 0, 0},
    {"Opener", 0, 0, 0, 0},  {"Closer", 0, 0, 0, 0},  {"Popular", 0, 0, 0, 0}, {"Thick", 0, 0, 0, 0},
    {"Skilled", 2, 0, 0, 1}, {"Invulnerable", 0, 0, 0, 0}, {"Adrenaline", 0, 0, 0, 0}, {"Pain", 0, 0, 0, 0},
    {"Regen", 0, 0, 0, 0},   {"Conservative", 0, 0, 0, 0},
};
}  // namespace

std::vector<PilotSkill> PilotSkillTable()
{
    std::string language = GetCurrentLanguageName();
    std::vector<PilotSkill> table;
    table.reserve(PILOT_SKILL_COUNT);
    for (int i = 0; i < PILOT_SKILL_COUNT; ++i) {
        const SkillRow& row = kRows[i];
        PilotSkill skill;
        skill.id = row.id;
        skill.name = "Pilot_" + skill.id + "Name";
        skill.shortKey = "Pilot_" + skill.id + "Short";
        skill.desc = "Pilot_" + skill.id + "Desc";
        // A language without a short form shows the full name instead.
        if (!IsLanguageText(language, skill.shortKey))
            skill.shortKey = skill.name;
        skill.health = row.health;
        skill.reactor = row.reactor;
        skill.grid = row.grid;
        skill.move = row.move;
        skill.index = i;
        table.push_back(skill);
    }
    return table;
}
