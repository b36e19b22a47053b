#pragma once
#include <string>
// The start-up and shutdown sequence around the application (the body of main).

// Prepares everything before the application exists: user folder, cache, settings, logs and
// the command line. Returns the folder the logs went to ("" for the installation folder).
std::string PrepareProgram(int argc, char** argv);
// Reads the options; unknown arguments are logged.
void ParseCommandLine(int argc, char** argv);
int RunProgram(int argc, char** argv);
