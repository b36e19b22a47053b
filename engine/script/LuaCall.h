#pragma once
// Calls from the program into a script environment by name. Every helper pushes the function and
// its arguments, calls it in protected mode with one result and converts that result; when
// anything goes wrong (a missing function, a script error, an error raised inside a bound C++
// function, a result of the wrong kind) it records the error text as the environment's pending
// script error, prints it and answers its default. Nothing ever escapes to the caller. Each helper
// takes the environment it calls; the forms that call the global environment without naming it are
// the engine's own (engine/script/GlobalLuaCall.h): the game names the environment of each call.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/script/LuaEnv.h"

// Makes the environment the engine's global one (engine/script/GlobalLuaCall.h): the game hands its
// own over when it is part of the program. Null puts the closed environment back.
void SetGlobalLuaEnv(LuaEnv* env);

// Prints the report of a list result that was nil or false (no line end, nothing recorded).
void ReportNotLuaObject(const std::string& name);

// A global function of the environment; zero to four arguments.
template <typename R, typename... Args>
R CallLuaFunction(LuaEnv& env, const std::string& name, const Args&... args)
{
    static_assert(sizeof...(Args) <= 4, "script functions take at most four arguments");
    lua_State* L = env.GetState();
    std::conditional_t<std::is_void_v<R>, char, R> result{};
    luastack::Outcome outcome = luastack::Outcome::Ok;
    if (L)
        outcome = luastack::CallGlobal<R>(L, name, &result, args...);
    if (outcome == luastack::Outcome::Failed)
        env.RecordError("Something went wrong in " + luastack::TypenameList(sizeof...(Args)) + " function " + name);
    else if (outcome == luastack::Outcome::NotObject)
        ReportNotLuaObject(name);
    if constexpr (!std::is_void_v<R>)
        return outcome == luastack::Outcome::Ok ? result : R();
}

// Pushes the script function "CallMethod" with the table and method names: the prepared call of a
// method of a script table named at run time. Returns the stack height below it.
int GetCallMethodFunction(lua_State* L, const std::string& table, const std::string& method);

// A method of a named script table, through the script function "CallMethod" (the table itself is
// the method's first argument), with at most one further argument.
template <typename R, typename... Args>
R CallLuaMethod(LuaEnv& env, const std::string& table, const std::string& method, const Args&... args)
{
    static_assert(sizeof...(Args) <= 1, "script methods take at most one argument");
    lua_State* L = env.GetState();
    std::conditional_t<std::is_void_v<R>, char, R> result{};
    luastack::Outcome outcome = luastack::Outcome::Ok;
    if (L) {
        int base = GetCallMethodFunction(L, table, method);
        if (base < 0)
            outcome = luastack::Outcome::Failed;
        else
            outcome = luastack::CallPushedFunction<R>(L, base, &result, args...);
    }
    if (outcome == luastack::Outcome::Failed)
        env.RecordError("Something went wrong in " + table + "::" + method);
    else if (outcome == luastack::Outcome::NotObject)
        ReportNotLuaObject(table);
    if constexpr (!std::is_void_v<R>)
        return outcome == luastack::Outcome::Ok ? result : R();
}

// True when the global table exists and its member of that name is neither nil nor false.
bool LuaFunctionExists(LuaEnv& env, const std::string& table, const std::string& member);

// The property getter "Get" + property of a named script table (string, int or bool). An empty
// table name answers the default without a call; a bool property whose getter the table lacks
// reads false without a call, while string and int properties always go through "CallMethod".
template <typename R>
R CallLuaGetter(LuaEnv& env, const std::string& table, const std::string& property)
{
    static_assert(std::is_same_v<R, bool> || std::is_same_v<R, int> || std::is_same_v<R, std::string>,
                  "getters read strings, ints and bools");
    if (table.empty())
        return R();
    std::string getter = "Get" + property;
    if constexpr (std::is_same_v<R, bool>) {
        if (!LuaFunctionExists(env, table, getter))
            return false;
    }
    return CallLuaMethod<R>(env, table, getter);
}

// The string field of a global table; "" (and the pending error) when the table, the field or its
// kind is wrong.
std::string GetLuaTableString(LuaEnv& env, const std::string& table, const std::string& key);
// The values of a global table as strings / points.
std::vector<std::string> GetLuaStringList(LuaEnv& env, const std::string& name);
PointList GetLuaPointList(LuaEnv& env, const std::string& name);

// Named values of the scripts: a UI element's position ("GetImageLoc"), a colour ("GetColor"), a
// tuning number ("GetValue").
Point LuaGetImageLoc(LuaEnv& env, const std::string& id);
GL_Color LuaGetColor(LuaEnv& env, const std::string& id);
float LuaGetValue(LuaEnv& env, const std::string& id);

// A script value as a Point; the no-point marker (and ok false) when it is not one.
Point LuaObjectToPoint(const luabind::object& value, bool* ok = nullptr);
