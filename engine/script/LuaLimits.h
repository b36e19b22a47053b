#pragma once
// What every Lua state that reads user files shares: a memory budget behind the state's
// allocator, and the rule that such files are text only.
#include <cstddef>
#include <string>

struct LuaMemoryBudget {
    size_t used = 0;
    size_t limit = 0;  // 0: no limit
    // Every byte the state allocated (garbage included): what its string operations and tables
    // built, as opposed to what is alive. Growth past builtLimit fails like the memory limit.
    size_t built = 0;
    size_t builtLimit = 0;  // 0: no limit
    bool builtExceeded = false;  // set when builtLimit refused an allocation
};

// A Lua allocator over a LuaMemoryBudget (its user data): growth past the limit fails as a Lua
// memory error instead of taking the machine's memory.
void* LuaBudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize);

// Precompiled chunks can do what no text can (the 5.1 loader trusts their byte code); files from
// the user folder are accepted as text only.
bool IsPrecompiledChunk(const std::string& text);
