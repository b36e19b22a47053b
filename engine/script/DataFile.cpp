#include "engine/script/DataFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <lua.hpp>
#include <set>

#include "platform/os/Log.h"
#include "platform/os/PlatformOS.h"

namespace {

struct DataFileStatics {
    // Registry keys of the parse state: only their addresses are used.
    char assignedKey;      // name -> what the file assigned last
    char orderKey;         // names in the order of their first assignment
    char whereKey;         // name -> "chunk:line:" of its last assignment
    char recordMetaKey;    // the metatable that marks a recorded constructor call
    char constructorsKey;  // name -> the recording constructor
    char envKey;           // the environment of every chunk

    // Registry key, in the game's state, of the set of global names that data files have assigned.
    char dataOwnedKey;

    // Instructions the constructors have run during the copy into the game's state.
    long copyInstructions = 0;
};

DataFileStatics s_dataFile;

// The names of the tables that the game's own data files assign (settings, profile, run save). A
// data file may always replace one of these while it holds a table, even when the content
// scripts set up an empty default under the same name.
const char* const kDataTableNames[] = {"Settings", "Profile", "GameData", "RegionData", "SquadData", "ScriptSaveData"};

constexpr int kHookStep = 1000;
constexpr int kMaxConstructorArgs = 64;

DataFileState::Budget* BudgetOf(lua_State* L)
{
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<DataFileState::Budget*>(static_cast<LuaMemoryBudget*>(ud));
}

// A data file that runs this long is not data: it is stopped (an endless loop in a damaged or
// hostile file must not hang the start-up). Nothing in the state can catch the error.
void CountHook(lua_State* L, lua_Debug*)
{
    DataFileState::Budget* budget = BudgetOf(L);
    budget->instructions += kHookStep;
    if (budget->instructions > DataFileState::kInstructionLimit)
        luaL_error(L, "data file runs too long; stopped");
    if (platform::CounterMilliseconds() > budget->deadline)
        luaL_error(L, "data file runs too long; stopped");
}

int DataFilePanic(lua_State* L)
{
    Log("PANIC: unprotected error in a data file state (%s)\n", lua_tostring(L, -1));
    return 0;
}

void PushRegistry(lua_State* L, char* key)
{
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

void SetRegistry(lua_State* L, char* key)  // pops the value
{
    lua_pushlightuserdata(L, key);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// A value constructor in the parse state only records its call: the name and the arguments. The
// real constructor runs in the game's state when the data is copied over.
int RecordConstructorCall(lua_State* L)
{
    const int argc = lua_gettop(L);
    if (argc > kMaxConstructorArgs)
        return luaL_error(L, "too many arguments to %s", lua_tostring(L, lua_upvalueindex(1)));
    lua_createtable(L, argc + 2, 0);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_rawseti(L, -2, 1);
    lua_pushinteger(L, argc);
    lua_rawseti(L, -2, 2);
    for (int i = 1; i <= argc; ++i) {
        lua_pushvalue(L, i);
        lua_rawseti(L, -2, i + 2);
    }
    PushRegistry(L, &s_dataFile.recordMetaKey);
    lua_setmetatable(L, -2);
    return 1;
}

// __index of a chunk's environment: what the file assigned, then the value constructors, then
// plain values of the game's globals (upvalue 1: the DataFileState, which names the source state).
int EnvIndex(lua_State* L)
{
    PushRegistry(L, &s_dataFile.assignedKey);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 2);
    PushRegistry(L, &s_dataFile.constructorsKey);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 2);
    const auto* self = static_cast<const DataFileState*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_State* source = self ? self->GetConstantSource() : nullptr;
    if (!source || lua_type(L, 2) != LUA_TSTRING || !lua_checkstack(source, 2)) {
        lua_pushnil(L);
        return 1;
    }
    // Only a number, a string or a boolean crosses over; the source state is only read.
    size_t length = 0;
    const char* name = lua_tolstring(L, 2, &length);
    lua_pushlstring(source, name, length);
    lua_rawget(source, LUA_GLOBALSINDEX);
    switch (lua_type(source, -1)) {
    case LUA_TNUMBER: lua_pushnumber(L, lua_tonumber(source, -1)); break;
    case LUA_TBOOLEAN: lua_pushboolean(L, lua_toboolean(source, -1)); break;
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(source, -1, &n);
        lua_pushlstring(L, s, n);
        break;
    }
    default: lua_pushnil(L); break;
    }
    lua_pop(source, 1);
    return 1;
}

// __newindex of a chunk's environment: every assignment of the file is kept (the file reads back
// what it assigned, and the last assignment of a name counts), with where it happened.
int EnvNewIndex(lua_State* L)
{
    if (lua_type(L, 2) != LUA_TSTRING)
        return 0;
    PushRegistry(L, &s_dataFile.assignedKey);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    PushRegistry(L, &s_dataFile.whereKey);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    const bool first = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (first) {
        PushRegistry(L, &s_dataFile.orderKey);
        lua_pushvalue(L, 2);
        lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
        lua_pop(L, 1);
    }
    lua_pushvalue(L, 2);
    luaL_where(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return 0;
}

// ---- the copy into the game's state ----

// Pushes the set of global names that data files assigned in this (game) state, made on first use.
void PushDataOwnedNames(lua_State* T)
{
    lua_pushlightuserdata(T, &s_dataFile.dataOwnedKey);
    lua_rawget(T, LUA_REGISTRYINDEX);
    if (lua_istable(T, -1))
        return;
    lua_pop(T, 1);
    lua_newtable(T);
    lua_pushlightuserdata(T, &s_dataFile.dataOwnedKey);
    lua_pushvalue(T, -2);
    lua_rawset(T, LUA_REGISTRYINDEX);
}

// Whether a data file may set the global of that name (on top of T's stack): a new name, a name
// that data files assigned before, or one of the game's data tables. Everything else the program
// or the content scripts made (the libraries, ANIMS, a function, a constant) is theirs.
bool DataMayAssign(lua_State* T, int ownedIndex)
{
    lua_pushvalue(T, -1);
    lua_rawget(T, LUA_GLOBALSINDEX);
    const int current = lua_type(T, -1);
    lua_pop(T, 1);
    if (current == LUA_TNIL)
        return true;
    lua_pushvalue(T, -1);
    lua_rawget(T, ownedIndex);
    const bool owned = !lua_isnil(T, -1);
    lua_pop(T, 1);
    if (owned)
        return true;
    if (current == LUA_TTABLE)
        for (const char* name : kDataTableNames)
            if (std::strcmp(lua_tostring(T, -1), name) == 0)
                return true;
    return false;
}

struct CopyContext {
    lua_State* P = nullptr;  // the parse state
    int memo = 0;            // T index of the table: parse-state object -> copy
    const std::set<std::string>* only = nullptr;  // the names taken; null takes every name
};

// Pushes onto T the copy of the P value at the absolute index pIndex. P is only read (nothing in
// it is allocated), so no error can start in P; errors are raised in T, inside lua_cpcall.
void CopyValue(lua_State* T, CopyContext& ctx, int pIndex, int depth)
{
    lua_State* P = ctx.P;
    if (!lua_checkstack(P, 8))
        luaL_error(T, "data nested too deeply");
    luaL_checkstack(T, 8, "data nested too deeply");
    switch (lua_type(P, pIndex)) {
    case LUA_TBOOLEAN: lua_pushboolean(T, lua_toboolean(P, pIndex)); return;
    case LUA_TNUMBER: lua_pushnumber(T, lua_tonumber(P, pIndex)); return;
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(P, pIndex, &n);
        lua_pushlstring(T, s, n);
        return;
    }
    case LUA_TTABLE: break;
    default: lua_pushnil(T); return;  // nil, and what is not data: functions, threads
    }
    if (depth > DataFileState::kMaxDepth)
        luaL_error(T, "data nested more than %d levels deep", DataFileState::kMaxDepth);
    // Shared and cyclic tables stay shared and cyclic, and are copied once.
    void* identity = const_cast<void*>(lua_topointer(P, pIndex));
    lua_pushlightuserdata(T, identity);
    lua_rawget(T, ctx.memo);
    if (!lua_isnil(T, -1))
        return;
    lua_pop(T, 1);

    bool record = false;
    if (lua_getmetatable(P, pIndex)) {
        PushRegistry(P, &s_dataFile.recordMetaKey);
        record = lua_rawequal(P, -1, -2) != 0;
        lua_pop(P, 2);
    }
    if (record) {
        lua_rawgeti(P, pIndex, 1);
        lua_rawgeti(P, pIndex, 2);
        const char* name = lua_type(P, -2) == LUA_TSTRING ? lua_tostring(P, -2) : nullptr;
        const int argc = lua_type(P, -1) == LUA_TNUMBER ? static_cast<int>(lua_tointeger(P, -1)) : -1;
        if (!name || argc < 0 || argc > kMaxConstructorArgs || !DataFileState::ConstructorNames().count(name)) {
            lua_pop(P, 2);
            luaL_error(T, "a damaged value constructor");
        }
        lua_pushstring(T, name);
        lua_rawget(T, LUA_GLOBALSINDEX);
        lua_pop(P, 2);
        for (int i = 0; i < argc; ++i) {
            lua_rawgeti(P, pIndex, i + 3);
            // The constructors take whole numbers and sizes: an infinite or undefined number
            // would turn silently into 0 (a map of 0 x 0 spaces); it is refused by name.
            if (lua_type(P, -1) == LUA_TNUMBER && !std::isfinite(lua_tonumber(P, -1))) {
                lua_pop(P, 1);
                lua_rawgeti(P, pIndex, 1);
                // Copied out: the error below leaves this frame by a long jump.
                char what[64];
                std::snprintf(what, sizeof(what), "%s", lua_tostring(P, -1) ? lua_tostring(P, -1) : "?");
                lua_pop(P, 1);
                luaL_error(T, "%s(...) failed: argument %d is not a finite number (inf or nan)", what, i + 1);
            }
            CopyValue(T, ctx, lua_gettop(P), depth + 1);
            lua_pop(P, 1);
        }
        if (lua_pcall(T, argc, 1, 0) != 0) {
            lua_rawgeti(P, pIndex, 1);
            const char* failed = lua_tostring(P, -1);
            lua_pop(P, 1);
            luaL_error(T, "%s(...) failed: %s", failed ? failed : "?", lua_tostring(T, -1));
        }
    } else {
        lua_newtable(T);
        const int copy = lua_gettop(T);
        lua_pushlightuserdata(T, identity);
        lua_pushvalue(T, copy);
        lua_rawset(T, ctx.memo);
        lua_pushnil(P);
        while (lua_next(P, pIndex) != 0) {
            const int key = lua_gettop(P) - 1;
            const int value = lua_gettop(P);
            CopyValue(T, ctx, key, depth + 1);
            CopyValue(T, ctx, value, depth + 1);
            // A key or value that is not data leaves the pair out.
            if (lua_isnil(T, -2) || lua_isnil(T, -1))
                lua_pop(T, 2);
            else
                lua_rawset(T, copy);
            lua_pop(P, 1);
        }
        return;
    }
    lua_pushlightuserdata(T, identity);
    lua_pushvalue(T, -2);
    lua_rawset(T, ctx.memo);
}

// Runs in T under lua_cpcall: first every value is copied into a staging list (so that a failure
// leaves every global as it was), then the allowed names are assigned.
int CopyMain(lua_State* T)
{
    CopyContext& ctx = *static_cast<CopyContext*>(lua_touserdata(T, 1));
    lua_State* P = ctx.P;
    lua_settop(T, 0);
    lua_newtable(T);
    ctx.memo = 1;
    PushDataOwnedNames(T);
    const int owned = 2;
    lua_newtable(T);  // staging: name -> copy, in a list of {name, copy}
    const int staging = 3;
    int staged = 0;

    PushRegistry(P, &s_dataFile.orderKey);
    PushRegistry(P, &s_dataFile.assignedKey);
    PushRegistry(P, &s_dataFile.whereKey);
    const int order = lua_gettop(P) - 2, assigned = order + 1, where = order + 2;
    const int count = static_cast<int>(lua_objlen(P, order));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(P, order, i);
        const int nameIndex = lua_gettop(P);
        lua_pushvalue(P, nameIndex);
        lua_rawget(P, assigned);
        const int valueIndex = lua_gettop(P);
        if (lua_type(P, valueIndex) == LUA_TFUNCTION) {
            lua_settop(P, nameIndex - 1);
            continue;
        }
        size_t n = 0;
        const char* name = lua_tolstring(P, nameIndex, &n);
        if (ctx.only && !ctx.only->count(std::string(name, n))) {
            Log("Error: this data file may not set the global %s; it is left out\n", name);
            lua_settop(P, nameIndex - 1);
            continue;
        }
        lua_pushlstring(T, name, n);
        if (!DataMayAssign(T, owned)) {
            lua_pushvalue(P, nameIndex);
            lua_rawget(P, where);
            const char* at = lua_tostring(P, -1);
            Log("Error: %sa data file may not replace the global %s; the assignment is ignored\n",
                        at ? at : "", name);
            lua_pop(T, 1);
            lua_settop(P, nameIndex - 1);
            continue;
        }
        lua_createtable(T, 2, 0);
        lua_insert(T, -2);
        lua_rawseti(T, -2, 1);
        CopyValue(T, ctx, valueIndex, 0);
        lua_rawseti(T, -2, 2);
        lua_rawseti(T, staging, ++staged);
        lua_settop(P, nameIndex - 1);
    }
    lua_pop(P, 3);

    for (int i = 1; i <= staged; ++i) {
        lua_rawgeti(T, staging, i);
        lua_rawgeti(T, -1, 1);
        lua_pushvalue(T, -1);
        lua_pushboolean(T, 1);
        lua_rawset(T, owned);
        lua_rawgeti(T, -2, 2);
        lua_rawset(T, LUA_GLOBALSINDEX);
        lua_pop(T, 1);
    }
    return 0;
}

// The game's state may carry a hook of its own (a debugger); it is put back after the copy.
struct SavedHook {
    lua_Hook hook;
    int mask;
    int count;
};

void CopyCountHook(lua_State* L, lua_Debug*)
{
    s_dataFile.copyInstructions += kHookStep;
    if (s_dataFile.copyInstructions > DataFileState::kInstructionLimit)
        luaL_error(L, "data file runs too long; stopped");
}

int BuildEmptyTable(lua_State* L)
{
    lua_newtable(L);
    return 1;
}

}  // namespace

std::set<std::string>& DataFileState::ConstructorNames()
{
    // The value constructors a data file writes ("Point(3,4)") and the save format's reward records.
    static std::set<std::string> names = {"Point", "Rect2D", "GL_Color", "Button", "CreateEffect"};
    return names;
}

DataFileState::DataFileState()
{
    mState = lua_newstate(LuaBudgetAlloc, static_cast<LuaMemoryBudget*>(&mBudget));
    if (!mState)
        return;
    lua_State* L = mState;
    lua_atpanic(L, DataFilePanic);
    lua_newtable(L);
    SetRegistry(L, &s_dataFile.assignedKey);
    lua_newtable(L);
    SetRegistry(L, &s_dataFile.orderKey);
    lua_newtable(L);
    SetRegistry(L, &s_dataFile.whereKey);
    lua_newtable(L);
    SetRegistry(L, &s_dataFile.recordMetaKey);
    lua_newtable(L);
    for (const std::string& name : ConstructorNames()) {
        lua_pushstring(L, name.c_str());
        lua_pushcclosure(L, RecordConstructorCall, 1);
        lua_setfield(L, -2, name.c_str());
    }
    SetRegistry(L, &s_dataFile.constructorsKey);
    lua_newtable(L);  // the environment, which stays empty
    lua_newtable(L);  // its metatable
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, EnvIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, EnvNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    SetRegistry(L, &s_dataFile.envKey);
}

DataFileState::~DataFileState()
{
    if (mState)
        lua_close(mState);
}

void DataFileState::Fail(const char* fallback)
{
    const char* message = lua_tostring(mState, -1);
    mError = message ? message : fallback;
    lua_pop(mState, 1);
}

bool DataFileState::Load(const std::string& text, const std::string& chunkName)
{
    mError.clear();
    mChunk = chunkName;
    if (!mState) {
        mError = chunkName + ": not enough memory for a data file state";
        return false;
    }
    if (IsPrecompiledChunk(text)) {
        mError = chunkName + ": precompiled code is not accepted in a data file";
        return false;
    }
    mBudget.limit = mBudget.used + mLimits.memory;
    mBudget.built = 0;
    mBudget.builtExceeded = false;
    mBudget.builtLimit = kBuiltLimit;
    mBudget.instructions = 0;
    mBudget.deadline = platform::CounterMilliseconds() + mLimits.timeMs;
    const std::string name = "@" + chunkName;
    const int loaded = luaL_loadbuffer(mState, text.data(), text.size(), name.c_str());
    if (loaded != 0) {
        Fail("not enough memory");
        if (loaded == LUA_ERRMEM)
            mError = OutOfMemoryText();
        mBudget.limit = 0;
        mBudget.builtLimit = 0;
        return false;
    }
    PushRegistry(mState, &s_dataFile.envKey);
    lua_setfenv(mState, -2);
    return true;
}

bool DataFileState::Compile(const std::string& text, const std::string& chunkName)
{
    if (!Load(text, chunkName))
        return false;
    lua_pop(mState, 1);
    mBudget.limit = 0;
    mBudget.builtLimit = 0;
    return true;
}

bool DataFileState::Run(const std::string& text, const std::string& chunkName)
{
    if (!Load(text, chunkName))
        return false;
    lua_sethook(mState, CountHook, LUA_MASKCOUNT, kHookStep);
    const int status = lua_pcall(mState, 0, 0, 0);
    lua_sethook(mState, nullptr, 0, 0);
    // Reading the results afterwards never meets the limit outside a protected call.
    mBudget.limit = 0;
    mBudget.builtLimit = 0;
    mRan = status == 0;
    if (status != 0) {
        Fail(status == LUA_ERRMEM ? "not enough memory" : "unknown error");
        // Lua's own memory error names nothing: say which file and which budget.
        if (status == LUA_ERRMEM)
            mError = OutOfMemoryText();
        return false;
    }
    return true;
}

std::string DataFileState::OutOfMemoryText() const
{
    if (mBudget.builtExceeded)
        return mChunk + ": not enough memory (a data file may build at most " + std::to_string(kBuiltLimit >> 20) +
               " MiB of strings and tables in all)";
    if (mLimits.memory < (1u << 20))
        return mChunk + ": not enough memory (a data file may hold at most " + std::to_string(mLimits.memory >> 10) +
               " KiB)";
    return mChunk + ": not enough memory (a data file may hold at most " + std::to_string(mLimits.memory >> 20) +
           " MiB)";
}

bool DataFileState::GlobalIsTrue(const char* name)
{
    if (!mState || !mRan)
        return false;
    PushRegistry(mState, &s_dataFile.assignedKey);
    lua_getfield(mState, -1, name);
    const bool result = lua_toboolean(mState, -1) != 0;
    lua_pop(mState, 2);
    return result;
}

bool DataFileState::TryCopy()
{
    LuaMemoryBudget budget;
    lua_State* scratch = lua_newstate(LuaBudgetAlloc, &budget);
    if (!scratch) {
        mError = mChunk + ": not enough memory for a data file state";
        return false;
    }
    lua_atpanic(scratch, DataFilePanic);
    for (const std::string& name : ConstructorNames()) {
        lua_pushcfunction(scratch, BuildEmptyTable);
        lua_setfield(scratch, LUA_GLOBALSINDEX, name.c_str());
    }
    const bool ok = CopyGlobalsInto(scratch);
    lua_close(scratch);
    return ok;
}

std::vector<std::string> DataFileState::AssignedNames()
{
    std::vector<std::string> names;
    if (!mState || !mRan)
        return names;
    PushRegistry(mState, &s_dataFile.orderKey);
    const int count = static_cast<int>(lua_objlen(mState, -1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(mState, -1, i);
        size_t n = 0;
        const char* name = lua_tolstring(mState, -1, &n);
        if (name)
            names.emplace_back(name, n);
        lua_pop(mState, 1);
    }
    lua_pop(mState, 1);
    return names;
}

namespace {
struct NumberWalk {
    lua_State* L;
    const std::function<bool(const std::string&, double&)>& visit;
    std::set<const void*> seen;
};

std::string KeyText(lua_State* L, int index)
{
    switch (lua_type(L, index)) {
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        return std::string(s, n);
    }
    case LUA_TNUMBER: {
        // Formatted from a copy: converting the key itself would confuse the table walk.
        const double k = lua_tonumber(L, index);
        char buf[64];
        if (std::isfinite(k) && k == std::floor(k) && std::fabs(k) < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", k);
        else
            std::snprintf(buf, sizeof buf, "%g", k);
        return buf;
    }
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    default: return "?";
    }
}

// The table at the top of the stack, entered under `path`.
void WalkNumbers(NumberWalk& walk, const std::string& path, int depth)
{
    lua_State* L = walk.L;
    const int table = lua_gettop(L);
    if (depth > DataFileState::kMaxDepth || !lua_checkstack(L, 4) || !walk.seen.insert(lua_topointer(L, table)).second)
        return;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        const std::string at = path + "." + KeyText(L, -2);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            double value = lua_tonumber(L, -1);
            if (walk.visit(at, value)) {
                // Changing the value of a present key keeps the walk valid.
                lua_pushvalue(L, -2);
                lua_pushnumber(L, value);
                lua_rawset(L, table);
            }
        } else if (lua_type(L, -1) == LUA_TTABLE) {
            WalkNumbers(walk, at, depth + 1);
        }
        lua_pop(L, 1);
    }
}
}  // namespace

void DataFileState::VisitNumbers(const char* global,
                                 const std::function<bool(const std::string& path, double& value)>& visit)
{
    if (!mState || !mRan)
        return;
    const int top = lua_gettop(mState);
    PushRegistry(mState, &s_dataFile.assignedKey);
    lua_getfield(mState, -1, global);
    if (lua_type(mState, -1) == LUA_TNUMBER) {
        double value = lua_tonumber(mState, -1);
        if (visit(global, value)) {
            lua_pushnumber(mState, value);
            lua_setfield(mState, -3, global);
        }
    } else if (lua_type(mState, -1) == LUA_TTABLE) {
        NumberWalk walk{mState, visit, {}};
        WalkNumbers(walk, global, 0);
    }
    lua_settop(mState, top);
}

int DataFileState::GlobalType(const char* name)
{
    if (!mState || !mRan)
        return LUA_TNIL;
    PushRegistry(mState, &s_dataFile.assignedKey);
    lua_getfield(mState, -1, name);
    const int type = lua_type(mState, -1);
    lua_pop(mState, 2);
    return type;
}

int DataFileState::TableFieldType(const char* table, const char* key, double* number)
{
    if (!mState || !mRan)
        return LUA_TNONE;
    PushRegistry(mState, &s_dataFile.assignedKey);
    lua_getfield(mState, -1, table);
    int type = LUA_TNONE;
    if (lua_type(mState, -1) == LUA_TTABLE) {
        lua_pushstring(mState, key);
        lua_rawget(mState, -2);
        type = lua_type(mState, -1);
        if (type == LUA_TNUMBER && number)
            *number = lua_tonumber(mState, -1);
        lua_pop(mState, 1);
    }
    lua_pop(mState, 2);
    return type;
}

bool DataFileState::TableFieldIsNumber(const char* table, const char* key)
{
    if (!mState || !mRan)
        return false;
    PushRegistry(mState, &s_dataFile.assignedKey);
    lua_getfield(mState, -1, table);
    bool result = false;
    if (lua_type(mState, -1) == LUA_TTABLE) {
        lua_pushstring(mState, key);
        lua_rawget(mState, -2);
        result = lua_type(mState, -1) == LUA_TNUMBER;
        lua_pop(mState, 1);
    }
    lua_pop(mState, 2);
    return result;
}

bool DataFileState::CopyGlobalsInto(lua_State* target)
{
    if (!mState || !mRan || !target) {
        mError = "no data to copy";
        return false;
    }
    mError.clear();
    // The copy grows the game's state by about what the file built; it gets the same allowance.
    lua_Alloc alloc = nullptr;
    void* ud = nullptr;
    alloc = lua_getallocf(target, &ud);
    LuaMemoryBudget* targetBudget = alloc == LuaBudgetAlloc ? static_cast<LuaMemoryBudget*>(ud) : nullptr;
    const size_t savedLimit = targetBudget ? targetBudget->limit : 0;
    if (targetBudget)
        targetBudget->limit = targetBudget->used + mLimits.memory;
    // Constructors are script functions of the game: they run under the instruction budget too.
    const SavedHook saved{lua_gethook(target), lua_gethookmask(target), lua_gethookcount(target)};
    s_dataFile.copyInstructions = 0;
    lua_sethook(target, CopyCountHook, LUA_MASKCOUNT, kHookStep);

    CopyContext ctx;
    ctx.P = mState;
    ctx.only = mOnly.empty() ? nullptr : &mOnly;
    const int top = lua_gettop(target);
    const int status = lua_cpcall(target, CopyMain, &ctx);
    if (status != 0) {
        const char* message = lua_tostring(target, -1);
        mError = status == LUA_ERRMEM ? OutOfMemoryText()
                                      : mChunk + ": " + (message ? message : "unknown error");
    }
    lua_settop(target, top);
    lua_settop(mState, 0);
    lua_sethook(target, saved.hook, saved.mask, saved.count);
    // The count belongs to this copy alone: nothing of it is left for the next one to inherit.
    s_dataFile.copyInstructions = 0;
    if (targetBudget)
        targetBudget->limit = savedLimit;
    return status == 0;
}
