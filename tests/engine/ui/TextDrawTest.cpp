// Text drawn through the drawing layer's recording mode: where a scaled column lands on screen,
// how far it reaches and where it wraps, with fonts whose every glyph is 10 wide (9 drawn).
#include <gtest/gtest.h>

#include <functional>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextDrawScaled.h"
#include "engine/ui/TextTestSupport.h"

namespace {

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLanguage = 1;
        ASSERT_TRUE(text_test::InitScripts());
        // Style 12: base height trunc(12 / 0.63) + 1 = 20, one line step 20.
        text_test::MakeFixedFont(FontControl::GetFont(12), U"abcdefghijklmnopqrstuvwxyz", 10.0f, 12.0f);
        rec.texts = true;
    }
    void TearDown() override
    {
        StopDrawRecording();
        text_test::CloseScripts();
    }
    // The one text call of the last draw.
    const DrawCall& TextCall() const
    {
        const DrawCall* found = nullptr;
        for (const DrawCall& c : rec.calls)
            if (c.kind == DRAWCALL_TEXT)
                found = &c;
        EXPECT_NE(found, nullptr);
        static DrawCall none;
        return found ? *found : none;
    }
    DrawRecorder rec;
};

struct ScaledCase {
    const char* text;
    int width;
    float scale;
    bool right;
    float left, top, w, h;  // the glyph box on screen
    float sizeX, sizeY;     // the answered size
};

TEST_F(TextDrawTest, AScaledColumnLandsScaledAndWrapsToFitItsWidth)
{
    const ScaledCase cases[] = {
        // Seven glyphs, 69 wide unscaled: half of that from (200, 50), one line of 10.
        {"abc def", 100, 0.5f, false, 200.0f, 50.0f, 34.5f, 6.0f, 35.0f, 10.0f},
        // Laid out at 60 / 0.5 = 120, so two lines where the unscaled width would give three (this
        // font draws its space too, so the first line's box takes in the space it ends with).
        {"abcd efgh ijkl", 60, 0.5f, false, 200.0f, 50.0f, 49.5f, 16.0f, 50.0f, 20.0f},
        // Right-aligned: the line ends at the right edge (its last glyph's gap of 1, scaled, short of it).
        {"abc def", 100, 0.5f, true, 165.0f, 50.0f, 34.5f, 6.0f, 35.0f, 10.0f},
        // The key page's labels: 0.7, a column 200 wide.
        {"abcdefghij abcdefghij abcdefghij", 200, 0.7f, false, 200.0f, 50.0f, 153.3f, 22.4f, 154.0f, 28.0f},
        // No usable scale: full size.
        {"abc", 100, 0.0f, false, 200.0f, 50.0f, 29.0f, 12.0f, 30.0f, 20.0f},
    };
    for (const ScaledCase& c : cases) {
        TextStyle style;
        style.right = c.right;
        rec.Clear();
        const int depth = GetMatrixDepth();
        TextSize size;
        {
            ScopedDrawRecording recording(rec);
            size = DrawTextColumnScaled(12, 200.0f, 50.0f, c.width, c.scale, c.text, GL_Color(255, 255, 255, 1.0f),
                                        style);
        }
        EXPECT_EQ(GetMatrixDepth(), depth) << c.text;
        const DrawCall& t = TextCall();
        EXPECT_EQ(t.image, c.text);
        EXPECT_NEAR(t.bx, c.left, 0.01f) << c.text;
        EXPECT_NEAR(t.by, c.top, 0.01f) << c.text;
        EXPECT_NEAR(t.w, c.w, 0.01f) << c.text;
        EXPECT_NEAR(t.h, c.h, 0.01f) << c.text;
        EXPECT_LE(t.w, static_cast<float>(c.width)) << c.text << ": the scaled lines stay within the width";
        EXPECT_NEAR(size.x, c.sizeX, 0.01f) << c.text;
        EXPECT_NEAR(size.y, c.sizeY, 0.01f) << c.text;
        // Measuring answers what drawing covers, so callers can place the column before they draw it.
        const TextSize measured = GetTextSizeScaled(12, c.width, c.scale, c.text);
        EXPECT_NEAR(measured.y, c.sizeY, 0.01f) << c.text;
        EXPECT_LE(measured.x, c.sizeX) << c.text;
        EXPECT_LE(measured.x, static_cast<float>(c.width)) << c.text;
    }
}

TEST_F(TextDrawTest, TheScaleEndsWithTheColumn)
{
    {
        ScopedDrawRecording recording(rec);
        DrawTextColumnScaled(12, 10.0f, 10.0f, 200, 0.5f, "abc", GL_Color(255, 255, 255, 1.0f));
        rec.Clear();
        DrawText(12, 100.0f, 100.0f, "abc", GL_Color(255, 255, 255, 1.0f));
    }
    const DrawCall& t = TextCall();
    EXPECT_FLOAT_EQ(t.bx, 100.0f);
    EXPECT_FLOAT_EQ(t.by, 100.0f);
    EXPECT_FLOAT_EQ(t.w, 29.0f) << "a plain text after a scaled one is drawn at full size";
}

struct StyleCase {
    const char* what;
    std::function<TextSize()> draw;  // "abc" with one style, at (200, 50)
    float left;                      // where its glyphs start
    int lines, rects;                // its strikes and end markers
};

// Every text call takes its own style: a text drawn after a styled one is drawn plainly, wherever
// the styled one was centred, right-aligned, outlined, struck or marked.
TEST_F(TextDrawTest, AStyledTextLeavesTheNextTextPlain)
{
    // Outline glyphs one unit left of the plain ones, so that an outlined pass shows in the box.
    Font& font = FontControl::GetFont(12);
    font.outlineGlyphs = font.glyphs;
    for (GlyphQuad& q : font.outlineGlyphs)
        q.bearingX = -1.0f;
    const GL_Color white(255, 255, 255, 1.0f);
    TextStyle struck;
    struck.strike = true;
    TextStyle marked;
    marked.endMarker = true;
    TextStyle outlined;
    outlined.outline = true;
    const StyleCase cases[] = {
        {"centred", [&] { return DrawTextCentered(12, 200, 50, "abc", white); }, 185.0f, 0, 0},
        {"right", [&] { return DrawTextRight(12, 200, 50, "abc", white); }, 170.0f, 0, 0},
        {"struck", [&] { return DrawText(12, 200.0f, 50.0f, "abc", white, struck); }, 200.0f, 1, 0},
        {"marked", [&] { return DrawText(12, 200.0f, 50.0f, "abc", white, marked); }, 200.0f, 0, 1},
        {"outlined", [&] { return DrawText(12, 200.0f, 50.0f, "abc", white, outlined); }, 199.0f, 0, 0},
        {"centred column", [&] { return DrawTextColumnCentered(12, 200.0f, 50.0f, kNoWrap, 1.0f, "abc", white); },
         185.0f, 0, 0},
        {"outlined right", [&] { return DrawTextOutlinedRight(12, 200, 50, "abc", white, white); }, 170.0f, 0, 0},
    };
    auto count = [&](int kind) {
        int n = 0;
        for (const DrawCall& c : rec.calls)
            n += c.kind == kind ? 1 : 0;
        return n;
    };
    for (const StyleCase& c : cases) {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            c.draw();
        }
        EXPECT_FLOAT_EQ(TextCall().bx, c.left) << c.what << ": the style applies to its own text";
        EXPECT_EQ(count(DRAWCALL_LINE), c.lines) << c.what;
        EXPECT_EQ(count(DRAWCALL_RECT), c.rects) << c.what;
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            DrawText(12, 200.0f, 100.0f, "abc", white);
        }
        const DrawCall& t = TextCall();
        EXPECT_FLOAT_EQ(t.bx, 200.0f) << "after " << c.what;
        EXPECT_FLOAT_EQ(t.w, 29.0f) << "after " << c.what;
        EXPECT_EQ(count(DRAWCALL_LINE), 0) << "after " << c.what;
        EXPECT_EQ(count(DRAWCALL_RECT), 0) << "after " << c.what;
    }
}

TEST_F(TextDrawTest, AStrikeTakesItsColourFromItsOwnStyle)
{
    TextStyle struck;
    struck.strike = true;
    struck.markColour = GL_Color(0, 0, 255, 1.0f);  // the text calls take colours in 0..255
    {
        ScopedDrawRecording recording(rec);
        // A centred column strikes in its text's colour ...
        DrawTextColumnCentered(12, 200.0f, 50.0f, kNoWrap, 1.0f, "abc", GL_Color(255, 0, 0, 1.0f), struck);
        // ... which the next struck text does not inherit.
        DrawText(12, 200.0f, 100.0f, "abc", GL_Color(255, 255, 255, 1.0f), struck);
    }
    std::vector<GL_Color> strikes;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_LINE)
            strikes.push_back(c.colour);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_FLOAT_EQ(strikes[0].r, 1.0f);
    EXPECT_FLOAT_EQ(strikes[0].b, 0.0f);
    EXPECT_FLOAT_EQ(strikes[1].r, 0.0f);
    EXPECT_FLOAT_EQ(strikes[1].b, 1.0f);
}

}  // namespace
