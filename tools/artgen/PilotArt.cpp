// The pilots' faces and the unit panels' small pictures: one portrait per sample pilot with its
// damaged form and its blink and glare sheets, the portrait placeholders and backgrounds, a few
// enemy faces, and the status icons (with their glow outlines) that the status rows show.
#include <cmath>
#include <set>

#include "tools/artgen/SampleArt.h"

namespace artgen {

namespace {

// Builds the unit panels' small pictures from a few drawing functions, in which colours, a hair
// style or a sign number select what is drawn. DrawFace paints one face at a horizontal offset;
// Portrait calls it once and FaceSheet once per frame, so still and moving faces line up. Faces
// and badges start on a clear canvas, and the portrait background is an image of its own.
// AddPilotArt walks its local tables and appends recipes that hold copies of the table values, so
// they do not depend on the tables afterwards.
const Rgba kInk(13, 15, 23);
const Rgba kWhite(255, 255, 255);
const Rgba kClear(0, 0, 0, 0);
const Rgba kFrameBlue(73, 92, 121);
// Width and height of a portrait, and the width of one frame in a sheet.
constexpr int kFace = 61;

// How the eyes look in a frame.
enum Eyes { EYES_OPEN, EYES_HALF, EYES_SHUT, EYES_NARROW_HALF, EYES_NARROW, EYES_LOOK_HALF, EYES_LOOK };

// One pilot's look when unhurt; DrawFace works out the damaged colours from these, so they are not
// stored.
struct Face {
    Rgba skin;
    Rgba hair;
    Rgba suit;
    // Style 3 takes its own path in DrawFace and does not use the hair colour. A value other than
    // 1, 2 or 3 is drawn as short hair.
    int hairStyle;  // 0 short, 1 long, 2 cap, 3 visor (a machine)
};

// Draws a face into the canvas at horizontal offset ox; transparent around it so that the
// background shows through.
void DrawFace(Canvas& c, int ox, const Face& f, Eyes eyes, bool damaged)
{
    // Shapes with float positions are shifted through X, while the rectangles add ox themselves. A
    // shape without either would land in the first frame of a sheet.
    auto X = [ox](float x) { return static_cast<float>(ox) + x; };
    Rgba suit = f.suit;
    Rgba skin = f.skin;
    // Shifts suit and skin towards red. The sums stay within a byte: suit red reaches at most 127
    // + 60 = 187 and skin red 191 + 40 = 231. Pilot_Soldier's skin (225, 185, 150) becomes (208,
    // 123, 100).
    if (damaged) {
        suit = Rgba(static_cast<uint8_t>(suit.r / 2 + 60), static_cast<uint8_t>(suit.g / 3), static_cast<uint8_t>(suit.b / 3));
        skin = Rgba(static_cast<uint8_t>(skin.r * 3 / 4 + 40), static_cast<uint8_t>(skin.g * 2 / 3),
                    static_cast<uint8_t>(skin.b * 2 / 3));
    }
    // The centre lies below the canvas, so just the top of the ellipse shows, as shoulders. It
    // spans x 5.5 to 55.5 and so stays inside its own frame of 61 pixels; a wider one could spill
    // into the neighbouring face of a sheet.
    c.FillEllipse(X(30.5f), 66, 25, 18, suit);
    c.FillRect(ox + 25, 42, 11, 8, skin);
    if (f.hairStyle == 3) {
        c.FillEllipse(X(30.5f), 30, 15, 17, Rgba(150, 160, 175));
        c.FillRect(ox + 17, 25, 27, 9, kInk);
        Rgba lamp = damaged ? Rgba(230, 60, 40) : Rgba(90, 230, 250);
        // The lamp stands in for the eyes: off when shut, 5 wide at EYES_HALF and 9 wide
        // otherwise. The two narrow states fall into the last group, so in a glare sheet the lamp
        // changes only by moving from 26 to 19 for the look frames.
        int lit = eyes == EYES_SHUT ? 0 : eyes == EYES_HALF ? 1 : 2;
        int lampX = eyes == EYES_LOOK || eyes == EYES_LOOK_HALF ? 19 : 26;
        if (lit > 0)
            c.FillRect(ox + lampX, 27, lit == 2 ? 9 : 5, 4, lamp);
        c.FillRect(ox + 24, 40, 13, 2, kInk);
        // Leaves out the skin ellipse, hair, eyes and cut below, so a damaged machine is marked by
        // its red lamp and its tinted suit and neck.
        return;
    }
    // The head comes before the hair, which then covers the top of the ellipse and forms the
    // hairline.
    c.FillEllipse(X(30.5f), 31, 13, 16, skin);
    if (f.hairStyle == 1) {
        c.FillEllipse(X(30.5f), 19, 15, 9, f.hair);
        c.FillRect(ox + 15, 18, 5, 24, f.hair);
        c.FillRect(ox + 41, 18, 5, 24, f.hair);
    } else if (f.hairStyle == 2) {
        c.FillEllipse(X(30.5f), 18, 15, 7, f.hair);
        c.FillRect(ox + 14, 19, 33, 4, kInk);
    } else {
        c.FillEllipse(X(30.5f), 18, 14, 7, f.hair);
    }
    // Eyes: two dark marks; a lid covers part of them when blinking or glaring.
    int eyeY = 29;
    // Negative moves the eyes to the left. EYES_LOOK_HALF is halfway in movement, not in height:
    // its eyes stay fully open.
    int shiftX = eyes == EYES_LOOK ? -2 : eyes == EYES_LOOK_HALF ? -1 : 0;
    int height = 3;
    if (eyes == EYES_HALF || eyes == EYES_NARROW_HALF)
        height = 2;
    if (eyes == EYES_SHUT || eyes == EYES_NARROW)
        height = 1;
    // Keeps the lower edge in place whatever the height, so the lid seems to come down from above:
    // height 3 fills rows 29 to 31, height 2 rows 30 and 31, height 1 row 31 alone.
    int top = eyeY + 3 - height;
    if (eyes == EYES_SHUT) {
        c.FillRect(ox + 23, eyeY + 2, 5, 1, kInk);
        c.FillRect(ox + 33, eyeY + 2, 5, 1, kInk);
    } else {
        c.FillRect(ox + 24 + shiftX, top, 4, height, kInk);
        c.FillRect(ox + 33 + shiftX, top, 4, height, kInk);
    }
    // The inner ends lie two rows below the outer ones, which makes the frown. The hair colour
    // ties the brows to the face.
    if (eyes == EYES_NARROW || eyes == EYES_NARROW_HALF) {
        // Brows pulled down.
        c.Line(X(22), static_cast<float>(eyeY - 3), X(28), static_cast<float>(eyeY - 1), 1.0f, f.hair);
        c.Line(X(39), static_cast<float>(eyeY - 3), X(33), static_cast<float>(eyeY - 1), 1.0f, f.hair);
    }
    c.FillRect(ox + 27, 39, 7, 1, Rgba(120, 60, 60));
    // The cut comes last so that it lies over hair and eye; its two strokes meet at (27, 34).
    if (damaged) {
        c.Line(X(18), 20, X(27), 34, 1.0f, Rgba(200, 30, 30));
        c.Line(X(27), 34, X(24), 44, 1.0f, Rgba(200, 30, 30));
    }
}

Canvas Portrait(const Face& f, bool damaged)
{
    // The canvas has to start clear, or the separate background image could not show around the
    // head.
    Canvas c(kFace, kFace, kClear);
    DrawFace(c, 0, f, EYES_OPEN, damaged);
    return c;
}

// A sheet of faces side by side, one column per frame.
Canvas FaceSheet(const Face& f, const std::vector<Eyes>& frames)
{
    // Three blink frames make a sheet 183 pixels wide, four glare frames one of 244.
    Canvas c(kFace * static_cast<int>(frames.size()), kFace, kClear);
    // Frame i starts at x = 61 * i. The sheets show the unhurt face; there is no damaged form of
    // them.
    for (size_t i = 0; i < frames.size(); ++i)
        DrawFace(c, kFace * static_cast<int>(i), f, frames[i], false);
    return c;
}

Canvas Background()
{
    Canvas c(kFace, kFace, Rgba(28, 34, 48));
    c.GradientRect(0, 0, kFace, kFace, Rgba(24, 30, 44), Rgba(44, 54, 76), 6);
    for (int y = 4; y < kFace; y += 8)
        c.FillRect(0, y, kFace, 1, Rgba(52, 64, 88));
    return c;
}

Canvas Swirl()
{
    Canvas c(kFace, kFace, Rgba(30, 18, 48));
    // The largest disc goes first, since each smaller one covers the middle of the one before. The
    // radii 28, 23, 18, 13, 8 and 3 give r / 5 = 5 down to 0, so odd and even values alternate the
    // two colours.
    for (int r = 28; r > 2; r -= 5)
        c.FillCircle(30.5f, 30.5f, static_cast<float>(r), (r / 5) % 2 ? Rgba(90, 50, 140) : Rgba(50, 28, 84));
    return c;
}

// The stand-in face of a pilot or an enemy without a picture of its own.
Canvas Placeholder(bool enemy)
{
    Canvas c(kFace, kFace, kClear);
    Rgba shade = enemy ? Rgba(110, 70, 60) : Rgba(90, 100, 118);
    // The enemy form has eyes and two feelers. The pilot form is a bare silhouette with DrawFace's
    // shoulders and nearly the same head, so it fills the same place as a real portrait.
    if (enemy) {
        c.FillEllipse(30.5f, 36, 20, 16, shade);
        c.FillCircle(22, 30, 3, kInk);
        c.FillCircle(39, 30, 3, kInk);
        c.Line(18, 22, 10, 10, 2.0f, shade);
        c.Line(43, 22, 51, 10, 2.0f, shade);
    } else {
        c.FillEllipse(30.5f, 66, 25, 18, shade);
        c.FillEllipse(30.5f, 30, 13, 16, shade);
    }
    return c;
}

Canvas EnemyFace(Rgba shell, Rgba eyes)
{
    Canvas c(kFace, kFace, kClear);
    // Half the shell's colour, so that the head painted next stands out against the body.
    c.FillEllipse(30.5f, 58, 28, 16, Rgba(shell.r / 2, shell.g / 2, shell.b / 2));
    c.FillEllipse(30.5f, 34, 19, 17, shell);
    c.FillEllipse(22, 30, 4, 3, eyes);
    c.FillEllipse(39, 30, 4, 3, eyes);
    c.Line(24, 45, 20, 52, 2.0f, kInk);
    c.Line(37, 45, 41, 52, 2.0f, kInk);
    c.Line(20, 20, 12, 6, 2.0f, shell);
    c.Line(41, 20, 49, 6, 2.0f, shell);
    return c;
}

// A status badge: a coloured disc with a small white sign; glow: the disc's outline only.
Canvas StatusBadge(Rgba fill, int sign, bool glow)
{
    Canvas c(22, 22, kClear);
    // The ring depends on FillCircle storing the clear colour in place of the white; if it were
    // blended on top, a full disc would remain. Fill and sign play no part here, so the glow
    // images are alike for all statuses.
    if (glow) {
        c.FillCircle(10.5f, 10.5f, 10.0f, kWhite);
        c.FillCircle(10.5f, 10.5f, 8.5f, kClear);
        return c;
    }
    c.FillCircle(10.5f, 10.5f, 9.0f, fill);
    // The remainder keeps larger numbers valid, and 7 is handled by the default. Each sign lies
    // inside the disc of radius 9, its farthest corner about 8.5 from the centre, so the outline
    // follows the disc alone; a new sign should keep to that.
    switch (sign % 8) {
    case 0: c.FillRect(6, 9, 10, 4, kWhite); break;                                  // bar
    case 1: c.FillPolygon({{11, 4}, {17, 16}, {5, 16}}, kWhite); break;             // up
    case 2: c.FillRect(9, 5, 4, 12, kWhite); c.FillRect(5, 9, 12, 4, kWhite); break;  // plus
    case 3: c.FillPolygon({{5, 6}, {17, 6}, {17, 11}, {11, 17}, {5, 11}}, kWhite); break;  // shield
    case 4: c.FillCircle(10.5f, 10.5f, 4.0f, kWhite); break;                         // dot
    case 5: c.FillPolygon({{11, 4}, {17, 11}, {11, 18}, {5, 11}}, kWhite); break;   // diamond
    case 6: c.FillPolygon({{5, 6}, {17, 6}, {11, 16}}, kWhite); break;              // down
    default: c.StrokeRect(6, 6, 10, 10, 2, kWhite); break;                           // square
    }
    c.OutlineShape(kInk);
    return c;
}

// The pilot level mark under the experience column: one to three dots; the outline form is the
// whole mark in white (tinted by the list).
Canvas LevelPip(int level, bool outline)
{
    Canvas c(11, 11, kClear);
    // One pixel larger on each side than the dark square below, so it shows as a border when
    // placed behind it. The level makes no difference to this form.
    if (outline) {
        c.FillRect(0, 0, 11, 11, kWhite);
        return c;
    }
    c.FillRect(1, 1, 9, 9, kInk);
    // The dots start at x = 2, 5 and 8 and are 2 wide, so the third ends in the square's last
    // column; a fourth would start at 11, off the canvas. At level 3 all three dots are green, not
    // just the last.
    for (int i = 0; i < level; ++i)
        c.FillRect(2 + i * 3, 4, 2, 3, level == 3 ? Rgba(50, 255, 50) : Rgba(255, 255, 100));
    return c;
}

}  // namespace

void AddPilotArt(std::vector<ArtRecipe>& r)
{
    auto add = [&r](const std::string& name, std::function<Canvas()> draw) { r.push_back({"img/" + name, draw}); };

    // One face per sample pilot, named after the pilot id ("portraits/pilots/" + id): the pilot
    // table's portrait path and the pilot popups both find it there.
    struct PilotFace {
        const char* id;
        Face face;
    } pilots[] = {
        {"Pilot_Soldier", {Rgba(225, 185, 150), Rgba(70, 50, 35), Rgba(70, 90, 70), 2}},
        {"Pilot_Welder", {Rgba(200, 150, 115), Rgba(170, 60, 40), Rgba(120, 90, 60), 1}},
        {"Pilot_Courier", {Rgba(150, 105, 75), Rgba(30, 25, 20), Rgba(60, 80, 120), 0}},
        {"Pilot_Veteran", {Rgba(235, 200, 175), Rgba(205, 205, 210), Rgba(90, 60, 70), 1}},
        {"Pilot_Drone", {Rgba(150, 160, 175), Rgba(150, 160, 175), Rgba(70, 75, 90), 3}},
        {"Pilot_Original", {Rgba(230, 190, 160), Rgba(120, 40, 30), Rgba(60, 70, 100), 1}},
        {"Pilot_Artificial", {Rgba(170, 180, 200), Rgba(90, 100, 120), Rgba(50, 55, 70), 3}},
        {"Pilot_Quillan", {Rgba(120, 85, 60), Rgba(20, 20, 20), Rgba(110, 60, 40), 0}},
        {"Pilot_Tarrow", {Rgba(240, 205, 180), Rgba(220, 170, 60), Rgba(40, 90, 80), 1}},
        {"Pilot_Ismer", {Rgba(200, 160, 130), Rgba(60, 60, 60), Rgba(90, 90, 60), 2}},
        {"Pilot_Arrogant", {Rgba(215, 170, 140), Rgba(40, 35, 60), Rgba(130, 40, 50), 0}},
    };
    for (const PilotFace& p : pilots) {
        std::string base = std::string("portraits/pilots/") + p.id;
        // The recipes need their own copy: p refers to the local table, which is gone once this
        // function returns.
        Face f = p.face;
        add(base + ".png", [f] { return Portrait(f, false); });
        add(base + "_2.png", [f] { return Portrait(f, true); });
        // Closes and opens again through the half state, so the sheet can begin and end next to
        // the open-eyed portrait.
        add(base + "_blink.png", [f] { return FaceSheet(f, {EYES_HALF, EYES_SHUT, EYES_HALF}); });
        // Two frowning frames, then the eyes move aside in two steps; the sheet ends on the full
        // look and holds no way back.
        add(base + "_glare.png", [f] { return FaceSheet(f, {EYES_NARROW_HALF, EYES_NARROW, EYES_LOOK_HALF, EYES_LOOK}); });
    }
    add("portraits/pilots/pilot_todo.png", [] { return Placeholder(false); });
    add("portraits/enemy/enemy_todo.png", [] { return Placeholder(true); });
    add("portraits/pilots/back_1.png", [] { return Background(); });
    for (int level = 1; level <= 3; ++level) {
        std::string pip = "portraits/level_pip" + std::to_string(level);
        add(pip + ".png", [level] { return LevelPip(level, false); });
        add(pip + "_ol.png", [level] { return LevelPip(level, true); });
    }
    add("ui/hangar/small_swirl.png", [] { return Swirl(); });

    // Enemy faces ("enemy/" + unit type).
    add("portraits/enemy/Scuttler.png", [] { return EnemyFace(Rgba(120, 60, 140), Rgba(250, 200, 80)); });
    add("portraits/enemy/Spitter.png", [] { return EnemyFace(Rgba(90, 140, 60), Rgba(240, 90, 60)); });
    add("portraits/enemy/Gnatwing.png", [] { return EnemyFace(Rgba(200, 160, 40), Rgba(60, 40, 20)); });
    add("portraits/enemy/Delver.png", [] { return EnemyFace(Rgba(130, 100, 80), Rgba(120, 230, 240)); });
    add("portraits/enemy/Skipper.png", [] { return EnemyFace(Rgba(70, 110, 160), Rgba(250, 250, 120)); });

    // Status icons of the status rows, with a glow outline each; the ones drawn elsewhere already
    // are left out.
    const std::set<std::string> drawnElsewhere = {"icon_shield",      "icon_fire",        "icon_smoke",
                                                  "icon_acid",        "icon_armor",       "icon_kill_glow",
                                                  "icon_fire_glow",   "icon_smoke_glow",  "icon_shield_glow",
                                                  "icon_acid_glow",   "icon_frozen_glow", "icon_injured_glow",
                                                  "icon_boss_glow",   "icon_purple_glow"};
    // The id becomes part of the file name and the sign picks the shape in StatusBadge. AddInfoArt
    // has its own list of ids for the "_OL" images, so a new status that needs one must be entered
    // there as well.
    struct Status {
        const char* id;
        Rgba fill;
        int sign;
    } statuses[] = {
        {"boosted", Rgba(240, 160, 40), 1},       {"boosted_ari", Rgba(240, 160, 40), 1},
        {"Pilot_Opener", Rgba(80, 170, 90), 1},   {"tempunit", Rgba(120, 120, 140), 7},
        {"Pilot_Closer", Rgba(80, 170, 90), 1},   {"Pilot_Thick", Rgba(150, 110, 70), 3},
        {"Pilot_Adrenaline", Rgba(210, 70, 60), 1}, {"Pilot_Pain", Rgba(200, 60, 90), 1},
        {"Pilot_Regen", Rgba(60, 200, 90), 2},    {"turnshield", Rgba(90, 170, 240), 3},
        {"Pilot_Conservative", Rgba(160, 140, 90), 7}, {"movedown", Rgba(150, 80, 80), 6},
        {"injured", Rgba(220, 120, 60), 0},       {"poweroff", Rgba(90, 90, 100), 0},
        {"burrow", Rgba(140, 110, 80), 6},        {"frozen", Rgba(160, 210, 240), 5},
        {"shield_heal", Rgba(90, 200, 200), 2},   {"grapple", Rgba(170, 170, 190), 7},
        {"fire_immune", Rgba(200, 110, 50), 3},   {"smoke_immune", Rgba(130, 130, 140), 3},
        {"infected", Rgba(150, 200, 60), 4},      {"massive", Rgba(110, 100, 90), 7},
        {"flying", Rgba(120, 190, 230), 1},       {"hp", Rgba(60, 200, 90), 2},
        {"regen", Rgba(60, 200, 90), 2},          {"armor_leader", Rgba(150, 150, 160), 3},
        {"explode_leader", Rgba(230, 120, 40), 4}, {"psionboss", Rgba(240, 200, 60), 5},
        {"tentacle", Rgba(150, 80, 160), 4},      {"spider_psion", Rgba(120, 90, 60), 4},
        {"fire_psion", Rgba(240, 110, 30), 4},    {"boosted_psion", Rgba(240, 160, 40), 4},
        {"kill", Rgba(200, 40, 40), 0},           {"lava", Rgba(230, 80, 30), 6},
        {"acid_water", Rgba(120, 200, 40), 6},    {"water", Rgba(60, 120, 210), 6},
        {"electric_smoke", Rgba(150, 150, 230), 5}, {"armor_degraded", Rgba(130, 150, 90), 3},
        {"explode", Rgba(230, 120, 40), 4},       {"spawnblock", Rgba(200, 60, 40), 7},
        {"ismer_shield", Rgba(90, 170, 240), 3},  {"guard", Rgba(150, 150, 160), 7},
        {"purple", Rgba(140, 60, 200), 5},        {"boss", Rgba(240, 200, 60), 5},
        {"shield", Rgba(90, 170, 240), 3},        {"fire", Rgba(240, 110, 30), 1},
        {"smoke", Rgba(150, 150, 160), 7},        {"acid", Rgba(120, 200, 40), 4},
        {"armor", Rgba(150, 150, 160), 3},        {"doubleshot", Rgba(240, 200, 80), 2},
        {"kickoff", Rgba(80, 170, 90), 1},        {"shifty", Rgba(80, 170, 90), 1},
        {"postmove", Rgba(80, 170, 90), 1},       {"timebonus", Rgba(140, 60, 200), 2},
        {"youthful", Rgba(80, 170, 90), 1},
        // What marks the space a unit stands on: its terrain, a crack, a teleporter pad, a danger.
        {"forest", Rgba(60, 150, 60), 7},         {"sand", Rgba(220, 190, 120), 7},
        {"icecrack", Rgba(160, 210, 240), 0},     {"crack", Rgba(140, 120, 100), 7},
        {"tele_A", Rgba(80, 140, 240), 6},        {"tele_B", Rgba(240, 150, 60), 6},
        {"danger", Rgba(230, 190, 40), 0},        {"burning", Rgba(240, 110, 30), 1},
        {"psion_boosted", Rgba(240, 160, 40), 4},
    };
    for (const Status& s : statuses) {
        std::string icon = std::string("icon_") + s.id;
        Rgba fill = s.fill;
        int sign = s.sign;
        // Names are compared with the "icon_" prefix and without the extension, and the icon and
        // its glow are checked separately: "armor" gets just its glow here, "kill" just its icon
        // and "shield" neither. The add helper does not look for duplicates, so this set is what
        // keeps a path from being listed twice.
        if (!drawnElsewhere.count(icon))
            add("combat/icons/" + icon + ".png", [fill, sign] { return StatusBadge(fill, sign, false); });
        if (!drawnElsewhere.count(icon + "_glow"))
            add("combat/icons/" + icon + "_glow.png", [fill, sign] { return StatusBadge(fill, sign, true); });
    }
}

}  // namespace artgen
