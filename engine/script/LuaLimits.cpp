#include "engine/script/LuaLimits.h"

#include <cstdlib>
#include <lua.hpp>

void* LuaBudgetAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize)
{
    LuaMemoryBudget* budget = static_cast<LuaMemoryBudget*>(ud);
    if (newSize == 0) {
        std::free(ptr);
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
    void* block = std::realloc(ptr, newSize);
    if (block)
        budget->used = budget->used - oldSize + newSize;
    return block;
}

bool IsPrecompiledChunk(const std::string& text)
{
    return !text.empty() && text[0] == LUA_SIGNATURE[0];
}
