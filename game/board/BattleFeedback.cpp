/*
 * Supplies the shared null listener, lookups that accept a null board, and builders that pack a
 * report's arguments into the general event fields. SilencedBoard swaps a board's listener and
 * preview flag for its own lifetime.
 */
#include "game/board/BattleFeedback.h"

#include "game/board/Board.h"

BattleFeedback& NullFeedback()
{
    static BattleFeedback none;
    return none;
}

BattleFeedback& FeedbackOf(const Board* board) { return board ? board->Feedback() : NullFeedback(); }

bool IsPreviewBoard(const Board* board) { return !board || board->IsPreview(); }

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

FeedbackEvent VoiceReport(const std::string& voiceEvent, int pawn1, int pawn2)
{
    // The first unit's id travels in value and the second's in id.
    FeedbackEvent e(FeedbackKind::VoiceLine, Point(-1, -1), pawn1);
    e.cue = voiceEvent;
    e.id = pawn2;
    return e;
}

FeedbackEvent ShakeReport(float strength, const Pawn* unit)
{
    FeedbackEvent e(FeedbackKind::Shook);
    e.strength = strength;
    e.unit = unit;
    return e;
}

FeedbackEvent TutorialReport(const std::string& textId, const Point& at)
{
    FeedbackEvent e(FeedbackKind::Tutorial, at);
    e.cue = textId;
    return e;
}

// The old listener and flag are read before the body replaces them.
SilencedBoard::SilencedBoard(Board* b)
    : board(b), listener(b ? &b->Feedback() : nullptr), wasPreview(b && b->IsPreview())
{
    if (board) {
        board->SetFeedback(&NullFeedback());
        board->SetPreview(true);
    }
}

// Restores what was saved, so nested silencers must end in reverse order, and both board and
// listener must outlive this object.
SilencedBoard::~SilencedBoard()
{
    if (board) {
        board->SetFeedback(listener);
        board->SetPreview(wasPreview);
    }
}
