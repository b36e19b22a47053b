#pragma once
#include <string>
#include <vector>

// Every variable the program keeps outside a function call (namespace scope, file statics, class
// statics, a function's own statics), found in the test program's own symbol table and limited to
// the program's libraries. The check copies them when the test program starts and, after the
// state reset, names each one that differs: a global the reset does not reach cannot be forgotten.
// Compared are the globals of up to 16 bytes (flags, counters, pointers, small records) and the
// larger ones that hold no pointer (records of numbers and flags).
// STAND-IN: a larger global that holds a pointer (a string, list, map or set, or a record holding
// one) is not compared, because its bytes change while its value stays (an emptied list keeps its
// block); the reset clears those, but only a comparison by value through each one's type would
// show one it misses, and the symbol table does not give the type.
namespace test_support {

struct KeptGlobal {
    std::string name;  // as written in the code (demangled)
    std::string file;  // the source file of a file-scope static; empty for a linked name
    const unsigned char* address = nullptr;
    size_t size = 0;
};

// The program's globals, read from the executable and the list of the libraries' symbols the
// build writes (VORNHOLT_GLOBALS_LIST). Empty with a logged reason when either cannot be read.
std::vector<KeptGlobal> ListProgramGlobals();

class ProgramStateSnapshot {
public:
    // Copies every plain global as it is now.
    void Take();
    // The compared globals whose bytes differ from the copy, as "name (file)" lines; a global
    // that is allowed to differ (a cache built once from constants) is left out.
    std::vector<std::string> Differences();
    // The globals copied, and those of them the last Differences could not compare.
    size_t Count() const { return kept.size(); }
    const std::vector<std::string>& Uncompared() const { return uncompared; }

private:
    std::vector<KeptGlobal> kept;
    std::vector<std::vector<unsigned char>> bytes;
    std::vector<bool> heldPointer;
    std::vector<std::string> uncompared;
};

}  // namespace test_support
