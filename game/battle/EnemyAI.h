#pragma once
// The enemy planner: runs the enemy phase one unit at a time. Each unit that may act is taken in
// board order and goes through three steps with a pause between them: plan (every space it could
// move to is scored by the script function "ScorePositioning", and every target its weapon could
// reach from there by the weapon's own target score), move, and fire (which for most enemies only
// queues the shot). A plan is repeatable: the generator is seeded with the stored aiSeed before
// each plan, and the seed and the half-finished step are part of the battle's save table.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Point.h"

class ActiveLua;
class Board;
class LuaTable;
class LuaWriter;
class Pawn;

// One candidate destination with the target chosen from it and the two scores.
struct EnemyPlan {
    Point move{-1, -1};
    Point target{-1, -1};
    int actionScore = 0;
    int positionScore = 0;
};

// The candidate spaces and plans of the unit being planned.
struct EnemyPlanner {
    std::vector<EnemyPlan> plans;
    // Set once a plan off the board's border has a target worth shooting from a space the unit
    // does not mind: border spaces are then neither evaluated nor chosen.
    bool goodInnerPlan = false;
    PointList candidates;
    Board* board = nullptr;
    Pawn* unit = nullptr;
    bool debugDraw = false;
};

class EnemyAI {
public:
    // The planner asks the battle's script environment for its scores.
    explicit EnemyAI(ActiveLua& lua);

    // --- the phase
    void BeginTurn(int turn);
    void Update();
    bool IsDone() const;
    void NextUnit();
    void RunStep(int step);

    // --- the battle's save table
    void Save(LuaWriter& w) const;
    void Load(const LuaTable& t);
    // The phase's saved fields (defined where the phase is saved); the acting unit's keys follow
    // them in Save and Load, since they stand only while a unit acts.
    template <class V>
    void VisitFields(V& v);

    // --- planning
    void CollectMoves(Pawn* unit);
    void EvaluateAll(bool force);
    void EvaluatePosition(bool force, const Point& p);
    int ScorePositioning(const Point& p);
    EnemyPlan ChoosePlan();
    bool IsStationarySnowmine() const;
    // A random plan of the list, removed from it; the list must not be empty.
    static EnemyPlan TakeRandomPlan(std::vector<EnemyPlan>& list);
    static std::string PlanToString(const EnemyPlan& plan);

    // --- developer views
    void PrintHistory() const;
    // Board marks of the acting unit's move during its plan and move steps (the battle screen
    // calls it while it marks the board).
    void MarkPlannedMove();
    // The "debugai" overlay: the scores of every candidate space of the unit (the battle screen
    // calls it every frame after the board grid, with the acting unit or null).
    void DrawDebug(Pawn* unit);

    // How many history lines were ever logged (the history itself keeps only the last ones).
    int GetLinesLogged() const { return linesLogged; }

    Board* aiBoard = nullptr;
    Pawn* aiUnit = nullptr;
    int aiState = 0;
    float aiDelay = 0.0f;
    EnemyPlanner planner;
    Point aiDest{-1, -1};
    Point aiTarget{-1, -1};
    int aiActionScore = 0;
    int aiPositionScore = 0;
    bool aiAutoTurns = false;
    bool aiActive = false;
    std::vector<std::string> aiHistory;
    Point aiStart;  // the no-point marker until a unit is taken
    int aiSeed = 0;
    int aiTurn = 0;
    // Set by the battle while its watchdog lets a board that stays busy for ever be ignored.
    bool bIgnoreBusy = false;
    // The clock the generator is seeded from after each plan, in whole milliseconds, so that the
    // draws after a plan do not follow from the saved seed. Tests that replay whole battles fix it.
    uint32_t (*clockSeed)() = &ClockMilliseconds;
    // Not owned: the battle's environment.
    ActiveLua* lua;

    static uint32_t ClockMilliseconds();

private:
    void Log(const std::string& line);
    bool IsBorder(const Point& p) const;

    int linesLogged = 0;
};
