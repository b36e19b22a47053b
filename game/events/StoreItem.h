#pragma once
// One entry of a corporate store.
// STAND-IN: no goods yet: the entry holds neither the pilot nor the weapon it sells (so it has no
// picture name) and draws a plain framed box with its name; its tooltip is its name.
#include <string>

#include "engine/core/Rect2D.h"

class StoreItem {
public:
    // The picture of what it sells: the pilot's portrait, else the weapon's icon; "" for none.
    std::string GetPictureName() const { return std::string(); }
    // Draws the entry with its top-left at (x, y) and answers the rectangle it covers.
    Rect2D Render();
    void RenderTooltip(int x, int y);

    int x = 0;
    int y = 0;
    std::string name;
};
