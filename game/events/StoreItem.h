#pragma once
// One entry of a corporate store.
// STAND-IN: no goods yet: the entry holds neither the pilot nor the weapon it sells (so it has no
// picture name) and draws a plain framed box with its name; its tooltip is its name.
#include <string>

#include "engine/core/Rect2D.h"
#include "engine/ui/StoreItemView.h"

class StoreItem : public StoreItemView {
public:
    // The picture of what it sells: the pilot's portrait, else the weapon's icon; "" for none.
    std::string GetPictureName() const override { return std::string(); }
    // Draws the entry with its top-left at (x, y) and answers the rectangle it covers.
    Rect2D Render() override;
    void RenderTooltip(int x, int y) override;

    std::string name;
};
