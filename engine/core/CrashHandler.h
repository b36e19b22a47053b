#pragma once
// The crash filter: writes a crash report and a dump file, then lets the process die.
void InstallCrashHandler();
