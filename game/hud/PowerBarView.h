#pragma once
// The power grid on screen: the campaign's top bar and a combat box over the board. It draws the
// grid it is given and keeps what the drawing needs (its rectangles, the hovered area, the layout)
// and the grid's look; the grid itself is the PowerBar its screen owns or was handed.
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AlertText.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/NetworkedBox.h"
#include "game/board/BattleFeedback.h"

class ActiveLua;
class PowerBar;

// What the bar shows of the grid's last changes, beside the grid's own numbers: the flashes of the
// last gains and resisted hits with the power they count, the overpower alert, and where the bar
// was last drawn (the alerts and tips of the grid stand beside it).
struct PowerBarLook {
    // The power gained (resisted) while the gain (resist) flash runs; 0 again once it has ended.
    int resistedShown = 0;
    int gainedShown = 0;
    AnimTracker resistFlash{1.5f, false, false};
    AnimTracker gainFlash{0.5f, false, false};
    AlertText alert;
    Point anchor;
};

// The view hears the grid it shows (PowerBar::SetShownBy): a gain or a resisted hit starts its
// flash, an overpower its tip or alert. The view that steps a grid is the one that hears it.
class PowerBarView : public NetworkedBox, public BattleFeedback {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit PowerBarView(ActiveLua& env, PowerBar* shown = nullptr, bool mapLayout = false)
        : lua(&env), grid(shown), onMap(mapLayout)
    {
    }
    ~PowerBarView() override;
    PowerBarView(const PowerBarView&) = delete;
    PowerBarView& operator=(const PowerBarView&) = delete;

    void DrawContents() override { Render(-1); }
    std::vector<Rect2D> GetRects() override { return rects; }

    // Draws the bar; focus 2 marks the power area, 3 the defence area. Nothing without a grid.
    // The top-bar layout ends with the alert and the tip; the combat box leaves them to the battle.
    void Render(int focus);
    // The grid's alert and the tooltip of the hovered or focused area: once a frame, by the bar
    // itself on the map and by the battle in a battle.
    void GetTooltip(int focus);
    void MouseMove(int x, int y);

    // Advances the look by one frame (the alert, the grid's change fades, the flashes) and makes
    // this view the one that hears the grid. The screen that shows the bar calls it once a frame;
    // drawing moves none of it, so a bar drawn twice in a frame (the battle draws a fallen grid
    // under its interface and again on top) keeps its pace.
    void Step();
    // What the shown grid reports: the flashes, tips and alerts of its changes.
    void Report(const FeedbackEvent& event) override;

    // The grid drawn; not owned.
    PowerBar* grid = nullptr;
    Rect2D powerRect{-1, -1, 0, 0};
    Rect2D defenseRect{-1, -1, 0, 0};
    bool hoverPower = false;
    bool hoverDefense = false;
    std::vector<Rect2D> rects;
    // The campaign's top-bar layout rather than the combat box.
    bool onMap = false;
    PowerBarLook look;

private:
    void Overflowed(const FeedbackEvent& event);
};
