#include <gtest/gtest.h>

#include <algorithm>

#include "Utilities/FontControl.h"
#include "engine/ui/ArabicShaping.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextTestSupport.h"

using text_test::Lines;

namespace {
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLanguage = 1;
        ASSERT_TRUE(text_test::InitScripts());
    }
    void TearDown() override
    {
        font.Release();
        currentLanguage = 1;
        textLanguageOverride = 0;
        ShutdownThaiBreaker();
        text_test::CloseScripts();
    }
    Font font;
};

struct BreakCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
    std::vector<float> widths;  // trimmed widths per line
};

// Every glyph is 10 wide, so widths and break points follow from the characters alone.
TEST_F(TextLayoutTest, LatinLinesBreakAtSpacesForTheWidth)
{
    const BreakCase cases[] = {
        // The first line keeps its space but its width does not count it; the last is untrimmed.
        {"aaa bbb", 40, {"aaa ", "bbb"}, {30, 30}},
        {"aaa bbb", 70, {"aaa bbb"}, {70}},
        // A space before a digit is no break: the number stays with the word before it.
        {"pay 12 000 now", 60, {"pay 12 000 ", "now"}, {100, 30}},
        // A word wider than the line stands alone on an over-wide line.
        {"a bbbbbbbbbb c", 50, {"a ", "bbbbbbbbbb ", "c"}, {10, 100, 10}},
        // A newline always ends the line and is not drawn; the space before it is dropped.
        {"ab \ncd", 1000, {"ab", "cd"}, {20, 20}},
        {"ab\n\ncd", 1000, {"ab", "", "cd"}, {20, 0, 20}},
        {"", 100, {""}, {0}},
    };
    for (const BreakCase& c : cases) {
        text_test::AddGlyphs(font, "abcdnowpay0123456789", 10.0f);
        ClearTextLayoutCache();
        const TextLayout& layout = LayoutText(font, c.width, 30, c.text, 1.0f);
        EXPECT_EQ(Lines(layout), c.lines) << c.text;
        ASSERT_EQ(layout.lines.size(), c.widths.size()) << c.text;
        float widest = 0;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_FLOAT_EQ(layout.lines[i].width, c.widths[i]) << c.text << " line " << i;
            widest = std::max(widest, c.widths[i]);
        }
        EXPECT_FLOAT_EQ(layout.width, widest) << c.text;
        // Base line height of id 30 at size 12: trunc(12 / 0.63) = 19.
        EXPECT_FLOAT_EQ(layout.height, 19.0f * c.lines.size()) << c.text;
    }
}

// A text longer than any screen shows (a name of megabytes from a hostile file) is laid out only as
// far as it could be seen: the layout holds no more characters than that, whatever the input.
TEST_F(TextLayoutTest, HugeTextsAreLaidOutOnlyAsFarAsTheyCanBeShown)
{
    text_test::AddGlyphs(font, "ab", 10.0f);
    ClearTextLayoutCache();
    const std::string huge(8u * 1024u * 1024u, 'a');
    const TextLayout& layout = LayoutText(font, kNoWrap, 30, huge, 1.0f);
    EXPECT_EQ(layout.text.size(), kMostCharactersLaidOut);
    size_t laidOut = 0;
    for (const auto& line : layout.lines)
        laidOut += line.chars.size();
    EXPECT_EQ(laidOut, kMostCharactersLaidOut);
    // A text at the limit is laid out whole; two texts that differ only beyond it look the same.
    EXPECT_EQ(LayoutText(font, kNoWrap, 30, std::string(kMostCharactersLaidOut, 'b'), 1.0f).text.size(),
              kMostCharactersLaidOut);
    EXPECT_EQ(&LayoutText(font, kNoWrap, 30, huge + "b", 1.0f), &LayoutText(font, kNoWrap, 30, huge, 1.0f));
}

TEST_F(TextLayoutTest, HalfWidthCountsTheTrailingSpace)
{
    text_test::AddGlyphs(font, "ab", 10.0f);
    const TextLayout& layout = LayoutText(font, 25, 30, "aa bb", 1.0f);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 20.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].halfWidth, 15.0f);
    EXPECT_EQ(layout.lines[0].glyphs.size(), layout.lines[0].chars.size());
}

TEST_F(TextLayoutTest, HeightFollowsSpacingAndTheFontIdAdjustment)
{
    // Size 13 gives a base of trunc(13 / 0.63) = 20 for ids of 30 and above.
    text_test::MakeFixedFont(font, U"abc", 10.0f, 13.0f);
    EXPECT_FLOAT_EQ(LayoutText(font, kNoWrap, 30, "a\nb\nc", 1.2f).height, 68.0f);
    EXPECT_FLOAT_EQ(LayoutText(font, kNoWrap, 30, "a", 1.0f).height, 20.0f);
    struct {
        int id;
        int base;
    } ids[] = {{11, 20}, {12, 21}, {13, 23}, {14, 27}, {15, 27}, {16, 24}, {10, 18}, {5, 16}, {100, 20}};
    for (auto c : ids)
        EXPECT_EQ(GetBaseHeight(font, c.id), c.base) << c.id;
    currentLanguage = 2;
    EXPECT_EQ(GetBaseHeight(font, 10), 22);
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersOutsideTheForbiddenOnes)
{
    font.language = 2;
    text_test::AddGlyphs(font, "一二三四五六七八。，（）Grid78/", 10.0f);
    font.language = 2;
    struct {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        // The full stop may not start a line, so it pulls the character before it along.
        {"一二三四五。六七", 50, {"一二三四", "五。六七"}},
        // No line break leaves fewer than three characters for the rest.
        {"一二三四五六", 50, {"一二三", "四五六"}},
        // An opening bracket may not end a line; the last three characters stay together.
        {"一二三（四五六七", 40, {"一二三", "（四", "五六七"}},
        // A run of ASCII letters, digits and spaces stays together.
        {"一Grid 78二三四", 50, {"一", "Grid 78", "二三四"}},
        // A text that fell back to English still wraps between its words (never inside a word
        // or before a number), so it keeps to its width instead of running over its neighbours.
        {"Grid Grid Grid 78", 50, {"Grid ", "Grid ", "Grid 78"}},
        {"一二三 Grid Grid", 60, {"一二三 ", "Grid ", "Grid"}},
    };
    for (const auto& c : cases) {
        ClearTextLayoutCache();
        EXPECT_EQ(Lines(LayoutText(font, c.width, 30, c.text, 1.0f)), c.lines) << c.text;
    }
}

TEST_F(TextLayoutTest, ChineseSampleParagraphKeepsTheLineRules)
{
    std::string paragraph = "电网为岛上的每座建筑供能。守住电网，指挥三台机甲，击退从海里涌来的敌人。";
    font.language = 2;
    text_test::AddGlyphs(font, paragraph, 16.0f);
    font.language = 2;
    const CharSet& start = ForbiddenStartSet(2);
    const CharSet& end = ForbiddenEndSet(2);
    ASSERT_FALSE(start.empty());
    for (int width = 48; width <= 200; width += 16) {
        ClearTextLayoutCache();
        const TextLayout& layout = LayoutText(font, width, 30, paragraph, 1.0f);
        std::u32string joined;
        for (size_t i = 0; i < layout.lines.size(); ++i) {
            const std::u32string& chars = layout.lines[i].chars;
            joined += chars;
            ASSERT_FALSE(chars.empty());
            if (i > 0) {
                EXPECT_EQ(start.count(chars.front()), 0u) << "width " << width << " line " << i;
            }
            if (i + 1 < layout.lines.size()) {
                EXPECT_EQ(end.count(chars.back()), 0u) << "width " << width << " line " << i;
            }
            EXPECT_LE(layout.lines[i].width, std::max<float>(width, 16.0f * 4)) << width;
        }
        EXPECT_GE(layout.lines.back().chars.size(), 3u) << width;
        EXPECT_EQ(joined, Utf8ToUtf32(paragraph)) << width;
    }
}

TEST_F(TextLayoutTest, ThaiBreaksOnlyAtTheBreakersWordBounds)
{
    ASSERT_TRUE(InitThaiBreaker()) << GetThaiDictionaryPath();
    currentLanguage = 15;
    // The marker U+FFFF stands after every segment of 3 or more code units.
    EXPECT_EQ(SegmentThai("สวัสดีครับ"), "สวัสดี\xEF\xBF\xBF" "ครับ");
    // A last segment of 1 or 2 code units stays with the segment before it.
    std::string segmented = SegmentThai("ไปกินข้าว");
    EXPECT_NE(segmented.substr(segmented.size() - 3), "\xEF\xBF\xBF");

    std::string paragraph = "โครงข่ายไฟฟ้าส่งพลังงานให้อาคารทุกหลังบนเกาะ";
    font.language = 15;
    text_test::AddGlyphs(font, paragraph, 8.0f);
    font.language = 15;
    std::u32string marked = Utf8ToUtf32(SegmentThai(paragraph));
    std::vector<size_t> bounds;  // break positions in the unmarked text
    size_t count = 0;
    for (char32_t c : marked) {
        if (c == 0xFFFF)
            bounds.push_back(count);
        else
            ++count;
    }
    ASSERT_GE(bounds.size(), 4u);
    const TextLayout& layout = LayoutText(font, 80, 30, paragraph, 1.2f);
    ASSERT_GE(layout.lines.size(), 2u);
    size_t position = 0;
    std::u32string joined;
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        position += layout.lines[i].chars.size();
        EXPECT_NE(std::find(bounds.begin(), bounds.end(), position), bounds.end()) << "break at " << position;
    }
    for (const TextLine& line : layout.lines) {
        joined += line.chars;
        EXPECT_EQ(line.chars.find(U'\xFFFF'), std::u32string::npos);
    }
    EXPECT_EQ(joined, Utf8ToUtf32(paragraph));
    // Thai spacing 1.2: step round(1.2 x 19) = 23, minus 0.2 x 19.
    EXPECT_FLOAT_EQ(layout.height, 23.0f * layout.lines.size() - 0.2f * 19.0f);
}

TEST_F(TextLayoutTest, ArabicIsShapedAndEachLineRunsRightToLeft)
{
    font.language = 17;
    std::u32string shaped = ShapeArabic(U"\u0628\u0627\u0628 \u0628\u0628\u0628");
    text_test::MakeFixedFont(font, shaped + U"\u0628\u0627", 10.0f, 12.0f, 17);
    const TextLayout& layout = LayoutText(font, 35, 30, "\u0628\u0627\u0628 \u0628\u0628\u0628", 1.0f);
    EXPECT_EQ(layout.text, shaped);
    ASSERT_EQ(layout.lines.size(), 2u);
    // Display order: each word reversed (its trailing space stays at the logical end).
    EXPECT_EQ(layout.lines[0].chars, std::u32string(U" \uFE8F\uFE8E\uFE91"));
    EXPECT_EQ(layout.lines[1].chars, std::u32string(U"\uFE90\uFE92\uFE91"));
    EXPECT_EQ(layout.lines[1].glyphs, font.MapGlyphs(layout.lines[1].chars));
}

TEST_F(TextLayoutTest, TheCacheEvictsTheLeastRecentlyUsedLayout)
{
    text_test::AddGlyphs(font, "abcdefghijklmnopqrstuvwxyz0123456789", 10.0f);
    LayoutText(font, 100, 30, "first", 1.0f);
    for (int i = 0; i < 1022; ++i)
        LayoutText(font, 100, 30, "text " + std::to_string(i), 1.0f);
    LayoutText(font, 100, 30, "second", 1.0f);
    EXPECT_EQ(TextCache::Size(), 1024u);
    // A hit makes "first" the most recent, so the next new text evicts "text 0" instead.
    LayoutText(font, 100, 30, "first", 1.0f);
    LayoutText(font, 100, 30, "one more", 1.0f);
    EXPECT_EQ(TextCache::Size(), 1024u);
    EXPECT_TRUE(TextCache::Contains(font, 100, 30, "first", 1.0f));
    EXPECT_FALSE(TextCache::Contains(font, 100, 30, "text 0", 1.0f));
    EXPECT_TRUE(TextCache::Contains(font, 100, 30, "text 1", 1.0f));
    // The key holds the width, spacing and bracket switch.
    EXPECT_FALSE(TextCache::Contains(font, 101, 30, "first", 1.0f));
    EXPECT_FALSE(TextCache::Contains(font, 100, 30, "first", 1.2f));
    TextStyle bracketed;
    bracketed.bracket = true;
    EXPECT_FALSE(TextCache::Contains(font, 100, 30, "first", 1.0f, bracketed));
    ClearTextLayoutCache();
    EXPECT_EQ(TextCache::Size(), 0u);
}

TEST_F(TextLayoutTest, BracketSwitchKeepsBracketedTextOnOneLine)
{
    text_test::AddGlyphs(font, "abcd()", 10.0f);
    EXPECT_EQ(Lines(LayoutText(font, 40, 30, "a (b c) d", 1.0f)), (std::vector<std::string>{"a ", "(b ", "c) d"}));
    TextStyle bracketed;
    bracketed.bracket = true;
    EXPECT_EQ(Lines(LayoutText(font, 40, 30, "a (b c) d", 1.0f, bracketed)),
              (std::vector<std::string>{"a ", "(b c) ", "d"}));
}

struct AlignCase {
    bool centred, right, arabic, mirroring;
    float lineX;  // x of the first glyph of the only line (text "ab", drawn at 100)
};

TEST_F(TextLayoutTest, AlignmentAndArabicMirroringPlaceTheLine)
{
    const AlignCase cases[] = {
        {false, false, false, true, 100}, {true, false, false, true, 90},  {false, true, false, true, 80},
        // Arabic fills the box from its right edge: plain draws right-aligned at x + width, and
        // with the right switch on it is left-aligned at x - width.
        {false, false, true, true, 100}, {false, true, true, true, 80},  {false, false, true, false, 100},
        {true, false, true, true, 90},
    };
    for (const AlignCase& c : cases) {
        text_test::MakeFixedFont(font, U"ab", 10.0f, 12.0f, c.arabic ? 17 : 0);
        ClearTextLayoutCache();
        TextStyle style;
        style.centred = c.centred;
        style.right = c.right;
        style.arabicMirroring = c.mirroring;
        TextGeometry g = BuildTextGeometry(font, 100.0f, 50.0f, kNoWrap, 30, 1.0f, "ab", style);
        ASSERT_FALSE(g.batches.empty());
        float minX = 1e9f;
        for (size_t v = 0; v < g.batches[0].vertices.size(); v += 4)
            minX = std::min(minX, g.batches[0].vertices[v]);
        EXPECT_FLOAT_EQ(minX, c.lineX) << c.centred << c.right << c.arabic << c.mirroring;
        EXPECT_FLOAT_EQ(g.size.x, 20.0f);
        EXPECT_FLOAT_EQ(g.size.y, 19.0f);
    }
}

TEST_F(TextLayoutTest, GeometryBatchesAtMostThirtyTwoQuadsPerTexture)
{
    text_test::AddGlyphs(font, "ab", 10.0f);
    // Put 'b' on a second page.
    font.textures.push_back(FontTexture{0, 128, 64, 0});
    font.glyphs[font.glyphMap['b']].page = 1;
    std::string text(40, 'a');
    text += "bba";
    TextGeometry g = BuildTextGeometry(font, 0.0f, 0.0f, kNoWrap, 30, 1.0f, text);
    ASSERT_EQ(g.batches.size(), 4u);
    EXPECT_EQ(g.batches[0].QuadCount(), 32);
    EXPECT_EQ(g.batches[1].QuadCount(), 8);
    EXPECT_EQ(g.batches[2].QuadCount(), 2);
    EXPECT_EQ(g.batches[2].page, 1);
    EXPECT_EQ(g.batches[3].QuadCount(), 1);
    // Texture coordinates are divided by the page size: 'b' on the 128 x 64 page.
    EXPECT_FLOAT_EQ(g.batches[2].vertices[3], 12.0f / 64.0f);
    EXPECT_FLOAT_EQ(g.size.x, 430.0f);
}

TEST_F(TextLayoutTest, ThaiAndArabicMarksSitAboveOrBelowTheirLetters)
{
    // Thai: KO KAI with MAI HAN-AKAT above, then KO KAI with SARA U below.
    text_test::MakeFixedFont(font, U"\u0E01\u0E31\u0E38", 10.0f, 12.0f, 0);
    font.glyphs[font.glyphMap[0x0E31]].bearingY = 14.0f;  // a mark drawn above the letter
    font.glyphs[font.glyphMap[0x0E31]].SetRect(9.0f, 3.0f, 0, 0, 9, 3);
    font.glyphs[font.glyphMap[0x0E38]].SetRect(9.0f, 3.0f, 0, 0, 9, 3);
    TextGeometry g = BuildTextGeometry(font, 0.0f, 0.0f, kNoWrap, 30, 1.0f, "\u0E01\u0E31\u0E01\u0E38");
    ASSERT_EQ(g.batches.size(), 1u);
    const std::vector<float>& v = g.batches[0].vertices;
    auto quadY = [&](int quad, bool top) {
        float y = top ? 1e9f : -1e9f;
        for (int k = 0; k < 6; ++k)
            y = top ? std::min(y, v[quad * 24 + k * 4 + 1]) : std::max(y, v[quad * 24 + k * 4 + 1]);
        return y;
    };
    // The letter spans 0..12; the mark's bottom sits gap = max(1, round(12 x 0.05)) = 1 above it.
    EXPECT_FLOAT_EQ(quadY(1, false), quadY(0, true) - 1.0f);
    // The below mark's top touches the letter's bottom.
    EXPECT_FLOAT_EQ(quadY(3, true), quadY(2, false));

    // Arabic: FATHA (above the baseline) over the following glyph in display order.
    text_test::MakeFixedFont(font, U"\u064E\uFE8F", 10.0f, 12.0f, 0);
    font.glyphs[font.glyphMap[0x064E]].SetRect(9.0f, 2.0f, 0, 0, 9, 2);
    ClearTextLayoutCache();
    g = BuildTextGeometry(font, 0.0f, 0.0f, kNoWrap, 30, 1.0f, "\u064E\uFE8F");
    const std::vector<float>& a = g.batches[0].vertices;
    float markBottom = std::max({a[1], a[5], a[9], a[13], a[17], a[21]});
    float letterTop = std::min({a[25], a[29], a[33], a[37], a[41], a[45]});
    // gap = max(1, round(12 x 0.1)) = 1.
    EXPECT_FLOAT_EQ(markBottom, letterTop - 1.0f);
}

TEST_F(TextLayoutTest, StrikeAndEndMarkerFollowTheLines)
{
    text_test::AddGlyphs(font, "ab", 10.0f);
    TextStyle style;
    style.strike = true;
    style.endMarker = true;
    TextGeometry g = BuildTextGeometry(font, 5.0f, 7.0f, 25, 30, 1.0f, "aa bb", style);
    ASSERT_EQ(g.strikes.size(), 8u);
    // Line 1 advances "aa " = 30; the strike is drawn at half the step (19 / 2 -> 9).
    EXPECT_FLOAT_EQ(g.strikes[0], 5.0f);
    EXPECT_FLOAT_EQ(g.strikes[1], 7.0f + 9.0f);
    EXPECT_FLOAT_EQ(g.strikes[2], 35.0f);
    EXPECT_FLOAT_EQ(g.strikes[5], 7.0f + 19.0f + 9.0f);
    ASSERT_TRUE(g.endMarker);
    EXPECT_FLOAT_EQ(g.marker[0], 15.0f);
    EXPECT_FLOAT_EQ(g.marker[1], 26.0f);
    EXPECT_FLOAT_EQ(g.size.y, 38.0f);
}
}  // namespace
