#pragma once
// Calls into the global script environment by name. A failing call never escapes: its text is
// printed, kept as the environment's last error, and the default value is returned.
#include <cstdio>
#include <string>

#include <luabind/luabind.hpp>

#include "game/scriptapi/ActiveLua.h"

// STAND-IN: plain global function calls only; method calls, getters and the exact error texts
// with file and line come with the full call helpers.
template <typename R, typename... Args>
R CallLuaFunction(const std::string& name, Args&&... args)
{
    lua_State* L = g_ActiveLua.GetState();
    if (!L)
        return R();
    try {
        luabind::object fn = luabind::globals(L)[name];
        if (luabind::type(fn) != LUA_TFUNCTION)
            return R();
        if constexpr (std::is_void_v<R>) {
            luabind::call_function<void>(fn, std::forward<Args>(args)...);
            return;
        } else {
            return luabind::call_function<R>(fn, std::forward<Args>(args)...);
        }
    } catch (const luabind::error& e) {
        const char* msg = lua_tostring(e.state(), -1);
        std::string text = "Something went wrong in <typename A,B> function " + name + (msg ? std::string(": ") + msg : "");
        if (msg)
            lua_pop(e.state(), 1);
        std::printf("%s\n", text.c_str());
        g_ActiveLua.SetLastError(text);
    } catch (const std::exception& e) {
        std::string text = "Something went wrong in <typename A,B> function " + name + ": " + e.what();
        std::printf("%s\n", text.c_str());
        g_ActiveLua.SetLastError(text);
    }
    if constexpr (!std::is_void_v<R>)
        return R();
}

// The global environment's pending script error ("" for none).
const std::string& GetLastLuaError();
void ClearLastLuaError();
