#include "tools/artgen/SampleArt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace artgen {
namespace {
const Rgba kClear(0, 0, 0, 0);
const Rgba kInk(13, 15, 23);
const Rgba kFrameBlue(73, 92, 121);
const Rgba kPanel(28, 34, 48);
const Rgba kWhite(255, 255, 255);

// A mech silhouette in the base palette's colours: legs, body, arms and a visor.
Canvas Mech(int kind)
{
    const std::vector<Rgba>& p = BasePalette();
    Canvas c(48, 56);
    // legs
    c.FillRect(14, 36, 7, 16, p[2]);
    c.FillRect(27, 36, 7, 16, p[2]);
    c.FillRect(12, 50, 10, 4, p[4]);
    c.FillRect(26, 50, 10, 4, p[4]);
    // body
    c.FillPolygon({{10, 16}, {38, 16}, {40, 38}, {8, 38}}, p[0]);
    c.FillRect(12, 18, 24, 6, p[1]);
    c.FillRect(18, 26, 12, 4, p[6]);  // visor
    c.FillRect(22, 32, 4, 4, p[5]);
    switch (kind) {
    case 0:  // fists
        c.FillRect(2, 18, 7, 14, p[2]);
        c.FillRect(39, 18, 7, 14, p[2]);
        c.FillRect(1, 30, 9, 8, p[3]);
        c.FillRect(38, 30, 9, 8, p[3]);
        break;
    case 1:  // a cannon
        c.FillRect(36, 20, 12, 5, p[4]);
        c.FillRect(3, 20, 6, 12, p[2]);
        break;
    default:  // a launcher on the back
        c.FillRect(14, 6, 20, 10, p[2]);
        c.FillRect(16, 8, 4, 4, p[5]);
        c.FillRect(28, 8, 4, 4, p[5]);
        break;
    }
    return c;
}

// The bay's light on a mech, drawn over its coloured sprite in the hangar: only the lit edges and
// a glint, half see-through, so the mech's own colours show through everywhere else.
Canvas MechHangarLight(int kind)
{
    const Rgba light(255, 250, 225, 120);
    const Rgba glint(255, 255, 255, 190);
    Canvas c(48, 56);
    c.FillRect(10, 16, 28, 2, light);  // the body's top edge
    c.FillRect(14, 36, 2, 14, light);  // the legs' lit sides
    c.FillRect(27, 36, 2, 14, light);
    c.FillRect(19, 26, 3, 1, glint);   // the visor's glint
    switch (kind) {
    case 0:
        c.FillRect(2, 18, 2, 12, light);
        c.FillRect(39, 18, 2, 12, light);
        break;
    case 1:
        c.FillRect(36, 20, 12, 1, light);
        break;
    default:
        c.FillRect(14, 6, 20, 1, light);
        break;
    }
    return c;
}

Canvas Creature(Rgba shell, Rgba belly, bool wings)
{
    Canvas c(48, 40);
    if (wings) {
        c.FillEllipse(12, 12, 10, 6, Rgba(200, 220, 230, 180));
        c.FillEllipse(36, 12, 10, 6, Rgba(200, 220, 230, 180));
    }
    c.FillEllipse(24, 24, 16, 11, shell);
    c.FillEllipse(24, 28, 10, 6, belly);
    for (int i = 0; i < 3; ++i) {
        c.Line(12 + i * 8, 32, 8 + i * 8, 38, 2, kInk);
        c.Line(20 + i * 8, 32, 24 + i * 8, 38, 2, kInk);
    }
    c.FillCircle(34, 20, 2, Rgba(255, 80, 40));
    return c;
}

Canvas Icon(int kind)
{
    Canvas c(24, 24);
    switch (kind) {
    case 0:  // power: a bolt
        c.FillPolygon({{13, 1}, {5, 13}, {11, 13}, {9, 23}, {19, 9}, {13, 9}, {16, 1}}, Rgba(250, 210, 60));
        break;
    case 1:  // shield
        c.FillPolygon({{12, 2}, {21, 6}, {19, 16}, {12, 22}, {5, 16}, {3, 6}}, Rgba(90, 170, 240));
        c.FillPolygon({{12, 5}, {18, 8}, {16, 15}, {12, 19}}, Rgba(160, 210, 250));
        break;
    case 2:  // fire
        c.FillPolygon({{12, 1}, {19, 12}, {18, 20}, {12, 23}, {6, 20}, {5, 12}}, Rgba(240, 110, 30));
        c.FillPolygon({{12, 9}, {15, 15}, {12, 21}, {9, 15}}, Rgba(250, 220, 90));
        break;
    case 3:  // smoke
        c.FillCircle(9, 14, 6, Rgba(150, 150, 160));
        c.FillCircle(15, 10, 7, Rgba(180, 180, 190));
        c.FillCircle(16, 16, 5, Rgba(130, 130, 140));
        break;
    default:  // acid
        c.FillCircle(12, 14, 8, Rgba(120, 200, 40));
        c.FillCircle(9, 11, 2, Rgba(200, 250, 120));
        break;
    }
    c.OutlineShape(kInk);
    return c;
}

// A weapon icon: the weapon's glyph on a dark plate, 60 x 40 like every frame that holds a weapon
// (64 x 44 frames at scale 1, the 126 x 86 slots and 128 x 88 reward boxes at scale 2). The top
// rows stay plain: a passive weapon's label lies across them.
Canvas WeaponIcon(int kind)
{
    Canvas c(60, 40, Rgba(34, 38, 46));
    switch (kind) {
    case 0:  // fist: a block with a piston
        c.FillRect(14, 14, 18, 16, Rgba(200, 200, 210));
        c.FillRect(32, 18, 14, 8, Rgba(150, 150, 160));
        break;
    case 1:  // rail bolt: a long dart
        c.FillPolygon({{6, 19}, {42, 19}, {52, 23}, {42, 27}, {6, 27}}, Rgba(110, 200, 250));
        break;
    case 2:  // mortar shell: an arc and a round
        c.FillCircle(40, 18, 7, Rgba(240, 170, 60));
        c.FillRect(12, 26, 16, 9, Rgba(150, 150, 160));
        break;
    case 3:  // passive: a jammer dish
        c.FillCircle(30, 22, 9, Rgba(160, 120, 230));
        c.FillRect(28, 30, 4, 8, Rgba(150, 150, 160));
        break;
    case 4:  // claw
        c.FillPolygon({{14, 36}, {24, 12}, {29, 14}, {20, 36}}, Rgba(220, 90, 70));
        c.FillPolygon({{30, 36}, {40, 12}, {45, 14}, {36, 36}}, Rgba(220, 90, 70));
        break;
    case 5:  // spit
        c.FillCircle(30, 24, 10, Rgba(130, 210, 50));
        c.FillCircle(26, 20, 3, Rgba(210, 250, 140));
        break;
    case 6:  // beam gun: an emitter and its ray
        c.FillRect(8, 17, 14, 12, Rgba(150, 150, 160));
        c.FillRect(22, 21, 30, 4, Rgba(255, 90, 120));
        c.FillRect(22, 22, 30, 2, Rgba(255, 230, 235));
        break;
    case 7:  // bomber: a plane seen from above
        c.FillPolygon({{8, 20}, {50, 18}, {56, 21}, {50, 24}, {8, 22}}, Rgba(140, 150, 165));
        c.FillPolygon({{26, 20}, {36, 6}, {40, 6}, {36, 20}}, Rgba(110, 120, 135));
        c.FillPolygon({{26, 22}, {36, 36}, {40, 36}, {36, 22}}, Rgba(110, 120, 135));
        break;
    case 8:  // rockfall: a boulder over an arrow pointing down
        c.FillCircle(30, 13, 9, Rgba(160, 140, 115));
        c.FillPolygon({{24, 26}, {36, 26}, {30, 37}}, Rgba(240, 200, 90));
        break;
    default:
        break;
    }
    return c;
}

// The repair button's faces: a cross on a square plate (the button is narrower than a weapon slot).
Canvas RepairIcon(Rgba cross)
{
    Canvas c(32, 32, Rgba(34, 38, 46));
    c.FillRect(13, 5, 6, 22, cross);
    c.FillRect(5, 13, 22, 6, cross);
    c.OutlineShape(kInk);
    return c;
}

// The five pieces of a box's drop shadow, laid along its bottom and right edges: 0 the bottom's
// left end (23 x 24), 1 the bottom (stretched along it), 2 the corner (18 x 24), 3 the right side
// (stretched down it), 4 the right side's top end (18 x 19). Each fades away from the box, and the
// two ends also fade in along the edge, so the pieces join into one soft band.
Canvas TooltipShadow(int piece)
{
    const int sizes[5][2] = {{23, 24}, {4, 24}, {18, 24}, {18, 4}, {18, 19}};
    const int w = sizes[piece][0];
    const int h = sizes[piece][1];
    Canvas c(w, h);
    auto fade = [](float t) { return (1.0f - t) * (1.0f - t); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float across = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float down = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            float a = 1.0f;
            switch (piece) {
            case 0: a = fade(down) * across; break;
            case 1: a = fade(down); break;
            case 2: a = fade(std::min(1.0f, std::hypot(across, down))); break;
            case 3: a = fade(across); break;
            default: a = fade(across) * down; break;
            }
            c.Set(x, y, Rgba(0, 0, 0, static_cast<uint8_t>(150.0f * a)));
        }
    return c;
}

Canvas Frame(int w, int h, Rgba border, Rgba fill)
{
    Canvas c(w, h, fill);
    c.StrokeRect(0, 0, w, h, 2, border);
    c.StrokeRect(3, 3, w - 6, h - 6, 1, Rgba(border.r / 2, border.g / 2, border.b / 2));
    return c;
}

Canvas Button(Rgba fill, Rgba border, bool mark)
{
    Canvas c(120, 32, fill);
    c.StrokeRect(0, 0, 120, 32, 2, border);
    if (mark)
        c.FillRect(6, 12, 8, 8, border);
    return c;
}

Canvas LoadingBox(Rgba accent)
{
    Canvas c(340, 90, kInk);
    c.StrokeRect(0, 0, 340, 90, 3, accent);
    c.StrokeRect(80, 52, 186, 20, 2, kFrameBlue);
    // a small emblem left of the bar: a diamond tile
    c.FillPolygon({{40, 28}, {64, 44}, {40, 60}, {16, 44}}, accent);
    c.FillPolygon({{40, 36}, {52, 44}, {40, 52}, {28, 44}}, kInk);
    return c;
}

// The bar image shares the box's frame: its left 83 columns show with nothing loaded and 263 with
// everything, so the fill runs from column 83 to 263 inside the box's slot.
Canvas LoadingBar()
{
    Canvas c(340, 90);
    c.GradientRect(82, 54, 182, 16, Rgba(240, 140, 40), Rgba(250, 220, 90), 12);
    return c;
}

Canvas Pointer(Rgba fill)
{
    Canvas c(24, 24);
    c.FillPolygon({{1, 1}, {1, 18}, {6, 14}, {10, 22}, {13, 20}, {9, 13}, {16, 13}}, fill);
    c.OutlineShape(kInk);
    return c;
}

// A controller button glyph, 20 x 20 (the triggers and shoulders wider): the face buttons are
// discs in the family's colours with a mark, the others plain shapes. Families differ in their
// colours so that a screenshot shows which set is in use.
Canvas GamepadGlyph(int button, int family)
{
    static const Rgba faces[4][4] = {
        {Rgba(90, 180, 70), Rgba(210, 60, 50), Rgba(60, 120, 220), Rgba(230, 190, 50)},    // xbox
        {Rgba(110, 140, 230), Rgba(220, 80, 80), Rgba(220, 120, 200), Rgba(70, 190, 170)},  // ps4
        {Rgba(200, 200, 200), Rgba(200, 200, 200), Rgba(200, 200, 200), Rgba(200, 200, 200)},  // switch
        {Rgba(70, 160, 60), Rgba(190, 50, 40), Rgba(50, 100, 200), Rgba(210, 170, 40)},   // xbox_360
    };
    const Rgba ink(20, 18, 24);
    const Rgba body(150, 156, 170);
    if (button <= 3) {
        Canvas c(20, 20);
        c.FillCircle(9.5f, 9.5f, 9.5f, faces[family][button]);
        // A mark per button: A a dot, B a bar, X a cross, Y a triangle.
        if (button == 0)
            c.FillCircle(9.5f, 9.5f, 3.0f, ink);
        else if (button == 1)
            c.FillRect(5, 8, 10, 4, ink);
        else if (button == 2) {
            c.Line(5, 5, 14, 14, 2.0f, ink);
            c.Line(14, 5, 5, 14, 2.0f, ink);
        } else
            c.FillPolygon({{10, 4}, {15, 14}, {5, 14}}, ink);
        return c;
    }
    if (button == 9 || button == 10 || button == 16 || button == 17) {
        Canvas c(28, 20);
        bool trigger = button >= 16;
        c.FillRect(1, trigger ? 1 : 5, 26, trigger ? 18 : 10, body);
        c.StrokeRect(1, trigger ? 1 : 5, 26, trigger ? 18 : 10, 2, ink);
        bool left = button == 9 || button == 17;
        c.FillRect(left ? 5 : 17, 8, 6, 4, faces[family][left ? 2 : 1]);
        return c;
    }
    if (button == 18) {
        Canvas c(20, 20);
        c.FillRect(7, 1, 6, 18, body);
        c.FillRect(1, 7, 18, 6, body);
        return c;
    }
    Canvas c(20, 20);
    c.FillCircle(9.5f, 9.5f, 9.0f, body);
    c.FillCircle(9.5f, 9.5f, 4.0f, button == 4 || button == 6 ? faces[family][3] : ink);
    return c;
}

Canvas Island(int seed, bool outlineOnly)
{
    Canvas c(200, 150);
    struct Lobe {
        float x, y, rx, ry;
    };
    std::vector<Lobe> lobes = {{100, 75, 70, 45}, {60, 60, 35, 28}, {140, 90, 40, 30}, {110, 45, 30, 22}};
    if (seed == 1)
        lobes = {{95, 80, 60, 50}, {140, 60, 35, 30}, {60, 100, 30, 25}};
    for (const Lobe& l : lobes)
        c.FillEllipse(l.x, l.y, l.rx, l.ry, seed == 1 ? Rgba(170, 150, 90) : Rgba(90, 140, 70));
    if (outlineOnly) {
        Canvas ring(200, 150);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                bool in = c.Get(x, y).a > 0;
                bool edge = in && (c.Get(x + 1, y).a == 0 || c.Get(x - 1, y).a == 0 || c.Get(x, y + 1).a == 0 ||
                                   c.Get(x, y - 1).a == 0);
                if (edge)
                    ring.Set(x, y, kWhite);
            }
        return ring;
    }
    // a darker shore band and a few hills
    c.OutlineShape(Rgba(60, 90, 110));
    c.FillCircle(100, 70, 8, Rgba(120, 110, 90));
    c.FillCircle(70, 60, 6, Rgba(120, 110, 90));
    return c;
}

Canvas Checker(int size, int cell, Rgba a, Rgba b)
{
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            c.Set(x, y, ((x / cell) + (y / cell)) % 2 ? a : b);
    return c;
}
}  // namespace

const std::vector<Rgba>& BasePalette()
{
    static const std::vector<Rgba> palette = {
        Rgba(88, 104, 64), Rgba(146, 170, 98), Rgba(45, 55, 33),  Rgba(230, 226, 210),
        Rgba(20, 18, 24),  Rgba(200, 60, 40),  Rgba(250, 210, 90),
    };
    return palette;
}

std::vector<ArtRecipe> SampleArtRecipes()
{
    std::vector<ArtRecipe> r;
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };

    add("nullResource.png", [] { return Checker(32, 8, Rgba(255, 0, 255), Rgba(20, 20, 20)); });

    add("main_menus/Loading_main.png", [] { return LoadingBox(Rgba(240, 140, 40)); });
    add("main_menus/loc-fr/Loading_main.png", [] { return LoadingBox(Rgba(90, 140, 240)); });
    add("main_menus/Loading_bar.png", [] { return LoadingBar(); });

    const struct {
        const char* file;
        Rgba colour;
    } pointers[] = {{"pointer.png", Rgba(240, 240, 240)},      {"pointer_combat.png", Rgba(250, 90, 70)},
                    {"pointer_move.png", Rgba(90, 200, 250)},  {"pointer_move_cb.png", Rgba(250, 200, 40)},
                    {"pointer_select.png", Rgba(140, 250, 120)}, {"pointer_combat_off.png", Rgba(120, 60, 60)},
                    {"pointer_move_off.png", Rgba(60, 90, 110)}, {"pointer_info.png", Rgba(200, 160, 250)},
                    {"pointerInvalid.png", Rgba(120, 120, 120)}};
    for (const auto& p : pointers) {
        Rgba colour = p.colour;
        add(std::string("mouse/") + p.file, [colour] { return Pointer(colour); });
    }
    for (int i = 0; i <= 4; ++i)
        add("ui/tooltipshadow_" + std::to_string(i) + ".png", [i] { return TooltipShadow(i); });

    const char* families[] = {"xbox", "ps4", "switch", "xbox_360"};
    const struct {
        int button;
        const char* file;
    } glyphs[] = {{0, "button_a.png"},     {1, "button_b.png"},  {2, "button_x.png"},     {3, "button_y.png"},
                  {4, "button_select.png"}, {6, "button_start.png"}, {7, "button_lj.png"}, {8, "button_rj.png"},
                  {9, "button_lb.png"},    {10, "button_rb.png"}, {16, "button_rt.png"},   {17, "button_lt.png"},
                  {18, "button_dpad.png"}};
    for (int family = 0; family < 4; ++family)
        for (const auto& g : glyphs) {
            int button = g.button;
            add(std::string("gamepad/") + families[family] + "/" + g.file,
                [button, family] { return GamepadGlyph(button, family); });
        }
    // The battle's end-turn hint row names its glyphs without a family.
    const struct {
        int button;
        const char* file;
    } rowGlyphs[] = {{3, "button_y.png"}, {17, "button_lt.png"}, {4, "button_back.png"}, {8, "button_rs.png"},
                     {9, "button_lb.png"}};
    for (const auto& g : rowGlyphs) {
        int button = g.button;
        add(std::string("gamepad/") + g.file, [button] { return GamepadGlyph(button, 0); });
    }
    // The plate under each of the battle's controller hints: a rounded left end, a middle the
    // battle stretches under the text, and a rounded right end, dark and a little see-through
    // with a blue rim along the top and bottom.
    auto hintPlate = [](int part) {
        const Rgba fill(13, 15, 23, 215);
        const int w = part == 1 ? 4 : 12;
        Canvas c(w, 34);
        if (part == 1) {
            c.FillRect(0, 2, w, 30, fill);
            c.FillRect(0, 0, w, 2, kFrameBlue);
            c.FillRect(0, 32, w, 2, kFrameBlue);
            return c;
        }
        // The end's round side faces away from the middle.
        const float cx = part == 0 ? 12.0f : -1.0f;
        c.FillCircle(cx, 8.0f, 8.5f, kFrameBlue);
        c.FillCircle(cx, 25.0f, 8.5f, kFrameBlue);
        c.FillRect(part == 0 ? 4 : 0, 0, 8, 34, kFrameBlue);
        c.FillRect(part == 0 ? 2 : 0, 8, 10, 18, kFrameBlue);
        c.FillCircle(cx, 8.0f, 6.5f, fill);
        c.FillCircle(cx, 25.0f, 6.5f, fill);
        c.FillRect(part == 0 ? 5 : 0, 2, 7, 30, fill);
        c.FillRect(part == 0 ? 4 : 0, 8, 8, 18, fill);
        return c;
    };
    add("gamepad/button_shadow_left.png", [hintPlate] { return hintPlate(0); });
    add("gamepad/button_shadow_middle.png", [hintPlate] { return hintPlate(1); });
    add("gamepad/button_shadow_right.png", [hintPlate] { return hintPlate(2); });
    add("ui/frame.png", [] { return Frame(64, 64, kFrameBlue, kPanel); });
    add("ui/frame_small.png", [] { return Frame(32, 32, kFrameBlue, kPanel); });
    add("ui/button_off.png", [] { return Button(Rgba(40, 40, 44), Rgba(80, 80, 84), false); });
    add("ui/button_on.png", [] { return Button(kPanel, kFrameBlue, false); });
    add("ui/button_select.png", [] { return Button(Rgba(50, 64, 88), Rgba(250, 210, 90), false); });
    add("ui/button_on_fr.png", [] { return Button(kPanel, kFrameBlue, true); });
    add("ui/button_select_fr.png", [] { return Button(Rgba(50, 64, 88), Rgba(250, 210, 90), true); });
    add("advanced/ui/badge.png", [] {
        Canvas c(24, 24);
        c.FillPolygon({{12, 1}, {23, 12}, {12, 23}, {1, 12}}, Rgba(250, 210, 90));
        return c;
    });

    // The board: tilesets, marks, preview icons and arrows, effects and the units' frames.
    AddBoardArt(r);
    AddSpaceFxArt(r);
    AddAchievementArt(r);
    AddHudArt(r);
    AddUpgradeArt(r);
    AddScreenArt(r);
    AddPilotArt(r);
    AddInfoArt(r);
    AddShotArt(r);
    AddUnitFxArt(r);
    AddMapArt(r);
    AddRewardArt(r);
    AddVolcanoArt(r);

    add("units/player/mech_punch.png", [] { return Mech(0); });
    add("units/player/mech_tank.png", [] { return Mech(1); });
    add("units/player/mech_artillery.png", [] { return Mech(2); });
    add("units/player/mech_punch_h.png", [] { return MechHangarLight(0); });
    // The hangar's sprites ("_ns", the mech as it stands in its bay) and their lit hangar pictures.
    add("units/player/mech_punch_ns.png", [] { return Mech(0); });
    add("units/player/mech_tank_ns.png", [] { return Mech(1); });
    add("units/player/mech_artillery_ns.png", [] { return Mech(2); });
    for (int kind = 1; kind <= 2; ++kind)
        add(std::string("units/player/") + (kind == 1 ? "mech_tank_h.png" : "mech_artillery_h.png"),
            [kind] { return MechHangarLight(kind); });
    AddHangarArt(r, {Rgba(88, 104, 64), Rgba(60, 90, 140), Rgba(140, 60, 60)});
    add("units/aliens/beetle.png", [] { return Creature(Rgba(120, 60, 140), Rgba(200, 150, 90), false); });
    add("units/aliens/hornet.png", [] { return Creature(Rgba(200, 160, 40), Rgba(60, 40, 20), true); });

    add("combat/icons/icon_power.png", [] { return Icon(0); });
    add("combat/icons/icon_shield.png", [] { return Icon(1); });
    add("combat/icons/icon_fire.png", [] { return Icon(2); });
    add("combat/icons/icon_smoke.png", [] { return Icon(3); });
    add("combat/icons/icon_acid.png", [] { return Icon(4); });

    const char* weaponIcons[] = {"prime_ramfist",  "ranged_railbolt",  "science_lobber",
                                 "passive_skirmish", "enemy_claw",     "enemy_spit",
                                 "ranged_lancebeam", "science_flyover", "prime_rockfall"};
    for (int i = 0; i < 9; ++i)
        add(std::string("weapons/") + weaponIcons[i] + ".png", [i] { return WeaponIcon(i); });
    add("weapons/repair.png", [] { return RepairIcon(Rgba(90, 220, 120)); });
    add("weapons/repair_super.png", [] { return RepairIcon(Rgba(250, 200, 80)); });
    add("weapons/repair_frozen.png", [] { return RepairIcon(Rgba(150, 210, 250)); });
    add("weapons/repair_quillan.png", [] { return RepairIcon(Rgba(200, 140, 240)); });

    add("strategy/islands/island0.png", [] { return Island(0, false); });
    add("strategy/islands/island0_OL.png", [] { return Island(0, true); });
    add("strategy/islands/island1.png", [] { return Island(1, false); });

    AddMenuArt(r);

    return r;
}

bool GenerateSampleArt(const std::string& root, std::string& error)
{
    for (const ArtRecipe& recipe : SampleArtRecipes()) {
        fs::path path = fs::path(root) / recipe.name;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot make folder " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
        Canvas canvas = recipe.draw();
        if (!canvas.WritePng(path.string())) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace artgen
