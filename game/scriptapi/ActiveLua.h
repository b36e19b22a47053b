#pragma once
// The game's one script environment.
#include "engine/script/LuaEnv.h"

class Board;
class Pawn;
class GameMap;

class ActiveLua : public LuaEnv {
public:
    void RegisterGameAPI() override;
    void OnScriptsLoaded() override;
    std::vector<std::string> GetScriptList() override;
    bool Reload() override;

    Board* currentBoard = nullptr;
    Pawn* currentPawn = nullptr;
    GameMap* currentGameMap = nullptr;
};

extern ActiveLua g_ActiveLua;
