#pragma once
// The console's unit preview screen laid out before anything is drawn: a grid of the unit's
// animation rows (columns) by sprite-sheet variant (lines), each cell standing on its tile.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"

struct UnitPreviewItem {
    // BACKGROUND: the black screen. CELL: row `row` of the preview drawn at (x, y) scaled by 2,
    // on the tile image named in text (none when empty). LABEL: text outlined in black, centred on x.
    enum Kind { BACKGROUND, CELL, LABEL };
    Kind kind = LABEL;
    std::string text;
    int row = -1;
    float x = 0.0f;
    float y = 0.0f;
    GL_Color colour;
};

// Also picks each cell's sprite-sheet row on the animations (as drawing does).
std::vector<UnitPreviewItem> LayoutUnitPreview();
