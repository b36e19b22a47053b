// The order of the game's script API. Scripts see every name in the global namespace; registering
// again into a fresh state (a reload) repeats the whole sequence.
#include "game/scriptapi/GameScriptAPI.h"

#include <cstdio>
#include <exception>

#include <lua.hpp>
#include "platform/os/Log.h"

namespace {

struct ScriptClassSlot {
    const char* name;
    ScriptRegistration registration;  // null: the class is not built yet
};

// Classes 1 to 20.
const ScriptClassSlot kFirstClasses[] = {
    {"PointList", &RegisterScriptPointList},
    {"IntList", &RegisterScriptIntList},
    {"Board", &RegisterScriptBoard},
    {"SpaceDamage", &RegisterScriptSpaceDamage},
    {"Choice", &RegisterScriptChoice},
    {"TipData", &RegisterScriptTipData},
    {"StyleInfo", &RegisterScriptStyleInfo},
    {"PilotSkill", &RegisterScriptPilotSkill},
    {"Requirement", &RegisterScriptRequirement},
    {"ChoiceEvent", &RegisterScriptChoiceEvent},
    {"Cost", &RegisterScriptCost},
    {"PilotInfo", &RegisterScriptPilotInfo},
    {"RegionInfo", &RegisterScriptRegionInfo},
    {"Effect", &RegisterScriptEffect},
    {"DamageList", &RegisterScriptDamageList},
    {"SkillEffect", &RegisterScriptSkillEffect},
    {"UIntList", &RegisterScriptUIntList},
    {"BoardPawn", &RegisterScriptBoardPawn},
    {"ValueBar", &RegisterScriptValueBar},
    {"Objective", &RegisterScriptObjective},
};

// Classes 21 to 27.
const ScriptClassSlot kLaterClasses[] = {
    {"GameMap", &RegisterScriptGameMap},
    {"PawnFactory", &RegisterScriptPawnFactory},
    {"Squad", &RegisterScriptSquad},
    {"Corporation", &RegisterScriptCorporation},
    {"VoiceEvent", &RegisterScriptVoiceEvent},
    {"VoicePopup", &RegisterScriptVoicePopup},
    {"JoyRumble", &RegisterScriptJoyRumble},
};

// One step of the sequence; a failure is logged and the next step still runs, so that one broken
// class does not take the rest of the API with it.
void RunStep(lua_State* L, const char* name, ScriptRegistration registration)
{
    if (!registration)
        return;
    try {
        registration(L);
    } catch (const std::exception& e) {
        Log("Error: registering the script class %s failed: %s\n", name, e.what());
    } catch (...) {
        Log("Error: registering the script class %s failed\n", name);
    }
}

}  // namespace

void RegisterGameScriptAPI(lua_State* L)
{
    if (!L)
        return;
    for (const ScriptClassSlot& slot : kFirstClasses)
        RunStep(L, slot.name, slot.registration);
    RunStep(L, "constants", &RegisterScriptEarlyConstants);
    for (const ScriptClassSlot& slot : kLaterClasses)
        RunStep(L, slot.name, slot.registration);
    RunStep(L, "functions", &RegisterScriptFunctions);
    RunStep(L, "constants", &RegisterScriptConstants);
}

size_t ScriptListPosition(int i, size_t size)
{
    if (i < 1 || static_cast<size_t>(i) > size) {
        Log("Error: list position %d is outside 1 to %d\n", i, static_cast<int>(size));
        throw std::out_of_range("list position " + std::to_string(i) + " is outside 1 to " + std::to_string(size));
    }
    return static_cast<size_t>(i - 1);
}
