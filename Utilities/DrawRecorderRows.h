#pragma once
// The sheet rows (palettes) of recorded animation frames, kept beside a recorder's calls: what a
// recorded frame shows depends on its row as much as on its image, and a unit's colour is its row.
#include <cstddef>

class DrawRecorder;

// The row of the next textured quad (set by the animation drawing together with its name).
void SetPendingDrawRow(int row);
// The sheet row of the recorder's call at the index: that of an animation frame, else -1.
int RecordedDrawRow(const DrawRecorder& recorder, size_t call);
