// The tile information box's line icons: the grid building's power sign (lit and unlit) and the
// emerging enemy's warning sign (with its colour-blind variant).
#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
const Rgba kInk(20, 18, 24);

// A bolt in a round badge.
Canvas GridPower(Rgba fill)
{
    Canvas c(22, 22);
    c.FillCircle(10.5f, 10.5f, 10.0f, kInk);
    c.FillCircle(10.5f, 10.5f, 8.5f, fill);
    c.FillPolygon({{12, 3}, {6, 12}, {10, 12}, {8, 19}, {15, 9}, {11, 9}}, kInk);
    return c;
}

// An upward wedge breaking through a ground line.
Canvas Emerge(Rgba fill)
{
    Canvas c(22, 22);
    c.FillRect(1, 15, 20, 4, kInk);
    c.FillRect(2, 16, 18, 2, fill);
    c.FillPolygon({{11, 2}, {18, 14}, {4, 14}}, fill);
    c.OutlineShape(kInk);
    return c;
}
}  // namespace

void AddInfoArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) {
        r.push_back({"img/" + name, std::move(draw)});
    };
    add("combat/icons/icon_gridpower_yellow.png", [] { return GridPower(Rgba(255, 230, 60)); });
    add("combat/icons/icon_gridpower_gray.png", [] { return GridPower(Rgba(110, 110, 115)); });
    add("combat/icons/icon_emerge.png", [] { return Emerge(Rgba(220, 60, 40)); });
    add("combat/icons/icon_emerge_cb.png", [] { return Emerge(Rgba(240, 110, 225)); });
}

}  // namespace artgen
