// Test entry: every test process gets a fresh temporary HOME (and no XDG overrides), so the user
// folder the program computes lives in a throw-away place. The working folder is build/game/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "game/campaign/GameSetup.h"
#include "support/ProgramState.h"
#include "support/TestHome.h"

namespace {
// The whole suite also runs in one process in a shuffled order. Tests restore what they change;
// as a second line, the program-wide state that tests commonly change is put back to its start
// before every test, so that no test sees what another left behind.
class ProgramStateReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        test_support::ResetProgramState();
    }
};
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    test_support::MakeFreshHome();
    InstallGameServices();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
    int result = RUN_ALL_TESTS();
    test_support::RemoveHome();
    return result;
}
