/*
 * Checks how a palette set recolours packed 32-bit pixels, using an in-memory palette source in
 * place of scripts. Each test fills the fake source, moves it into the set and then asks for
 * pixels, colours, mode names or a whole colour sheet. The source has to be configured before the
 * move, since the set owns it afterwards. Several tests skip the explicit load and so also rely on
 * the set loading on demand. Pixel requests take the mode first and the palette second, both
 * counted from 0, while the source counts both from 1.
 */
#include <gtest/gtest.h>

#include "Utilities/ResourcePalettes.h"

namespace {

// One element of a colour mode: the base slot src is replaced by the palette's slot dst, or by
// colour when dst names no slot.
struct Override {
    std::string src, dst;
    GL_Color colour;
};

// Palettes as plain data, standing in for the scripts' colour functions.
class FakeSource : public PaletteSource {
public:
    bool test = false;
    std::vector<std::vector<GL_Color>> maps;
    std::vector<std::string> modeNames;             // modes 1..
    // Entry m - 1 belongs to modeNames[m - 1]. Both lists need the same length, because at()
    // throws when a named mode has no overrides entry.
    std::vector<std::vector<Override>> modeOverrides;  // modes 1..
    // Counts the GetColorCount calls, which serve as the sign that the palettes were read.
    int calls = 0;

    bool IsColorMapTest() override { return test; }
    int GetColorCount() override
    {
        ++calls;
        return static_cast<int>(maps.size());
    }
    int GetColorModeCount() override { return static_cast<int>(modeNames.size()); }
    std::string GetColorModeName(int m) override { return modeNames.at(m - 1); }
    int GetColorModeElements(int m) override { return static_cast<int>(modeOverrides.at(m - 1).size()); }
    std::string GetColorModeSrcColorId(int m, int e) override { return modeOverrides.at(m - 1).at(e - 1).src; }
    std::string GetColorModeDstColorId(int m, int e) override { return modeOverrides.at(m - 1).at(e - 1).dst; }
    GL_Color GetColorModeColor(int m, int e) override { return modeOverrides.at(m - 1).at(e - 1).colour; }
    std::vector<GL_Color> GetColorMap(int p) override
    {
        // Palette numbers start at 1. One outside the range gives an empty map instead of the
        // exception that the mode getters throw.
        return p >= 1 && p <= static_cast<int>(maps.size()) ? maps[p - 1] : std::vector<GL_Color>();
    }
};

// Packs red into the lowest byte and alpha into the highest, so Px(1, 2, 3) is 0xFF030201.
uint32_t Px(int r, int g, int b, int a = 255)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           (static_cast<uint32_t>(a) << 24);
}

// Base: background, light, dark; scheme 2 recolours them.
std::unique_ptr<FakeSource> TwoSchemes()
{
    auto s = std::make_unique<FakeSource>();
    s->maps = {{GL_Color(10, 20, 30), GL_Color(40, 50, 60), GL_Color(70, 80, 90)},
               {GL_Color(110, 120, 130), GL_Color(140, 150, 160), GL_Color(170, 180, 190)}};
    return s;
}

TEST(ResourcePalettesTest, RecoloursBaseColoursOnBothPathsAndLeavesOthers)
{
    struct Case {
        const char* what;
        bool shareRed;
    };
    for (const Case& c : {Case{"fast tables", false}, Case{"exact-match fallback", true}}) {
        SCOPED_TRACE(c.what);
        PaletteSet set;
        auto src = TwoSchemes();
        if (c.shareRed)
            src->maps[0][2].r = 10;  // two base colours share a red value: the tables are not exact
        // Copied before the move below empties src, and after the red change, so base holds the
        // colours the set will really see.
        std::vector<GL_Color> base = src->maps[0];
        set.SetSource(std::move(src));
        set.LoadPalettes();
        EXPECT_EQ(set.LookupTablesValid(), !c.shareRed);
        EXPECT_EQ(set.GetPaletteCount(), 2);
        // No named modes are given, so the count of 1 is the default mode alone.
        EXPECT_EQ(set.GetPaletteModeCount(), 1);

        uint32_t light = PackPaletteColor(base[1]);
        EXPECT_EQ(set.RecolorPixel(light, 0, 0), light);
        EXPECT_EQ(set.RecolorPixel(light, 0, 1), Px(140, 150, 160));
        EXPECT_EQ(set.RecolorPixel(Px(1, 2, 3), 0, 1), Px(1, 2, 3));
        // a semi-transparent base colour keeps its alpha on the fast path, and its colour on the
        // exact path, which matches whole pixels only
        uint32_t half = (light & 0x00FFFFFF) | 0x80000000u;
        // On the fast path the result is 0x80A0968C: the bytes of 140, 150 and 160 under the old
        // alpha 0x80.
        EXPECT_EQ(set.RecolorPixel(half, 0, 1), c.shareRed ? half : (Px(140, 150, 160) & 0x00FFFFFF) | 0x80000000u);
    }
}

TEST(ResourcePalettesTest, TestModeWhitensEveryRecolouredPixel)
{
    PaletteSet set;
    auto src = TwoSchemes();
    src->test = true;
    set.SetSource(std::move(src));
    EXPECT_EQ(set.RecolorPixel(Px(40, 50, 60), 0, 1), 0xFFFFFFFFu);
    // Palette 0 would give this pixel back unchanged, so white here proves that test mode marks
    // base colours even where nothing is recoloured. The next pixel is no base colour and stays.
    EXPECT_EQ(set.RecolorPixel(Px(10, 20, 30), 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(set.RecolorPixel(Px(9, 9, 9), 0, 0), Px(9, 9, 9));
}

TEST(ResourcePalettesTest, ModeOverridesTakeASlotOfTheSamePaletteOrAFixedColour)
{
    PaletteSet set;
    auto src = TwoSchemes();
    src->modeNames = {"Bright"};
    src->modeOverrides = {{{"background", "dark", GL_Color(1, 1, 1)},   // slot name: the palette's own dark
                           {"light", "not a slot", GL_Color(5, 6, 7)},  // fixed colour
                           {"nonsense", "dark", GL_Color(9, 9, 9)}}};   // unknown source: ignored
    set.SetSource(std::move(src));
    EXPECT_EQ(set.GetPaletteModeCount(), 2);
    EXPECT_EQ(set.GetColorModeNames().at("Default"), 0);
    EXPECT_EQ(set.GetColorModeNames().at("Bright"), 1);
    // palette 1 (0-based) in mode 1: background takes palette 1's dark, light the fixed colour
    EXPECT_EQ(set.RecolorPixel(Px(10, 20, 30), 1, 1), Px(170, 180, 190));
    EXPECT_EQ(set.RecolorPixel(Px(40, 50, 60), 1, 1), Px(5, 6, 7));
    EXPECT_EQ(set.RecolorPixel(Px(70, 80, 90), 1, 1), Px(170, 180, 190));
    // The slot name is resolved within the requested palette: with palette 0, background becomes
    // that palette's dark (70, 80, 90), not palette 1's.
    EXPECT_EQ(set.RecolorPixel(Px(10, 20, 30), 1, 0), Px(70, 80, 90));
    // mode 0 is untouched by the override
    EXPECT_EQ(set.RecolorPixel(Px(10, 20, 30), 0, 1), Px(110, 120, 130));
}

TEST(ResourcePalettesTest, PaletteColoursAndOutOfRangeRequests)
{
    PaletteSet set;
    set.SetSource(TwoSchemes());
    GL_Color c = set.GetPaletteColor(1, 1);
    EXPECT_EQ(c.r, 140);
    EXPECT_EQ(c.g, 150);
    EXPECT_EQ(c.b, 160);
    EXPECT_EQ(c.a, 1.0f);
    // Slot 3 is one past the three slots, palette 2 one past the two palettes, and -1 lies below
    // the range. Each gives opaque white.
    for (auto [slot, palette] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-1, 0}}) {
        GL_Color white = set.GetPaletteColor(slot, palette);
        EXPECT_EQ(white.r, 255);
        EXPECT_EQ(white.g, 255);
        EXPECT_EQ(white.b, 255);
        EXPECT_EQ(white.a, 1.0f);
    }
}

TEST(ResourcePalettesTest, PalettesAreReadOnceAndAnEmptySetChangesNothing)
{
    PaletteSet set;
    auto owned = std::make_unique<FakeSource>();
    // Kept to read the call counter after ownership has passed to the set, which must still hold
    // the source at that point.
    FakeSource* src = owned.get();
    set.SetSource(std::move(owned));
    set.LoadPalettes();
    set.LoadPalettes();
    // Zero palettes still count as loaded, so the second load must not ask the source again.
    EXPECT_EQ(src->calls, 1);
    EXPECT_EQ(set.GetPaletteCount(), 0);
    PixelBuffer image(4, 3);
    PixelBuffer sheet = set.BuildColorSheet(image);
    EXPECT_EQ(sheet.width, 4);
    EXPECT_EQ(sheet.height, 0);
}

TEST(ResourcePalettesTest, ColourSheetStacksOneCopyPerPaletteAndModeAfterTheDefaultCopies)
{
    PaletteSet set;
    auto src = TwoSchemes();
    src->modeNames = {"Bright"};
    src->modeOverrides = {{{"light", "", GL_Color(1, 2, 3)}}};
    set.SetSource(std::move(src));
    // a 2 x 1 unit: a light pixel and a transparent one
    std::vector<uint32_t> pixels = {Px(40, 50, 60), 0};
    PixelBuffer image(pixels.data(), 2, 1);
    PixelBuffer sheet = set.BuildColorSheet(image);
    ASSERT_EQ(sheet.width, 2);
    ASSERT_EQ(sheet.height, 4);  // 2 modes x 2 palettes
    // Rows are 2 pixels wide and ordered by mode, then palette. Bright with palette 1 is row 1 * 2
    // + 1 = 3, so its light pixel is at index 6.
    const std::vector<uint32_t>& s = *sheet.pixels;
    EXPECT_EQ(s[0], Px(40, 50, 60));    // default mode, palette 0
    EXPECT_EQ(s[2], Px(140, 150, 160)); // default mode, palette 1
    EXPECT_EQ(s[4], Px(1, 2, 3));       // Bright, palette 0
    EXPECT_EQ(s[6], Px(1, 2, 3));       // Bright, palette 1
    // The odd indices hold the transparent pixel, which has to stay 0 in all four copies.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(s[row * 2 + 1], 0u);
}
}  // namespace
