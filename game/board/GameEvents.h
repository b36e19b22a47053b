#pragma once
// Game events: the game's ids on the engine's event bus (engine/core/GameEventBus.h: raising,
// frame counters, named counters, the block flag), and the action context: the record of the unit
// action in progress, which collects every event raised during it and picks the voice line at its
// end.
#include <map>
#include <string>

#include "engine/core/GameEventBus.h"
#include "engine/core/Point.h"

class LuaEnv;
class Pawn;

enum GameEventId {
    EVENT_SCRIPTS_RELOADED = 0,
    EVENT_WEAPON_ARMED = 1,
    EVENT_UNIT_KILLED = 2,
    EVENT_MOUNTAIN_DESTROYED = 3,
    EVENT_ENEMY_PHASE = 4,
    EVENT_PLAYER_PHASE = 5,
    EVENT_BUILDING_DAMAGED = 7,
    EVENT_OPEN_MENU = 8,
    EVENT_BUILDING_RESISTED = 9,
    EVENT_SCREEN_CHANGED = 10,
    EVENT_DEPLOYMENT_CHANGED = 11,
    EVENT_MINOR_KILLED = 12,
    EVENT_SAVE = 13,
    EVENT_UNDO_POINT = 14,
    EVENT_RESET_TURN = 15,
    EVENT_EMERGE_BLOCKED = 16,
    EVENT_GRID_LAST_POWER = 17,
    EVENT_SPECIAL_UNIT_KILLED = 18,
    EVENT_MECH_CRITICAL = 19,
    EVENT_BOT_KILLED = 20,
    EVENT_VEK_KILLED = 21,
    EVENT_MECH_DAMAGED = 24,
    EVENT_PILOT_DIED = 25,
    EVENT_FOREST_FIRE = 26,
    EVENT_GROUND_SHATTERED = 27,
    EVENT_OBJECT_KILLED = 28,
    EVENT_MECH_LAST_HEALTH = 29,  // a mech's hit left it at exactly 1 health (its id)
    EVENT_HUMAN_PILOT_DIED = 30,
    EVENT_MECH_REVIVED = 31,
    EVENT_MECH_REPAIRED = 32,
    EVENT_KILL_HEAL = 33,
    EVENT_POWER_CRITICAL = 34,
    EVENT_DISPLAY_CHANGED = 35,
    EVENT_SQUAD_SELECTED = 36,
    EVENT_POD_DESTROYED = 37,
    EVENT_PILOT_LEVEL = 39,
    EVENT_VEK_DROWNED = 40,
    EVENT_VEK_FELL = 41,
    EVENT_VEK_SMOKE = 42,
    EVENT_ENEMY_MINE = 43,         // an enemy set off a mine
    EVENT_ENEMY_FREEZE_MINE = 44,  // an enemy set off a freeze mine
    EVENT_DAM_DESTROYED = 45,
    EVENT_SATELLITE_DESTROYED = 46,
    EVENT_CATACLYSM = 47,
    EVENT_TRAIN_STOPPED = 48,
    EVENT_TRAIN_DESTROYED = 49,
    EVENT_SATELLITE_LAUNCH = 51,
    EVENT_BELT_MECH = 52,
    EVENT_LIGHTNING = 53,
    EVENT_SOLAR_DESTROYED = 54,
    EVENT_POWER_DESTROYED = 55,
    EVENT_FACTORY_DESTROYED = 56,
    EVENT_MECH_FROZEN = 57,
    EVENT_UNIT_THAWED = 58,
    EVENT_VEK_FROZEN = 59,
    EVENT_SNOW_STORM = 60,
    EVENT_BARRELS_DESTROYED = 63,
    EVENT_TELEPORT_MECH = 64,
    EVENT_TELEPORT = 65,
    EVENT_DEVICE_MOUNTAIN = 66,
    EVENT_DEVICE_ICE = 67,
    EVENT_BOMB_DESTROYED = 68,
    EVENT_GAMEPAD_MODE = 71,
    EVENT_MINE_TRIGGERED = 72,
    EVENT_REPAIR_MINE = 73,
    // The names the scripts know 72 and 73 by: what the board raises them for.
    EVENT_REPAIR_PICKUP = EVENT_MINE_TRIGGERED,  // a unit of the player picked up a repair mine
    EVENT_REPAIR_UNDO = EVENT_REPAIR_MINE,       // an undo put a repair mine back
    EVENT_WIND_MECH = 75,
    EVENT_TURN_SHIELD = 78,
    EVENT_UNIT_STEP = 79,
};

static_assert(int(EVENT_SCRIPTS_RELOADED) == int(ENGINE_EVENT_SCRIPTS_RELOADED) &&
                  int(EVENT_SCREEN_CHANGED) == int(ENGINE_EVENT_SCREEN_CHANGED) &&
                  int(EVENT_DISPLAY_CHANGED) == int(ENGINE_EVENT_DISPLAY_CHANGED) &&
                  int(EVENT_GAMEPAD_MODE) == int(ENGINE_EVENT_GAMEPAD_MODE) &&
                  int(EVENT_BUILDING_DAMAGED) == int(ENGINE_EVENT_BUILDING_DAMAGED) &&
                  int(EVENT_BUILDING_RESISTED) == int(ENGINE_EVENT_BUILDING_RESISTED),
              "the engine raises and reads these ids by the game's numbers");

// The unit action in progress and what happened during it.
struct ActionContext {
    int pawnId = -1;
    std::string action;
    Point target{-1, -1};
    std::string pawnType;
    int team = -1;
    int turn = 0;
    Point focus;  // a second point given by the board; the no-point marker until then
    bool damagedBuilding = false;
    int counts[GAME_EVENT_COUNT] = {};
    std::map<int, int> values;  // the value given with the last raise of each id

    ActionContext() = default;
    ActionContext(int pawnId, const std::string& action, int targetX, int targetY, const std::string& pawnType,
                  int team);

    // How often the id was raised since this context became current (0 outside the table).
    int GetCount(int id) const;
    bool Occurred(int id) const { return GetCount(id) > 0; }
    // The value of the last raise of the id; GAME_EVENT_NO_VALUE when it was not raised.
    int GetValue(int id) const;
};

// Sets up and tears down the module's state (counters, named counters, context, block flag).
void InitGameEvents();
void DestroyGameEvents();
// The same as a fresh start (tests).
void ResetGameEvents();

// AddGameEvent (the bus) also counts the id in the current context, with its value.
// The value given with the last raise of the id in the current context (a diagnostic for the
// raisers' tests); GAME_EVENT_NO_VALUE when there is none or the id is outside the table.
int GetGameEventValue(int id);

// Makes the context current unless it belongs to the action already being collected (see the
// rules in the source).
void SetActionContext(const ActionContext& context);
ActionContext GetActionContext();
// The action the events of the moment belong to, which the functions here keep (the run context
// holds it).
ActionContext& CurrentActionContext();
// Puts a saved context back as it was, counts included (the end of a damage preview).
void RestoreActionContext(const ActionContext& context);
// Keeps the action context and puts it back, counts included, when it goes: a preview that runs
// real rules (a tip image, the enemy planner's probe) acts in a context of its own.
class KeptActionContext {
public:
    KeptActionContext() : kept(GetActionContext()) {}
    ~KeptActionContext() { RestoreActionContext(kept); }
    KeptActionContext(const KeptActionContext&) = delete;
    KeptActionContext& operator=(const KeptActionContext&) = delete;

private:
    ActionContext kept;
};
// Forgets the acting unit, team, action and target; what was counted stays until the next context.
void ResetActionContext();
// At the end of an action: picks the voice line for what the current context collected, then
// resets the context. Does nothing when the current context has no unit.
void TriggerActionVoice(LuaEnv& lua, const Pawn* actor);
// Picks at most one voice event for the context and the acting unit (or none) and triggers it.
void ChooseActionVoiceEvent(LuaEnv& lua, const ActionContext& context, const Pawn* actor);
