// The pictures of attacks in flight: the rail bolt (one image per screen diagonal, mirrored for
// the other two), the lobbed shell and the spitter's glob (drawn pointing up; the board turns them
// along their arc), the egg shot, the falling time pod with its shadow and landing dust, the
// particles of the trails and the pod's sparks, and the final blast.
#include <cmath>
#include <string>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
const Rgba kClear(0, 0, 0, 0);

Canvas Frames(int n, int w, int h, const std::function<Canvas(int)>& frame)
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

// A bolt along the board's diagonal: toward the lower right (rising false) or the upper right.
Canvas Bolt(bool rising)
{
    Canvas c(30, 24);
    const float y0 = rising ? 20.0f : 4.0f;
    const float y1 = rising ? 4.0f : 20.0f;
    c.Line(3, y0, 26, y1, 5.0f, Rgba(60, 150, 230, 200));
    c.Line(5, y0 + (rising ? -1.0f : 1.0f) * 1.5f, 26, y1, 2.0f, Rgba(220, 245, 255));
    c.FillCircle(25, y1, 3.0f, Rgba(250, 255, 255));
    return c;
}

// A round pointed up: body, nose and fins.
Canvas Shell(Rgba body, Rgba nose)
{
    Canvas c(12, 20);
    c.FillPolygon({{6, 1}, {10, 7}, {2, 7}}, nose);
    c.FillRect(2, 7, 8, 9, body);
    c.FillPolygon({{2, 13}, {0, 19}, {4, 16}}, Rgba(70, 70, 76));
    c.FillPolygon({{10, 13}, {12, 19}, {8, 16}}, Rgba(70, 70, 76));
    c.FillRect(5, 8, 2, 7, Rgba(240, 240, 230));
    return c;
}

Canvas Glob(Rgba outer, Rgba inner)
{
    Canvas c(14, 18);
    c.FillEllipse(7, 11, 6, 6, outer);
    c.FillPolygon({{7, 0}, {11, 8}, {3, 8}}, outer);
    c.FillCircle(5.5f, 10, 2.5f, inner);
    return c;
}

Canvas Particle(Rgba colour, float radius)
{
    Canvas c(8, 8);
    c.FillCircle(3.5f, 3.5f, radius, colour);
    return c;
}
}  // namespace

void AddShotArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    add("effects/shot_railbolt_R.png", [] { return Bolt(false); });
    add("effects/shot_railbolt_U.png", [] { return Bolt(true); });
    add("effects/shell_lobber.png", [] { return Shell(Rgba(200, 150, 50), Rgba(230, 80, 40)); });
    add("effects/glob_spitter.png", [] { return Glob(Rgba(120, 200, 60), Rgba(200, 250, 140)); });
    add("effects/shotup_spider.png", [] { return Glob(Rgba(180, 170, 150), Rgba(240, 235, 220)); });

    // The time pod: a capsule seen from the side, its speed lines and its glow.
    add("combat/pod/pod_air.png", [] {
        Canvas c(24, 34);
        c.FillEllipse(12, 18, 9, 14, Rgba(170, 180, 200));
        c.FillEllipse(12, 14, 5, 6, Rgba(90, 200, 230));
        c.FillRect(4, 24, 16, 3, Rgba(90, 95, 110));
        return c;
    });
    add("combat/pod/pod_lines.png", [] {
        Canvas c(24, 34);
        for (int i = 0; i < 3; ++i)
            c.Line(5.0f + 7.0f * static_cast<float>(i), 0, 5.0f + 7.0f * static_cast<float>(i), 8, 1.0f,
                   Rgba(255, 255, 255, 180));
        return c;
    });
    add("combat/pod/pod_glow.png", [] {
        Canvas c(24, 34);
        c.FillEllipse(12, 28, 10, 5, Rgba(255, 200, 90, 150));
        c.FillEllipse(12, 30, 6, 3, Rgba(255, 240, 190, 220));
        return c;
    });
    // Six frames of the shadow under a falling object, from a speck to the object's size.
    add("combat/pod/shadow_falling.png", [] {
        return Frames(6, 56, 42, [](int i) {
            Canvas c(56, 42);
            const float rx = 4.0f + 3.5f * static_cast<float>(i);
            c.FillEllipse(28, 21, rx, rx * 0.6f, Rgba(0, 0, 0, static_cast<uint8_t>(70 + 20 * i)));
            return c;
        });
    });
    // Eight frames of dust thrown up by a landing, spreading and thinning.
    add("effects/rock_dust.png", [] {
        return Frames(8, 64, 44, [](int i) {
            Canvas c(64, 44);
            const float spread = 8.0f + 3.0f * static_cast<float>(i);
            const uint8_t a = static_cast<uint8_t>(230 - 20 * i);
            const Rgba dust(150, 135, 110, a);
            c.FillEllipse(32, 32, spread + 6.0f, spread * 0.4f + 3.0f, dust);
            for (int k = 0; k < 5; ++k) {
                const float ang = 3.14159f * (0.1f + 0.2f * static_cast<float>(k));
                c.FillCircle(32.0f - std::cos(ang) * spread, 30.0f - std::sin(ang) * spread * 0.8f,
                             3.0f + 0.3f * static_cast<float>(i), dust);
            }
            return c;
        });
    });
    // A boulder dropped onto the board: a rough rock with a lit top and a dark underside.
    add("effects/shotdown_rock.png", [] {
        Canvas c(34, 30, kClear);
        c.FillPolygon({{6, 10}, {14, 3}, {25, 4}, {31, 13}, {28, 25}, {16, 28}, {5, 22}}, Rgba(120, 105, 90));
        c.FillPolygon({{9, 10}, {15, 5}, {24, 6}, {27, 11}, {17, 12}}, Rgba(175, 160, 135));
        c.FillPolygon({{8, 21}, {16, 25}, {26, 23}, {27, 25}, {16, 28}, {5, 22}}, Rgba(75, 65, 58));
        c.OutlineShape(Rgba(30, 26, 24));
        return c;
    });
    // The spark and acid particles are the space effects' own (SpaceFxArt).
    add("effects/particle_smoke.png", [] { return Particle(Rgba(190, 190, 190, 200), 3.5f); });
    add("effects/particle_fire.png", [] { return Particle(Rgba(250, 140, 40), 3.0f); });
    // The final blast: a bright disc with a hot core, drawn growing twenty-fold.
    add("main_menus/final_bomb_explosion.png", [] {
        Canvas c(64, 64, kClear);
        c.FillCircle(31.5f, 31.5f, 31.0f, Rgba(255, 200, 120, 230));
        c.FillCircle(31.5f, 31.5f, 22.0f, Rgba(255, 235, 190));
        c.FillCircle(31.5f, 31.5f, 12.0f, Rgba(255, 255, 245));
        return c;
    });
}

}  // namespace artgen
