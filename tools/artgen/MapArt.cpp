// The campaign map's pictures: the four islands in their world-map and island-view sizes with
// their highlight outlines and region pieces, the final island, the water and backgrounds, the
// hangar picture of the intro slide, the CEO portraits, the corporations' landscape pictures and
// the small marks of the map screen.
#include <algorithm>
#include <cmath>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
// Registers the campaign map's images as recipes, each pairing an output path with a function that
// draws the picture. The islands rest on one shape test, InIsland, measured in map units: the
// island pictures, their rims and the region pieces go through it, so a change to a lobe moves
// them together. The other pictures are composed directly from simple shapes, where later ones
// cover earlier ones. AddMapArt only appends the recipes; the drawing happens when a recipe's
// function is called.
const Rgba kWhite(250, 250, 250);
const Rgba kFrame(73, 92, 121);
const Rgba kPanel(13, 15, 23);

constexpr int kIslandW = 150;
constexpr int kIslandH = 110;

// Region tops as the campaign script places them; each piece spans at most 46 x 38.
const int kRegionAt[8][2] = {{8, 8}, {52, 4}, {96, 10}, {6, 42}, {52, 40}, {98, 44}, {26, 74}, {74, 72}};
constexpr int kRegionW = 46;
constexpr int kRegionH = 38;

// An ellipse in map units, which are pixels at scale 1: centre x, y and radii rx, ry.
struct Lobe {
    float x, y, rx, ry;
};

// An island is the union of its ellipses. Each set fits its island's canvas, so no coast is cut
// off: island 4's widest lobe spans x 7 to 83 on a canvas 90 wide. Numbers without a case get
// island 0's shape.
std::vector<Lobe> IslandLobes(int island)
{
    switch (island) {
    case 1: return {{75, 55, 62, 42}, {40, 30, 30, 22}, {115, 80, 32, 26}, {60, 88, 30, 18}};
    case 2: return {{75, 58, 64, 40}, {110, 28, 30, 22}, {35, 80, 32, 24}, {95, 92, 28, 16}};
    case 3: return {{72, 55, 60, 44}, {120, 45, 26, 30}, {35, 38, 28, 24}, {80, 95, 34, 14}};
    case 4: return {{45, 35, 38, 28}, {30, 50, 20, 14}, {62, 22, 20, 16}};
    default: return {{75, 55, 64, 44}, {38, 40, 30, 26}, {112, 72, 34, 28}, {80, 20, 30, 18}};
    }
}

// Divides the offset from each lobe's centre by the radii, so the lobe's border lies at 1 and
// counts as land. For island 4, (83, 35) gives dx = 38 / 38 = 1 and dy = 0, which is still inside.
bool InIsland(int island, float x, float y)
{
    for (const Lobe& l : IslandLobes(island)) {
        const float dx = (x - l.x) / l.rx;
        const float dy = (y - l.y) / l.ry;
        if (dx * dx + dy * dy <= 1.0f)
            return true;
    }
    return false;
}

// The clamp keeps the index within the five colours: a number above 4 takes the last one, a
// negative number the first.
Rgba IslandGround(int island)
{
    static const Rgba kGround[] = {Rgba(96, 146, 74), Rgba(190, 160, 96), Rgba(150, 170, 180), Rgba(120, 110, 100),
                                   Rgba(120, 60, 40)};
    return kGround[std::clamp(island, 0, 4)];
}

// The island at a scale: ground, a shore band and a few hills (seeded by the island).
Canvas IslandPicture(int island, int scale)
{
    const int w = island == 4 ? 90 : kIslandW;
    const int h = island == 4 ? 70 : kIslandH;
    Canvas c(w * scale, h * scale);
    const Rgba ground = IslandGround(island);
    const Rgba dark(static_cast<uint8_t>(ground.r * 3 / 4), static_cast<uint8_t>(ground.g * 3 / 4), static_cast<uint8_t>(ground.b * 3 / 4));
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
            // The pixel's centre in map units, so that every scale samples the same coast: at
            // scale 3, x = 7 gives 7.5 / 3 = 2.5.
            const float mx = (static_cast<float>(x) + 0.5f) / static_cast<float>(scale);
            const float my = (static_cast<float>(y) + 0.5f) / static_cast<float>(scale);
            // Land is shaded in cells of 6 map units; a cell is dark when its column, row and
            // island number sum to a multiple of 5, which makes diagonal stripes. Sea pixels are
            // left unset, and IslandRim tells them from land by their alpha.
            if (InIsland(island, mx, my))
                c.Set(x, y, ((x / (6 * scale) + y / (6 * scale) + island) % 5 == 0) ? dark : ground);
        }
    // Done before the hills, so a hill near the coast is painted over this line and gets no
    // outline itself.
    c.OutlineShape(Rgba(60, 90, 110));
    // The remainders scatter the hills without a random source, so the picture is the same on
    // every run. The margin of 20 keeps a hill of radius 4 on the canvas: island 1 with k = 2
    // gives x = 97 % 110 + 20 = 117 and y = 75 % 70 + 20 = 25.
    for (int k = 0; k < 4; ++k) {
        const float hx = static_cast<float>(((k * 37 + island * 23) % (w - 40)) + 20) * static_cast<float>(scale);
        const float hy = static_cast<float>(((k * 29 + island * 17) % (h - 40)) + 20) * static_cast<float>(scale);
        if (InIsland(island, hx / static_cast<float>(scale), hy / static_cast<float>(scale)))
            c.FillCircle(hx, hy, 4.0f * static_cast<float>(scale), Rgba(130, 118, 96));
    }
    return c;
}

// The island's rim as a line one pixel wide (drawn in the highlight colours).
Canvas IslandRim(int island)
{
    // Taken from the finished picture, not from InIsland, so the rim also follows whatever
    // OutlineShape does to the silhouette.
    Canvas shape = IslandPicture(island, 1);
    Canvas ring(shape.Width(), shape.Height());
    for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x) {
            const bool in = shape.Get(x, y).a > 0;
            // The canvas border is tested first, so Get is not asked for a neighbour outside the
            // canvas.
            const bool edge = in && (x == 0 || y == 0 || x == shape.Width() - 1 || y == shape.Height() - 1 ||
                                     shape.Get(x + 1, y).a == 0 || shape.Get(x - 1, y).a == 0 ||
                                     shape.Get(x, y + 1).a == 0 || shape.Get(x, y - 1).a == 0);
            if (edge) {
                ring.Set(x, y, kWhite);
                // The right-hand neighbour is painted too, which makes upright stretches of coast
                // two pixels wide; the test keeps that pixel on the canvas.
                if (x + 1 < shape.Width())
                    ring.Set(x + 1, y, kWhite);
            }
        }
    return ring;
}

// One region's piece of the island: the island's pixels nearest to this region's centre, one pixel
// short of the neighbours so that the pieces show their borders. Drawn light, tinted by the map.
Canvas RegionPiece(int island, int region)
{
    Canvas c(kRegionW, kRegionH);
    auto centre = [](int r) {
        return std::make_pair(static_cast<float>(kRegionAt[r][0] + kRegionW / 2), static_cast<float>(kRegionAt[r][1] + kRegionH / 2));
    };
    for (int y = 0; y < kRegionH; ++y)
        for (int x = 0; x < kRegionW; ++x) {
            const float ix = static_cast<float>(kRegionAt[region][0] + x) + 0.5f;
            const float iy = static_cast<float>(kRegionAt[region][1] + y) + 0.5f;
            if (!InIsland(island, ix, iy))
                continue;
            float best = 1e9f;
            float second = 1e9f;
            int owner = -1;
            for (int r = 0; r < 8; ++r) {
                const auto cr = centre(r);
                const float d = std::sqrt((ix - cr.first) * (ix - cr.first) + (iy - cr.second) * (iy - cr.second));
                // The old nearest distance becomes the runner-up, so one pass over the centres
                // yields both.
                if (d < best) {
                    second = best;
                    best = d;
                    owner = r;
                } else if (d < second) {
                    second = d;
                }
            }
            // The margin leaves the gap between pieces. Regions 1 and 4 have their centres at (75,
            // 23) and (75, 59): at (75.5, 40.5) the distances differ by about 1.0, so the pixel
            // stays empty, while at (75.5, 39.5) they differ by about 3.0 and region 1 gets it.
            // Ties are dropped too, so no pixel belongs to two regions.
            if (owner == region && second - best > 1.2f)
                c.Set(x, y, ((x + y) % 7 == 0) ? Rgba(215, 215, 215) : Rgba(240, 240, 240));
        }
    return c;
}

// Blends in eight flat bands; dividing by steps - 1 gives the last band exactly the bottom colour.
Canvas Water(int w, int h, Rgba top, Rgba bottom)
{
    Canvas c(w, h);
    const int steps = 8;
    for (int s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps - 1);
        const Rgba m(static_cast<uint8_t>(top.r + (bottom.r - top.r) * t), static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
                     static_cast<uint8_t>(top.b + (bottom.b - top.b) * t));
        // The extra row closes gaps left by integer division: at h = 180 the second band starts at
        // 22 and the third at 45, so 22 rows alone would leave row 44 blank.
        c.FillRect(0, h * s / steps, w, h / steps + 1, m);
    }
    return c;
}

// The crests stay clear of the edges, so copies laid side by side show no cut line.
Canvas WaterTile()
{
    Canvas c(96, 96);
    const Rgba crest(120, 170, 200, 60);
    c.Line(10, 20, 26, 18, 1, crest);
    c.Line(58, 52, 76, 50, 1, crest);
    c.Line(30, 80, 44, 78, 1, crest);
    return c;
}

// The diagonal runs from corner to corner, so it carries on across copies laid in a grid.
Canvas Tile(Rgba base, Rgba mark)
{
    Canvas c(64, 64, base);
    c.Line(0, 63, 63, 0, 1, mark);
    c.FillRect(30, 30, 4, 4, mark);
    return c;
}

Canvas Hangar()
{
    Canvas c(200, 120, Rgba(9, 7, 8));
    c.FillPolygon({{10, 110}, {10, 50}, {100, 10}, {190, 50}, {190, 110}}, Rgba(48, 54, 66));
    c.FillRect(60, 60, 80, 50, Rgba(24, 26, 32));
    for (int k = 0; k < 4; ++k)
        c.FillRect(64, 64 + k * 11, 72, 3, Rgba(70, 78, 92));
    c.FillRect(10, 108, 180, 4, Rgba(90, 98, 112));
    return c;
}

// A CEO's face: head, hair and collar in the corporation's colours. Made at a pilot portrait's
// size (61 x 61); every screen draws it at twice that, as it does a pilot's face.
Canvas CeoPortrait(Rgba suit, Rgba hair, Rgba skin)
{
    Canvas c(61, 61, Rgba(30, 36, 48));
    c.FillRect(0, 45, 61, 16, Rgba(40, 48, 62));
    // Centred near the bottom edge, so the canvas cuts the ellipse into shoulders.
    c.FillEllipse(30.5f, 59.0f, 22.0f, 15.0f, suit);
    c.FillPolygon({{25, 46}, {30.5f, 55}, {36, 46}}, kWhite);
    c.FillRect(27, 39, 7, 8, skin);
    c.FillEllipse(30.5f, 28.0f, 12.0f, 15.0f, skin);
    c.FillEllipse(30.5f, 17.0f, 13.0f, 7.0f, hair);
    c.FillRect(24, 26, 4, 2, Rgba(30, 30, 30));
    c.FillRect(33, 26, 4, 2, Rgba(30, 30, 30));
    c.FillRect(27, 36, 7, 1, Rgba(120, 60, 60));
    c.StrokeRect(0, 0, 61, 61, 1, kFrame);
    return c;
}

Canvas Landscape(Rgba sky, Rgba ground, Rgba feature)
{
    Canvas c(123, 123, sky);
    c.FillPolygon({{0, 80}, {30, 60}, {70, 75}, {123, 55}, {123, 123}, {0, 123}}, ground);
    c.FillCircle(95, 30, 10, feature);
    c.FillRect(20, 70, 8, 14, feature);
    return c;
}

// Rows and alpha are the same at every width, so the left, middle and right pieces join without a
// step.
Canvas Shadow(int w)
{
    Canvas c(w, 24);
    c.FillRect(0, 2, w, 20, Rgba(0, 0, 0, 150));
    return c;
}

// Four arms that stop 6 pixels short of the centre. Their length follows the canvas: 2 to 19 when
// on (m = 25), 2 to 15 when off (m = 21).
Canvas Cursor(bool on)
{
    Canvas c(on ? 50 : 42, on ? 50 : 42);
    const float m = static_cast<float>(c.Width()) / 2.0f;
    const Rgba ink = on ? Rgba(255, 255, 80) : Rgba(200, 200, 200);
    c.Line(m, 2, m, m - 6, 2, ink);
    c.Line(m, m + 6, m, static_cast<float>(c.Height() - 2), 2, ink);
    c.Line(2, m, m - 6, m, 2, ink);
    c.Line(m + 6, m, static_cast<float>(c.Width() - 2), m, 2, ink);
    return c;
}
}  // namespace

void AddMapArt(std::vector<ArtRecipe>& r)
{
    // The stored functions can outlive this call, so those made in the loops capture their numbers
    // by value.
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    for (int i = 0; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        add("strategy/island1x_" + n + ".png", [i] { return IslandPicture(i, 1); });
        add("strategy/island1x_" + n + "_out.png", [i] { return IslandRim(i); });
        // Island 4 has no regions: it gets neither the triple-size picture nor the eight pieces,
        // and its piece 0, added after the loop, is the whole island.
        if (i < 4) {
            add("strategy/island" + n + ".png", [i] { return IslandPicture(i, 3); });
            for (int k = 0; k < 8; ++k)
                add("islands/island_" + n + "_" + std::to_string(k) + ".png", [i, k] { return RegionPiece(i, k); });
        }
    }
    add("islands/island_4_0.png", [] { return IslandPicture(4, 1); });
    add("strategy/waterbg.png", [] { return Water(320, 180, Rgba(22, 52, 78), Rgba(12, 30, 48)); });
    add("strategy/watertile.png", [] { return WaterTile(); });
    // Runs from the hangar picture's background colour to the top colour of waterbg.png, so a
    // change to either must be repeated here to keep the joins even.
    add("strategy/waterbg_transition.png", [] { return Water(1280, 150, Rgba(9, 7, 8), Rgba(22, 52, 78)); });
    add("strategy/hangar_fake.png", [] { return Hangar(); });
    add("strategy/bg.png", [] { return Tile(Rgba(18, 24, 32), Rgba(26, 34, 44)); });
    add("combat/background_warning.png", [] { return Tile(Rgba(48, 16, 16), Rgba(70, 24, 22)); });
    add("combat/background_resist.png", [] { return Tile(Rgba(20, 40, 70), Rgba(40, 80, 120)); });
    // The frame of the mission window's board preview: a diamond around a full-size board.
    add("strategy/minimap_outline.png", [] {
        Canvas c(512, 404);
        c.Line(256, 2, 510, 202, 2, kWhite);
        c.Line(510, 202, 256, 402, 2, kWhite);
        c.Line(256, 402, 2, 202, 2, kWhite);
        c.Line(2, 202, 256, 2, 2, kWhite);
        return c;
    });
    add("portraits/ceo/ceo_grass.png", [] { return CeoPortrait(Rgba(60, 120, 60), Rgba(110, 80, 50), Rgba(220, 180, 150)); });
    add("portraits/ceo/ceo_desert.png", [] { return CeoPortrait(Rgba(170, 120, 50), Rgba(40, 30, 30), Rgba(180, 130, 100)); });
    add("portraits/ceo/ceo_snow.png", [] { return CeoPortrait(Rgba(90, 120, 160), Rgba(220, 220, 230), Rgba(230, 200, 180)); });
    add("portraits/ceo/ceo_factory.png", [] { return CeoPortrait(Rgba(90, 80, 80), Rgba(150, 60, 40), Rgba(200, 160, 130)); });
    add("portraits/ceo/ceo_portrait.png", [] { return CeoPortrait(Rgba(70, 70, 90), Rgba(60, 50, 40), Rgba(210, 170, 140)); });
    add("strategy/corp/grass_env.png", [] { return Landscape(Rgba(120, 170, 210), Rgba(80, 140, 70), Rgba(240, 220, 120)); });
    add("strategy/corp/sand_env.png", [] { return Landscape(Rgba(200, 170, 120), Rgba(210, 170, 100), Rgba(250, 240, 200)); });
    add("ui/strategy/people.png", [] {
        Canvas c(20, 24);
        c.FillCircle(10, 6, 5, kWhite);
        c.FillEllipse(10, 20, 8, 7, kWhite);
        return c;
    });
    add("ui/people_nooutline.png", [] {
        Canvas c(20, 24);
        c.FillCircle(10, 6, 5, kWhite);
        c.FillEllipse(10, 20, 8, 7, kWhite);
        return c;
    });
    // The rewards page's picture of a region: its shape on the island, a name band across it and
    // the mission mark; the page writes the region's name over the band.
    add("ui/strategy/mission_tut.png", [] {
        Canvas c(300, 170);
        const std::vector<Vertex> shape = {{30, 40}, {120, 8}, {250, 20}, {292, 90}, {230, 160}, {90, 164}, {8, 110}};
        c.FillPolygon(shape, Rgba(70, 120, 60));
        // The modulo closes the outline: i = 6 joins the last corner to corner 0.
        for (size_t i = 0; i < shape.size(); ++i) {
            const auto& a = shape[i];
            const auto& b = shape[(i + 1) % shape.size()];
            c.Line(a.x, a.y, b.x, b.y, 3, Rgba(30, 40, 30));
        }
        // Starts at x = 120, clear of the mission mark, whose disc reaches x = 94.
        c.FillRect(120, 74, 170, 30, Rgba(20, 26, 34, 200));
        c.FillCircle(80, 90, 14, Rgba(230, 70, 50));
        c.FillCircle(80, 90, 6, kWhite);
        return c;
    });
    add("ui/strategy/text_shadow_left.png", [] { return Shadow(12); });
    add("ui/strategy/text_shadow_middle.png", [] { return Shadow(8); });
    add("ui/strategy/text_shadow_right.png", [] { return Shadow(12); });
    add("ui/warning_symbol.png", [] {
        Canvas c(18, 16);
        c.FillPolygon({{9, 0}, {18, 16}, {0, 16}}, kWhite);
        c.FillRect(8, 5, 2, 6, kPanel);
        c.FillRect(8, 12, 2, 2, kPanel);
        return c;
    });
    add("gamepad/cursor_on.png", [] { return Cursor(true); });
    add("gamepad/cursor_off.png", [] { return Cursor(false); });
}

}  // namespace artgen
