#pragma once
// The list of the player's units at the top left of the battle screen: one row per unit with its
// sprite and health bar, and for each mech its pilot's portrait, level column and a short-lived
// experience gain. It can be collapsed behind a button and turns into a strip of small tiles on
// narrow screens, of which only the first few show until the strip is expanded.
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/NetworkedBox.h"

class ActiveLua;
class Pawn;

// A pilot's level column: the experience bar and the level pip.
void DrawPilotLevel(Pawn* unit, bool dim, int x, int y, const GL_Color& frame);

class PawnList : public NetworkedBox {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit PawnList(ActiveLua& lua);

    void SetPawns(std::vector<Pawn*> list);
    void DrawContents() override;
    std::vector<Rect2D> GetRects() override { return {listBox}; }
    Pawn* HoverAt(int x, int y);
    void MouseMove(int x, int y);
    bool MouseButton(int button, int state);
    void FlashCycleHint() { cycleFlash.Start(0.0f); }
    void DrawPilotPanel();
    bool IsCompact() const;
    int GetRowLimit() const;
    bool ShowsOpenButton() const;
    GL_Color GetRowColor(int row) const;

    // The mech rows that keep a gain timer; further rows keep their totals only.
    static constexpr int kGainTimers = 3;
    static constexpr int kGainTotals = 5;

    std::vector<Pawn*> units;
    std::vector<Rect2D> rowRects;
    Pawn* battleHovered = nullptr;
    TamselContinue collapseButton{"button_collapse"};
    TamselButton openButton{"button_pawnlist"};
    bool collapsed = false;
    Rect2D listBox{-1, -1, 0, 0};
    Rect2D secondBox{-1, -1, 0, 0};
    AnimTracker pulse{1.0f, true, true};
    std::vector<AnimTracker> gainTimers;
    std::vector<int> gainTotals;
    bool shadeInactive = false;
    int mechCount = 0;
    int ownedCount = 0;
    int unownedCount = 0;
    Pawn* listHovered = nullptr;
    AnimTracker cycleFlash{0.5f, false, false};
    bool expanded = false;
    bool hintActive = false;
    int hoveredRow = -1;
    bool pointerOverList = false;
    bool shifted = false;

private:
    // The parts of DrawContents, in the order it draws them.
    void DrawOpenButton();
    void DrawListBoxes(int x, int y, bool compact, int limit);
    int DrawRows(int x, int y, bool compact, int limit);
    void DrawRow(int i, const Rect2D& r, bool compact, int limit);
    void DrawRowXp(int x, int y, int row);
    bool IsPlusRow(int row) const;
};
