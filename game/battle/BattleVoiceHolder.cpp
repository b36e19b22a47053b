#include "game/battle/BattleVoiceHolder.h"

#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"

Pawn* BattleVoiceHolder::GetPawn(int id) { return battle && battle->board ? battle->board->GetPawn(id) : nullptr; }
