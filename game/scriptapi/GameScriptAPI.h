#pragma once
// The game's script API, registered class by class. Each script class has one registration
// function, written in the file of the script face it belongs to (ScriptLists.cpp,
// ScriptDamage.cpp, ...); GameScriptAPI.cpp calls them in the one fixed order in which the scripts
// expect the classes, the functions and the constants.
//
// Adding a class: write "void RegisterScriptXxx(lua_State* L)" in its own file under
// game/scriptapi/ (one luabind module(L)[ class_<...>("Xxx") ... ] call), declare it below and put
// it into its slot of the class table in GameScriptAPI.cpp.
#include <stdexcept>
#include <string>

struct lua_State;

using ScriptRegistration = void (*)(lua_State*);

// Registers the whole game API into the state (nothing for a null state). Errors are logged; none
// escapes.
void RegisterGameScriptAPI(lua_State* L);

// The script classes, in registration order.
void RegisterScriptPointList(lua_State* L);
void RegisterScriptIntList(lua_State* L);
void RegisterScriptBoard(lua_State* L);
void RegisterScriptSpaceDamage(lua_State* L);
void RegisterScriptTipData(lua_State* L);
void RegisterScriptStyleInfo(lua_State* L);
void RegisterScriptPilotSkill(lua_State* L);
void RegisterScriptCost(lua_State* L);
void RegisterScriptPilotInfo(lua_State* L);
void RegisterScriptRegionInfo(lua_State* L);
void RegisterScriptEffect(lua_State* L);
void RegisterScriptRequirement(lua_State* L);
void RegisterScriptChoice(lua_State* L);
void RegisterScriptChoiceEvent(lua_State* L);
void RegisterScriptDamageList(lua_State* L);
void RegisterScriptSkillEffect(lua_State* L);
void RegisterScriptUIntList(lua_State* L);
void RegisterScriptBoardPawn(lua_State* L);
void RegisterScriptValueBar(lua_State* L);
void RegisterScriptObjective(lua_State* L);
void RegisterScriptGameMap(lua_State* L);
void RegisterScriptCorporation(lua_State* L);
void RegisterScriptJoyRumble(lua_State* L);
void RegisterScriptChoice(lua_State* L);
void RegisterScriptRequirement(lua_State* L);
void RegisterScriptChoiceEvent(lua_State* L);
void RegisterScriptVoiceEvent(lua_State* L);
void RegisterScriptVoicePopup(lua_State* L);
// Units (ScriptUnits.cpp); PawnFactory also sets the global PAWN_FACTORY.
void RegisterScriptPawnFactory(lua_State* L);
void RegisterScriptSquad(lua_State* L);

// The constants registered between the first twenty classes and the rest, and the others after
// the free functions.
void RegisterScriptEarlyConstants(lua_State* L);
void RegisterScriptConstants(lua_State* L);
// The global functions.
void RegisterScriptFunctions(lua_State* L);

// Position i of a script list (counted from 1) as an index into the program's list. Outside
// 1..size the bad position is logged and std::out_of_range thrown; the binding library turns that
// into a script error in the calling script, so a wrong index never reads outside the list.
size_t ScriptListPosition(int i, size_t size);
