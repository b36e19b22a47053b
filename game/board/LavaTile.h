#pragma once
// One background piece of a lava map's cave border: a numbered picture that can crack and from
// which a cave tentacle can rise. The board keeps the list, cracks the pieces or raises their
// tentacles when its events say so, draws them every frame and keeps them in the battle save.
#include <string>

#include "engine/ui/Animation.h"

struct ImageData;
class LuaTable;
class LuaWriter;

class LavaTile {
public:
    LavaTile();

    // Stores the id and loads the plain picture.
    void SetTile(const std::string& newId);
    // The cracked picture replaces the plain one.
    void SetCracked();
    // Raises the tentacle, once: each tentacle moves at its own speed.
    void ShowTentacle();
    // Draws the picture and the tentacle, which moves as it is drawn (the battle's look,
    // game/view/LavaTileDraw.cpp).
    void Draw(bool flipped, int x, int y);
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The saved fields, in the order of the file (defined where the tile is saved).
    template <class V>
    void VisitFields(V& v);
    // The current picture's width; 0 without one.
    int GetWidth() const;

    std::string id;
    bool cracked = false;
    bool tentacle = false;
    const ImageData* image = nullptr;
    Animation rise;
    Animation loop{"Cave_Tentacle_1"};
    float fastFrameTime = 0.0f;
    float slowFrameTime = 0.0f;
    // The board's switch between the two images of the tentacle pieces (its state flag).
    bool stateFlag = false;
    bool firstImage = true;
};
