// The shared box base: the resist flash follows last frame's grid events, outlines each rectangle
// over the contents, fades at both ends and advances once a frame, only while the box is drawn;
// the HUD shaker moves every box together.
#include <gtest/gtest.h>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "engine/core/FrameTimer.h"
#include "game/board/GameEvents.h"
#include "engine/ui/NetworkedBox.h"

namespace {

class TwoRectBox : public NetworkedBox {
public:
    void DrawContents() override { DrawRectInt(1, 2, 3, 4, GL_Color(1, 2, 3, 1)); }
    std::vector<Rect2D> GetRects() override { return {Rect2D(10, 20, 30, 40), Rect2D(50, 60, 70, 80)}; }
};

class NetworkedBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        HudShaker = Shaker();
        savedDelta = g_fFrameDelta;
        g_fFrameDelta = 1.0f;  // one sixteenth of a second per frame
    }
    void TearDown() override
    {
        g_fFrameDelta = savedDelta;
        ResetGameEvents();
        HudShaker = Shaker();
    }
    // Raises the ids and publishes them as last frame's events; a new frame of the game's clock
    // begins, the frame delta kept as the test set it.
    static void Frame(std::initializer_list<int> ids)
    {
        for (int id : ids)
            AddGameEvent(id);
        UpdateGameEvents();
        const float delta = g_fFrameDelta;
        UpdateFrameTimerAt(0.0, 0.0);
        g_fFrameDelta = delta;
    }
    std::vector<DrawCall> Outlines(const DrawRecorder& r)
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : r.calls)
            if (c.kind == DRAWCALL_OUTLINE)
                out.push_back(c);
        return out;
    }
    float savedDelta = 0.0f;
};

TEST_F(NetworkedBoxTest, ResistOutlinesEveryRectangleOverTheContents)
{
    TwoRectBox box;
    DrawRecorder rec;
    ScopedDrawRecording scope(rec);
    Frame({});
    box.Draw();
    EXPECT_TRUE(Outlines(rec).empty());
    EXPECT_FALSE(box.resistFlash.IsRunning());

    rec.Clear();
    Frame({EVENT_BUILDING_RESISTED});
    box.Draw();
    std::vector<DrawCall> outlines = Outlines(rec);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(rec.calls.front().kind, DRAWCALL_RECT);  // contents first, outline over them
    EXPECT_FLOAT_EQ(outlines[0].x, 10.0f);
    EXPECT_FLOAT_EQ(outlines[1].x, 50.0f);
    EXPECT_NEAR(outlines[0].colour.g, 221.0f / 255.0f, 0.01f);
}

TEST_F(NetworkedBoxTest, PowerLossInTheSameFrameWinsOverTheResist)
{
    TwoRectBox box;
    Frame({EVENT_BUILDING_DAMAGED, EVENT_BUILDING_RESISTED});
    box.Draw();
    EXPECT_FALSE(box.resistFlash.IsRunning());
    UpdateHudShake();
    EXPECT_GT(HudShaker.timeLeft, 0.0f);
}

TEST_F(NetworkedBoxTest, FlashRestartsAndPausesWhileNotDrawn)
{
    TwoRectBox box;
    Frame({EVENT_BUILDING_RESISTED});
    box.Draw();
    for (int i = 0; i < 10; ++i) {
        Frame({});
        box.Draw();
    }
    float before = box.resistFlash.GetTime();
    EXPECT_GT(before, 0.5f);
    // Not drawn: nothing advances, whatever the frames do.
    Frame({});
    Frame({});
    EXPECT_FLOAT_EQ(box.resistFlash.GetTime(), before);
    // A second resist starts it over from the beginning.
    Frame({EVENT_BUILDING_RESISTED});
    box.Draw();
    EXPECT_LT(box.resistFlash.GetTime(), before);
    for (int i = 0; i < 30 && box.resistFlash.IsRunning(); ++i) {
        Frame({});
        box.Draw();
    }
    EXPECT_FALSE(box.resistFlash.IsRunning());  // 1.5 s = 24 frames of 1/16 s
}

// A box drawn twice in a frame (the stretched display draws the tile box twice) flashes at the
// pace of one drawn in it once: the flash starts and steps once a frame.
TEST_F(NetworkedBoxTest, ABoxDrawnTwiceAFrameFlashesAtTheSamePace)
{
    TwoRectBox once, twice;
    Frame({EVENT_BUILDING_RESISTED});
    for (int frame = 0; frame < 12; ++frame) {
        once.Draw();
        twice.Draw();
        twice.Draw();
        EXPECT_FLOAT_EQ(twice.resistFlash.GetTime(), once.resistFlash.GetTime()) << "frame " << frame;
        Frame({});
    }
    EXPECT_TRUE(twice.resistFlash.IsRunning()) << "12 of its 24 frames";
}

TEST_F(NetworkedBoxTest, FlashEnvelope)
{
    struct Case {
        float p, alpha;
    } cases[] = {{0.0f, 0.0f}, {0.1f, 1.0f}, {0.2f, 2.0f}, {0.5f, 2.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(NetworkedBox::FlashAlpha(c.p), c.alpha, 1e-4f) << c.p;
}

TEST_F(NetworkedBoxTest, ShakeMovesTheBoxByWholeUnits)
{
    HudShaker.timeLeft = 1.0f;
    HudShaker.offsetX = 2.7f;
    HudShaker.offsetY = -1.6f;
    TwoRectBox box;
    DrawRecorder rec;
    ScopedDrawRecording scope(rec);
    box.Draw();
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_FLOAT_EQ(rec.calls[0].sx - rec.calls[0].x, 2.0f);
    EXPECT_FLOAT_EQ(rec.calls[0].sy - rec.calls[0].y, -1.0f);
}

}  // namespace
