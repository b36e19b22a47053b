#include "game/battle/BattleVoiceHolder.h"

#include "engine/script/LuaCall.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/scriptapi/ActiveLua.h"

Pawn* BattleVoiceHolder::GetPawn(int id) { return battle && battle->board ? battle->board->GetPawn(id) : nullptr; }

Point BattleVoiceHolder::GetVoicePortrait(int)
{
    const Point p = LuaGetImageLoc(g_ActiveLua, "battle_radio");
    return p.x > 0 || p.y > 0 ? p : Point(25, 130);
}
