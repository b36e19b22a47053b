#pragma once
// The battle as the holder of its radio window's speakers: the units of its board. The box keeps
// the holder's own width, and its place unless the unit panel or the controller's end-turn hints
// stand there.
#include "game/hud/RadioWindow.h"

class BoardPlayer;

class BattleVoiceHolder : public PawnHolder {
public:
    BattleVoiceHolder(LuaEnv& lua, BoardPlayer* owner) : PawnHolder(lua), battle(owner) {}
    Pawn* GetPawn(int id) override;
    Point GetVoicePortrait(int id) override;
    // The tallest frame a speaker's portrait takes (its name under it) and the gap kept to the
    // unit panel.
    static constexpr int kPortraitFrameW = 122;
    static constexpr int kPortraitFrameH = 152;
    static constexpr int kPanelGap = 10;

private:
    BoardPlayer* battle;
};
