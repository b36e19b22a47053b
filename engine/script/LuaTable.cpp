/*
 * Holds on to a script value through a slot in its state's registry and looks fields up on demand.
 * TakeFromStack pops a value into a new slot and notes the state's generation; Release gives the
 * slot back. A reader asks LiveState for a usable state, then sets a StackGuard, and only then
 * calls PushField, which checks no state itself and may leave a value behind when it answers
 * false.
 */
#include "engine/script/LuaTable.h"

#include "engine/script/GlobalLuaCall.h"

namespace {

// t[k] with the script's own lookup rules (inherited fields through __index), protected so that
// an error in a metamethod is caught instead of ending the program.
int ProtectedGetField(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

}  // namespace

LuaTable::LuaTable(const std::string& globalName) : name(globalName)
{
    lua_State* L = GetGlobalLuaEnv().GetState();
    if (!L)
        return;
    luastack::PushGlobal(L, globalName);
    TakeFromStack(L);
}

LuaTable::~LuaTable() { Release(); }

LuaTable::LuaTable(LuaTable&& other) noexcept
    : name(std::move(other.name)), state(other.state), generation(other.generation), ref(other.ref)
{
    // The slot now has one owner; otherwise the other handle's destructor would free it under this
    // one.
    other.state = nullptr;
    other.ref = LUA_NOREF;
}

LuaTable& LuaTable::operator=(LuaTable&& other) noexcept
{
    if (this != &other) {
        Release();
        name = std::move(other.name);
        state = other.state;
        generation = other.generation;
        ref = other.ref;
        other.state = nullptr;
        other.ref = LUA_NOREF;
    }
    return *this;
}

void LuaTable::TakeFromStack(lua_State* L)
{
    state = L;
    generation = LuaEnv::GetStateGeneration(L);
    // A nil value yields LUA_REFNIL, not LUA_NOREF, so a handle on an absent global still passes
    // LiveState and its reads find nil.
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LuaTable::Release()
{
    if (lua_State* L = LiveState())
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
    state = nullptr;
    ref = LUA_NOREF;
}

lua_State* LuaTable::LiveState() const
{
    // The address alone proves nothing, since a new state may be allocated where a closed one was;
    // the generation tells them apart.
    if (!state || ref == LUA_NOREF || !LuaEnv::IsStateAlive(state, generation))
        return nullptr;
    return state;
}

void LuaTable::Assign(const luabind::object& value)
{
    Release();
    name.clear();
    lua_State* L = value.interpreter();
    if (!L)
        return;
    value.push(L);
    TakeFromStack(L);
}

void LuaTable::Assign(const LuaTable& other)
{
    if (this == &other)
        return;
    // The copy gets a slot of its own, so either handle may go first.
    lua_State* L = other.LiveState();
    Release();
    name.clear();
    if (!L)
        return;
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref);
    TakeFromStack(L);
}

bool LuaTable::Exists() const
{
    lua_State* L = LiveState();
    if (!L)
        return false;
    luastack::StackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    return !luastack::IsNilOrFalse(L, -1);
}

bool LuaTable::PushField(const std::string& key) const
{
    lua_State* L = state;
    if (!lua_checkstack(L, 4))
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (luastack::IsNilOrFalse(L, -1))
        return false;
    int t = lua_type(L, -1);
    // Indexing a string would go through its metatable, where the key "len" finds a library
    // function; such values have only nil fields here.
    if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return true;
    }
    lua_pushcfunction(L, ProtectedGetField);
    // Moves the function below the table, so that the table becomes argument 1 and the key
    // argument 2.
    lua_insert(L, -2);
    lua_pushlstring(L, key.data(), key.size());
    if (lua_pcall(L, 2, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    return true;
}

LuaTable LuaTable::GetTable(const std::string& key) const
{
    LuaTable sub;
    lua_State* L = LiveState();
    if (!L)
        return sub;
    luastack::StackGuard guard(L);
    if (!PushField(key))
        return sub;
    sub.TakeFromStack(L);
    return sub;
}

bool LuaTable::IsTrue(const std::string& key) const
{
    lua_State* L = LiveState();
    if (!L)
        return false;
    luastack::StackGuard guard(L);
    return PushField(key) && !luastack::IsNilOrFalse(L, -1);
}

std::vector<std::string> LuaTable::GetKeys(const std::string& key) const
{
    std::vector<std::string> keys;
    lua_State* L = LiveState();
    if (!L)
        return keys;
    luastack::StackGuard guard(L);
    if (key.empty()) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    } else if (!PushField(key)) {
        return keys;
    }
    if (!lua_istable(L, -1))
        return keys;
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // Converting a number key to text in place would confuse lua_next; {10, 20, hp = 3} gives
        // just "hp".
        if (lua_type(L, -2) == LUA_TSTRING) {
            size_t len = 0;
            const char* s = lua_tolstring(L, -2, &len);
            keys.emplace_back(s, len);
        }
        lua_pop(L, 1);
    }
    return keys;
}
