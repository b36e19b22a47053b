#include "engine/core/SandboxLua.h"

#include <cstdlib>
#include <lua.hpp>

namespace {
void* BudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize)
{
    SandboxLua::Budget* budget = static_cast<SandboxLua::Budget*>(ud);
    if (newSize == 0) {
        std::free(ptr);
        budget->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && budget->used - oldSize + newSize > budget->limit)
        return nullptr;
    void* grown = std::realloc(ptr, newSize);
    if (grown)
        budget->used = budget->used - oldSize + newSize;
    return grown;
}

const int kHookEvery = 10000;

void CountHook(lua_State* L, lua_Debug*)
{
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    SandboxLua::Budget* budget = static_cast<SandboxLua::Budget*>(ud);
    budget->instructions += kHookEvery;
    if (budget->instructions > SandboxLua::kInstructionLimit)
        luaL_error(L, "script ran too long");
}
}  // namespace

SandboxLua::SandboxLua()
{
    mState = lua_newstate(BudgetAlloc, &mBudget);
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
    mBudget.limit = kMemoryLimit;
    mBudget.instructions = 0;
    lua_sethook(mState, CountHook, LUA_MASKCOUNT, kHookEvery);
    // Precompiled chunks can crash the 5.1 virtual machine; data files are always text.
    if (!text.empty() && text[0] == LUA_SIGNATURE[0]) {
        mError = chunkName + ": precompiled chunks are not accepted";
        return false;
    }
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
    mBudget.limit = static_cast<size_t>(-1);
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
    mBudget.limit = static_cast<size_t>(-1);
    lua_getglobal(mState, name);
    bool result = lua_toboolean(mState, -1) != 0;
    lua_pop(mState, 1);
    return result;
}
