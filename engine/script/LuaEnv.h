#pragma once
// A script environment: one Lua 5.1 state with the standard libraries, the binding library and the
// engine script API, the environment's scripts, and a last-error text. The game's global
// environment derives from it; plain environments read one file (a map, or a data file such as
// the settings, a profile or a save).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/LuaStack.h"

class LuaEnv {
public:
    LuaEnv() = default;
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;
    virtual ~LuaEnv();

    // Further script API after the engine's (the game's environment registers its own here).
    virtual void RegisterGameAPI() {}
    // Called once, after the first complete load of the script list.
    virtual void OnScriptsLoaded() {}
    // The names of the scripts to load, in order.
    virtual std::vector<std::string> GetScriptList() { return {}; }
    // Rebuilds the environment in a fresh state; on a failed script the old state is kept.
    virtual bool Reload();

    // Builds the state, registers the APIs and loads the script list. True when a script of the
    // list failed (the error is then the last-error text).
    bool Init();
    // Compiles a file and leaves the chunk on the stack; false (message printed) on failure.
    bool LoadFile(bool raw, const std::string& path);
    // Compiles and runs a file. Files of the user folder are data, loaded as data files are.
    bool LoadAndRunFile(bool raw, const std::string& path);
    // Runs a file that holds data only (settings, profiles, saves): text, never precompiled code,
    // and run where it can build tables and values but reach no file, process or loader function.
    // The globals it assigns become globals of this environment.
    bool LoadDataFile(bool raw, const std::string& path);
    // The same for data already in memory; chunkName names it in messages.
    bool RunDataString(const std::string& text, const std::string& chunkName);
    // Runs a typed line (chunk "line"); returns the error message, "" on success. Never records.
    std::string RunString(const std::string& code);

    // True when the global is neither nil nor false.
    bool GlobalExists(const std::string& name) const;
    luabind::object GetGlobal(const std::string& name) const;
    // The global's value when it exists and is a string, else the default.
    std::string GetGlobalString(const std::string& name, const std::string& defaultValue) const;

    // Calls a global function of this environment. A failure of any kind records and prints the
    // error text and answers the default value of R; nothing escapes.
    template <typename R, typename... Args>
    R CallFunction(const std::string& name, const Args&... args);

    // Names of globals that data files may use beyond the value constructors (for example the
    // script function that builds the reward records of a save).
    static void AllowInDataFiles(const std::string& name);

    // Closes the state and forgets the scripts and the error (tests and shutdown).
    void Close();

    lua_State* GetState() const { return state; }
    const std::vector<std::string>& GetScripts() const { return scripts; }
    bool IsLoadedOnce() const { return loadedOnce; }
    const std::string& GetLastError() const { return lastError; }
    void SetLastError(const std::string& text) { lastError = text; }
    void ClearLastError() { lastError.clear(); }
    // Records a failed call: the text becomes the last error and is printed.
    void RecordError(const std::string& text);

    // A state that is open right now, with its generation (handles on script values check it, so
    // that a handle that outlives its state never touches freed memory).
    static bool IsStateAlive(lua_State* L, unsigned generation);
    static unsigned GetStateGeneration(lua_State* L);

protected:
    void RegisterEngineFunctions();
    void CollectScripts();
    bool LoadScripts();

    std::vector<std::string> scripts;
    lua_State* state = nullptr;
    std::string lastError;
    bool loadedOnce = false;

private:
    bool CompileFile(bool raw, const std::string& path, bool asData);
    bool CompileText(const std::string& text, const std::string& chunkName, bool asData);
    bool RunCompiledData(int chunkIndex);
    bool ReportLoadError();
    static lua_State* NewState();
    static void CloseState(lua_State* L);
};

template <typename R, typename... Args>
R LuaEnv::CallFunction(const std::string& name, const Args&... args)
{
    std::conditional_t<std::is_void_v<R>, char, R> result{};
    luastack::Outcome outcome = luastack::Outcome::Ok;
    if (state)
        outcome = luastack::CallGlobal<R>(state, name, &result, args...);
    if (outcome == luastack::Outcome::Failed) {
        if (luastack::IsVector<R>::value && sizeof...(Args) == 0)
            RecordError("Something went wrong in function " + name);
        else
            RecordError("Something went wrong in " + luastack::TypenameList(sizeof...(Args)) + " function " + name);
    } else if (outcome == luastack::Outcome::NotObject) {
        Log("Error: %s is not a valid Lua Object. Bailing now", name.c_str());
    }
    if constexpr (!std::is_void_v<R>)
        return outcome == luastack::Outcome::Ok ? result : R();
}
