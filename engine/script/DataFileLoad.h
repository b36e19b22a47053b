#pragma once
// Loading a data file of the user folder of which only some globals are wanted (a run save): the
// file runs as data (see DataFile.h), a check may refuse what it assigned, and only the named
// globals reach the environment. Nothing is copied when any step fails.
#include <functional>
#include <set>
#include <string>

#include "engine/script/DataFile.h"

class LuaEnv;

// `check` answers an error text for what the file assigned, "" to accept. False, with the error as
// the environment's last error (and printed), when the file is missing, does not run, is refused
// or cannot be copied.
bool LoadDataFileOnly(LuaEnv& env, const std::string& path, const std::set<std::string>& names,
                      const std::function<std::string(DataFileState&)>& check);

// Runs a data file from the disk into the environment under the given budgets (a reader of many
// small files gives each less than the defaults). A refusal is not printed here but returned in
// error, for the reader to name the file in a line of its own; what the refused file built in the
// environment is collected at once.
bool LoadDataFileWithin(LuaEnv& env, const std::string& path, const DataFileState::Limits& limits, std::string& error);
