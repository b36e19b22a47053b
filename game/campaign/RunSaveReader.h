#pragma once
// Reading a run save: the file runs as data (no libraries, only the constructors the writers
// emit), then only the run's own tables are taken into the script state.
#include <string>

class LuaEnv;

// Runs the run save at `path` as data into `lua`, taking "GameData", "RegionData", "SquadData" and
// the scripts' own table. False (with the reason logged) when the file is missing, fails to run or
// lacks what a run must hold: the three tables and the grid's maximum.
bool ReadRunSaveFile(LuaEnv& lua, const std::string& path);
