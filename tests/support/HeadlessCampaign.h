#pragma once
// A campaign as the program builds it at start-up, without a window: the content's scripts, text
// styles, text tables and maps of the working folder, the user folder scanned, one profile, and a
// game on its title screen. The run-save fuzz target and the run-save kill soak play and load runs
// in it; the unit tests' fixtures set up the same content around each test.
#include <memory>
#include <string>

class Game;

namespace test_support {

// The text tables as the scripts reach them, unless the text module registered them already.
void EnsureTextFunctions();

// The content and the profile of that name, then the game; null (with the script error logged)
// when the scripts do not load. Once per process: the content stays for the process's life.
std::unique_ptr<Game> MakeHeadlessCampaign(const std::string& profileName);

}  // namespace test_support
