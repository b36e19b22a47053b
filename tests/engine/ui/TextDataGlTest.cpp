// Text placements in a real window: a placement that the scripts define by name draws its own
// localised text, or a given one, at its place and by its alignment.
#include <gtest/gtest.h>

#include <climits>

#include "Utilities/GlTestWindow.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "engine/ui/TextTestSupport.h"
#include "support/LogCapture.h"


namespace {
struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, lit = 0;
};

Ink InkOf(const std::vector<uint8_t>& frame, int width, int height)
{
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
            if (p[0] + p[1] + p[2] < 96)
                continue;
            ++ink.lit;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

class TextDataGlTest : public gltest::GlWindowTest {
protected:
    void SetUp() override
    {
        gltest::GlWindowTest::SetUp();
        ResourceControl::Reset();
        // Placements of the test, on top of the sample scripts.
        ASSERT_TRUE(text_test::InitScripts(
            "function GetTextData(name)\n"
            "  local t = Text('Button_NewGame', Point(300, 200), 16)\n"
            "  if name == 'right' then t.align = ALIGN_RIGHT end\n"
            "  if name == 'centre' then t.align = ALIGN_CENTER_ALL end\n"
            "  if name == 'odd' then t.align = 7 end\n"
            "  if name == 'column' then t.align = ALIGN_CENTER t.width = 400 end\n"
            "  if name == 'open column' then t.align = ALIGN_CENTER end\n"
            "  return t\n"
            "end"));
        test_support::LogCapture logged;
        LoadTextTables();
        bool fonts = LoadFontResource("fonts/");
        logged.Take();
        ASSERT_TRUE(fonts);
        ASSERT_TRUE(UsePath(true));
    }
    void TearDown() override
    {
        ResourceControl::Reset();
        ResetTextTables();
        text_test::CloseScripts();
        gltest::GlWindowTest::TearDown();
    }

    // Draws through the function on a cleared frame and reads it back.
    template <typename F>
    std::vector<uint8_t> Frame(F draw)
    {
        BeginFrame(nullptr, false);
        draw();
        EndFrameScissor();
        return ReadFrame();
    }
};

TEST_F(TextDataGlTest, PlacementsDrawTheirOwnTextOrAGivenOneAtTheirPlace)
{
    const GL_Color white(255, 255, 255, 1);
    TextLabel label("left");
    ASSERT_EQ(label.GetData().align, ALIGN_LEFT);
    ASSERT_EQ(label.GetData().width, INT_MAX);
    EXPECT_EQ(label.GetText(), "New Campaign");

    // its own localised text, left-aligned and unwrapped, is what the plain wrapped call draws
    Point drawn;
    std::vector<uint8_t> own = Frame([&] { drawn = label.DrawColored(white); });
    std::vector<uint8_t> plain = Frame([&] { DrawTextWrapped(16, 300.0f, 200.0f, INT_MAX, "New Campaign", white); });
    Ink ink = InkOf(own, kWidth, kHeight);
    EXPECT_GT(ink.lit, 100);
    EXPECT_TRUE(own == plain);
    EXPECT_GE(ink.left, 297);
    EXPECT_GT(drawn.x, 40);
    EXPECT_GT(drawn.y, 8);
    EXPECT_EQ(label.GetSize(""), drawn);

    // a given text replaces it, at the same place
    std::vector<uint8_t> given = Frame([&] { label.Draw("Grid power", white); });
    std::vector<uint8_t> givenPlain = Frame([&] { DrawTextWrapped(16, 300.0f, 200.0f, INT_MAX, "Grid power", white); });
    EXPECT_TRUE(given == givenPlain);
    EXPECT_FALSE(given == own);

    // right alignment ends the text at the position; centred-on-point spreads it around it
    Ink right = InkOf(Frame([&] { TextLabel("right").DrawColored(white); }), kWidth, kHeight);
    EXPECT_GT(right.lit, 100);
    EXPECT_LE(right.right, 303);
    EXPECT_LT(right.left, 300 - 40);
    Ink centre = InkOf(Frame([&] { TextLabel("centre").DrawColored(white); }), kWidth, kHeight);
    EXPECT_GT(centre.lit, 100);
    EXPECT_NEAR((centre.left + centre.right) / 2, 300, 6);

    // alignment 1 centres each line in the column of the placement's width that starts at its x:
    // the column 300..700 has its middle at 500; a column without a width centres on x
    Ink column = InkOf(Frame([&] { TextLabel("column").DrawColored(white); }), kWidth, kHeight);
    EXPECT_GT(column.lit, 100);
    EXPECT_NEAR((column.left + column.right) / 2, 500, 6);
    EXPECT_GT(column.left, 300);
    Ink open = InkOf(Frame([&] { TextLabel("open column").DrawColored(white); }), kWidth, kHeight);
    EXPECT_GT(open.lit, 100);
    EXPECT_NEAR((open.left + open.right) / 2, 300, 6);

    // an alignment outside 0..3 draws nothing and measures nothing
    TextLabel odd("odd");
    Point none(1, 1);
    Ink nothing = InkOf(Frame([&] { none = odd.DrawColored(white); }), kWidth, kHeight);
    EXPECT_EQ(nothing.lit, 0);
    EXPECT_EQ(none, Point(0, 0));
    EXPECT_EQ(odd.GetSize(""), Point(0, 0));
}
}  // namespace
