#include "engine/script/LuaLimits.h"

#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace {

// One request to the system feeds many small blocks; the first bytes of each chunk link it to
// the others so that the pool can give them all back.
constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kChunkHeader = LuaSmallBlocks::kGrain;

}  // namespace

LuaSmallBlocks::~LuaSmallBlocks()
{
    while (chunks) {
        Chunk* next = chunks->next;
        std::free(chunks);
        chunks = next;
    }
}

void* LuaSmallBlocks::Take(size_t size)
{
    const size_t index = ClassOf(size);
    if (FreeBlock* block = freeLists[index]) {
        freeLists[index] = block->next;
        return block;
    }
    const size_t rounded = (index + 1) * kGrain;
    if (static_cast<size_t>(end - cursor) < rounded) {
        // The tail of the old chunk feeds the lists of the sizes that still fit in it.
        while (static_cast<size_t>(end - cursor) >= kGrain) {
            size_t tail = static_cast<size_t>(end - cursor);
            size_t piece = tail < kLargest ? tail - tail % kGrain : kLargest;
            Give(cursor, piece);
            cursor += piece;
        }
        void* memory = std::malloc(kChunkSize);
        if (!memory)
            return nullptr;
        Chunk* chunk = static_cast<Chunk*>(memory);
        chunk->next = chunks;
        chunks = chunk;
        reserved += kChunkSize;
        cursor = static_cast<char*>(memory) + kChunkHeader;
        end = static_cast<char*>(memory) + kChunkSize;
    }
    void* block = cursor;
    cursor += rounded;
    return block;
}

void LuaSmallBlocks::Give(void* block, size_t size)
{
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    const size_t index = ClassOf(size);
    freed->next = freeLists[index];
    freeLists[index] = freed;
}

namespace {

void Release(LuaSmallBlocks* pool, void* ptr, size_t size)
{
    if (pool && LuaSmallBlocks::Holds(size))
        pool->Give(ptr, size);
    else
        std::free(ptr);
}

// The block's new home for newSize bytes: the same block while both sizes share a size class (or
// both live on the heap), else a fresh one with the contents copied over.
void* Resize(LuaSmallBlocks* pool, void* ptr, size_t oldSize, size_t newSize)
{
    const bool oldPooled = pool && ptr && LuaSmallBlocks::Holds(oldSize);
    const bool newPooled = pool && LuaSmallBlocks::Holds(newSize);
    if (!oldPooled && !newPooled)
        return std::realloc(ptr, newSize);
    if (oldPooled && newPooled && (oldSize - 1) / LuaSmallBlocks::kGrain == (newSize - 1) / LuaSmallBlocks::kGrain)
        return ptr;
    void* block = newPooled ? pool->Take(newSize) : std::malloc(newSize);
    if (!block)
        return nullptr;
    if (ptr) {
        std::memcpy(block, ptr, oldSize < newSize ? oldSize : newSize);
        Release(pool, ptr, oldSize);
    }
    return block;
}

}  // namespace

void* LuaBudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize)
{
    LuaMemoryBudget* budget = static_cast<LuaMemoryBudget*>(ud);
    if (newSize == 0) {
        if (ptr)
            Release(budget->pool, ptr, oldSize);
        budget->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize) {
        if (budget->limit != 0 && budget->used - oldSize + newSize > budget->limit)
            return nullptr;
        if (budget->builtLimit != 0 && budget->built + (newSize - oldSize) > budget->builtLimit) {
            budget->builtExceeded = true;
            return nullptr;
        }
        budget->built += newSize - oldSize;
    }
    void* block = Resize(budget->pool, ptr, ptr ? oldSize : 0, newSize);
    if (block)
        budget->used = budget->used - oldSize + newSize;
    return block;
}

bool IsPrecompiledChunk(const std::string& text)
{
    return !text.empty() && text[0] == LUA_SIGNATURE[0];
}
