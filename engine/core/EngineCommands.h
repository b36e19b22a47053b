#pragma once
// The application's own developer commands (run by CApp::RunConsoleCommands once per update).
#include <string>

// Set by the developer command "popups" (and by the run-save loader and tip previews): while it
// is set, voice lines and the board's pop-ups are not triggered.
extern bool s_bPopupsDisabled;

// Prints the help lines of the "help" command.
void PrintConsoleHelp();
// The value of a global of the global script environment as an int; 0 when it is missing or
// not a number.
int GetGlobalInt(const std::string& name);
