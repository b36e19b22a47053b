#pragma once
// The widgets' part of the game script API: a question for the game's confirmation box.
struct lua_State;
void RegisterWidgetScriptAPI(lua_State* L);
