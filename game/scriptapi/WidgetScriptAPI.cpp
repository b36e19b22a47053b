/*
 * Binds RequestConfirm as the global script function AskConfirm in the given state.
 */
#include "game/scriptapi/WidgetScriptAPI.h"

#include <luabind/luabind.hpp>

#include "game/campaign/Game.h"

void RegisterWidgetScriptAPI(lua_State* L)
{
    using namespace luabind;
    module(L)[def("AskConfirm", &RequestConfirm)];
}
