// The combat interface's pictures: the pieces of the alert boxes (drawn white and tinted by the
// alert's colour), the reward icons of the objectives and the purse meter's icons.
#include "tools/artgen/SampleArt.h"

namespace artgen {

namespace {

const Rgba kWhite(255, 255, 255);
const Rgba kDim(90, 96, 110);
const Rgba kLine(13, 15, 23);

// The boxes fit the alert font: the text starts one pixel below the box's top and twelve in from
// its left, and its glyphs with their outline cover 15 rows. So the top edge is one thin line, the
// bottom edge lies under the text, and the stripes end before the text begins.
constexpr int kBoxH = 18;
constexpr int kBoxBottom = kBoxH - 2;

// A column of an alert box: a band with a thin top edge and a bottom edge.
Canvas BoxColumn(int w)
{
    Canvas c(w, kBoxH, Rgba(20, 22, 30, 200));
    c.FillRect(0, 0, w, 1, kWhite);
    c.FillRect(0, kBoxBottom, w, 2, kWhite);
    return c;
}

// The left end of a box, with the warning stripes; long variants reach further left.
Canvas BoxStart(int w)
{
    Canvas c(w, kBoxH, Rgba(20, 22, 30, 200));
    c.FillRect(0, 0, w, 1, kWhite);
    c.FillRect(0, kBoxBottom, w, 2, kWhite);
    c.FillRect(0, 0, 2, kBoxH, kWhite);
    for (int x = 2; x + 5 <= w - 2; x += 4)
        c.FillPolygon({{static_cast<float>(x), static_cast<float>(kBoxBottom - 1)}, {static_cast<float>(x + 3), 2},
                       {static_cast<float>(x + 5), 2}, {static_cast<float>(x + 2), static_cast<float>(kBoxBottom - 1)}},
                      kWhite);
    return c;
}

Canvas BoxEnd()
{
    Canvas c(6, kBoxH, Rgba(20, 22, 30, 200));
    c.FillRect(0, 0, 6, 1, kWhite);
    c.FillRect(0, kBoxBottom, 6, 2, kWhite);
    c.FillRect(4, 0, 2, kBoxH, kWhite);
    return c;
}

// The power box's middle piece: a notch that points down at the space below.
Canvas PowerMiddle()
{
    Canvas c(17, kBoxH + 6, Rgba(0, 0, 0, 0));
    c.FillRect(0, 0, 17, kBoxH, Rgba(20, 22, 30, 200));
    c.FillRect(0, 0, 17, 1, kWhite);
    c.FillPolygon({{0, static_cast<float>(kBoxBottom)}, {17, static_cast<float>(kBoxBottom)},
                   {8.5f, static_cast<float>(kBoxH + 6)}},
                  kWhite);
    return c;
}

// One reward icon in its lit or dimmed colour; strategic icons are smaller.
Canvas RewardIcon(int kind, bool lit, bool strategic)
{
    int size = strategic ? 18 : 24;
    float s = static_cast<float>(size) / 24.0f;
    Canvas c(size, size);
    // Unlit icons are all one grey; a lit one is told from it by its colour alone (the mission-end
    // window lights a reward's icon when it is earned), so every lit colour is a strong hue, never
    // a pale grey.
    Rgba colour = !lit ? kDim
                  : kind == 0 ? Rgba(250, 210, 60)
                  : kind == 1 ? Rgba(250, 150, 70)
                  : kind == 2 ? Rgba(110, 200, 250)
                  : kind == 3 ? Rgba(120, 225, 150)
                              : Rgba(240, 80, 60);
    switch (kind) {
    case 0:  // a star
        c.FillPolygon({{12 * s, 1 * s}, {15 * s, 9 * s}, {23 * s, 9 * s}, {17 * s, 14 * s}, {19 * s, 22 * s},
                       {12 * s, 17 * s}, {5 * s, 22 * s}, {7 * s, 14 * s}, {1 * s, 9 * s}, {9 * s, 9 * s}},
                      colour);
        break;
    case 2:  // a core: a round cell
        c.FillCircle(12 * s, 12 * s, 9 * s, colour);
        c.FillCircle(12 * s, 12 * s, 4 * s, kLine);
        break;
    case 3:  // a pod: a capsule
        c.FillEllipse(12 * s, 12 * s, 7 * s, 10 * s, colour);
        c.FillRect(static_cast<int>(5 * s), static_cast<int>(11 * s), static_cast<int>(14 * s), 2, kLine);
        break;
    default:  // power: a bolt
        c.FillPolygon({{13 * s, 1 * s}, {5 * s, 13 * s}, {11 * s, 13 * s}, {9 * s, 23 * s}, {19 * s, 9 * s},
                       {13 * s, 9 * s}, {16 * s, 1 * s}},
                      colour);
        break;
    }
    c.OutlineShape(kLine);
    return c;
}

}  // namespace

void AddHudArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    add("combat/icons/warn_line1.png", [] { return BoxStart(13); });
    add("combat/icons/warn_line2.png", [] { return BoxColumn(1); });
    add("combat/icons/warn_line3.png", [] { return BoxEnd(); });
    add("combat/icons/warn_line1_long.png", [] { return BoxStart(18); });
    add("combat/icons/warn_line1_long2.png", [] {
        // Drawn 19 higher than the box: a bracket from above down to the box's bottom edge.
        Canvas c(14, 19 + kBoxH, Rgba(0, 0, 0, 0));
        c.FillRect(0, 0, 2, 19 + kBoxH, kWhite);
        c.FillRect(0, 19, 14, 1, kWhite);
        c.FillRect(0, 19 + kBoxBottom, 14, 2, kWhite);
        return c;
    });
    add("combat/icons/warn_power_line1.png", [] { return BoxStart(6); });
    add("combat/icons/warn_power_line2.png", [] { return BoxColumn(1); });
    add("combat/icons/warn_power_line3.png", [] { return PowerMiddle(); });
    add("combat/icons/warn_power_line4.png", [] { return BoxEnd(); });
    add("combat/icons/icon_power_yellow.png", [] { return RewardIcon(1, true, false); });
    const char* bases[5] = {"ui/star", "ui/power", "ui/core", "ui/pod", "advanced/ui/power"};
    for (int kind = 0; kind < 5; ++kind) {
        std::string base = bases[kind];
        std::string unfair = kind == 4 ? "_unfair" : "";
        add(base + unfair + ".png", [kind] { return RewardIcon(kind, true, false); });
        add(base + "_off" + unfair + ".png", [kind] { return RewardIcon(kind, false, false); });
        add(base + "_strat" + unfair + ".png", [kind] { return RewardIcon(kind, true, true); });
        add(base + "_strat_off" + unfair + ".png", [kind] { return RewardIcon(kind, false, true); });
    }
    add("ui/strategy/icon_stars.png", [] { return RewardIcon(0, true, false); });
    add("ui/strategy/icon_cores.png", [] { return RewardIcon(2, true, false); });
}

}  // namespace artgen
