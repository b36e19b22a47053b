#pragma once
// The bookkeeping of the drawing layer that needs no GL: the matrix, colour, scissor and stencil
// stacks, colour arithmetic and the vertices of every primitive. CSurface feeds the results to
// GL; keeping them here lets the rules be checked without a window.
#include <cstddef>
#include <vector>

#include "Utilities/Matrix4.h"
#include "engine/core/GL_Color.h"

// Vertex layouts handed to GL (tightly packed floats).
struct ColoredVertex {
    float x, y;
    float r, g, b, a;
};
struct TexturedColoredVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};
struct TexturedVertex {
    float x, y;
    float u, v;
};
static_assert(sizeof(ColoredVertex) == 24, "coloured vertex stride");
static_assert(sizeof(TexturedColoredVertex) == 32, "textured coloured vertex stride");
static_assert(sizeof(TexturedVertex) == 16, "textured vertex stride");

// The model-view matrix and its 16 saved levels. A push at full depth or a pop at depth 0 logs
// and changes nothing, so unbalanced callers cost a wrong transform for a frame, not a crash.
class MatrixStack {
public:
    static constexpr int kMaxDepth = 16;

    // False (after logging) when the stack is full.
    bool Push();
    // False (after logging) when the stack is empty; else the top becomes the current matrix.
    bool Pop();
    int Depth() const { return mDepth; }

    const Matrix4& Current() const { return mCurrent; }
    void SetCurrent(const Matrix4& m) { mCurrent = m; }

    // Each post-multiplies the current matrix; false (and nothing changed) for an identity.
    bool Translate(float x, float y, float z);
    bool Scale(float x, float y, float z);
    bool Rotate(float degrees, float x, float y, float z);

    void Reset();

private:
    Matrix4 mSaved[kMaxDepth];
    int mDepth = 0;
    Matrix4 mCurrent;
};

// A stack of colours; empty means white (1, 1, 1, 1).
class ColorStack {
public:
    void Push(const GL_Color& c) { mColors.push_back(c); }
    // Replaces the top; nothing when empty.
    void Set(const GL_Color& c);
    // Removes the top; nothing when empty.
    void Pop();
    GL_Color Top() const;
    size_t Size() const { return mColors.size(); }
    void Clear() { mColors.clear(); }

private:
    std::vector<GL_Color> mColors;
};

// A primitive's vertex colour: components 0..255 (alpha 0..1) times the multiplier k (0..1).
GL_Color MultiplyColor255(const GL_Color& c, const GL_Color& k);
// The same without the division: for colours already given in 0..1.
GL_Color MultiplyColor(const GL_Color& c, const GL_Color& k);
// Image colours may come in 0..1 or 0..255: multiplied by k, then r, g and b are divided by 255
// when any of them exceeds 1 (alpha never is).
GL_Color BlitColor(const GL_Color& c, const GL_Color& k);

// A scissor rectangle in framebuffer pixels, y from the bottom edge as GL counts it.
struct ScissorRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ScissorRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    // A rectangle with no width or no height turns clipping off.
    bool Clips() const { return w != 0 && h != 0; }
};

// fromTop: virtual units with y from the top, converted with the scale s and the render height;
// otherwise the values are framebuffer pixels already.
ScissorRect MakeScissorRect(int x, int y, int w, int h, bool fromTop, float scale, int renderHeight);

class ScissorStack {
public:
    void Push(const ScissorRect& r) { mRects.push_back(r); }
    void Pop();
    bool Empty() const { return mRects.empty(); }
    const ScissorRect& Top() const { return mRects.back(); }
    size_t Size() const { return mRects.size(); }
    void Clear() { mRects.clear(); }

private:
    std::vector<ScissorRect> mRects;
};

enum { STENCIL_OFF = 0, STENCIL_WRITE = 1, STENCIL_TEST = 2 };
// The comparisons a stencil mode takes (GL's values, named here for code that does not include GL).
enum StencilFunction {
    STENCIL_EQUAL = 0x202,
    STENCIL_GREATER = 0x204,
    STENCIL_NOT_EQUAL = 0x205,
    STENCIL_ALWAYS = 0x207,
};

struct StencilMode {
    int mode = STENCIL_OFF;
    int reference = 0;
    int mask = 0;
    int function = 0;
    bool operator==(const StencilMode& o) const
    {
        return mode == o.mode && reference == o.reference && mask == o.mask && function == o.function;
    }
};

class StencilStack {
public:
    const StencilMode& Current() const { return mCurrent; }
    void SetCurrent(const StencilMode& m) { mCurrent = m; }
    void Push() { mSaved.push_back(mCurrent); }
    // False when empty (the current mode stays); else the saved mode becomes current.
    bool Pop();
    size_t Size() const { return mSaved.size(); }
    void Reset();

private:
    StencilMode mCurrent;
    std::vector<StencilMode> mSaved;
};

// Vertex generation. Colours handed in are final vertex colours (already multiplied).
// Two triangles; the left edge in c1, the right edge in c2.
void BuildRectVertices(ColoredVertex out[6], float x, float y, float w, float h, const GL_Color& c1, const GL_Color& c2);
// A band of the given width along the segment as two triangles; 0 vertices for a zero length.
int BuildLineVertices(ColoredVertex out[6], float x1, float y1, float x2, float y2, float width, const GL_Color& c1,
                      const GL_Color& c2);
// DrawLine's form: lines of width exactly 1 move by half a pixel up and left to hit pixel rows.
int BuildThinLineVertices(ColoredVertex out[6], float x1, float y1, float x2, float y2, float width,
                          const GL_Color& c1, const GL_Color& c2);
// An outline inside the rectangle, snapped to whole window pixels at the scale s; up to 24 vertices.
int BuildRectOutlineVertices(ColoredVertex out[24], int x, int y, int w, int h, int width, const GL_Color& c,
                             float scale);
// A pie from angle 0 clockwise (on screen) up to the end angle in 10 degree steps, as a
// triangle strip of rim point and centre pairs; empty for an end of 0 or less.
void BuildArcVertices(std::vector<ColoredVertex>& out, int cx, int cy, float radius, float endDegrees,
                      const GL_Color& c);
// 360 rim points for a triangle fan.
void BuildEllipseVertices(std::vector<ColoredVertex>& out, int cx, int cy, int rx, int ry, const GL_Color& c);

// The arrow drawn pointing right, then rotated about its centre for the direction.
struct ArrowShape {
    int cx = 0, cy = 0;
    float rotation = 0.0f;
    float shaftX = 0, shaftY = 0, shaftW = 0, shaftH = 0;
    float head[6] = {0, 0, 0, 0, 0, 0};
};
ArrowShape BuildArrowShape(int x, int y, int w, int h, int direction);

// A textured quad as two triangles: (x, y) with (ua, va) to (x + w, y + h) with (ub, vb).
void BuildBlitVertices(TexturedColoredVertex out[6], float x, float y, float w, float h, float ua, float va, float ub,
                       float vb, const GL_Color& c);

// The stretched copy is filtered linearly unless the window's virtual size is within one pixel
// of a whole multiple of 1280 x 720.
bool IsStretchedCopySmooth(int windowHeight, float windowAspect, float scale);
