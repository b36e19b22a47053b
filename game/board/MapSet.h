#pragma once
// The maps every board reads: the map files' own plain script environment (no game functions; its
// script errors stay there) and the names of its globals that map files assigned as maps. One set
// is loaded once at start-up and shared by every board for the whole run.
#include <set>
#include <string>

#include "engine/script/LuaEnv.h"

class MapSet {
public:
    // Closes the environment and forgets which maps it held, as at start-up.
    void Reset()
    {
        env.Close();
        loaded.clear();
    }

    LuaEnv env;
    std::set<std::string> loaded;
};

// The run's map set (the run context owns it).
MapSet& GetMapSet();
