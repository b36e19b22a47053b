#pragma once
// Loading a data file of the user folder of which only some globals are wanted (a run save): the
// file runs as data (see DataFile.h), a check may refuse what it assigned, and only the named
// globals reach the environment. Nothing is copied when any step fails.
#include <functional>
#include <set>
#include <string>

class DataFileState;
class LuaEnv;

// `check` answers an error text for what the file assigned, "" to accept. False, with the error as
// the environment's last error (and printed), when the file is missing, does not run, is refused
// or cannot be copied.
bool LoadDataFileOnly(LuaEnv& env, const std::string& path, const std::set<std::string>& names,
                      const std::function<std::string(DataFileState&)>& check);
