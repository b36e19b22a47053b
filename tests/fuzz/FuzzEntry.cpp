// The entry of one fuzz target program: libFuzzer's hooks, also called by the bounded mutation
// runner where libFuzzer is not available. VORNHOLT_FUZZ_TARGET names the target.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"
#include "support/TestHome.h"

namespace {
const fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SetUpProcess(true, true);
    std::atexit(test_support::RemoveHome);
    g_target = fuzz::FindTarget(VORNHOLT_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target named %s\n", VORNHOLT_FUZZ_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= g_target->maxLength)
        g_target->run(data, size);
    return 0;
}
