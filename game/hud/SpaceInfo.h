#pragma once
// The box at the bottom right of the battle screen that describes the board space under the
// pointer: a small picture of the tile with what stands on it, the tile's title and text, a title
// and text for every further entry of the space, and highlighted lines for an emerging enemy and a
// grid building. Without a hovered space it is an empty frame.
#include <string>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Button.h"
#include "engine/ui/NetworkedBox.h"

class ActiveLua;
class Board;


class SpaceInfo : public NetworkedBox, public Button {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit SpaceInfo(ActiveLua& lua);

    // Advances the pulse and the resize, once a frame; drawing only reads them, so a display
    // that draws the box twice a frame animates it at the same pace.
    void Update();
    void Draw(Board& board, int x, int y);
    void Click(Board& board, int x, int y);
    std::vector<Rect2D> GetRects() override
    {
        if (rect.w <= 0 || rect.h <= 0)
            return {};
        return {rect};
    }
    // The keyboard toggle of the pin: the box animates from its current rectangle.
    void TogglePinned();

    LayoutBox layout{"space_info"};
    Rect2D rect{-1, -1, 0, 0};
    Rect2D resizeStart{-1, -1, 0, 0};
    AnimTracker pulse{1.0f, true, true};
    bool pinned = false;
    float resizeTimer = 0.0f;

private:
    struct Contents;
    void DrawEmptyFrame(const Rect2D& box, bool large);
    void MeasureHighlights(Board& board, Point p, Contents& c);
    void MeasureBox(Board& board, Point p, int bh, Contents& c);
    void DrawResizing(int right, int W, int H);
    void DrawTilePicture(Board& board, int x, int y, bool volcano);
    int DrawFirstEntry(const Contents& c);
    void DrawHighlights(const Contents& c, int titleLeft, int ty);
    int DrawFurtherEntry(const Contents& c, size_t i, int ty);
};
