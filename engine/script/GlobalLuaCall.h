#pragma once
// The call helpers of engine/script/LuaCall.h in the global script environment, for the engine's
// own code, which cannot know the game's environment: the frame loop, the interface elements and
// resources that read the scripts' tables. The game names the environment of every call it makes
// and never includes this header (tools/check_layers.sh keeps it so).
#include <string>
#include <vector>

#include "engine/script/LuaCall.h"
#include "engine/script/LuaObjectMethod.h"

// The global script environment: the game's, which hands itself over when it is part of the
// program; until then (and in programs without the game) a closed environment that answers every
// call with its default.
LuaEnv& GetGlobalLuaEnv();

// The global environment's pending script error ("" for none), and its clearing by a key release.
std::string GetLastLuaError();
void ClearLastLuaError();

template <typename R, typename... Args>
R CallLuaFunction(const std::string& name, const Args&... args)
{
    return CallLuaFunction<R>(GetGlobalLuaEnv(), name, args...);
}

template <typename R, typename... Args>
R CallLuaMethod(const std::string& table, const std::string& method, const Args&... args)
{
    return CallLuaMethod<R>(GetGlobalLuaEnv(), table, method, args...);
}

bool LuaFunctionExists(const std::string& table, const std::string& member);

template <typename R>
R CallLuaGetter(const std::string& table, const std::string& property)
{
    return CallLuaGetter<R>(GetGlobalLuaEnv(), table, property);
}

std::string GetLuaTableString(const std::string& table, const std::string& key);
std::vector<std::string> GetLuaStringList(const std::string& name);
PointList GetLuaPointList(const std::string& name);

Point LuaGetImageLoc(const std::string& id);
GL_Color LuaGetColor(const std::string& id);
float LuaGetValue(const std::string& id);

inline std::vector<std::string> CallLuaObjectMethod(const std::string& name, const std::string& arg)
{
    return CallLuaObjectMethod(GetGlobalLuaEnv(), name, arg);
}
