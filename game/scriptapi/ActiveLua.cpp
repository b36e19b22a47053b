#include "game/scriptapi/ActiveLua.h"

#include "Utilities/FileHelper.h"
#include "game/campaign/GameEvents.h"
#include "game/scriptapi/GameScriptAPI.h"

ActiveLua g_ActiveLua;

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
    Board* board = currentBoard;
    Pawn* pawn = currentPawn;
    GameMap* map = currentGameMap;
    if (!LuaEnv::Reload())
        return false;
    AddGameEvent(EVENT_SCRIPTS_RELOADED, GAME_EVENT_NO_VALUE);
    CallFunction<void>("SetPawn", pawn);
    CallFunction<void>("SetBoard", board);
    CallWithGameMap("SetGame", map);
    return true;
}

void ActiveLua::CallWithGameMap(const std::string& name, GameMap* map) { CallFunction<void>(name, map); }
