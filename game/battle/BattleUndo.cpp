// Undo of a move and reset of the turn.
#include <algorithm>

#include "Utilities/FileHelper.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pawn.h"

namespace {
// The turn-start undo file the campaign writes into the current profile's folder at every
// player-turn start.
bool TurnStartSaveExists() { return HasCurrentProfile() && FileExists(GetProfileFolder() + "undoSave.lua"); }
}  // namespace

// Weapon 0 stands for a move, which can be taken back; any other weapon commits the turn so far.
// Moving two units and then firing leaves undo_pawns empty and raises actions by one.
void BoardPlayer::OnPlayerAction(Pawn* pawn, int weapon)
{
    if (!pawn)
        return;
    if (weapon == 0) {
        // Ids are stored rather than pointers, so a unit that has since left the board is simply
        // not found later.
        undo_pawns.push_back(pawn->GetId());
    } else {
        ClearUndo();
        ++actions;
    }
}

// Makes the present positions final: each listed unit's undo point becomes where it stands. The
// actions count is left alone, so a turn reset stays available.
void BoardPlayer::ClearUndo()
{
    for (int id : undo_pawns) {
        if (Pawn* pawn = board->GetPawn(id)) {
            pawn->undo_point = pawn->location;
            pawn->undo_ready = false;
        }
    }
    undo_pawns.clear();
}

// Not a pure query: it prunes undo_pawns as it checks, and may clear it.
bool BoardPlayer::CanUndoMove()
{
    if (iState != PHASE_PLAYER)
        return false;
    for (size_t i = 0; i < undo_pawns.size();) {
        Pawn* pawn = board->GetPawn(undo_pawns[i]);
        if (!pawn) {
            // The index stays put because the next entry slides into this place: with 3, 7, 9 and
            // 7 gone, 9 is now at index 1.
            undo_pawns.erase(undo_pawns.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bool valid = pawn->undo_ready && board->IsValid(pawn->undo_point) && pawn->GetTeam() == TEAM_PLAYER &&
                     !pawn->IsNeutral();
        if (!valid) {
            // A unit still busy may not have its undo point ready yet, so its entry is kept for a
            // later check.
            if (pawn->IsBusy()) {
                ++i;
                continue;
            }
            // One settled but invalid entry drops the whole list, not just itself.
            ClearUndo();
            break;
        }
        ++i;
    }
    return !undo_pawns.empty() && !bTutorial;
}

void BoardPlayer::UndoMove()
{
    if (!CanUndoMove())
        return;
    // Moves are undone newest first. The check above guarantees a nonempty list, which back()
    // needs.
    Pawn* pawn = board->GetPawn(undo_pawns.back());
    if (pawn) {
        pawn->UndoMove();
        if (pawn != selectedPawn)
            DeselectPawn();
        else if (GetInputMode() == INPUT_GAMEPAD)
            SetPadSpace(pawn->GetSpace().x, pawn->GetSpace().y);
        else if (GetInputMode() == INPUT_TOUCH) {
            // A finger has no cursor of its own to glide: the hovered space is the unit's at once.
            hover = pawn->GetSpace();
            board->cursorSpace = hover;
        }
    }
    undo_pawns.pop_back();
    Sound("/ui/battle/undo_move");
    AddGameEvent(EVENT_SAVE);
    pawnBox.ClearArmedWeapon();
    // A weapon index of -1 means none is armed.
    if (selectedPawn && selectedPawn->GetArmedWeapon() != -1)
        selectedPawn->ArmWeapon(-1);
}

void BoardPlayer::DeselectPawn()
{
    if (bTutorial || !selectedPawn)
        return;
    selectedPawn->SetSelected(false);
    PlaySound("/ui/battle/unhighlight_character_unit");
    selectedPawn = nullptr;
}

bool BoardPlayer::HasTimeTravel() const
{
    for (Pawn* mech : board->GetTeamPawns(TEAM_MECH))
        if (mech->IsAbility("TimeTravel"))
            return true;
    return false;
}

bool BoardPlayer::CanResetTurn()
{
    // Moves alone do not raise actions, so they are left to UndoMove.
    return iState == PHASE_PLAYER && actions > 0 && TurnStartSaveExists() && iUndoTurn > 0 && !bTutorial &&
           !bTutorialMission;
}

void BoardPlayer::AskResetTurn()
{
    if (!CanResetTurn())
        return;
    iConfirmKind = 1;
    std::string text = "Reset_Turn";
    if (HasTimeTravel())
        text = iUndoTurn == 1 ? "Reset_TurnFinal" : "Reset_TurnExtra";
    confirmBox.Ask(false, true, text);
}

void BoardPlayer::OnConfirmClosed()
{
    if (!confirmBox.IsOpen())
        return;
    // With the interface hidden nobody can press a button, so the answer counts as yes.
    int answer = bHideInterface ? ConfirmBox::ANSWER_YES : confirmBox.answer;
    if (answer == ConfirmBox::ANSWER_PENDING)
        return;
    confirmBox.Close();
    // Cleared so that the next question does not start out already answered.
    confirmBox.answer = ConfirmBox::ANSWER_PENDING;
    if (iConfirmKind == 2 && answer == ConfirmBox::ANSWER_YES) {
        EndUnitTurns();
        SetPhase(PHASE_END_TURN);
    } else if (iConfirmKind == 1 && answer == ConfirmBox::ANSWER_YES) {
        // Makes CanResetTurn false until another weapon is used.
        actions = 0;
        bResetPending = true;
        board->StartDropIn(false);
        look.bFinished = true;
        ClearTips();
        Sound("/ui/battle/restart_turn");
        GetProfile("")->UpdateTracker("Squad_Bomber_2", 0, 1);
    }
}

void BoardPlayer::ConsumeTurnReset()
{
    // Going from 1 to 0 ends the resets, and the count never drops below zero.
    iUndoTurn = std::max(0, iUndoTurn - 1);
    for (Pawn* pawn : board->pawns)
        pawn->ApplyResetBonus();
    // The reset is spent: the run save must say so at once, or a quit right now would leave a save
    // that still offers it.
    AddGameEvent(EVENT_SAVE);
}
