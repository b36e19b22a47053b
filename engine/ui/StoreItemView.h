#pragma once
// What a window needs of a store entry to show it (the confirmation box asking about a purchase):
// a place, a drawing and a tooltip. The game's store entries implement it.
#include <string>

#include "engine/core/Rect2D.h"

class StoreItemView {
public:
    virtual ~StoreItemView() = default;
    // The picture of what it sells; "" for none.
    virtual std::string GetPictureName() const = 0;
    // Draws the entry with its top-left at (x, y) and answers the rectangle it covers.
    virtual Rect2D Render() = 0;
    virtual void RenderTooltip(int x, int y) = 0;
    // The width of that tooltip, so a window can give it room beside itself.
    virtual int GetTooltipWidth() = 0;

    int x = 0;
    int y = 0;
};
