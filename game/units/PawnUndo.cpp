// The undo point of a mech's move: what the unit records just before the move and what it takes
// back, with the corrections of the trackers the move had counted.
#include "game/board/Board.h"
#include "game/units/Pawn.h"

void Pawn::SetUndoPoint(const Point& target)
{
    undo_point = location;
    undo_ready = true;
    undo_state = state;
    undo_state.iStateBonus = iBonusShift;
    // A teleporter pad at the target may swap units; the board keeps what to take back.
    if (board)
        board->SaveSpaceUndo(target);
}

bool Pawn::IsUndoPossible() const
{
    return undo_ready && board && board->IsValid(undo_point) && iTeamId == TEAM_PLAYER && !bNeutral;
}

void Pawn::UndoMove()
{
    int healthBefore = GetHealth();
    int maxBefore = state.health.GetMax();
    bool boostedBefore = state.bBoosted;
    bool deadBefore = IsDead();
    if (deadBefore)
        bActive = true;
    if (!bActive)
        GrantBonusMove(IsAbility("Shifty") ? 1 : GetBaseMove());
    int d = healthBefore - undo_state.health.GetValue();
    iMissionDamage += d;
    // The run's damage quest counts what the unit's own counter counts.
    if (d != 0)
        Report(FeedbackKind::MissionDamageUndone, d);
    if (d > 0)
        Report(FeedbackKind::UndoneDamage, d);
    state = undo_state;
    Point from = location;
    SetSpace(undo_point.x, undo_point.y, true);
    if (board)
        board->UndoSpaces(from, undo_point);
    iBonusShift = undo_state.iStateBonus;
    bMoved = false;
    undo_ready = false;
    if (healthBefore < maxBefore && GetHealth() == state.health.GetMax())
        Report(FeedbackKind::UndoneFullHealth);
    if (boostedBefore && !IsBoosted())
        Report(FeedbackKind::UndoneBoost);
    if (deadBefore && !IsDead())
        Report(FeedbackKind::UndoneDeath);
}
