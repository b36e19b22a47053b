#pragma once
// One objective on the mission-end window: its icons and text fade in, then one icon after the
// other from the right, each earned reward unit flies as a star to its counter on the campaign
// screen and is paid when it arrives. Unearned icons are passed at the same pace without a star.
// Stepping (timers, launches, payment) and drawing are separate calls, so a reward is paid exactly
// once whether or not the window is drawn.
#include <vector>

#include "engine/core/Point.h"
#include "engine/ui/AnimTracker.h"
#include "game/units/Effect.h"
#include "game/hud/RepObj.h"

class StarAnim : public AnimTracker {
public:
    explicit StarAnim(const Point& from);
    ~StarAnim() override = default;

    Point start;
};

class RewardRow {
public:
    explicit RewardRow(const RepObj& objective);

    // Advances the timers, launches the next star and pays every star that has arrived.
    void Step();
    // Draws the row centred on x at y, and the stars in flight.
    void Draw(int x, int y);
    // Both in one call, as the window's frame does it.
    void Update(int x, int y)
    {
        Step();
        Draw(x, y);
    }
    bool IsDone() const { return objective.potential == 0 || done.finished; }

    AnimTracker fade{0.25f, true, false};
    AnimTracker done{0.5f, false, false};
    AnimTracker interval{0.35f, false, false};
    std::vector<StarAnim> stars;
    RepObj objective;
    int launched = 0;
    Point target;
    Effect reward;
    // Payments made so far (each star pays once).
    int paid = 0;

private:
    // Where the icon of that index was drawn last, or the row's target when it was never drawn.
    Point IconPoint(int index) const;
};
