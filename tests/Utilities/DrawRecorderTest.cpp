// The recording mode of the drawing layer: every call is kept in order with its image, position
// before and after the matrix, size, final colour and layer, and nothing reaches GL (these tests
// run without a context, so a GL call would crash them).
#include <gtest/gtest.h>

#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ImageData.h"
#include "Utilities/LayoutCheck.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/ui/Animation.h"

namespace {

class DrawRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDrawingState();
        ResourceControl::Reset();
        StartDrawRecording(&recorder);
    }
    void TearDown() override
    {
        StopDrawRecording();
        ResetDrawingState();
        SetDrawLayer(0);
        ResourceControl::Reset();
    }
    DrawRecorder recorder;
};

TEST_F(DrawRecorderTest, KeepsEachCallInOrderThroughTheMatrixAndColourStack)
{
    auto image = std::make_unique<ImageData>(11u, 20, 10);
    image->name = "combat/icons/damage_3.png";
    image->location = Point(4, 5);
    ResourceControl::StoreImage("img/combat/icons/damage_3.png", std::move(image));

    PushMatrix();
    Translate(100.0f, 50.0f, 0.0f);
    Scale(2.0f, 2.0f, 1.0f);
    SetDrawLayer(3);
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, 0.5f));
    DrawImage("combat/icons/damage_3.png", GL_Color(255.0f, 255.0f, 50.0f, 1.0f), 7, 8);
    DrawImage("combat/icons/damage_3.png", GL_Color(1.0f, 1.0f, 1.0f, 1.0f));  // at its own place
    PopColor();
    SetDrawLayer(1);
    DrawRect(1.0f, 2.0f, 3.0f, 4.0f, GL_Color(255.0f, 0.0f, 0.0f, 1.0f));
    DrawLine(0.0f, 0.0f, 10.0f, 0.0f, 2.0f, GL_Color(0.0f, 255.0f, 0.0f, 1.0f));
    SetStencilMode(STENCIL_WRITE, 2, 2, STENCIL_GREATER);
    PopMatrix();
    DrawImage("units/not_there.png", GL_Color(1.0f, 1.0f, 1.0f, 1.0f), 0, 0);

    ASSERT_EQ(recorder.Size(), 5u);
    const DrawCall& first = recorder.calls[0];
    EXPECT_EQ(first.kind, DRAWCALL_IMAGE);
    EXPECT_EQ(first.image, "combat/icons/damage_3.png");
    EXPECT_FLOAT_EQ(first.x, 7.0f);
    EXPECT_FLOAT_EQ(first.sx, 114.0f);
    EXPECT_FLOAT_EQ(first.sy, 66.0f);
    EXPECT_FLOAT_EQ(first.w, 20.0f);
    EXPECT_FLOAT_EQ(first.h, 10.0f);
    EXPECT_NEAR(first.colour.b, 50.0f / 255.0f, 1e-6) << "0..255 colours are normalised";
    EXPECT_FLOAT_EQ(first.colour.a, 0.5f) << "times the colour stack";
    EXPECT_EQ(first.layer, 3);
    EXPECT_FLOAT_EQ(recorder.calls[1].x, 4.0f) << "an image without a position draws at its own place";
    EXPECT_EQ(recorder.calls[2].kind, DRAWCALL_RECT);
    EXPECT_EQ(recorder.calls[2].layer, 1);
    EXPECT_FLOAT_EQ(recorder.calls[2].sx, 102.0f);
    EXPECT_EQ(recorder.calls[3].kind, DRAWCALL_LINE);
    EXPECT_EQ(recorder.calls[4].kind, DRAWCALL_STENCIL);
    EXPECT_FLOAT_EQ(recorder.calls[4].x, static_cast<float>(STENCIL_WRITE));
    EXPECT_EQ(GetStencilMode().reference, 2) << "the stencil bookkeeping still follows";
    EXPECT_EQ(GetMatrixDepth(), 0);
    // The missing picture was not drawn: the archive here has no null image either, so nothing
    // stands in (the board tests check the null image with the real archive).
    EXPECT_EQ(recorder.Count("units/not_there.png"), 0);
}

TEST_F(DrawRecorderTest, AColourPushedIn255KeepsThePrimitivesUnderItTheirColours)
{
    // Screens push their white as (255, 255, 255) or as (1, 1, 1); either is the same multiplier.
    // Taken as it came, the 255 white made a dark box's fill and frame, and a traced line, white.
    struct Case {
        const char* name;
        GL_Color pushed;
        float alpha;
    };
    const Case cases[] = {{"white in 0..255", GL_Color(255, 255, 255, 0.5f), 0.5f},
                          {"white in 0..1", GL_Color(1, 1, 1, 0.5f), 0.5f},
                          {"grey in 0..255", GL_Color(127.5f, 127.5f, 127.5f, 1.0f), 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        const float k = c.pushed.r > 1.0f ? c.pushed.r / 255.0f : c.pushed.r;
        PushColor(c.pushed);
        DrawRectOutline(10, 10, 100, 50, 2, GL_Color(73, 92, 121, 1.0f), GL_Color(13, 15, 23, 1.0f));
        DrawLine(0.0f, 0.0f, 10.0f, 0.0f, 1.0f, GL_Color(100, 221, 78, 1.0f));
        SetColor(c.pushed);
        DrawRect(0.0f, 0.0f, 5.0f, 5.0f, GL_Color(242, 82, 78, 1.0f));
        PopColor();
        ASSERT_EQ(recorder.Size(), 4u);
        const float expected[4] = {13.0f, 73.0f, 100.0f, 242.0f};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(recorder.calls[i].colour.r, expected[i] / 255.0f * k, 1e-5f) << i;
            EXPECT_FLOAT_EQ(recorder.calls[i].colour.a, c.alpha) << i;
        }
    }
}

TEST_F(DrawRecorderTest, StoppingEndsTheRecordAndOutlinesAreNamed)
{
    auto image = std::make_unique<ImageData>(12u, 8, 8);
    image->name = "units/aliens/beetle.png";
    image->outline = TextureRecord(13u, 10, 10);
    ImageData* raw = image.get();
    ResourceControl::StoreImage("img/units/aliens/beetle.png", std::move(image));
    raw->RenderOutline(GL_Color(1.0f, 0.0f, 0.0f, 1.0f));
    raw->RenderScaled(3, 4, 2.0f, GL_Color(1.0f, 1.0f, 1.0f, 1.0f), false);
    ASSERT_EQ(recorder.Size(), 2u);
    EXPECT_EQ(recorder.calls[0].image, "units/aliens/beetle.png#outline");
    EXPECT_FLOAT_EQ(recorder.calls[1].w, 16.0f);
    EXPECT_EQ(recorder.IndexOf("units/aliens/beetle.png"), 1);
    StopDrawRecording();
    EXPECT_EQ(GetDrawRecorder(), nullptr);
    EXPECT_EQ(recorder.Size(), 2u);
}

// The screen checks: texts over texts and frames with nothing inside. An outlined text (drawn
// twice at one place), a frame's own fill and a text inside a frame are not faults.
TEST_F(DrawRecorderTest, LayoutFaultsFindTextsOverTextsAndEmptyFrames)
{
    recorder.texts = true;
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    auto text = [&](const std::string& t, float x, float y, float w, float h) { RecordDrawText(t, x, y, white, x, y, w, h); };

    // A framed box holding a title and a line under it, the title outlined.
    DrawRectOutlineEx(Rect2D(100, 100, 200, 80), 2, white, GL_Color(0.05f, 0.06f, 0.09f, 1.0f));
    text("Title", 110, 110, 80, 20);
    text("Title", 110, 110, 80, 20);
    text("A line below", 110, 134, 120, 14);
    EXPECT_TRUE(recorder.LayoutFaults().empty());

    // A second text placed over the first, and a frame left empty.
    text("Over it", 120, 118, 60, 14);
    DrawRectOutline(400, 100, 120, 60, 2, white);
    std::vector<LayoutFault> faults = recorder.LayoutFaults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].what, "texts overlap");
    EXPECT_NE(faults[0].detail.find("Over it"), std::string::npos);
    EXPECT_EQ(faults[1].what, "empty frame");
    EXPECT_EQ(faults[1].detail, "400,100 120x60");

    // Moved by the matrix, a text lands where the matrix puts it.
    recorder.Clear();
    DrawRectOutline(400, 100, 120, 60, 2, white);
    PushMatrix();
    Translate(400.0f, 100.0f, 0.0f);
    text("Inside", 10, 10, 50, 14);
    PopMatrix();
    EXPECT_TRUE(recorder.LayoutFaults().empty());

    // A frame its drawer keeps empty on purpose is no fault where it is marked (also through the
    // matrix), but the mark excuses no other frame.
    recorder.Clear();
    PushMatrix();
    Translate(30.0f, 40.0f, 0.0f);
    MarkRestingFrame(370, 60, 120, 60);
    PopMatrix();
    DrawRectOutline(400, 100, 120, 60, 2, white);
    EXPECT_TRUE(recorder.LayoutFaults().empty());
    DrawRectOutline(400, 200, 120, 60, 2, white);
    DrawRectOutline(400, 100, 100, 60, 2, white);
    faults = recorder.LayoutFaults();
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].detail, "400,200 120x60");
    EXPECT_EQ(faults[1].detail, "400,100 100x60");
    recorder.Clear();
    EXPECT_TRUE(recorder.restingFrames.empty());
}

// A question box darkens the screen behind it: a tip and an empty frame left under that shade are
// not judged against the question's own texts, nor on their own. A light shade only parts the
// layers: texts on either side of it are still judged among themselves.
TEST_F(DrawRecorderTest, LayoutFaultsPassOverWhatLiesUnderAWholeScreenShade)
{
    recorder.texts = true;
    ResetScreen();
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const float w = static_cast<float>(ScreenSizeX()), h = static_cast<float>(ScreenSizeY());
    auto text = [&](const std::string& t, float x, float y, float tw, float th) {
        RecordDrawText(t, x, y, white, x, y, tw, th);
    };
    auto under = [&] {
        text("Pushing", 500, 300, 100, 20);
        DrawRectOutline(163, 564, 334, 157, 2, white);
    };
    auto question = [&] { text("End the turn anyway?", 480, 305, 300, 20); };
    struct Case {
        const char* name;
        float shade;
        std::string faults;
    };
    // Without a shade the question's text over the tip's and the empty frame are both faults.
    for (const Case& c : {Case{"no shade", 0.0f, "texts overlap;empty frame;"}, Case{"dark shade", 0.85f, ""},
                          Case{"light shade", 0.4f, "empty frame;"}}) {
        recorder.Clear();
        under();
        if (c.shade > 0.0f)
            DrawRect(0.0f, 0.0f, w, h, GL_Color(0.0f, 0.0f, 0.0f, c.shade));
        question();
        std::string found;
        for (const LayoutFault& f : recorder.LayoutFaults())
            found += f.what + ";";
        EXPECT_EQ(found, c.faults) << c.name;
    }
    // Texts over each other above the shade are still found.
    recorder.Clear();
    under();
    DrawRect(0.0f, 0.0f, w, h, GL_Color(0.0f, 0.0f, 0.0f, 0.85f));
    question();
    text("Over the question", 500, 308, 200, 20);
    const std::vector<LayoutFault> faults = recorder.LayoutFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].what, "texts overlap");
}

// A tooltip stands over the interface in a box filled all but opaque: a label under the box is
// hidden there, so the tooltip's text over it is no overlap. A box that lets the label show
// through, or covers only part of where the two meet, hides nothing.
TEST_F(DrawRecorderTest, ATextUnderAnOpaqueBoxIsNotOverlappedByTheTextOnIt)
{
    recorder.texts = true;
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    auto text = [&](const std::string& t, float x, float y, float w, float h) { RecordDrawText(t, x, y, white, x, y, w, h); };
    struct Case {
        const char* name;
        Rect2D box;
        float alpha;
        bool fault;
    } cases[] = {
        {"a tooltip's box", Rect2D(280, 90, 300, 80), 0.95f, false},
        {"a see-through box", Rect2D(280, 90, 300, 80), 0.5f, true},
        {"a box over part of the meeting", Rect2D(320, 90, 300, 80), 0.95f, true},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        text("Unit name", 290, 100, 120, 20);
        DrawRectOutline(c.box.x, c.box.y, c.box.w, c.box.h, 2, white, GL_Color(0.05f, 0.06f, 0.09f, c.alpha));
        text("Pilot tooltip", 300, 104, 200, 20);
        const std::vector<LayoutFault> faults = recorder.LayoutFaults();
        EXPECT_EQ(!faults.empty() && faults[0].what == "texts overlap", c.fault) << c.name;
    }
}

// Scenery (the board's tiles, the islands, a landscape) overlaps itself and leaves the screen by
// design: the whole-screen check judges only the interface. A tooltip the scenery draws (a unit's)
// is interface again, and after the scenery the interface is judged as before.
TEST_F(DrawRecorderTest, TheScreenCheckPassesOverSceneryAndJudgesTheInterfaceAroundIt)
{
    recorder.texts = true;
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const GL_Color fill(0.05f, 0.06f, 0.09f, 1.0f);
    HudLayoutOptions options;
    auto scene = [&] {
        // Two tiles over each other, one past the screen's left edge, and two labels on them.
        DrawRect(-40.0f, 300.0f, 120.0f, 80.0f, fill);
        DrawRect(40.0f, 340.0f, 120.0f, 80.0f, fill);
        RecordDrawText("Tile A", 50, 350, white, 50, 350, 60, 16);
        RecordDrawText("Tile B", 60, 356, white, 60, 356, 60, 16);
    };
    auto findings = [&] {
        std::string all;
        for (const LayoutFault& f : ScreenLayoutFaults(recorder, options))
            all += f.what + ": " + f.detail + "\n";
        return all;
    };
    scene();
    const std::string unmarked = findings();
    EXPECT_NE(unmarked.find("off screen"), std::string::npos) << unmarked;
    EXPECT_NE(unmarked.find("boxes overlap"), std::string::npos) << unmarked;
    EXPECT_NE(unmarked.find("texts overlap"), std::string::npos) << unmarked;

    recorder.Clear();
    {
        ScopedDrawScenery scenery;
        scene();
        // A tooltip over the scenery, whose two boxes overlap: a fault of the interface.
        ScopedDrawOverlay tooltip;
        DrawRectOutlineEx(Rect2D(600, 100, 100, 60), 2, white, fill);
        DrawRectOutlineEx(Rect2D(650, 120, 100, 60), 2, white, fill);
    }
    // The interface after the scenery: a box past the screen's bottom.
    DrawRectOutlineEx(Rect2D(900, 700, 100, 60), 2, white, fill);
    ASSERT_TRUE(recorder.calls.front().scenery);
    EXPECT_FALSE(recorder.calls.back().scenery);
    EXPECT_EQ(findings(), "off screen: box 900,700 100x60\n"
                          "boxes overlap: box 600,100 100x60 and box 650,120 100x60\n");
}

// The battle judges its interface only in a frame that stands as the one before it: two frames
// of a window in flight, sliding or fading differ; a glow's pulse, an animation's next picture or
// the board moving under the interface leave the interface standing.
TEST_F(DrawRecorderTest, TwoFramesShowTheSameLayoutOnlyWhenNothingOfTheInterfaceMoves)
{
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const GL_Color fill(0.05f, 0.06f, 0.09f, 1.0f);
    // One frame of a small screen: a unit on the board, a framed tip with its text and a glow.
    struct Frame {
        float tipX = 300.0f;
        float textAlpha = 1.0f;
        float glowAlpha = 1.0f;
        float unitX = 100.0f;
        int sheetColumn = 0;
        bool resting = false;
        std::string text = "Push the unit";
    };
    auto draw = [&](const Frame& f, DrawRecorder& into) {
        into.texts = true;
        ScopedDrawRecording recording(into);
        {
            ScopedDrawScenery scenery;
            SetPendingDrawImage("units/mech.png");
            RecordDrawCall(DRAWCALL_IMAGE, f.unitX, 300.0f, 56.0f, 42.0f, white);
        }
        DrawRectOutlineEx(Rect2D(static_cast<int>(f.tipX), 100, 200, 80), 2, white, fill);
        RecordDrawText(f.text, f.tipX + 10, 110, GL_Color(1.0f, 1.0f, 1.0f, f.textAlpha), f.tipX + 10, 110, 120, 16);
        SetPendingDrawImage("ui/glow.png", f.sheetColumn);
        RecordDrawCall(DRAWCALL_IMAGE, f.tipX, 100, 200, 80, GL_Color(1.0f, 1.0f, 1.0f, f.glowAlpha));
        if (f.resting)
            MarkRestingFrame(600, 100, 100, 60);
    };
    struct Case {
        const char* what;
        Frame next;
        bool same;
    };
    Frame moved;
    moved.tipX = 301.5f;
    Frame fading;
    fading.textAlpha = 0.97f;
    Frame faded;
    faded.glowAlpha = 0.01f;
    Frame pulsing;
    pulsing.glowAlpha = 0.6f;
    Frame boardMoved;
    boardMoved.unitX = 140.0f;
    Frame nextPicture;
    nextPicture.sheetColumn = 3;
    Frame resting;
    resting.resting = true;
    Frame reworded;
    reworded.text = "Push the enemy";
    const Case cases[] = {
        {"the same frame again", Frame(), true},
        {"the tip a unit and a half further in its flight", moved, false},
        {"the tip's text fading", fading, false},
        {"the glow gone from sight", faded, false},
        {"the glow pulsing but seen", pulsing, true},
        {"the board under the interface moved", boardMoved, true},
        {"the glow's animation at its next picture", nextPicture, true},
        {"a frame kept empty on purpose appeared", resting, false},
        {"the tip's text changed", reworded, false},
    };
    StopDrawRecording();
    DrawRecorder before;
    draw(Frame(), before);
    ASSERT_FALSE(before.calls.empty());
    for (const Case& c : cases) {
        DrawRecorder after;
        draw(c.next, after);
        EXPECT_EQ(SameLayout(after, before), c.same) << c.what;
        EXPECT_EQ(SameLayout(before, after), c.same) << c.what << " (compared the other way)";
    }
}

// A title tab set on its header strip's top edge and a handle on its slider's bar belong to the
// box they stand on; the same shapes not marked, or a piece over a box it does not stand on, are
// boxes over each other.
TEST_F(DrawRecorderTest, APieceSetOnTheEdgeOfItsBoxIsNoOverlapButStillMeetsItsNeighbours)
{
    recorder.texts = true;
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const GL_Color fill(0.05f, 0.06f, 0.09f, 1.0f);
    auto window = [&](bool marked) {
        // The strip, then its tab (a rectangle and its slanted end) standing 10 above it, holding
        // the title, which reaches into the slanted end.
        DrawRectOutlineEx(Rect2D(100, 110, 400, 40), 2, white, fill);
        if (marked)
            BeginDrawAttached();
        DrawRect(100.0f, 100.0f, 150.0f, 50.0f, white);
        DrawTriangle(250.0f, 100.0f, 250.0f, 125.0f, 275.0f, 125.0f, white);
        DrawRect(250.0f, 125.0f, 25.0f, 25.0f, white);
        if (marked)
            EndDrawAttached();
        RecordDrawText("Options", 115, 113, white, 115, 113, 145, 24);
        // A slider's bar and its taller handle.
        DrawRectOutlineEx(Rect2D(100, 300, 300, 20), 2, white, fill);
        if (marked)
            BeginDrawAttached();
        DrawRect(200.0f, 295.0f, 20.0f, 30.0f, white);
        if (marked)
            EndDrawAttached();
    };
    auto findings = [&] {
        std::string all;
        for (const LayoutFault& f : ScreenLayoutFaults(recorder, HudLayoutOptions()))
            all += f.what + ": " + f.detail + "\n";
        return all;
    };
    window(false);
    const std::string unmarked = findings();
    EXPECT_NE(unmarked.find("boxes overlap: box 100,110 400x40 and box 100,100 150x50"), std::string::npos) << unmarked;
    EXPECT_NE(unmarked.find("boxes overlap: box 100,300 300x20 and box 200,295 20x30"), std::string::npos) << unmarked;
    EXPECT_NE(unmarked.find("out of its box: text \"Options\""), std::string::npos) << unmarked;

    recorder.Clear();
    window(true);
    EXPECT_EQ(findings(), "");

    // A box of the window's next row drawn over the tab: the piece belongs to its strip only.
    DrawRectOutlineEx(Rect2D(240, 90, 100, 30), 2, white, fill);
    EXPECT_EQ(findings(), "boxes overlap: box 100,110 400x40 and box 240,90 100x30\n"
                          "boxes overlap: piece 100,100 175x50 and box 240,90 100x30\n");
}

// A window's dim over the whole screen: a dark one (or an opaque fill) hides the screen under it, which is then not
// judged (it is judged when it shows by itself); a light one leaves it in sight and judged, as
// its own layer apart from what stands over the dim.
TEST_F(DrawRecorderTest, ADarkDimHidesTheScreenUnderItFromTheCheckALightOneDoesNot)
{
    recorder.texts = true;
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const GL_Color fill(0.05f, 0.06f, 0.09f, 1.0f);
    const struct {
        float dim;
        const char* expected;
    } cases[] = {
        {1.0f, "boxes overlap: box 600,100 100x60 and box 650,120 100x60\n"},
        {0.85f, "boxes overlap: box 600,100 100x60 and box 650,120 100x60\n"},
        {0.75f, "boxes overlap: box 600,100 100x60 and box 650,120 100x60\n"},
        {0.45f, "off screen: box 1200,650 200x40\n"
                "boxes overlap: box 100,300 120x60 and box 150,320 120x60\n"
                "boxes overlap: box 600,100 100x60 and box 650,120 100x60\n"
                "texts overlap: \"Label A\" and \"Label B\"\n"},
    };
    for (const auto& c : cases) {
        recorder.Clear();
        // The screen under the window: a box past the corner, two boxes and two labels over each other.
        DrawRectOutlineEx(Rect2D(1200, 650, 200, 40), 2, white, fill);
        DrawRectOutlineEx(Rect2D(100, 300, 120, 60), 2, white, fill);
        DrawRectOutlineEx(Rect2D(150, 320, 120, 60), 2, white, fill);
        RecordDrawText("Label A", 110, 310, white, 110, 310, 60, 16);
        RecordDrawText("Label B", 120, 314, white, 120, 314, 60, 16);
        DrawRect(0.0f, 0.0f, 1280.0f, 720.0f, GL_Color(0.0f, 0.0f, 0.0f, c.dim));
        // The window over the dim, with two boxes over each other (and over the screen's boxes,
        // which is no fault: the window stands over that screen).
        DrawRectOutlineEx(Rect2D(600, 100, 100, 60), 2, white, fill);
        DrawRectOutlineEx(Rect2D(650, 120, 100, 60), 2, white, fill);
        DrawRectOutlineEx(Rect2D(90, 290, 100, 60), 2, white, fill);
        std::string all;
        for (const LayoutFault& f : ScreenLayoutFaults(recorder, HudLayoutOptions()))
            all += f.what + ": " + f.detail + "\n";
        EXPECT_EQ(all, c.expected) << "dim " << c.dim;
    }
}

}  // namespace
