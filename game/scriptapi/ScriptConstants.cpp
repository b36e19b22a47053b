// The global constants through which the scripts and the program agree on numbers, and the game's
// global script functions. The values are the program's own (saved runs and maps hold them), so
// they never change; a script that reassigns one changes it for its own state only.
#include <climits>

#include <luabind/luabind.hpp>

#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "game/board/BoardSpace.h"
#include "game/board/GridSearchable.h"
#include "game/board/SkillEffect.h"
#include "game/board/SpaceDamage.h"
#include "game/board/GameEvents.h"
#include "game/units/SquadPassives.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "game/scriptapi/TextScriptAPI.h"
#include "game/scriptapi/WidgetScriptAPI.h"
#include "game/units/Pawn.h"

namespace {

// Fills a Lua state's globals with named numbers and with the functions scripts call for settings,
// text, widgets and sound. Integer constants sit in tables of name and value pairs, which SetInts
// copies into the globals. Values that do not fit such a table, because they are too large or are
// booleans, are written one at a time. Registration is split into three calls, so the caller
// decides when the early constants, the main constants and the functions appear.
struct IntConstant {
    const char* name;
    int value;
};

// Writes the half-open range from first up to, but not including, last. An empty range writes
// nothing, and a name that already exists is overwritten without notice.
void SetInts(lua_State* L, const IntConstant* first, const IntConstant* last)
{
    luabind::object g = luabind::globals(L);
    for (const IntConstant* c = first; c != last; ++c)
        g[c->name] = c->value;
}

// Takes the table's length from its type, so adding or removing an entry needs no count to be
// updated. It accepts only a real array; a pointer has lost its length and does not match.
template <size_t N>
void SetInts(lua_State* L, const IntConstant (&table)[N])
{
    // Three arguments select the range form above, so this is not recursion. For
    // kConstantsBeforeFactory N is 8, and table + 8 points just past the last entry.
    SetInts(L, table, table + N);
}

// Entries are found by name, so their position carries no meaning: NAME_SECOND is 3 though it
// stands before NAME_FIRST, which is 2.
const IntConstant kEarlyConstants[] = {
    {"OBJ_STANDARD", 0}, {"OBJ_FAILED", 1},     {"OBJ_COMPLETE", 2}, {"NAME_SECOND", 3},    {"NAME_FIRST", 2},
    {"NAME_NORMAL", 0},  {"NAME_REVERSE", 4},   {"CRACK_TENTACLE", 1}, {"CRACK_LAVA", 0},
};

// In registration order, up to PAWN_FACTORY (registered with the unit registry).
const IntConstant kConstantsBeforeFactory[] = {
    {"DIFF_EASY", 0}, {"DIFF_HARD", 2}, {"DIFF_NORMAL", 1}, {"DIFF_UNFAIR", 3},
    {"ENV_EFFECT", -10},
    {"POPULATED", 1}, {"UNPOPULATED", 0}, {"TOTAL", 2},
};

// After INVALID_NODE and INT_MAX.
const IntConstant kConstantsAfterFactory[] = {
    {"PATH_PROJECTILE", PATH_PROJECTILE}, {"PATH_FLYER", PATH_FLYER}, {"PATH_GROUND", PATH_GROUND},
    {"PATH_MASSIVE", PATH_MASSIVE}, {"PATH_PHASING", PATH_PHASING}, {"PATH_BURROWER", PATH_BURROWER},
    {"PATH_ROADRUNNER", PATH_ROADRUNNER},
    {"ZONE_NONE", 0}, {"ZONE_DIR", 1}, {"ZONE_ALL", 2}, {"ZONE_CUSTOM", 3},
    {"TEAM_PLAYER", TEAM_PLAYER}, {"TEAM_MECH", TEAM_MECH}, {"TEAM_ENEMY", TEAM_ENEMY},
    {"TEAM_ENEMY_MAJOR", TEAM_ENEMY_MAJOR}, {"TEAM_NONE", TEAM_NONE}, {"TEAM_ANY", TEAM_ANY}, {"TEAM_BOTS", TEAM_BOTS},
    {"FACTION_DEFAULT", 0}, {"FACTION_BOTS", 1}, {"FACTION_TOTAL", 2},
    {"EFFECT_NONE", EFFECT_NONE}, {"EFFECT_CREATE", EFFECT_CREATE}, {"EFFECT_REMOVE", EFFECT_REMOVE},
    {"TERRAIN_WATER", TERRAIN_WATER}, {"TERRAIN_BUILDING", TERRAIN_BUILDING}, {"TERRAIN_ROAD", TERRAIN_ROAD},
    {"TERRAIN_RUBBLE", TERRAIN_RUBBLE}, {"TERRAIN_MOUNTAIN", TERRAIN_MOUNTAIN}, {"TERRAIN_SAND", TERRAIN_SAND},
    {"TERRAIN_FOREST", TERRAIN_FOREST}, {"TERRAIN_ACID", TERRAIN_ACID}, {"TERRAIN_FIRE", TERRAIN_FIRE},
    {"TERRAIN_ICE", TERRAIN_ICE}, {"TERRAIN_HOLE", TERRAIN_HOLE}, {"TERRAIN_LAVA", TERRAIN_LAVA},
    {"FONT_MODE_NORMAL", 0}, {"FONT_MODE_LARGE", 1}, {"FONT_MODE_PHONE", 2},
    {"IMPACT_NULL", 0}, {"IMPACT_METAL", 1}, {"IMPACT_ROCK", 2}, {"IMPACT_FLESH", 3}, {"IMPACT_BLOB", 5},
    {"IMPACT_INSECT", 4}, {"IMPACT_SHIELD", 6}, {"IMPACT_WATER", 7},
    {"REWARD_POD", 3}, {"REWARD_POWER", 1}, {"REWARD_REP", 0}, {"REWARD_TECH", 2},
    {"DAMAGE_DEATH", DAMAGE_DEATH}, {"DAMAGE_ZERO", DAMAGE_ZERO},
    {"SERIOUSLY_JUST_ONE", 3626},
    {"PAWN_ID_CEO", 2000}, {"PAWN_ID_ARCHIVE", 2001}, {"PAWN_ID_RST", 2002}, {"PAWN_ID_PINNACLE", 2003},
    {"PAWN_ID_MECH", 1000},
    {"FULL_DELAY", FULL_DELAY}, {"PROJ_DELAY", PROJ_DELAY}, {"NO_DELAY", NO_DELAY},
    {"EVENT_SPAWNBLOCKED", EVENT_EMERGE_BLOCKED}, {"EVENT_ENEMY_KILLED", EVENT_UNIT_KILLED},
    {"EVENT_MOUNTAIN_DESTROYED", EVENT_MOUNTAIN_DESTROYED}, {"EVENT_ACID_DESTROYED", EVENT_SPECIAL_UNIT_KILLED},
    {"EVENT_REPAIR_PICKUP", EVENT_REPAIR_PICKUP}, {"EVENT_REPAIR_UNDO", EVENT_REPAIR_UNDO},
    {"LEADER_NONE", 0}, {"LEADER_HEALTH", 1}, {"LEADER_VINES", 2}, {"LEADER_REGEN", 4}, {"LEADER_ARMOR", 5},
    {"LEADER_EXPLODE", 6}, {"LEADER_BOSS", 7}, {"LEADER_TENTACLE", 8}, {"LEADER_FIRE", 10}, {"LEADER_NECRO", 12},
    {"LEADER_SPIDER", 9}, {"LEADER_BOOSTED", 11},
    {"BLOCKED_NONE", 0}, {"BLOCKED_TEMP", 1}, {"BLOCKED_PERM", 2},
    {"LAYER_FLOOR", 3}, {"LAYER_FRONT", 1}, {"LAYER_BACK", 2}, {"LAYER_LESS_BACK", 4}, {"LAYER_SKY", 0},
    {"RAIN_SNOW", 2}, {"RAIN_ACID", 1}, {"RAIN_NORMAL", 0},
    {"FADE_IN", 0}, {"FADE_OUT", 1},
    {"DIFF_MOD_NONE", 0}, {"DIFF_MOD_EASY", 1}, {"DIFF_MOD_HARD", 2},
    {"QUEST_BUILDINGS", 2}, {"QUEST_MECH", 1}, {"QUEST_OBJECTIVES", 0}, {"QUEST_REPUTATION", 3}, {"QUEST_POWER", 4},
    {"DIR_FLIP", DIR_FLIP}, {"FADE_EXPLODE", 2},
    {"SQUAD_ARCHIVE_A", 0}, {"SQUAD_RUST_A", 1}, {"SQUAD_PINNACLE_A", 2}, {"SQUAD_DETRITUS_A", 3},
    {"SQUAD_ARCHIVE_B", 4}, {"SQUAD_RUST_B", 5}, {"SQUAD_PINNACLE_B", 6}, {"SQUAD_DETRITUS_B", 7},
    {"SQUAD_SECRET", 10},
    {"ADVANCED_SQUAD_1", 11}, {"ADVANCED_SQUAD_2", 12}, {"ADVANCED_SQUAD_3", 13}, {"ADVANCED_SQUAD_4", 14},
    {"ADVANCED_SQUAD_5", 15}, {"ADVANCED_SQUAD_6", 16}, {"ADVANCED_SQUAD_7", 17},
    {"SEX_MALE", 0}, {"SEX_VEK", 3}, {"SEX_AI", 4}, {"SEX_FEMALE", 1}, {"SEX_NEUTRAL", 2},
    {"TIER_NORMAL", 0}, {"TIER_ALPHA", 1}, {"TIER_BOSS", 2},
};

// A fixed answer: scripts that ask always take their branch for a screen that is not a phone's.
bool IsPhoneUI() { return false; }
// Read without storing: a script asking first must not write 0 into a fresh store, which the
// engine's own reading would then take for a chosen Easy.
int GetScriptDifficulty() { return HasSetting("difficulty") ? GetSetting("difficulty", 0) : 0; }

}  // namespace

// Kept apart from RegisterScriptConstants so that these names can be set without the rest; that
// function does not set them itself.
void RegisterScriptEarlyConstants(lua_State* L) { SetInts(L, kEarlyConstants); }

// Scripts that read these names while loading need this call first, because an unset Lua global
// reads as nil instead of raising an error.
void RegisterScriptConstants(lua_State* L)
{
    // These tables hold ints, which is why INVALID_NODE is set separately below: 4294967295 is
    // beyond a 32-bit int.
    SetInts(L, kConstantsBeforeFactory);
    luabind::object g = luabind::globals(L);
    // The largest unsigned 32-bit value, not -1: graph searches compare with it.
    g["INVALID_NODE"] = 4294967295.0;
    // The same number that the board's GetDistanceToLiving returns when it finds no living unit,
    // so scripts can test for that case by name.
    g["INT_MAX"] = INT_MAX;
    // Some entries here take the program's own constant and follow it, while others repeat a
    // number that must be kept equal by hand. Script and program names can differ:
    // EVENT_ENEMY_KILLED carries EVENT_UNIT_KILLED.
    SetInts(L, kConstantsAfterFactory);
    // These two must be real booleans. Lua treats the number 0 as true, so an EFFECT_WARNING of 0
    // would pass an if test.
    g["EFFECT_DEADLY"] = true;
    g["EFFECT_WARNING"] = false;
}

void RegisterScriptFunctions(lua_State* L)
{
    using namespace luabind;
    RegisterTextScriptAPI(L);
    RegisterWidgetScriptAPI(L);
    module(L)[def("SoundEffect", &SoundEffect)];
    // GetDifficulty is bound to the reader above, not to an engine call of that name. With no
    // stored setting it gives 0, the value of DIFF_EASY, and leaves the store untouched.
    module(L)[def("IsPhoneUI", &IsPhoneUI), def("IsTouch", &IsTouch), def("IsGamepad", &IsGamepad),
              def("IsLargeFont", &IsLargeFont), def("GetDefaultScale", &GetDefaultScale),
              def("GetBoardScale", &GetBoardScale), def("IsPassiveSkill", &IsPassiveSkill),
              def("IsMutation", &IsMutation), def("IsNewMissions", &IsNewMissions),
              def("IsNewEquipment", &IsNewEquipment), def("IsNewEnemies", &IsNewEnemies),
              def("GetDifficulty", &GetScriptDifficulty)];
}
