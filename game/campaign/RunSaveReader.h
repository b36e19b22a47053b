#pragma once
// Reading a run save: the file runs as data (no libraries, only the constructors the writers
// emit), then only the run's own tables are taken into the script state.
#include <string>

class LuaEnv;

// What a number of the run save may be: the key path (as DataFileState::VisitNumbers names it) and
// the range. A path element "*" stands for any one key, "**" for any number of keys, and a name
// ending in "*" for every key that begins with the rest ("region*").
struct RunSaveLimit {
    const char* path;
    double lo;
    double hi;
};

// The range of the number at that path: the first row of the run save's table that matches it.
// Every number has one (the last row holds any number to what a 32-bit reader keeps).
const RunSaveLimit& FindRunSaveLimit(const std::string& path);

// What the reader does with a number outside its range: refuse the file (the caller falls back on
// an older one), or hold the number to its range and read the file (when no older file runs).
enum class RunSaveNumbers { Refuse, Mend };

// Runs the run save at `path` as data into `lua`, taking "GameData", "RegionData", "SquadData" and
// the scripts' own table. False (with the reason logged) when the file is missing, fails to run or
// lacks what a run must hold: the three tables and the grid's maximum; with Refuse also when a
// number is outside its range, and then *outOfRange is set (the file is whole otherwise). With
// Mend such numbers are logged and read at the nearest end of their range; *outOfRange tells
// whether any was.
bool ReadRunSaveFile(LuaEnv& lua, const std::string& path, RunSaveNumbers numbers = RunSaveNumbers::Refuse,
                     bool* outOfRange = nullptr);
