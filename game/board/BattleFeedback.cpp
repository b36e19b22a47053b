#include "game/board/BattleFeedback.h"

#include "game/board/Board.h"

BattleFeedback& NullFeedback()
{
    static BattleFeedback none;
    return none;
}

BattleFeedback& FeedbackOf(const Board* board) { return board ? board->Feedback() : NullFeedback(); }

bool IsListened(const Board* board) { return &FeedbackOf(board) != &NullFeedback(); }

FeedbackEvent GameEventReport(int id, int value)
{
    FeedbackEvent e(FeedbackKind::GameEvent, Point(-1, -1), value);
    e.id = id;
    return e;
}

FeedbackEvent NamedCounterReport(const std::string& name, int amount)
{
    FeedbackEvent e(FeedbackKind::NamedCounter, Point(-1, -1), amount);
    e.cue = name;
    return e;
}

FeedbackEvent TutorialReport(const std::string& textId, const Point& at)
{
    FeedbackEvent e(FeedbackKind::Tutorial, at);
    e.cue = textId;
    return e;
}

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
