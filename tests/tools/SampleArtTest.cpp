#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stb_image.h>

#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "support/TestHome.h"
#include "tools/artgen/SampleArt.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

Picture Load(const std::string& path)
{
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (data) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data);
        p.pixels.assign(px, px + static_cast<size_t>(p.w) * p.h);
        stbi_image_free(data);
    }
    return p;
}

TEST(SampleArtTest, EveryRecipeWritesAPictureTheProgramNeeds)
{
    std::string root = test_support::Home() + "/art";
    std::string error;
    ASSERT_TRUE(artgen::GenerateSampleArt(root, error)) << error;

    std::set<std::string> names;
    for (const artgen::ArtRecipe& r : artgen::SampleArtRecipes()) {
        EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
        EXPECT_EQ(r.name.compare(0, 4, "img/"), 0) << r.name;
        Picture p = Load(root + "/" + r.name);
        EXPECT_GT(p.w, 0) << r.name;
        EXPECT_GT(p.h, 0) << r.name;
        // no picture is empty
        EXPECT_TRUE(std::any_of(p.pixels.begin(), p.pixels.end(), [](uint32_t v) { return (v >> 24) != 0; }))
            << r.name;
    }
    for (const char* needed : {"img/nullResource.png", "img/main_menus/Loading_main.png",
                               "img/main_menus/Loading_bar.png", "img/mouse/pointer.png",
                               "img/mouse/pointer_combat.png", "img/mouse/pointer_move.png",
                               "img/mouse/pointer_move_cb.png", "img/mouse/pointer_select.png",
                               "img/mouse/pointer_combat_off.png", "img/mouse/pointer_move_off.png",
                               "img/mouse/pointer_info.png", "img/ui/tooltipshadow_0.png",
                               "img/ui/tooltipshadow_4.png"})
        EXPECT_EQ(names.count(needed), 1u) << needed;

    Picture box = Load(root + "/img/main_menus/Loading_main.png");
    Picture bar = Load(root + "/img/main_menus/Loading_bar.png");
    EXPECT_EQ(box.w, 340);
    EXPECT_EQ(box.h, 90);
    EXPECT_EQ(bar.w, 340);
    EXPECT_EQ(bar.h, 90);
    // the bar's fill starts inside its first 83 columns and ends inside the first 263
    auto opaqueAt = [&](int x) { return (bar.pixels[static_cast<size_t>(60) * 340 + x] >> 24) != 0; };
    EXPECT_TRUE(opaqueAt(82));
    EXPECT_TRUE(opaqueAt(262));
    EXPECT_FALSE(opaqueAt(270));
}

TEST(SampleArtTest, PlayerUnitArtIsDrawnInTheBasePaletteOnly)
{
    std::string root = test_support::Home() + "/art";
    std::string error;
    ASSERT_TRUE(artgen::GenerateSampleArt(root, error)) << error;
    std::set<uint32_t> base;
    for (const artgen::Rgba& c : artgen::BasePalette())
        base.insert(static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) |
                    (static_cast<uint32_t>(c.b) << 16) | 0xFF000000u);
    int checked = 0;
    for (const artgen::ArtRecipe& r : artgen::SampleArtRecipes()) {
        if (r.name.find("units/player") == std::string::npos || r.name.find("_h.png") != std::string::npos)
            continue;
        ++checked;
        for (uint32_t px : Load(root + "/" + r.name).pixels)
            EXPECT_TRUE(px == 0 || base.count(px)) << r.name << std::hex << " " << px;
    }
    EXPECT_GE(checked, 3);
}

// The archive that the build packs for build/game loads whole: every picture is registered, the
// islands are traced and the null image is there.
TEST(SampleArtTest, TheBuiltSampleArchivePreloads)
{
    ResourceControl::Reset();
    unsigned int next = 0;
    ResourceHooks& h = ResourceControl::Hooks();
    h.uploadTexture = [&next](const PixelBuffer&) { return ++next; };
    h.checkGLError = [] {};
    h.drawLoadingScreen = [](int, int) {};
    int cursors = 0;
    h.createCursor = [&cursors](const std::string&, SDL_Surface*) { ++cursors; };
    testing::internal::CaptureStdout();
    bool ok = ResourceControl::Preload(nullptr);
    std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    for (const artgen::ArtRecipe& r : artgen::SampleArtRecipes())
        EXPECT_NE(ResourceControl::FindImage(r.name), nullptr) << r.name;
    EXPECT_FALSE(ResourceControl::GetNullImage()->Normal() == nullptr);
    EXPECT_GE(cursors, 9);
    EXPECT_GE(ResourceControl::GetIslandOutline("strategy/islands/island0.png").size(), 8u);
    EXPECT_GE(ResourceControl::GetIslandOutline("strategy/islands/island1.png").size(), 8u);
    ResourceControl::Reset();
}
}  // namespace
