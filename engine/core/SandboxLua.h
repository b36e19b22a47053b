#pragma once
// A fresh Lua 5.1 state without any library, for data files that come from the user folder
// (settings, profiles, run saves). Only source text is accepted (no precompiled chunks), no
// function of the standard libraries exists, and a run is stopped when it allocates or loops
// beyond generous limits, so a damaged or hostile file can cost neither the start-up nor memory.
#include <cstddef>
#include <string>

#include "engine/script/LuaLimits.h"

struct lua_State;

class SandboxLua {
public:
    SandboxLua();
    ~SandboxLua();
    SandboxLua(const SandboxLua&) = delete;
    SandboxLua& operator=(const SandboxLua&) = delete;

    // Compiles the text without running it.
    bool Compile(const std::string& text, const std::string& chunkName);
    // Compiles and runs the text.
    bool Run(const std::string& text, const std::string& chunkName);
    // True when the global exists and is neither nil nor false.
    bool GlobalIsTrue(const char* name);

    lua_State* GetState() const { return mState; }
    const std::string& GetError() const { return mError; }

    static constexpr size_t kMemoryLimit = 256u * 1024u * 1024u;
    static constexpr long kInstructionLimit = 50L * 1000L * 1000L;

    struct Budget : LuaMemoryBudget {
        long instructions = 0;
    };

private:
    bool Load(const std::string& text, const std::string& chunkName);

    Budget mBudget;
    lua_State* mState = nullptr;
    std::string mError;
};
