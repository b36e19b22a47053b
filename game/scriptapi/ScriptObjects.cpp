// The program-owned objects the scripts are handed by pointer: the board, a unit and the campaign.
// Scripts never create, copy or free them; a null pointer arrives as nil.
//
// STAND-IN: the classes are registered without their methods (Board and GameMap have none yet),
// so scripts can hold and hand back these objects but not act on them. A unit's class,
// "BoardPawn", is registered with the units (ScriptUnits.cpp).
#include <luabind/luabind.hpp>

#include "game/board/Board.h"
#include "game/campaign/GameMap.h"
#include "game/scriptapi/GameScriptAPI.h"

void RegisterScriptBoard(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Board>("Board")];
}

void RegisterScriptGameMap(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<GameMap>("GameMap")];
}
