#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Utilities/FontControl.h"
#include "Utilities/ResourceArchive.h"
#include "engine/ui/TextTestSupport.h"
#include "game/units/ActiveLua.h"
#include "tools/fontgen/lib/FontFileWriter.h"
#include "support/LogCapture.h"


namespace {
std::string ReadFace(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

fontgen::Bytes SmallBitmapFont()
{
    fontgen::FontFileSpec fontFile;
    fontFile.size = 12;
    fontgen::GlyphRecord g;
    g.code = '@';
    g.width = 6;
    g.height = 8;
    fontFile.glyphs = {g};
    fontFile.textures = {fontgen::WriteTex(fontgen::Bytes(16 * 16, 0x80), 16, 16, fontgen::TexCompression::LZ11)};
    return fontgen::WriteFont(fontFile);
}

class FontControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLanguage = 1;
        ASSERT_TRUE(text_test::InitScripts());
    }
    void TearDown() override
    {
        currentLanguage = 1;
        text_test::CloseScripts();
    }
    void LoadBuiltIn(const char* name)
    {
        static const std::string face = ReadFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        test_support::LogCapture logged;
        FontControl::LoadFonts(name, face.data(), static_cast<uint32_t>(face.size()), 1.0f);
        logged.Take();
    }
    void LoadBitmap(const std::string& name)
    {
        fontgen::Bytes bytes = SmallBitmapFont();
        test_support::LogCapture logged;
        FontControl::LoadFonts(name, reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                               1.0f);
        logged.Take();
    }
    const Font* Get(int id, int language = 0) { return &FontControl::GetFont(id, language); }
};

TEST_F(FontControlTest, FontIdsMapToTheCurrentLanguagesFonts)
{
    LoadBuiltIn("fonts/PellFont11Bold.ttf");
    for (int id : {12, 18, 20})
        EXPECT_TRUE(FontControl::HasFont(id)) << id;
    EXPECT_FLOAT_EQ(FontControl::GetFont(18).size, 24.0f);
    EXPECT_FLOAT_EQ(FontControl::GetFont(20).size, 36.0f);
    // Fixed aliases ignore the language.
    EXPECT_EQ(Get(700, 2), Get(18, 1));
    EXPECT_EQ(Get(701), Get(12));
    // An id that was never loaded draws with font 12 in English ...
    EXPECT_EQ(Get(14), Get(12));
    // ... and in Chinese with the slot of its size (12 assumed).
    currentLanguage = 17;
    LoadBitmap("fonts/ar/NotoSans_24.font");
    currentLanguage = 10;
    LoadBitmap("fonts/jp/NotoSans_12.font");
    currentLanguage = 2;
    for (const char* slot : {"12", "24", "Small"})
        LoadBitmap(std::string("fonts/zh-Hans/black_") + slot + ".font");
    ASSERT_TRUE(FontControl::HasFont(102) && FontControl::HasFont(109) && FontControl::HasFont(111));
    EXPECT_EQ(Get(14), Get(102));
    EXPECT_EQ(Get(18), Get(109));   // size 24 -> slot "24"
    EXPECT_EQ(Get(5), Get(111));    // "Small"
    EXPECT_EQ(Get(100), Get(100, 1));
    EXPECT_EQ(Get(18, 17), Get(609));
    // The language menu draws every language's name with the plain ids.
    FontControl::nativeFontSwitch = true;
    EXPECT_EQ(Get(12, 2), Get(12, 1));
    FontControl::nativeFontSwitch = false;
    EXPECT_EQ(Get(12, 10), Get(202));
}

TEST_F(FontControlTest, BitmapFontsLoadByLanguageAndSlot)
{
    // Sizes 12 and 16 of every script always load; the others only for the current language.
    LoadBitmap("fonts/zh-Hans/black_12.font");
    LoadBitmap("fonts/zh-Hans/black_13.font");
    LoadBitmap("fonts/ar/NotoSans_24.font");
    LoadBitmap("fonts/jp/NotoSans_16.font");
    EXPECT_TRUE(FontControl::HasFont(102));
    EXPECT_FALSE(FontControl::HasFont(103));
    EXPECT_FALSE(FontControl::HasFont(609));
    EXPECT_TRUE(FontControl::HasFont(205));
    EXPECT_EQ(FontControl::GetFont(102).language, 2);
    EXPECT_FLOAT_EQ(FontControl::GetFont(102).yOffset, 0.0f);
    EXPECT_FLOAT_EQ(FontControl::GetFont(205).yOffset, 1.0f);
    EXPECT_EQ(FontControl::GetFont(102).textures.size(), 1u);

    currentLanguage = 17;
    LoadBitmap("fonts/ar/NotoSans_24.font");
    LoadBitmap("fonts/ar/NotoSans_8.font");
    // Double-scale files are not used at scale 1; the Warning slot loads either way.
    LoadBitmap("fonts/ar/NotoSans_10_2x.font");
    LoadBitmap("fonts/ar/NotoSans_Warning_2x.font");
    EXPECT_TRUE(FontControl::HasFont(609));
    EXPECT_FLOAT_EQ(FontControl::GetFont(609).yOffset, -3.0f);
    EXPECT_TRUE(FontControl::HasFont(600));
    EXPECT_FALSE(FontControl::HasFont(601));
    EXPECT_TRUE(FontControl::HasFont(610));

    // A language switch drops every slot of other sizes but 12 and 16.
    FontControl::preloadDone = true;
    currentLanguage = 1;
    test_support::LogCapture logged;
    FontControl::SwitchLanguageFonts();
    EXPECT_EQ(logged.Take(), "Fonts memory usage: 0 MB\n");
    EXPECT_TRUE(FontControl::HasFont(102));
    EXPECT_TRUE(FontControl::HasFont(205));
    EXPECT_FALSE(FontControl::HasFont(609));
    EXPECT_FALSE(FontControl::HasFont(600));
}

TEST_F(FontControlTest, StylesComeFromTheScriptAndAreCached)
{
    ASSERT_EQ(luaL_dostring(g_ActiveLua.GetState(), R"(
        calls = {}
        function GetFontStyle(name, large, extended)
            table.insert(calls, name .. "/" .. tostring(large) .. "/" .. tostring(extended))
            if name == "Big" then return StyleInfo("classic", 18) end
            if name == "Zero" then return StyleInfo("classic", 0) end
            if name == "Broken" then error("no style") end
            if name == "Number" then return 5 end
            if name == "Face" then return StyleInfo("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 25) end
            return StyleInfo("classic", 12)
        end
        if StyleInfo == nil then StyleInfo = function(f, s) return { face = f, size = s } end end
    )"),
              0);
    EXPECT_EQ(FontControl::GetFontStyle(0, "HangarNames"), 15);
    EXPECT_EQ(FontControl::GetFontStyle(0, "Big"), 18);
    EXPECT_EQ(FontControl::GetFontStyle(0, "Big"), 18);
    EXPECT_EQ(FontControl::GetFontStyle(0, "Zero"), 12);
    test_support::LogCapture logged;
    EXPECT_EQ(FontControl::GetFontStyle(0, "Broken"), 12);
    logged.Take();
    g_ActiveLua.ClearLastError();
    // An answer of the wrong kind fails the call as an error would: classic 12, and the modder
    // sees which function answered it.
    EXPECT_EQ(FontControl::GetFontStyle(0, "Number"), 12);
    EXPECT_NE(g_ActiveLua.GetLastError().find("function GetFontStyle"), std::string::npos)
        << g_ActiveLua.GetLastError();
    g_ActiveLua.ClearLastError();
    // Polish, Russian and Swedish ask for the extended variant under their own key.
    EXPECT_EQ(FontControl::GetFontStyleSizeOffset(6, "Big"), 0);
    EXPECT_EQ(FontControl::GetFontStyle(6, "Big"), 18);
    EXPECT_EQ(FontControl::GetFontStyleSizeOffset(6, "Big"), 6);
    // A face file is loaded on demand into ids 30..44; its size is clamped to 10..19.
    logged.Take();
    EXPECT_EQ(FontControl::GetFontStyle(0, "Face"), 30 + 19 - 10);
    logged.Take();
    EXPECT_FLOAT_EQ(FontControl::GetFont(39).size, 19.0f);
    EXPECT_TRUE(FontControl::GetFont(39).outlineGlyphs.empty());
    lua_getglobal(g_ActiveLua.GetState(), "calls");
    EXPECT_EQ(lua_objlen(g_ActiveLua.GetState(), -1), 6u);  // HangarNames asks nothing, Big once per key
    lua_rawgeti(g_ActiveLua.GetState(), -1, 5);
    EXPECT_STREQ(lua_tostring(g_ActiveLua.GetState(), -1), "Big/0/true");
    lua_pop(g_ActiveLua.GetState(), 2);
    // Loading the font script empties the cache.
    FontControl::ClearStyleCache();
    EXPECT_EQ(FontControl::GetFontStyleSizeOffset(6, "Big"), 0);
}

TEST_F(FontControlTest, FacesStopBeforeTheBitmapFontsAndAMissingFaceIsReportedOnce)
{
    static const std::string face = ReadFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    LoadBitmap("fonts/zh-Hans/black_12.font");
    ASSERT_EQ(FontControl::GetFont(102).language, 2);
    test_support::LogCapture logged;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(FontControl::LoadFonts("faces/" + std::to_string(k) + ".ttf", face.data(),
                                         static_cast<uint32_t>(face.size()), 1.0f),
                  30 + 15 * k);
    EXPECT_EQ(logged.Take().find("Error"), std::string::npos);
    // A fifth face would take ids 90..104: it is refused, and the Chinese font keeps its id.
    ASSERT_EQ(luaL_dostring(g_ActiveLua.GetState(), R"(
        if StyleInfo == nil then StyleInfo = function(f, s) return { face = f, size = s } end end
        function GetFontStyle(name)
            if name == "Fifth" then return StyleInfo("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 14) end
            if name == "Gone" or name == "AlsoGone" then return StyleInfo("fonts/no-such-face.ttf", 14) end
            return StyleInfo("classic", 12)
        end
    )"),
              0);
    logged.Take();
    EXPECT_EQ(FontControl::GetFontStyle(0, "Fifth"), 4);
    EXPECT_EQ(FontControl::GetFontStyle(0, "Fifth"), 4);
    std::string log = logged.Take();
    EXPECT_NE(log.find("Error: no font ids left for face /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Error", log.find("Error") + 1), std::string::npos) << log;
    EXPECT_FALSE(FontControl::HasFont(90));
    EXPECT_EQ(FontControl::GetFont(102).language, 2);
    EXPECT_EQ(FontControl::GetFont(102).textures.size(), 1u);

    // A face file that is not there is reported at its first lookup, not at every one.
    logged.Take();
    for (const char* style : {"Gone", "Gone", "AlsoGone"})
        EXPECT_EQ(FontControl::GetFontStyle(0, style), 4) << style;
    EXPECT_EQ(logged.Take(), "Failed to load font fonts/no-such-face.ttf\n");
    // Running the font script again tries it once more.
    FontControl::ClearStyleCache();
    logged.Take();
    FontControl::GetFontStyle(0, "Gone");
    EXPECT_EQ(logged.Take(), "Failed to load font fonts/no-such-face.ttf\n");
}

TEST_F(FontControlTest, SizeLaddersStepAndFit)
{
    struct {
        int id, steps, result;
    } steps[] = {{20, 1, 20}, {14, 1, 5}, {13, -1, 16}, {5, -3, 5}, {12, 2, 13}, {35, 20, 44}, {35, -9, 30}, {100, 5, 100}};
    for (auto s : steps)
        EXPECT_EQ(StepFontSize(s.id, s.steps), s.result) << s.id << " " << s.steps;

    for (const char* name : {"fonts/c&c.ttf", "fonts/PellFont8.ttf", "fonts/PellFont10.ttf", "fonts/PellFont11.ttf",
                             "fonts/PellFont11Bold.ttf", "fonts/PellFont12Bold.ttf", "fonts/Pell15.ttf",
                             "fonts/PellFont12.ttf"})
        LoadBuiltIn(name);
    const std::string text = "Hold the line";
    EXPECT_EQ(FitFontSize(13, text, 10000), 13);
    EXPECT_EQ(FitFontSize(13, text, 1), 5);
    EXPECT_EQ(FitFontSize(104, text, 1), 104);
    EXPECT_EQ(FitFontSize(14, text, 1), 14);  // not on the ladder
    float w13 = GetTextSize(FontControl::GetFont(13), kNoWrap, 13, text).x;
    float w5 = GetTextSize(FontControl::GetFont(5), kNoWrap, 5, text).x;
    ASSERT_GT(w13, w5);
    int fitted = FitFontSize(13, text, static_cast<int>(w13) - 1);
    EXPECT_NE(fitted, 13);
    EXPECT_LE(GetTextSize(FontControl::GetFont(fitted), kNoWrap, fitted, text).x, w13 - 1);
}
// Id 13 is filled by two files and the later one in the archive wins: while the preload hands the
// files over in its order, the earlier one is not rasterised at all; outside a preload (no order
// given) each file fills the id as it comes.
TEST_F(FontControlTest, TheSharedIdIsRasterisedOnlyForTheFileThatWins)
{
    const std::string pell13 = "fonts/Pell13.ttf";
    const std::string bold12 = "fonts/PellFont12Bold.ttf";
    struct {
        std::vector<std::string> order;
        bool filledAfterFirst;
        float finalSize;
    } cases[] = {
        {{pell13, "fonts/Pell15.ttf", bold12}, false, 12.0f},
        {{bold12, pell13}, false, 13.0f},
        {{}, true, 12.0f},  // no preload: Pell13 then PellFont12Bold, each loaded
    };
    for (const auto& c : cases) {
        FontControl::Reset();
        SetPreloadFontOrder(c.order);
        const std::string first = c.order.empty() ? pell13 : c.order.front();
        const std::string last = c.order.empty() ? bold12 : c.order.back();
        LoadBuiltIn(first.c_str());
        EXPECT_EQ(FontControl::HasFont(13), c.filledAfterFirst) << first;
        for (size_t i = 1; i < c.order.size(); ++i)
            LoadBuiltIn(c.order[i].c_str());
        if (c.order.empty())
            LoadBuiltIn(last.c_str());
        ASSERT_TRUE(FontControl::HasFont(13)) << last;
        EXPECT_FLOAT_EQ(FontControl::GetFont(13).size, c.finalSize) << last;
    }
    SetPreloadFontOrder({});
}

TEST_F(FontControlTest, DamagedFontEntriesLeaveEmptyFontsThatStillLayOut)
{
    const std::string junk(2048, '\x5A');
    fontgen::Bytes truncated = SmallBitmapFont();
    truncated.resize(40);
    test_support::LogCapture logged;
    FontControl::LoadFonts("fonts/PellFont12.ttf", junk.data(), static_cast<uint32_t>(junk.size()), 1.0f);
    FontControl::LoadFonts("fonts/jp/NotoSans_12.font", reinterpret_cast<const char*>(truncated.data()),
                           static_cast<uint32_t>(truncated.size()), 1.0f);
    FontControl::LoadFonts("fonts/ko/NotoSans_16.font", nullptr, 0, 1.0f);
    std::string log = logged.Take();
    EXPECT_NE(log.find("FT_New_Face failed"), std::string::npos) << log;
    EXPECT_NE(log.find("Character info extends past end of file (24 + 20 > 40)"), std::string::npos) << log;
    EXPECT_NE(log.find("File too small for FontFileHeader (0 < 24)"), std::string::npos) << log;
    for (int id : {16, 202, 305}) {
        ASSERT_TRUE(FontControl::HasFont(id)) << id;
        Font& font = FontControl::GetFont(id);
        EXPECT_TRUE(font.IsEmpty() || font.textures.empty()) << id;
        // Measuring and building glyphs with a broken font gives sizes, never a crash.
        TextSize size = GetTextSize(font, 100, id, "Grid 7");
        EXPECT_FLOAT_EQ(size.x, 0.0f);
        EXPECT_TRUE(BuildTextGeometry(font, 0, 0, 100, id, 1.0f, "Grid 7").batches.empty());
    }
}
TEST(FontControlCharSetTest, SetsAskedBeforeTheScriptsRunAreAskedAgainLater)
{
    text_test::CloseScripts();
    EXPECT_EQ(BaseCharSet().count('q'), 1u);
    EXPECT_EQ(LatinCharSet().count(0xE9), 0u);
    EXPECT_FALSE(CharSetsLoaded());
    ASSERT_FALSE(g_ActiveLua.Init());  // true would mean a failed script
    EXPECT_EQ(LatinCharSet().count(0xE9), 1u);
    EXPECT_TRUE(CharSetsLoaded());
    text_test::CloseScripts();
}
}  // namespace
