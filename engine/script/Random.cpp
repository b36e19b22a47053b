#include "engine/script/Random.h"
#include "engine/script/RandomReports.h"

#include <cstdio>
#include "platform/os/Log.h"

namespace {
uint32_t s_randomState = 1;  // the C library's state before any seed
bool s_emptyRangeReported = false;
}

void SeedRandom(uint32_t seed) { s_randomState = seed; }

void ResetRandomReports() { s_emptyRangeReported = false; }

uint32_t GetRandomState() { return s_randomState; }

int EngineRand()
{
    s_randomState = s_randomState * 214013u + 2531011u;
    return static_cast<int>((s_randomState >> 16) & 0x7FFFu);
}

int random_int(int n)
{
    // Scripts pass a list's length here; a zero is an empty list and would divide by zero. A
    // script that does so on every frame would fill the log, so the error is logged once.
    if (n == 0) {
        if (!s_emptyRangeReported)
            Log("Error: random_int called with 0 (an empty range); 0 is returned\n");
        s_emptyRangeReported = true;
        return 0;
    }
    return EngineRand() % n;
}

int random_int(int a, int b)
{
    if (a == b)
        return a;
    // The span is taken in 64 bits: b - a overflows an int for far-apart bounds.
    long long span = static_cast<long long>(b) - a;
    return static_cast<int>(a + EngineRand() % span);
}

bool random_bool(int n)
{
    if (n == 0)
        return false;
    return EngineRand() % n == 0;
}

bool random_bool(int k, int n)
{
    if (n == 0)
        return false;
    return EngineRand() % n < k;
}

int RandomIndexExcept(int n, int current)
{
    if (n == 0 || n == 1)
        return 0;
    int r;
    do {
        r = EngineRand() % n;
    } while (r == current);
    return r;
}

int RandomSeedExcept(int old)
{
    int r = EngineRand();
    for (int i = 0; i < 10 && r == old; ++i)
        r = EngineRand();
    return r == old ? r + 2 : r;
}

void RandomTimer::Restart()
{
    running = true;
    elapsed = 0.0f;
    int ms;
    if (lowerBound == upperBound)
        ms = upperBound;
    else if (lowerBound == upperBound + 1)
        ms = lowerBound;
    else
        ms = random_int(lowerBound, upperBound + 1);
    interval = static_cast<float>(ms) / 1000.0f;
}

void ReportEmptyRandomPick(const char* operation)
{
    Log("Error: %s called with an empty list\n", operation);
}
