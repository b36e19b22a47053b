// STAND-IN: no boards and no map environment yet.
#include "game/board/Board.h"

void Board::LoadAllMaps() {}
