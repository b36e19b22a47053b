#pragma once
// The unit rules' board on the test content: an 8 x 8 board the scripts act on, the battle's record of
// what happened on it, units placed by the pawn factory, and frames run until it settles.
#include <string>

#include "engine/core/FrameTimer.h"
#include "game/battle/BattleEvents.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"
#include "game/units/PawnLimits.h"
#include "support/BoardSettle.h"
#include "tests/game/units/UnitTestSupport.h"

namespace unit_test {

class ScriptedBoardFixture : public UnitFixture {
public:
    ScriptedBoardFixture() : UnitFixture(Content::Test) {}

    void SetUp() override
    {
        UnitFixture::SetUp();
        ResetGameEvents();
        ResetChainBudgets();
        g_fFrameDelta = 1.0f;
        board.SetFeedback(&record);
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        g_ActiveLua.CallFunction<void>("SetBoard", &board);
    }
    void TearDown() override
    {
        g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
        g_ActiveLua.keptBoard = nullptr;
        board.DetachPawns();
        UnitFixture::TearDown();
    }

    Pawn* Place(const std::string& type, const Point& p, int team = 2)
    {
        Pawn* pawn = GetPawnFactory().CreatePawn(type, team);
        board.AddPawn(pawn, p);
        return pawn;
    }
    // Runs frames of the board and its units until nothing is busy (bounded).
    void Settle(int maxFrames = 600) { test_support::SettleBoard(board, maxFrames); }

    // What the game keeps of the board's battle: events, counters, tips, statistics, experience.
    BattleEvents record{g_ActiveLua};
    Board board{g_ActiveLua};
};

}  // namespace unit_test
