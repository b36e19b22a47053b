// Test entry: every test process gets a fresh temporary HOME (and no XDG overrides), so the user
// folder the program computes lives in a throw-away place. The working folder is build/game/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Utilities/FileHelper.h"
#include "Utilities/FontControl.h"
#include "engine/core/Screen.h"
#include "engine/script/Random.h"
#include "game/campaign/GameEvents.h"
#include "game/campaign/GameSetup.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/ProfileTable.h"
#include "game/units/PawnFactory.h"
#include "support/TestHome.h"

namespace {
// The whole suite also runs in one process in a shuffled order. Tests restore what they change;
// as a second line, the program-wide state that tests commonly change is put back to its start
// before every test, so that no test sees what another left behind.
class ProgramStateReset : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ResetScreen();
        ResetUserFolder();
        ResetGameEvents();
        ResetProfiles();
        TrackingDisabled = false;
        GetPawnFactory().Reset();
        // The generator's state before any seed, as a fresh process has it.
        SeedRandom(1);
        s_FontTextureMemoryUsage = 0;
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
