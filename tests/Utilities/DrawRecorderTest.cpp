// The recording mode of the drawing layer: every call is kept in order with its image, position
// before and after the matrix, size, final colour and layer, and nothing reaches GL (these tests
// run without a context, so a GL call would crash them).
#include <gtest/gtest.h>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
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
    SetStencilMode(STENCIL_WRITE, 2, 2, 0x204);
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

}  // namespace
