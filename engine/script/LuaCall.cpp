#include "engine/script/LuaCall.h"

const std::string& GetLastLuaError() { return g_ActiveLua.GetLastError(); }

void ClearLastLuaError() { g_ActiveLua.ClearLastError(); }
