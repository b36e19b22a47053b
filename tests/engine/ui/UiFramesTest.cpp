// The titled window's header strip drawn through the recording mode with the sample's fonts: a
// subtitle beside the title tab stays inside the strip.
#include <gtest/gtest.h>

#include <string>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/LayoutCheck.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextTestSupport.h"
#include "engine/ui/UiFrames.h"
#include "support/HeadlessResources.h"

namespace {

class UiFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLanguage = 1;
        ASSERT_TRUE(text_test::InitScripts());
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        rec.texts = true;
    }
    void TearDown() override
    {
        StopDrawRecording();
        ResourceControl::Reset();
        text_test::CloseScripts();
    }
    unsigned int nextTexture = 0;
    DrawRecorder rec;
};

// The window (100, 200, 600, 300) titled "Rewards". A short subtitle keeps size 16 at the centre
// the strip's layout gives it (17 right of the middle of the room beside the tab); one nearly as
// wide at 16 as the whole room beside the tab (which a fit to that room leaves at 16, so that,
// centred 17 further right, it ran past the window's edge) shrinks until it stands between the
// tab's slanted end and the window's edge.
TEST_F(UiFramesTest, ASubtitleStaysInsideTheStripBesideTheTab)
{
    const Rect2D r(100, 200, 600, 300);
    const std::string title = "Rewards";
    const int tab = static_cast<int>(GetTextSizeForStyle(18, 1000, title).x);
    std::string wide = "Island";
    while (GetTextSizeForStyle(16, kNoWrap, wide + " reward").x < static_cast<float>(r.w - tab - 4))
        wide += " reward";
    for (const std::string& subtitle : {std::string("Island"), wide}) {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            DrawUiWindow(0, 0, 0, r, title, subtitle);
        }
        const DrawCall* text = rec.FindText(subtitle);
        ASSERT_NE(text, nullptr) << subtitle;
        // The tab ends 10 after its text, its slanted end 25 further.
        EXPECT_GE(text->bx, static_cast<float>(r.x + tab + 10 + 25)) << subtitle;
        EXPECT_LE(text->bx + text->w, static_cast<float>(r.x + r.w - 3)) << subtitle;
        const std::vector<LayoutFault> faults = HudLayoutFaults(rec, HudLayoutOptions());
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, subtitle);
    }
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        DrawUiWindow(0, 0, 0, r, title, "Island");
    }
    const DrawCall* text = rec.FindText("Island");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->w, GetTextSizeForStyle(16, kNoWrap, "Island").x, 4.0f) << "size 16";
    EXPECT_NEAR(text->bx + text->w / 2.0f, static_cast<float>(r.x + 17 + tab + (r.w - tab) / 2), 3.0f);
}

}  // namespace
