// STAND-IN: no crash filter is installed yet; a crash ends the process without a report.
#include "engine/core/CrashHandler.h"

void InstallCrashHandler() {}
