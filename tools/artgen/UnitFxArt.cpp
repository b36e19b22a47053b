// The pictures of what happens to a unit on the board: the ice block forming and breaking, the
// shields of units that cover two spaces and the shield bubbles rising and bursting, the rift of
// a teleport and the jump out of the timeline, the status marks; and the strikes that come down
// on a space from above: the lightning bolt, the blast in the air, a building raised from the
// ground, the laser beam and the bomber of an air strike.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {

const Rgba kClear(0, 0, 0, 0);
const Rgba kIce(190, 230, 250, 150);
const Rgba kIceEdge(240, 250, 255, 220);
const Rgba kShield(90, 170, 240, 110);
const Rgba kShieldFront(90, 170, 240, 60);
const Rgba kShieldEdge(160, 210, 250, 200);

Canvas Frames(int n, int w, int h, const std::function<void(Canvas&, int)>& draw)
{
    Canvas sheet(w * n, h, kClear);
    for (int i = 0; i < n; ++i) {
        Canvas f(w, h, kClear);
        draw(f, i);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sheet.Set(i * w + x, y, f.Get(x, y));
    }
    return sheet;
}

// The ice block (56 x 60, placed like "combat/iceblock.png"), grown to a fraction of its height.
void IceBlock(Canvas& c, float grown)
{
    float top = 58.0f - 46.0f * grown;
    c.FillPolygon({{8, std::max(top + 18.0f, 30.0f)}, {28, top}, {48, std::max(top + 18.0f, 30.0f)}, {48, 48},
                   {28, 58}, {8, 48}},
                  kIce);
    if (grown > 0.6f)
        c.Line(14, 30, 28, 20, 2, kIceEdge);
}

// Shards flying apart from the block's centre.
void IceShards(Canvas& c, int i)
{
    float spread = 4.0f + 5.0f * static_cast<float>(i);
    for (int k = 0; k < 6; ++k) {
        float angle = static_cast<float>(k) * 1.047f;
        float x = 28.0f + std::cos(angle) * spread;
        float y = 36.0f + std::sin(angle) * spread * 0.7f;
        c.FillPolygon({{x - 4, y}, {x, y - 5}, {x + 4, y}, {x, y + 4}}, Rgba(200, 235, 250, static_cast<uint8_t>(200 - i * 30)));
    }
}

// A shield bubble of a given width, as its back or its front.
Canvas Bubble(int w, bool front)
{
    Canvas c(w, 60, kClear);
    float rx = static_cast<float>(w) / 2.0f - 2.0f;
    c.FillEllipse(static_cast<float>(w) / 2.0f, 34, rx, 24, front ? kShieldFront : kShield);
    if (front)
        c.Line(8, 30, 20, 14, 2, kShieldEdge);
    return c;
}

// A bubble rising (grows from a ring at the feet) or bursting (a ring spreading and fading).
void BubbleFrame(Canvas& c, int i, int frames, bool burst)
{
    float w = static_cast<float>(c.Width());
    float k = static_cast<float>(i + 1) / static_cast<float>(frames);
    if (!burst) {
        c.FillEllipse(w / 2.0f, 58.0f - 24.0f * k, (w / 2.0f - 2.0f) * k, 24.0f * k, kShield);
        return;
    }
    uint8_t a = static_cast<uint8_t>(200.0f * (1.0f - k));
    c.FillEllipse(w / 2.0f, 34, w / 2.0f - 2.0f, 24, Rgba(160, 210, 250, a));
    c.FillEllipse(w / 2.0f, 34, (w / 2.0f - 4.0f) * (1.0f - k * 0.5f), 22.0f * (1.0f - k * 0.5f), kClear);
}

// The rift: a violet slit that opens and closes around the unit (48 x 64).
void Rift(Canvas& c, int i)
{
    float open = 1.0f - std::fabs(static_cast<float>(i) - 3.5f) / 4.0f;
    c.FillEllipse(24, 34, 4.0f + 18.0f * open, 26.0f * open + 2.0f, Rgba(150, 70, 220, 150));
    c.FillEllipse(24, 34, 2.0f + 8.0f * open, 20.0f * open + 1.0f, Rgba(235, 210, 255, 210));
}

// The jump out of the timeline: a column of light that grows over the mech and closes (48 x 96).
void TimeColumn(Canvas& c, int i)
{
    float k = i < 12 ? static_cast<float>(i + 1) / 12.0f : 1.0f - static_cast<float>(i - 11) / 5.0f;
    int half = static_cast<int>(4.0f + 16.0f * k);
    c.FillRect(24 - half, 0, half * 2, 90, Rgba(200, 240, 255, static_cast<uint8_t>(60 + 150 * k)));
    c.FillRect(24 - half / 3, 0, std::max(2, half * 2 / 3), 90, Rgba(255, 255, 255, static_cast<uint8_t>(120 + 100 * k)));
    c.FillEllipse(24, 86, static_cast<float>(half) + 4.0f, 8, Rgba(200, 240, 255, 160));
}


// A status mark of 20 x 20 that pulses over four frames.
void StatusMark(Canvas& c, int i, const std::function<void(Canvas&, uint8_t)>& shape)
{
    uint8_t a = static_cast<uint8_t>(150 + 30 * (i < 2 ? i : 3 - i));
    shape(c, a);
}

// The mark over a unit that stands where an enemy means to come up: a red ring with a bar across
// the space (56 x 42, the space's diamond).
void BlockingMark(Canvas& c, int i)
{
    uint8_t a = static_cast<uint8_t>(140 + 35 * (i < 2 ? i : 3 - i));
    c.FillEllipse(28, 21, 20, 13, Rgba(220, 50, 40, a));
    c.FillEllipse(28, 21, 15, 9, kClear);
    c.Line(15, 28, 41, 14, 3, Rgba(220, 50, 40, a));
}

// Radio waves: arcs spreading from a small mast (24 x 24).
void RadioWaves(Canvas& c, int i)
{
    c.FillRect(11, 12, 2, 11, Rgba(220, 220, 220));
    c.FillCircle(12, 11, 2, Rgba(255, 255, 255));
    for (int k = 0; k <= i && k < 3; ++k) {
        float r = 4.0f + 3.0f * static_cast<float>(k);
        uint8_t a = static_cast<uint8_t>(230 - 60 * k);
        for (int side = -1; side <= 1; side += 2)
            for (int t = -3; t <= 3; ++t) {
                float ang = static_cast<float>(t) * 0.22f;
                c.Set(static_cast<int>(12.0f + static_cast<float>(side) * std::cos(ang) * r),
                      static_cast<int>(11.0f + std::sin(ang) * r), Rgba(120, 220, 255, a));
            }
    }
}

// A bolt of lightning striking down onto the space (40 x 100), brightest in its second frame.
void LightningBolt(Canvas& c, int i)
{
    if (i >= 5) {
        c.FillEllipse(20, 94, 10.0f - static_cast<float>(i), 4, Rgba(200, 230, 255, 120));
        return;
    }
    uint8_t a = static_cast<uint8_t>(i == 1 ? 255 : 200 - 25 * i);
    const std::vector<Vertex> path = {{22, 0}, {14, 24}, {24, 40}, {12, 64}, {22, 78}, {18, 96}};
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        c.Line(path[k].x, path[k].y, path[k + 1].x, path[k + 1].y, 5, Rgba(120, 170, 255, a));
        c.Line(path[k].x, path[k].y, path[k + 1].x, path[k + 1].y, 2, Rgba(240, 250, 255, a));
    }
    c.FillEllipse(18, 94, 8, 4, Rgba(220, 240, 255, a));
}

// A blast high in the air (48 x 48): a flash that swells into smoke.
void AirBlast(Canvas& c, int i)
{
    float r = 6.0f + 3.5f * static_cast<float>(i);
    uint8_t a = static_cast<uint8_t>(240 - 30 * i);
    c.FillCircle(24, 24, r, Rgba(120, 110, 100, a));
    if (i < 4)
        c.FillCircle(24, 24, r * 0.7f, Rgba(255, 170, 60, a));
    if (i < 2)
        c.FillCircle(24, 24, r * 0.4f, Rgba(255, 245, 200));
}

// A small building rising out of the ground in a ring of dust (56 x 70, over the space).
void BuildingRise(Canvas& c, int i)
{
    float k = static_cast<float>(std::min(i, 5)) / 5.0f;
    int h = static_cast<int>(30.0f * k);
    if (h > 0) {
        c.FillPolygon({{12, 48.0f - static_cast<float>(h)}, {28, 56.0f - static_cast<float>(h)}, {28, 64}, {12, 56}},
                      Rgba(150, 140, 120));
        c.FillPolygon({{28, 56.0f - static_cast<float>(h)}, {44, 48.0f - static_cast<float>(h)}, {44, 56}, {28, 64}},
                      Rgba(110, 100, 90));
        c.FillPolygon({{12, 48.0f - static_cast<float>(h)}, {28, 40.0f - static_cast<float>(h)},
                       {44, 48.0f - static_cast<float>(h)}, {28, 56.0f - static_cast<float>(h)}},
                      Rgba(190, 180, 160));
    }
    uint8_t a = static_cast<uint8_t>(std::max(0, 200 - 25 * i));
    c.FillEllipse(28, 60, 14.0f + 2.0f * static_cast<float>(i), 6, Rgba(160, 145, 120, a));
}

// One piece of the laser beam over a space (56 x 42): the whole crossing, or the half from the
// centre to one edge. Along "R" the beam runs from the upper left edge to the lower right one.
Canvas LaserPiece(bool alongR, int half)
{
    Canvas c(56, 42, kClear);
    Vertex a = alongR ? Vertex{14, 10} : Vertex{42, 10};
    Vertex b = alongR ? Vertex{42, 31} : Vertex{14, 31};
    Vertex mid{28, 20.5f};
    if (half == 1)
        b = mid;
    else if (half == 2)
        a = mid;
    c.Line(a.x, a.y, b.x, b.y, 6, Rgba(255, 60, 90, 170));
    c.Line(a.x, a.y, b.x, b.y, 2, Rgba(255, 230, 235));
    return c;
}

}  // namespace

void AddUnitFxArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };

    add("effects/iceblock_form.png", [] {
        return Frames(5, 56, 60, [](Canvas& c, int i) { IceBlock(c, static_cast<float>(i + 1) / 5.0f); });
    });
    add("effects/iceblock_break.png", [] { return Frames(5, 56, 60, [](Canvas& c, int i) { IceShards(c, i); }); });

    // Units over two spaces: a long bubble over both (the train runs one way, the dam the other).
    for (const char* n : {"shieldtrain", "shielddam"}) {
        add(std::string("combat/") + n + "_back.png", [] { return Bubble(112, false); });
        add(std::string("combat/") + n + "_front.png", [] { return Bubble(112, true); });
    }
    // Bubbles rising and bursting: normal and large (56 wide), train and dam (112 wide).
    for (int wide = 0; wide < 2; ++wide) {
        int w = wide ? 112 : 56;
        std::string size = wide ? "_long" : "";
        add("effects/shield_rise" + size + ".png",
            [w] { return Frames(5, w, 60, [](Canvas& c, int i) { BubbleFrame(c, i, 5, false); }); });
        add("effects/shield_burst" + size + ".png",
            [w] { return Frames(5, w, 60, [](Canvas& c, int i) { BubbleFrame(c, i, 5, true); }); });
    }
    add("effects/boost_spark.png", [] {
        Canvas c(8, 8, kClear);
        c.FillPolygon({{4, 0}, {5, 3}, {8, 4}, {5, 5}, {4, 8}, {3, 5}, {0, 4}, {3, 3}}, Rgba(255, 90, 255, 230));
        c.FillRect(3, 3, 2, 2, Rgba(255, 220, 255, 255));
        return c;
    });
    add("effects/unit_rift.png", [] { return Frames(8, 48, 64, [](Canvas& c, int i) { Rift(c, i); }); });
    add("effects/time_travel.png", [] { return Frames(17, 48, 96, [](Canvas& c, int i) { TimeColumn(c, i); }); });

    // The status marks, four pulsing frames each.
    add("effects/status_guard.png", [] {
        return Frames(4, 20, 20, [](Canvas& c, int i) {
            StatusMark(c, i, [](Canvas& k, uint8_t a) {
                k.FillPolygon({{10, 1}, {18, 4}, {17, 12}, {10, 19}, {3, 12}, {2, 4}}, Rgba(90, 150, 230, a));
                k.FillPolygon({{10, 5}, {14, 7}, {13, 11}, {10, 15}, {7, 11}, {6, 7}}, Rgba(200, 225, 255, a));
            });
        });
    });
    add("effects/status_supply.png", [] {
        return Frames(4, 20, 20, [](Canvas& c, int i) {
            StatusMark(c, i, [](Canvas& k, uint8_t a) {
                k.FillRect(3, 6, 14, 11, Rgba(170, 130, 70, a));
                k.StrokeRect(3, 6, 14, 11, 1, Rgba(90, 60, 30, a));
                k.FillRect(9, 6, 2, 11, Rgba(90, 60, 30, a));
            });
        });
    });
    add("effects/status_fire.png", [] {
        return Frames(4, 20, 20, [](Canvas& c, int i) {
            StatusMark(c, i, [](Canvas& k, uint8_t a) {
                k.FillPolygon({{10, 1}, {16, 10}, {15, 17}, {10, 19}, {5, 17}, {4, 10}}, Rgba(250, 120, 30, a));
                k.FillPolygon({{10, 8}, {13, 13}, {12, 17}, {8, 17}, {7, 13}}, Rgba(255, 230, 120, a));
            });
        });
    });
    add("effects/status_acid.png", [] {
        return Frames(4, 20, 20, [](Canvas& c, int i) {
            StatusMark(c, i, [](Canvas& k, uint8_t a) {
                k.FillPolygon({{10, 2}, {15, 11}, {10, 18}, {5, 11}}, Rgba(120, 220, 60, a));
                k.FillCircle(10, 12, 5, Rgba(120, 220, 60, a));
                k.FillCircle(8, 11, 1.5f, Rgba(230, 255, 200, a));
            });
        });
    });
    add("effects/status_blocking.png", [] { return Frames(4, 56, 42, [](Canvas& c, int i) { BlockingMark(c, i); }); });
    add("effects/status_radio.png", [] { return Frames(4, 24, 24, [](Canvas& c, int i) { RadioWaves(c, i); }); });

    // Strikes from above.
    add("effects/lightning_bolt.png", [] { return Frames(7, 40, 100, [](Canvas& c, int i) { LightningBolt(c, i); }); });
    add("effects/explo_air.png", [] { return Frames(6, 48, 48, [](Canvas& c, int i) { AirBlast(c, i); }); });
    add("effects/building_rise.png", [] { return Frames(8, 56, 70, [](Canvas& c, int i) { BuildingRise(c, i); }); });
    // The laser's pieces by direction letter: whole, end piece 1 and 2, then its hit and its start.
    for (int along = 0; along < 2; ++along) {
        const std::string letter = along ? "R" : "U";
        add("effects/laser1_" + letter + ".png", [along] { return LaserPiece(along != 0, 0); });
        add("effects/laser1_" + letter + "1.png", [along] { return LaserPiece(along != 0, 1); });
        add("effects/laser1_" + letter + "2.png", [along] { return LaserPiece(along != 0, 2); });
    }
    add("effects/laser1_hit.png", [] {
        Canvas c(56, 42, kClear);
        c.FillCircle(28, 20.5f, 9, Rgba(255, 80, 110, 160));
        c.FillCircle(28, 20.5f, 4, Rgba(255, 240, 240));
        return c;
    });
    add("effects/laser1_start.png", [] {
        Canvas c(56, 42, kClear);
        c.FillCircle(28, 20.5f, 6, Rgba(255, 120, 150, 200));
        c.FillCircle(28, 20.5f, 2.5f, Rgba(255, 255, 255));
        return c;
    });
    // The posts of a laser fence.
    add("effects/laser1_pole.png", [] {
        Canvas c(6, 16, kClear);
        c.FillRect(1, 2, 4, 14, Rgba(120, 120, 130));
        c.FillRect(1, 0, 4, 3, Rgba(255, 80, 110));
        return c;
    });
    // The bomber of an air strike, nose to the right (mirrored when it flies the other way).
    add("effects/airstrike.png", [] {
        Canvas c(60, 36, kClear);
        c.FillPolygon({{2, 16}, {50, 14}, {58, 18}, {50, 22}, {2, 20}}, Rgba(90, 100, 110));
        c.FillPolygon({{22, 16}, {34, 2}, {40, 2}, {34, 16}}, Rgba(70, 80, 90));
        c.FillPolygon({{22, 20}, {34, 34}, {40, 34}, {34, 20}}, Rgba(70, 80, 90));
        c.FillPolygon({{2, 16}, {8, 8}, {12, 8}, {10, 16}}, Rgba(70, 80, 90));
        c.FillRect(44, 16, 6, 3, Rgba(170, 210, 240));
        return c;
    });
}

}  // namespace artgen
