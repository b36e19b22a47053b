/*
 * Keeps the drawing state as plain values and turns shapes into vertices by arithmetic alone; no
 * GL call is made here. The stacks hold the current matrix, colour, scissor and stencil mode, and
 * several of their methods return whether anything changed. The builders write into storage the
 * caller hands in, and the line builders return how many vertices they wrote. Rectangles, lines
 * and blits come out as separate triangles, six vertices to a quad, and an outline is made of four
 * such lines.
 */
#include "Utilities/DrawState.h"

#include <cmath>
#include <cstdio>
#include "platform/os/Log.h"

// A full stack keeps its saved matrices and the current one as they were. A caller that gets false
// must skip the matching Pop, which would otherwise take back the matrix of an outer level.
bool MatrixStack::Push()
{
    if (mDepth >= kMaxDepth) {
        Log("Matrix stack overflow!\n");
        return false;
    }
    mSaved[mDepth++] = mCurrent;
    return true;
}

bool MatrixStack::Pop()
{
    if (mDepth <= 0) {
        Log("Matrix stack underflow!\n");
        return false;
    }
    mCurrent = mSaved[--mDepth];
    return true;
}

bool MatrixStack::Translate(float x, float y, float z)
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return false;
    // The new step goes on the right, so it acts inside the transforms already set: a translation
    // after a scale of 2 moves by twice its amount.
    mCurrent = mCurrent * Matrix4::Translation(x, y, z);
    return true;
}

bool MatrixStack::Scale(float x, float y, float z)
{
    if (x == 1.0f && y == 1.0f && z == 1.0f)
        return false;
    mCurrent = mCurrent * Matrix4::Scaling(x, y, z);
    return true;
}

bool MatrixStack::Rotate(float degrees, float x, float y, float z)
{
    if (degrees == 0.0f)
        return false;
    mCurrent = mCurrent * Matrix4::Rotation(degrees, x, y, z);
    return true;
}

void MatrixStack::Reset()
{
    mDepth = 0;
    mCurrent = Matrix4();
    // The saved matrices too, so that a reset stack is the same as a new one, not only in use.
    for (Matrix4& saved : mSaved)
        saved = Matrix4();
}

// Replaces the top entry only. With nothing pushed the colour is dropped, and Top goes on giving
// white.
void ColorStack::Set(const GL_Color& c)
{
    if (!mColors.empty())
        mColors.back() = c;
}

void ColorStack::Pop()
{
    if (!mColors.empty())
        mColors.pop_back();
}

GL_Color ColorStack::Top() const { return mColors.empty() ? GL_Color(1.0f, 1.0f, 1.0f, 1.0f) : mColors.back(); }

GL_Color MultiplyColor255(const GL_Color& c, const GL_Color& k)
{
    // Colour channels are on a 0..255 scale and alpha on 0..1, so only the former are divided: 128
    // times 128 gives about 64.
    return GL_Color(c.r * k.r / 255.0f, c.g * k.g / 255.0f, c.b * k.b / 255.0f, c.a * k.a);
}

GL_Color MultiplyColor(const GL_Color& c, const GL_Color& k)
{
    return GL_Color(c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a);
}

GL_Color BlitColor(const GL_Color& c, const GL_Color& k)
{
    GL_Color out = MultiplyColor(c, k);
    // One channel above 1 marks the colour as 0..255, and all three are divided together to keep
    // their proportions: (255, 128, 0) becomes about (1, 0.5, 0). Alpha is left as it is.
    if (out.r > 1.0f || out.g > 1.0f || out.b > 1.0f) {
        out.r /= 255.0f;
        out.g /= 255.0f;
        out.b /= 255.0f;
    }
    return out;
}

ScissorRect MakeScissorRect(int x, int y, int w, int h, bool fromTop, float scale, int renderHeight)
{
    ScissorRect r;
    if (!fromTop) {
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        return r;
    }
    // Turns a y counted from the top into one counted from the bottom, as GL's scissor wants it.
    // With a render height of 1080 and scale 2 the virtual height is 540, so y 10 and h 100 give
    // (540 - 10 - 100) * 2 = 860.
    const int virtualHeight = static_cast<int>(static_cast<float>(renderHeight) / scale);
    r.x = static_cast<int>(static_cast<float>(x) * scale);
    r.y = static_cast<int>(static_cast<float>(virtualHeight - y - h) * scale);
    r.w = static_cast<int>(static_cast<float>(w) * scale);
    r.h = static_cast<int>(static_cast<float>(h) * scale);
    return r;
}

void ScissorStack::Pop()
{
    if (!mRects.empty())
        mRects.pop_back();
}

bool StencilStack::Pop()
{
    if (mSaved.empty())
        return false;
    mCurrent = mSaved.back();
    mSaved.pop_back();
    return true;
}

void StencilStack::Reset()
{
    mCurrent = StencilMode();
    mSaved.clear();
}

namespace {
ColoredVertex V(float x, float y, const GL_Color& c) { return ColoredVertex{x, y, c.r, c.g, c.b, c.a}; }
}  // namespace

// The left edge takes c1 and the right edge c2, so two different colours blend across the width.
void BuildRectVertices(ColoredVertex out[6], float x, float y, float w, float h, const GL_Color& c1, const GL_Color& c2)
{
    out[0] = V(x, y, c1);
    out[1] = V(x + w, y, c2);
    out[2] = V(x + w, y + h, c2);
    out[3] = V(x, y, c1);
    out[4] = V(x + w, y + h, c2);
    out[5] = V(x, y + h, c1);
}

int BuildLineVertices(ColoredVertex out[6], float x1, float y1, float x2, float y2, float width, const GL_Color& c1,
                      const GL_Color& c2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction to divide by; the array stays unwritten, so callers
    // must draw only the returned count.
    if (length == 0.0f)
        return 0;
    const float nx = -dy / length * width / 2.0f;
    const float ny = dx / length * width / 2.0f;
    out[0] = V(x1 + nx, y1 + ny, c1);
    out[1] = V(x1 - nx, y1 - ny, c1);
    out[2] = V(x2 + nx, y2 + ny, c2);
    out[3] = V(x1 - nx, y1 - ny, c1);
    out[4] = V(x2 - nx, y2 - ny, c2);
    out[5] = V(x2 + nx, y2 + ny, c2);
    return 6;
}

int BuildThinLineVertices(ColoredVertex out[6], float x1, float y1, float x2, float y2, float width,
                          const GL_Color& c1, const GL_Color& c2)
{
    // A band one unit wide is centred on its line and would straddle two rows. Moved by half a
    // unit, a horizontal line at y 5 covers 4 to 5.
    const float o = width == 1.0f ? 0.5f : 0.0f;
    return BuildLineVertices(out, x1 - o, y1 - o, x2 - o, y2 - o, width, c1, c2);
}

int BuildRectOutlineVertices(ColoredVertex out[24], int x, int y, int w, int h, int width, const GL_Color& c,
                             float scale)
{
    const float s = scale;
    // Edges are rounded outwards on the scaled grid, then divided by the scale again below.
    float X = std::floor(static_cast<float>(x) * s);
    float Y = std::floor(static_cast<float>(y) * s);
    float W = std::ceil(static_cast<float>(w) * s);
    float H = std::ceil(static_cast<float>(h) * s);
    const float half = static_cast<float>(width) * s / 2.0f;
    const float hf = std::floor(half);
    if (half != hf) {
        const float f = half - hf;
        X += f;
        Y += f;
        W -= f;
        H -= 2.0f * f;
    }
    const float L = X / s;
    const float T = Y / s;
    const float R = L + W / s;
    const float B = T + H / s;
    // Moves each line's centre inwards, so that the band lies inside the rectangle: at scale 1 and
    // width 2, the left side of a box at x 10 covers 10 to 12.
    const float i = hf / s;
    const float bw = static_cast<float>(width);

    int count = 0;
    // Each side starts where the last one stopped writing, so a side of zero length leaves no gap
    // in the array.
    count += BuildLineVertices(out + count, L, T + i, R, T + i, bw, c, c);
    count += BuildLineVertices(out + count, R - i, T, R - i, B, bw, c, c);
    count += BuildLineVertices(out + count, R, B - i, L, B - i, bw, c, c);
    count += BuildLineVertices(out + count, L + i, B, L + i, T, bw, c, c);
    return count;
}

void BuildArcVertices(std::vector<ColoredVertex>& out, int cx, int cy, float radius, float endDegrees,
                      const GL_Color& c)
{
    out.clear();
    if (endDegrees <= 0.0f)
        return;
    const float fx = static_cast<float>(cx);
    const float fy = static_cast<float>(cy);
    // Each step adds a rim point and then the centre: an end of 25 degrees gives steps 0, 10 and
    // 20, six vertices.
    for (int a = 0; static_cast<float>(a) < endDegrees; a += 10) {
        const float rad = static_cast<float>(a) * 3.14159265358979f / 180.0f;
        out.push_back(V(fx + std::cos(rad) * radius, fy + std::sin(rad) * radius, c));
        out.push_back(V(fx, fy, c));
    }
}

void BuildEllipseVertices(std::vector<ColoredVertex>& out, int cx, int cy, int rx, int ry, const GL_Color& c)
{
    out.clear();
    out.reserve(360);
    // One rim point per degree, 0 to 359; the first is not repeated, so the drawing has to close
    // the ring.
    for (int a = 0; a < 360; ++a) {
        const float rad = static_cast<float>(a) * 3.14159265358979f / 180.0f;
        out.push_back(V(static_cast<float>(cx) + std::cos(rad) * static_cast<float>(rx),
                        static_cast<float>(cy) + std::sin(rad) * static_cast<float>(ry), c));
    }
}

ArrowShape BuildArrowShape(int x, int y, int w, int h, int direction)
{
    ArrowShape a;
    a.cx = x + w / 2;
    a.cy = y + h / 2;
    // The points below always form an arrow towards larger x; the turn is only returned, not
    // applied to them. Direction 1 gives 0 degrees, 2 gives 90.
    a.rotation = static_cast<float>(direction * 90 - 90);
    a.shaftX = static_cast<float>(x);
    a.shaftY = static_cast<float>(y + h / 3);
    a.shaftW = static_cast<float>(w / 2);
    a.shaftH = static_cast<float>(h / 3);
    a.head[0] = static_cast<float>(a.cx);
    a.head[1] = static_cast<float>(y);
    a.head[2] = static_cast<float>(a.cx);
    a.head[3] = static_cast<float>(y + h);
    a.head[4] = static_cast<float>(x + w);
    a.head[5] = static_cast<float>(a.cy);
    return a;
}

void BuildBlitVertices(TexturedColoredVertex out[6], float x, float y, float w, float h, float ua, float va, float ub,
                       float vb, const GL_Color& c)
{
    auto T = [&c](float px, float py, float u, float v) {
        return TexturedColoredVertex{px, py, u, v, c.r, c.g, c.b, c.a};
    };
    out[0] = T(x, y, ua, va);
    out[1] = T(x + w, y, ub, va);
    out[2] = T(x + w, y + h, ub, vb);
    out[3] = T(x, y, ua, va);
    out[4] = T(x + w, y + h, ub, vb);
    out[5] = T(x, y + h, ua, vb);
}

bool IsStretchedCopySmooth(int windowHeight, float windowAspect, float scale)
{
    const int v = static_cast<int>(static_cast<float>(windowHeight) / scale);
    const int vw = static_cast<int>(static_cast<float>(v) * windowAspect);
    // False only when both virtual sizes are at most 1 above a multiple of 1280 and 720. At 16:9,
    // a height of 1080 with scale 1.5 gives 1280x720, hence false; with scale 1, 1080 leaves 360,
    // hence true.
    return !(vw % 1280 <= 1 && v % 720 <= 1);
}
