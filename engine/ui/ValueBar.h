#pragma once
// A bounded counter drawn as a row of cells: unit and building health, pilot experience and (in
// PowerBar) the power grid. Each recent change is kept with a 1.5 s fade so the cells lost or
// gained show fading out; a run of top cells can be marked to pulse. The cell choice is plain
// arithmetic; only DrawCells touches the drawing layer.
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"

extern const GL_Color VALUEBAR_LOSS;
extern const GL_Color VALUEBAR_GAIN;
extern const GL_Color VALUEBAR_PULSE;
extern const GL_Color VALUEBAR_BACKGROUND;

// How one cell is drawn.
struct ValueBarCell {
    bool drawn = false;
    GL_Color colour;
};

class ValueBar {
public:
    explicit ValueBar(int max);
    ValueBar(int value, int max);
    virtual ~ValueBar() = default;

    // Changes the value within 0..max and returns the change applied; records nothing.
    virtual int AddValue(int delta);
    virtual int GetMax() const { return max; }
    // As AddValue, and a change that is not 0 is recorded to fade out.
    int ChangeValue(int delta);
    void ResetPending();
    void SetMax(int newMax);
    int GetValue() const { return value; }
    // The script class's "AddEvent" method; it does nothing.
    void AddEvent() {}

    void UpdateFades();
    bool HasFades() const { return !fades.empty(); }
    bool IsChangingCell(int i) const;
    float GetFadeAlpha(int i) const;
    // The colour of cell i (drawn false for an empty cell); marked cells pulse with g_PulseTracker.
    ValueBarCell GetCell(int i, const GL_Color& cellColour) const;
    // The frame rectangle DrawCells fills for n cells of width c and height h at (x, y).
    static Rect2D GetFrameRect(int x, int y, int n, int c, int h);
    // The cell width Draw uses for a bar of max cells.
    static int GetCellWidth(int max);

    Rect2D DrawCells(int x, int y, int c, int h, const GL_Color& cellColour, const GL_Color& frameColour);
    Rect2D Draw(int x, int y, const GL_Color& cellColour, const GL_Color& frameColour);

    int value = 0;
    int max = 0;
    int marked = 0;
    int pending = 0;
    std::vector<int> changes;
    std::vector<AnimTracker> fades;

private:
    void CheckMax();
};
