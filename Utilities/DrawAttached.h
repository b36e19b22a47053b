#pragma once
// Pieces set on the edge of the box drawn last before them (a window's title tab standing over its
// header strip's top edge, a slider's handle over its bar): the shapes of one piece are recorded
// with its number, kept beside a recorder's calls, so that the layout check takes the piece for
// one box that belongs to the box it stands on, not for a box over its neighbour.
#include <cstddef>

class DrawRecorder;

void BeginDrawAttached();
void EndDrawAttached();

class ScopedDrawAttached {
public:
    ScopedDrawAttached() { BeginDrawAttached(); }
    ~ScopedDrawAttached() { EndDrawAttached(); }
    ScopedDrawAttached(const ScopedDrawAttached&) = delete;
    ScopedDrawAttached& operator=(const ScopedDrawAttached&) = delete;
};

// The number of the piece the recorder's call at the index belongs to, else 0.
int RecordedDrawPiece(const DrawRecorder& recorder, size_t call);
