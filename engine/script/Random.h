#pragma once
// The engine's one random generator and the small helpers built on it. The formula is the C
// library's classic linear congruential one (15-bit results), which the game's stored seeds
// assume; every random draw of the program and of the scripts comes from here, so a test can
// seed it and replay a sequence exactly.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

constexpr int ENGINE_RAND_MAX = 0x7FFF;

// Sets the generator's state (start-up seeds it once from the time; tests seed it themselves).
void SeedRandom(uint32_t seed);
uint32_t GetRandomState();
// The next number, 0 to ENGINE_RAND_MAX.
int EngineRand();

// 0 when n is 0; else EngineRand() mod n.
int random_int(int n);
// a when a equals b; else a + (EngineRand() mod (b - a)): a to b - 1 for b > a.
int random_int(int a, int b);
// A one-in-n chance; false for n = 0.
bool random_bool(int n);
// A k-in-n chance; false for n = 0.
bool random_bool(int k, int n);
// A random index below n that differs from current (the playing battle track), so that a track
// never follows itself; 0 when n is 0 or 1.
int RandomIndexExcept(int n, int current);
// A new seed that differs from old (after at most 11 draws; old + 2 when every draw hit old).
int RandomSeedExcept(int old);

// An interval timer whose period is drawn anew on every restart. Its owner advances it.
struct RandomTimer {
    int upperBound = 0;  // milliseconds
    int lowerBound = 0;  // milliseconds
    float elapsed = 0.0f;
    float interval = 0.0f;  // seconds
    bool looping = false;
    bool running = false;

    RandomTimer() = default;
    RandomTimer(int upper, int lower, bool loop = false) : upperBound(upper), lowerBound(lower), looping(loop) {}
    void Restart();
};

// Reports a pick from an empty list (the callers promise a non-empty one; a broken promise must
// not read outside the list).
void ReportEmptyRandomPick(const char* operation);

// A copy of a random element; the list is unchanged. An empty list gives a default element.
template <typename T>
T PickRandomElement(const std::vector<T>& list)
{
    if (list.empty()) {
        ReportEmptyRandomPick("PickRandomElement");
        return T();
    }
    return list[static_cast<size_t>(EngineRand()) % list.size()];
}

// A random element, removed from the list; the remaining elements keep their order. An empty
// list gives a default element and stays empty.
template <typename T>
T TakeRandomElement(std::vector<T>& list)
{
    if (list.empty()) {
        ReportEmptyRandomPick("TakeRandomElement");
        return T();
    }
    size_t index = static_cast<size_t>(EngineRand()) % list.size();
    T picked = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
}
