#pragma once
// The run save's kill soak (save_soak --run): see SaveSoak.cpp.
#include <cstdint>
#include <string>

// Runs the soak in the current HOME, with the program's log written to logPath (the check reads
// which file each Continue loaded from it). Returns the number of rounds that lost a run, or -1
// when the soak could not run at all.
long RunSaveSoak(long kills, const std::string& logPath);
