#include "game/battle/BattleVoiceHolder.h"

#include "engine/script/LuaCall.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/scriptapi/ActiveLua.h"

Pawn* BattleVoiceHolder::GetPawn(int id) { return battle && battle->board ? battle->board->GetPawn(id) : nullptr; }

// The radio box of the battle's pilots stands where any holder without a place of its own puts
// it: the layout point "voice_portrait".
Point BattleVoiceHolder::GetVoicePortrait(int) { return LuaGetImageLoc(g_ActiveLua, "voice_portrait"); }
