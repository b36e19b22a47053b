#pragma once
// The campaign screen: the whole state of a run.
// STAND-IN: an empty campaign that applies nothing; islands, regions, the squad, the grid, the
// run save and the screen itself are not built yet; so neither is the statistics step of a battle
// left after a victory (the people still living, `Board::GetPopulation`, added to the run's score
// and the total saved; the board's "enemy_kills" added to the career kills). It exists so that the scripts can be handed
// the campaign object and hand it back.
#include "game/campaign/EffectApplier.h"

class GameMap : public EffectApplier {
public:
    GameMap() = default;
    virtual ~GameMap() = default;
};
