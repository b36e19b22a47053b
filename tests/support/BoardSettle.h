#pragma once
// Running a board until its units and its effects have finished, as the battle's frames would.
#include <vector>

#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"

namespace test_support {

// One frame of the board as the battle steps it: the units (slides, walks and deaths finish in their
// own updates), the flying animations, the effect queue and the spaces.
inline void StepBoardFrame(Board& board)
{
    for (Pawn* pawn : std::vector<Pawn*>(board.pawns))
        pawn->Update();
    board.UpdateFlyingAnimations();
    board.ProcessEffects();
    board.UpdateSpaces();
}

// Nothing on the board is busy and no unit's death waits.
inline bool IsBoardSettled(const Board& board)
{
    for (const Pawn* pawn : board.pawns)
        if (pawn->deathPending || pawn->deathEffectPending)
            return false;
    return !board.IsBusy();
}

// Runs frames until the board has settled (bounded). A frame of no time would run no timer out:
// such a frame delta counts as one meanwhile.
inline void SettleBoard(Board& board, int maxFrames = 600)
{
    const float delta = g_fFrameDelta;
    if (g_fFrameDelta <= 0.0f)
        g_fFrameDelta = 1.0f;
    for (int frame = 0; frame < maxFrames; ++frame) {
        StepBoardFrame(board);
        if (IsBoardSettled(board))
            break;
    }
    g_fFrameDelta = delta;
}

}  // namespace test_support
