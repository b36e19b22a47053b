#pragma once
// The tile images of the current tileset, shared by every space: resolved by name once per tileset
// change, so that the per-frame drawing of the spaces reads references only.
#include <string>

struct ImageData;
class Animation;

struct TileImages {
    const ImageData* crashedPod = nullptr;
    const ImageData* emptyPod = nullptr;
    const ImageData* secretPod = nullptr;
    const ImageData* shieldBack[3] = {nullptr, nullptr, nullptr};
    const ImageData* shieldFront[3] = {nullptr, nullptr, nullptr};
    const ImageData* squares[3][3] = {};  // the plain set, then the sand sets of parity 0 and 1
    const ImageData* ground = nullptr;
    const ImageData* buildingGround = nullptr;
    const ImageData* waterAnim = nullptr;
    const ImageData* lava = nullptr;
    const ImageData* water[4] = {nullptr, nullptr, nullptr, nullptr};
    const ImageData* buildingTile[3] = {nullptr, nullptr, nullptr};  // maximum health 1 to 3
    const ImageData* acidWater[4] = {nullptr, nullptr, nullptr, nullptr};
    const ImageData* ice[4] = {nullptr, nullptr, nullptr, nullptr};  // even, even cracked, odd, odd cracked
    const ImageData* forest = nullptr;
    const ImageData* forestFront = nullptr;
    const ImageData* sand[2] = {nullptr, nullptr};
    const ImageData* sandFront[2] = {nullptr, nullptr};
    const ImageData* mountain[3] = {nullptr, nullptr, nullptr};
    const ImageData* mountainBroken[3] = {nullptr, nullptr, nullptr};
    const ImageData* mountainCollapse = nullptr;
    // The ground's pictures were packed into one texture for drawing (game/view's
    // PackGroundPictures, once the board is first shown): what is drawn, not what is played.
    mutable bool groundPacked = false;
};

// The table of the current tileset (all null before the first tileset is loaded).
const TileImages& GetTileImages();
// Forgets the table and the loaded name (tests, and a registry that was reloaded).
void ResetTileImages();

// "combat/" + tileset + "/" + name, else the same from "tiles_grass", else the null image.
ImageData* GetTilesetImage(const std::string& name, const std::string& tileset);
// Gives the animation the current tileset's picture of that name as its sheet (its frame size
// taken from the picture), as the shattering tile and a collapsing building's floors are shown.
void UseTilesetSheet(Animation& animation, const std::string& picture);
