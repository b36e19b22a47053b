// Every input that once made a fuzz target crash, hang or blow up its memory is kept in
// tests/fixtures/fuzz/<target>/ and replayed here through the same target. In the sanitizer build
// any memory fault or undefined behaviour on the way fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> KeptInputs(const std::string& target)
{
    std::vector<fs::path> inputs;
    fs::path folder = fs::path(test_paths::kFixturesDir) / "fuzz" / target;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        }
    }
    return inputs;
}

TEST(FuzzRegressionTest, EveryKeptInputRunsThroughItsTarget)
{
    size_t replayed = 0;
    for (const fuzz::Target& target : fuzz::Targets()) {
        for (const fs::path& input : KeptInputs(target.name)) {
            SCOPED_TRACE(input.string());
            std::ifstream file(input, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            ASSERT_LE(bytes.size(), target.maxLength);
            test_support::LogCapture logged;
            target.run(bytes.data(), bytes.size());
            logged.Take();
            ++replayed;
        }
    }
    // The folder of kept inputs is part of the test: an empty or missing one is a fault.
    EXPECT_GT(replayed, 0u);
}

}  // namespace
