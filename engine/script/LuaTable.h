#pragma once
// A handle on one script table (a global of the global script environment, a field of another
// handle, or any script object) with typed field readers. A missing table or field is no failure:
// the reader answers its default. A field of the wrong kind also answers the default (a list
// skips elements of the wrong kind). The handle never creates or changes script values.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/script/LuaStack.h"

struct Effect;

class LuaTable {
public:
    LuaTable() = default;
    // The global of that name in the global script environment, as it is now.
    explicit LuaTable(const std::string& globalName);
    ~LuaTable();
    LuaTable(LuaTable&& other) noexcept;
    LuaTable& operator=(LuaTable&& other) noexcept;
    LuaTable(const LuaTable&) = delete;
    LuaTable& operator=(const LuaTable&) = delete;

    // The handle now refers to that object (of whichever environment it belongs to).
    void Assign(const luabind::object& value);
    void Assign(const LuaTable& other);

    // True when the referenced value is neither nil nor false.
    bool Exists() const;
    const std::string& GetName() const { return name; }

    LuaTable GetTable(const std::string& key) const;
    bool IsTrue(const std::string& key) const;
    std::vector<std::string> GetKeys(const std::string& key) const;

    float GetNumber(const std::string& key, float defaultValue) const { return Get<float>(key, defaultValue); }
    int GetInt(const std::string& key, int defaultValue) const { return Get<int>(key, defaultValue); }
    bool GetBool(const std::string& key, bool defaultValue) const { return Get<bool>(key, defaultValue); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const
    {
        return Get<std::string>(key, defaultValue);
    }
    double GetDouble(const std::string& key, double defaultValue) const { return Get<double>(key, defaultValue); }
    unsigned GetUnsigned(const std::string& key, unsigned defaultValue) const { return Get<unsigned>(key, defaultValue); }
    GL_Color GetColor(const std::string& key, const GL_Color& defaultValue) const
    {
        return Get<GL_Color>(key, defaultValue);
    }

    std::vector<float> GetNumberList(const std::string& key) const { return GetList<float>(key); }
    std::vector<int> GetIntList(const std::string& key) const { return GetList<int>(key); }
    std::vector<std::string> GetStringList(const std::string& key) const { return GetList<std::string>(key); }
    // A list of reward records (store stock, pod and reward offers); defined with the record.
    std::vector<Effect> GetEffectList(const std::string& key) const;

    // Any field by its reader: numbers, bools, strings and script records (copied out). The record
    // readers of later subsystems (effects, space damage) are these with their record type.
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;
    template <typename T>
    std::vector<T> GetList(const std::string& key) const;

private:
    // Pushes the field's value and answers true when the table is present; the caller pops it.
    bool PushField(const std::string& key) const;
    lua_State* LiveState() const;
    void Release();
    void TakeFromStack(lua_State* L);

    std::string name;
    lua_State* state = nullptr;
    unsigned generation = 0;
    int ref = LUA_NOREF;
};

template <typename T>
T LuaTable::Get(const std::string& key, const T& defaultValue) const
{
    lua_State* L = LiveState();
    if (!L)
        return defaultValue;
    luastack::StackGuard guard(L);
    if (!PushField(key) || lua_isnil(L, -1))
        return defaultValue;
    T value{};
    if (!luastack::Reader<T>::Read(L, -1, value))
        return defaultValue;
    return value;
}

template <typename T>
std::vector<T> LuaTable::GetList(const std::string& key) const
{
    std::vector<T> list;
    lua_State* L = LiveState();
    if (!L)
        return list;
    luastack::StackGuard guard(L);
    if (!PushField(key) || !lua_istable(L, -1))
        return list;
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        T element{};
        if (luastack::Reader<T>::Read(L, -1, element))
            list.push_back(std::move(element));
        lua_pop(L, 1);
    }
    return list;
}
