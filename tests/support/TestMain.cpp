// Test entry: every test process gets a fresh temporary HOME (and no XDG overrides), so the user
// folder the program computes lives in a throw-away place. The working folder is build/game/, also
// when the test program is started from elsewhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "game/campaign/GameSetup.h"
#include "support/ProgramState.h"
#include "support/ProgramStateCheck.h"
#include "support/TestHome.h"
#include "TestPaths.h"

namespace {
// The whole suite also runs in one process in a shuffled order. Tests restore what they change;
// as a second line, the program-wide state that tests commonly change is put back to its start
// before every test, so that no test sees what another left behind. After that reset the state
// check looks at the functions' statics that tests made after its copy (see ProgramStateCheck.h).
class ProgramStateReset : public ::testing::EmptyTestEventListener {
public:
    explicit ProgramStateReset(test_support::ProgramStateSnapshot* snapshot) : check(snapshot) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        test_support::ResetProgramState();
        if (check && !lastTest.empty())
            check->Observe(lastTest);
    }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        lastTest = std::string(info.test_suite_name()) + "." + info.name();
    }

private:
    test_support::ProgramStateSnapshot* check;
    std::string lastTest;
};
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (chdir(test_paths::kGameDir) != 0) {
        std::printf("cannot enter the game folder %s\n", test_paths::kGameDir);
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    test_support::MakeFreshHome();
    InstallGameServices();
    // The state check: after the tests and the reset, every global is as the reset left it before
    // the first test (the window tests' too: the reset also puts back the drawing state the program
    // keeps for GL). The copy is taken after one reset, which is what every test starts from: what
    // the reset makes on first use (a cache, a store with its defaults) then exists in the copy.
    test_support::ProgramStateSnapshot start;
    bool check = !GTEST_FLAG_GET(list_tests);
    if (check) {
        test_support::ResetProgramState();
        start.Take();
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset(check ? &start : nullptr));
    int result = RUN_ALL_TESTS();
    // Which tests the filter leaves is known only once they have run.
    if (check && ::testing::UnitTest::GetInstance()->test_to_run_count() > 0) {
        test_support::ResetProgramState();
        std::vector<std::string> left = start.Differences();
        for (const std::string& name : left)
            std::printf("state check: the reset leaves %s as the tests changed it\n", name.c_str());
        for (const std::string& name : start.StaleAllowed())
            std::printf("state check: %s is allowed to differ but the program has no such global any more\n",
                name.c_str());
        // With the types read every global is compared; one that cannot be is a gap in the check.
        const bool gaps = start.Typed() && !start.Uncompared().empty();
        if (gaps)
            for (const std::string& name : start.Uncompared())
                std::printf("state check: cannot compare %s\n", name.c_str());
        const size_t compared = start.Count() - start.Uncompared().size();
        if (compared == 0 || !left.empty() || !start.StaleAllowed().empty() || gaps) {
            std::printf("state check: FAILED (%zu of %zu globals; reset them in tests/support/ProgramState.cpp)\n",
                left.size(), compared);
            result = 1;
        } else if (start.Typed()) {
            std::printf("state check: the reset leaves all %zu globals as at the start (%zu functions' statics "
                        "first made by a test compared from the test after it on, %zu made by the last test "
                        "not compared)\n", compared, start.MadeLater().size(), start.MadeLast().size());
        } else {
            std::printf("state check: the reset leaves all %zu compared globals as at the start (%zu holding "
                        "pointers not compared: %s)\n", compared, start.Uncompared().size(),
                start.UntypedReason().c_str());
        }
    }
    test_support::RemoveHome();
    return result;
}
