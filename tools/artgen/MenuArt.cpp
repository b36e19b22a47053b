// The front-end menus' pictures: the display calibration picture of the options' brightness window.
#include <string>
#include <vector>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {

// The calibration picture: a night over the islands whose darkest ridges only show on a well set
// screen, a bright moon and lit windows that must not bleed into white, and below them a row of
// sixteen grey steps from black to white with a faint mark on the darkest and on the brightest
// step (each mark should be just visible).
Canvas Calibration()
{
    const int w = 696;
    const int h = 420;
    Canvas c(w, h, Rgba(4, 5, 8));
    // Sky: flat bands, darkest at the top.
    const Rgba sky[] = {Rgba(4, 5, 8), Rgba(7, 9, 14), Rgba(11, 14, 21), Rgba(16, 20, 30)};
    for (int i = 0; i < 4; ++i)
        c.FillRect(0, 40 * i, w, 40, sky[i]);
    c.FillRect(0, 160, w, 120, Rgba(20, 25, 37));
    // A moon with a pale halo.
    c.FillCircle(560.0f, 70.0f, 46.0f, Rgba(40, 46, 60));
    c.FillCircle(560.0f, 70.0f, 34.0f, Rgba(236, 238, 226));
    c.FillCircle(548.0f, 62.0f, 7.0f, Rgba(214, 216, 204));
    c.FillCircle(572.0f, 82.0f, 5.0f, Rgba(214, 216, 204));
    // Three ridges, each barely darker than the one in front of it.
    c.FillPolygon({{0, 230}, {90, 170}, {170, 205}, {260, 150}, {360, 200}, {450, 165}, {560, 215}, {696, 175}, {696, 280}, {0, 280}},
                  Rgba(12, 14, 20));
    c.FillPolygon({{0, 250}, {120, 210}, {230, 240}, {330, 200}, {470, 245}, {600, 215}, {696, 235}, {696, 280}, {0, 280}},
                  Rgba(8, 9, 13));
    c.FillPolygon({{0, 268}, {150, 250}, {300, 262}, {420, 245}, {560, 265}, {696, 252}, {696, 280}, {0, 280}},
                  Rgba(3, 3, 5));
    // A tower on the middle ridge with lit windows.
    c.FillRect(318, 196, 26, 60, Rgba(6, 7, 10));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            c.FillRect(323 + 10 * col, 202 + 13 * row, 5, 6, Rgba(255, 214, 120));
    // The grey steps.
    c.FillRect(0, 280, w, h - 280, Rgba(24, 28, 41));
    const int stepW = 40;
    const int left = (w - 16 * stepW) / 2;
    for (int i = 0; i < 16; ++i) {
        const uint8_t v = static_cast<uint8_t>(i * 17);
        c.FillRect(left + i * stepW, 300, stepW, 80, Rgba(v, v, v));
    }
    c.FillRect(left + 12, 328, 16, 24, Rgba(6, 6, 6));
    c.FillRect(left + 15 * stepW + 12, 328, 16, 24, Rgba(247, 247, 247));
    c.StrokeRect(left - 2, 298, 16 * stepW + 4, 84, 2, Rgba(73, 92, 121));
    return c;
}

}  // namespace

void AddMenuArt(std::vector<ArtRecipe>& r)
{
    r.push_back({"img/main_menus/calibration.png", [] { return Calibration(); }});
}

}  // namespace artgen
