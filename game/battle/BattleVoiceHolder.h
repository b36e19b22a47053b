#pragma once
// The battle as the holder of its radio window's speakers: the units of its board. The box keeps
// the holder's own place and width.
#include "game/hud/RadioWindow.h"

class BoardPlayer;

class BattleVoiceHolder : public PawnHolder {
public:
    explicit BattleVoiceHolder(BoardPlayer* owner) : battle(owner) {}
    Pawn* GetPawn(int id) override;

private:
    BoardPlayer* battle;
};
