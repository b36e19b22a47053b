// The drawing layer's bookkeeping and vertex generation, without a window.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Utilities/DrawState.h"
#include "support/LogCapture.h"

namespace {
// The capture has to exist before the body runs and still be alive when its text is taken. The
// result is therefore what the body printed and nothing from before it.
std::string LoggedBy(const std::function<void()>& body)
{
    test_support::LogCapture logged;
    body();
    return logged.Take();
}

// These are non-fatal checks, so one wrong channel does not hide the others. EXPECT_FLOAT_EQ
// allows a few units in the last place, which absorbs rounding in the colour arithmetic.
void ExpectColor(const ColoredVertex& v, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(v.r, r);
    EXPECT_FLOAT_EQ(v.g, g);
    EXPECT_FLOAT_EQ(v.b, b);
    EXPECT_FLOAT_EQ(v.a, a);
}
}  // namespace

TEST(MatrixStackTest, SeventeenPushesOverflowOnceAndSeventeenPopsUnderflowOnce)
{
    MatrixStack stack;
    std::string out = LoggedBy([&] {
        // Sixteen pushes fit. The seventeenth prints the message and leaves the depth at 16.
        // Comparing the whole output, not searching in it, proves that the message comes out once
        // and that the first sixteen are silent.
        for (int i = 0; i < 17; ++i)
            stack.Push();
    });
    EXPECT_EQ(out, "Matrix stack overflow!\n");
    EXPECT_EQ(stack.Depth(), 16);

    out = LoggedBy([&] {
        // The refused push must not have been counted: 16 pops reach depth 0 and the seventeenth
        // is the one that underflows.
        for (int i = 0; i < 17; ++i)
            stack.Pop();
    });
    EXPECT_EQ(out, "Matrix stack underflow!\n");
    EXPECT_EQ(stack.Depth(), 0);
}

TEST(MatrixStackTest, PopRestoresThePushedMatrixAndIdentitiesAreSkipped)
{
    MatrixStack stack;
    // A false result means the call was an identity and the matrix was left alone. The rotation is
    // an identity because its angle is 0, although its axis is valid.
    EXPECT_FALSE(stack.Translate(0, 0, 0));
    EXPECT_FALSE(stack.Scale(1, 1, 1));
    EXPECT_FALSE(stack.Rotate(0, 0, 0, 1));
    EXPECT_TRUE(stack.Current() == Matrix4());

    stack.Translate(10, 20, 0);
    // This is a copy by value, so the transforms below cannot change it along with the top of the
    // stack.
    const Matrix4 saved = stack.Current();
    stack.Push();
    stack.Scale(2, 2, 1);
    stack.Rotate(90, 0, 0, 1);
    // Checked before the pop, because otherwise the test would also pass if Scale and Rotate had
    // done nothing.
    EXPECT_FALSE(stack.Current() == saved);
    stack.Pop();
    EXPECT_TRUE(stack.Current() == saved);
}

TEST(MatrixStackTest, LaterTransformsApplyToVerticesFirst)
{
    // Translate then scale: a vertex is scaled first, then moved, as with the fixed pipeline.
    MatrixStack stack;
    stack.Translate(100, 50, 0);
    stack.Scale(2, 3, 1);
    // x is 5 * 2 + 100 = 110 and y is 5 * 3 + 50 = 65. In the other order x would be (5 + 100) * 2
    // = 210.
    Vec3 p = stack.Current().Transform(5, 5, 0);
    EXPECT_FLOAT_EQ(p.x, 110.0f);
    EXPECT_FLOAT_EQ(p.y, 65.0f);

    // A rotation of 90 degrees about z turns +x into +y: clockwise on a y-down screen.
    MatrixStack rot;
    rot.Rotate(90, 0, 0, 1);
    p = rot.Current().Transform(1, 0, 0);
    // The cosine of 90 degrees is not exactly 0 in floating point, so these checks use a
    // tolerance.
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(p.y, 1.0f, 1e-6);
}

TEST(Matrix4Test, OrthoMapsTheScreenCornersToClipSpace)
{
    // Bottom is 720 and top is 0, which flips y: screen y 0 maps to +1 and 720 maps to -1. The
    // depth range is symmetric, so its offset (50 + -50) / 100 is 0, which is the value checked in
    // element 14.
    Matrix4 m = Matrix4::Ortho(0, 1280, 720, 0, -50, 50);
    Vec3 topLeft = m.Transform(0, 0, 0);
    Vec3 bottomRight = m.Transform(1280, 720, 0);
    EXPECT_FLOAT_EQ(topLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, -1.0f);
    EXPECT_FLOAT_EQ(m[14], 0.0f);
}

TEST(ColorStackTest, EmptyIsWhiteAndSetAndPopOnEmptyDoNothing)
{
    ColorStack stack;
    // Set changes an existing top entry and does not create one. On an empty stack the colour is
    // dropped, and Top then answers opaque white.
    stack.Set(GL_Color(0.1f, 0.2f, 0.3f, 0.4f));
    stack.Pop();
    EXPECT_EQ(stack.Size(), 0u);
    GL_Color top = stack.Top();
    EXPECT_EQ(top.r, 1.0f);
    EXPECT_EQ(top.a, 1.0f);

    stack.Push(GL_Color(1, 1, 1, 0.5f));
    stack.Push(GL_Color(0.5f, 0.5f, 0.5f, 1));
    // Set replaces the upper entry alone. After the pop, the alpha of 0.5 from the first push
    // shows that the lower entry was not touched.
    stack.Set(GL_Color(0.25f, 1, 1, 1));
    EXPECT_FLOAT_EQ(stack.Top().r, 0.25f);
    stack.Pop();
    EXPECT_FLOAT_EQ(stack.Top().a, 0.5f);
}

TEST(ColorArithmeticTest, PrimitivesDivideBy255ButTrianglesAndImagesDoNot)
{
    const GL_Color half(1, 1, 1, 0.5f);
    // Red is 255 / 255 * 1 = 1, while alpha is not divided: 1 * 0.5 = 0.5. Dividing alpha too
    // would make the result almost transparent.
    GL_Color c = MultiplyColor255(GL_Color(255, 0, 0, 1), half);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);

    c = MultiplyColor(GL_Color(255, 0, 0, 1), half);
    EXPECT_FLOAT_EQ(c.r, 255.0f);  // GL clamps it; callers pass 0..1

    // Blitting accepts colours in 0..1 as well as in 0..255: white comes out as 1 from either
    // form, and 0.5 stays 0.5. For the blue of 128 the loop demands no more than an upper limit of
    // 1.
    struct Case {
        GL_Color in;
        float r, a;
    } cases[] = {
        {GL_Color(1, 1, 1, 0.5f), 1.0f, 0.5f},
        {GL_Color(255, 255, 255, 0.5f), 1.0f, 0.5f},
        {GL_Color(0.5f, 0.5f, 0.5f, 1), 0.5f, 1.0f},
        {GL_Color(0, 0, 128, 1), 0.0f, 1.0f},
    };
    for (const Case& t : cases) {
        GL_Color b = BlitColor(t.in, GL_Color(1, 1, 1, 1));
        EXPECT_FLOAT_EQ(b.r, t.r);
        EXPECT_FLOAT_EQ(b.a, t.a);
        EXPECT_LE(b.b, 1.0f);
    }
}

TEST(ScissorTest, FromTopConvertsVirtualUnitsToBottomUpPixels)
{
    // Window and render height 360: s = 0.5, virtual height 720.
    ScissorRect r = MakeScissorRect(0, 0, 100, 50, true, 0.5f, 360);
    // The virtual height is 360 / 0.5 = 720. The lower edge lies 720 - 0 - 50 = 670 units above
    // the bottom, so y is 670 * 0.5 = 335, and the size 100 x 50 halves to 50 x 25.
    EXPECT_EQ(r, (ScissorRect{0, 335, 50, 25}));

    // Without the from-top flag the numbers pass through as they are, so the scale of 0.5 has no
    // effect here.
    r = MakeScissorRect(10, 20, 30, 40, false, 0.5f, 360);
    EXPECT_EQ(r, (ScissorRect{10, 20, 30, 40}));

    r = MakeScissorRect(100, 100, 200, 100, true, 1.0f, 720);
    // At scale 1 just the flip remains: 720 - 100 - 100 = 520.
    EXPECT_EQ(r, (ScissorRect{100, 520, 200, 100}));

    // A rectangle with no width or no height counts as no clipping at all, not as clipping
    // everything away.
    EXPECT_FALSE((ScissorRect{0, 0, 0, 10}).Clips());
    EXPECT_FALSE((ScissorRect{0, 0, 10, 0}).Clips());
    EXPECT_TRUE((ScissorRect{0, 0, 1, 1}).Clips());
}

TEST(ScissorTest, PushedRectReplacesAndPopRestoresAndEmptyPopIsHarmless)
{
    ScissorStack stack;
    stack.Pop();
    EXPECT_TRUE(stack.Empty());
    stack.Push({0, 0, 100, 100});
    // The second rectangle reaches far beyond the first. It must come back whole, which shows that
    // nested rectangles are not intersected.
    stack.Push({10, 10, 500, 500});
    EXPECT_EQ(stack.Top(), (ScissorRect{10, 10, 500, 500}));
    stack.Pop();
    EXPECT_EQ(stack.Top(), (ScissorRect{0, 0, 100, 100}));
}

TEST(StencilStackTest, PopRestoresSavedModeAndEmptyPopKeepsCurrent)
{
    StencilStack stack;
    // The mode is set without a push, so there is nothing to restore. Pop reports this with false
    // and keeps the mode in force.
    stack.SetCurrent({STENCIL_WRITE, 8, 8, 0x0204});
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(stack.Current(), (StencilMode{STENCIL_WRITE, 8, 8, 0x0204}));

    stack.SetCurrent({STENCIL_OFF, 0, 0, 0});
    // Push saves the current mode and the stack keeps it while SetCurrent changes the mode in use.
    stack.Push();
    stack.SetCurrent({STENCIL_TEST, 2, 2, 0x0204});
    EXPECT_TRUE(stack.Pop());
    EXPECT_EQ(stack.Current(), (StencilMode{STENCIL_OFF, 0, 0, 0}));
}

TEST(VertexTest, RectShadesFromLeftEdgeToRightEdge)
{
    ColoredVertex v[6];
    // The arguments are position and size, so the right edge is 10 + 30 = 40 and the bottom edge
    // 20 + 40 = 60.
    BuildRectVertices(v, 10, 20, 30, 40, GL_Color(1, 0, 0, 1), GL_Color(0, 0, 1, 1));
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const ColoredVertex& p : v) {
        // An exact comparison is fine here, since small whole numbers have exact float values. A
        // vertex off the left edge must carry the right-hand colour.
        if (p.x == 10)
            ExpectColor(p, 1, 0, 0, 1);
        else
            ExpectColor(p, 0, 0, 1, 1);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 40);
    EXPECT_EQ(minY, 20);
    EXPECT_EQ(maxY, 60);
}

TEST(VertexTest, LineWidthOneShiftsByHalfAPixelWiderLinesDoNot)
{
    struct Case {
        // Width 1 covers y -0.5..0.5, and the shift of -0.5 on both axes makes that -1..0 with x
        // starting at -0.5. Width 2 covers -1..1 and width 4 covers -2..2, both unshifted.
        float width, minY, maxY, minX;
    } cases[] = {{1, -1.0f, 0.0f, -0.5f}, {2, -1.0f, 1.0f, 0.0f}, {4, -2.0f, 2.0f, 0.0f}};
    for (const Case& t : cases) {
        ColoredVertex v[6];
        // ASSERT ends the test on a wrong count, because the loop below reads all six vertices.
        ASSERT_EQ(BuildThinLineVertices(v, 0, 0, 10, 0, t.width, GL_Color(1, 1, 1, 1), GL_Color(1, 1, 1, 1)), 6);
        float minY = 1e9f, maxY = -1e9f, minX = 1e9f;
        for (const ColoredVertex& p : v) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            minX = std::min(minX, p.x);
        }
        EXPECT_FLOAT_EQ(minY, t.minY) << "width " << t.width;
        EXPECT_FLOAT_EQ(maxY, t.maxY) << "width " << t.width;
        EXPECT_FLOAT_EQ(minX, t.minX) << "width " << t.width;
    }
    ColoredVertex v[6];
    // Start and end coincide, so the line has no direction to spread its width across, and no
    // vertices are made.
    EXPECT_EQ(BuildThinLineVertices(v, 5, 5, 5, 5, 3, GL_Color(), GL_Color()), 0);
}

TEST(VertexTest, LineEndsTakeTheirOwnColours)
{
    ColoredVertex v[6];
    // The line is vertical, so its width spreads along x alone and y tells which end a vertex
    // belongs to.
    BuildLineVertices(v, 0, 0, 0, 10, 2, GL_Color(1, 0, 0, 1), GL_Color(0, 1, 0, 1));
    for (const ColoredVertex& p : v) {
        if (p.y == 0)
            ExpectColor(p, 1, 0, 0, 1);
        else
            ExpectColor(p, 0, 1, 0, 1);
    }
}

TEST(VertexTest, OutlineLiesInsideAndSnapsOddWidths)
{
    // Width 2 at s = 1: bands exactly inside (10..30) with no shift.
    ColoredVertex v[24];
    int n = BuildRectOutlineVertices(v, 10, 10, 20, 20, 2, GL_Color(1, 1, 1, 1), 1.0f);
    // Four bands of two triangles each make 4 * 6 = 24 vertices.
    ASSERT_EQ(n, 24);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < n; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    EXPECT_FLOAT_EQ(minX, 10);
    EXPECT_FLOAT_EQ(maxX, 30);
    EXPECT_FLOAT_EQ(minY, 10);
    EXPECT_FLOAT_EQ(maxY, 30);

    // Width 3: half 1.5, so x and y move by 0.5; the top band is centred 1 unit below the top.
    n = BuildRectOutlineVertices(v, 10, 10, 20, 20, 3, GL_Color(1, 1, 1, 1), 1.0f);
    ASSERT_EQ(n, 24);
    // The first band is the top one: from (L, T + i) to (R, T + i), L = T = 10.5, i = 1.
    float topMinX = 1e9f, topMinY = 1e9f, topMaxY = -1e9f;
    // Six vertices make up one band. Its centre line is at 10.5 + 1 = 11.5, and 1.5 to each side
    // gives 10 and 13.
    for (int i = 0; i < 6; ++i) {
        topMinX = std::min(topMinX, v[i].x);
        topMinY = std::min(topMinY, v[i].y);
        topMaxY = std::max(topMaxY, v[i].y);
    }
    EXPECT_FLOAT_EQ(topMinX, 10.5f);
    EXPECT_FLOAT_EQ(topMinY, 10.0f);
    EXPECT_FLOAT_EQ(topMaxY, 13.0f);

    // A rectangle of no height has no left and right bands.
    n = BuildRectOutlineVertices(v, 10, 10, 20, 0, 2, GL_Color(1, 1, 1, 1), 1.0f);
    EXPECT_EQ(n, 12);
}

TEST(VertexTest, ArcStepsByTenDegreesAndCircleCloses)
{
    std::vector<ColoredVertex> v;
    // Rim points are placed at 0, 10, 20 and so on while the angle is below the end. An end of 95
    // gives 0..90, ten points, and 370 is needed to include 360. Each rim point is followed by the
    // centre, hence twice as many vertices.
    struct Case {
        float end;
        size_t rimPoints;
    } cases[] = {{370, 37}, {90, 9}, {95, 10}, {1, 1}, {0, 0}, {-10, 0}};
    for (const Case& t : cases) {
        // The same vector serves all cases, so the builder has to drop the old contents or the
        // sizes would add up.
        BuildArcVertices(v, 100, 100, 10, t.end, GL_Color(1, 1, 1, 1));
        EXPECT_EQ(v.size(), t.rimPoints * 2) << "end " << t.end;
    }
    BuildArcVertices(v, 100, 100, 10, 370, GL_Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(v[0].x, 110);  // angle 0: positive x axis
    EXPECT_FLOAT_EQ(v[1].x, 100);  // then the centre
    // With two vertices per step, index 18 is rim point 9, at 90 degrees, and index 72 is point
    // 36, at 360 degrees.
    EXPECT_NEAR(v[18].x, 100, 1e-4);  // angle 90 lies below the centre on screen
    EXPECT_NEAR(v[18].y, 110, 1e-4);
    EXPECT_NEAR(v[72].x, 110, 1e-4);  // angle 360 closes the disc
    EXPECT_NEAR(v[72].y, 100, 1e-4);

    BuildEllipseVertices(v, 0, 0, 20, 10, GL_Color(1, 1, 1, 1));
    ASSERT_EQ(v.size(), 360u);
    EXPECT_FLOAT_EQ(v[0].x, 20);
    // The ellipse has 360 vertices, one per degree and without centres, so index 90 is the angle
    // of 90 degrees.
    EXPECT_NEAR(v[90].y, 10, 1e-4);
}

TEST(VertexTest, ArrowPointsTheWayOfItsDirection)
{
    // The head's tip (third point) after the rotation about the centre.
    struct Case {
        int direction;
        float tipX, tipY;
    } cases[] = {{0, 20, 0}, {1, 40, 20}, {2, 20, 40}, {3, 0, 20}};
    for (const Case& t : cases) {
        ArrowShape a = BuildArrowShape(0, 0, 40, 40, t.direction);
        EXPECT_EQ(a.cx, 20);
        EXPECT_EQ(a.cy, 20);
        MatrixStack m;
        // Read from the last call to the first: move the centre to the origin, turn, move back. A
        // point 20 units above the centre, turned by 90 degrees, ends 20 units to its right, at
        // (40, 20).
        m.Translate(static_cast<float>(a.cx), static_cast<float>(a.cy), 0);
        m.Rotate(a.rotation, 0, 0, 1);
        m.Translate(static_cast<float>(-a.cx), static_cast<float>(-a.cy), 0);
        // The head is stored as x, y pairs, so the third point sits at indices 4 and 5.
        Vec3 tip = m.Current().Transform(a.head[4], a.head[5], 0);
        EXPECT_NEAR(tip.x, t.tipX, 1e-4) << "direction " << t.direction;
        EXPECT_NEAR(tip.y, t.tipY, 1e-4) << "direction " << t.direction;
    }
    // Unequal sides keep width and height apart: the shaft is half of 40 long and takes the middle
    // third of 30.
    ArrowShape a = BuildArrowShape(0, 0, 40, 30, 1);
    EXPECT_FLOAT_EQ(a.shaftY, 10);
    EXPECT_FLOAT_EQ(a.shaftW, 20);
    EXPECT_FLOAT_EQ(a.shaftH, 10);
}

TEST(VertexTest, StretchedCopyIsNearestOnlyNearWholeMultiples)
{
    // 1080 / 720 = 1.5 needs smoothing, while 1440 / 720 = 2 and 2160 / 720 = 3 do not. 1281x721
    // is still close enough to count as whole, but 1282x720 is too wide.
    struct Case {
        int w, h;
        bool smooth;
    } cases[] = {{1920, 1080, true}, {2560, 1440, false}, {1280, 720, false}, {1281, 721, false}, {1282, 720, true},
                 {3840, 2160, false}, {2560, 1080, true}};
    for (const Case& t : cases) {
        float aspect = static_cast<float>(t.w) / static_cast<float>(t.h);
        // The scale drops below 1 for heights under 720. The table has none, so s is 1 in all its
        // rows.
        float s = t.h < 720 ? t.h / 720.0f : 1.0f;
        EXPECT_EQ(IsStretchedCopySmooth(t.h, aspect, s), t.smooth) << t.w << "x" << t.h;
    }
}
