// The tile information box's line icons: the grid building's power sign (lit and unlit) and the
// emerging enemy's warning sign (with its colour-blind variant); and the outline images ("_OL") of
// the status icons, which frame them in the unit box's status row; the passive weapon's label plate.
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
// The status ids whose icons the status row shows (the icons themselves are drawn with the pilots'
// and the board's art).
const char* const kStatusIds[] = {
    "boosted",
    "boosted_ari",
    "Pilot_Opener",
    "tempunit",
    "Pilot_Closer",
    "Pilot_Thick",
    "Pilot_Adrenaline",
    "Pilot_Pain",
    "Pilot_Regen",
    "turnshield",
    "Pilot_Conservative",
    "movedown",
    "injured",
    "poweroff",
    "burrow",
    "frozen",
    "shield_heal",
    "grapple",
    "fire_immune",
    "smoke_immune",
    "infected",
    "massive",
    "flying",
    "hp",
    "regen",
    "armor_leader",
    "explode_leader",
    "psionboss",
    "tentacle",
    "spider_psion",
    "fire_psion",
    "boosted_psion",
    "kill",
    "lava",
    "acid_water",
    "water",
    "electric_smoke",
    "armor_degraded",
    "explode",
    "spawnblock",
    "ismer_shield",
    "guard",
    "purple",
    "boss",
    "shield",
    "fire",
    "smoke",
    "acid",
    "armor",
    "doubleshot",
    "kickoff",
    "shifty",
    "postmove",
    "timebonus",
    "youthful",
};

// The white shape under a 22 x 22 round icon: one pixel wider than its disc all round.
Canvas IconOutline()
{
    Canvas c(22, 22);
    c.FillCircle(10.5f, 10.5f, 11.0f, Rgba(255, 255, 255));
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
    // The plate of a passive weapon's label over its icon drawn at double size.
    add("ui/upgrade/passive_titlebox.png", [] {
        Canvas c(96, 16, Rgba(35, 42, 59));
        c.FillRect(0, 15, 96, 1, Rgba(73, 92, 121));
        return c;
    });
    for (const char* id : kStatusIds)
        add(std::string("combat/icons/icon_") + id + "_OL.png", [] { return IconOutline(); });
}

}  // namespace artgen
