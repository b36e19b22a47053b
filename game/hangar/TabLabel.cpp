/*
 * Sizes a tab from its measured caption, then paints the fill, the slant and the text in that
 * order, so the caption lies on top.
 */
#include "game/hangar/TabLabel.h"

#include "Utilities/CSurface.h"
#include "engine/core/GameOptions.h"
#include "engine/ui/TextLayout.h"

int DrawTabLabel(const std::string& text, int size, int x, int y, bool highlighted)
{
    const GL_Color fill = highlighted && IsGamepad() ? GL_Color(217, 199, 136, 1.0f) : GL_Color(73, 92, 121, 1.0f);
    const TextSize measured = GetTextSizeForStyle(size, 1000, text);
    const int w = static_cast<int>(measured.x) + 20;
    const int h = static_cast<int>(measured.y) + 4;
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), fill);
    // The slant: a right triangle as high as the tab, its upright side against the tab's end.
    const float right = static_cast<float>(x + w);
    DrawTriangle(right, static_cast<float>(y), right, static_cast<float>(y + h), right + static_cast<float>(h),
                 static_cast<float>(y), fill.Normalize());
    DrawTextOutlined(size, x + 10, y + 2, text, GL_Color(255, 255, 255, 1.0f), GL_Color(35, 42, 59, 1.0f));
    // The slant reaches as far sideways as the tab is high: a caption measuring 80 by 16 gives w =
    // 100 and h = 20, so 120 is returned.
    return w + h;
}
