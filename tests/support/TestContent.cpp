/*
 * Builds the test folders' paths from the path constants and switches the whole process's working
 * folder for a guard's lifetime.
 */
#include "support/TestContent.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "TestPaths.h"

namespace test_support {

std::string TestGameDir() { return std::string(test_paths::kTestGameDir) + "/"; }

std::string SampleContentDir() { return std::string(test_paths::kContentDir) + "/"; }

UseTestContent::UseTestContent()
{
    std::error_code ec;
    previous = std::filesystem::current_path(ec).string();
    std::filesystem::current_path(TestGameDir(), ec);
    entered = !ec;
    if (ec)
        std::fprintf(stderr, "cannot enter the test content folder %s: %s\n", TestGameDir().c_str(),
                     ec.message().c_str());
}

UseTestContent::~UseTestContent()
{
    // An empty previous means the old folder could not be read; entered does not show this,
    // because the second current_path call resets ec.
    if (!entered || previous.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
}

}  // namespace test_support
