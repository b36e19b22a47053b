// STAND-IN: no game API is registered yet; the script list and the nil unit, board and
// campaign hand-over are real.
#include "game/scriptapi/ActiveLua.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "Utilities/FileHelper.h"

ActiveLua g_ActiveLua;

void ActiveLua::RegisterGameAPI() {}

void ActiveLua::OnScriptsLoaded()
{
    for (const char* fn : {"SetPawn", "SetBoard", "SetGame"}) {
        try {
            luabind::object f = luabind::globals(mState)[fn];
            if (luabind::type(f) == LUA_TFUNCTION)
                luabind::call_function<void>(f, luabind::object());
        } catch (const std::exception&) {
        }
    }
}

std::vector<std::string> ActiveLua::GetScriptList()
{
    std::vector<std::string> list;
    LoadAndRunFile(GetWorkingDir() + "scripts/scripts.lua");
    try {
        luabind::object fn = luabind::globals(mState)["GetScripts"];
        if (luabind::type(fn) != LUA_TFUNCTION)
            return list;
        luabind::object names = luabind::call_function<luabind::object>(fn);
        if (luabind::type(names) == LUA_TTABLE)
            for (luabind::iterator it(names), end; it != end; ++it)
                if (luabind::type(*it) == LUA_TSTRING)
                    list.push_back(luabind::object_cast<std::string>(*it));
    } catch (const std::exception&) {
    }
    return list;
}

bool ActiveLua::Reload() { return LuaEnv::Reload(); }
