#pragma once
// The power grid on screen: the campaign's top bar and a combat box over the board. It draws the
// grid it is given and keeps only what the drawing needs (its rectangles, the hovered area, the
// layout); the grid itself is the PowerBar its screen owns or was handed.
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/NetworkedBox.h"

class ActiveLua;
class PowerBar;

class PowerBarView : public NetworkedBox {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit PowerBarView(ActiveLua& env, PowerBar* shown = nullptr, bool mapLayout = false)
        : lua(&env), grid(shown), onMap(mapLayout)
    {
    }

    void DrawContents() override { Render(-1); }
    std::vector<Rect2D> GetRects() override { return rects; }

    // Draws the bar; focus 2 marks the power area, 3 the defence area. Nothing without a grid.
    // The top-bar layout ends with the alert and the tip; the combat box leaves them to the battle.
    void Render(int focus);
    // The grid's alert and the tooltip of the hovered or focused area: once a frame, by the bar
    // itself on the map and by the battle in a battle.
    void GetTooltip(int focus);
    void MouseMove(int x, int y);

    // The grid drawn; not owned.
    PowerBar* grid = nullptr;
    Rect2D powerRect{-1, -1, 0, 0};
    Rect2D defenseRect{-1, -1, 0, 0};
    bool hoverPower = false;
    bool hoverDefense = false;
    std::vector<Rect2D> rects;
    // The campaign's top-bar layout rather than the combat box.
    bool onMap = false;
};
