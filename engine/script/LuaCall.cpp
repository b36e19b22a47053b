#include "engine/script/LuaCall.h"

#include <unordered_map>

#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/ScriptNamedValues.h"
#include "platform/os/Log.h"

namespace {

// Reads the values of a global table as a list. nil or false is "not an object" (reported,
// nothing recorded); any other value that is not a table of the element kind is a failure.
template <typename T>
std::vector<T> ReadGlobalList(LuaEnv& env, const std::string& name)
{
    lua_State* L = env.GetState();
    if (!L)
        return {};
    luastack::StackGuard guard(L);
    luastack::PushGlobal(L, name);
    if (luastack::IsNilOrFalse(L, -1)) {
        ReportNotLuaObject(name);
        return {};
    }
    std::vector<T> list;
    if (!luastack::Reader<std::vector<T>>::Read(L, -1, list)) {
        env.RecordError("Could not retrieve " + name);
        return {};
    }
    return list;
}

// What a named value may be computed from, as it stood when the answers were kept. Screens ask for
// the same names every frame (the battle screen for seven places a frame, each running through the
// layout scripts' chain of GetImageLoc): the layout scripts place things by the screen's size (the
// scale follows the window's height) and the input device; a colour or number may follow the
// language. A setting changing or script text running forgets the answers outright
// (ForgetScriptNamedValues).
struct NamedValueInputs {
    lua_State* state = nullptr;
    unsigned generation = 0;
    const void* function = nullptr;
    int screenX = 0;
    int screenY = 0;
    int windowW = 0;
    int windowH = 0;
    int inputMode = 0;
    int language = 0;

    bool operator==(const NamedValueInputs& o) const
    {
        return state == o.state && generation == o.generation && function == o.function && screenX == o.screenX &&
               screenY == o.screenY && windowW == o.windowW && windowH == o.windowH && inputMode == o.inputMode &&
               language == o.language;
    }
};

template <typename T>
struct NamedValueMemo {
    NamedValueInputs inputs;
    std::unordered_map<std::string, T> answers;
};

struct NamedValueMemos {
    NamedValueMemo<Point> imageLocs;
    NamedValueMemo<GL_Color> colors;
    NamedValueMemo<float> values;
};

// The environment the calls without one use, and the answers kept for each kind of named value.
struct ScriptCallState {
    LuaEnv* globalEnv = nullptr;
    NamedValueMemos memos;
};

// Made on first use: the environment may be set while other files' statics are still being made.
ScriptCallState& CallState()
{
    static ScriptCallState state;
    return state;
}

}  // namespace

LuaEnv& GetGlobalLuaEnv()
{
    if (CallState().globalEnv)
        return *CallState().globalEnv;
    static LuaEnv closed;
    return closed;
}

void SetGlobalLuaEnv(LuaEnv* env) { CallState().globalEnv = env; }

std::string GetLastLuaError() { return GetGlobalLuaEnv().GetLastError(); }

void ClearLastLuaError() { GetGlobalLuaEnv().ClearLastError(); }

void ReportNotLuaObject(const std::string& name)
{
    Log("Error: %s is not a valid Lua Object. Bailing now", name.c_str());
}

int GetCallMethodFunction(lua_State* L, const std::string& table, const std::string& method)
{
    if (!lua_checkstack(L, 6))
        return -1;
    int base = lua_gettop(L);
    luastack::PushGlobal(L, "CallMethod");
    lua_pushlstring(L, table.data(), table.size());
    lua_pushlstring(L, method.data(), method.size());
    return base;
}

bool LuaFunctionExists(const std::string& table, const std::string& member)
{
    return LuaFunctionExists(GetGlobalLuaEnv(), table, member);
}

bool LuaFunctionExists(LuaEnv& env, const std::string& table, const std::string& member)
{
    lua_State* L = env.GetState();
    if (!L)
        return false;
    luastack::StackGuard guard(L);
    luastack::PushGlobal(L, table);
    if (luastack::IsNilOrFalse(L, -1))
        return false;
    // Only a table has members to look at without running a metamethod.
    if (!lua_istable(L, -1))
        return false;
    lua_pushlstring(L, member.data(), member.size());
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) {
        // Inherited members: script classes find their methods through the metatable's __index.
        lua_pop(L, 1);
        if (!lua_getmetatable(L, -1))
            return false;
        int depth = 0;
        while (depth++ < 16) {
            lua_pushliteral(L, "__index");
            lua_rawget(L, -2);
            lua_remove(L, -2);
            if (!lua_istable(L, -1))
                return false;
            lua_pushlstring(L, member.data(), member.size());
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1))
                break;
            lua_pop(L, 1);
            if (!lua_getmetatable(L, -1))
                return false;
        }
    }
    return !luastack::IsNilOrFalse(L, -1);
}

std::string GetLuaTableString(const std::string& table, const std::string& key)
{
    return GetLuaTableString(GetGlobalLuaEnv(), table, key);
}

std::string GetLuaTableString(LuaEnv& env, const std::string& table, const std::string& key)
{
    lua_State* L = env.GetState();
    if (!L)
        return "";
    std::string value;
    bool ok = false;
    {
        luastack::StackGuard guard(L);
        // The field is read by a protected call so that a table with an __index metamethod
        // (inherited fields) is read like the scripts read it, and an error there is caught.
        if (lua_checkstack(L, 4)) {
            int base = lua_gettop(L);
            luastack::PushGlobal(L, table);
            if (lua_istable(L, -1)) {
                lua_pushcfunction(L, [](lua_State* S) -> int {
                    lua_gettable(S, 1);
                    return 1;
                });
                lua_insert(L, -2);
                lua_pushlstring(L, key.data(), key.size());
                if (lua_pcall(L, 2, 1, 0) == 0)
                    ok = luastack::Reader<std::string>::Read(L, -1, value);
            }
            lua_settop(L, base);
        }
    }
    if (!ok) {
        env.RecordError("Something went wrong retrieving " + table + "[" + key + "]");
        return "";
    }
    return value;
}

std::vector<std::string> GetLuaStringList(LuaEnv& env, const std::string& name)
{
    return ReadGlobalList<std::string>(env, name);
}

std::vector<std::string> GetLuaStringList(const std::string& name) { return GetLuaStringList(GetGlobalLuaEnv(), name); }

PointList GetLuaPointList(LuaEnv& env, const std::string& name) { return ReadGlobalList<Point>(env, name); }

PointList GetLuaPointList(const std::string& name) { return GetLuaPointList(GetGlobalLuaEnv(), name); }

namespace {

template <typename T>
T AskNamedValue(NamedValueMemo<T>& memo, LuaEnv& env, const char* function, const std::string& id)
{
    lua_State* L = env.GetState();
    // Without a state every answer is the default, and none is kept.
    if (!L || !lua_checkstack(L, 2))
        return T();
    NamedValueInputs now;
    now.state = L;
    now.generation = LuaEnv::GetStateGeneration(L);
    // Read raw, as the call itself finds it: nothing of the scripts runs outside the protected call.
    lua_pushstring(L, function);
    lua_rawget(L, LUA_GLOBALSINDEX);
    now.function = lua_topointer(L, -1);
    lua_pop(L, 1);
    now.screenX = ScreenSizeX();
    now.screenY = ScreenSizeY();
    now.windowW = g_WindowWidth;
    now.windowH = g_WindowHeight;
    now.inputMode = GetInputMode();
    now.language = currentLanguage;
    if (!(memo.inputs == now)) {
        memo.answers.clear();
        memo.inputs = now;
    }
    auto known = memo.answers.find(id);
    if (known != memo.answers.end())
        return known->second;
    T result{};
    const luastack::Outcome outcome = luastack::CallGlobal<T>(L, function, &result, id);
    if (outcome == luastack::Outcome::Failed) {
        // A failed answer is not kept: the script is asked again, and its error shows again.
        env.RecordError(std::string("Something went wrong in ") + luastack::TypenameList(1) + " function " + function);
        return T();
    }
    memo.answers.emplace(id, result);
    return result;
}

}  // namespace

void ForgetScriptNamedValues()
{
    CallState().memos = NamedValueMemos();
}

Point LuaGetImageLoc(LuaEnv& env, const std::string& id)
{
    return AskNamedValue(CallState().memos.imageLocs, env, "GetImageLoc", id);
}

Point LuaGetImageLoc(const std::string& id) { return LuaGetImageLoc(GetGlobalLuaEnv(), id); }

GL_Color LuaGetColor(LuaEnv& env, const std::string& id)
{
    return AskNamedValue(CallState().memos.colors, env, "GetColor", id);
}

GL_Color LuaGetColor(const std::string& id) { return LuaGetColor(GetGlobalLuaEnv(), id); }

float LuaGetValue(LuaEnv& env, const std::string& id)
{
    return AskNamedValue(CallState().memos.values, env, "GetValue", id);
}

float LuaGetValue(const std::string& id) { return LuaGetValue(GetGlobalLuaEnv(), id); }

Point LuaObjectToPoint(const luabind::object& value, bool* ok)
{
    Point p;
    bool converted = false;
    lua_State* L = value.interpreter();
    if (L) {
        luastack::StackGuard guard(L);
        value.push(L);
        converted = luastack::Reader<Point>::Read(L, -1, p);
    }
    if (ok)
        *ok = converted;
    return converted ? p : Point();
}
