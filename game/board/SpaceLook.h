#pragma once
// What a space looks like beside what it is: everything the space keeps only to be drawn (its
// animations, flashes and fades, its particle emitters, the population bubble, the tile's drawing
// batches and the drawing's own pictures and pulses), in one record that the space's look step
// advances once a frame and the drawing reads. The space's rules set some of it going (a shield
// raised starts its animation) but decide nothing on the board by it (a splash's sound waits for
// the splash shown, as sounds do), so the rules run and are tested without any drawing. What the
// rules do wait on (a unit's fall behind the tile's destruction, the tentacles' grab, an added
// animation or an emerging unit that holds the board busy, the tile's bounce) is no look and stays
// with the space's rules.
// A design choice, not a fault mended: the drawing animations are made on the first draw, so that
// building a board (a weapon tip's, a test's) reads no animation table for them; until then they
// are empty and the space's look step steps them without effect. The back fire is one animation
// switched to the kind that burns (plain or forest, colour-blind or not) when it is drawn, and the
// front fire is drawn at its frame, rather than six kept side by side; an acid pool's start frame
// comes from the space's place (a draw must not take numbers from the game's random sequence).
// The picture is the same either way. These animations step in the space's look step, not in
// the drawing, except the queued-shot marker, which the ground layer steps as it draws it (that
// layer is drawn once a frame).
#include <memory>
#include <string>
#include <vector>

#include "Utilities/CSurface.h"
#include "engine/core/GL_Color.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ParticleEmitter.h"

struct ImageData;

// The particle emitters a space owns. A copy starts without any (and assigning one over a list
// empties it), so that two spaces never own the same emitter.
struct EmitterList : std::vector<std::unique_ptr<ParticleEmitter>> {
    EmitterList() = default;
    EmitterList(EmitterList&&) noexcept = default;
    EmitterList& operator=(EmitterList&&) noexcept = default;
    EmitterList(const EmitterList&) : std::vector<std::unique_ptr<ParticleEmitter>>() {}
    EmitterList& operator=(const EmitterList&)
    {
        clear();
        return *this;
    }
};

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

struct SpaceLook {
    // The state animations the rules start and the drawing shows: the splash, the mountain's
    // collapse, the ice block, the shield, the smoke (its appearing, its two layers and its
    // outline), the selected space's highlight in two halves (playing from the space's making,
    // advanced with the cursor edges; no layer draws them: the cursor edges, the selection lines
    // and the smoke layers show what they stand for) and the collapsing building's pieces.
    Animation animSplash;
    Animation animMountainCollapse;
    Animation animIceBlock;
    Animation animShield;
    Animation animSmokeAppear;
    Animation animSmokeBack;
    Animation animSmokeFront;
    Animation animSelectedBack;
    Animation animSelectedFront;
    Animation animSmokeOutline;
    std::vector<Animation> collapseAnims;
    // The flashes and fades: the tile drawing's dimming (kept with the first of the drawing flags),
    // the population flash, the space's colour flash with its colour, the repair glow, the
    // population bubble with its text and delay, the casualty count and the threat flash.
    AnimTracker dimFade{0.2f, false, false};
    AnimTracker populationFlash{1.5f, false, false};
    AnimTracker flashTimer{0.75f, false, false};
    GL_Color flashColor = COLOR_NONE;
    AnimTracker repairTimer{1.5f, false, false};
    std::string popText;
    AnimTracker popTextTracker{3.5f, false, false};
    float popTextDelay = 0.0f;
    AnimTracker peopleLostTimer{2.0f, false, false};
    AnimTracker threatFlash{1.25f, false, false};
    // The particles: every emitter of the space, and the fire's, the acid's and the repair glow's
    // among them (null when none runs).
    EmitterList emitters;
    ParticleEmitter* fireEmitter = nullptr;
    ParticleEmitter* acidEmitter = nullptr;
    ParticleEmitter* repairEmitter = nullptr;
    // Written by the tile drawing only.
    float fTileAlpha = 1.0f;
    // The picture of the item lying here (the registry owns it), looked up once when it is laid.
    const ImageData* itemImage = nullptr;
    // A waterfall edge was drawn this frame; the mountain picture (-1 until first drawn).
    bool bWaterfallShown = false;
    int iMountainVariant = -1;
    // The tile's building batch and outline batch, and what they were built for.
    TileBatches tileBatches;

    // The drawing's own animations, made on the first draw.
    bool prepared = false;
    Animation animFire;
    std::string fireName;
    Animation animWater;
    Animation animQueuedShot;
    // The frame the queued shot's mark last stepped in: the ground may be drawn twice a frame (a
    // kept picture records it, then paints it), and the mark steps once.
    unsigned queuedShotFrame = ~0u;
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
