#pragma once
// The game's one script environment: the content scripts, the game's script API on top of the
// engine's, and the current unit, board and campaign as the scripts last reported them.
#include "engine/script/LuaEnv.h"

class Board;
class Pawn;
class GameMap;

class ActiveLua : public LuaEnv {
public:
    void RegisterGameAPI() override;
    // Hands nil for the unit, board and campaign to the scripts.
    void OnScriptsLoaded() override;
    // "scripts/scripts.lua", then the files its "GetScripts" names.
    std::vector<std::string> GetScriptList() override;
    // Rebuilds the scripts in a fresh state and hands the kept unit, board and campaign back.
    bool Reload() override;

    // Calls a global script function with the campaign (nil for none); the result is ignored.
    void CallWithGameMap(const std::string& name, GameMap* map);

    Board* currentBoard = nullptr;
    Pawn* currentPawn = nullptr;
    GameMap* currentGameMap = nullptr;
};

extern ActiveLua g_ActiveLua;
