// The pictures of what happens to a unit on the board: the ice block forming and breaking, the
// shields of units that cover two spaces and the shield bubbles rising and bursting, the rift of
// a teleport and the jump out of the timeline.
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
}

}  // namespace artgen
