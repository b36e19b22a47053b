#pragma once
// Running a board until its units and its effects have finished, as the battle's frames would.
#include <vector>

#include "engine/core/FrameTimer.h"
#include "game/board/Board.h"
#include "game/units/Pawn.h"

namespace test_support {

// Runs frames of the units, the effect queue, the flying animations and the spaces until nothing is
// busy and no unit's death waits (bounded): slides, walks and deaths finish in the units' own
// updates. A frame of no time would run no timer out: such a frame delta counts as one meanwhile.
inline void SettleBoard(Board& board, int maxFrames = 600)
{
    const float delta = g_fFrameDelta;
    if (g_fFrameDelta <= 0.0f)
        g_fFrameDelta = 1.0f;
    for (int frame = 0; frame < maxFrames; ++frame) {
        for (Pawn* pawn : std::vector<Pawn*>(board.pawns))
            pawn->Update();
        board.UpdateFlyingAnimations();
        board.ProcessEffects();
        board.UpdateSpaces();
        bool pending = false;
        for (const Pawn* pawn : board.pawns)
            pending = pending || pawn->deathPending || pawn->deathEffectPending;
        if (!board.IsBusy() && !pending)
            break;
    }
    g_fFrameDelta = delta;
}

}  // namespace test_support
