// STAND-IN: the console takes no lines yet, so there are no engine commands to claim.
#include "engine/core/CApp.h"

void CApp::RunConsoleCommands() {}
