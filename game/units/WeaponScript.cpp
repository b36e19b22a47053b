#include "game/units/WeaponScript.h"

#include <cstdio>
#include <type_traits>
#include <unordered_map>

#include <luabind/detail/convert_to_lua.hpp>

#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {

int g_scriptCalls = 0;

struct PropertyCache {
    std::unordered_map<std::string, std::string> strings;
    std::unordered_map<std::string, int> ints;
    std::unordered_map<std::string, bool> bools;
    // Weapon texts already reported missing: the log names each once per script load.
    std::unordered_map<std::string, bool> missingTexts;
    lua_State* state = nullptr;
    unsigned generation = 0;
    bool reloadSeen = false;

    void Clear()
    {
        strings.clear();
        ints.clear();
        bools.clear();
        missingTexts.clear();
    }
};

PropertyCache& WeaponPropertyCache()
{
    static PropertyCache cache;
    return cache;
}

// The cache belongs to one script state: a new state (a reload, or a test's fresh environment)
// starts it over, and so does game event 0 when it is first seen after a reload.
PropertyCache& ValidCache(LuaEnv& lua)
{
    PropertyCache& cache = WeaponPropertyCache();
    lua_State* L = lua.GetState();
    unsigned generation = L ? LuaEnv::GetStateGeneration(L) : 0;
    if (L != cache.state || generation != cache.generation) {
        cache.Clear();
        cache.state = L;
        cache.generation = generation;
    }
    bool reloaded = GameEventFired(EVENT_SCRIPTS_RELOADED);
    if (reloaded && !cache.reloadSeen)
        cache.Clear();
    cache.reloadSeen = reloaded;
    return cache;
}

std::string Key(const std::string& table, const std::string& property) { return table + '\x1f' + property; }

// Looks the property up in `map`, asking the script (and keeping the answer) on a miss.
template <typename R, typename Map>
R Remembered(LuaEnv& lua, Map& map, const std::string& table, const std::string& property)
{
    // Asked many times a frame: the key goes into a kept buffer, so a hit builds no string. The
    // getter may ask again before it returns, so a miss keeps its own copy. The buffer keeps its
    // room between calls, not its text.
    static std::string probe;
    probe.assign(table).append(1, '\x1f').append(property);
    auto it = map.find(probe);
    if (it != map.end()) {
        probe.clear();
        return it->second;
    }
    std::string key = probe;
    probe.clear();
    ++g_scriptCalls;
    R value = CallLuaGetter<R>(lua, table, property);
    map.emplace(std::move(key), value);
    return value;
}

template <typename R, typename Map>
R Cached(LuaEnv& lua, Map& map, const std::string& table, const std::string& property)
{
    if (table.empty())
        return R();
    return Remembered<R>(lua, map, table, property);
}

// The answers of one planning pass (PlanningReads): one script state, kept while any scope lives.
struct PassReads {
    std::unordered_map<std::string, std::string> strings;
    std::unordered_map<std::string, int> ints;
    std::unordered_map<std::string, bool> bools;
    lua_State* state = nullptr;
    int depth = 0;
};

PassReads& Pass()
{
    static PassReads pass;
    return pass;
}

template <typename R>
std::unordered_map<std::string, R>& PassMap(PassReads& pass)
{
    if constexpr (std::is_same_v<R, std::string>)
        return pass.strings;
    else if constexpr (std::is_same_v<R, int>)
        return pass.ints;
    else
        return pass.bools;
}

template <typename R>
R ReadNow(LuaEnv& lua, const std::string& table, const std::string& property)
{
    if (table.empty())
        return R();
    PassReads& pass = Pass();
    if (pass.depth == 0 || pass.state != lua.GetState()) {
        ++g_scriptCalls;
        return CallLuaGetter<R>(lua, table, property);
    }
    return Remembered<R>(lua, PassMap<R>(pass), table, property);
}

// NoScripts: there is no script environment at all (tools and tests that run without scripts);
// the default is the answer, and there is nothing to report.
enum class HookResult { Ok, Failed, NotObject, NoScripts };

// Calls CallMethod(table, hook, args...) and hands back the raw result.
template <typename... Args>
HookResult CallHook(LuaEnv& lua, const std::string& table, const std::string& hook, luabind::object& result, const Args&... args)
{
    ++g_scriptCalls;
    lua_State* L = lua.GetState();
    if (!L)
        return HookResult::NoScripts;
    int base = GetCallMethodFunction(L, table, hook);
    if (base < 0)
        return HookResult::Failed;
    luastack::Outcome outcome = luastack::CallPushedFunction<luabind::object>(L, base, &result, args...);
    return outcome == luastack::Outcome::Ok ? HookResult::Ok : HookResult::Failed;
}

void ReportFailure(LuaEnv& lua, const std::string& table, const std::string& hook)
{
    lua.RecordError("Something went wrong in " + table + "::" + hook);
}

// A list answer: the program's own point list, or a plain script table of points.
bool ToPointList(const luabind::object& value, PointList& out)
{
    if (!value.is_valid())
        return false;
    if (luabind::type(value) == LUA_TTABLE) {
        PointList list;
        for (luabind::iterator it(value), end; it != end; ++it) {
            boost::optional<Point> p = luabind::object_cast_nothrow<Point>(*it);
            if (!p)
                return false;
            list.push_back(*p);
        }
        out = std::move(list);
        return true;
    }
    boost::optional<PointList> list = luabind::object_cast_nothrow<PointList>(value);
    if (!list)
        return false;
    out = std::move(*list);
    return true;
}

bool IsNilOrFalse(const luabind::object& value)
{
    if (!value.is_valid())
        return true;
    int t = luabind::type(value);
    return t == LUA_TNIL || (t == LUA_TBOOLEAN && !luabind::object_cast<bool>(value));
}

template <typename... Args>
PointList PointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Args&... args)
{
    luabind::object result;
    HookResult outcome = CallHook(lua, table, hook, result, args...);
    if (outcome == HookResult::NoScripts)
        return {};
    if (outcome == HookResult::Ok) {
        if (IsNilOrFalse(result)) {
            ReportNotLuaObject(table);
            return {};
        }
        PointList list;
        try {
            if (ToPointList(result, list))
                return list;
        } catch (...) {
        }
    }
    ReportFailure(lua, table, hook);
    return {};
}

template <typename T, typename... Args>
T RecordHook(LuaEnv& lua, const std::string& table, const std::string& hook, const T& fallback, const Args&... args)
{
    luabind::object result;
    HookResult outcome = CallHook(lua, table, hook, result, args...);
    if (outcome == HookResult::NoScripts)
        return fallback;
    if (outcome == HookResult::Ok) {
        try {
            boost::optional<T> value = luabind::object_cast_nothrow<T>(result);
            if (value)
                return *value;
        } catch (...) {
        }
    }
    ReportFailure(lua, table, hook);
    return fallback;
}

}  // namespace

int GetWeaponScriptCalls() { return g_scriptCalls; }
void ResetWeaponScriptCalls() { g_scriptCalls = 0; }

// Forgets the state it was filled from too, as a fresh program has it.
void FlushWeaponPropertyCache() { WeaponPropertyCache() = PropertyCache(); }

std::string GetCachedString(LuaEnv& lua, const std::string& table, const std::string& property)
{
    return Cached<std::string>(lua, ValidCache(lua).strings, table, property);
}

bool FirstMissingWeaponText(LuaEnv& lua, const std::string& id) { return ValidCache(lua).missingTexts.emplace(id, true).second; }

bool HasWeaponGetter(LuaEnv& lua, const std::string& table, const std::string& property)
{
    if (table.empty() || !lua.GetState())
        return false;
    // Asked each frame a tooltip is drawn: the answer is kept with the properties until a reload.
    auto& bools = ValidCache(lua).bools;
    const std::string key = Key(table, "?Get" + property);
    auto it = bools.find(key);
    if (it != bools.end())
        return it->second;
    const bool exists = LuaFunctionExists(lua, table, "Get" + property);
    bools.emplace(key, exists);
    return exists;
}

std::string ReadString(LuaEnv& lua, const std::string& table, const std::string& property)
{
    return ReadNow<std::string>(lua, table, property);
}

int ReadInt(LuaEnv& lua, const std::string& table, const std::string& property)
{
    return ReadNow<int>(lua, table, property);
}

bool ReadBool(LuaEnv& lua, const std::string& table, const std::string& property)
{
    return ReadNow<bool>(lua, table, property);
}

PlanningReads::PlanningReads(LuaEnv& lua)
{
    PassReads& pass = Pass();
    if (pass.depth++ == 0)
        pass.state = lua.GetState();
}

PlanningReads::~PlanningReads()
{
    PassReads& pass = Pass();
    if (--pass.depth == 0) {
        pass.strings.clear();
        pass.ints.clear();
        pass.bools.clear();
        pass.state = nullptr;
    }
}

int GetCachedInt(LuaEnv& lua, const std::string& table, const std::string& property)
{
    return Cached<int>(lua, ValidCache(lua).ints, table, property);
}

bool GetCachedBool(LuaEnv& lua, const std::string& table, const std::string& property)
{
    return Cached<bool>(lua, ValidCache(lua).bools, table, property);
}

int CallIntHook(LuaEnv& lua, const std::string& table, const std::string& hook, int arg)
{
    if (table.empty())
        return 0;
    ++g_scriptCalls;
    return CallLuaMethod<int>(lua, table, hook, arg);
}

int GetCachedIntHook(LuaEnv& lua, const std::string& table, const std::string& hook)
{
    if (table.empty())
        return 0;
    auto& ints = ValidCache(lua).ints;
    std::string key = Key(table, hook + "()");
    auto it = ints.find(key);
    if (it != ints.end())
        return it->second;
    ++g_scriptCalls;
    int value = CallLuaMethod<int>(lua, table, hook);
    ints.emplace(std::move(key), value);
    return value;
}

PointList CallPointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a)
{
    return PointListHook(lua, table, hook, a);
}

PointList CallPointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b)
{
    return PointListHook(lua, table, hook, a, b);
}

PointList CallPointListHook(LuaEnv& lua, const std::string& table, const std::string& hook, const PointList& points)
{
    return PointListHook(lua, table, hook, points);
}

SkillEffect CallEffectHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b)
{
    return RecordHook<SkillEffect>(lua, table, hook, SkillEffect(), a, b);
}

SkillEffect CallEffectHook(LuaEnv& lua, const std::string& table, const std::string& hook, const PointList& points)
{
    return RecordHook<SkillEffect>(lua, table, hook, SkillEffect(), points);
}

Point CallPointHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b)
{
    return RecordHook<Point>(lua, table, hook, Point(), a, b);
}

bool CallBoolHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b)
{
    // A table without the hook simply says no; that is no error.
    if (!LuaFunctionExists(lua, table, hook))
        return false;
    luabind::object result;
    if (CallHook(lua, table, hook, result, a, b) == HookResult::Ok && luabind::type(result) == LUA_TBOOLEAN)
        return luabind::object_cast<bool>(result);
    ReportFailure(lua, table, hook);
    return false;
}

int CallIntHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a, const Point& b)
{
    ++g_scriptCalls;
    lua_State* L = lua.GetState();
    if (!L)
        return 0;
    // The enemy planner asks this for every target of every space an enemy could reach, so the
    // call is made here on the stack: the points go on as the script's own copies and the number
    // is read where it lies, where the general helper would keep each of the three in the registry
    // and take it out again.
    int base = GetCallMethodFunction(L, table, hook);
    if (base < 0) {
        ReportFailure(lua, table, hook);
        return 0;
    }
    bool called = false;
    try {
        luabind::detail::convert_to_lua(L, a);
        luabind::detail::convert_to_lua(L, b);
        called = true;
    } catch (...) {
    }
    if (called && lua_pcall(L, lua_gettop(L) - base - 1, 1, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        Log("Script error: %s\n", message ? message : "(no message)");
        called = false;
    }
    bool number = called && lua_type(L, -1) == LUA_TNUMBER;
    double score = number ? lua_tonumber(L, -1) : 0.0;
    lua_settop(L, base);
    // A score outside the int range (or not a number) must not become undefined behaviour.
    if (number && score == score && score > -2147483648.0 && score < 2147483647.0)
        return static_cast<int>(score);
    ReportFailure(lua, table, hook);
    return 0;
}

SkillEffect CallEffectHook(LuaEnv& lua, const std::string& table, const std::string& hook, const Point& a)
{
    return RecordHook<SkillEffect>(lua, table, hook, SkillEffect(), a);
}
