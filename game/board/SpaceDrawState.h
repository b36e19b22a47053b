#pragma once
// What only the drawing of a space keeps: its drawing animations (made on the first draw, so
// that building a board reads no animation table for them), its pulses and the unique building's
// two images; and the tile's drawing batches, which the space keeps as one member.
#include <memory>
#include <string>

#include "Utilities/CSurface.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"

struct ImageData;

// The tile's drawing batches: the building batch (the building sheet's health bars) and its
// outline batch, with the tileset they were built for and the refresh count, health and
// population they show. Copyable, so that the spare space can be renewed from a blank one in
// place; a copy shares the batches until either side rebuilds its own.
struct TileBatches {
    std::shared_ptr<MultiImage> building;
    std::shared_ptr<MultiImage> outline;
    std::string tileset;
    int refresh = -1;
    int value = -1;
    int max = -1;
    bool populated = false;
};

struct SpaceDrawState {
    bool prepared = false;
    Animation animFire;
    std::string fireName;
    Animation animWater;
    Animation animQueuedShot;
    Animation animSelectedEdge[4];
    Animation animEmerge;
    Animation animAcidTile;
    Animation animWaterfall[4];
    Animation animTentacleGrabFront;
    Animation animCrackingTile;
    Animation animShatteringTile;
    Animation animForestFire;
    Animation animDesertSmoke;
    Animation animIceWater;
    // The marks' pulses (1, 2 and 3 s loops), advanced by the space's own update.
    AnimTracker pulseShort{1.0f, true, true};
    AnimTracker pulseMedium{2.0f, true, true};
    AnimTracker pulseLong{3.0f, true, true};
    const ImageData* uniqueImages[2] = {nullptr, nullptr};
};
