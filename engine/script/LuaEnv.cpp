// STAND-IN: a bare state with the standard and binding libraries that runs the script list;
// no engine script API, no data-file loading rules, no reload bookkeeping yet.
#include "engine/script/LuaEnv.h"

#include <cstdio>
#include <lua.hpp>
#include <luabind/luabind.hpp>

LuaEnv::~LuaEnv()
{
    if (mState)
        lua_close(mState);
}

bool LuaEnv::Reload() { return Init(); }

bool LuaEnv::LoadAndRunFile(const std::string& path)
{
    if (luaL_loadfile(mState, path.c_str()) != 0 || lua_pcall(mState, 0, 0, 0) != 0) {
        const char* msg = lua_tostring(mState, -1);
        mLastError = std::string("Lua Error: ") + (msg ? msg : "unknown error");
        std::printf("%s\n", mLastError.c_str());
        lua_pop(mState, 1);
        return false;
    }
    return true;
}

bool LuaEnv::Init()
{
    if (mState)
        lua_close(mState);
    mState = luaL_newstate();
    luaL_openlibs(mState);
    luabind::open(mState);
    RegisterGameAPI();
    bool ok = true;
    for (const std::string& file : GetScriptList()) {
        FILE* probe = std::fopen(file.c_str(), "rb");
        if (!probe) {
            std::printf("Error: script file %s not found\n", file.c_str());
            continue;
        }
        std::fclose(probe);
        if (!LoadAndRunFile(file)) {
            ok = false;
            break;
        }
    }
    if (ok)
        OnScriptsLoaded();
    return ok;
}
