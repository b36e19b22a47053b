#pragma once
// The lines of a recorded text, kept beside a recorder's calls: a wrapped text is recorded as one
// call with the box all its glyphs cover, in which two of its own lines drawn over each other do
// not show; the box of each line does.
#include <cstddef>
#include <vector>

class DrawRecorder;

// One line's glyphs on screen (through the matrix).
struct RecordedTextLine {
    float l = 0, t = 0, r = 0, b = 0;
};

// Used by the text drawing right after it recorded a text: the box of each of its lines (left, top,
// right, bottom, before the matrix), in order.
void RecordDrawTextLines(const std::vector<RecordedTextLine>& lines);
// The lines of the recorder's call at the index: empty for a call that is no text, or a text
// recorded without its lines.
std::vector<RecordedTextLine> RecordedTextLines(const DrawRecorder& recorder, size_t call);
