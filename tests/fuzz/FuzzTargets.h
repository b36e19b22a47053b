#pragma once
// The fuzz targets: one function for each reader of input that comes from outside the program.
// Each takes arbitrary bytes, runs them through the reader the way the program meets such a file,
// and must return without a crash, a hang or unbounded memory. The libFuzzer entry, the bounded
// mutation runner and the regression test all call them through this table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
    // Largest input worth trying (the reader refuses or cuts longer files early anyway).
    size_t maxLength;
};

const std::vector<Target>& Targets();
// Null when no target has that name.
const Target* FindTarget(const std::string& name);

// Once per process before the first input: a throw-away HOME of its own (unless the caller
// already made one), the program's logs sent to /dev/null unless VORNHOLT_FUZZ_VERBOSE is set.
void SetUpProcess(bool makeHome, bool silence);

}  // namespace fuzz
