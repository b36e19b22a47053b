#include <gtest/gtest.h>

#include <climits>

#include "Utilities/LayoutBox.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Screen.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/TextData.h"
#include "game/units/ActiveLua.h"
#include "tools/artgen/SampleArt.h"
#include "support/LogCapture.h"

namespace {

// The global environment with the sample content: layout boxes, text placements, image places
// and palettes come from its scripts.
class LayoutDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceControl::Reset();
        test_support::LogCapture logged;
        g_ActiveLua.Init();
        std::string out = logged.Take();
        ASSERT_EQ(g_ActiveLua.GetLastError(), "") << out;
        ClearLastLuaError();
    }
    void TearDown() override
    {
        ResourceControl::Reset();
        g_ActiveLua.Close();
    }
    void Run(const std::string& code) { ASSERT_EQ(g_ActiveLua.RunString(code), ""); }
};

TEST_F(LayoutDataTest, BoxesComeFromTheScriptsAndAreSharedByName)
{
    Rect2D expected(ScreenSizeX() / 2 - 400, 60, 800, 600);
    LayoutBox first("ui_box");
    LayoutBox second("ui_box");
    EXPECT_EQ(first.GetRect(), expected);
    EXPECT_EQ(first.GetPosition(), Point(expected.x, expected.y));
    EXPECT_EQ(&first.Get(), &second.Get());
    EXPECT_EQ(GetBox("ui_box"), expected);
    Rect2D copy = GetLayoutBox("ui_box");

    // a name the scripts do not know answers their "no box"
    EXPECT_EQ(GetLayoutBox("no_such_box"), Rect2D(-1, -1, 0, 0));
    EXPECT_EQ(GetLastLuaError(), "");

    // the box is read once per run, and again on a refresh, which every handle sees
    Run("function GetBox(name) return Rect2D(1, 2, 3, 4) end");
    EXPECT_EQ(first.GetRect(), expected);
    ReloadLayoutData();
    EXPECT_EQ(first.GetRect(), Rect2D(1, 2, 3, 4));
    EXPECT_EQ(second.GetRect(), Rect2D(1, 2, 3, 4));
    EXPECT_EQ(copy, expected);  // a copy is not refreshed
    EXPECT_EQ(GetLayoutBox("no_such_box"), Rect2D(1, 2, 3, 4));
}

TEST_F(LayoutDataTest, AFailingBoxScriptGivesNoBoxAndAPendingError)
{
    Run("function GetBox(name) error('broken layout') end");
    EXPECT_EQ(GetLayoutBox("ui_box"), Rect2D(-1, -1, 0, 0));
    EXPECT_EQ(GetLastLuaError(), "Something went wrong in <typename A,B> function GetBox");
    ClearLastLuaError();
    // the failed result is cached like any other
    Run("function GetBox(name) return Rect2D(5, 5, 5, 5) end");
    EXPECT_EQ(GetLayoutBox("ui_box"), Rect2D(-1, -1, 0, 0));
}

TEST_F(LayoutDataTest, TextPlacementsKeepTheirDefaultsUntilAScriptDefinesThem)
{
    TextLabel title("title_text");
    EXPECT_EQ(title.GetData().text, "Title_Vornholt");
    EXPECT_EQ(title.GetData().pos, Point(ScreenSizeX() / 2, 120));
    EXPECT_EQ(title.GetData().size, 20);
    EXPECT_EQ(title.GetData().align, ALIGN_CENTER_ALL);

    // a name the scripts answer with a plain Text keeps the record's defaults
    TextLabel later("later_text");
    EXPECT_EQ(later.GetData().text, "");
    EXPECT_EQ(later.GetData().size, 5);
    EXPECT_EQ(later.GetData().align, ALIGN_LEFT);
    EXPECT_EQ(later.GetData().width, INT_MAX);
    EXPECT_EQ(later.GetData().pos, Point(0, 0));

    // a refresh finds the new definition; both handles of a name share the record
    Run("local old = GetTextData\n"
        "function GetTextData(name)\n"
        "  if name == 'later_text' then local t = Text('Later', Point(7, 8), 14) t.width = 99 return t end\n"
        "  return old(name)\n"
        "end");
    TextLabel again("later_text");
    EXPECT_EQ(again.GetData().size, 5);
    ReloadLayoutData();
    EXPECT_EQ(later.GetData().text, "Later");
    EXPECT_EQ(again.GetData().pos, Point(7, 8));
    EXPECT_EQ(again.GetData().width, 99);
    EXPECT_EQ(&later.GetData(), &again.GetData());

    // a script that fails leaves the record as it was, with the error pending
    Run("function GetTextData(name) error('no texts') end");
    ReloadLayoutData();
    EXPECT_EQ(later.GetData().text, "Later");
    EXPECT_NE(GetLastLuaError().find("GetTextData"), std::string::npos);
}

TEST_F(LayoutDataTest, HandlesKeptOverAReleaseOfTheResourcesReadTheirNameAgain)
{
    // Screens keep handles in members; the resources are released under them (at shutdown, and
    // between runs of the scripts). A kept handle must never point at a freed record.
    Run("function GetBox(name) return Rect2D(1, 2, 3, 4) end\n"
        "function GetTextData(name) return Text('One', Point(1, 1), 7) end");
    TextLabel keptLabel("kept_text");
    LayoutBox keptBox("kept_box");
    EXPECT_EQ(keptLabel.GetData().text, "One");
    EXPECT_EQ(keptBox.GetRect(), Rect2D(1, 2, 3, 4));

    ResourceControl::ReleaseAll();
    EXPECT_EQ(keptLabel.GetData().text, "One");
    EXPECT_EQ(keptBox.GetRect(), Rect2D(1, 2, 3, 4));

    // the next handle of the name reads the scripts of now, and the kept handle sees it too
    Run("function GetBox(name) return Rect2D(5, 6, 7, 8) end\n"
        "function GetTextData(name) return Text('Two', Point(2, 2), 9) end");
    TextLabel other("other_text");  // made first, so a freed record's memory would go to it
    LayoutBox otherBox("other_box");
    TextLabel label("kept_text");
    LayoutBox box("kept_box");
    EXPECT_EQ(label.GetData().text, "Two");
    EXPECT_EQ(&label.GetData(), &keptLabel.GetData());
    EXPECT_EQ(keptLabel.GetData().size, 9);
    EXPECT_EQ(&box.Get(), &keptBox.Get());
    EXPECT_EQ(keptBox.GetRect(), Rect2D(5, 6, 7, 8));
    EXPECT_EQ(other.GetData().text, "Two");

    // a released placement whose script now fails starts from the defaults, as a new one would
    ResourceControl::ReleaseAll();
    Run("function GetTextData(name) error('no texts') end");
    EXPECT_EQ(TextLabel("kept_text").GetData().text, "");
    EXPECT_EQ(keptLabel.GetData().size, 5);
    ClearLastLuaError();
}

TEST_F(LayoutDataTest, ImageLocationsAndPatternsComeFromTheScripts)
{
    ResourceControl::Init();  // reads the patterns (no archive images are needed for that)
    EXPECT_TRUE(ResourceControl::MatchesOutlinePattern("img/units/aliens/beetle.png"));
    EXPECT_FALSE(ResourceControl::MatchesOutlinePattern("img/units/player/mech_punch.png"));
    EXPECT_TRUE(ResourceControl::MatchesGrayPattern("img/combat/icons/icon_power.png"));
    EXPECT_FALSE(ResourceControl::MatchesGrayPattern("x/img/combat/icons/icon_power.png"));  // whole names only

    ImageData frame;
    frame.name = "ui/frame.png";
    UpdateImageLocation(frame);
    EXPECT_EQ(frame.location, Point(20, 20));
    Run("function GetImageLoc(name) error('gone') end");
    UpdateImageLocation(frame);
    EXPECT_EQ(frame.location, Point(-2147483647, -2147483647));
}

TEST_F(LayoutDataTest, SamplePalettesMatchTheGeneratedUnitArt)
{
    PaletteSet& palettes = ResourceControl::GetPalettes();
    EXPECT_EQ(palettes.GetPaletteCount(), 3);
    EXPECT_EQ(GetMechColorsInTexture(), 3);
    EXPECT_EQ(palettes.GetPaletteModeCount(), 2);
    EXPECT_TRUE(palettes.LookupTablesValid());
    const std::vector<artgen::Rgba>& base = artgen::BasePalette();
    for (size_t slot = 0; slot < base.size(); ++slot) {
        GL_Color c = palettes.GetPaletteColor(static_cast<int>(slot), 0);
        EXPECT_EQ(c.r, base[slot].r) << slot;
        EXPECT_EQ(c.g, base[slot].g) << slot;
        EXPECT_EQ(c.b, base[slot].b) << slot;
    }
    // "High contrast": dark takes the same palette's black, highlight turns white
    uint32_t dark = PackPaletteColor(GL_Color(base[2].r, base[2].g, base[2].b));
    EXPECT_EQ(palettes.RecolorPixel(dark, 1, 1), PackPaletteColor(palettes.GetPaletteColor(4, 1)));
    uint32_t highlight = PackPaletteColor(GL_Color(base[6].r, base[6].g, base[6].b));
    EXPECT_EQ(palettes.RecolorPixel(highlight, 1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(palettes.RecolorPixel(highlight, 0, 1), PackPaletteColor(GL_Color(120, 220, 250)));
    EXPECT_EQ(RecolorPixel(highlight, 0, 1), PackPaletteColor(GL_Color(120, 220, 250)));
    EXPECT_EQ(GetPaletteColor(6, 1).b, 250);
    EXPECT_EQ(GetLastLuaError(), "");
}
}  // namespace
