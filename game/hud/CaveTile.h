#pragma once
// One piece of the cave border around the final map: its id chooses the picture, a cracked piece
// shows the cracked picture, a tentacle piece plays its tentacle over it. The battle save keeps the
// id and the two flags; the picture is looked up again when the id or the crack changes.
#include <string>

#include "engine/ui/Animation.h"

struct ImageData;

struct CaveTile {
    std::string id;
    bool cracked = false;
    bool tentacle = false;
    // The border's state flag: the tile shows its first (true) or second (false) image.
    bool stateFlag = false;
    bool firstImage = true;

    void Crack() { cracked = true; }
    void AddTentacle() { tentacle = true; }
    // Sets the id and loads its picture ("combat/tiles_lava/bg_tile_" + id, "_c" once cracked).
    void SetId(const std::string& newId);
    // Drawn at (x, y), mirrored or not, with its tentacle when it has one.
    void Draw(bool mirrored, int x, int y);
    // The width of the current picture; 0 without one.
    int GetWidth();

    // The drawing's cache: the picture and the key it was looked up for, the tentacle animation.
    const ImageData* image = nullptr;
    std::string imageKey;
    Animation tentacleAnim;
    bool tentacleStarted = false;

private:
    void Resolve();
};
