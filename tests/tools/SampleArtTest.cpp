#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>
#include <stb_image.h>

#include "Utilities/DrawRecorder.h"
#include "Utilities/ResourceArchive.h"
#include "Utilities/ResourceControl.h"
#include "engine/ui/Cursor.h"
#include "support/HeadlessResources.h"
#include "support/TestHome.h"
#include "tools/artgen/SampleArt.h"
#include "support/LogCapture.h"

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
                               "img/ui/tooltipshadow_4.png",
                               // the developer console's animation previews stand on it
                               "img/combat/square_plain.png",
                               // the battle's controller hints stand on these
                               "img/gamepad/button_shadow_left.png", "img/gamepad/button_shadow_middle.png",
                               "img/gamepad/button_shadow_right.png"})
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

// The board tints its deployment marks, so their symbols must differ from their discs in
// brightness: the swap mark's arrows were white on its white disc, and a player saw plain yellow
// dots where a mech and the unit it would change places with stood.
TEST(SampleArtTest, TheDeploymentMarksShowTheirSymbols)
{
    std::string root = test_support::Home() + "/art";
    std::string error;
    ASSERT_TRUE(artgen::GenerateSampleArt(root, error)) << error;
    for (const char* name : {"img/combat/deployment_swap.png"}) {
        SCOPED_TRACE(name);
        Picture p = Load(root + "/" + name);
        ASSERT_GT(p.w, 0);
        // Inside the disc's fill (a circle of radius 8 round the middle): light and dark pixels both.
        int light = 0, dark = 0;
        const float cx = (p.w - 1) / 2.0f, cy = (p.h - 1) / 2.0f;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 7.5f * 7.5f)
                    continue;
                const uint32_t v = p.pixels[static_cast<size_t>(y) * p.w + x];
                const int bright = static_cast<int>((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) / 3;
                if (bright > 160)
                    ++light;
                else if (bright < 100)
                    ++dark;
            }
        EXPECT_GT(light, 10) << "no disc";
        EXPECT_GT(dark, 10) << "no symbol on the disc";
    }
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

// A mech's hangar picture is drawn over its recoloured sprite in the bay: it may only light the
// sprite, never repaint it in the base colours (which would hide every recolour).
TEST(SampleArtTest, MechHangarPicturesLightTheirSpritesWithoutCoveringTheirColours)
{
    std::string root = test_support::Home() + "/art";
    std::string error;
    ASSERT_TRUE(artgen::GenerateSampleArt(root, error)) << error;
    std::set<uint32_t> base;
    for (const artgen::Rgba& c : artgen::BasePalette())
        base.insert(static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16));
    int checked = 0;
    for (const artgen::ArtRecipe& r : artgen::SampleArtRecipes()) {
        const size_t at = r.name.find("_h.png");
        if (r.name.find("units/player") == std::string::npos || at == std::string::npos)
            continue;
        ++checked;
        const Picture light = Load(root + "/" + r.name);
        const Picture sprite = Load(root + "/" + r.name.substr(0, at) + "_ns.png");
        ASSERT_EQ(light.pixels.size(), sprite.pixels.size()) << r.name;
        int spritePixels = 0, covered = 0;
        for (size_t i = 0; i < light.pixels.size(); ++i) {
            const uint32_t px = light.pixels[i];
            const bool opaqueSprite = (sprite.pixels[i] >> 24) != 0;
            spritePixels += opaqueSprite ? 1 : 0;
            if ((px >> 24) == 0)
                continue;
            EXPECT_EQ(base.count(px & 0xFFFFFFu), 0u) << r.name << ": a base colour at pixel " << i;
            EXPECT_LT(px >> 24, 255u) << r.name << ": an opaque pixel at " << i;
            covered += opaqueSprite ? 1 : 0;
        }
        ASSERT_GT(spritePixels, 0) << r.name;
        EXPECT_LT(covered * 4, spritePixels) << r.name << " lies over " << covered << " of " << spritePixels
                                             << " sprite pixels";
    }
    EXPECT_EQ(checked, 3);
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
    test_support::LogCapture logged;
    bool ok = ResourceControl::Preload(nullptr);
    std::string log = logged.Take();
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

// A box's drop shadow is one band, 24 deep under the box and 18 wide beside it (from 4 below its
// top), laid by five pieces that neither overlap nor leave a gap nor reach past the band, each
// darkest next to the box and fading to nothing at the band's outer edge.
TEST(SampleArtTest, ABoxsShadowIsOneBandAlongItsBottomAndRightThatFadesOutward)
{
    unsigned int next = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(next));
    const int x = 100, y = 50, w = 200, h = 80;
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        DrawTooltipBox(x, y, w, h);
    }
    ResourceControl::Reset();
    ASSERT_EQ(rec.calls.size(), 5u);
    const int W = x + w + 40, H = y + h + 40;
    std::vector<int> cover(static_cast<size_t>(W * H), 0);
    for (const DrawCall& c : rec.calls) {
        ASSERT_EQ(c.kind, DRAWCALL_IMAGE);
        for (int py = static_cast<int>(std::lround(c.sy)); py < static_cast<int>(std::lround(c.ey)); ++py)
            for (int px = static_cast<int>(std::lround(c.sx)); px < static_cast<int>(std::lround(c.ex)); ++px) {
                ASSERT_TRUE(px >= 0 && py >= 0 && px < W && py < H) << c.image;
                ++cover[static_cast<size_t>(py * W + px)];
            }
    }
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            const bool under = px >= x && px < x + w && py >= y + h && py < y + h + 24;
            const bool beside = px >= x + w && px < x + w + 18 && py >= y + 4 && py < y + h + 24;
            ASSERT_EQ(cover[static_cast<size_t>(py * W + px)], under || beside ? 1 : 0) << px << "," << py;
        }

    // The pieces' own pixels: the bottom's (0, 1, 2) fade downward, the side's (2, 3, 4) rightward.
    std::string root = test_support::Home() + "/art";
    std::string error;
    ASSERT_TRUE(artgen::GenerateSampleArt(root, error)) << error;
    auto alpha = [](const Picture& p, int px, int py) { return static_cast<int>(p.pixels[static_cast<size_t>(py * p.w + px)] >> 24); };
    for (int piece = 0; piece < 5; ++piece) {
        const Picture p = Load(root + "/img/ui/tooltipshadow_" + std::to_string(piece) + ".png");
        ASSERT_GT(p.w, 0);
        const int mx = p.w - 1, my = p.h - 1;
        if (piece <= 2) {
            EXPECT_GT(alpha(p, mx / 2 + (piece == 2 ? -mx / 2 : 0), 0), 40) << piece << ": dark next to the box";
            EXPECT_LT(alpha(p, mx / 2, my), 8) << piece << ": gone at the band's edge";
        }
        if (piece >= 2) {
            EXPECT_GT(alpha(p, 0, my / 2 + (piece == 2 ? -my / 2 : 0)), 40) << piece << ": dark next to the box";
            EXPECT_LT(alpha(p, mx, my / 2), 8) << piece << ": gone at the band's edge";
        }
    }
}

// A reward earned and a reward missed read apart at a glance: the mission-end window and the
// region's mission box show the one lit and the other off. Every lit reward icon is coloured, every
// off one grey, in both sizes.
TEST(SampleArtTest, EveryLitRewardIconIsColouredAndEveryUnlitOneGrey)
{
    std::vector<artgen::ArtRecipe> recipes = artgen::SampleArtRecipes();
    // The mean spread between the strongest and the weakest channel over the icon's body (its
    // dark outline left out): about 0 for a grey, large for a clear colour.
    auto chroma = [&](const std::string& name) {
        auto it = std::find_if(recipes.begin(), recipes.end(), [&](const artgen::ArtRecipe& r) { return r.name == name; });
        if (it == recipes.end()) {
            ADD_FAILURE() << "no picture " << name;
            return -1.0;
        }
        const artgen::Canvas c = it->draw();
        double sum = 0;
        int n = 0;
        for (const artgen::Rgba& p : c.Pixels()) {
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            if (p.a < 200 || hi < 60)
                continue;
            sum += hi - lo;
            ++n;
        }
        EXPECT_GT(n, 20) << name << " has hardly a body";
        return n ? sum / n : -1.0;
    };
    for (const char* base : {"ui/star", "ui/power", "ui/core", "ui/pod", "advanced/ui/power"}) {
        const std::string unfair = std::string(base) == "advanced/ui/power" ? "_unfair" : "";
        for (const char* size : {"", "_strat"}) {
            const std::string lit = "img/" + std::string(base) + size + unfair + ".png";
            const std::string off = "img/" + std::string(base) + size + "_off" + unfair + ".png";
            EXPECT_GE(chroma(lit), 80.0) << lit << " is not clearly coloured";
            EXPECT_LE(chroma(off), 25.0) << off << " is not grey";
        }
    }
}

// Every corporation's office, large and small, shows its four windows whole: along a row through
// the windows each has both its dark side frames inside the picture, all four equally wide and
// none touching the next. The pictures keep the sizes the office and reward windows are laid out for.
TEST(SampleArtTest, EveryOfficePictureHoldsItsFourWindowsWhole)
{
    const artgen::Rgba ink(13, 15, 23);
    int large = 0, small = 0;
    for (const artgen::ArtRecipe& r : artgen::SampleArtRecipes()) {
        if (r.name.compare(0, 20, "img/ui/corps/office_") != 0)
            continue;
        const artgen::Canvas c = r.draw();
        const bool isSmall = r.name.find("_small.png") != std::string::npos;
        ++(isSmall ? small : large);
        EXPECT_EQ(c.Width(), isSmall ? 688 : 600) << r.name;
        EXPECT_EQ(c.Height(), isSmall ? 160 : 360) << r.name;
        // Runs of the frames' ink across the windows' middle row: [start, end).
        const int row = c.Height() / 10 + c.Height() / 4;
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < c.Width(); ++x) {
            if (!(c.Get(x, row) == ink))
                continue;
            if (!runs.empty() && runs.back().second == x)
                runs.back().second = x + 1;
            else
                runs.push_back({x, x + 1});
        }
        ASSERT_EQ(runs.size(), 8u) << r.name << ": four windows, each with a left and a right frame";
        const int width = runs[1].second - runs[0].first;
        for (size_t i = 0; i < 8; i += 2) {
            EXPECT_GT(runs[i + 1].first, runs[i].second) << r.name << ": window " << i / 2 << " has no pane";
            EXPECT_EQ(runs[i + 1].second - runs[i].first, width) << r.name << ": window " << i / 2;
            if (i > 0) {
                EXPECT_GT(runs[i].first, runs[i - 1].second) << r.name << ": window " << i / 2 << " touches the last";
            }
        }
        EXPECT_GT(runs.front().first, 2) << r.name;
        EXPECT_LT(runs.back().second, c.Width() - 2) << r.name << ": the last window runs into the picture's edge";
    }
    EXPECT_GT(large, 0);
    EXPECT_EQ(small, large) << "every corporation has a large and a small office";
}
}  // namespace
