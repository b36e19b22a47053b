#pragma once
// The name Lua gives a chunk loaded from a file in its error messages ("path:line: message"). Lua
// keeps only the tail of a long path ("...older/settings.lua"), so a test that expects the path
// in a logged error asks Lua for the name instead of writing the path: the test then holds for a
// temporary folder of any length.
#include <lua.hpp>

#include <string>

namespace test_support {

inline std::string LuaChunkName(const std::string& path)
{
    lua_State* L = luaL_newstate();
    if (!L)
        return path;
    const std::string chunk = "@" + path;
    std::string name = path;
    // A chunk that cannot compile: its message starts with the chunk's name and line 1.
    if (luaL_loadbuffer(L, "=", 1, chunk.c_str()) != 0) {
        const char* message = lua_tostring(L, -1);
        std::string text = message ? message : "";
        size_t at = text.rfind(":1:");
        if (at != std::string::npos)
            name = text.substr(0, at);
    }
    lua_close(L);
    return name;
}

}  // namespace test_support
