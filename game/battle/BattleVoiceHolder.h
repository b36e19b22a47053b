#pragma once
// The battle as the holder of its radio window's speakers: the units of its board, and the place of
// the box (top left, under the grid bar; the script image location "battle_radio" when it has one).
#include "game/hud/RadioWindow.h"

class BoardPlayer;

class BattleVoiceHolder : public PawnHolder {
public:
    explicit BattleVoiceHolder(BoardPlayer* owner) : battle(owner) {}
    Pawn* GetPawn(int id) override;
    Point GetVoicePortrait(int id) override;

private:
    BoardPlayer* battle;
};
