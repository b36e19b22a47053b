// The pictures of the rewards, the store and the mission-end window: the corporations' offices
// and their small banners, the CEOs' faces, the reputation stars, the reactor core, the repair
// kit, the people counter, the popular-pilot glow and the time pod's panel parts.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {

const Rgba kInk(13, 15, 23);
const Rgba kFrame(73, 92, 121);
const Rgba kWhite(255, 255, 255);
const Rgba kGold(217, 199, 136);

struct Corp {
    const char* office;
    const char* ceo;
    Rgba sky, wall, accent, skin, hair;
};

const Corp kCorps[] = {
    {"office_grass", "ceo_grass", Rgba(120, 170, 110), Rgba(70, 96, 60), Rgba(200, 230, 120), Rgba(222, 180, 140),
     Rgba(90, 60, 30)},
    {"office_desert", "ceo_desert", Rgba(230, 190, 120), Rgba(140, 96, 60), Rgba(250, 220, 150), Rgba(190, 140, 100),
     Rgba(40, 30, 30)},
    {"office_snow", "ceo_snow", Rgba(170, 200, 225), Rgba(80, 100, 130), Rgba(230, 245, 255), Rgba(235, 200, 180),
     Rgba(220, 220, 220)},
    {"office_factory", "ceo_factory", Rgba(150, 140, 140), Rgba(70, 64, 64), Rgba(250, 150, 60), Rgba(200, 160, 130),
     Rgba(120, 40, 30)},
};

// An office: a window wall over a desk, the corporation's colours, in the given size.
Canvas Office(const Corp& c, int w, int h)
{
    Canvas img(w, h, c.wall);
    // Four windows a quarter of their width apart, the row centred: whole windows at any width.
    const int pane = w / 6;
    const int gap = pane / 4;
    const int left = (w - 4 * pane - 3 * gap) / 2;
    for (int i = 0; i < 4; ++i) {
        const int x = left + i * (pane + gap);
        img.GradientRect(x, h / 10, pane, h / 2, c.sky, kWhite, 8);
        img.StrokeRect(x, h / 10, pane, h / 2, 3, kInk);
    }
    img.FillRect(0, h * 7 / 10, w, h * 3 / 10, Rgba(c.wall.r / 2, c.wall.g / 2, c.wall.b / 2));
    img.FillRect(w / 4, h * 6 / 10, w / 2, h / 12, c.accent);
    img.FillRect(w / 4 + 10, h * 6 / 10 + h / 12, 12, h / 5, kInk);
    img.FillRect(w * 3 / 4 - 22, h * 6 / 10 + h / 12, 12, h / 5, kInk);
    img.StrokeRect(0, 0, w, h, 2, kFrame);
    return img;
}

Canvas Star(Rgba fill, int size)
{
    Canvas img(size, size);
    std::vector<Vertex> points;
    const float cx = size / 2.0f, cy = size / 2.0f;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0 ? 0.48f : 0.2f) * size;
        const float a = -1.5707963f + i * 0.6283185f;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    img.FillPolygon(points, fill);
    img.OutlineShape(kInk);
    return img;
}

// 60 x 40 like a weapon icon; the top rows stay clear for the name a reward box writes over them.
Canvas Core()
{
    Canvas img(60, 40);
    img.FillEllipse(30.0f, 26.0f, 11.0f, 11.0f, Rgba(60, 200, 240));
    img.FillEllipse(30.0f, 26.0f, 5.0f, 6.0f, Rgba(200, 250, 255));
    img.FillRect(21, 13, 18, 3, kFrame);
    img.FillRect(21, 36, 18, 3, kFrame);
    img.OutlineShape(kInk);
    return img;
}

Canvas Repair()
{
    Canvas img(40, 40);
    img.FillRect(6, 12, 28, 22, Rgba(200, 60, 50));
    img.FillRect(14, 6, 12, 8, Rgba(120, 40, 30));
    img.FillRect(17, 16, 6, 14, kWhite);
    img.FillRect(13, 20, 14, 6, kWhite);
    img.OutlineShape(kInk);
    return img;
}

Canvas Glow()
{
    Canvas img(20, 20);
    img.FillCircle(10.0f, 10.0f, 9.0f, Rgba(255, 220, 120, 160));
    img.FillCircle(10.0f, 10.0f, 5.0f, Rgba(255, 250, 200));
    return img;
}

// The pod's panel parts: all 90 x 110 and laid over each other.
Canvas PodBack()
{
    Canvas img(90, 110);
    img.FillEllipse(45.0f, 60.0f, 38.0f, 46.0f, Rgba(40, 46, 60));
    return img;
}
Canvas PodBase(Rgba accent)
{
    Canvas img(90, 110);
    img.FillRect(8, 86, 74, 20, Rgba(90, 96, 110));
    img.FillRect(8, 86, 74, 4, accent);
    img.OutlineShape(kInk);
    return img;
}
Canvas PodDoor(Rgba fill)
{
    Canvas img(90, 110);
    img.FillEllipse(45.0f, 52.0f, 30.0f, 38.0f, fill);
    img.FillRect(30, 40, 30, 6, Rgba(60, 200, 240));
    return img;
}
Canvas PodDoorOutline()
{
    Canvas img(90, 110);
    img.FillEllipse(45.0f, 52.0f, 32.0f, 40.0f, kWhite);
    img.FillEllipse(45.0f, 52.0f, 29.0f, 37.0f, Rgba(0, 0, 0, 0));
    return img;
}

// The ending's space scene and the title's backgrounds.
Canvas SpaceStars()
{
    Canvas img(64, 64, Rgba(6, 8, 18));
    const int stars[][2] = {{5, 9}, {40, 3}, {22, 30}, {55, 44}, {12, 52}, {33, 58}, {60, 20}, {47, 33}};
    for (const auto& s : stars)
        img.FillCircle(static_cast<float>(s[0]), static_cast<float>(s[1]), 1.0f, kWhite);
    return img;
}
Canvas Planet(bool glow)
{
    Canvas img(320, 180);
    if (glow)
        img.FillEllipse(120.0f, 110.0f, 64.0f, 64.0f, Rgba(255, 150, 60, 120));
    else
        img.FillEllipse(120.0f, 110.0f, 58.0f, 58.0f, Rgba(40, 90, 150));
    if (!glow) {
        img.FillEllipse(105.0f, 100.0f, 20.0f, 10.0f, Rgba(70, 130, 80));
        img.FillEllipse(135.0f, 125.0f, 15.0f, 7.0f, Rgba(70, 130, 80));
    }
    return img;
}
Canvas Blast(int w, int h, Rgba c)
{
    Canvas img(w, h);
    img.FillEllipse(w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, c);
    img.FillEllipse(w / 2.0f, h / 2.0f, w / 4.0f, h / 4.0f, kWhite);
    return img;
}
Canvas Lines()
{
    Canvas img(352, 198);
    for (int i = 0; i < 12; ++i) {
        const float a = i * 0.5235988f;
        img.Line(176.0f, 99.0f, 176.0f + 170.0f * std::cos(a), 99.0f + 95.0f * std::sin(a), 2.0f, Rgba(255, 230, 160, 200));
    }
    return img;
}
Canvas ColumnLight()
{
    Canvas img(76, 400);
    img.GradientRect(20, 0, 36, 400, Rgba(255, 240, 180, 0), Rgba(255, 240, 180, 200), 16);
    return img;
}

}  // namespace

void AddRewardArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    for (const Corp& c : kCorps) {
        add(std::string("ui/corps/") + c.office + ".png", [c] { return Office(c, 600, 360); });
        // The reward window is as wide as this picture and stands its three offers (128 wide,
        // 180 apart) 100 from its left: 688 leaves the same room at the right.
        add(std::string("ui/corps/") + c.office + "_small.png", [c] { return Office(c, 688, 160); });
    }
    add("ui/star_white.png", [] { return Star(kWhite, 20); });
    add("weapons/reactor_core.png", [] { return Core(); });
    add("ui/icon_repair.png", [] { return Repair(); });
    add("advanced/combat/icons/icon_Pilot_Popular_glow.png", [] { return Glow(); });
    add("ui/combat/pod_back.png", [] { return PodBack(); });
    add("ui/combat/pod_door.png", [] { return PodDoor(Rgba(150, 160, 180)); });
    add("ui/combat/pod_door_selected.png", [] { return PodDoor(Rgba(190, 200, 220)); });
    add("ui/combat/pod_door_OL.png", [] { return PodDoorOutline(); });
    add("ui/combat/pod_base.png", [] { return PodBase(kGold); });
    add("ui/combat/pod_base_wyr.png", [] { return PodBase(Rgba(170, 90, 220)); });
    add("main_menus/space_stars.png", [] { return SpaceStars(); });
    add("main_menus/space_planet.png", [] { return Planet(false); });
    add("main_menus/space_planet_glow.png", [] { return Planet(true); });
    add("main_menus/space_explosion.png", [] { return Blast(24, 24, Rgba(255, 200, 90)); });
    add("main_menus/space_glow.png", [] { return Blast(298, 192, Rgba(255, 140, 60, 110)); });
    add("main_menus/space_lines.png", [] { return Lines(); });
    add("main_menus/final_column_light.png", [] { return ColumnLight(); });
}

}  // namespace artgen
