/*
 * Compiles and runs Lua text under a memory budget and an instruction budget. Load resets both and
 * leaves the compiled function on the Lua stack; Compile pops it, while Run calls it and then
 * lifts the limits so results can be read.
 */
#include "engine/core/SandboxLua.h"

#include <lua.hpp>

namespace {
const int kHookEvery = 10000;

void CountHook(lua_State* L, lua_Debug*)
{
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    // The cast goes through LuaMemoryBudget because the constructor registered that pointer type;
    // only from there is the step down to Budget valid.
    SandboxLua::Budget* budget = static_cast<SandboxLua::Budget*>(static_cast<LuaMemoryBudget*>(ud));
    budget->instructions += kHookEvery;
    // The 5000th call reaches exactly 50,000,000 and passes; the 5001st raises the error, which
    // ends the lua_pcall in Run.
    if (budget->instructions > SandboxLua::kInstructionLimit)
        luaL_error(L, "script ran too long");
}
}  // namespace

SandboxLua::SandboxLua()
{
    mState = lua_newstate(LuaBudgetAlloc, static_cast<LuaMemoryBudget*>(&mBudget));
}

SandboxLua::~SandboxLua()
{
    if (mState)
        lua_close(mState);
}

bool SandboxLua::Load(const std::string& text, const std::string& chunkName)
{
    mError.clear();
    if (!mState) {
        mError = "no script state";
        return false;
    }
    // Set again on each load, since Run and GlobalIsTrue leave it at 0.
    mBudget.limit = kMemoryLimit;
    mBudget.instructions = 0;
    lua_sethook(mState, CountHook, LUA_MASKCOUNT, kHookEvery);
    if (IsPrecompiledChunk(text)) {
        mError = chunkName + ": precompiled chunks are not accepted";
        return false;
    }
    // The leading "=" makes Lua show the chunk name as given in its messages.
    std::string name = "=" + chunkName;
    if (luaL_loadbuffer(mState, text.data(), text.size(), name.c_str()) != 0) {
        const char* msg = lua_tostring(mState, -1);
        mError = msg ? msg : "unknown error";
        lua_pop(mState, 1);
        return false;
    }
    return true;
}

bool SandboxLua::Compile(const std::string& text, const std::string& chunkName)
{
    if (!Load(text, chunkName))
        return false;
    lua_pop(mState, 1);
    return true;
}

bool SandboxLua::Run(const std::string& text, const std::string& chunkName)
{
    if (!Load(text, chunkName))
        return false;
    int status = lua_pcall(mState, 0, 0, 0);
    // Reading the results afterwards must never meet the limit outside a protected call.
    mBudget.limit = 0;
    lua_sethook(mState, nullptr, 0, 0);
    if (status != 0) {
        const char* msg = lua_tostring(mState, -1);
        mError = msg ? msg : (status == LUA_ERRMEM ? "not enough memory" : "unknown error");
        lua_pop(mState, 1);
        return false;
    }
    return true;
}

bool SandboxLua::GlobalIsTrue(const char* name)
{
    if (!mState)
        return false;
    mBudget.limit = 0;
    lua_getglobal(mState, name);
    bool result = lua_toboolean(mState, -1) != 0;
    lua_pop(mState, 1);
    return result;
}
