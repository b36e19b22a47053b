#pragma once
// The text store and the font-style record as the scripts see them.
struct lua_State;
void RegisterTextScriptAPI(lua_State* L);
