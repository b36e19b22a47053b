// STAND-IN: no store yet, so there is no label to scroll.
#include "game/events/Store.h"

void UpdateStoreMarquee() {}
