// The allocator behind every script state: the game's state takes its small blocks from a pool of
// its own, and its scripts must neither see the difference nor make the pool grow for ever.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/script/LuaLimits.h"

namespace {

struct PooledState {
    PooledState()
    {
        budget.pool = &pool;
        L = lua_newstate(LuaBudgetAlloc, &budget);
        luaL_openlibs(L);
    }
    ~PooledState()
    {
        if (L)
            lua_close(L);
    }
    // The script's error text, or "" when it ran.
    std::string Run(const std::string& code)
    {
        if (luaL_dostring(L, code.c_str()) == 0)
            return "";
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }

    LuaSmallBlocks pool;
    LuaMemoryBudget budget;
    lua_State* L = nullptr;
};

TEST(LuaLimitsTest, PooledBlocksKeepWhatScriptsStoreThroughEveryResize)
{
    PooledState state;
    // Strings on both sides of the pool's largest block, tables grown one entry at a time (their
    // parts are resized through every size class and onto the heap) and then emptied and refilled.
    EXPECT_EQ(state.Run(R"(
        local strings = {}
        for n = 0, 700 do strings[n] = string.rep(string.char(65 + n % 26), n) end
        local grown = {}
        for i = 1, 400 do grown[i] = i * 3; grown["k" .. i] = { i, tostring(i) } end
        collectgarbage("collect")
        for n = 0, 700 do
            local s = strings[n]
            assert(#s == n and (n == 0 or s:byte(n) == 65 + n % 26), "string " .. n)
        end
        for i = 1, 400 do
            assert(grown[i] == i * 3 and grown["k" .. i][1] == i and grown["k" .. i][2] == tostring(i), "entry " .. i)
        end
        for i = 1, 400 do grown["k" .. i] = nil end
        collectgarbage("collect")
        for i = 1, 400 do grown["n" .. i] = i end
        for i = 1, 400 do assert(grown["n" .. i] == i and grown[i] == i * 3) end
    )"),
              "");
    const size_t reserved = state.pool.GetReserved();
    EXPECT_GT(reserved, 0u) << "the small blocks came from the pool";

    // Past the limit a script meets a memory error and the state goes on.
    state.budget.limit = state.budget.used + 64 * 1024;
    EXPECT_NE(state.Run("local big = string.rep('x', 1024 * 1024)"), "");
    state.budget.limit = 0;
    EXPECT_EQ(state.Run("assert(#string.rep('y', 300) == 300)"), "");

    lua_close(state.L);
    state.L = nullptr;
    EXPECT_EQ(state.budget.used, 0u) << "every block the state held was given back at its own size";
}

TEST(LuaLimitsTest, GarbageMadeOverAndOverReusesThePoolsBlocks)
{
    PooledState state;
    const std::string churn = R"(
        for round = 1, 20 do
            local t = {}
            for i = 1, 2000 do t[i] = { i, "v" .. i, { x = i } } end
        end
        collectgarbage("collect")
    )";
    ASSERT_EQ(state.Run(churn), "");
    const size_t afterFirst = state.pool.GetReserved();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(state.Run(churn), "");
    EXPECT_EQ(state.pool.GetReserved(), afterFirst) << "freed blocks are handed out again";
}

}  // namespace
