// Test entry: every test process gets a fresh temporary HOME (and no XDG overrides), so the user
// folder the program computes lives in a throw-away place. The working folder is build/game/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "game/campaign/GameSetup.h"
#include "support/TestHome.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    test_support::MakeFreshHome();
    InstallGameServices();
    int result = RUN_ALL_TESTS();
    test_support::RemoveHome();
    return result;
}
