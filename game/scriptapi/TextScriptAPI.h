#pragma once
// The text store as the scripts see it: the global text functions of the game API.
struct lua_State;
void RegisterTextScriptAPI(lua_State* L);
