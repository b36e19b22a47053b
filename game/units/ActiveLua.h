#pragma once
// The game's one script environment: the content scripts, the game's script API on top of the
// engine's, and the current unit, board and campaign as the scripts last reported them. Every
// folder of the game runs in it, so it stands with the lowest; the script binding, which registers
// the API, defines it (game/scriptapi/ActiveLua.cpp).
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
    // Rebuilds the scripts in a fresh state and hands the kept unit, board and campaign back;
    // false (the old state kept) when a script failed.
    bool Reload() override;

    // Asks the scripts for their current unit, board and campaign and keeps them.
    void SaveGlobals();
    // Hands the kept unit, board and campaign back to the scripts (null as nil).
    void RestoreGlobals();

    // Calls a global script function without arguments and takes its result as the object (nil
    // gives null). A failure records "Something went wrong in <typename A> function " + name.
    Pawn* ScriptCallGlobalPawn(const std::string& name);
    // The scripts' current unit ("GetPawn"). A unit deleted since it was handed over (a battle's
    // enemy after the battle, a load that replaced every unit) is no unit: the scripts' handle on it
    // is dropped (SetPawn nil) and null answered, without a script error, so that whoever keeps and
    // later hands back the current unit never hands the scripts a unit that no longer exists.
    Pawn* CurrentPawn();
    Board* ScriptCallGlobalBoard(const std::string& name);
    GameMap* ScriptCallGlobalGameMap(const std::string& name);

    // Calls a global script function with the campaign (nil for none); the result is ignored.
    void CallWithGameMap(const std::string& name, GameMap* map);

    // Not owned: the units belong to the unit registry, the board to its battle, the campaign to
    // the game.
    Board* keptBoard = nullptr;
    Pawn* keptPawn = nullptr;
    GameMap* keptGame = nullptr;

private:
    template <typename T>
    T* CallGlobalObject(const std::string& name);
};

extern ActiveLua g_ActiveLua;
