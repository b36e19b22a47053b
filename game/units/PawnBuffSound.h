#pragma once
// The last part of the sound a unit plays when it gains the buff of a psion effect
// ("/ui/battle/buff_" + the name); the psion effect ids are Pawn.h's LEADER_ values.
const char* LeaderBuffSound(int mutation);
