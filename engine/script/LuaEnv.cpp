#include "engine/script/LuaEnv.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "Utilities/FileHelper.h"
#include "engine/script/DataFile.h"
#include "engine/script/LuaLimits.h"
#include "engine/script/RandomReports.h"
#include "engine/script/ScriptNamedValues.h"
#include "engine/ui/Animation.h"
#include "platform/os/Log.h"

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

int Panic(lua_State* L)
{
    Log("PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    return 0;
}

bool ReadDiskFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The size is known before anything is read: a huge file (a map of gigabytes dropped into
    // the maps folder) is refused instead of being read whole.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > static_cast<std::streamoff>(DataFileState::kLargestFile)) {
        Log("Error: data file %s is too big (%lld bytes; at most %zu are read); it is not loaded\n",
                    path.c_str(), static_cast<long long>(size), DataFileState::kLargestFile);
        return false;
    }
    in.seekg(0, std::ios::beg);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The text of a data file: from the save-file cache for a user path, else from the disk; it ends
// at its first NUL byte.
bool ReadDataText(bool raw, const std::string& path, std::string& text)
{
    if (!FileExists(path, raw)) {
        Log("%s doesn't exist!\n", path.c_str());
        return false;
    }
    if (!raw && IsUserPath(path)) {
        int handle = OpenFile(path);
        if (handle < 0) {
            Log("Error opening %s!\n", path.c_str());
            return false;
        }
        uint32_t size = GetFileSize(handle);
        std::unique_ptr<char[]> buffer = ReadBytes(handle, size, true);
        CloseFile(handle);
        text = std::string(buffer.get());
        return true;
    }
    if (!ReadDiskFile(path, text)) {
        Log("Error opening %s!\n", path.c_str());
        return false;
    }
    text.resize(std::min(text.size(), text.find('\0')));
    return true;
}

// Runs data text in a data state of its own and copies what it assigned into the state.
bool RunDataText(lua_State* state, const std::string& text, const std::string& chunkName, std::string& error)
{
    DataFileState data;
    data.SetConstantSource(state);
    if (data.Run(text, chunkName) && data.CopyGlobalsInto(state))
        return true;
    error = data.GetError();
    return false;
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
#if !defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer every block comes from the heap, so that a script object used
    // after the collector freed it is still found.
    budget->pool = new LuaSmallBlocks();
#endif
    lua_State* L = lua_newstate(LuaBudgetAlloc, budget);
    if (!L) {
        delete budget->pool;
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
    LuaMemoryBudget* budget = static_cast<LuaMemoryBudget*>(ud);
    delete budget->pool;
    delete budget;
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

void LuaEnv::AllowInDataFiles(const std::string& name) { DataFileState::ConstructorNames().insert(name); }

void LuaEnv::Close()
{
    if (state)
        CloseState(state);
    state = nullptr;
    scripts.clear();
    lastError.clear();
    loadedOnce = false;
    // The scripts' run ends here: an error they caused that is logged once per run is logged
    // again in the next.
    ResetRandomReports();
}

void LuaEnv::RecordError(const std::string& text)
{
    lastError = text;
    Log("%s\n", text.c_str());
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
        Log("Error registering the script API: %s\n", e.what());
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
        Log("loading %d scripts\n", static_cast<int>(scripts.size()));
    }
    bool failed = false;
    for (const std::string& path : scripts) {
        if (!FileExists(path, false)) {
            Log("%s doesn't exist!\n", path.c_str());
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
    Log("LoadFile Error: %s\n", message.c_str());
    if (message.find('}') != std::string::npos)
        message += kBraceHint;
    lastError = "Lua Error: " + message;
    lua_pop(state, 1);
    return false;
}

bool LuaEnv::CompileText(const std::string& text, const std::string& chunkName, bool)
{
    std::string name = "@" + chunkName;
    if (luaL_loadbuffer(state, text.data(), text.size(), name.c_str()) != 0)
        return ReportLoadError();
    return true;
}

bool LuaEnv::CompileFile(bool raw, const std::string& path, bool asData)
{
    if (!asData) {
        if (!FileExists(path, raw)) {
            Log("%s doesn't exist!\n", path.c_str());
            return false;
        }
        if (luaL_loadfile(state, path.c_str()) != 0)
            return ReportLoadError();
        return true;
    }
    // Data is checked in a data state; the chunk left here can reach nothing when it runs (its
    // environment is an empty table).
    std::string text;
    if (!ReadDataText(raw, path, text))
        return false;
    DataFileState data;
    if (!data.Compile(text, path)) {
        lua_pushstring(state, data.GetError().c_str());
        return ReportLoadError();
    }
    if (!CompileText(text, path, true))
        return false;
    lua_newtable(state);
    lua_setfenv(state, -2);
    return true;
}

bool LuaEnv::LoadFile(bool raw, const std::string& path)
{
    if (!state)
        return false;
    return CompileFile(raw, path, IsUserPath(path));
}

bool LuaEnv::LoadAndRunFile(bool raw, const std::string& path)
{
    if (!state)
        return false;
    // Everything in the user folder (settings, profiles, saves) is data.
    if (IsUserPath(path))
        return LoadDataFile(raw, path);
    ForgetScriptNamedValues();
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
    std::string text;
    if (!ReadDataText(raw, path, text))
        return false;
    ForgetScriptNamedValues();
    std::string error;
    if (!RunDataText(state, text, path, error)) {
        lua_pushstring(state, error.c_str());
        return ReportLoadError();
    }
    return true;
}

bool LuaEnv::RunDataString(const std::string& text, const std::string& chunkName)
{
    if (!state)
        return false;
    ForgetScriptNamedValues();
    std::string error;
    if (!RunDataText(state, text.substr(0, text.find('\0')), chunkName, error)) {
        lua_pushstring(state, error.c_str());
        return ReportLoadError();
    }
    return true;
}

std::string LuaEnv::RunString(const std::string& code)
{
    if (!state)
        return "no script state";
    // Whatever the scripts compute from their globals may differ after any text they run.
    ForgetScriptNamedValues();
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
