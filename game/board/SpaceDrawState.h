#pragma once
// What only the drawing of a space keeps: its drawing animations, its pulses and the unique
// building's two images; and the tile's drawing batches, which the space keeps as one member.
// A design choice, not a fault mended: the drawing animations are made on the first draw, so that
// building a board (a weapon tip's, a test's) reads no animation table for them; until then they
// are empty and the space's update steps them without effect. The back fire is one animation
// switched to the kind that burns (plain or forest, colour-blind or not) when it is drawn, and the
// front fire is drawn at its frame, rather than six kept side by side; an acid pool's start frame
// comes from the space's place (a draw must not take numbers from the game's random sequence).
// The picture is the same either way. These animations step in the space's update, not in the
// drawing, except the queued-shot marker, which the ground layer steps as it draws it (that layer
// is drawn once a frame).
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
