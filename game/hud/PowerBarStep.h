#pragma once
// The grid bar's per-frame step, kept apart from its drawing.
class PowerBar;

// Advances the bar's alert, its change fades and its gain and resist flashes by one frame. The
// screen that shows the bar calls it once a frame; drawing the bar moves none of them, so a bar
// drawn twice in a frame (the battle draws a fallen grid under its interface and again on top)
// keeps their pace.
void StepPowerBar(PowerBar& grid);
