#pragma once
// One animated piece of the border around a cave map.
// STAND-IN: the name and the cracked and tentacle flags only; the images, the crack and tentacle
// animations and the drawing are missing.
#include <string>

struct CaveTile {
    std::string id;
    bool cracked = false;
    bool tentacle = false;
    // The border's state flag: the tile shows its first (true) or second (false) image.
    bool stateFlag = false;
    bool firstImage = true;

    void Crack() { cracked = true; }
    void AddTentacle() { tentacle = true; }
};
