#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "Utilities/FontControl.h"
#include "Utilities/ResourceArchive.h"
#include "engine/ui/TextTestSupport.h"
#include "game/units/ActiveLua.h"
#include "tools/fontgen/lib/FontFileWriter.h"
#include "tools/respack/ResourcePacker.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"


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

// Four letters on two pages (one compressed each way), with outline glyphs.
fontgen::Bytes TwoPageBitmapFont()
{
    fontgen::FontFileSpec fontFile;
    fontFile.size = 16;
    fontFile.yOffset = 2;
    fontFile.outlineLayers = 1;
    const uint32_t codes[] = {'@', 'A', 'B', 'C'};
    for (int i = 0; i < 4; ++i) {
        fontgen::GlyphRecord g;
        g.code = codes[i];
        g.texture = i % 2;
        g.x = 1 + 10 * (i / 2);
        g.y = 2;
        g.width = 6;
        g.height = 9;
        g.yOffset = i - 1;
        g.xOffset = 64 * i;
        g.advanceFix = 32;
        fontFile.glyphs.push_back(g);
        g.width += 2;
        g.height += 2;
        fontFile.outlineGlyphs.push_back(g);
    }
    fontgen::Bytes first(32 * 16), second(32 * 16);
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = static_cast<uint8_t>(i * 7);
        second[i] = static_cast<uint8_t>(255 - i * 3);
    }
    fontFile.textures = {fontgen::WriteTex(first, 32, 16, fontgen::TexCompression::LZ10),
                         fontgen::WriteTex(second, 32, 16, fontgen::TexCompression::LZ11)};
    return fontgen::WriteFont(fontFile);
}

void ExpectSameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].page, b[i].page) << i;
        EXPECT_EQ(a[i].bearingX, b[i].bearingX) << i;
        EXPECT_EQ(a[i].bearingY, b[i].bearingY) << i;
        EXPECT_EQ(a[i].advance, b[i].advance) << i;
        EXPECT_EQ(std::memcmp(a[i].vertices, b[i].vertices, sizeof(a[i].vertices)), 0) << i;
    }
}

// Everything a text is measured and drawn with.
void ExpectSameFont(const Font& a, const Font& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.yOffset, b.yOffset);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.glyphMap, b.glyphMap);
    EXPECT_EQ(a.missing, b.missing);
    EXPECT_EQ(a.advances, b.advances);
    ExpectSameQuads(a.glyphs, b.glyphs);
    ExpectSameQuads(a.outlineGlyphs, b.outlineGlyphs);
    ASSERT_EQ(a.textures.size(), b.textures.size());
    for (size_t i = 0; i < a.textures.size(); ++i) {
        EXPECT_EQ(a.textures[i].width, b.textures[i].width) << i;
        EXPECT_EQ(a.textures[i].height, b.textures[i].height) << i;
        EXPECT_EQ(a.textures[i].bytes, b.textures[i].bytes) << i;
    }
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
        ResetResourceArchivePath();
        currentLanguage = 1;
        text_test::CloseScripts();
    }
    // Writes an archive of the entries that the readers then open; its path.
    std::string UseArchive(const std::vector<respack::PackEntry>& entries, const std::string& path = "")
    {
        std::string file = path.empty() ? test_support::Home() + "/fonts_" + std::to_string(archives++) + ".dat" : path;
        EXPECT_TRUE(test_support::WriteWholeFile(file, respack::BuildArchive(entries)));
        SetResourceArchivePath(file);
        return file;
    }
    int archives = 0;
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
// The archive's bitmap fonts are only noted when they are handed over (at the start, or at a
// language switch): the first text that asks for one reads it, and it is then the very font that
// a direct load of the file makes.
TEST_F(FontControlTest, AnArchivedBitmapFontIsReadOnItsFirstUseAsADirectLoadReadsIt)
{
    const fontgen::Bytes bytes = TwoPageBitmapFont();
    const std::string file(bytes.begin(), bytes.end());
    struct Case {
        const char* name;
        int language;
        int id;
    } cases[] = {{"fonts/zh-Hans/black_12.font", 2, 102},
                 {"fonts/jp/NotoSans_16.font", 10, 205},
                 {"fonts/ar/NotoSans_Warning.font", 17, 610}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentLanguage = c.language;
        FontControl::Reset();
        test_support::LogCapture logged;
        FontControl::LoadFonts(c.name, file.data(), static_cast<uint32_t>(file.size()), 1.0f);
        const Font direct = FontControl::GetFont(c.id, 1);
        const int directBytes = s_FontTextureMemoryUsage;
        ASSERT_EQ(direct.textures.size(), 2u);
        ASSERT_FALSE(direct.glyphs.empty());

        FontControl::Reset();
        UseArchive({{"img/before.png", "x"}, {c.name, file}});
        ASSERT_TRUE(LoadFontResource("fonts/"));
        EXPECT_TRUE(FontControl::HasFont(c.id));
        EXPECT_TRUE(IsFontWaitingForUse(c.id));
        EXPECT_EQ(s_FontTextureMemoryUsage, 0);
        const Font& used = FontControl::GetFont(c.id, 1);
        EXPECT_FALSE(IsFontWaitingForUse(c.id));
        // Its pages are made as texts draw from them: 'B' lies on the first, 'A' and 'C' on the
        // second; measuring makes none.
        EXPECT_EQ(used.PagesToMake(), 2);
        EXPECT_GT(GetTextSize(used, kNoWrap, c.id, "BAC").x, 0.0f);
        EXPECT_EQ(s_FontTextureMemoryUsage, 0);
        EXPECT_EQ(BuildTextGeometry(used, 0, 0, kNoWrap, c.id, 1.0f, "B").batches.size(), 1u);
        EXPECT_EQ(used.PagesToMake(), 1);
        EXPECT_EQ(s_FontTextureMemoryUsage, direct.textures[0].bytes);
        EXPECT_EQ(BuildTextGeometry(used, 0, 0, kNoWrap, c.id, 1.0f, "BAC").batches.size(), 2u);
        EXPECT_EQ(used.PagesToMake(), 0);
        ExpectSameFont(used, direct);
        EXPECT_EQ(s_FontTextureMemoryUsage, directBytes);
        EXPECT_EQ(logged.Take().find("Error"), std::string::npos);
    }
}

// A page that cannot be made when a text first draws from it: its pixels do not decode (they
// passed the start's check, which reads none), or the archive it is read again from is gone.
// Logged, nothing of it drawn, and from the next lookup the font is as empty as a load at once of
// a damaged file leaves it; texts in it still lay out.
TEST_F(FontControlTest, APageThatCannotBeMadeAtItsFirstDrawIsLoggedAndItsFontEmptied)
{
    const fontgen::Bytes sound = TwoPageBitmapFont();
    fontgen::Bytes damaged = sound;
    auto be32 = [&](size_t at) {
        return static_cast<size_t>(damaged[at]) << 24 | static_cast<size_t>(damaged[at + 1]) << 16 |
               static_cast<size_t>(damaged[at + 2]) << 8 | damaged[at + 3];
    };
    // The second page's stream: every flag bit a reference, the first reaching before the output.
    const size_t page = be32(be32(16) + 12);
    const size_t pixels = page + be32(page + 16);
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(pixels + 4),
              damaged.begin() + static_cast<std::ptrdiff_t>(pixels + be32(page + 20)), 0xFF);
    const std::string name = "fonts/ko/NotoSans_12.font";
    test_support::LogCapture logged;
    const std::string damagedFile(damaged.begin(), damaged.end());
    FontControl::LoadFonts(name, damagedFile.data(), static_cast<uint32_t>(damagedFile.size()), 1.0f);
    const std::string atOnce = logged.Take();
    const Font empty = FontControl::GetFont(302, 1);
    EXPECT_TRUE(empty.IsEmpty());

    struct Case {
        const char* what;
        const fontgen::Bytes& file;
        bool archiveGone;
        std::string fault;
    } cases[] = {
        {"pixels that do not decode", damaged, false,
         "Error uncompressing texture\nError loading texture for font " + name + "\n"},
        {"an archive gone", sound, true,
         "Error: font " + name + " could not be read again from the resource file; texts in it stay blank\n"},
    };
    EXPECT_NE(atOnce.find(cases[0].fault), std::string::npos) << atOnce;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontControl::Reset();
        const std::string path = UseArchive({{name, std::string(c.file.begin(), c.file.end())}});
        ASSERT_TRUE(LoadFontResource("fonts/"));
        const Font& used = FontControl::GetFont(302, 1);
        EXPECT_EQ(BuildTextGeometry(used, 0, 0, kNoWrap, 302, 1.0f, "B").batches.size(), 1u);
        EXPECT_EQ(logged.Take().find("Error"), std::string::npos);
        if (c.archiveGone)
            std::remove(path.c_str());
        const TextGeometry drawn = BuildTextGeometry(used, 0, 0, kNoWrap, 302, 1.0f, "BAC");
        const std::string log = logged.Take();
        EXPECT_NE(log.find(c.fault), std::string::npos) << log;
        ASSERT_EQ(drawn.batches.size(), 1u);
        EXPECT_EQ(drawn.batches[0].page, 0);
        const Font& after = FontControl::GetFont(302, 1);
        ExpectSameFont(after, empty);
        EXPECT_EQ(s_FontTextureMemoryUsage, 0);
        EXPECT_TRUE(BuildTextGeometry(after, 0, 0, kNoWrap, 302, 1.0f, "BAC").batches.empty());
        EXPECT_GT(GetTextSize(after, kNoWrap, 302, "BAC").y, 0.0f);
        EXPECT_EQ(logged.Take(), "");
    }
}

// The sample's fonts: an English start notes sizes 12 and 16 of every other script and reads
// none of them; a switch to Chinese notes its every size and reads only the one a text asks for.
TEST_F(FontControlTest, AStartReadsNoOtherScriptsFontAndASwitchReadsOnlyWhatATextAsksFor)
{
    test_support::LogCapture logged;
    for (const char* folder : {"fonts/zh-Hans/", "fonts/jp", "fonts/ko/", "fonts/zh-Hant", "fonts/th/", "fonts/ar/"})
        ASSERT_TRUE(LoadFontResource(folder));
    logged.Take();
    for (int block = 100; block <= 600; block += 100) {
        EXPECT_TRUE(IsFontWaitingForUse(block + 2)) << block;
        EXPECT_TRUE(IsFontWaitingForUse(block + 5)) << block;
        EXPECT_FALSE(FontControl::HasFont(block + 9)) << block;
    }
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);

    FontControl::preloadDone = true;
    currentLanguage = 2;
    FontControl::SwitchLanguageFonts();
    EXPECT_EQ(logged.Take().find("Error"), std::string::npos);
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_TRUE(IsFontWaitingForUse(100 + slot)) << slot;
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
    const Font& large = FontControl::GetFont(109);  // slot "24"
    EXPECT_FALSE(IsFontWaitingForUse(109));
    EXPECT_FALSE(large.glyphs.empty());
    ASSERT_FALSE(large.textures.empty());
    int bytes = 0;
    for (const FontTexture& t : large.textures)
        bytes += t.bytes;
    EXPECT_EQ(s_FontTextureMemoryUsage, bytes);
    EXPECT_EQ(large.language, 2);
    EXPECT_FLOAT_EQ(large.yOffset, 2.0f);
    for (int id : {100, 102, 105, 111, 202, 205})
        EXPECT_TRUE(IsFontWaitingForUse(id)) << id;
}

// A noted font is read from where it was noted; an archive replaced since is searched by name,
// and one that is gone leaves the font blank with one message. A file whose header is already
// damaged is read (and reported) at once, as before.
TEST_F(FontControlTest, ANotedFontFollowsItsArchiveOrStaysBlank)
{
    const fontgen::Bytes bytes = TwoPageBitmapFont();
    const std::string file(bytes.begin(), bytes.end());
    const std::string name = "fonts/jp/NotoSans_12.font";
    enum class Then { Kept, Rewritten, Removed };
    struct Case {
        const char* what;
        Then then;
        bool drawn;
        const char* message;
    } cases[] = {
        {"kept", Then::Kept, true, ""},
        {"rewritten with an entry before it", Then::Rewritten, true, ""},
        {"removed", Then::Removed, false, "Error: font fonts/jp/NotoSans_12.font could not be read again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontControl::Reset();
        const std::string path = UseArchive({{name, file}});
        test_support::LogCapture logged;
        ASSERT_TRUE(LoadFontResource("fonts/"));
        logged.Take();
        ASSERT_TRUE(IsFontWaitingForUse(202));
        if (c.then == Then::Rewritten)
            UseArchive({{"fonts/jp/NotoSans_8.font", std::string(300, 'z')}, {"img/x.png", "x"}, {name, file}}, path);
        if (c.then == Then::Removed)
            std::remove(path.c_str());
        const Font& font = FontControl::GetFont(202, 1);
        std::string log = logged.Take();
        EXPECT_FALSE(IsFontWaitingForUse(202));
        EXPECT_EQ(font.textures.size(), c.drawn ? 2u : 0u);
        EXPECT_EQ(font.glyphs.empty(), !c.drawn);
        if (*c.message)
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        // Asked again, the font is as it was: nothing is read or reported twice.
        FontControl::GetFont(202, 1);
        EXPECT_EQ(logged.Take(), "");
    }

    FontControl::Reset();
    UseArchive({{name, std::string(64, 'J')}});
    test_support::LogCapture logged;
    ASSERT_TRUE(LoadFontResource("fonts/"));
    EXPECT_NE(logged.Take().find("FNT signature not found\n"), std::string::npos);
    EXPECT_FALSE(IsFontWaitingForUse(202));
    EXPECT_TRUE(FontControl::GetFont(202, 1).IsEmpty());
}

// The preload only notes the built-in fonts: nothing is rasterised for a font no text asks for,
// and the first text that asks for one gets the very font a load at once makes. A file FreeType
// cannot open is reported with the start, and its ids draw with font 12.
TEST_F(FontControlTest, BuiltInFontsOfThePreloadAreRasterisedAtTheirFirstTextAsAtOnce)
{
    static const std::string face = ReadFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string junk(2048, '\x5A');
    const char* const files[] = {"fonts/PellFont11Bold.ttf", "fonts/PellFont8.ttf", "fonts/Pell15.ttf"};
    const int ids[] = {12, 18, 20, 9, 15};
    for (const char* file : files)
        LoadBuiltIn(file);
    std::map<int, Font> atOnce;
    std::map<int, int> bytesOf;
    for (int id : ids) {
        atOnce[id] = FontControl::GetFont(id, 1);
        ASSERT_FALSE(atOnce[id].glyphs.empty()) << id;
        ASSERT_FALSE(atOnce[id].textures.empty()) << id;
        for (const FontTexture& texture : atOnce[id].textures)
            bytesOf[id] += texture.bytes;
    }
    const int bytes = s_FontTextureMemoryUsage;

    FontControl::Reset();
    test_support::LogCapture logged;
    BeginFontBatch();
    for (const char* file : files)
        HandFontToRegistry(file, face.data(), static_cast<uint32_t>(face.size()), 1.0f, "", ResourceEntryHeader());
    HandFontToRegistry("fonts/PellFont12.ttf", junk.data(), static_cast<uint32_t>(junk.size()), 1.0f, "",
                       ResourceEntryHeader());
    FinishFontBatch();
    std::string log = logged.Take();
    EXPECT_NE(log.find("FT_New_Face failed (there is probably a problem with your font file) fonts/PellFont12.ttf"),
              std::string::npos)
        << log;
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
    for (int id : ids) {
        ASSERT_TRUE(FontControl::HasFont(id)) << id;
        EXPECT_TRUE(IsFontWaitingForUse(id)) << id;
    }
    // The language mapping reads the size of a font not rasterised yet: Chinese takes slot "24".
    currentLanguage = 2;
    const Font* mapped = &FontControl::GetFont(18);
    EXPECT_EQ(mapped, &FontControl::GetFont(109));
    currentLanguage = 1;
    EXPECT_TRUE(IsFontWaitingForUse(18));
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);

    ExpectSameFont(FontControl::GetFont(18, 1), atOnce[18]);
    EXPECT_FALSE(IsFontWaitingForUse(18));
    EXPECT_TRUE(IsFontWaitingForUse(20));
    EXPECT_EQ(s_FontTextureMemoryUsage, bytesOf[18]);
    for (int id : ids) {
        SCOPED_TRACE(id);
        ExpectSameFont(FontControl::GetFont(id, 1), atOnce[id]);
    }
    EXPECT_EQ(s_FontTextureMemoryUsage, bytes);

    // The damaged face's id draws with font 12; the log has nothing more to say about it.
    EXPECT_EQ(&FontControl::GetFont(16, 1), &FontControl::GetFont(12, 1));
    EXPECT_GT(GetTextSize(FontControl::GetFont(16, 1), 100, 16, "Grid 7").x, 0.0f);
    EXPECT_EQ(logged.Take().find("Error"), std::string::npos);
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

// Each language's row: its bitmap block, its character set, whether its lines keep the CJK
// start and end rules, and whether its longer words step the styles down (the sample's font
// script takes a point off sizes over 12 for them: TooltipTitle 16 answers 15).
TEST(FontControlCharSetTest, EachLanguageAnswersItsBlockCharactersLineRulesAndStyles)
{
    text_test::CloseScripts();
    ASSERT_FALSE(g_ActiveLua.Init());
    FontControl::LoadFontScript();
    struct Case {
        int language;
        int block;
        const CharSet* chars;
        bool lineRules;
        int titleOffset;
    };
    const Case cases[] = {
        {1, 0, &LatinCharSet(), false, 4},       {2, 100, &ChineseCharSet(), true, 4},
        {6, 0, &LatinCharSet(), false, 3},       {8, 0, &LatinCharSet(), false, 3},
        {10, 200, &JapaneseCharSet(), true, 4},  {11, 300, &KoreanCharSet(), true, 4},
        {12, 400, &ChineseTraditionalCharSet(), true, 4}, {14, 0, &LatinCharSet(), false, 3},
        {15, 500, &ThaiCharSet(), false, 4},     {17, 600, &ArabicCharSet(), false, 4},
        {99, 0, &LatinCharSet(), false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(GetLanguageFontBlock(c.language), c.block);
        EXPECT_EQ(&GetCharSetForLanguage(c.language), c.chars);
        EXPECT_FALSE(c.chars->empty());
        EXPECT_EQ(!ForbiddenStartSet(c.language).empty(), c.lineRules);
        EXPECT_EQ(!ForbiddenEndSet(c.language).empty(), c.lineRules);
        FontControl::GetFontStyle(c.language, "TooltipTitle");
        EXPECT_EQ(FontControl::GetFontStyleSizeOffset(c.language, "TooltipTitle"), c.titleOffset);
    }
    // The two Chinese scripts keep rules of their own.
    EXPECT_NE(&ForbiddenStartSet(2), &ForbiddenStartSet(12));
    EXPECT_NE(&ForbiddenEndSet(10), &ForbiddenEndSet(11));
    FontControl::ClearStyleCache();
    text_test::CloseScripts();
}
}  // namespace
