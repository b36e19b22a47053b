#pragma once
#include <string>
#include <vector>

// Every variable the program keeps outside a function call (namespace scope, file statics, class
// statics, a function's own statics), found in the test program's own symbol table and limited to
// the program's libraries. The check copies the plain ones (up to 16 bytes: flags, counters,
// pointers, small records) when the test program starts and, after the state reset, names each
// one that differs: a global the reset does not reach cannot be forgotten.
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
    // The globals whose bytes differ from the copy, as "name (file)" lines; a global that is
    // allowed to differ (a cache built once from constants) is left out.
    std::vector<std::string> Differences() const;
    size_t Count() const { return kept.size(); }

private:
    std::vector<KeptGlobal> kept;
    std::vector<std::vector<unsigned char>> bytes;
};

}  // namespace test_support
