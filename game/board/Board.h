#pragma once
// The board of one mission.
#include <string>

class LuaEnv;

class Board {
public:
    // Loads every map file once at start-up into the map environment.
    static void LoadAllMaps();
    // The same from another folder (ending with "/"): "maphelper.lua" first, then every other file
    // of the folder, each announced to the scripts with "AddMap" and its name less the extension.
    static void LoadMapsFrom(const std::string& folder);
    // The plain script environment that holds the maps for the whole run. Its script errors stay
    // there: no error screen is shown for a broken map.
    static LuaEnv& GetMapEnv();
};
