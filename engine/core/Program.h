#pragma once
#include <string>
// The start-up and shutdown sequence around the application (the body of main).

// Prepares everything before the application exists: user folder, cache, settings, logs and
// the command line. Returns the folder the logs went to ("" for the installation folder).
std::string PrepareProgram(int argc, char** argv);
// The file in the user folder whose lock says that a copy of the program is using the folder.
constexpr const char* kUserFolderLockName = "vornholt.lock";
// Takes the user folder for this process. False, after telling the player (logged, and a message
// box), when another running copy holds it: this copy must then end without touching the folder.
bool TakeUserFolder();
// Reads the options; unknown arguments are logged.
void ParseCommandLine(int argc, char** argv);
int RunProgram(int argc, char** argv);
