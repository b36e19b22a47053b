#pragma once
// The drawing layer's recording mode: while a recorder is active, every draw call is kept in order
// (what it draws, the image, its position before and after the model-view matrix, its size, its
// final colour after the colour stack, and the layer tag the caller set) and nothing reaches GL.
// Screens and board layers can so be checked without a window or a GL context.
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"

enum DrawCallKind {
    DRAWCALL_IMAGE = 0,     // a textured quad (images, animation frames, glyphs)
    DRAWCALL_RECT = 1,      // a filled rectangle
    DRAWCALL_LINE = 2,      // a line band
    DRAWCALL_TRIANGLE = 3,  // a filled triangle
    DRAWCALL_SHAPE = 4,     // an arc, circle or ellipse (x, y the centre, w and h the radii)
    DRAWCALL_OUTLINE = 5,   // a rectangle outline
    DRAWCALL_BATCH = 6,     // a vertex batch (w holds its vertex count)
    DRAWCALL_STENCIL = 7,   // a stencil mode change (x the mode, y the reference, w the mask, h the function)
    DRAWCALL_TEXT = 8,      // a text, kept only when the recorder asks for texts (image holds the text)
};

struct DrawCall {
    int kind = DRAWCALL_IMAGE;
    std::string image;   // registry name of the image (animations: their sheet), empty for shapes
    float x = 0, y = 0;  // as the caller gave it
    float w = 0, h = 0;
    float sx = 0, sy = 0;  // (x, y) through the current model-view matrix: where it lands
    float ex = 0, ey = 0;  // (x + w, y + h) through the matrix: the far corner of what it covers
    GL_Color colour;       // the final colour, components 0..1
    int layer = 0;         // the caller's layer tag (SetDrawLayer)
    int frame = -1;        // the sheet column of an animation frame, else -1
    // Texts: the box their glyphs cover on screen (through the matrix); w and h hold its size.
    float bx = 0, by = 0;
    // Outlines: the width of the frame line, drawn inside the rectangle (a text must keep off it).
    float line = 0;
    // How many boxes drawn over everything before them (tooltips) this call is part of; 0 for the
    // interface itself.
    int overlay = 0;
    // Drawn as scenery (the board and its units, the islands, a landscape, the picture a window
    // stands on) and not as the interface: the layout check does not judge it.
    bool scenery = false;
};

// What a screen must never show, found in one frame's calls: texts drawn over other texts, and
// frames (outlines of boxes at least 24 units on each side) with nothing drawn inside them.
struct LayoutFault {
    std::string what;  // "texts overlap" or "empty frame"
    std::string detail;
};

class DrawRecorder {
public:
    std::vector<DrawCall> calls;
    // Frames their drawer keeps empty on purpose (a box holding its place while it has nothing to
    // show), where they land on screen; the layout check does not count them as faults.
    std::vector<DrawCall> restingFrames;
    // Also keep each drawn text as one call before its glyphs (screens check what they say).
    bool texts = false;

    void Clear()
    {
        calls.clear();
        restingFrames.clear();
    }
    size_t Size() const { return calls.size(); }
    // The image names in order (shapes leave an empty name unless skipped).
    std::vector<std::string> Images(bool imagesOnly = true) const;
    // The first call that draws the image, or null.
    const DrawCall* Find(const std::string& image) const;
    // Every call that draws the image.
    std::vector<const DrawCall*> FindAll(const std::string& image) const;
    int Count(const std::string& image) const;
    // The index of the first call drawing the image, or -1.
    int IndexOf(const std::string& image) const;
    // The texts drawn, in order (outlined texts appear twice: outline, then the text).
    std::vector<std::string> Texts() const;
    // The first text call whose text is the given one, or null.
    const DrawCall* FindText(const std::string& text) const;
    // The calls tagged with a layer.
    std::vector<DrawCall> OnLayer(int layer) const;
    // Overlapping texts and empty frames among the calls kept (texts need the texts switch).
    std::vector<LayoutFault> LayoutFaults() const;
};

// Starts recording into the recorder (replacing an active one); null stops.
void StartDrawRecording(DrawRecorder* recorder);
void StopDrawRecording();
// Stops any recording and forgets what the last one kept beside its calls (the sprite rows, which
// stay readable after a recording stops): the program's state as at its start.
void ResetDrawRecording();
DrawRecorder* GetDrawRecorder();
inline bool IsDrawRecording() { return GetDrawRecorder() != nullptr; }

// The layer tag recorded with each call; drawing code sets it around what it draws.
void SetDrawLayer(int layer);
int GetDrawLayer();

// A box drawn over everything before it (a tooltip) begins and ends: the calls between are
// recorded as its own layer, so that what lies under it is not judged against what it holds.
void BeginDrawOverlay();
void EndDrawOverlay();

class ScopedDrawOverlay {
public:
    ScopedDrawOverlay() { BeginDrawOverlay(); }
    ~ScopedDrawOverlay() { EndDrawOverlay(); }
    ScopedDrawOverlay(const ScopedDrawOverlay&) = delete;
    ScopedDrawOverlay& operator=(const ScopedDrawOverlay&) = delete;
};

// Scenery begins and ends (the board and its units, the islands and the sea, the title's landscape,
// a backdrop under a window): the calls between are marked as scenery, whose tiles and pictures
// overlap and leave the screen by design, so the layout check judges only the interface.
void BeginDrawScenery();
void EndDrawScenery();

class ScopedDrawScenery {
public:
    ScopedDrawScenery() { BeginDrawScenery(); }
    ~ScopedDrawScenery() { EndDrawScenery(); }
    ScopedDrawScenery(const ScopedDrawScenery&) = delete;
    ScopedDrawScenery& operator=(const ScopedDrawScenery&) = delete;
};

// The name and frame the next textured quad is recorded with (set by the image and animation
// drawing just before they blit; consumed by the blit).
void SetPendingDrawImage(const std::string& name, int frame = -1);

// Used by the text drawing: keeps the text as one call when the recorder asks for texts.
void RecordDrawText(const std::string& text, float x, float y, const GL_Color& colour);
// The same with the box (left, top, width, height, before the matrix) its glyphs cover.
void RecordDrawText(const std::string& text, float x, float y, const GL_Color& colour, float left, float top,
                    float width, float height);

// A frame at (x, y, w, h) before the matrix is drawn empty on purpose: the layout check leaves it alone.
void MarkRestingFrame(float x, float y, float w, float h);

// Used by the drawing layer: keeps one call when recording (the matrix is applied here).
void RecordDrawCall(int kind, float x, float y, float w, float h, const GL_Color& colour);

// Keeps recording for the lifetime of the object.
class ScopedDrawRecording {
public:
    explicit ScopedDrawRecording(DrawRecorder& recorder) { StartDrawRecording(&recorder); }
    ~ScopedDrawRecording() { StopDrawRecording(); }
    ScopedDrawRecording(const ScopedDrawRecording&) = delete;
    ScopedDrawRecording& operator=(const ScopedDrawRecording&) = delete;
};
