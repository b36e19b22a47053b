#include "game/board/BattleFeedback.h"

#include "game/board/Board.h"

BattleFeedback& NullFeedback()
{
    static BattleFeedback none;
    return none;
}

BattleFeedback& FeedbackOf(const Board* board) { return board ? board->Feedback() : NullFeedback(); }

SilencedBoard::SilencedBoard(Board* b) : board(b), listener(b ? &b->Feedback() : nullptr)
{
    if (board)
        board->SetFeedback(&NullFeedback());
}

SilencedBoard::~SilencedBoard()
{
    if (board)
        board->SetFeedback(listener);
}
