// The achievement pictures: one icon per achievement that the sample content names (a coloured
// badge whose shape and symbol follow from the name, so that every icon differs) with its locked
// gray form (the pilot-face achievement's is a silhouette of its own), the fallback and failed
// marks, the reactor coins, the delete cross of the profile slots and the island-victory frames of
// the squad panels.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/SampleArt.h"

namespace artgen {
namespace {
const Rgba kInk(13, 15, 23);
const Rgba kWhite(255, 255, 255);

// Squad prefixes with achievements, in squad-index order, and the general achievements.
const char* const kSquadPrefixes[] = {"Archive_A", "Rust_A",       "Pinnacle_A",    "Detritus_A", "Archive_B",
                                      "Rust_B",    "Pinnacle_B",   "Detritus_B",    "Random",     "Custom",
                                      "Secret",    "Squad_Bomber", "Squad_Spiders", "Squad_Mist", "Squad_Heat",
                                      "Squad_Cataclysm"};
const char* const kGenerals[] = {
    "Global_Victory_Any",     "Global_Victory_Hard",    "Global_Victory_Four",    "Global_Victory_Islands",
    "Global_Victory_Complete", "Global_Meta_Reputation", "Global_Meta_Block",      "Global_Meta_Rescue",
    "Global_Meta_Perfect",    "Global_Meta_Unlock",     "Global_Pilot_Three",     "Global_Pilot_Unlocked",
    "Global_Pilot_Final",     "Global_Pilot_Face",      "Global_Pilot_Max",       "Global_Island_Building",
    "Global_Island_Mechs",    "Global_Island_Power",    "Global_Island_Rep",      "Global_Island_Perfect",
    "Global_Challenge_Power", "Global_Challenge_Mods",  "Global_Challenge_Pods",  "Global_Challenge_Perfect",
    "Global_Challenge_New"};

uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

const Rgba kBackgrounds[] = {Rgba(52, 84, 130), Rgba(120, 60, 60), Rgba(60, 110, 70), Rgba(110, 80, 140),
                             Rgba(140, 110, 50), Rgba(50, 110, 120)};
const Rgba kSymbols[] = {Rgba(250, 210, 90), Rgba(230, 235, 240), Rgba(240, 140, 60), Rgba(140, 210, 250)};

// A 64 x 64 badge: a framed background, a shape in the middle and a number of pips for the
// achievement's place in its group (1 to 3 for squads, the category for generals).
Canvas Badge(const std::string& name, int pips)
{
    uint32_t h = Hash(name);
    Canvas c(64, 64, kInk);
    Rgba back = kBackgrounds[h % 6];
    Rgba symbol = kSymbols[(h / 6) % 4];
    c.FillRect(3, 3, 58, 58, back);
    c.StrokeRect(0, 0, 64, 64, 3, Rgba(30, 36, 52));
    switch ((h / 24) % 5) {
    case 0: c.FillCircle(32, 30, 16, symbol); break;
    case 1: c.FillPolygon({{32, 10}, {52, 30}, {32, 50}, {12, 30}}, symbol); break;
    case 2: c.FillPolygon({{32, 10}, {54, 48}, {10, 48}}, symbol); break;
    case 3:
        c.FillPolygon({{32, 8}, {38, 24}, {54, 24}, {41, 34}, {46, 50}, {32, 40}, {18, 50}, {23, 34}, {10, 24}, {26, 24}},
                      symbol);
        break;
    default:
        c.FillRect(14, 14, 10, 34, symbol);
        c.FillRect(27, 22, 10, 26, symbol);
        c.FillRect(40, 30, 10, 18, symbol);
        break;
    }
    c.FillCircle(32, 30, 5, Rgba(back.r / 2, back.g / 2, back.b / 2));
    for (int i = 0; i < pips; ++i)
        c.FillRect(32 - pips * 5 + i * 10 + 1, 54, 8, 5, kWhite);
    return c;
}

// The locked form of a badge: its own picture in grays, a little darker.
Canvas Grayed(const Canvas& badge)
{
    Canvas c(badge.Width(), badge.Height());
    for (int y = 0; y < badge.Height(); ++y)
        for (int x = 0; x < badge.Width(); ++x) {
            const Rgba p = badge.Get(x, y);
            const int v = (p.r * 30 + p.g * 59 + p.b * 11) / 100 * 3 / 4;
            c.Set(x, y, Rgba(v, v, v, p.a));
        }
    return c;
}

Canvas Coin(int size, bool on)
{
    Canvas c(size, size);
    float r = size / 2.0f - 1.0f;
    c.FillCircle(size / 2.0f, size / 2.0f, r, on ? Rgba(230, 190, 70) : Rgba(60, 64, 72));
    c.FillCircle(size / 2.0f, size / 2.0f, r * 0.6f, on ? Rgba(250, 220, 120) : Rgba(80, 86, 96));
    return c;
}

// Five frames of 20 x 20: no victory, then easy, normal, hard and unfair; islands 2 to 4 differ in
// the number of bars.
Canvas VictoryFrames(int islands, bool outline)
{
    const Rgba fills[] = {Rgba(50, 56, 70), Rgba(110, 170, 110), Rgba(110, 150, 220), Rgba(230, 170, 60),
                          Rgba(220, 80, 80)};
    Canvas c(100, 20);
    for (int f = 0; f < 5; ++f) {
        int x = f * 20;
        if (outline) {
            c.StrokeRect(x, 0, 20, 20, 2, kWhite);
            continue;
        }
        c.FillRect(x + 2, 2, 16, 16, fills[f]);
        for (int b = 0; b < islands; ++b)
            c.FillRect(x + 4 + b * 4, 12 - b * 2, 3, 4 + b * 2, kInk);
    }
    return c;
}
}  // namespace

void AddAchievementArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };
    for (const char* prefix : kSquadPrefixes)
        for (int n = 1; n <= 3; ++n) {
            std::string name = std::string(prefix) + "_" + std::to_string(n);
            add("achievements/" + name + ".png", [name, n] { return Badge(name, n); });
            add("achievements/" + name + "_gray.png", [name, n] { return Grayed(Badge(name, n)); });
        }
    for (int i = 0; i < 25; ++i) {
        std::string name = kGenerals[i];
        int category = i / 5 + 1;
        add("achievements/" + name + ".png", [name, category] { return Badge(name, category); });
        // The pilot-face achievement's locked picture is a silhouette of its own (below).
        if (name != "Global_Pilot_Face")
            add("achievements/" + name + "_gray.png", [name, category] { return Grayed(Badge(name, category)); });
    }
    // The pilot-face achievement hides its picture while locked: a silhouette of its own.
    add("achievements/Global_Pilot_Face_gray.png", [] {
        Canvas c(64, 64, Rgba(40, 44, 52));
        c.FillCircle(32, 26, 12, Rgba(90, 94, 100));
        c.FillEllipse(32, 56, 20, 14, Rgba(90, 94, 100));
        return c;
    });
    add("achievements/No_Icon.png", [] {
        Canvas c(64, 64, Rgba(40, 44, 52));
        c.StrokeRect(0, 0, 64, 64, 3, Rgba(73, 92, 121));
        c.FillRect(28, 14, 8, 26, Rgba(150, 150, 160));
        c.FillRect(28, 44, 8, 8, Rgba(150, 150, 160));
        return c;
    });
    add("achievements/failed.png", [] {
        Canvas c(64, 64);
        c.Line(10, 10, 54, 54, 6, Rgba(220, 50, 50));
        c.Line(54, 10, 10, 54, 6, Rgba(220, 50, 50));
        return c;
    });
    add("ui/hangar/coin_on.png", [] { return Coin(22, true); });
    add("ui/hangar/coin_off.png", [] { return Coin(22, false); });
    add("ui/hangar/coin_small_on.png", [] { return Coin(14, true); });
    add("ui/hangar/coin_small_off.png", [] { return Coin(14, false); });
    add("ui/x.png", [] {
        Canvas c(20, 20);
        c.Line(3, 3, 17, 17, 3, kWhite);
        c.Line(17, 3, 3, 17, 3, kWhite);
        return c;
    });
    for (int islands = 2; islands <= 4; ++islands) {
        std::string base = "ui/hangar/victory_" + std::to_string(islands);
        add(base + ".png", [islands] { return VictoryFrames(islands, false); });
        add(base + "_OL.png", [islands] { return VictoryFrames(islands, true); });
    }
}

}  // namespace artgen
