#pragma once
// STAND-IN: the power grid of the running battle with its defence roll. The grid's drawing, its
// saving, the pilots' and overpower defence bonuses and the reseed from the clock are missing.
#include "engine/ui/ValueBar.h"

class PowerBar : public ValueBar {
public:
    explicit PowerBar(int max = 7) : ValueBar(max) {}

    // A building hit of n points: true when it goes through (the grid loses n), false when the
    // grid's defence resists it.
    bool RollResist(int n);

    int defense = 15;
    int seed = 0;
};

// The grid of the running battle; null outside one.
extern PowerBar* g_CurrentGrid;
