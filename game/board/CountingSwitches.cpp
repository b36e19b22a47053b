/*
 * Defines the two global switches, both off when the program starts.
 */
#include "game/board/CountingSwitches.h"

bool TrackingDisabled = false;
bool StatsDisabled = false;
