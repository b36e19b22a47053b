#pragma once
// The power grid: the run's shared power, its maximum, the overpower and the defence roll that
// every hit on a powered building goes through, with its save keys and its bar on screen (the
// campaign's top bar and a combat box over the board). The run is lost when the power reaches 0.
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/ValueBar.h"
#include "game/hud/AlertText.h"
#include "engine/ui/NetworkedBox.h"

class LuaTable;
class LuaWriter;

// The scripts' constant for a gain of exactly one, whatever the difficulty.
constexpr int SERIOUSLY_JUST_ONE = 3626;
// The overpower never grows past this through gains.
constexpr int MAX_OVERFLOW = 25;

class PowerBar : public ValueBar, public NetworkedBox {
public:
    // A full grid of max.
    explicit PowerBar(int maxPower = 7) : PowerBar(maxPower, maxPower) {}
    PowerBar(int power, int maxPower);

    void DrawContents() override { Render(-1); }
    std::vector<Rect2D> GetRects() override { return rects; }

    // Changes the power with its sounds, trackers and events; direct applies it at once without
    // the fading record (and, for a loss, without the loss effects). True when power was gained.
    bool ChangePower(int amount, bool direct);
    // The defence roll for a hit of amount on a powered building: true when the power is lost,
    // false when the grid resisted. The outcome depends only on the stored seed.
    bool RollResist(int amount);
    int GetDefense() const { return overflow + pilotBonus + baseDefense; }
    // The overpower a gain of amount would add now (no difficulty doubling, no special constant).
    int GetOverflowGain(int amount) const;

    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The saved fields, in the order of the file (defined where the grid is saved).
    template <class V>
    void VisitFields(V& v);

    // Draws the bar; focus 2 marks the power area, 3 the defence area.
    void Render(int focus);
    // The grid's alert and the tooltip of the hovered or focused area.
    void GetTooltip(int focus);
    void MouseMove(int x, int y);

    // The overpower one more surplus point would add at the given overpower.
    static int OverflowStep(int overflow);

    Rect2D powerRect{-1, -1, 0, 0};
    Rect2D defenseRect{-1, -1, 0, 0};
    bool hoverPower = false;
    bool hoverDefense = false;
    int baseDefense = 15;
    int resistedShown = 0;
    int gainedShown = 0;
    int pilotBonus = 0;
    AnimTracker resistFlashBar{1.5f, false, false};
    AnimTracker gainFlash{0.5f, false, false};
    std::vector<Rect2D> rects;
    bool onMap = false;
    bool noResist = false;
    int overflow = 0;
    int seed = 0;
    AlertText alert;
    Point anchor;
};

// The grid that building hits act on; the battle sets it every frame, the campaign when it hands
// its grid over. Null when none.
extern PowerBar* CurrentGrid;
