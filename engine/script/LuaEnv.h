#pragma once
// A script environment: one Lua 5.1 state with the standard and binding libraries.
#include <string>
#include <vector>

struct lua_State;

class LuaEnv {
public:
    LuaEnv() = default;
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;
    virtual ~LuaEnv();

    virtual void RegisterGameAPI() {}
    virtual void OnScriptsLoaded() {}
    virtual std::vector<std::string> GetScriptList() { return {}; }
    virtual bool Reload();

    // Builds a fresh state and loads the script list; true when no script failed.
    bool Init();
    bool LoadAndRunFile(const std::string& path);
    lua_State* GetState() const { return mState; }

    const std::string& GetLastError() const { return mLastError; }
    void SetLastError(const std::string& text) { mLastError = text; }
    void ClearLastError() { mLastError.clear(); }

protected:
    lua_State* mState = nullptr;
    std::string mLastError;
};
