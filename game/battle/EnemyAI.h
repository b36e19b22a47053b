#pragma once
// The enemy planner: runs the enemy phase one unit at a time.
// STAND-IN: no planning yet. An enemy with no plan skips its move: each active unit, in board
// order, is taken with a pause, uses its weapon from where it stands on the target its weapon
// scores highest (nothing when no target scores above 0), and is released. Candidate spaces,
// position scores, the plan choice, the history and the debug overlay are missing. The save keys
// are the real ones.
#include <string>
#include <vector>

#include "engine/core/Point.h"

class Board;
class LuaTable;
class LuaWriter;
class Pawn;

class EnemyAI {
public:
    EnemyAI();

    void BeginTurn(int turn);
    void Update();
    bool IsDone() const;
    void NextUnit();
    void RunStep(int step);
    void Save(LuaWriter& w) const;
    void Load(const LuaTable& t);
    void PrintHistory() const;

    Board* aiBoard = nullptr;
    Pawn* aiUnit = nullptr;
    int aiState = 0;
    float aiDelay = 0.0f;
    Point aiDest{-1, -1};
    Point aiTarget{-1, -1};
    bool aiAutoTurns = false;
    bool aiActive = false;
    std::vector<std::string> aiHistory;
    int aiSeed = 0;
    int aiTurn = 0;
    // Set by the battle while its watchdog lets a board that stays busy for ever be ignored.
    bool bIgnoreBusy = false;
};
