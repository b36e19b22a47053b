/*
 * Records what happens during a unit's action and turns it into at most one voice event. An
 * observer on the event bus adds each raise to the current ActionContext, which SetActionContext
 * either replaces or lets go on collecting. At the end of the action TriggerActionVoice has
 * ChooseActionVoiceEvent read the record, then clears the acting unit. The counts outlive that
 * clearing and are dropped when a whole context is assigned, so a context must be set before the
 * events it should hold.
 */
#include "game/board/GameEvents.h"

#include <algorithm>
#include <cstdio>

#include "game/board/BoardSpace.h"
#include "game/board/VoiceEvents.h"
#include "game/units/Pawn.h"

namespace {

bool IsValidId(int id) { return id >= 0 && id < GAME_EVENT_COUNT; }

// Every raise the bus counts is also counted in the current context.
void CountInContext(int id, int value)
{
    // Counts add up while values keep just the last raise: an id raised with 3 and then 5 has
    // count 2 and value 5. The id indexes the table directly, so it must lie within it.
    ActionContext& context = CurrentActionContext();
    ++context.counts[id];
    context.values[id] = value;
}

// The bus tells the context as soon as this module is part of the program.
[[maybe_unused]] const bool s_observerSet = (SetGameEventObserver(&CountInContext), true);

// Team tests of a unit: a bot, and an enemy that is not a bot.
constexpr int kBotTest = 8;
constexpr int kEnemyNotBotTest = 7;

}  // namespace

// turn is not an argument and stays 0 until set, which passes the tests for early turns in
// ChooseActionVoiceEvent.
ActionContext::ActionContext(int pawnIdArg, const std::string& actionArg, int targetX, int targetY,
                             const std::string& pawnTypeArg, int teamArg)
    : pawnId(pawnIdArg), action(actionArg), target(targetX, targetY), pawnType(pawnTypeArg), team(teamArg)
{
}

int ActionContext::GetCount(int id) const { return IsValidId(id) ? counts[id] : 0; }

int ActionContext::GetValue(int id) const
{
    auto it = values.find(id);
    return it == values.end() ? GAME_EVENT_NO_VALUE : it->second;
}

void InitGameEvents() { ResetGameEvents(); }

void DestroyGameEvents()
{
    ClearNamedEvents();
    CurrentActionContext() = ActionContext();
}

void ResetGameEvents()
{
    SetGameEventObserver(&CountInContext);
    ResetGameEventBus();
    CurrentActionContext() = ActionContext();
}

int GetGameEventValue(int id) { return CurrentActionContext().GetValue(id); }

void SetActionContext(const ActionContext& context)
{
    ActionContext& current = CurrentActionContext();
    // A context without a unit never replaces the action of a unit.
    if (context.pawnId == -1 && current.pawnId != -1)
        return;
    // The same unit's further uses of the same action for the same side keep collecting into the
    // one context, so that its voice line sees the whole action.
    if (context.pawnId == current.pawnId && context.team == current.team && context.action == current.action)
        return;
    // The assignment also replaces counts and values, so the events of the previous action are
    // gone from here on.
    current = context;
}

ActionContext GetActionContext() { return CurrentActionContext(); }

// Assigns directly, past the rules of SetActionContext, so that a saved context without a unit can
// replace one that has a unit.
void RestoreActionContext(const ActionContext& context) { CurrentActionContext() = context; }

void ResetActionContext()
{
    // With pawnId at -1, the next context that has a unit gets past both early returns in
    // SetActionContext, even for the same unit and action.
    ActionContext& current = CurrentActionContext();
    current.pawnId = -1;
    current.team = -1;
    current.action.clear();
    current.target = Point(-1, -1);
}

void TriggerActionVoice(LuaEnv& lua, const Pawn* actor)
{
    if (CurrentActionContext().pawnId == -1)
        return;
    // The choice reads the unit and action that the reset wipes, so it has to come first. After
    // the reset a second call does nothing until a context with a unit is set.
    ChooseActionVoiceEvent(lua, CurrentActionContext(), actor);
    ResetActionContext();
}

void ChooseActionVoiceEvent(LuaEnv& lua, const ActionContext& c, const Pawn* actor)
{
    // A bot's action is never commented on.
    if (actor && actor->IsTeam(kBotTest))
        return;
    // A mech of the player that is not a Techno-Vek speaks for itself; for other actors, or none,
    // the speaker is -1.
    const int defaultSpeaker =
        actor && actor->GetTeam() == TEAM_PLAYER && actor->IsMech() && !actor->IsTechnoVek() ? c.pawnId : -1;
    const std::string suffix = actor && actor->IsTeam(kEnemyNotBotTest) ? "_Enemy" : "";
    // False for a null actor and for units that are neither mechs nor enemies, whose actions then
    // skip the building, kill-count and mountain lines.
    const bool actorCounts = suffix == "_Enemy" || (actor && actor->IsMech());
    // Compares only the last value of each event: a pilot lost on unit 2 and a revival of unit 2
    // cancel out and leave the way to Death_Revived, while a later loss on unit 0 gives the death
    // line.
    const bool sameUnitRevived = c.Occurred(EVENT_PILOT_DIED) && c.Occurred(EVENT_MECH_REVIVED) &&
                                 c.GetValue(EVENT_PILOT_DIED) == c.GetValue(EVENT_MECH_REVIVED);
    const std::string& tileset = GetCurrentTileset();
    const bool finalIsland = tileset == "tiles_lava" || tileset == "tiles_volcano";

    // Rows that name no speaker of their own keep the default one.
    std::string name;
    int speaker = defaultSpeaker;
    auto pick = [&](const std::string& n, int s) {
        name = n;
        speaker = s;
    };

    // The order of the rows is their priority: the first match ends the search, even when it picks
    // nothing. A snow storm that froze only Vek on turn 4 stays silent and does not go on to
    // Vek_Frozen.
    if (c.Occurred(EVENT_BOMB_DESTROYED)) {
        pick("MissionFinal_BombDestroyed", 2000);
    } else if (c.Occurred(EVENT_DEVICE_ICE)) {
        pick("Secret_DeviceSeen_Ice", -1);
    } else if (c.Occurred(EVENT_DEVICE_MOUNTAIN)) {
        pick("Secret_DeviceSeen_Mountain", -1);
    } else if (c.Occurred(EVENT_PILOT_DIED) && !sameUnitRevived) {
        pick(c.Occurred(EVENT_HUMAN_PILOT_DIED) ? "PilotDeath" : "PilotDeath_AI", c.GetValue(EVENT_PILOT_DIED));
    } else if (c.Occurred(EVENT_BUILDING_DAMAGED) && !finalIsland && actorCounts) {
        if (c.Occurred(EVENT_POWER_CRITICAL))
            pick("PowerCritical", -1);
        else if (c.Occurred(EVENT_SOLAR_DESTROYED))
            pick("Mission_Solar_Destroyed", -1);
        else if (c.Occurred(EVENT_POWER_DESTROYED))
            pick("Mission_Power_Destroyed", -1);
        else if (c.Occurred(EVENT_FACTORY_DESTROYED))
            pick("Mission_Factory_Destroyed", -1);
        else
            pick("BldgDamaged" + suffix, defaultSpeaker);
    } else if (c.Occurred(EVENT_POD_DESTROYED)) {
        pick("PodDestroyed", defaultSpeaker);
    } else if (c.action == "Trapped_Explode") {
        pick("Mission_Trapped_Triggered", 2000);
    } else if (c.action == "VIP_Truck_Move") {
        bool outOfGas = actor && actor->GetShotsRemaining() == 0;
        pick(outOfGas ? "Mission_Civilians_OutOfGas" : "Mission_Civilians_Drive", c.pawnId);
    } else if (c.action == "Terraformer_Attack") {
        pick("Mission_Terraform_Attacks", -1);
    } else if (c.action == "Disposal_Attack") {
        pick("Mission_Disposal_Activated", -1);
    } else if (c.Occurred(EVENT_DAM_DESTROYED)) {
        pick("Mission_Dam_Destroyed", -1);
    } else if (c.Occurred(EVENT_SATELLITE_DESTROYED)) {
        pick("Mission_Satellite_Destroyed", -1);
    } else if (c.Occurred(EVENT_TRAIN_DESTROYED)) {
        pick("Mission_Train_TrainDestroyed", -1);
    } else if (c.Occurred(EVENT_TRAIN_STOPPED)) {
        pick("Mission_Train_TrainStopped", -1);
    } else if (c.Occurred(EVENT_BARRELS_DESTROYED)) {
        pick("Mission_Barrels_Destroyed", -1);
    } else if (c.Occurred(EVENT_SATELLITE_LAUNCH)) {
        pick("Mission_Satellite_Launch", -1);
    } else if (c.Occurred(EVENT_BUILDING_RESISTED) && !finalIsland) {
        pick("Bldg_Resisted", -1);
    } else if (c.Occurred(EVENT_SNOW_STORM)) {
        if (c.Occurred(EVENT_MECH_FROZEN))
            pick("Mission_SnowStorm_FrozenMech", c.GetValue(EVENT_MECH_FROZEN));
        else if (c.Occurred(EVENT_VEK_FROZEN) && c.turn < 4)
            pick("Mission_SnowStorm_FrozenVek", -1);
    } else if (c.Occurred(EVENT_PILOT_LEVEL)) {
        pick("Pilot_Level", c.GetValue(EVENT_PILOT_LEVEL));
    } else if (c.Occurred(EVENT_VEK_KILLED)) {
        if (c.Occurred(EVENT_LIGHTNING))
            pick("Mission_Lightning_Strike_Vek", -1);
        // This chain can overwrite the lightning line. With lightning and no drowned or fallen
        // Vek, one or two kills by an actor that counts change the name, while three kills leave
        // the lightning line standing.
        if (c.Occurred(EVENT_VEK_DROWNED))
            pick("Vek_Drown", -1);
        else if (c.Occurred(EVENT_VEK_FELL))
            pick("Vek_Fall", -1);
        else if (actorCounts && c.GetCount(EVENT_VEK_KILLED) == 1)
            name = "VekKilled" + suffix;
        else if (actorCounts && c.GetCount(EVENT_VEK_KILLED) == 2)
            name = "DoubleVekKill" + suffix;
    } else if (c.Occurred(EVENT_VEK_FROZEN)) {
        pick("Vek_Frozen", -1);
    } else if (c.Occurred(EVENT_BOT_KILLED)) {
        if (suffix != "_Enemy")
            pick("BotKilled", defaultSpeaker);
    } else if (c.Occurred(EVENT_CATACLYSM) && c.turn < 3) {
        pick("Mission_Cataclysm_Falling", defaultSpeaker);
    } else if (c.Occurred(EVENT_MECH_REVIVED) && !c.Occurred(EVENT_KILL_HEAL)) {
        // EVENT_KILL_HEAL in the same action holds back both this line and the repair line below.
        pick("Death_Revived", c.GetValue(EVENT_MECH_REVIVED));
    } else if (c.Occurred(EVENT_MECH_REPAIRED) && !c.Occurred(EVENT_KILL_HEAL)) {
        pick("Mech_Repaired", c.GetValue(EVENT_MECH_REPAIRED));
    } else if (c.Occurred(EVENT_VEK_SMOKE)) {
        pick("Vek_Smoke", defaultSpeaker);
    } else if (c.Occurred(EVENT_MOUNTAIN_DESTROYED) && actorCounts) {
        pick("MntDestroyed" + suffix, defaultSpeaker);
    } else if (c.Occurred(EVENT_BELT_MECH)) {
        pick("Mission_Belt_Mech", c.GetValue(EVENT_BELT_MECH));
    } else if (c.Occurred(EVENT_WIND_MECH)) {
        pick("Mission_Wind_Mech", c.GetValue(EVENT_WIND_MECH));
    } else if (c.Occurred(EVENT_TELEPORT_MECH)) {
        pick("Mission_Teleporter_Mech", c.GetValue(EVENT_TELEPORT_MECH));
    }

    if (!name.empty())
        TriggerVoiceEvent(lua, name, speaker, -1, -1);
}
