// STAND-IN: only the map environment exists; boards, spaces and everything a mission does on them
// are missing.
#include "game/board/Board.h"

#include "Utilities/FileHelper.h"
#include "engine/script/LuaEnv.h"

LuaEnv& Board::GetMapEnv()
{
    static LuaEnv mapEnv;
    return mapEnv;
}

void Board::LoadAllMaps() { LoadMapsFrom(GetWorkingDir() + "maps/"); }

void Board::LoadMapsFrom(const std::string& folder)
{
    LuaEnv& env = GetMapEnv();
    env.Init();
    env.LoadAndRunFile(false, folder + "maphelper.lua");
    for (const std::string& name : ListFolder(folder)) {
        if (name.find("maphelper") != std::string::npos || DirectoryExists(folder + name))
            continue;
        env.LoadAndRunFile(false, folder + name);
        env.CallFunction<void>("AddMap", name.size() > 4 ? name.substr(0, name.size() - 4) : std::string());
    }
}
