// The program's top: main links the game and hands it to the engine before the program starts.
#include "engine/core/Program.h"
#include "game/campaign/GameSetup.h"

int main(int argc, char** argv)
{
    InstallGameServices();
    return RunProgram(argc, argv);
}
