// The title screen's landscape and title, and the hangar of the new-run screen: the hangar
// picture with its sky, bays, platforms, lights and crane, the launch sheets, the colour patches,
// the random and custom squad marks, the advanced option icons and the small hangar icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {

const Rgba kClear(0, 0, 0, 0);

// A 5 x 7 block letter for the title.
const char* Glyph(char c)
{
    switch (c) {
    case 'V': return "10001100011000110001100010101000100";
    case 'O': return "01110100011000110001100011000101110";
    case 'R': return "11110100011000111110101001001010001";
    case 'N': return "10001110011010110011100011000110001";
    case 'H': return "10001100011000111111100011000110001";
    case 'L': return "10000100001000010000100001000011111";
    case 'T': return "11111001000010000100001000010000100";
    default: return "00000000000000000000000000000000000";
    }
}

Canvas Title()
{
    const std::string word = "VORNHOLT";
    const int cell = 4;
    Canvas c(static_cast<int>(word.size()) * 6 * cell + 8, 7 * cell + 12);
    for (int pass = 0; pass < 2; ++pass) {
        Rgba ink = pass == 0 ? Rgba(24, 28, 41) : Rgba(242, 226, 170);
        int off = pass == 0 ? 3 : 0;
        for (size_t i = 0; i < word.size(); ++i) {
            const char* g = Glyph(word[i]);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x)
                    if (g[y * 5 + x] == '1')
                        c.FillRect(2 + off + static_cast<int>(i) * 6 * cell + x * cell, 2 + off + y * cell, cell, cell, ink);
        }
    }
    c.FillRect(2, 7 * cell + 8, static_cast<int>(word.size()) * 6 * cell - cell, 2, Rgba(217, 199, 136));
    return c;
}

// One layer of the title landscape, from the far hills (0) to the cliff with the grid tower (3).
Canvas Landscape(int layer)
{
    static const int widths[4] = {320, 300, 280, 340};
    static const int heights[4] = {150, 120, 100, 200};
    static const Rgba colours[4] = {Rgba(88, 112, 156), Rgba(66, 86, 120), Rgba(44, 60, 82), Rgba(26, 34, 46)};
    const int w = widths[layer], h = heights[layer];
    Canvas c(w, h);
    const Rgba ink = colours[layer];
    if (layer < 3) {
        // A ridge line that tiles: the profile returns to its start height at both edges.
        std::vector<Vertex> shape = {{0, static_cast<float>(h)}};
        const int steps = 16;
        for (int i = 0; i <= steps; ++i) {
            float x = w * i / static_cast<float>(steps);
            float t = static_cast<float>(i) / steps * 6.2831853f;
            float y = h * (0.35f + 0.18f * std::sin(t * (layer + 1)) + 0.08f * std::sin(t * 3 + layer));
            shape.push_back({x, y});
        }
        shape.push_back({static_cast<float>(w), static_cast<float>(h)});
        c.FillPolygon(shape, ink);
        if (layer == 2)
            for (int x = 12; x < w; x += 37) {
                c.FillPolygon({{static_cast<float>(x), static_cast<float>(h) * 0.55f},
                               {static_cast<float>(x) - 6, static_cast<float>(h) * 0.8f},
                               {static_cast<float>(x) + 6, static_cast<float>(h) * 0.8f}},
                              Rgba(34, 48, 60));
            }
        return c;
    }
    // The front cliff: the grid tower whose lamp stands at (254, 0), where the title's first
    // speaker's radio signal shows, and the bunker whose mast stands at (155, 150), the second's.
    // The opening's text boxes open to the right of the layer's corner, so the layer is wide
    // enough (340) for them to end on the screen.
    c.FillPolygon({{0, static_cast<float>(h)}, {30, 128}, {90, 104}, {170, 112}, {230, 88}, {300, 80}, {340, 86},
                   {340, static_cast<float>(h)}},
                  ink);
    const Rgba steel(36, 44, 58);
    c.FillRect(249, 12, 10, 78, steel);
    c.FillRect(241, 24, 26, 4, steel);
    c.FillRect(245, 44, 18, 3, steel);
    c.FillRect(252, 0, 4, 12, Rgba(255, 184, 31));
    c.FillRect(138, 160, 38, 22, steel);
    c.FillRect(154, 150, 3, 10, steel);
    c.FillRect(144, 166, 6, 4, Rgba(255, 220, 120));
    for (int x = 40; x < 330; x += 46)
        c.FillRect(x, 140 + (x % 3) * 6, 3, 3, Rgba(255, 220, 120));
    return c;
}

// The hangar picture: 320 x 260 with a transparent window at the back where the sky shows, the
// three bay pits on the diagonal floor, and the walls.
constexpr int kHangarW = 320;
constexpr int kHangarH = 260;
const int kBayX[3] = {184, 139, 94};
const int kBayY[3] = {122, 156, 190};

bool InSkyWindow(int x, int y) { return x >= 33 && x < 290 && y >= 34 && y < 130; }

Canvas HangarMain()
{
    Canvas c(kHangarW, kHangarH, Rgba(38, 44, 58));
    for (int y = 0; y < kHangarH; ++y)
        for (int x = 0; x < kHangarW; ++x)
            if (InSkyWindow(x, y))
                c.Set(x, y, kClear);
    // Window frame and mullions.
    c.StrokeRect(31, 32, 261, 100, 2, Rgba(70, 80, 98));
    for (int x = 95; x < 290; x += 64)
        c.FillRect(x, 34, 2, 96, Rgba(70, 80, 98));
    c.FillRect(33, 80, 257, 2, Rgba(70, 80, 98));
    // Floor: a lighter band under the window, with the bays cut in.
    c.FillPolygon({{0, 150}, {320, 100}, {320, 260}, {0, 260}}, Rgba(56, 62, 76));
    for (int i = 0; i < 3; ++i) {
        c.FillRect(kBayX[i] - 2, kBayY[i] + 40, 64, 20, Rgba(18, 20, 28));
        c.StrokeRect(kBayX[i] - 4, kBayY[i] + 38, 68, 24, 2, Rgba(217, 199, 136));
    }
    // Side walls with rivets.
    c.FillRect(0, 0, 14, kHangarH, Rgba(30, 34, 46));
    c.FillRect(kHangarW - 14, 0, 14, kHangarH, Rgba(30, 34, 46));
    for (int y = 10; y < kHangarH; y += 24) {
        c.FillRect(5, y, 3, 3, Rgba(90, 100, 118));
        c.FillRect(kHangarW - 9, y, 3, 3, Rgba(90, 100, 118));
    }
    return c;
}

Canvas HangarStencil()
{
    Canvas c(kHangarW, kHangarH);
    for (int y = 0; y < kHangarH; ++y)
        for (int x = 0; x < kHangarW; ++x)
            if (InSkyWindow(x, y))
                c.Set(x, y, Rgba(255, 255, 255));
    return c;
}

Canvas SkyTop()
{
    Canvas c(257, 96);
    c.GradientRect(0, 0, 257, 96, Rgba(112, 139, 185), Rgba(150, 176, 210), 6);
    return c;
}

Canvas SkyBottom()
{
    // A strip of clouds that repeats seamlessly.
    Canvas c(128, 17);
    for (int x = 0; x < 128; x += 32) {
        c.FillEllipse(static_cast<float>(x + 12), 9.0f, 12.0f, 5.0f, Rgba(230, 236, 244));
        c.FillEllipse(static_cast<float>(x + 22), 7.0f, 8.0f, 5.0f, Rgba(244, 246, 250));
    }
    return c;
}

Canvas Lamp()
{
    Canvas c(8, 8);
    c.FillCircle(4.0f, 4.0f, 3.5f, Rgba(255, 255, 255));
    return c;
}

// The platform halves and the mask: the plate stands under the mech's feet (row 44 of the mech's
// sheet point), the mask covers the mech and the shaft above the floor edge.
Canvas PlatformHalf(bool left)
{
    Canvas c(64, 60);
    Rgba plate(120, 128, 140);
    c.FillRect(left ? 0 : 32, 44, 32, 10, plate);
    c.FillRect(left ? 0 : 32, 52, 32, 2, Rgba(70, 76, 88));
    c.FillRect(left ? 28 : 32, 44, 4, 10, Rgba(255, 184, 31));
    return c;
}

Canvas PlatformMask()
{
    Canvas c(64, 60);
    c.FillRect(0, 0, 64, 58, Rgba(255, 255, 255));
    return c;
}

Canvas Crane()
{
    Canvas c(70, 90);
    c.FillRect(40, 0, 8, 90, Rgba(90, 82, 60));
    c.FillRect(0, 6, 48, 6, Rgba(90, 82, 60));
    c.Line(4, 12, 4, 50, 1.0f, Rgba(40, 40, 40));
    c.FillRect(0, 50, 9, 6, Rgba(255, 184, 31));
    return c;
}

// The drop sheet is only counted (its frame index lowers the platform a pixel per frame); the
// shadow sheet darkens the bay floor as the mech sinks.
Canvas DropSheet()
{
    Canvas c(16 * 4, 4);
    for (int f = 0; f < 16; ++f)
        c.Set(f * 4, 3, Rgba(0, 0, 0, 8));
    return c;
}

Canvas ShadowSheet()
{
    Canvas c(16 * 24, 8);
    for (int f = 0; f < 16; ++f) {
        uint8_t a = static_cast<uint8_t>(std::max(0, 120 - f * 7));
        c.FillEllipse(static_cast<float>(f * 24 + 4), 3.0f, 8.0f, 3.0f, Rgba(0, 0, 0, a));
    }
    return c;
}

Canvas ColourPatches(const std::vector<Rgba>& colours)
{
    Canvas c(static_cast<int>(colours.size()) * 16, 16);
    for (size_t i = 0; i < colours.size(); ++i) {
        c.FillRect(static_cast<int>(i) * 16 + 1, 1, 14, 14, colours[i]);
        c.FillRect(static_cast<int>(i) * 16 + 1, 11, 14, 4, Rgba(30, 34, 46));
    }
    return c;
}

// The random squad's question marks and the custom squad's spanners, as mech-sized marks.
Canvas SquadMark(bool custom, int n)
{
    // Player unit art: the base palette only (the colour sheets recolour it).
    const std::vector<Rgba>& p = BasePalette();
    Canvas c(48, 48);
    c.FillCircle(24.0f, 26.0f, 16.0f, p[0]);
    Rgba ink = p[3];
    if (!custom) {
        c.FillRect(18, 14, 12, 4, ink);
        c.FillRect(28, 16, 4, 8, ink);
        c.FillRect(22, 24, 8, 4, ink);
        c.FillRect(22, 28, 4, 4, ink);
        c.FillRect(22, 34, 4, 4, ink);
    } else {
        c.Line(15, 37, 33, 17, 4.0f, ink);
        c.FillCircle(34.0f, 16.0f, 5.0f, ink);
        c.FillCircle(36.0f, 14.0f, 2.0f, p[0]);
    }
    for (int i = 0; i < n; ++i)
        c.FillRect(6 + i * 4, 42, 2, 2, ink);
    return c;
}

Canvas AdvancedIcon(int kind, bool on)
{
    Canvas c(40, 40);
    Rgba ink = on ? Rgba(217, 199, 136) : Rgba(90, 96, 110);
    c.StrokeRect(2, 2, 36, 36, 2, ink);
    switch (kind) {
    case 0: c.FillCircle(20.0f, 22.0f, 9.0f, ink); c.FillRect(12, 10, 4, 6, ink); c.FillRect(24, 10, 4, 6, ink); break;
    case 1: c.FillPolygon({{20, 8}, {32, 32}, {8, 32}}, ink); break;
    case 2: c.FillRect(10, 16, 20, 8, ink); c.FillRect(24, 12, 8, 16, ink); break;
    default: c.FillCircle(20.0f, 16.0f, 6.0f, ink); c.FillRect(12, 24, 16, 10, ink); break;
    }
    return c;
}

Canvas Lock()
{
    Canvas c(14, 16);
    c.StrokeRect(3, 0, 8, 9, 2, Rgba(200, 200, 210));
    c.FillRect(1, 7, 12, 9, Rgba(200, 200, 210));
    c.FillRect(6, 10, 2, 3, Rgba(40, 40, 50));
    return c;
}

Canvas RenameIcon()
{
    Canvas c(30, 30);
    c.Line(6, 24, 22, 8, 3.0f, Rgba(217, 199, 136));
    c.FillRect(4, 24, 4, 3, Rgba(230, 226, 210));
    return c;
}

Canvas Swirl()
{
    Canvas c(300, 120);
    for (int r = 10; r < 60; r += 8)
        c.Line(150.0f - r * 2, 60.0f, 150.0f + r * 2, 60.0f - r * 0.5f, 2.0f, Rgba(120, 70, 160, 160));
    return c;
}

Canvas Duplicate()
{
    Canvas c(60, 40);
    for (int x = -40; x < 60; x += 8)
        c.Line(static_cast<float>(x), 40.0f, static_cast<float>(x + 40), 0.0f, 2.0f, Rgba(150, 60, 60, 200));
    return c;
}

}  // namespace

void AddHangarArt(std::vector<ArtRecipe>& r, const std::vector<Rgba>& patchColours)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    for (int i = 0; i < 4; ++i)
        add("main_menus/bg" + std::to_string(i) + ".png", [i] { return Landscape(i); });
    add("main_menus/title_large.png", [] { return Title(); });
    add("main_menus/title_large_jp.png", [] { return Title(); });
    add("main_menus/lock.png", [] { return Lock(); });
    add("strategy/hangar_main.png", [] { return HangarMain(); });
    add("strategy/hangar_stencil.png", [] { return HangarStencil(); });
    add("strategy/hangar_sky_top.png", [] { return SkyTop(); });
    add("strategy/hangar_sky_bottom.png", [] { return SkyBottom(); });
    add("strategy/hangar_lights.png", [] { return Lamp(); });
    add("strategy/hangar_platform_mask.png", [] { return PlatformMask(); });
    add("strategy/hangar_platform_L.png", [] { return PlatformHalf(true); });
    add("strategy/hangar_platform_R.png", [] { return PlatformHalf(false); });
    add("strategy/hangar_crane.png", [] { return Crane(); });
    add("strategy/hangar_drop.png", [] { return DropSheet(); });
    add("strategy/hangar_shadow.png", [] { return ShadowSheet(); });
    add("ui/hangar/color_patch.png", [patchColours] { return ColourPatches(patchColours); });
    for (int n = 1; n <= 3; ++n) {
        add("units/player/mech_random" + std::to_string(n) + ".png", [n] { return SquadMark(false, n); });
        add("units/player/mech_custom" + std::to_string(n) + ".png", [n] { return SquadMark(true, n); });
    }
    const char* const advanced[4] = {"new_enemies", "new_missions", "new_equip", "new_abilities"};
    for (int k = 0; k < 4; ++k) {
        add(std::string("advanced/ui/") + advanced[k] + ".png", [k] { return AdvancedIcon(k, true); });
        add(std::string("advanced/ui/") + advanced[k] + "_off.png", [k] { return AdvancedIcon(k, false); });
    }
    add("ui/rename.png", [] { return RenameIcon(); });
    add("ui/hangar/big_swirl.png", [] { return Swirl(); });
    add("ui/weapon_box_duplicate.png", [] { return Duplicate(); });
}

}  // namespace artgen
