#pragma once
// One of the four islands of a run: its unlock rank, its corporation and whether it was secured.
#include <string>

#include "game/units/Corporation.h"

struct ImageData;

struct Island {
    // The island's unlock rank: open to the profile when it is at most the unlocked island count.
    int id = 0;
    std::string corporationId;
    Corporation corporation;
    bool secured = false;
    // World-map picture, island-view picture and world-map highlight (loaded with the campaign).
    ImageData* worldImage = nullptr;
    ImageData* islandImage = nullptr;
    ImageData* highlightImage = nullptr;
};
