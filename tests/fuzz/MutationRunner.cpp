// A bounded mutation runner for compilers without libFuzzer: it takes the seed folders, tries the
// seeds and then mutated copies of them (bit flips, byte changes, inserted, removed and repeated
// ranges, crossed seeds, boundary numbers) until a number of runs or a time limit, and keeps the
// input that crashed or hung as "crash-..." / "timeout-..." in the artifact folder. It accepts the
// libFuzzer flags the scripts use: -max_total_time=S -runs=N -seed=N -max_len=N -timeout=S
// -artifact_prefix=DIR/; other flags are ignored.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
// Set only when the compiler can find the sanitizer header, so main registers the death callback
// just in builds that have it.
#define VORNHOLT_HAVE_SANITIZER_API 1
#endif
#endif

// C linkage keeps the entry names libFuzzer expects, so the same pair can be driven by libFuzzer
// or by the main below.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input being run. It is global because the signal handler and the sanitizer callback have no
// argument to receive it through, so it must be filled before the target is called.
std::vector<uint8_t> g_current;
std::string g_artifactPrefix = "./";

// The prefix is joined to the name as it stands, so a folder needs its trailing slash: "out/" and
// "crash" give "out/crash-input". The name is fixed, so a later run with the same prefix
// overwrites the file.
void KeepCurrent(const char* kind)
{
    std::string path = g_artifactPrefix + kind + "-input";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(g_current.data(), 1, g_current.size(), f);
        std::fclose(f);
    }
    std::fprintf(stderr, "mutation runner: %s input kept as %s\n", kind, path.c_str());
}

void OnDeath() { KeepCurrent("crash"); }

// SIGALRM means the alarm set around the target ran out; the other registered signals count as
// crashes. _exit ends the process without running exit handlers or static destructors, and the
// status tells a timeout (70) from a crash (71).
void OnSignal(int signal)
{
    KeepCurrent(signal == SIGALRM ? "timeout" : "crash");
    _exit(signal == SIGALRM ? 70 : 71);
}

// A linear congruential generator: the same starting state gives the same sequence, which makes a
// run with a given -seed repeatable.
struct Rng {
    uint64_t state;
    uint32_t Next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat with short periods, so only the top 31 of the 64
        // are used.
        return static_cast<uint32_t>(state >> 33);
    }
    // Gives 0 to n - 1, and 0 for n = 0 instead of dividing by zero.
    size_t Below(size_t n) { return n ? Next() % n : 0; }
};

// Applies one to four random edits in place. Edits that need existing bytes do nothing on input
// that is too short, while inserting and crossing also work on empty data.
void Mutate(std::vector<uint8_t>& data, const std::vector<std::vector<uint8_t>>& seeds, Rng& rng, size_t maxLen)
{
    static const uint32_t kNumbers[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u,
                                        0xFFFFFFFFu};
    int steps = 1 + static_cast<int>(rng.Below(4));
    for (int s = 0; s < steps; ++s) {
        switch (rng.Below(7)) {
        case 0:
            if (!data.empty())
                data[rng.Below(data.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
            break;
        case 1:
            if (!data.empty())
                data[rng.Below(data.size())] = static_cast<uint8_t>(rng.Next());
            break;
        case 2: {
            size_t at = rng.Below(data.size() + 1);
            size_t n = 1 + rng.Below(16);
            // The iterator is rebuilt for each byte because an insert may reallocate the vector.
            for (size_t i = 0; i < n; ++i)
                data.insert(data.begin() + static_cast<long>(at), static_cast<uint8_t>(rng.Next()));
            break;
        }
        case 3:
            if (!data.empty()) {
                size_t at = rng.Below(data.size());
                // Keeps at + n within the data: with 10 bytes and at = 7, n is 1 to 3.
                size_t n = 1 + rng.Below(data.size() - at);
                data.erase(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
            }
            break;
        case 4:
            if (!data.empty()) {
                size_t at = rng.Below(data.size());
                size_t n = 1 + rng.Below(std::min<size_t>(64, data.size() - at));
                // Copied out first, since a vector's range insert may not take its source from the
                // same vector.
                std::vector<uint8_t> piece(data.begin() + static_cast<long>(at),
                                           data.begin() + static_cast<long>(at + n));
                data.insert(data.begin() + static_cast<long>(rng.Below(data.size() + 1)), piece.begin(), piece.end());
            }
            break;
        case 5:
            if (data.size() >= 4) {
                uint32_t v = kNumbers[rng.Below(sizeof(kNumbers) / sizeof(kNumbers[0]))];
                // The last start is size - 4, so all four bytes fit.
                size_t at = rng.Below(data.size() - 3);
                bool big = rng.Below(2) != 0;
                // Writes the number in either byte order: 0x7FFF becomes 00 00 7F FF when big, FF
                // 7F 00 00 otherwise.
                for (int b = 0; b < 4; ++b)
                    data[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (big ? 24 - 8 * b : 8 * b));
            }
            break;
        default:
            if (!seeds.empty()) {
                const std::vector<uint8_t>& other = seeds[rng.Below(seeds.size())];
                // Joins a prefix of this input to a suffix of another seed; either part may be
                // empty.
                size_t cut = rng.Below(data.size() + 1);
                size_t from = rng.Below(other.size() + 1);
                data.resize(cut);
                data.insert(data.end(), other.begin() + static_cast<long>(from), other.end());
            }
            break;
        }
    }
    // Cut once after all edits, so the data may exceed the limit in between.
    if (data.size() > maxLen)
        data.resize(maxLen);
}

void ReadFolder(const std::string& folder, std::vector<std::vector<uint8_t>>& out)
{
    DIR* dir = opendir(folder.c_str());
    // A path that does not open as a folder is tried as a single seed file.
    if (!dir) {
        std::ifstream file(folder, std::ios::binary);
        if (file)
            out.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return;
    }
    while (dirent* entry = readdir(dir)) {
        // Also skips the "." and ".." entries.
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream file(folder + "/" + entry->d_name, std::ios::binary);
        if (file)
            out.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    closedir(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    long maxSeconds = 0, runs = -1, timeout = 60;
    size_t maxLen = 4096;
    uint64_t seed = static_cast<uint64_t>(std::time(nullptr));
    std::vector<std::vector<uint8_t>> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Returns the text after the flag, or null if the argument does not start with it:
        // "-runs=500" gives "500". The pointer is into arg, so it holds only for this pass of the
        // loop.
        auto value = [&](const char* flag) -> const char* {
            size_t n = std::strlen(flag);
            return arg.compare(0, n, flag) == 0 ? arg.c_str() + n : nullptr;
        };
        if (const char* v = value("-max_total_time="))
            maxSeconds = std::atol(v);
        else if (const char* v = value("-runs="))
            runs = std::atol(v);
        else if (const char* v = value("-seed="))
            seed = std::strtoull(v, nullptr, 10);
        else if (const char* v = value("-max_len="))
            maxLen = static_cast<size_t>(std::atol(v));
        else if (const char* v = value("-timeout="))
            timeout = std::atol(v);
        else if (const char* v = value("-artifact_prefix="))
            g_artifactPrefix = v;
        else if (arg[0] != '-')
            ReadFolder(arg, seeds);
    }
    LLVMFuzzerInitialize(&argc, &argv);
#ifdef VORNHOLT_HAVE_SANITIZER_API
    // A sanitizer can end the process without raising a signal handled here; this callback keeps
    // the input in that case.
    __sanitizer_set_death_callback(OnDeath);
#endif
    std::signal(SIGALRM, OnSignal);
    std::signal(SIGSEGV, OnSignal);
    std::signal(SIGABRT, OnSignal);
    // With no seeds, one empty input stands in, so there is always an entry to pick and mutate.
    if (seeds.empty())
        seeds.emplace_back();
    Rng rng{seed};
    auto start = std::chrono::steady_clock::now();
    long tried = 0;
    for (;; ++tried) {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The limits are checked between inputs, and seeds count as runs: -runs=10 with 3 seeds
        // tries those 3 and then 7 mutated copies.
        if ((runs >= 0 && tried >= runs) || (maxSeconds > 0 && elapsed >= static_cast<double>(maxSeconds)))
            break;
        // With neither limit given, each seed is tried once and the run ends.
        if (runs < 0 && maxSeconds <= 0 && tried >= static_cast<long>(seeds.size()))
            break;
        if (tried < static_cast<long>(seeds.size())) {
            g_current = seeds[static_cast<size_t>(tried)];
        } else {
            // Every mutation starts from a seed, not from the previous mutated input, so edits do
            // not pile up across runs.
            g_current = seeds[rng.Below(seeds.size())];
            Mutate(g_current, seeds, rng, maxLen);
        }
        // Each input gets its own time allowance; the alarm(0) afterwards cancels what is left.
        alarm(static_cast<unsigned>(timeout));
        LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
        alarm(0);
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "mutation runner: %ld inputs tried in %.0f s (seed %llu), no crash\n", tried, elapsed,
                 static_cast<unsigned long long>(seed));
    return 0;
}
