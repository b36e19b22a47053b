#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The types of the program's globals, read from the debug information of the test program, so
// that a global holding a pointer (a string, a container, a record holding one) can be compared by
// what it holds rather than by its bytes: an emptied list keeps its block, a refilled map has new
// nodes, and neither is a change; an entry added, a string set, a list grown are.
namespace test_support {

class GlobalTypes {
public:
    GlobalTypes();
    ~GlobalTypes();
    GlobalTypes(const GlobalTypes&) = delete;
    GlobalTypes& operator=(const GlobalTypes&) = delete;

    // Reads the variables and their types from the running program's debug information (kept in
    // a file beside the program after the first read). False with a reason when there is none: a
    // build with line tables only (the sanitizer build) has no types.
    bool Load(std::string& reason);

    // What the global at this address (as the symbol table gives it) holds, written so that two
    // equal values give the same text: strings and containers by their elements (an unordered
    // container in no particular order), records member by member, padding left out, numbers and
    // plain pointers by their bytes. False when the global's type is unknown or holds something
    // this cannot read (then `why` says what).
    bool Describe(uint64_t linkAddress, const unsigned char* address, std::string& out, std::string& why) const;

private:
    struct Reader;
    std::unique_ptr<Reader> reader;
};

}  // namespace test_support
