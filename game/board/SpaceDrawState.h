#pragma once
// What only the drawing of a space keeps: its drawing animations (made on the first draw, so
// that building a board reads no animation table for them), its pulses, the unique building's two
// images and the building's health-bar batches with what they were built for.
#include <memory>
#include <string>

#include "Utilities/CSurface.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"

struct ImageData;

// Copyable, so that the spare space can be renewed from a blank one in place; a copy shares the
// batches until either side rebuilds its own.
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
    AnimTracker pulseShort{1.0f, true, true};
    AnimTracker pulseLong{3.0f, true, true};
    const ImageData* uniqueImages[2] = {nullptr, nullptr};
    // The building batch and its outline batch, and the tileset, refresh count and health they show.
    std::shared_ptr<MultiImage> buildingBatch;
    std::shared_ptr<MultiImage> outlineBatch;
    std::string batchTileset;
    int batchRefresh = -1;
    int batchValue = -1;
    int batchMax = -1;
    bool batchPopulated = false;
};
