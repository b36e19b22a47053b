#pragma once
// Data files (settings, profiles, run saves, maps) are Lua text, read back by running them. They
// come from outside the program, so they never run where the game's scripts live: each is run in a
// Lua state of its own that holds nothing but what the formats use (table constructors, literals,
// the value constructors such as Point(3, 4), and plain constants of the game's environment), under
// an instruction budget and a memory budget. No library exists there: no pcall to swallow the
// budget's error, no string library and no string metatable, no loader. Afterwards only plain data
// (nil, booleans, numbers, strings and tables of them) and what the value constructors build is
// copied into the game's state, where the constructors are called for real.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/script/LuaLimits.h"

struct lua_State;

class DataFileState {
public:
    DataFileState();
    ~DataFileState();
    DataFileState(const DataFileState&) = delete;
    DataFileState& operator=(const DataFileState&) = delete;

    // Plain values (numbers, strings, booleans) of that state's globals may be read by the file as
    // constants (DIR_LEFT, for one). Nothing else of it is reachable.
    void SetConstantSource(lua_State* source) { mSource = source; }
    lua_State* GetConstantSource() const { return mSource; }

    // Compiles the text without running it. Text only: precompiled chunks are refused.
    bool Compile(const std::string& text, const std::string& chunkName);
    // Compiles and runs the text under the budgets.
    bool Run(const std::string& text, const std::string& chunkName);
    // True when the file assigned the global and it is neither nil nor false.
    bool GlobalIsTrue(const char* name);

    // Copies what the file assigned into the target's globals: plain data and constructed values
    // only (functions are left out). A name that the target's program or scripts own (a library,
    // a function, a constant) is not replaced; that is logged and the rest goes on. False, with
    // the error, when a value cannot be copied (a constructor fails, data nested too deeply, the
    // memory or instruction budget is spent); nothing is half copied into a global then.
    bool CopyGlobalsInto(lua_State* target);
    // Copies what the file assigned into a scratch state of its own, with every value constructor
    // standing in as one that builds an empty table: what fails here (data nested too deeply, the
    // memory budget) fails the real copy too, so a file can be checked before anything uses it.
    bool TryCopy();

    // Only these names are copied by CopyGlobalsInto (each other name the file assigned is logged
    // and left out); an empty set takes every name.
    void TakeOnly(const std::set<std::string>& names) { mOnly = names; }
    // The names the file assigned, in the order of their first assignment.
    std::vector<std::string> AssignedNames();
    // The Lua type (LUA_TNIL ...) of what the file assigned to the global.
    int GlobalType(const char* name);
    // True when the global the file assigned is a table whose field is a number.
    bool TableFieldIsNumber(const char* table, const char* key);
    // The Lua type of the table's field (LUA_TNONE when the global is no table); *number receives
    // the field's value when it is a number.
    int TableFieldType(const char* table, const char* key, double* number = nullptr);

    // Calls `visit` with every number inside what the file assigned to the global (the global's own
    // value included), named by its path of keys joined with dots ("GameData.network",
    // "RegionData.region1.objectives.0.value"; a whole-number key is written as the number). The
    // visitor may change the number; true stores the changed one in the file's data, so that the
    // copy into the game takes it. Shared tables are visited once; nesting deeper than any format
    // writes is not entered.
    void VisitNumbers(const char* global, const std::function<bool(const std::string& path, double& value)>& visit);

    // The error of the last failed step, as Lua words it ("settings.lua:3: ...").
    const std::string& GetError() const { return mError; }

    // Names of global functions that data files may call to build values (the value constructors
    // and, for example, the script function that builds a save's reward records).
    static std::set<std::string>& ConstructorNames();

    static constexpr size_t kMemoryLimit = 256u * 1024u * 1024u;
    // The largest data file read from the disk (the kept user files have the same limit).
    static constexpr size_t kLargestFile = 8u * 1024u * 1024u;
    // What a file may build in all (strings made and dropped again count too): a loop that
    // concatenates large strings is stopped long before it spends minutes copying them.
    static constexpr size_t kBuiltLimit = 1024u * 1024u * 1024u;
    static constexpr long kInstructionLimit = 200L * 1000L * 1000L;
    // Milliseconds a file may run, whatever its instructions cost.
    static constexpr double kTimeLimitMs = 3000.0;
    // Deeper nesting than any format writes: refused instead of recursing without end.
    static constexpr int kMaxDepth = 200;

    // One file's budgets: those above unless the reader gives less (the maps folder reads many
    // files, each of which is small). The memory is both what the file may hold while it runs and
    // what its copy may add to the target state.
    struct Limits {
        double timeMs = kTimeLimitMs;
        size_t memory = kMemoryLimit;
    };
    void SetLimits(const Limits& limits) { mLimits = limits; }

    struct Budget : LuaMemoryBudget {
        long instructions = 0;
        double deadline = 0.0;  // of the monotonic counter, in milliseconds
    };

private:
    bool Load(const std::string& text, const std::string& chunkName);
    void Fail(const char* fallback);
    std::string OutOfMemoryText() const;

    Budget mBudget;
    Limits mLimits;
    lua_State* mState = nullptr;
    lua_State* mSource = nullptr;
    bool mRan = false;
    std::string mChunk;
    std::string mError;
    std::set<std::string> mOnly;
};
