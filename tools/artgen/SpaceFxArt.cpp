// What plays on a board space besides its tiles: splashes, the tentacles that drag a tile under,
// ice blocks and shields rising and breaking, holds, the preview's ground hints, the punch flash,
// the unique buildings, the spawn warning under an emerging unit, and the particles of the
// space's emitters. Flat shapes in the board's 56-wide tile frame, like the rest of the board art.
#include <cmath>
#include <string>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
const Rgba kClear(0, 0, 0, 0);
const Rgba kInk(13, 15, 23);
const Rgba kWhite(255, 255, 255);

// An animation sheet of n frames of w x h, each drawn by the frame function.
template <typename F>
Canvas Frames(int n, int w, int h, F frame)
{
    Canvas c(w * n, h);
    for (int i = 0; i < n; ++i) {
        Canvas f = frame(i);
        for (int y = 0; y < h && y < f.Height(); ++y)
            for (int x = 0; x < w && x < f.Width(); ++x)
                c.Set(i * w + x, y, f.Get(x, y));
    }
    return c;
}

// The top face of a tile, offset down by `drop` pixels, in a picture of the given height.
void TileTop(Canvas& c, float top, Rgba fill)
{
    c.FillPolygon({{28, top}, {56, top + 21}, {28, top + 42}, {0, top + 21}}, fill);
}

// Droplets thrown up in a ring that widens and falls (6 frames, 56 x 50).
Canvas Splash(int i)
{
    Canvas c(56, 50);
    const Rgba water(150, 200, 240), foam(235, 245, 255);
    float spread = 6.0f + i * 4.0f;
    float rise = i < 3 ? i * 6.0f : (5 - i) * 6.0f + 4.0f;
    c.FillEllipse(28, 40, spread + 4, spread / 2 + 2, Rgba(150, 200, 240, 120));
    for (int k = 0; k < 6; ++k) {
        float a = static_cast<float>(k) * 3.14159f / 3.0f;
        float x = 28 + std::cos(a) * spread;
        float y = 38 + std::sin(a) * spread / 2 - rise;
        c.FillCircle(x, y, i < 5 ? 2.5f : 1.5f, k % 2 ? water : foam);
    }
    if (i < 3)
        c.FillRect(26, static_cast<int>(38 - rise - 6), 4, static_cast<int>(rise + 6), foam);
    return c;
}

// Tentacles rise around the tile (frames 0-9), close over it and sink with it (10-19), 56 x 80.
// The back sheet holds the tile and the far tentacles, the front sheet the near ones.
Canvas TentacleGrab(int i, bool front, bool rock)
{
    Canvas c(56, 80);
    const Rgba skin(150, 80, 160), dark(100, 50, 110), tip(220, 170, 230);
    const float sink = i < 10 ? 0.0f : static_cast<float>(i - 10) * 2.0f;
    const float reach = i < 10 ? static_cast<float>(i + 1) * 3.0f : std::max(0.0f, 30.0f - (i - 10) * 3.0f);
    if (!front) {
        Rgba ground = rock ? Rgba(90, 80, 78) : Rgba(110, 150, 80);
        TileTop(c, 29 + sink, ground);
        c.FillPolygon({{0, 50 + sink}, {28, 71 + sink}, {28, 79}, {0, 79}}, rock ? Rgba(60, 54, 52) : Rgba(80, 70, 50));
    }
    const float roots[2][2] = {{10, 50}, {46, 50}};
    const float nearRoots[2][2] = {{18, 66}, {40, 66}};
    for (const auto& r : front ? nearRoots : roots) {
        float x = r[0], y = r[1] + sink * 0.5f;
        float lean = x < 28 ? 1.0f : -1.0f;
        c.Line(x, y, x + lean * reach * 0.4f, y - reach, 5, front ? skin : dark);
        c.FillCircle(x + lean * reach * 0.4f, y - reach, 3, tip);
    }
    return c;
}

// An ice block growing from the ground (5 frames) or bursting apart (reversed pieces), 56 x 60.
Canvas IceBlock(int i, bool breaking)
{
    Canvas c(56, 60);
    const Rgba ice(190, 230, 250, 150), shine(240, 250, 255, 220);
    if (!breaking) {
        float h = 8.0f + i * 9.0f;
        c.FillPolygon({{8, 48}, {28, 58 - h / 2}, {48, 48}, {48, 48 - h * 0.4f}, {28, 58 - h}, {8, 48 - h * 0.4f}}, ice);
        c.Line(14, 46 - h * 0.3f, 28, 52 - h * 0.8f, 2, shine);
        return c;
    }
    for (int k = 0; k < 5; ++k) {
        float a = static_cast<float>(k) * 1.25f;
        float x = 28 + std::cos(a) * (6 + i * 5.0f);
        float y = 36 + std::sin(a) * (4 + i * 3.0f) + i * 3.0f;
        c.FillPolygon({{x - 5, y}, {x, y - 6}, {x + 5, y}, {x, y + 5}}, Rgba(190, 230, 250, static_cast<uint8_t>(160 - i * 25)));
    }
    return c;
}

// A shield dome rising (radius growing) or fading out, 56 x 60.
Canvas ShieldDome(int i, bool fading)
{
    Canvas c(56, 60);
    int k = fading ? 4 - i : i;
    float r = 8.0f + k * 4.5f;
    c.FillEllipse(28, 34, r, r * 0.92f, Rgba(90, 170, 240, static_cast<uint8_t>(50 + k * 20)));
    c.Line(28 - r * 0.75f, 32, 28 - r * 0.3f, 34 - r * 0.8f, 2, Rgba(160, 210, 250, 200));
    return c;
}

// The strand of a hold from the space's centre towards a side: up-right, down-right, down-left,
// up-left for directions 0 to 3 on the board's diamond.
void Strand(Canvas& c, int dir, float length, Rgba colour)
{
    static const float dx[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    static const float dy[4] = {-0.75f, 0.75f, 0.75f, -0.75f};
    const float cx = 28, cy = 32;
    float ex = cx + dx[dir] * length, ey = cy + dy[dir] * length;
    c.Line(cx, cy, ex, ey, 3, colour);
    c.Line(cx, cy + 2, ex, ey + 2, 1, Rgba(90, 60, 90));
}

const Rgba kStrand(210, 200, 220);

// Small particles.
Canvas Particle(int size, Rgba fill, Rgba core)
{
    Canvas c(size, size);
    float r = size / 2.0f;
    c.FillCircle(r, r, r - 0.5f, fill);
    c.FillCircle(r, r, r / 2.0f, core);
    return c;
}

// A unique building: a block of its own shape, lit or broken, 56 x 70 (its lower 50 rows on the tile).
Canvas Structure(int kind, bool broken)
{
    Canvas c(56, 70);
    const Rgba wall(160, 160, 172), side(118, 118, 130), roof(96, 108, 140);
    const Rgba lit = broken ? Rgba(60, 60, 68) : Rgba(250, 230, 140);
    switch (kind) {
    case 0:  // power plant: a wide hall and a stack
        c.FillPolygon({{8, 38}, {28, 48}, {28, 64}, {8, 54}}, wall);
        c.FillPolygon({{28, 48}, {48, 38}, {48, 54}, {28, 64}}, side);
        c.FillPolygon({{28, 28}, {48, 38}, {28, 48}, {8, 38}}, roof);
        c.FillRect(34, 10, 7, 30, wall);
        c.FillRect(34, 10, 7, 3, lit);
        break;
    case 1:  // solar field: tilted panels
        for (int k = 0; k < 3; ++k) {
            float y = 34.0f + k * 8;
            c.FillPolygon({{10.0f + k * 4, y + 6}, {30.0f + k * 4, y - 4}, {40.0f + k * 4, y + 2}, {20.0f + k * 4, y + 12}},
                          broken ? Rgba(60, 70, 90) : Rgba(50, 90, 170));
            c.Line(15.0f + k * 4, y + 6, 35.0f + k * 4, y - 2, 1, lit);
        }
        break;
    case 2:  // tower: tall and narrow with a lit crown
        c.FillPolygon({{18, 20}, {28, 25}, {28, 64}, {18, 59}}, wall);
        c.FillPolygon({{28, 25}, {38, 20}, {38, 59}, {28, 64}}, side);
        c.FillPolygon({{28, 15}, {38, 20}, {28, 25}, {18, 20}}, roof);
        c.FillCircle(28, 10, 4, lit);
        break;
    default:  // laboratory: a dome on a block
        c.FillPolygon({{10, 42}, {28, 51}, {28, 64}, {10, 55}}, wall);
        c.FillPolygon({{28, 51}, {46, 42}, {46, 55}, {28, 64}}, side);
        c.FillPolygon({{28, 33}, {46, 42}, {28, 51}, {10, 42}}, roof);
        c.FillEllipse(28, 36, 10, 9, broken ? Rgba(80, 80, 90) : Rgba(120, 210, 220));
        break;
    }
    if (broken) {
        c.Line(16, 40, 30, 56, 2, kInk);
        c.Line(30, 56, 26, 62, 2, kInk);
        c.FillPolygon({{30, 20}, {44, 30}, {36, 34}}, kClear);
    }
    c.OutlineShape(kInk);
    return c;
}
}  // namespace

void AddSpaceFxArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };

    add("effects/splash.png", [] { return Frames(6, 56, 50, Splash); });
    add("effects/tentaclegrab.png", [] { return Frames(20, 56, 80, [](int i) { return TentacleGrab(i, false, false); }); });
    add("effects/tentaclegrab_rock.png",
        [] { return Frames(20, 56, 80, [](int i) { return TentacleGrab(i, false, true); }); });
    add("effects/tentaclegrab_front.png",
        [] { return Frames(20, 56, 80, [](int i) { return TentacleGrab(i, true, false); }); });
    add("effects/iceblock_emerge.png", [] { return Frames(5, 56, 60, [](int i) { return IceBlock(i, false); }); });
    add("effects/iceblock_death.png", [] { return Frames(5, 56, 60, [](int i) { return IceBlock(i, true); }); });
    add("effects/shield_emerge.png", [] { return Frames(5, 56, 60, [](int i) { return ShieldDome(i, false); }); });
    add("effects/shield_death.png", [] { return Frames(5, 56, 60, [](int i) { return ShieldDome(i, true); }); });

    // Holds: the still strands, the hold's back and front around a held unit, and the strands
    // growing out, letting go and snapping.
    for (int d = 0; d < 4; ++d) {
        add("effects/hold_" + std::to_string(d) + ".png", [d] {
            Canvas c(56, 50);
            Strand(c, d, 26, kStrand);
            return c;
        });
        add("effects/hold_emerge_" + std::to_string(d) + ".png", [d] {
            return Frames(4, 56, 50, [d](int i) {
                Canvas c(56, 50);
                Strand(c, d, 7.0f + i * 6.0f, kStrand);
                return c;
            });
        });
        add("effects/hold_release_" + std::to_string(d) + ".png", [d] {
            return Frames(4, 56, 50, [d](int i) {
                Canvas c(56, 50);
                Strand(c, d, 26.0f - i * 6.0f, Rgba(210, 200, 220, static_cast<uint8_t>(230 - i * 50)));
                return c;
            });
        });
    }
    add("effects/hold_back.png", [] {
        Canvas c(56, 50);
        c.FillEllipse(28, 34, 20, 9, Rgba(200, 190, 210, 150));
        return c;
    });
    add("effects/hold_front.png", [] {
        Canvas c(56, 50);
        for (int k = 0; k < 3; ++k)
            c.Line(12.0f + k * 8, 40, 22.0f + k * 8, 22, 2, kStrand);
        return c;
    });
    add("effects/hold_off.png", [] {
        return Frames(4, 56, 50, [](int i) {
            Canvas c(56, 50);
            for (int k = 0; k < 3; ++k)
                c.Line(12.0f + k * 8 - i * 2, 40 + i * 2, 22.0f + k * 8 + i * 2, 22 + i * 3, 2,
                       Rgba(210, 200, 220, static_cast<uint8_t>(230 - i * 50)));
            return c;
        });
    });

    // The preview's hints of what a hit does to the ground.
    add("effects/cracking_tile.png", [] {
        return Frames(4, 56, 50, [](int i) {
            Canvas c(56, 50);
            c.Line(16, 18, 28.0f + i * 2, 26, 2, kInk);
            c.Line(28.0f + i * 2, 26, 40, 22.0f + i, 2, kInk);
            return c;
        });
    });
    add("effects/shattering_tile.png", [] {
        return Frames(4, 56, 50, [](int i) {
            Canvas c(56, 50);
            for (int k = 0; k < 4; ++k) {
                float x = 14.0f + k * 9, y = 18.0f + (k % 2) * 6 + i * 2;
                c.FillPolygon({{x, y}, {x + 6, y - 3}, {x + 8, y + 3}, {x + 2, y + 6}}, Rgba(70, 60, 45, 200));
            }
            return c;
        });
    });
    add("effects/forest_fire_hint.png", [] {
        return Frames(4, 56, 70, [](int i) {
            Canvas c(56, 70);
            float sway = i % 2 ? 2.0f : -2.0f;
            c.FillPolygon({{18, 50}, {22 + sway, 30}, {28, 24.0f - i}, {34 + sway, 30}, {38, 50}}, Rgba(240, 120, 40, 170));
            return c;
        });
    });
    add("effects/desert_smoke_hint.png", [] {
        return Frames(4, 56, 66, [](int i) {
            Canvas c(56, 66);
            c.FillEllipse(24, 40.0f - i * 2, 10, 6, Rgba(200, 180, 140, 150));
            c.FillEllipse(34, 34.0f - i * 2, 8, 5, Rgba(220, 200, 160, 130));
            return c;
        });
    });
    add("effects/ice_water_hint.png", [] {
        return Frames(4, 56, 50, [](int i) {
            Canvas c(56, 50);
            c.FillPolygon({{28, 4.0f + i}, {52, 22}, {28, 40.0f - i}, {4, 22}}, Rgba(60, 110, 170, 110));
            return c;
        });
    });
    // The punch's flash where the fist lands.
    add("effects/explo_fist.png", [] {
        return Frames(4, 40, 40, [](int i) {
            Canvas c(40, 40);
            float radius = 5.0f + i * 4.0f;
            c.FillCircle(20, 20, radius, Rgba(250, 230, 150, static_cast<uint8_t>(230 - i * 45)));
            c.FillCircle(20, 20, radius / 2, Rgba(255, 255, 255, static_cast<uint8_t>(240 - i * 50)));
            return c;
        });
    });

    // Particles.
    add("effects/particle_ember.png", [] { return Particle(6, Rgba(240, 120, 40), Rgba(255, 220, 120)); });
    add("effects/particle_steam.png", [] { return Particle(10, Rgba(220, 225, 230, 150), Rgba(245, 245, 250, 190)); });
    add("effects/particle_acid.png", [] { return Particle(8, Rgba(120, 220, 60, 170), Rgba(200, 250, 140, 200)); });
    add("effects/particle_spark.png", [] { return Particle(5, Rgba(250, 230, 120), kWhite); });
    add("effects/particle_dust.png", [] { return Particle(8, Rgba(150, 130, 100, 160), Rgba(180, 160, 120, 180)); });
    add("effects/particle_sand.png", [] { return Particle(7, Rgba(220, 200, 140, 170), Rgba(240, 225, 170, 190)); });
    add("effects/particle_snow.png", [] { return Particle(6, Rgba(235, 240, 250, 200), kWhite); });
    add("effects/particle_ash.png", [] { return Particle(6, Rgba(80, 72, 70, 180), Rgba(160, 80, 50, 200)); });

    // The unique buildings, lit and broken.
    const char* const structures[4] = {"str_power1", "str_solar1", "str_tower1", "str_timelab1"};
    for (int k = 0; k < 4; ++k) {
        add(std::string("combat/structures/") + structures[k] + "_on.png", [k] { return Structure(k, false); });
        add(std::string("combat/structures/") + structures[k] + "_broken.png", [k] { return Structure(k, true); });
    }

    // Ground that frost or cooled lava covers (a space's custom tile), and the snowed forest.
    auto tile = [](Rgba top, Rgba side) {
        Canvas c(56, 50);
        c.FillPolygon({{0, 21}, {28, 42}, {28, 50}, {0, 29}}, Rgba(side.r * 8 / 10, side.g * 8 / 10, side.b * 8 / 10));
        c.FillPolygon({{28, 42}, {56, 21}, {56, 29}, {28, 50}}, Rgba(side.r * 6 / 10, side.g * 6 / 10, side.b * 6 / 10));
        c.FillPolygon({{28, 0}, {56, 21}, {28, 42}, {0, 21}}, top);
        return c;
    };
    add("combat/tiles_grass/snow.png", [tile] {
        Canvas c = tile(Rgba(228, 234, 242), Rgba(120, 110, 100));
        c.FillEllipse(20, 18, 6, 3, Rgba(205, 214, 228));
        c.FillEllipse(36, 25, 7, 3, Rgba(205, 214, 228));
        return c;
    });
    add("combat/tiles_grass/lava_1.png", [tile] {
        Canvas c = tile(Rgba(70, 62, 60), Rgba(50, 44, 42));
        c.Line(14, 20, 30, 28, 1, Rgba(150, 70, 40));
        c.Line(30, 28, 42, 18, 1, Rgba(150, 70, 40));
        return c;
    });
    for (bool front : {false, true}) {
        add(std::string("combat/tiles_snow/forest_0") + (front ? "_front" : "") + ".png", [front] {
            Canvas c(56, 70);
            struct T {
                float x, y, r;
                bool front;
            } trees[] = {{18, 34, 8, false}, {36, 32, 9, false}, {26, 46, 7, true}, {42, 48, 6, true}};
            for (const T& t : trees) {
                if (front && !t.front)
                    continue;
                c.FillRect(static_cast<int>(t.x) - 1, static_cast<int>(t.y), 3, 8, Rgba(90, 60, 30));
                c.FillPolygon({{t.x - t.r, t.y + 2}, {t.x, t.y - t.r * 1.6f}, {t.x + t.r, t.y + 2}}, Rgba(40, 90, 60));
                c.FillPolygon({{t.x - t.r / 2, t.y - t.r * 0.6f}, {t.x, t.y - t.r * 1.6f}, {t.x + t.r / 2, t.y - t.r * 0.6f}},
                              Rgba(235, 240, 248));
            }
            return c;
        });
    }

    // Under a unit about to emerge: a white hazard diamond the drawing tints with the warning.
    add("combat/icons/warn_spawn_tilewhite.png", [] {
        Canvas c(56, 42);
        c.FillPolygon({{28, 2}, {54, 21}, {28, 40}, {2, 21}}, kWhite);
        c.FillPolygon({{28, 7}, {47, 21}, {28, 35}, {9, 21}}, kClear);
        for (int k = 0; k < 4; ++k)
            c.Line(16.0f + k * 8, 28, 22.0f + k * 8, 14, 2, Rgba(255, 255, 255, 150));
        return c;
    });
}

}  // namespace artgen
