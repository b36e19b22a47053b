#pragma once
// The enemy planner's sample battlefield, shared by its tests and its benchmark so that what is
// pinned and what is measured are the same board: an 8 x 8 board laid like the orchard (its
// buildings, forests and mountains) with the squad's three mechs on it, their turn over. Needs the
// sample scripts loaded; no test framework.
#include <string>

#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"

namespace test_support {

// Lays the board out, hands it to the scripts as their board and puts the mechs on it.
inline void LaySampleBattlefield(Board& board)
{
    board.width = 8;
    board.height = 8;
    board.ResetBoard();
    for (Point p : {Point(1, 1), Point(2, 2), Point(2, 5), Point(2, 7), Point(4, 4)}) {
        BoardSpace& space = board.GetSpace(p);
        space.SetTerrain(TERRAIN_BUILDING);
        space.health.SetMax(2);
        space.health.value = 2;
    }
    for (Point p : {Point(1, 4), Point(4, 1), Point(4, 6), Point(6, 3)})
        board.GetSpace(p).SetTerrain(TERRAIN_FOREST);
    for (Point p : {Point(5, 2), Point(6, 5)})
        board.GetSpace(p).SetTerrain(TERRAIN_MOUNTAIN);
    board.RecountBuildings();
    board.ClearCache();
    g_ActiveLua.CallFunction<void>("SetBoard", &board);
    const char* mechs[] = {"PunchMech", "BoltMech", "MortarMech"};
    const Point places[] = {Point(3, 2), Point(3, 4), Point(2, 6)};
    for (int i = 0; i < 3; ++i) {
        Pawn* mech = GetPawnFactory().CreatePawn(mechs[i], TEAM_PLAYER);
        mech->SetMech();
        board.AddPawn(mech, places[i]);
        mech->bActive = false;  // the squad's turn is over
    }
}

// An enemy of the type on the space.
inline Pawn* AddSampleEnemy(Board& board, const std::string& type, const Point& p)
{
    Pawn* pawn = GetPawnFactory().CreatePawn(type, TEAM_ENEMY);
    board.AddPawn(pawn, p);
    return pawn;
}

// Takes the board from the scripts and the units off it (the units stay in the factory).
inline void ClearSampleBattlefield(Board& board)
{
    g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
    g_ActiveLua.keptBoard = nullptr;
    board.DetachPawns();
}

}  // namespace test_support
