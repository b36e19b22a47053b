/*
 * Checks how glyphs are packed into texture pages and how a TrueType face becomes a font of glyph
 * quads, outline quads and pages. The first test drives the atlas directly with made-up pixels;
 * the others pass the bytes of a face, or junk, to LoadTrueTypeFont and inspect the Font it fills.
 * Loading depends on global state, namely the page size limit and the outline and scaled-face
 * flags, so a test sets these before it loads. Texture bytes are added to one global counter,
 * which the tests also read or reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "Utilities/FontControl.h"
#include "Utilities/FreeType.h"
#include "support/LogCapture.h"


namespace {
// A file that can't be opened yields an empty vector rather than an error, so a caller has to
// check the result itself.
std::vector<uint8_t> ReadFace(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Puts the globals that loading reads back after each test, so a small page limit or a changed
// flag can't leak into the next one.
class FreeTypeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Released before the counter is zeroed: releasing takes the font's bytes off the counter,
        // so the other order would leave it wrong.
        font.Release();
        SetFontMaxTextureSize(0);
        g_bFontOutlineAtlas = true;
        g_bFontScaledFace = false;
        s_FontTextureMemoryUsage = 0;
    }
    Font font;
};

TEST(GlyphAtlasTest, ShelvesFillLeftToRightThenDown)
{
    GlyphAtlas atlas(20, 12, false);
    // Two bytes per pixel, 8 by 3 pixels, all non-zero so that copied pixels stand out from
    // untouched ones.
    std::vector<uint8_t> pixels(8 * 3 * 2, 0xAB);
    int x0, y0, x1, y1;
    ASSERT_TRUE(atlas.AddGlyph(8, 3, pixels.data(), x0, y0, x1, y1));
    EXPECT_EQ((std::vector<int>{x0, y0, x1, y1}), (std::vector<int>{0, 0, 8, 3}));
    ASSERT_TRUE(atlas.AddGlyph(8, 3, pixels.data(), x0, y0, x1, y1));
    // The first glyph ends at 8 and two pixels of padding follow, so the second starts at 10.
    EXPECT_EQ(x0, 10);
    // 20 + 8 + 2 passes the width: a new shelf below the tallest glyph plus padding.
    ASSERT_TRUE(atlas.AddGlyph(8, 3, pixels.data(), x0, y0, x1, y1));
    EXPECT_EQ((std::vector<int>{x0, y0}), (std::vector<int>{0, 5}));
    // Row 5, column 7 is the last column of the third glyph; column 8 is padding and must stay
    // zero.
    EXPECT_EQ(atlas.Pixels()[(5 * 20 + 7) * 2 + 1], 0xAB);
    EXPECT_EQ(atlas.Pixels()[(5 * 20 + 8) * 2 + 1], 0);
    // 5 + 6 + 2 > 12: the page is full.
    EXPECT_FALSE(atlas.AddGlyph(8, 6, pixels.data(), x0, y0, x1, y1));
    // The second shelf starts at 5 and holds 3 rows plus 2 of padding, which makes 10; the texture
    // made from it is 16 rows high, more than the page's 12.
    EXPECT_EQ(atlas.UsedHeight(), 10);
    EXPECT_EQ(atlas.TextureHeight(), 16);
    FontTexture texture = atlas.CreateTexture();
    EXPECT_EQ(texture.width, 20);
    EXPECT_EQ(texture.height, 16);
    // The texture counts four bytes per pixel, although the atlas holds two.
    EXPECT_EQ(texture.bytes, 20 * 16 * 4);
    // A glyph wider than the page can never be placed.
    atlas.Clear();
    // Emptied first, so that the refusal below comes from the width, 30 against 20, and not from a
    // full page.
    EXPECT_TRUE(atlas.IsEmpty());
    std::vector<uint8_t> wide(30 * 2 * 2);
    EXPECT_FALSE(atlas.AddGlyph(30, 2, wide.data(), x0, y0, x1, y1));
    s_FontTextureMemoryUsage = 0;
}

TEST_F(FreeTypeTest, AFaceIsRasterisedOnceWithOutlinesAndMissingGlyphs)
{
    std::vector<uint8_t> face = ReadFace(kDejaVu);
    ASSERT_FALSE(face.empty());
    CharSet set = {'A', 'g', ' ', '@', 0xA0, 0xFEFF, 0x4E00};
    ASSERT_TRUE(LoadTrueTypeFont(font, "fonts/PellFont12.ttf", face.data(), face.size(), 12, 2, set, 1.0f));
    EXPECT_EQ(font.name, "fonts/PellFont12.ttf");
    EXPECT_FLOAT_EQ(font.size, 12.0f);
    EXPECT_EQ(font.glyphs.size(), set.size());
    // Outline glyphs run parallel to the normal ones: one index from glyphMap serves both lists.
    ASSERT_EQ(font.outlineGlyphs.size(), set.size());
    // One page for the normal glyphs, one for the outline pass.
    ASSERT_EQ(font.textures.size(), 2u);
    EXPECT_EQ(font.textures[0].width, 512);
    const GlyphQuad& a = font.glyphs[font.glyphMap['A']];
    // 12 points at 96 dpi are 16 pixels: a capital is about 12 pixels high.
    EXPECT_GT(a.Height(), 9.0f);
    EXPECT_LT(a.Height(), 15.0f);
    EXPECT_EQ(a.page, 0);
    // Text moves on by whole pixels: the fraction of the stored advance is cut off, not rounded.
    EXPECT_FLOAT_EQ(font.Advance(font.glyphMap['A']), std::trunc(a.advance));
    // The stroked glyph is larger and lies on the outline page.
    const GlyphQuad& outlineA = font.outlineGlyphs[font.glyphMap['A']];
    EXPECT_EQ(outlineA.page, 1);
    EXPECT_GT(outlineA.Width(), a.Width());
    // 'g' hangs below the baseline.
    const GlyphQuad& g = font.glyphs[font.glyphMap['g']];
    // Height less the part above the baseline leaves the depth below it.
    EXPECT_GT(g.Height() - g.bearingY, 2.0f);
    // No-break space is a space; the byte-order mark has no advance; a CJK character is missing
    // from this face and drawn as the at sign.
    EXPECT_FLOAT_EQ(font.Advance(font.glyphMap[0xA0]), font.Advance(font.glyphMap[' ']));
    EXPECT_EQ(font.missing.count(0xA0), 0u);
    EXPECT_FLOAT_EQ(font.Advance(font.glyphMap[0xFEFF]), 0.0f);
    EXPECT_EQ(font.missing.count(0x4E00), 1u);
    EXPECT_FLOAT_EQ(font.Advance(font.glyphMap[0x4E00]), font.Advance(font.glyphMap['@']));
    EXPECT_EQ(s_FontTextureMemoryUsage, font.textures[0].bytes + font.textures[1].bytes);
    font.Release();
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
}

TEST_F(FreeTypeTest, SmallPagesSpillGlyphsOntoFurtherPages)
{
    std::vector<uint8_t> face = ReadFace(kDejaVu);
    SetFontMaxTextureSize(64);
    CharSet set;
    for (uint32_t c = 'A'; c <= 'Z'; ++c)
        set.insert(c);
    for (uint32_t c = 'a'; c <= 'z'; ++c)
        set.insert(c);
    ASSERT_TRUE(LoadTrueTypeFont(font, "fonts/Pell15.ttf", face.data(), face.size(), 14, 2, set, 1.0f));
    ASSERT_GE(font.textures.size(), 4u);
    int normalPages = 0;
    // Pages count from zero, so the highest page plus one is the number of pages the normal glyphs
    // use.
    for (const GlyphQuad& q : font.glyphs)
        normalPages = std::max(normalPages, q.page + 1);
    EXPECT_GE(normalPages, 2);
    for (const FontTexture& t : font.textures) {
        EXPECT_EQ(t.width, 64);
        EXPECT_LE(t.height, 64);
    }
    // The outline pass starts its own pages after the normal ones.
    for (const GlyphQuad& q : font.outlineGlyphs)
        EXPECT_GE(q.page, normalPages);
    // The last texture must be the highest page an outline glyph refers to, so no unused page
    // trails behind.
    EXPECT_EQ(static_cast<int>(font.textures.size()) - 1,
              std::max_element(font.outlineGlyphs.begin(), font.outlineGlyphs.end(),
                               [](const GlyphQuad& x, const GlyphQuad& y) { return x.page < y.page; })
                  ->page);
}

TEST_F(FreeTypeTest, ADamagedFaceLeavesAnEmptyFontAndTheProgramGoesOn)
{
    std::vector<uint8_t> junk(4096, 0x5A);
    test_support::LogCapture logged;
    EXPECT_FALSE(LoadTrueTypeFont(font, "fonts/c&c.ttf", junk.data(), junk.size(), 10, 2, CharSet{'A'}, 1.0f));
    EXPECT_FALSE(LoadTrueTypeFont(font, "fonts/c&c.ttf", nullptr, 0, 10, 2, CharSet{'A'}, 1.0f));
    std::string log = logged.Take();
    EXPECT_NE(log.find("FT_New_Face failed (there is probably a problem with your font file) fonts/c&c.ttf"),
              std::string::npos);
    EXPECT_TRUE(font.IsEmpty());
    EXPECT_TRUE(font.textures.empty());
    // With no glyphs loaded, a character still maps to index 0, so the result keeps the text's
    // length.
    EXPECT_EQ(font.MapGlyphs(U"A"), std::u32string(1, U'\0'));
}

TEST_F(FreeTypeTest, AScaledFaceHasLinearPagesAndNoOutlines)
{
    std::vector<uint8_t> face = ReadFace(kDejaVu);
    g_bFontScaledFace = true;
    g_bFontOutlineAtlas = false;
    ASSERT_TRUE(LoadTrueTypeFont(font, "face.ttf", face.data(), face.size(), 12, 2, CharSet{'A'}, 2.0f));
    EXPECT_FLOAT_EQ(font.scale, 2.0f);
    EXPECT_TRUE(font.outlineGlyphs.empty());
    EXPECT_EQ(font.textures.size(), 1u);
    Font plain;
    g_bFontScaledFace = false;
    ASSERT_TRUE(LoadTrueTypeFont(plain, "face.ttf", face.data(), face.size(), 12, 2, CharSet{'A'}, 2.0f));
    // Rasterised at twice the resolution and divided back: about the same size in pixels.
    EXPECT_NEAR(font.glyphs[0].advance, plain.glyphs[0].advance, 1.0f);
    // A local font is outside the fixture's TearDown, so it is released here.
    plain.Release();
}
}  // namespace
