// The volcano tile set of the final mission: dark basalt ground, glowing cracks, ash-grey building
// lots and black cinder cones. Pictures the set does not draw come from the grass set.
#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {

const Rgba kClear(0, 0, 0, 0);
const Rgba kBasalt(58, 52, 54), kBasaltSide(34, 30, 32), kEmber(240, 110, 40), kAsh(112, 106, 104);

Canvas Ground(Rgba top, bool cracks)
{
    Canvas c(56, 50);
    c.FillPolygon({{0, 21}, {28, 42}, {28, 50}, {0, 29}}, kBasaltSide);
    c.FillPolygon({{28, 42}, {56, 21}, {56, 29}, {28, 50}}, Rgba(44, 38, 40));
    c.FillPolygon({{28, 0}, {56, 21}, {28, 42}, {0, 21}}, top);
    if (cracks) {
        c.Line(12, 20, 24, 26, 1, kEmber);
        c.Line(24, 26, 30, 22, 1, kEmber);
        c.Line(32, 30, 44, 24, 1, Rgba(200, 80, 30));
    }
    return c;
}

// A cinder cone in a 56 x 70 picture whose lower 50 rows line up with a tile.
Canvas Cone(int variant, bool broken)
{
    Canvas c(56, 70);
    const float peak = 10.0f + variant * 5.0f;
    c.FillPolygon({{6, 46}, {24, peak}, {32, peak}, {50, 46}, {28, 60}}, Rgba(48, 42, 44));
    c.FillPolygon({{32, peak}, {50, 46}, {28, 60}, {30, 34}}, Rgba(30, 26, 28));
    if (!broken)
        c.FillEllipse(28, peak + 1, 5, 2, kEmber);
    if (broken) {
        c.FillPolygon({{20, peak}, {36, peak}, {40, peak + 12}, {16, peak + 12}}, kClear);
        c.Line(20, 34, 30, 48, 2, kEmber);
    }
    return c;
}

}  // namespace

void AddVolcanoArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    const std::string t = "combat/tiles_volcano/";
    add(t + "ground_0.png", [] { return Ground(kBasalt, true); });
    add(t + "ground_1.png", [] { return Ground(kAsh, false); });
    for (int m = 1; m <= 3; ++m)
        add(t + "building_" + std::to_string(m) + "_tile.png",
            [=] { return Ground(Rgba(124 - m * 8, 118 - m * 8, 116 - m * 8), false); });
    add(t + "lava_0.png", [] { return Ground(Rgba(250, 120, 30), false); });
    add(t + "mountain_0.png", [] { return Cone(0, false); });
    add(t + "mountain_1.png", [] { return Cone(1, false); });
    add(t + "mountain_2.png", [] { return Cone(2, false); });
    add(t + "mountain_0_broken.png", [] { return Cone(0, true); });
    add(t + "mountain_1_brokenpng.png", [] { return Cone(1, true); });
    add(t + "mountain_2_brokenpng.png", [] { return Cone(2, true); });
}

}  // namespace artgen
