#pragma once
// The typed bridge between C++ values and the Lua stack, shared by every call helper and table
// reader. Nothing here throws: a conversion that does not fit answers false, and a call that fails
// leaves the stack as it found it.
#include <cstddef>
#include <stdexcept>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "platform/os/Log.h"

namespace luastack {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Restores the stack height on every way out of a scope.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : mL(L), mTop(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(mL, mTop); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* mL;
    int mTop;
};

// A type whose definition this translation unit has seen.
template <typename T, typename = void>
struct IsComplete : std::false_type {};
template <typename T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

// --- C++ -> Lua ---------------------------------------------------------------------------
// Numbers, booleans and strings as themselves; a null pointer as nil; a live object pointer as a
// reference to the program's object; every other value as a copy owned by the script. Throws only
// for a class the binding library does not know (the caller catches it).
template <typename T>
void Push(lua_State* L, const T& value)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        lua_pushboolean(L, value ? 1 : 0);
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::is_floating_point_v<D>) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
    } else if constexpr (std::is_same_v<D, std::string>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        lua_pushnil(L);
    } else if constexpr (std::is_same_v<D, luabind::object>) {
        if (value.is_valid())
            value.push(L);
        else
            lua_pushnil(L);
    } else if constexpr (std::is_pointer_v<D>) {
        if (!value)
            lua_pushnil(L);
        else if constexpr (IsComplete<std::remove_pointer_t<D>>::value)
            luabind::object(L, value).push(L);
        else
            throw std::runtime_error("object of a class that is not known here");
    } else {
        luabind::object(L, value).push(L);
    }
}

// Arrays of chars (string literals) decay to a pointer first.
template <std::size_t N>
void Push(lua_State* L, const char (&value)[N])
{
    lua_pushstring(L, value);
}

// --- Lua -> C++ ---------------------------------------------------------------------------
// Each reader accepts only a value of the expected kind: a bool takes a boolean (not nil, not a
// number), a number takes a number (not a numeric string), a string a string, a record an object
// of that script class; a list takes a table and converts every element.
template <typename T>
struct Reader {
    static bool Read(lua_State* L, int idx, T& out)
    {
        try {
            luabind::object obj{luabind::from_stack(L, idx)};
            boost::optional<T> value = luabind::object_cast_nothrow<T>(obj);
            if (!value)
                return false;
            out = *value;
            return true;
        } catch (...) {
            return false;
        }
    }
};

template <>
struct Reader<bool> {
    static bool Read(lua_State* L, int idx, bool& out)
    {
        if (lua_type(L, idx) != LUA_TBOOLEAN)
            return false;
        out = lua_toboolean(L, idx) != 0;
        return true;
    }
};

template <>
struct Reader<int> {
    static bool Read(lua_State* L, int idx, int& out)
    {
        if (lua_type(L, idx) != LUA_TNUMBER)
            return false;
        out = static_cast<int>(lua_tointeger(L, idx));
        return true;
    }
};

template <>
struct Reader<unsigned> {
    static bool Read(lua_State* L, int idx, unsigned& out)
    {
        if (lua_type(L, idx) != LUA_TNUMBER)
            return false;
        lua_Number n = lua_tonumber(L, idx);
        // Through a 64-bit int: a negative or oversized number must not be undefined behaviour.
        if (n != n || n <= -9.2e18 || n >= 9.2e18)
            out = 0;
        else
            out = static_cast<unsigned>(static_cast<long long>(n));
        return true;
    }
};

template <>
struct Reader<float> {
    static bool Read(lua_State* L, int idx, float& out)
    {
        if (lua_type(L, idx) != LUA_TNUMBER)
            return false;
        out = static_cast<float>(lua_tonumber(L, idx));
        return true;
    }
};

template <>
struct Reader<double> {
    static bool Read(lua_State* L, int idx, double& out)
    {
        if (lua_type(L, idx) != LUA_TNUMBER)
            return false;
        out = static_cast<double>(lua_tonumber(L, idx));
        return true;
    }
};

template <>
struct Reader<std::string> {
    static bool Read(lua_State* L, int idx, std::string& out)
    {
        if (lua_type(L, idx) != LUA_TSTRING)
            return false;
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        out.assign(s, len);
        return true;
    }
};

template <>
struct Reader<luabind::object> {
    static bool Read(lua_State* L, int idx, luabind::object& out)
    {
        out = luabind::object(luabind::from_stack(L, idx));
        return true;
    }
};

template <typename T, typename A>
struct Reader<std::vector<T, A>> {
    static bool Read(lua_State* L, int idx, std::vector<T, A>& out)
    {
        if (lua_type(L, idx) != LUA_TTABLE)
            return false;
        int table = idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(L) + idx + 1 : idx;
        std::vector<T, A> list;
        lua_pushnil(L);
        while (lua_next(L, table) != 0) {
            T element{};
            if (!Reader<T>::Read(L, -1, element)) {
                lua_pop(L, 2);
                return false;
            }
            list.push_back(std::move(element));
            lua_pop(L, 1);
        }
        out = std::move(list);
        return true;
    }
};

// nil and false: "no value" (the list helpers report these apart from a failure).
inline bool IsNilOrFalse(lua_State* L, int idx)
{
    return lua_isnil(L, idx) || (lua_type(L, idx) == LUA_TBOOLEAN && !lua_toboolean(L, idx));
}

// --- Calls --------------------------------------------------------------------------------
enum class Outcome { Ok, Failed, NotObject };

// Pushes the global of that name without running metamethods (a call must not fail before it is
// protected).
inline void PushGlobal(lua_State* L, const std::string& name)
{
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// Calls the function that sits below nothing else at the top of the stack with the arguments,
// in protected mode with one result, and converts that result into *out. A Lua error, an error
// raised by a bound C++ function (the binding library turns C++ exceptions into Lua errors) and a
// result of the wrong kind all answer Failed; nil or false for a list result answers NotObject.
template <typename R, typename... Args>
Outcome CallPushedFunction(lua_State* L, int base, std::conditional_t<std::is_void_v<R>, char, R>* out,
                           const Args&... args)
{
    try {
        (Push(L, args), ...);
    } catch (...) {
        lua_settop(L, base);
        return Outcome::Failed;
    }
    int argc = lua_gettop(L) - base - 1;
    if (lua_pcall(L, argc, 1, 0) != 0) {
        // The player sees the helper's own text; the log also gets the script's message, which
        // names the file and line that failed.
        const char* message = lua_tostring(L, -1);
        Log("Script error: %s\n", message ? message : "(no message)");
        lua_settop(L, base);
        return Outcome::Failed;
    }
    Outcome outcome = Outcome::Ok;
    if constexpr (!std::is_void_v<R>) {
        if (IsVector<R>::value && IsNilOrFalse(L, -1))
            outcome = Outcome::NotObject;
        else if (!Reader<R>::Read(L, -1, *out))
            outcome = Outcome::Failed;
    }
    lua_settop(L, base);
    return outcome;
}

template <typename R, typename... Args>
Outcome CallGlobal(lua_State* L, const std::string& name, std::conditional_t<std::is_void_v<R>, char, R>* out,
                   const Args&... args)
{
    int base = lua_gettop(L);
    if (!lua_checkstack(L, static_cast<int>(sizeof...(Args)) + 4))
        return Outcome::Failed;
    PushGlobal(L, name);
    return CallPushedFunction<R>(L, base, out, args...);
}

// The text naming one letter per template parameter: the result, then one per argument.
inline std::string TypenameList(std::size_t argCount)
{
    std::string text = "<typename A";
    for (std::size_t i = 0; i < argCount; ++i) {
        text += ',';
        text += static_cast<char>('B' + i);
    }
    return text + ">";
}

}  // namespace luastack
