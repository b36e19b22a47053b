// The undo point of a mech's move: what the unit records just before the move and what it takes
// back, with the corrections of the trackers the move had counted.
#include "game/board/Board.h"
#include "game/menus/QuestTracker.h"
#include "game/profile/Profile.h"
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
    QuestTracker::AddProgress(1, d);
    Profile* profile = GetProfile("");
    if (d > 0) {
        profile->UpdateTracker("Squad_Mist_1", -d, 0);
        profile->UpdateTracker("Detritus_B_1", -d, 0);
    }
    state = undo_state;
    Point from = location;
    SetSpace(undo_point.x, undo_point.y, true);
    if (board)
        board->UndoSpaces(from, undo_point);
    iBonusShift = undo_state.iStateBonus;
    bMoved = false;
    undo_ready = false;
    if (healthBefore < maxBefore && GetHealth() == state.health.GetMax())
        profile->UpdateTracker("Global_Island_Mechs", -1, 0);
    if (boostedBefore && !IsBoosted())
        profile->UpdateTracker("Squad_Heat_1", -1, 0);
    if (deadBefore && !IsDead())
        profile->UpdateTracker("Squad_Bomber_2", -1, 0);
}
