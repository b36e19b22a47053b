#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Every variable the program keeps outside a function call (namespace scope, file statics, class
// statics, a function's own statics), found in the test program's own symbol table and limited to
// the program's libraries. The check copies them when the test program starts and, after the
// state reset, names each one that differs: a global the reset does not reach cannot be forgotten.
// Globals of up to 16 bytes (flags, counters, pointers, small records) are compared by their bytes.
// A larger one is compared by its value, read through its type from the test program's debug
// information (strings and standard containers by their elements, records member by member): an
// emptied list that keeps its block is as it was, a list grown is not. A larger global whose type
// cannot be read is an error of the check itself. The copy is taken after one reset; a function's
// static that nothing has made by then (one a test makes on first use) is copied when it is first
// seen made, after the reset that follows the test that made it, and compared from then on. Without
// types (the sanitizer build has line tables only) a larger global is compared by its bytes when
// it holds no pointer, else left out.
namespace test_support {

struct KeptGlobal {
    std::string name;  // as written in the code (demangled)
    std::string file;  // the source file of a file-scope static; empty for a linked name
    const unsigned char* address = nullptr;
    uint64_t linkAddress = 0;  // the address in the symbol table and the debug information
    const unsigned char* guard = nullptr;  // a function's static: not 0 once it is made
    size_t size = 0;
};

// The program's globals, read from the executable and the list of the libraries' symbols the
// build writes (test_paths::kGlobalsList). Empty with a logged reason when either cannot be read.
std::vector<KeptGlobal> ListProgramGlobals();

class ProgramStateSnapshot {
public:
    // Copies every global as it is now (its bytes, or its value where its type is read).
    void Take();
    // The same for the given globals only (the check's own tests hand it variables of their own).
    void Take(std::vector<KeptGlobal> globals);
    // Called after the reset between two tests, with the name of the test that just ran: a
    // function's static seen made for the first time is copied now; one copied before that now
    // differs from its copy is kept as a difference, named with this test.
    void Observe(const std::string& lastTest);
    // The compared globals whose value differs from the copy, as "name (file)" lines (with the
    // test after which it was first seen changed, when Observe saw it); a global that is allowed
    // to differ (a cache or registry filled once and kept) is left out.
    std::vector<std::string> Differences();
    // The globals copied, and those of them the last Differences could not compare ("name: why").
    size_t Count() const { return kept.size(); }
    const std::vector<std::string>& Uncompared() const { return uncompared; }
    // The functions' statics made only after the copy (by a test): compared from the reset after
    // the test that made them, unless that test was the last one (then never compared).
    const std::vector<std::string>& MadeLater() const { return madeLater; }
    const std::vector<std::string>& MadeLast() const { return madeLast; }
    // Whether the types were read (else larger globals holding pointers are left out, as reason says).
    bool Typed() const { return typed; }
    const std::string& UntypedReason() const { return untypedReason; }
    // The names on the list of globals allowed to differ that the program no longer has.
    const std::vector<std::string>& StaleAllowed() const { return staleAllowed; }

private:
    enum class Way { Bytes, Value, Uncompared, NotMade };
    std::string Describe(size_t index, Way& way, std::string& why) const;

    std::vector<KeptGlobal> kept;
    std::vector<std::string> copies;
    std::vector<Way> ways;
    std::vector<bool> madeAfterCopy;
    std::vector<std::string> changedBetween;  // the differences Observe found, one per global
    std::vector<bool> reported;
    std::vector<std::string> uncompared;
    std::vector<std::string> madeLater;
    std::vector<std::string> madeLast;
    std::vector<std::string> staleAllowed;
    bool typed = false;
    std::string untypedReason;
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;  // the mapped addresses, read without types
};

}  // namespace test_support
