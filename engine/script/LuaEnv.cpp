#include "engine/script/LuaEnv.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "Utilities/FileHelper.h"
#include "engine/script/LuaLimits.h"
#include "engine/ui/Animation.h"

namespace {

const char* const kBraceHint =
    " \n\nCheck if you're missing a closing or opening brace, or if there's a comma missing from a list.";

// Never destroyed: environments with static storage (the global one) close their states after
// every function-local static is gone.
std::map<lua_State*, unsigned>& LiveStates()
{
    static auto* states = new std::map<lua_State*, unsigned>();
    return *states;
}

unsigned s_nextGeneration = 1;

std::set<std::string>& DataAllowList()
{
    // The value constructors a data file writes ("Point(3,4)") and the save format's reward records.
    static std::set<std::string> names = {"Point", "Rect2D", "GL_Color", "Button", "CreateEffect"};
    return names;
}

// Base functions a data file may call: none of them reaches a file, a process, the loader, the
// garbage collector or another function's environment.
const char* const kDataBaseFunctions[] = {"assert", "error",  "ipairs", "next",   "pairs",  "pcall",
                                          "select", "tonumber", "tostring", "type", "unpack", "xpcall"};

// A data file that runs this many instructions is not data: it is stopped (an endless loop in a
// damaged or hostile file must not hang the start-up).
constexpr int kDataHookStep = 1000;
constexpr int kDataHookLimit = 200000;  // 200 million instructions
int s_dataHookCount = 0;

void DataInstructionHook(lua_State* L, lua_Debug*)
{
    if (++s_dataHookCount > kDataHookLimit)
        luaL_error(L, "data file runs too long; stopped");
}

// Every state counts the memory it holds. While a data file runs, the state may grow by a fixed
// allowance only: a few lines of text can ask for gigabytes (a string doubled forty times), and a
// damaged or hostile file must fail with a memory error instead.
constexpr size_t kDataMemoryAllowance = 256u * 1024u * 1024u;

int Panic(lua_State* L)
{
    std::printf("PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    std::fflush(stdout);
    return 0;
}

// Copies the library table of that name without the keys listed.
void CopyLibrary(lua_State* L, int safeIndex, const char* name, std::initializer_list<const char*> without)
{
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    int lib = lua_gettop(L);
    lua_newtable(L);
    int copy = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, lib) != 0) {
        bool excluded = false;
        if (lua_type(L, -2) == LUA_TSTRING)
            for (const char* w : without)
                if (std::strcmp(lua_tostring(L, -2), w) == 0)
                    excluded = true;
        if (excluded) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, copy);
    }
    lua_setfield(L, safeIndex, name);
    lua_pop(L, 1);
}

// The names of the tables that the game's own data files assign (settings, profile, run save). A
// data file may always replace one of these while it holds a table, even when the content
// scripts set up an empty default under the same name.
const char* const kDataTableNames[] = {"Settings", "Profile", "GameData", "RegionData", "SquadData"};

// The registry key of the set of global names that data files have assigned in a state.
char s_dataOwnedKey;

// Pushes the set of global names that data files assigned in this state (made on first use).
void PushDataOwnedNames(lua_State* L)
{
    lua_pushlightuserdata(L, &s_dataOwnedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, &s_dataOwnedKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// __index of a data file's environment: what the file itself assigned, then the safe table, then
// plain values (numbers, strings, booleans) of the real globals, so that a data file may use
// constants but reaches no function or object that was not allowed.
int DataIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (!lua_isnil(L, -1))
        return 1;
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, LUA_GLOBALSINDEX);
    int t = lua_type(L, -1);
    if (t == LUA_TNUMBER || t == LUA_TSTRING || t == LUA_TBOOLEAN)
        return 1;
    lua_pop(L, 1);
    lua_pushnil(L);
    return 1;
}

// Whether a data file may set the global of that name (the key at stack index 2): a new name, a
// name that data files assigned before, or one of the game's data tables. Everything else the
// program or the content scripts made (the libraries, ANIMS, a function, a constant) is theirs:
// a damaged or hostile settings, profile or save file must not replace or delete it.
bool DataMayAssign(lua_State* L, int ownedIndex)
{
    lua_pushvalue(L, 2);
    lua_rawget(L, LUA_GLOBALSINDEX);
    int current = lua_type(L, -1);
    lua_pop(L, 1);
    if (current == LUA_TNIL)
        return true;
    lua_pushvalue(L, 2);
    lua_rawget(L, ownedIndex);
    bool owned = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (owned)
        return true;
    if (current == LUA_TTABLE && lua_type(L, 2) == LUA_TSTRING)
        for (const char* name : kDataTableNames)
            if (std::strcmp(lua_tostring(L, 2), name) == 0)
                return true;
    return false;
}

// __newindex of a data file's environment. Every assignment of the file comes here (the values
// are kept in a table of their own, so that the file reads back what it assigned and a second
// assignment of a name is seen too). A value becomes a global of the environment unless it is a
// function or the global belongs to the program or the content scripts.
int DataNewIndex(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, lua_upvalueindex(1));
    if (lua_type(L, 3) == LUA_TFUNCTION)
        return 0;
    if (!DataMayAssign(L, lua_upvalueindex(2))) {
        luaL_where(L, 1);
        const char* where = lua_tostring(L, -1);
        const char* name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "(not a name)";
        std::printf("Error: %sa data file may not replace the global %s; the assignment is ignored\n",
                    where ? where : "", name);
        lua_pop(L, 1);
        return 0;
    }
    lua_pushvalue(L, 2);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(2));
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, LUA_GLOBALSINDEX);
    return 0;
}

// Pushes a fresh environment table for one data chunk.
void PushDataSandbox(lua_State* L)
{
    lua_newtable(L);  // the environment, which stays empty
    lua_newtable(L);  // its metatable
    lua_newtable(L);  // what the file assigns
    int assigned = lua_gettop(L);
    lua_newtable(L);  // the safe table
    int safe = lua_gettop(L);
    for (const char* name : kDataBaseFunctions) {
        lua_getfield(L, LUA_GLOBALSINDEX, name);
        lua_setfield(L, safe, name);
    }
    CopyLibrary(L, safe, "math", {"randomseed"});
    CopyLibrary(L, safe, "string", {"dump"});
    CopyLibrary(L, safe, "table", {});
    for (const std::string& name : DataAllowList()) {
        lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
        lua_setfield(L, safe, name.c_str());
    }
    lua_pushvalue(L, assigned);
    lua_insert(L, safe);  // assigned, assigned, safe
    lua_pushcclosure(L, DataIndex, 2);
    lua_setfield(L, -3, "__index");
    PushDataOwnedNames(L);
    lua_pushcclosure(L, DataNewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
}

bool ReadDiskFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

LuaEnv::~LuaEnv()
{
    if (state)
        CloseState(state);
}

lua_State* LuaEnv::NewState()
{
    LuaMemoryBudget* budget = new LuaMemoryBudget();
    lua_State* L = lua_newstate(LuaBudgetAlloc, budget);
    if (!L) {
        delete budget;
        return nullptr;
    }
    lua_atpanic(L, Panic);
    LiveStates()[L] = s_nextGeneration++;
    return L;
}

void LuaEnv::CloseState(lua_State* L)
{
    LiveStates().erase(L);
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    lua_close(L);
    delete static_cast<LuaMemoryBudget*>(ud);
}

bool LuaEnv::IsStateAlive(lua_State* L, unsigned generation)
{
    auto it = LiveStates().find(L);
    return it != LiveStates().end() && it->second == generation;
}

unsigned LuaEnv::GetStateGeneration(lua_State* L)
{
    auto it = LiveStates().find(L);
    return it == LiveStates().end() ? 0 : it->second;
}

void LuaEnv::AllowInDataFiles(const std::string& name) { DataAllowList().insert(name); }

void LuaEnv::Close()
{
    if (state)
        CloseState(state);
    state = nullptr;
    scripts.clear();
    lastError.clear();
    loadedOnce = false;
}

void LuaEnv::RecordError(const std::string& text)
{
    lastError = text;
    std::printf("%s\n", text.c_str());
}

bool LuaEnv::Init()
{
    // Every Init starts from a new state. Registering the binding library's classes again in a
    // state that still holds objects of the first registration would leave those objects pointing
    // at class records that the second registration frees.
    if (state)
        CloseState(state);
    state = NewState();
    scripts.clear();
    if (!state) {
        RecordError("Lua Error: not enough memory for a script state");
        return true;
    }
    luaL_openlibs(state);
    try {
        luabind::open(state);
        RegisterEngineFunctions();
        RegisterGameAPI();
    } catch (const std::exception& e) {
        std::printf("Error registering the script API: %s\n", e.what());
    }
    lastError.clear();
    CollectScripts();
    return LoadScripts();
}

void LuaEnv::CollectScripts()
{
    for (const std::string& name : GetScriptList())
        scripts.push_back(GetWorkingDir() + name);
}

bool LuaEnv::LoadScripts()
{
    if (!scripts.empty()) {
        std::printf("loading %d scripts\n", static_cast<int>(scripts.size()));
        std::fflush(stdout);
    }
    bool failed = false;
    for (const std::string& path : scripts) {
        if (!FileExists(path, false)) {
            std::printf("%s doesn't exist!\n", path.c_str());
            std::fflush(stdout);
            continue;
        }
        if (!LoadAndRunFile(false, path)) {
            failed = true;
            break;
        }
    }
    if (!failed) {
        if (!loadedOnce)
            OnScriptsLoaded();
        loadedOnce = true;
    }
    // Cached animation definitions may describe ANIMS entries that the scripts just changed.
    ClearAnimationDefinitions();
    return failed;
}

bool LuaEnv::ReportLoadError()
{
    const char* raw = lua_tostring(state, -1);
    std::string message = raw ? raw : "(error object is not a string)";
    std::printf("LoadFile Error: %s\n", message.c_str());
    if (message.find('}') != std::string::npos)
        message += kBraceHint;
    lastError = "Lua Error: " + message;
    lua_pop(state, 1);
    return false;
}

bool LuaEnv::CompileText(const std::string& text, const std::string& chunkName, bool asData)
{
    if (asData && IsPrecompiledChunk(text)) {
        lua_pushfstring(state, "%s: precompiled code is not accepted in a data file", chunkName.c_str());
        return ReportLoadError();
    }
    std::string name = "@" + chunkName;
    if (luaL_loadbuffer(state, text.data(), text.size(), name.c_str()) != 0)
        return ReportLoadError();
    return true;
}

bool LuaEnv::CompileFile(bool raw, const std::string& path, bool asData)
{
    if (!FileExists(path, raw)) {
        std::printf("%s doesn't exist!\n", path.c_str());
        return false;
    }
    if (!raw && IsUserPath(path)) {
        int handle = OpenFile(path);
        if (handle < 0) {
            std::printf("Error opening %s!\n", path.c_str());
            return false;
        }
        uint32_t size = GetFileSize(handle);
        std::unique_ptr<char[]> buffer = ReadBytes(handle, size, true);
        CloseFile(handle);
        // The text ends at its first NUL byte.
        return CompileText(std::string(buffer.get()), path, asData);
    }
    if (asData) {
        std::string text;
        if (!ReadDiskFile(path, text)) {
            std::printf("Error opening %s!\n", path.c_str());
            return false;
        }
        size_t zero = text.find('\0');
        if (zero != std::string::npos)
            text.resize(zero);
        return CompileText(text, path, true);
    }
    if (luaL_loadfile(state, path.c_str()) != 0)
        return ReportLoadError();
    return true;
}

bool LuaEnv::LoadFile(bool raw, const std::string& path)
{
    if (!state)
        return false;
    bool asData = IsUserPath(path);
    if (!CompileFile(raw, path, asData))
        return false;
    if (asData) {
        PushDataSandbox(state);
        lua_setfenv(state, -2);
    }
    return true;
}

bool LuaEnv::RunCompiledData(int chunkIndex)
{
    PushDataSandbox(state);
    lua_setfenv(state, chunkIndex);
    s_dataHookCount = 0;
    void* ud = nullptr;
    lua_getallocf(state, &ud);
    LuaMemoryBudget* budget = static_cast<LuaMemoryBudget*>(ud);
    budget->limit = budget->used + kDataMemoryAllowance;
    lua_sethook(state, DataInstructionHook, LUA_MASKCOUNT, kDataHookStep);
    int rc = lua_pcall(state, 0, 0, 0);
    lua_sethook(state, nullptr, 0, 0);
    budget->limit = 0;
    if (rc != 0)
        return ReportLoadError();
    return true;
}

bool LuaEnv::LoadAndRunFile(bool raw, const std::string& path)
{
    if (!state)
        return false;
    // Everything in the user folder (settings, profiles, saves) is data.
    if (IsUserPath(path))
        return LoadDataFile(raw, path);
    int top = lua_gettop(state);
    if (!CompileFile(raw, path, false))
        return false;
    if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0)
        return ReportLoadError();
    // Content chunks return nothing; whatever one returns is not kept on the stack.
    lua_settop(state, top);
    return true;
}

bool LuaEnv::LoadDataFile(bool raw, const std::string& path)
{
    if (!state)
        return false;
    if (!CompileFile(raw, path, true))
        return false;
    return RunCompiledData(lua_gettop(state));
}

bool LuaEnv::RunDataString(const std::string& text, const std::string& chunkName)
{
    if (!state)
        return false;
    std::string body = text.substr(0, text.find('\0'));
    if (!CompileText(body, chunkName, true))
        return false;
    return RunCompiledData(lua_gettop(state));
}

std::string LuaEnv::RunString(const std::string& code)
{
    if (!state)
        return "no script state";
    int top = lua_gettop(state);
    if (luaL_loadbuffer(state, code.data(), code.size(), "line") != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        const char* raw = lua_tostring(state, -1);
        std::string message = raw ? raw : "(error object is not a string)";
        lua_settop(state, top);
        return message;
    }
    lua_settop(state, top);
    return "";
}

bool LuaEnv::GlobalExists(const std::string& name) const
{
    if (!state)
        return false;
    luastack::StackGuard guard(state);
    luastack::PushGlobal(state, name);
    return !luastack::IsNilOrFalse(state, -1);
}

luabind::object LuaEnv::GetGlobal(const std::string& name) const
{
    if (!state)
        return luabind::object();
    luastack::StackGuard guard(state);
    luastack::PushGlobal(state, name);
    return luabind::object(luabind::from_stack(state, -1));
}

std::string LuaEnv::GetGlobalString(const std::string& name, const std::string& defaultValue) const
{
    if (!state)
        return defaultValue;
    luastack::StackGuard guard(state);
    luastack::PushGlobal(state, name);
    std::string value;
    if (!luastack::IsNilOrFalse(state, -1) && luastack::Reader<std::string>::Read(state, -1, value))
        return value;
    return defaultValue;
}

bool LuaEnv::Reload()
{
    lastError.clear();
    lua_State* kept = state;
    state = nullptr;
    if (Init()) {
        if (state)
            CloseState(state);
        state = kept;
        return false;
    }
    if (kept)
        CloseState(kept);
    return true;
}
