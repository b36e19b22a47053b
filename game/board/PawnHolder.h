#pragma once
// What a radio window asks of the screen that owns it about the units that speak. A screen without
// units of its own, or without a place of its own for the box, keeps the defaults. Kept apart from
// the window, beside the board, so that the board answers for its units without seeing the
// interface (the window's defaults are defined with the window).
#include "engine/core/Point.h"

class LuaEnv;
class Pawn;

class PawnHolder {
public:
    // The default place of the box is asked of the layout in the holder's script environment.
    explicit PawnHolder(LuaEnv& lua) : voiceLua(&lua) {}
    virtual ~PawnHolder() = default;
    // The unit of that id, null when there is none (the default: no units).
    virtual Pawn* GetPawn(int id);
    // The screen point of the box for a unit's lines (the default: the layout point
    // "voice_portrait").
    virtual Point GetVoicePortrait(int id);
    // The box width for a unit's lines (the default: 450).
    virtual int GetVoiceBoxWidth(int id);
    // The holder's script environment: the window reads its speakers' names in it.
    LuaEnv& HolderLua() const { return *voiceLua; }

private:
    // Not owned: the holder's own environment.
    LuaEnv* voiceLua;
};
