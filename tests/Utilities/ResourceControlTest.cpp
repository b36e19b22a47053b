#include <gtest/gtest.h>

#include <SDL.h>
#include <map>
#include <stb_image_write.h>

#include "Utilities/FontControl.h"
#include "Utilities/FreeType.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/PicturePrefetch.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Language.h"
#include "support/TestHome.h"
#include "tools/artgen/Canvas.h"
#include "tools/fontgen/lib/FontFileWriter.h"
#include "tools/respack/ResourcePacker.h"
#include "support/LogCapture.h"

namespace {
using artgen::Canvas;
using artgen::Rgba;

std::string EncodePng(const Canvas& c)
{
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, c.Width(), c.Height(), 4, c.Pixels().data(), c.Width() * 4);
    return out;
}

std::string Png(int w, int h, Rgba fill) { return EncodePng(Canvas(w, h, fill)); }

// The registry without a GL context: textures are numbered and their pixels kept for inspection.
class ResourceControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResourceControl::Reset();
        ResourceHooks& h = ResourceControl::Hooks();
        h.uploadTexture = [this](const PixelBuffer& b) {
            uploads[++nextId] = b.pixels ? *b.pixels : std::vector<uint32_t>();
            sizes[nextId] = {b.width, b.height};
            return nextId;
        };
        h.checkGLError = [] {};
        h.drawLoadingScreen = [this](int, int) { ++frames; };
        h.createCursor = [this](const std::string& name, SDL_Surface* s) {
            cursors.push_back(name + ":" + std::to_string(s->w));
        };
    }
    void TearDown() override
    {
        SetFontMaxTextureSize(0);
        ResourceControl::Reset();
        ResetResourceArchivePath();
        currentLanguage = 1;
    }

    void UseArchive(const std::vector<respack::PackEntry>& entries)
    {
        archivePath = test_support::Home() + "/res_" + std::to_string(archives++) + ".dat";
        ASSERT_TRUE(test_support::WriteWholeFile(archivePath, respack::BuildArchive(entries)));
        SetResourceArchivePath(archivePath);
    }

    bool Preload(std::string* log = nullptr)
    {
        test_support::LogCapture logged;
        bool ok = ResourceControl::Preload(nullptr);
        std::string out = logged.Take();
        if (log)
            *log = out;
        return ok;
    }

    unsigned int nextId = 0;
    std::map<unsigned int, std::vector<uint32_t>> uploads;
    std::map<unsigned int, std::pair<int, int>> sizes;
    std::vector<std::string> cursors;
    int frames = 0;
    int archives = 0;
    std::string archivePath;
};

TEST_F(ResourceControlTest, LookupsFallBackToTheAdvancedFolderThenTheNullImage)
{
    UseArchive({{"img/nullResource.png", Png(4, 4, Rgba(255, 0, 255))},
                {"img/ui/a.png", Png(3, 2, Rgba(1, 2, 3))},
                {"img/advanced/ui/a.png", Png(5, 5, Rgba(1, 2, 3))},
                {"img/advanced/ui/b.png", Png(6, 1, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    EXPECT_TRUE(ResourceControl::IsPreloadDone());

    ImageData* a = ResourceControl::GetImage("ui/a.png");
    EXPECT_EQ(a->GetWidth(), 3);
    EXPECT_EQ(a->name, "ui/a.png");
    EXPECT_EQ(ResourceControl::GetImage("ui/b.png")->GetWidth(), 6);
    EXPECT_TRUE(ResourceControl::ImageExists("ui/a.png"));
    EXPECT_FALSE(ResourceControl::ImageExists("ui/b.png"));  // no fallback folder here

    ImageData* null = ResourceControl::GetNullImage();
    EXPECT_FALSE(null->fallback);
    ImageData* missing = ResourceControl::GetImage("ui/none.png");
    EXPECT_EQ(missing, null);
    EXPECT_TRUE(missing->fallback);
    EXPECT_EQ(ResourceControl::GetTexture("ui/none.png"), null->Normal());
    // the null image was handed out for a missing name only
    EXPECT_FALSE(ResourceControl::GetImage("ui/a.png")->fallback);
}

// A picture named once follows the registry: the same record while nothing changes, the new one
// after a reload replaced it, and the archive's answer again after a reset and a new preload.
TEST_F(ResourceControlTest, ANamedPictureIsLookedUpAgainOnlyWhenTheRegistryChanged)
{
    UseArchive({{"img/nullResource.png", Png(4, 4, Rgba(255, 0, 255))}, {"img/ui/a.png", Png(3, 2, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    const ImageRef ref("ui/a.png");
    ImageData* first = ref.Get();
    EXPECT_EQ(first, ResourceControl::GetImage("ui/a.png"));
    EXPECT_EQ(first->GetWidth(), 3);
    EXPECT_EQ(ref.Get(), first);

    auto replacement = std::make_unique<ImageData>(99u, 7, 7);
    ImageData* second = replacement.get();
    ResourceControl::StoreImage("img/ui/a.png", std::move(replacement));
    EXPECT_EQ(ref.Get(), second) << "a replaced picture is looked up again";

    SetUp();  // the registry reset, the test's texture hooks back
    UseArchive({{"img/nullResource.png", Png(4, 4, Rgba(255, 0, 255))}, {"img/ui/a.png", Png(5, 1, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    EXPECT_EQ(ref.Get(), ResourceControl::GetImage("ui/a.png"));
    EXPECT_EQ(ref.Get()->GetWidth(), 5) << "the reloaded archive's picture";
    EXPECT_TRUE(ImageRef("ui/none.png").Get()->fallback) << "a missing name gives the null image";
}

// A numbered set: each member its own picture, looked up by name once until the registry changes;
// a number outside the set is asked by name each time (and may be missing).
TEST_F(ResourceControlTest, ANumberedSetLooksUpEachMemberOnce)
{
    UseArchive({{"img/nullResource.png", Png(4, 4, Rgba(255, 0, 255))},
                {"img/ui/pip1.png", Png(1, 1, Rgba(1, 2, 3))},
                {"img/ui/pip2.png", Png(2, 1, Rgba(1, 2, 3))},
                {"img/ui/pip3.png", Png(3, 1, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    const ImageRefSet pips("ui/pip", ".png", 1, 2);
    const unsigned long long before = GetImageLookups();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(pips.Get(1)->GetWidth(), 1);
        EXPECT_EQ(pips.Get(2)->GetWidth(), 2);
    }
    EXPECT_EQ(GetImageLookups() - before, 2u) << "one lookup per member";
    EXPECT_EQ(pips.Get(3)->GetWidth(), 3) << "past the set: by name";
    EXPECT_TRUE(pips.Get(0)->fallback) << "a missing number gives the null image";
    EXPECT_EQ(GetImageLookups() - before, 4u);

    auto replacement = std::make_unique<ImageData>(98u, 9, 9);
    ImageData* stored = replacement.get();
    ResourceControl::StoreImage("img/ui/pip2.png", std::move(replacement));
    EXPECT_EQ(pips.Get(2), stored) << "a replaced member is looked up again";
}

// Pictures named by key: each key looked up once however often it is drawn, again after the registry
// changed; a key without a picture gives the null image and is not asked for again either.
TEST_F(ResourceControlTest, PicturesNamedByKeyAreLookedUpOncePerKey)
{
    UseArchive({{"img/nullResource.png", Png(4, 4, Rgba(255, 0, 255))},
                {"img/icons/icon_fire_glow.png", Png(1, 1, Rgba(1, 2, 3))},
                {"img/icons/icon_smoke_glow.png", Png(2, 1, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    const ImageRefsByKey icons("icons/icon_", "_glow.png");
    const unsigned long long before = GetImageLookups();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(icons.Get("fire")->GetWidth(), 1);
        EXPECT_EQ(icons.Get("smoke")->GetWidth(), 2);
        EXPECT_TRUE(icons.Get("acid")->fallback) << "a key without a picture gives the null image";
    }
    EXPECT_EQ(GetImageLookups() - before, 3u) << "one lookup per key";

    auto replacement = std::make_unique<ImageData>(97u, 6, 6);
    ImageData* stored = replacement.get();
    ResourceControl::StoreImage("img/icons/icon_smoke_glow.png", std::move(replacement));
    EXPECT_EQ(icons.Get("smoke"), stored) << "a replaced picture is looked up again";
    EXPECT_EQ(icons.Get("fire")->GetWidth(), 1);
}

TEST_F(ResourceControlTest, AMissingImageIsLoggedOnceByName)
{
    UseArchive({{"img/nullResource.png", Png(4, 4, Rgba(255, 0, 255))}, {"img/ui/a.png", Png(3, 2, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    test_support::LogCapture logged;
    for (int frame = 0; frame < 3; ++frame) {
        ResourceControl::GetImage("ui/none.png");
        ResourceControl::GetImage("ui/a.png");
        ResourceControl::GetImage("combat/other.png");
    }
    EXPECT_EQ(logged.Take(),
              "Image not found: ui/none.png\nImage not found: combat/other.png\n");
    // A probe that expects a miss stays quiet.
    logged.Take();
    EXPECT_FALSE(ResourceControl::ImageExists("ui/probe.png"));
    EXPECT_EQ(logged.Take(), "");
}

TEST_F(ResourceControlTest, WithoutANullImageLookupsStillAnswer)
{
    UseArchive({{"img/ui/a.png", Png(3, 2, Rgba(1, 2, 3))}});
    ASSERT_TRUE(Preload());
    ImageData* missing = ResourceControl::GetImage("nothing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Normal(), nullptr);
    EXPECT_EQ(ResourceControl::GetTexture("nothing.png"), nullptr);
}

TEST_F(ResourceControlTest, LanguageSuffixesPickLocalisedArtWhenItExists)
{
    EXPECT_EQ(GetLanguageArtSuffix("French"), "_fr");
    EXPECT_EQ(GetLanguageArtSuffix("German"), "_ge");
    EXPECT_EQ(GetLanguageArtSuffix("Portuguese_Brazil"), "_pt");
    EXPECT_EQ(GetLanguageArtSuffix("Chinese_Simplified"), "_ch");
    EXPECT_EQ(GetLanguageArtSuffix("English"), "");
    EXPECT_EQ(GetLanguageArtSuffix("Thai"), "");
    EXPECT_EQ(GetLanguageArtFolder(3), "loc-fr/");
    EXPECT_EQ(GetLanguageArtFolder(1), "");
    EXPECT_EQ(GetLanguageArtFolder(99), "");

    UseArchive({{"img/ui/button_on.png", Png(2, 2, Rgba(1, 1, 1))},
                {"img/ui/button_on_fr.png", Png(3, 3, Rgba(2, 2, 2))},
                {"img/ui/button_off.png", Png(4, 4, Rgba(3, 3, 3))}});
    ASSERT_TRUE(Preload());
    currentLanguage = 3;  // French
    EXPECT_EQ(ComposeLocalizedName("ui/button", "_on", "png", true), "ui/button_on_fr.png");
    EXPECT_EQ(ComposeLocalizedName("ui/button", "_off", "png", true), "ui/button_off.png");
    EXPECT_EQ(ComposeLocalizedName("ui/button", "_on", "png", false), "ui/button_on.png");
    EXPECT_EQ(ResourceControl::GetVariantTexture("ui/button", "_on", "png", true)->width, 3);
    currentLanguage = 1;
    EXPECT_EQ(ResourceControl::GetVariantTexture("ui/button", "_on", "png", true)->width, 2);
}

TEST_F(ResourceControlTest, PreloadSortsImagesIntoTheirVariants)
{
    Canvas shape(6, 6);
    shape.FillRect(2, 2, 2, 2, Rgba(40, 200, 60));  // a green square in the middle
    Canvas island(20, 12);
    island.FillRect(3, 3, 12, 6, Rgba(90, 140, 70));
    ResourceControl::SetPatterns("img/units/aliens/.*|img/both/.*", "img/icons/.*|img/both/.*");
    UseArchive({{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                {"img/early_OL.png", Png(2, 2, Rgba(9, 9, 9))},  // before its base: stays an image of its own
                {"img/early.png", Png(2, 2, Rgba(9, 9, 9))},
                {"img/base.png", Png(4, 3, Rgba(9, 9, 9))},
                {"img/base_OL.png", Png(4, 3, Rgba(250, 250, 250))},
                {"img/icons/power.png", EncodePng(shape)},
                {"img/both/icon.png", EncodePng(shape)},
                {"img/units/aliens/bug.png", EncodePng(shape)},
                {"img/mouse/pointer.png", Png(5, 5, Rgba(255, 255, 255))},
                {"img/strategy/islands/island0.png", EncodePng(island)},
                {"img/strategy/islands/island0_OL.png", Png(20, 12, Rgba(255, 255, 255))},
                {"fonts/sample.ttf", "not an image"},
                {"scripts/ignored.lua", "not read"},
                {"img/broken.png", "this is not a PNG"}});
    std::string log;
    ASSERT_TRUE(Preload(&log));

    // outline files attach to a base that came before them, and are images themselves too
    ImageData* base = ResourceControl::GetImage("base.png");
    ASSERT_NE(base->Outline(), nullptr);
    EXPECT_EQ(base->outline.id, ResourceControl::GetImage("base_OL.png")->normal.id);
    EXPECT_EQ(ResourceControl::GetImage("early.png")->Outline(), nullptr);
    EXPECT_TRUE(ResourceControl::ImageExists("early_OL.png"));

    // gray copies: every shaded pixel becomes its green value in all channels
    ImageData* icon = ResourceControl::GetImage("icons/power.png");
    ASSERT_NE(icon->Gray(), nullptr);
    EXPECT_EQ(icon->Outline(), nullptr);
    const std::vector<uint32_t>& gray = uploads.at(icon->gray.id);
    EXPECT_EQ(gray[2 * 6 + 2], 0xFFC8C8C8u);  // green 200
    EXPECT_EQ(gray[0], 0u);

    // the outline pattern wins over the gray one; a generated outline covers the shape and its ring
    for (const char* name : {"both/icon.png", "units/aliens/bug.png"}) {
        SCOPED_TRACE(name);
        ImageData* image = ResourceControl::GetImage(name);
        ASSERT_NE(image->Outline(), nullptr);
        EXPECT_EQ(image->Gray(), nullptr);
        const std::vector<uint32_t>& ring = uploads.at(image->outline.id);
        EXPECT_EQ(ring[1 * 6 + 1], 0xFFFFFFFFu);
        EXPECT_EQ(ring[4 * 6 + 4], 0xFFFFFFFFu);
        EXPECT_EQ(ring[0], 0u);
        EXPECT_EQ(ring[5 * 6 + 5], 0u);
        EXPECT_EQ(image->OutlineCentre(), Point(3, 2));  // bounds 1..4: 1 + ceil(1.5), 1 + 3 / 2
    }

    // cursors are made and are ordinary images too
    EXPECT_EQ(cursors, std::vector<std::string>{"img/mouse/pointer.png:5"});
    EXPECT_TRUE(ResourceControl::ImageExists("mouse/pointer.png"));

    // island pictures leave an outline polygon; their "OL" picture is an ordinary image
    EXPECT_FALSE(ResourceControl::GetIslandOutline("strategy/islands/island0.png").empty());
    EXPECT_TRUE(ResourceControl::GetIslandOutline("strategy/islands/island0_OL.png").empty());
    EXPECT_TRUE(ResourceControl::GetIslandOutline("never/traced.png").empty());
    EXPECT_TRUE(ResourceControl::ImageExists("strategy/islands/island0_OL.png"));
    EXPECT_EQ(ResourceControl::GetImage("strategy/islands/island0.png")->Outline(), nullptr);

    // a picture that does not decode is skipped without a word; fonts and others are not images
    EXPECT_FALSE(ResourceControl::ImageExists("broken.png"));
    EXPECT_FALSE(ResourceControl::FindImage("fonts/sample.ttf"));
    EXPECT_EQ(ResourceControl::GetEntriesLoaded(), 14);
    EXPECT_EQ(ResourceControl::GetEntriesTotal(), 14);

    // the first image is announced once; a loading frame was drawn after the first entry
    EXPECT_NE(log.find("Testing first image img/nullResource.png\n"), std::string::npos);
    EXPECT_NE(log.find("Completed image loading...img/nullResource.png\n"), std::string::npos);
    EXPECT_EQ(log.find("Testing first image img/early"), std::string::npos);
    EXPECT_NE(log.find("Resource Preload: "), std::string::npos);
    EXPECT_GE(frames, 1);
}

// The preload hands the bitmap fonts over without reading their glyphs and pages: a start makes
// no font page for a script its texts do not use; the font is read when a text asks for it, and
// its page made when the text is drawn.
TEST_F(ResourceControlTest, ThePreloadLeavesBitmapFontsUnreadUntilATextAsksForThem)
{
    fontgen::FontFileSpec plan;
    fontgen::GlyphRecord glyph;
    glyph.code = 'A';
    glyph.width = 5;
    glyph.height = 7;
    plan.glyphs = {glyph};
    plan.textures = {fontgen::WriteTex(fontgen::Bytes(16 * 16, 0x40), 16, 16, fontgen::TexCompression::LZ11)};
    const fontgen::Bytes bytes = fontgen::WriteFont(plan);
    const std::string file(bytes.begin(), bytes.end());
    currentLanguage = 1;
    FontControl::Reset();
    UseArchive({{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                {"fonts/zh-Hans/black_12.font", file},
                {"fonts/zh-Hans/black_24.font", file},
                {"fonts/jp/NotoSans_16.font", file}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    EXPECT_NE(log.find("Fonts memory usage: 0 MB\n"), std::string::npos) << log;
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
    EXPECT_TRUE(IsFontWaitingForUse(102));
    EXPECT_TRUE(IsFontWaitingForUse(205));
    EXPECT_FALSE(FontControl::HasFont(109));  // another script's size 24 is not kept at all

    const Font& font = FontControl::GetFont(205, 1);
    ASSERT_EQ(font.textures.size(), 1u);
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);
    EXPECT_TRUE(font.ReadyPage(0));
    EXPECT_EQ(s_FontTextureMemoryUsage, 16 * 16 * 2);
    EXPECT_EQ(font.language, 10);
    EXPECT_TRUE(IsFontWaitingForUse(102));
    FontControl::Reset();
}

// Fonts of other scripts are not decoded at the start, but a damaged one is still found there:
// its parts are checked as the preload passes, and a file that fails is loaded at once, so its
// fault is logged with the start and the font stays empty; the sound ones wait for their use.
TEST_F(ResourceControlTest, ADamagedFontOfAnotherScriptIsReportedWithTheStart)
{
    fontgen::FontFileSpec plan;
    fontgen::GlyphRecord glyph;
    glyph.code = 'A';
    glyph.width = 5;
    glyph.height = 7;
    plan.glyphs = {glyph};
    plan.textures = {fontgen::WriteTex(fontgen::Bytes(16 * 16, 0x40), 16, 16, fontgen::TexCompression::LZ11)};
    const fontgen::Bytes bytes = fontgen::WriteFont(plan);
    const std::string sound(bytes.begin(), bytes.end());
    // The page claims 32767 x 32767 pixels (its offset is in the texture table after the one
    // record, at 44); the record names a texture the file lacks (its texture id is at 28).
    std::string hugePage = sound;
    const uint32_t pageAt = (uint32_t(uint8_t(hugePage[44])) << 24) | (uint32_t(uint8_t(hugePage[45])) << 16) |
                            (uint32_t(uint8_t(hugePage[46])) << 8) | uint8_t(hugePage[47]);
    ASSERT_LT(pageAt + 12, hugePage.size());
    hugePage[pageAt + 8] = hugePage[pageAt + 10] = 0x7F;
    hugePage[pageAt + 9] = hugePage[pageAt + 11] = static_cast<char>(0xFF);
    std::string badRecord = sound;
    badRecord[24 + 7] = 3;
    currentLanguage = 1;
    FontControl::Reset();
    UseArchive({{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                {"fonts/zh-Hans/black_12.font", sound},
                {"fonts/jp/NotoSans_16.font", hugePage},
                {"fonts/ko/NotoSans_12.font", badRecord}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    EXPECT_NE(log.find("TEX file texture is too large (32767x32767"), std::string::npos) << log;
    EXPECT_NE(log.find("Error loading texture for font fonts/jp/NotoSans_16.font\n"), std::string::npos) << log;
    EXPECT_NE(log.find("charinfo[0]: Invalid texture id 3\n"), std::string::npos) << log;
    EXPECT_TRUE(IsFontWaitingForUse(102));
    EXPECT_FALSE(IsFontWaitingForUse(205));
    EXPECT_FALSE(IsFontWaitingForUse(302));
    EXPECT_EQ(s_FontTextureMemoryUsage, 0);

    // Asked for later, the damaged fonts are empty and are not reported again.
    test_support::LogCapture later;
    EXPECT_TRUE(FontControl::GetFont(205, 1).textures.empty());
    EXPECT_TRUE(FontControl::GetFont(205, 1).IsEmpty());
    EXPECT_TRUE(FontControl::GetFont(302, 1).IsEmpty());
    EXPECT_EQ(FontControl::GetFont(102, 1).textures.size(), 1u);
    EXPECT_EQ(later.Take(), "");
    FontControl::Reset();
}

// Pictures decoded ahead on other threads load as pictures decoded in turn: the same textures in
// the same order, the same cursors, outlines and sheets, and every damaged or oversized picture
// reported once, as the preload reports it.
TEST_F(ResourceControlTest, PicturesDecodedAheadLoadAsPicturesDecodedInTurn)
{
    std::string giant = Png(4, 4, Rgba(1, 2, 3));
    for (int at : {16, 20}) {
        giant[at] = 0;
        giant[at + 1] = 0;
        giant[at + 2] = 0x2E;
        giant[at + 3] = static_cast<char>(0xE0);
    }
    std::string claims = Png(4, 4, Rgba(1, 2, 3));
    claims[33] = 0x7F;
    Canvas shape(6, 6);
    shape.FillRect(2, 2, 2, 2, Rgba(40, 200, 60));
    Canvas island(20, 12);
    island.FillRect(3, 3, 12, 6, Rgba(90, 140, 70));
    std::vector<respack::PackEntry> entries = {{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                                               {"img/base.png", Png(4, 3, Rgba(9, 9, 9))},
                                               {"img/base_OL.png", Png(4, 3, Rgba(250, 250, 250))},
                                               {"img/giant.png", giant},
                                               {"img/icons/power.png", EncodePng(shape)},
                                               {"fonts/sample.ttf", "not a font"},
                                               {"img/units/aliens/bug.png", EncodePng(shape)},
                                               {"img/mouse/pointer.png", Png(5, 5, Rgba(255, 255, 255))},
                                               {"img/claims.png", claims},
                                               {"img/strategy/islands/island0.png", EncodePng(island)},
                                               {"img/wide.png", Png(65, 4, Rgba(1, 1, 1))},
                                               {"img/broken.png", "this is not a PNG"}};
    for (int i = 0; i < 40; ++i)
        entries.push_back({"img/many/" + std::to_string(i) + ".png", Png(3 + i % 7, 2 + i % 5, Rgba(i, 2 * i, 3 * i))});
    struct Result {
        std::map<unsigned int, std::vector<uint32_t>> uploads;
        std::map<unsigned int, std::pair<int, int>> sizes;
        std::vector<std::string> cursors;
        std::vector<Point> island;
        std::string log;
    };
    auto load = [&](int threads) {
        SetUp();
        SetFontMaxTextureSize(64);
        ResourceControl::SetPatterns("img/units/aliens/.*", "img/icons/.*");
        UseArchive(entries);
        SetPicturePrefetchThreads(threads);
        Result result;
        EXPECT_TRUE(Preload(&result.log));
        SetPicturePrefetchThreads(-1);
        // Every picture's texture, made in archive order, so that all of them are compared.
        for (const respack::PackEntry& e : entries)
            if (ImageData* image = ResourceControl::FindImage(e.name))
                image->Normal();
        // The preload's own time differs from run to run.
        result.log.erase(result.log.find("Resource Preload: "));
        result.uploads = uploads;
        result.sizes = sizes;
        result.cursors = cursors;
        result.island = ResourceControl::GetIslandOutline("strategy/islands/island0.png");
        uploads.clear();
        sizes.clear();
        cursors.clear();
        nextId = 0;
        return result;
    };
    const Result inTurn = load(0);
    ASSERT_GT(inTurn.uploads.size(), 40u);
    EXPECT_NE(inTurn.log.find("claims 12000 x 12000 pixels"), std::string::npos) << inTurn.log;
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        const Result ahead = load(threads);
        EXPECT_TRUE(ahead.uploads == inTurn.uploads);
        EXPECT_EQ(ahead.sizes, inTurn.sizes);
        EXPECT_EQ(ahead.cursors, inTurn.cursors);
        EXPECT_EQ(ahead.island, inTurn.island);
        EXPECT_EQ(ahead.log, inTurn.log);
    }
}

// A plain picture is registered at the preload with its size and no texture; its first use makes
// the texture once. A picture whose body is damaged (its header is sound) is reported at its first
// use, as is one the archive no longer holds where it was, and shows the null image.
// A translated picture whose body does not decode (found only at its first use) gives way to the
// English picture, as a missing one does: the English pixels are drawn and the fault is logged
// once, naming the picture that stands in. So also when something else drew it first.
TEST_F(ResourceControlTest, ADamagedTranslatedPictureGivesWayToTheEnglishOne)
{
    std::string damaged = Png(3, 3, Rgba(2, 2, 2));
    ASSERT_EQ(damaged.substr(37, 4), "IDAT");
    damaged[41] = 0x0F;  // the compressed stream's header: no method the decoder knows
    damaged[42] = 0x0F;
    UseArchive({{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                {"img/ui/button_on.png", Png(4, 4, Rgba(10, 20, 30))},
                {"img/ui/button_on_fr.png", damaged},
                {"img/ui/tab_on.png", Png(4, 4, Rgba(10, 20, 30))},
                {"img/ui/tab_on_fr.png", damaged}});
    ASSERT_TRUE(Preload());
    ASSERT_TRUE(ResourceControl::ImageExists("ui/button_on_fr.png")) << "noted from its sound header";
    currentLanguage = 3;  // French
    for (const bool drawnFirst : {false, true}) {
        SCOPED_TRACE(drawnFirst ? "drawn elsewhere first" : "first asked for by the button");
        const std::string base = drawnFirst ? "ui/tab" : "ui/button";
        test_support::LogCapture logged;
        if (drawnFirst)
            ResourceControl::GetImage(base + "_on_fr.png")->Normal();
        EXPECT_EQ(ComposeLocalizedName(base, "_on", "png", true), base + "_on.png");
        const TextureRecord* texture = ResourceControl::GetVariantTexture(base, "_on", "png", true);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width, 4);
        EXPECT_EQ(uploads.at(texture->id)[0], 0xFF1E140Au) << "the English pixels";
        const std::string log = logged.Take();
        const std::string line = "Error: image img/" + base + "_on_fr.png does not decode";
        const size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged once: " << log;
        if (!drawnFirst) {
            EXPECT_NE(log.find("the picture ui/button_on.png stands in"), std::string::npos) << log;
        }
    }
    currentLanguage = 1;
}

TEST_F(ResourceControlTest, PlainPicturesAreDecodedWhenFirstUsed)
{
    std::string damagedBody = Png(4, 4, Rgba(1, 2, 3));
    ASSERT_EQ(damagedBody.substr(37, 4), "IDAT");
    damagedBody[41] = 0x0F;  // the compressed stream's header: no method the decoder knows
    damagedBody[42] = 0x0F;
    Canvas shape(6, 6);
    shape.FillRect(2, 2, 2, 2, Rgba(40, 200, 60));
    ResourceControl::SetPatterns("", "img/icons/.*");
    UseArchive({{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                {"img/ui/a.png", Png(3, 2, Rgba(10, 20, 30))},
                {"img/ui/b.png", Png(5, 4, Rgba(1, 2, 3))},
                {"img/ui/c.png", Png(7, 1, Rgba(1, 2, 3))},
                {"img/ui/d.png", Png(2, 6, Rgba(1, 2, 3))},
                {"img/icons/power.png", EncodePng(shape)},
                {"img/ui/damaged.png", damagedBody}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    EXPECT_TRUE(uploads.empty()) << "no picture here needs its pixels at the start";

    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"ui/a.png", 3, 2}, Case{"ui/b.png", 5, 4}, Case{"ui/damaged.png", 4, 4},
                          Case{"icons/power.png", 6, 6}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ResourceControl::ImageExists(c.name));
        EXPECT_EQ(ResourceControl::GetImage(c.name)->GetWidth(), c.width);
        EXPECT_EQ(ResourceControl::GetImage(c.name)->GetHeight(), c.height);
    }
    EXPECT_TRUE(uploads.empty()) << "sizes are read without decoding";

    // the first use uploads the picture once, with its pixels
    ImageData* a = ResourceControl::GetImage("ui/a.png");
    const TextureRecord* texture = a->Normal();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(sizes.at(texture->id), std::make_pair(3, 2));
    EXPECT_EQ(uploads.at(texture->id)[0], 0xFF1E140Au);
    EXPECT_EQ(a->Normal(), texture);
    EXPECT_EQ(ResourceControl::GetTexture("ui/a.png"), texture);
    EXPECT_EQ(uploads.size(), 1u) << "uploaded once";

    // a picture with a gray copy: asking for the copy makes both, once
    ImageData* icon = ResourceControl::GetImage("icons/power.png");
    ASSERT_NE(icon->Gray(), nullptr);
    ASSERT_NE(icon->Normal(), nullptr);
    EXPECT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads.at(icon->gray.id)[2 * 6 + 2], 0xFFC8C8C8u);
    EXPECT_EQ(uploads.at(icon->normal.id)[2 * 6 + 2], 0xFF3CC828u);

    // a damaged body: logged at its first use, then the null image's texture, and no second report
    test_support::LogCapture logged;
    const TextureRecord* damaged = ResourceControl::GetImage("ui/damaged.png")->Normal();
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->id, ResourceControl::GetNullImage()->Normal()->id);
    EXPECT_EQ(ResourceControl::GetImage("ui/damaged.png")->GetWidth(), 2);
    EXPECT_NE(logged.Take().find("Error: image img/ui/damaged.png does not decode"), std::string::npos);
    ResourceControl::GetImage("ui/damaged.png")->Normal();
    EXPECT_EQ(logged.Take(), "");

    // the archive changed under the program: another archive in its place, then none at all
    const unsigned int nullId = ResourceControl::GetNullImage()->Normal()->id;
    ASSERT_TRUE(test_support::WriteWholeFile(archivePath, respack::BuildArchive({{"img/other.png", Png(9, 9, Rgba(1, 1, 1))}})));
    EXPECT_EQ(ResourceControl::GetImage("ui/b.png")->Normal()->id, nullId);
    ASSERT_EQ(std::remove(archivePath.c_str()), 0);
    EXPECT_EQ(ResourceControl::GetImage("ui/c.png")->Normal()->id, nullId);
    const std::string reported = logged.Take();
    for (const char* name : {"img/ui/b.png", "img/ui/c.png"})
        EXPECT_NE(reported.find(std::string("Error: image ") + name + " could not be read again from the resource file"),
                  std::string::npos)
            << reported;
    EXPECT_EQ(reported.find("ui/d.png"), std::string::npos);
}

TEST_F(ResourceControlTest, DamagedCursorPicturesCostOnlyThatCursor)
{
    UseArchive({{"img/mouse/broken.png", "garbage"}, {"img/mouse/pointer.png", Png(3, 3, Rgba(255, 255, 255))}});
    ASSERT_TRUE(Preload());
    EXPECT_EQ(cursors, std::vector<std::string>{"img/mouse/pointer.png:3"});
}

TEST_F(ResourceControlTest, MissingOrDamagedArchivesFailOrSkip)
{
    SetResourceArchivePath(test_support::Home() + "/absent.dat");
    std::string log;
    EXPECT_FALSE(Preload(&log));
    EXPECT_NE(log.find("Error opening resource file\n"), std::string::npos);
    EXPECT_FALSE(ResourceControl::IsPreloadDone());

    // an archive whose count lies: the entries that fit still load
    std::string bytes = respack::BuildArchive({{"img/ui/a.png", Png(2, 2, Rgba(1, 1, 1))}});
    bytes[0] = static_cast<char>(0xFF);
    bytes[1] = static_cast<char>(0xFF);
    std::string path = test_support::Home() + "/lying.dat";
    ASSERT_TRUE(test_support::WriteWholeFile(path, bytes));
    SetResourceArchivePath(path);
    EXPECT_TRUE(Preload(&log));
    EXPECT_TRUE(ResourceControl::ImageExists("ui/a.png"));
    EXPECT_NE(log.find("Error"), std::string::npos);
}

TEST_F(ResourceControlTest, AQuitDuringThePreloadStopsAfterTheCurrentEntry)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    UseArchive({{"img/a.png", Png(2, 2, Rgba(1, 1, 1))}, {"img/b.png", Png(2, 2, Rgba(1, 1, 1))}});
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(Preload());
    EXPECT_EQ(ResourceControl::GetEntriesLoaded(), 1);
    EXPECT_TRUE(ResourceControl::ImageExists("a.png"));
    EXPECT_FALSE(ResourceControl::ImageExists("b.png"));
    EXPECT_FALSE(ResourceControl::IsPreloadDone());
    SDL_Quit();
}

TEST_F(ResourceControlTest, LoadingBarGrowsFromItsStartToItsEnd)
{
    ResourceControl::SetEntryProgress(0, 200);
    EXPECT_FLOAT_EQ(GetLoadingBarWidth(0, 1), 83.0f);
    ResourceControl::SetEntryProgress(100, 200);
    EXPECT_FLOAT_EQ(GetLoadingBarWidth(0, 1), 173.0f);
    ResourceControl::SetEntryProgress(200, 200);
    EXPECT_FLOAT_EQ(GetLoadingBarWidth(0, 1), 263.0f);
    ResourceControl::SetEntryProgress(0, 0);
    EXPECT_FLOAT_EQ(GetLoadingBarWidth(0, 1), 83.0f);
}

// Two palettes of one colour: (10, 20, 30) as drawn, and (90, 80, 70).
class TwoPalettes : public PaletteSource {
public:
    bool IsColorMapTest() override { return false; }
    int GetColorCount() override { return 2; }
    int GetColorModeCount() override { return 0; }
    std::string GetColorModeName(int) override { return ""; }
    int GetColorModeElements(int) override { return 0; }
    std::string GetColorModeSrcColorId(int, int) override { return ""; }
    std::string GetColorModeDstColorId(int, int) override { return ""; }
    GL_Color GetColorModeColor(int, int) override { return GL_Color(); }
    std::vector<GL_Color> GetColorMap(int p) override
    {
        return p == 1 ? std::vector<GL_Color>{GL_Color(10, 20, 30)} : std::vector<GL_Color>{GL_Color(90, 80, 70)};
    }
};

TEST_F(ResourceControlTest, PlayerUnitArtBecomesAColourSheetWithAnOutline)
{
    ResourceControl::GetPalettes().SetSource(std::make_unique<TwoPalettes>());
    Canvas mech(4, 5);
    mech.FillRect(1, 1, 2, 3, Rgba(10, 20, 30));
    UseArchive({{"img/units/player/mech.png", EncodePng(mech)}, {"img/units/player/mech_h.png", EncodePng(mech)}});
    ASSERT_TRUE(Preload());

    ImageData* sheet = ResourceControl::GetImage("units/player/mech.png");
    EXPECT_EQ(sheet->GetWidth(), 4);
    EXPECT_EQ(sheet->GetHeight(), 10);  // two palettes of 5 rows
    EXPECT_EQ(sheet->name, "");
    ASSERT_NE(sheet->Normal(), nullptr);
    const std::vector<uint32_t>& pixels = uploads.at(sheet->normal.id);
    EXPECT_EQ(pixels[1 * 4 + 1], 0xFF1E140Au);        // palette 0: the base colour
    EXPECT_EQ(pixels[(5 + 1) * 4 + 1], 0xFF46505Au);  // palette 1: (90, 80, 70)
    EXPECT_EQ(pixels[0], 0u);
    ASSERT_NE(sheet->Outline(), nullptr);
    EXPECT_EQ(sheet->outline.height, 5);  // one copy's size
    EXPECT_EQ(sheet->OutlineCentre(), Point(2, 2));
    // "_h.png" art is not recoloured
    EXPECT_EQ(ResourceControl::GetImage("units/player/mech_h.png")->GetHeight(), 5);
}

// Colour sheets, generated outlines and outline files are registered at the preload at their size
// and made at their first use: one decoding makes a picture's texture and its generated outline
// whichever of the two is asked for first, and an outline file is read when its base's outline is
// first drawn. A damaged body is reported at its first use and shows the null image, no outline.
TEST_F(ResourceControlTest, OutlinesAndColourSheetsAreMadeAtFirstUse)
{
    ResourceControl::GetPalettes().SetSource(std::make_unique<TwoPalettes>());
    std::string damagedBody = Png(4, 4, Rgba(1, 2, 3));
    ASSERT_EQ(damagedBody.substr(37, 4), "IDAT");
    damagedBody[41] = 0x0F;  // the compressed stream's header: no method the decoder knows
    damagedBody[42] = 0x0F;
    Canvas shape(6, 6);
    shape.FillRect(2, 2, 2, 2, Rgba(40, 200, 60));
    Canvas mech(4, 5);
    mech.FillRect(1, 1, 2, 3, Rgba(10, 20, 30));
    ResourceControl::SetPatterns("img/units/aliens/[a-z]*\\.png", "");
    UseArchive({{"img/nullResource.png", Png(2, 2, Rgba(255, 0, 255))},
                {"img/units/aliens/bug.png", EncodePng(shape)},
                {"img/units/aliens/shell.png", EncodePng(shape)},
                {"img/units/aliens/shell_OL.png", Png(6, 6, Rgba(250, 250, 250))},
                {"img/units/aliens/snail.png", EncodePng(shape)},
                {"img/units/aliens/snail_OL.png", Png(6, 6, Rgba(250, 250, 250))},
                {"img/units/aliens/damaged.png", damagedBody},
                {"img/units/player/mech.png", EncodePng(mech)},
                {"img/units/player/damaged.png", damagedBody},
                {"img/base.png", Png(4, 3, Rgba(9, 9, 9))},
                {"img/base_OL.png", Png(4, 3, Rgba(250, 250, 250))},
                {"img/other.png", Png(4, 3, Rgba(9, 9, 9))},
                {"img/other_OL.png", damagedBody}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    EXPECT_TRUE(uploads.empty()) << "nothing here is made at the start";
    struct Size {
        const char* name;
        int width, height;
    };
    for (const Size& c : {Size{"units/aliens/bug.png", 6, 6}, Size{"units/player/mech.png", 4, 10},
                          Size{"units/player/damaged.png", 4, 8}, Size{"base_OL.png", 4, 3}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ResourceControl::ImageExists(c.name));
        EXPECT_EQ(ResourceControl::GetImage(c.name)->GetWidth(), c.width);
        EXPECT_EQ(ResourceControl::GetImage(c.name)->GetHeight(), c.height);
    }
    EXPECT_TRUE(uploads.empty()) << "sizes are read without decoding";

    // a generated outline asked first: the picture and its outline, from one decoding, once
    ImageData* bug = ResourceControl::GetImage("units/aliens/bug.png");
    ASSERT_NE(bug->Outline(), nullptr);
    ASSERT_EQ(uploads.size(), 2u);
    ASSERT_NE(bug->Normal(), nullptr);
    EXPECT_EQ(uploads.at(bug->normal.id)[2 * 6 + 2], 0xFF3CC828u);
    EXPECT_EQ(uploads.at(bug->outline.id)[1 * 6 + 1], 0xFFFFFFFFu);
    EXPECT_EQ(uploads.at(bug->outline.id)[0], 0u);
    EXPECT_EQ(bug->OutlineCentre(), Point(3, 2));
    EXPECT_EQ(uploads.size(), 2u) << "made once";

    // a colour sheet's centre asked first: the sheet of both palettes and one copy's outline
    ImageData* sheet = ResourceControl::GetImage("units/player/mech.png");
    EXPECT_EQ(sheet->OutlineCentre(), Point(2, 2));
    ASSERT_EQ(uploads.size(), 4u);
    ASSERT_NE(sheet->Normal(), nullptr);
    EXPECT_EQ(sizes.at(sheet->normal.id), std::make_pair(4, 10));
    EXPECT_EQ(uploads.at(sheet->normal.id)[(5 + 1) * 4 + 1], 0xFF46505Au);
    ASSERT_NE(sheet->Outline(), nullptr);
    EXPECT_EQ(sizes.at(sheet->outline.id), std::make_pair(4, 5));
    EXPECT_EQ(uploads.size(), 4u);

    // an outline file: read when its base's outline is first asked for, not with the base
    ImageData* base = ResourceControl::GetImage("base.png");
    ASSERT_NE(base->Normal(), nullptr);
    EXPECT_EQ(uploads.size(), 5u);
    EXPECT_TRUE(ResourceControl::GetImage("base_OL.png")->awaitsPixels);
    ASSERT_NE(base->Outline(), nullptr);
    EXPECT_EQ(base->outline.id, ResourceControl::GetImage("base_OL.png")->Normal()->id);
    EXPECT_EQ(uploads.at(base->outline.id)[0], 0xFFFAFAFAu);
    EXPECT_EQ(uploads.size(), 6u);

    // an outline file of a picture whose outline is otherwise generated stands over the generated
    // one, whether the picture or its outline is asked for first; the centre is the generated one's
    for (const char* name : {"shell", "snail"}) {
        const bool pictureFirst = std::string(name) == "shell";
        SCOPED_TRACE(name);
        ImageData* shell = ResourceControl::GetImage(std::string("units/aliens/") + name + ".png");
        if (pictureFirst) {
            ASSERT_NE(shell->Normal(), nullptr);
        }
        ASSERT_NE(shell->Outline(), nullptr);
        EXPECT_EQ(shell->outline.id, ResourceControl::GetImage(std::string("units/aliens/") + name + "_OL.png")->Normal()->id);
        EXPECT_EQ(uploads.at(shell->outline.id)[0], 0xFFFAFAFAu);
        EXPECT_EQ(shell->OutlineCentre(), Point(3, 2));
    }

    // damaged bodies: reported at the first use, the null image's texture, no outline, no centre
    test_support::LogCapture logged;
    const unsigned int nullId = ResourceControl::GetNullImage()->Normal()->id;
    for (const char* name : {"units/aliens/damaged.png", "units/player/damaged.png"}) {
        SCOPED_TRACE(name);
        ImageData* damaged = ResourceControl::GetImage(name);
        EXPECT_EQ(damaged->Outline(), nullptr);
        EXPECT_EQ(damaged->OutlineCentre(), Point(-1, -1));
        ASSERT_NE(damaged->Normal(), nullptr);
        EXPECT_EQ(damaged->Normal()->id, nullId);
        EXPECT_NE(logged.Take().find(std::string("Error: image img/") + name + " does not decode"), std::string::npos);
    }
    EXPECT_EQ(ResourceControl::GetImage("other.png")->Outline(), nullptr) << "a damaged outline file is no outline";
    EXPECT_NE(logged.Take().find("Error: image img/other_OL.png does not decode"), std::string::npos);
}
}  // namespace

namespace {
TEST_F(ResourceControlTest, LoadingImagesComeInTheLanguageOfTheGameBeforeThePreload)
{
    UseArchive({{"img/main_menus/Loading_main.png", Png(34, 9, Rgba(1, 1, 1))},
                {"img/main_menus/loc-fr/Loading_main.png", Png(17, 9, Rgba(2, 2, 2))},
                {"img/main_menus/Loading_bar.png", Png(30, 9, Rgba(3, 3, 3))}});
    struct Case {
        int language;
        int boxWidth;
    };
    for (const Case& c : {Case{3, 17}, Case{1, 34}, Case{4, 34}}) {  // French, English, German (no art)
        SCOPED_TRACE(c.language);
        ResourceControl::Reset();
        SetUp();
        currentLanguage = c.language;
        ResourceControl::Init();
        ASSERT_NE(ResourceControl::GetLoadingImage(), nullptr);
        EXPECT_EQ(ResourceControl::GetLoadingImage()->width, c.boxWidth);
        ASSERT_NE(ResourceControl::GetLoadingBarImage(), nullptr);
        EXPECT_EQ(ResourceControl::GetLoadingBarImage()->width, 30);
    }
    // without the pictures the loading screen has none, and says so when it draws
    UseArchive({});
    ResourceControl::Reset();
    SetUp();
    ResourceControl::Init();
    EXPECT_EQ(ResourceControl::GetLoadingImage(), nullptr);
    EXPECT_EQ(ResourceControl::GetLoadingBarImage(), nullptr);
}
}  // namespace

namespace {
TEST_F(ResourceControlTest, PicturesThatClaimAGiantSizeAreRefusedBeforeDecoding)
{
    // A real PNG whose header is changed to claim 12000 x 12000 pixels (the decoder does not check
    // the header's checksum and would allocate 576 MB for it before finding the data too short).
    std::string giant = Png(4, 4, Rgba(1, 2, 3));
    for (int at : {16, 20}) {
        giant[at] = 0;
        giant[at + 1] = 0;
        giant[at + 2] = 0x2E;
        giant[at + 3] = static_cast<char>(0xE0);
    }
    UseArchive({{"img/giant.png", giant}, {"img/mouse/giant.png", giant}, {"img/fine.png", Png(4, 4, Rgba(1, 2, 3))}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    EXPECT_FALSE(ResourceControl::ImageExists("giant.png"));
    EXPECT_TRUE(cursors.empty());
    EXPECT_TRUE(ResourceControl::ImageExists("fine.png"));
    EXPECT_NE(log.find("Error: image img/giant.png claims 12000 x 12000 pixels; skipped"), std::string::npos) << log;
}
}  // namespace

namespace {
// A PNG entry whose data chunk claims far more bytes than the entry holds is refused before the
// decoder sees it (the decoder would size its buffer by the claim first).
TEST_F(ResourceControlTest, PngChunksThatClaimMoreThanTheirEntryAreRefused)
{
    std::string png = Png(4, 4, Rgba(1, 2, 3));
    ASSERT_EQ(png.substr(37, 4), "IDAT");
    std::string hostile = png;
    hostile[33] = 0x7F;
    hostile[34] = static_cast<char>(0xFF);
    hostile[35] = static_cast<char>(0xFF);
    hostile[36] = static_cast<char>(0xF0);
    UseArchive({{"img/claims.png", hostile}, {"img/mouse/claims.png", hostile}, {"img/fine.png", png}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    EXPECT_FALSE(ResourceControl::ImageExists("claims.png"));
    EXPECT_TRUE(cursors.empty());
    EXPECT_TRUE(ResourceControl::ImageExists("fine.png"));
    EXPECT_NE(log.find("Error: image img/claims.png has a PNG chunk of 2147483632 bytes at byte 33 of its " +
                       std::to_string(png.size()) + " bytes; skipped"),
              std::string::npos)
        << log;
}

// Textures derived from a picture are checked against the driver's largest texture before they are
// built: a unit picture whose colour sheet would not fit is not registered (its name gives the
// null image), and the log says why.
TEST_F(ResourceControlTest, DerivedSheetsBeyondTheDriversTextureSizeAreRefused)
{
    class ThreePalettes : public PaletteSource {
    public:
        bool IsColorMapTest() override { return false; }
        int GetColorCount() override { return 3; }
        int GetColorModeCount() override { return 0; }
        std::string GetColorModeName(int) override { return ""; }
        int GetColorModeElements(int) override { return 0; }
        std::string GetColorModeSrcColorId(int, int) override { return ""; }
        std::string GetColorModeDstColorId(int, int) override { return ""; }
        GL_Color GetColorModeColor(int, int) override { return GL_Color(); }
        std::vector<GL_Color> GetColorMap(int) override { return {GL_Color(10, 20, 30)}; }
    };
    ResourceControl::GetPalettes().SetSource(std::make_unique<ThreePalettes>());
    SetFontMaxTextureSize(64);
    UseArchive({{"img/units/player/tall.png", Png(16, 40, Rgba(10, 20, 30))},
                {"img/units/player/small.png", Png(16, 8, Rgba(10, 20, 30))},
                {"img/wide.png", Png(65, 4, Rgba(1, 1, 1))}});
    std::string log;
    ASSERT_TRUE(Preload(&log));
    const int copies = std::max(1, ResourceControl::GetPalettes().GetPaletteCount()) *
                       std::max(1, ResourceControl::GetPalettes().GetPaletteModeCount());
    ASSERT_EQ(copies, 3);
    EXPECT_FALSE(ResourceControl::ImageExists("units/player/tall.png"));
    EXPECT_TRUE(ResourceControl::GetImage("units/player/tall.png")->fallback);
    EXPECT_NE(log.find("Error: the colour sheet of image img/units/player/tall.png would be 16 x " +
                       std::to_string(40 * copies) + " pixels (at most 64 a side and 128 MB); the null image stands in"),
              std::string::npos)
        << log;
    EXPECT_TRUE(ResourceControl::ImageExists("units/player/small.png"));
    EXPECT_EQ(ResourceControl::GetImage("units/player/small.png")->GetHeight(), 24);
    EXPECT_FALSE(ResourceControl::ImageExists("wide.png"));
    EXPECT_NE(log.find("Error: the picture of image img/wide.png would be 65 x 4 pixels"), std::string::npos) << log;
    for (const auto& size : sizes) {
        EXPECT_LE(size.second.first, 64);
        EXPECT_LE(size.second.second, 64);
    }
    SetFontMaxTextureSize(0);
}
}  // namespace
