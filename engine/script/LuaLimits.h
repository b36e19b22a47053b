#pragma once
// What every Lua state that reads user files shares: a memory budget behind the state's
// allocator, and the rule that such files are text only.
#include <cstddef>
#include <string>

class LuaSmallBlocks;

struct LuaMemoryBudget {
    size_t used = 0;
    size_t limit = 0;  // 0: no limit
    // Every byte the state allocated (garbage included): what its string operations and tables
    // built, as opposed to what is alive. Growth past builtLimit fails like the memory limit.
    size_t built = 0;
    size_t builtLimit = 0;  // 0: no limit
    bool builtExceeded = false;  // set when builtLimit refused an allocation
    // Where the state's small blocks come from, or null for the C library's heap for every block.
    // Not owned: whoever gives a state a pool closes the state before the pool goes.
    LuaSmallBlocks* pool = nullptr;
};

// Free lists of small blocks for one Lua state. The game's state makes and drops thousands of
// small objects a frame (points, effects, damage records and the tables that tie them to their
// owners) whenever a weapon is previewed or an enemy plans, and frees them in bursts as the
// collector sweeps; the C library's heap spends a tenth of an enemy's plan sorting and merging
// those bursts. A block of a size class goes back to its class's list when Lua frees it and is
// handed out again as it is; the memory itself goes back to the system when the pool goes (after
// its state is closed), so the pool holds what the state held at its largest.
class LuaSmallBlocks {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 256;  // larger blocks come from the C library's heap

    LuaSmallBlocks() = default;
    ~LuaSmallBlocks();
    LuaSmallBlocks(const LuaSmallBlocks&) = delete;
    LuaSmallBlocks& operator=(const LuaSmallBlocks&) = delete;

    static bool Holds(size_t size) { return size != 0 && size <= kLargest; }
    // A block for size bytes (1 to kLargest); null when the system has no memory left.
    void* Take(size_t size);
    // A block taken for size bytes.
    void Give(void* block, size_t size);
    // Bytes asked of the system so far.
    size_t GetReserved() const { return reserved; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* next;
    };
    static size_t ClassOf(size_t size) { return (size - 1) / kGrain; }

    FreeBlock* freeLists[kLargest / kGrain] = {};
    Chunk* chunks = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
    size_t reserved = 0;
};

// A Lua allocator over a LuaMemoryBudget (its user data): growth past the limit fails as a Lua
// memory error instead of taking the machine's memory.
void* LuaBudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize);

// Precompiled chunks can do what no text can (the 5.1 loader trusts their byte code); files from
// the user folder are accepted as text only.
bool IsPrecompiledChunk(const std::string& text);
