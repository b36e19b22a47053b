// The upgrade screen's pictures: the power pips of a reactor and of a slot row (on, on from bonus
// power, on from a core still removable, off with its dark background, the extra slot of a weapon
// of the wrong class), each in a normal, a selected and a small form, the outline drawn over a
// row, the rename pencil and the stand the mechs show on in the controller's closed view.
#include "tools/artgen/SampleArt.h"

namespace artgen {

namespace {

const Rgba kClear(0, 0, 0, 0);
const Rgba kWhite(255, 255, 255);
const Rgba kCore(120, 230, 255);
const Rgba kCoreLight(210, 250, 255);
const Rgba kBonus(120, 255, 140);
const Rgba kTemp(255, 214, 96);
const Rgba kOffBg(24, 28, 41);
const Rgba kExtra(230, 90, 80);
const Rgba kGold(217, 199, 136);

// A pip: a bevelled bar, 30 x 20 (15 x 10 in the small form).
Canvas Pip(bool small, Rgba fill, Rgba light, bool lit)
{
    const int w = small ? 15 : 30;
    const int h = small ? 10 : 20;
    Canvas c(w, h, kClear);
    const float cut = small ? 2.0f : 4.0f;
    c.FillPolygon({{cut, 0}, {static_cast<float>(w), 0}, {static_cast<float>(w) - cut, static_cast<float>(h)},
                   {0, static_cast<float>(h)}},
                  fill);
    if (lit && !small)
        c.FillRect(static_cast<int>(cut) + 2, 3, w - static_cast<int>(cut) * 2 - 2, 3, light);
    return c;
}

// The off form: white (the screen tints it), a hollow bar.
Canvas OffPip(bool small, bool selected)
{
    const int w = small ? 15 : 30;
    const int h = small ? 10 : 20;
    Canvas c(w, h, kClear);
    const float cut = small ? 2.0f : 4.0f;
    const float t = small ? 1.5f : (selected ? 4.0f : 3.0f);
    c.FillPolygon({{cut, 0}, {static_cast<float>(w), 0}, {static_cast<float>(w) - cut, static_cast<float>(h)},
                   {0, static_cast<float>(h)}},
                  kWhite);
    c.FillPolygon({{cut + t, t}, {static_cast<float>(w) - t, t}, {static_cast<float>(w) - cut - t, static_cast<float>(h) - t},
                   {t, static_cast<float>(h) - t}},
                  kClear);
    return c;
}

Canvas Outline()
{
    Canvas c(30, 20, kClear);
    c.StrokeRect(0, 0, 30, 20, 2, kWhite);
    return c;
}

Canvas Pencil()
{
    Canvas c(16, 16, kClear);
    c.Line(3, 13, 12, 4, 3, kWhite);
    c.FillPolygon({{1, 15}, {2, 11}, {5, 14}}, kGold);
    return c;
}

Canvas MechStand()
{
    Canvas c(240, 120, kClear);
    c.FillPolygon({{120, 10}, {235, 60}, {120, 110}, {5, 60}}, Rgba(35, 42, 59));
    c.FillPolygon({{120, 18}, {220, 60}, {120, 102}, {20, 60}}, Rgba(49, 58, 80));
    return c;
}

}  // namespace

void AddUpgradeArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    for (int small = 0; small < 2; ++small) {
        const std::string s = small ? "_small" : "";
        const bool sm = small != 0;
        add("ui/upgrade/power_on" + s + ".png", [sm] { return Pip(sm, kCore, kCoreLight, true); });
        add("ui/upgrade/power_on_bonus" + s + ".png", [sm] { return Pip(sm, kBonus, kCoreLight, true); });
        add("ui/upgrade/powertemp_on" + s + ".png", [sm] { return Pip(sm, kTemp, kCoreLight, true); });
        add("ui/upgrade/power_off" + s + ".png", [sm] { return OffPip(sm, false); });
        add("ui/upgrade/power_off_bg" + s + ".png", [sm] { return Pip(sm, kOffBg, kOffBg, false); });
        add("ui/upgrade/power2_on" + s + ".png", [sm] { return Pip(sm, kExtra, kCoreLight, true); });
        add("ui/upgrade/power2_on_bonus" + s + ".png", [sm] { return Pip(sm, kExtra, kBonus, true); });
        add("ui/upgrade/power2temp_on" + s + ".png", [sm] { return Pip(sm, kExtra, kTemp, true); });
        add("ui/upgrade/power2_off" + s + ".png", [sm] { return Pip(sm, kExtra, kExtra, false); });
    }
    add("ui/upgrade/power_on_select.png", [] { return Pip(false, kCoreLight, kWhite, true); });
    add("ui/upgrade/power_off_select.png", [] { return OffPip(false, true); });
    add("ui/upgrade/power_outline.png", [] { return Outline(); });
    add("ui/rename_small.png", [] { return Pencil(); });
    add("strategy/corp/default_mechstand.png", [] { return MechStand(); });
}

}  // namespace artgen
