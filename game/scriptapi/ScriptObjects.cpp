// The program-owned objects the scripts are handed by pointer: the campaign here; the board and a
// unit have their own files (ScriptBoard.cpp, ScriptUnits.cpp). Scripts never create, copy or
// free them; a null pointer arrives as nil.
//
// STAND-IN: the campaign is registered without its methods (GameMap has none yet), so scripts can
// hold and hand it back but not act on it.
#include <luabind/luabind.hpp>

#include "game/campaign/GameMap.h"
#include "game/scriptapi/GameScriptAPI.h"

void RegisterScriptGameMap(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<GameMap>("GameMap")];
}
