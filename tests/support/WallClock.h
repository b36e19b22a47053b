#pragma once
#include <cstdlib>

namespace test_support {
// How much longer than on a plain build a test may take for what it measures by the wall clock.
// The sanitizer build runs everything several times slower, and CI runs it beside the other builds
// and tests: a limit met with room on a plain build is then missed without any fault in the game.
// VORNHOLT_TEST_TIME_SCALE=<factor> sets it by hand (a slow or shared machine).
inline double WallClockScale()
{
    if (const char* set = std::getenv("VORNHOLT_TEST_TIME_SCALE")) {
        const double scale = std::atof(set);
        if (scale >= 1.0)
            return scale;
    }
#if defined(__SANITIZE_ADDRESS__)
    return 8.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 8.0;
#else
    return 1.0;
#endif
#else
    return 1.0;
#endif
}
}  // namespace test_support
