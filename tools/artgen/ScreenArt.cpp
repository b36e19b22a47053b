// The battle screen's panels' pictures: tip arrows, the environment icon, the turn band, the
// options gear, the enemy-activity warning, the unit box's name plate and the extra status icons.
#include <cmath>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
// Paints small interface and battle-icon pictures from flat shapes in code and registers them as
// named recipes. Each helper builds one finished Canvas and returns it by value. AddScreenArt only
// appends a name and a drawing function to the caller's list, so nothing is painted until a
// recipe's function is called. Shapes go down back to front, and where an outline is wanted it
// comes last.
const Rgba kInk(20, 18, 24);
const Rgba kWhite(250, 250, 250);
const Rgba kFrame(73, 92, 121);
const Rgba kPanel(13, 15, 23);

// The horizontal arrow points left and the vertical one up; their points are the same with x and y
// swapped, so change both lists together.
Canvas Arrow(bool vertical)
{
    Canvas c(vertical ? 24 : 40, vertical ? 40 : 24);
    if (vertical)
        c.FillPolygon({{12, 0}, {24, 16}, {16, 16}, {16, 40}, {8, 40}, {8, 16}, {0, 16}}, kWhite);
    else
        c.FillPolygon({{0, 12}, {16, 0}, {16, 8}, {40, 8}, {40, 16}, {16, 16}, {16, 24}}, kWhite);
    return c;
}

Canvas Rocks()
{
    Canvas c(30, 30);
    c.FillCircle(9, 19, 6, Rgba(130, 110, 90));
    c.FillCircle(20, 12, 7, Rgba(150, 130, 100));
    c.FillCircle(20, 24, 4, Rgba(110, 95, 80));
    c.Line(6, 2, 12, 8, 2, Rgba(250, 210, 90));
    c.Line(24, 0, 22, 4, 2, Rgba(250, 210, 90));
    c.OutlineShape(kInk);
    return c;
}

Canvas Gear()
{
    Canvas c(40, 40);
    for (int i = 0; i < 8; ++i) {
        // Eight teeth stand 45 degrees apart: i = 2 gives a quarter turn and a centre near (20,
        // 34). They reach 14 + 4 = 18 from the middle, inside the 40-pixel canvas.
        float a = 3.14159f * i / 4.0f;
        c.FillCircle(20 + 14 * std::cos(a), 20 + 14 * std::sin(a), 4, Rgba(200, 205, 215));
    }
    c.FillCircle(20, 20, 13, Rgba(200, 205, 215));
    // The hole is painted in the opaque panel colour, not cut out, so it must follow the disc.
    c.FillCircle(20, 20, 5, kPanel);
    c.OutlineShape(kInk);
    return c;
}

Canvas Warning()
{
    Canvas c(60, 52);
    c.FillPolygon({{30, 2}, {58, 50}, {2, 50}}, Rgba(230, 60, 50));
    // Covers the middle of the red triangle, leaving only a red border.
    c.FillPolygon({{30, 10}, {51, 46}, {9, 46}}, Rgba(30, 20, 24));
    c.FillRect(28, 20, 4, 16, Rgba(250, 210, 90));
    c.FillRect(28, 39, 4, 4, Rgba(250, 210, 90));
    return c;
}
}  // namespace

void AddScreenArt(std::vector<ArtRecipe>& r)
{
    // The reference to r is used only during this call; the stored drawing functions don't hold
    // it.
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    add("ui/tip_arrow.png", [] { return Arrow(false); });
    add("ui/tip_arrow_vertical.png", [] { return Arrow(true); });
    add("ui/options.png", [] { return Gear(); });
    add("ui/combat/turn_box.png", [] {
        Canvas c(64, 120, Rgba(13, 15, 23, 220));
        c.FillRect(0, 0, 64, 3, kFrame);
        // 117 + 3 = 120, so the band ends flush with the bottom edge.
        c.FillRect(0, 117, 64, 3, kFrame);
        return c;
    });
    add("ui/combat/name_plate.png", [] {
        Canvas c(128, 22, Rgba(13, 15, 23, 230));
        c.StrokeRect(0, 0, 128, 22, 1, kFrame);
        return c;
    });
    add("combat/icons/env_rockfall.png", [] { return Rocks(); });
    add("combat/icons/warn_enemy_activity.png", [] { return Warning(); });
    add("combat/icons/warn_enemy_activity_small.png", [] { return Warning(); });
    add("combat/icons/icon_move.png", [] {
        Canvas c(14, 14);
        c.FillPolygon({{7, 0}, {14, 7}, {10, 7}, {10, 14}, {4, 14}, {4, 7}, {0, 7}}, kWhite);
        c.OutlineShape(kInk);
        return c;
    });
}

}  // namespace artgen
