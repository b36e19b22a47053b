#pragma once
// What the battles of one run share: the campaign's tile set and the maps already played. Its
// functions are declared with the battle (BoardPlayer.h); the run context holds the state.
#include <set>
#include <string>

struct BattleSetupState {
    std::string tileset = "grass";
    int tilesetLoads = 0;
    std::set<std::string> usedMaps;
};

BattleSetupState& GetBattleSetupState();
