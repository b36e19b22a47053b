/*
 * Ties the script environment to the game: it registers the game's API, names the script files to
 * load and passes the current pawn, board and campaign to and from the scripts through their
 * global Set and Get functions. A reload reads these three from the old scripts, rebuilds the
 * environment and hands them to the new ones. Lookups that return objects share CallGlobalObject,
 * which turns a failed call into a recorded error and null.
 */
#include "game/units/ActiveLua.h"

#include "Utilities/FileHelper.h"
#include "engine/script/LuaCall.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "game/scriptapi/ScriptPawnGone.h"
#include "game/units/Pawn.h"
#include "game/view/TipImage.h"

ActiveLua g_ActiveLua;

namespace {
// The engine's call helpers reach the scripts through the global environment: this one, as soon
// as the game is part of the program.
[[maybe_unused]] const bool s_globalEnvSet = (SetGlobalLuaEnv(&g_ActiveLua), true);
}  // namespace

void ActiveLua::RegisterGameAPI() { RegisterGameScriptAPI(state); }

void ActiveLua::OnScriptsLoaded()
{
    CallFunction<void>("SetPawn", static_cast<Pawn*>(nullptr));
    CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    CallWithGameMap("SetGame", nullptr);
}

std::vector<std::string> ActiveLua::GetScriptList()
{
    LoadAndRunFile(false, GetWorkingDir() + "scripts/scripts.lua");
    if (!GlobalExists("GetScripts"))
        return {};
    return CallFunction<std::vector<std::string>>("GetScripts");
}

bool ActiveLua::Reload()
{
    // Must come before the rebuild, because the values are read by calling the getters of the old
    // scripts.
    SaveGlobals();
    if (!LuaEnv::Reload())
        return false;
    // The tooltip pictures were built from the old scripts' tip data and weapons.
    FlushTipImages();
    AddGameEvent(EVENT_SCRIPTS_RELOADED, GAME_EVENT_NO_VALUE);
    RestoreGlobals();
    return true;
}

void ActiveLua::SaveGlobals()
{
    keptPawn = CurrentPawn();
    keptBoard = ScriptCallGlobalBoard("GetBoard");
    keptGame = ScriptCallGlobalGameMap("GetGame");
}

void ActiveLua::RestoreGlobals()
{
    CallFunction<void>("SetPawn", keptPawn);
    CallFunction<void>("SetBoard", keptBoard);
    CallWithGameMap("SetGame", keptGame);
}

template <typename T>
T* ActiveLua::CallGlobalObject(const std::string& name)
{
    T* result = nullptr;
    // Starting from Failed makes a missing state take the same error path as a failed call.
    luastack::Outcome outcome = luastack::Outcome::Failed;
    if (state)
        outcome = luastack::CallGlobal<T*>(state, name, &result);
    if (outcome != luastack::Outcome::Ok) {
        RecordError("Something went wrong in <typename A> function " + name);
        return nullptr;
    }
    return result;
}

Pawn* ActiveLua::ScriptCallGlobalPawn(const std::string& name) { return CallGlobalObject<Pawn>(name); }

// Looks at the raw result of GetPawn before asking for it as a Pawn pointer, so a pawn that is
// gone is cleared in the scripts and reported as null.
Pawn* ActiveLua::CurrentPawn()
{
    if (!state)
        return nullptr;
    bool gone = false;
    const int top = lua_gettop(state);
    lua_getglobal(state, "GetPawn");
    if (lua_isfunction(state, -1) && lua_pcall(state, 0, 1, 0) == 0)
        gone = scriptpawn::IsGone(state, -1);
    // Drops whatever was left on the stack: the result, an error message or a global that is no
    // function.
    lua_settop(state, top);
    if (gone) {
        CallFunction<void>("SetPawn", static_cast<Pawn*>(nullptr));
        return nullptr;
    }
    return ScriptCallGlobalPawn("GetPawn");
}
Board* ActiveLua::ScriptCallGlobalBoard(const std::string& name) { return CallGlobalObject<Board>(name); }
GameMap* ActiveLua::ScriptCallGlobalGameMap(const std::string& name) { return CallGlobalObject<GameMap>(name); }

void ActiveLua::CallWithGameMap(const std::string& name, GameMap* map) { CallFunction<void>(name, map); }
