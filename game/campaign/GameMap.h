#pragma once
// The campaign screen: the whole state of a run.
// STAND-IN: an empty campaign that applies nothing; islands, regions, the squad, the grid, the
// run save and the screen itself are not built yet. It exists so that the scripts can be handed
// the campaign object and hand it back.
#include "game/campaign/EffectApplier.h"

class GameMap : public EffectApplier {
public:
    GameMap() = default;
    virtual ~GameMap() = default;
};
