// Layer 3 of a space and the marks drawn from layers 0 and 2: what a previewed action would do
// (push arrows, damage numbers and status icons, grid power, projectile and melee marks, move
// arrows, artillery arrows, the spawn ghost) and the alert and casualty texts.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/view/SpaceDraw.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

using namespace spacedraw;

namespace {
// The channels run 0..255 with alpha 0..1, so both uses call Normalize() before drawing with it.
const GL_Color kLightThreat(242.0f, 133.0f, 133.0f, 1.0f);
// Indexed by push direction 0..3. The order up, right, down, left is shared with kPushShift and
// with the table in PushArrowImage, so the three must change together.
const char* const kPushSuffix[4] = {"_up.png", "_right.png", "_down.png", "_left.png"};
// Pixel shift (x, y) per direction, used for a simple mark on a space without a unit.
const int kPushShift[4][2] = {{-20, 15}, {-20, -15}, {20, -15}, {20, 15}};

// The preview's pictures, drawn for many spaces each frame, each looked up once.
const ImageRefSet kProjectileArrows("combat/projectile_arrow_", ".png", 0, 4);
// DrawMeleeMark reaches these through codes from 100 up: code 103 is picture 3.
const ImageRefSet kMeleeMarks("combat/melee_", ".png", 0, 8);
const ImageRef kArtilleryDot("combat/artillery_dot.png");
// A selected or threatened building's power pips.
const ImageRef kGridPowerGlow("combat/icons/icon_gridpower_glow.png");
const ImageRef kGridPowerInner("combat/icons/icon_gridpower_glow_inner.png");
const ImageRef kGridPowerOutline("combat/icons/icon_gridpower_glow_ol.png");
const ImageRefSet kDamageNumbers("combat/icons/damage_", ".png", 0, 10);
const ImageRefsByKey kMarkGlows("combat/icons/icon_", "_glow.png");
const ImageRef kMoveStraightDown("combat/icons/movearrow_du.png");
const ImageRef kMoveStraightLeft("combat/icons/movearrow_lr.png");
const ImageRefSet kMoveCorners("combat/icons/movearrow_corner", ".png", 1, 4);
// The end pieces by direction the arrow points, then with the cap (the path's start).
const ImageRef kMoveEnds[2][4] = {
    {ImageRef("combat/icons/movearrow_d.png"), ImageRef("combat/icons/movearrow_l.png"),
     ImageRef("combat/icons/movearrow_u.png"), ImageRef("combat/icons/movearrow_r.png")},
    {ImageRef("combat/icons/movearrow_cap_d.png"), ImageRef("combat/icons/movearrow_cap_l.png"),
     ImageRef("combat/icons/movearrow_cap_u.png"), ImageRef("combat/icons/movearrow_cap_r.png")}};

// The push arrows: plain, against a guard, hitting; on the board or off it; by direction.
const ImageRef& PushArrowImage(int kind, bool off, int dir)
{
    // Built on the first call. The nesting of the loops fixes the index used below: 8 pictures per
    // kind, within them 4 on the board and 4 off it, then the direction. Kind 2, off, direction 1
    // gives (2 * 2 + 1) * 4 + 1 = 21, which is "combat/arrow_hit_off_right.png".
    static const std::vector<ImageRef> arrows = [] {
        std::vector<ImageRef> all;
        for (const char* k : {"", "_guard", "_hit"})
            for (const char* o : {"", "_off"})
                for (const char* d : kPushSuffix)
                    all.emplace_back(std::string("combat/arrow") + k + o + d);
        return all;
    }();
    // The index is not checked: kind must be 0..2 and dir 0..3. DrawPushArrow turns other
    // directions away before it gets here.
    return arrows[static_cast<size_t>((kind * 2 + (off ? 1 : 0)) * 4 + dir)];
}
}  // namespace

namespace {
// One switch for all spaces. While it is false, DrawPreview leaves out units in flight; units
// standing on a space keep their marks.
bool s_flyingUnitsDrawn = true;
}

void SetFlyingUnitsDrawn(bool on) { s_flyingUnitsDrawn = on; }

// The order of the steps decides what covers what: arc arrows first, then unit marks, the
// description icon, damage icons and grid power, with the alert and the texts on top.
void BoardSpace::DrawPreview()
{
    // Artillery arc arrows.
    for (int i = 0; i < 4; ++i) {
        // 0 means no arrow on this side, 1 the rising picture, any other value the falling one.
        if (arrowMarks[i] == 0)
            continue;
        std::string base = arrowMarks[i] == 1 ? "combat/artillery_icon_up" : "combat/artillery_icon_down";
        // The position is looked up per side although the sides share a picture: a rising arrow on
        // side 2 reads the key "combat/artillery_icon_up_2".
        Point p = LuaGetImageLoc(*lua, base + "_" + std::to_string(i));
        GL_Color c = (arrowMarkLight[i] ? kLightThreat : GetThreatColor()).Normalize();
        ResourceControl::GetImage(base + ".png")->Render(p.x, p.y, i == 0 || i == 1, c);
    }
    // A unit leaping or charging already stands here; it is drawn over every space it passes,
    // at its own point of the flight, neither faded nor wading. The others draw their marks.
    for (Pawn* unit : pawns) {
        // A listed unit whose own position is another space is skipped, so its marks do not appear
        // on this one.
        if (unit->GetSpace() != location)
            continue;
        if (unit->flightAnim.IsActive()) {
            if (s_flyingUnitsDrawn)
                unit->Render(false, 0, -1, -1);
            // Reached whether or not the unit was drawn: a unit in flight gets no overlay in
            // either case.
            continue;
        }
        PushMatrix();
        // Units that do not fly have their marks 5 pixels lower on ice. The matrix is pushed per
        // unit so that the shift does not add up over the list.
        if (state.terrain == TERRAIN_ICE && !unit->IsFlying())
            Translate(0.0f, 5.0f, 0.0f);
        unit->RenderOverlay(bPreviewFlag, location.x, location.y);
        PopMatrix();
    }
    // With units in the list, the previewed unit's marks appear only when bPreviewFlag is set;
    // otherwise they would lie over those of the units standing here.
    if (previewPawn && (pawns.empty() || bPreviewFlag))
        previewPawn->RenderOverlay(true, location.x, location.y);
    // The description icon of a space without units.
    if (pawns.empty() && !previewPawn) {
        std::string key = GetMarkDescription(0);
        // Some states count only on certain terrain: acid not on ice, smoke not on forest, a crack
        // only on forest. Fire counts on every terrain.
        bool shows = (state.acid && state.terrain != TERRAIN_ICE) || state.fire != 0 ||
                     (state.smoke && state.terrain != TERRAIN_FOREST) ||
                     (state.cracked && state.terrain == TERRAIN_FOREST);
        if (!key.empty() && key != "kill" && addedAnims.empty() && shows)
            OwnOr(kMarkGlows.Get(key), -13, 17, COLOR_WHITE);
    }
    DrawDamageIcons();
    DrawGridPower();
    // What a selected enemy is up to, while no alert of the space has the place.
    Pawn* standing = GetFirstPawn();
    // Only the first unit of the space is considered, and the box gives way to a showing alert
    // because both use the same place.
    if (!alert.IsShowing() && standing && standing->GetTeam() == TEAM_ENEMY && bSelected && standing->not_attacking &&
        !GameEventFired(EVENT_ENEMY_PHASE)) {
        PushMatrix();
        Translate(0.0f, 1.0f, 0.0f);
        DrawAlertBox(ALERT_STANDARD, 1, true, false,
                     standing->GetLeader() != LEADER_NONE ? "Alert_Passive" : "Alert_Attacking", COLOR_WHITE);
        PopMatrix();
    }
    // The space's own per-frame step advances the alert, the population text and the casualty count.
    alert.Draw();
    DrawPopText(*this);
    // Casualties.
    const std::string& tileset = GetCurrentTileset();
    if (look.peopleLostTimer.running && tileset != "tiles_lava" && tileset != "tiles_volcano") {
        float p = look.peopleLostTimer.GetProgress();
        // Fades in over the first tenth of the time and out over the last twentieth: progress 0.05
        // gives alpha 0.5, 0.5 gives 1, and 0.975 gives 0.5 again.
        float a = p < 0.1f ? p / 0.1f : (p > 0.95f ? (1.0f - p) / 0.05f : 1.0f);
        int font = FONT_TINY;
        float scale = 1.0f;
        const int ids[] = {2, 10, 11, 12, 15, 17};
        // The position in the list, not the language id itself, picks the font: id 12 stands at
        // index 3 and gets font 410. These fonts are drawn at half scale; other languages keep
        // FONT_TINY at full size.
        for (int i = 0; i < 6; ++i)
            if (currentLanguage == ids[i]) {
                font = 110 + 100 * i;
                scale = 0.5f;
            }
        PushMatrix();
        // A count of three or more digits starts further left.
        Translate(iPeopleLost > 99 ? -10.0f : -5.0f, 12.0f, 0.0f);
        PushMatrix();
        Scale(scale, scale, 1.0f);
        DrawTextOutlined(font, 0, 0, std::to_string(iPeopleLost), GL_Color(255.0f, 64.0f, 64.0f, a),
                         COLOR_BLACK.WithAlpha(a));
        PopMatrix();
        // The count's scale was popped just before, so this step to the label is the same distance
        // for every font.
        Translate(9.0f, 14.0f, 0.0f);
        Scale(scale, scale, 1.0f);
        DrawTextOutlinedCentered(font, 0, 0, GetText("Alert_Casualties"), GL_Color(255.0f, 64.0f, 64.0f, a),
                                 COLOR_BLACK.WithAlpha(a));
        PopMatrix();
    }
}

namespace {
// The steps of BoardSpace::DrawDamageIcons, in the order it draws them.

// The status icon of the marked damage (empty when none); a crack about to form shows the
// cracking tile instead (crackAnim).
std::string ChooseStatusIcon(const BoardSpace& space, const Pawn* standing, bool& crackAnim)
{
    // The order of the tests is the priority, since one icon at most is returned: a hit that sets
    // fire and leaves acid shows only the fire. A heal likewise shows its own icon only when no
    // status above it applies.
    const SpaceDamage& m = space.markedDamage;
    crackAnim = false;
    if (m.iDamage == DAMAGE_DEATH)
        return "combat/icons/icon_kill_glow.png";
    // An empty space gets the "off" picture too, as there is nobody to turn round.
    if (m.iPush == DIR_FLIP)
        return standing && standing->CanFlip() ? "combat/icons/icon_swap_glow.png"
                                               : "combat/icons/icon_swap_off_glow.png";
    // On a tile that is already cracked or cannot crack, the "off" icon says the crack does
    // nothing. Otherwise the icon stays empty and the caller draws the animation.
    if (m.iCrack == 1) {
        if (!space.state.cracked && space.IsCrackable()) {
            crackAnim = true;
            return std::string();
        }
        return "combat/icons/icon_crack_glow_off.png";
    }
    if (m.iInjure == 1)
        return "combat/icons/icon_injured_glow.png";
    // Fire misses on water, unless the unit above it flies.
    if (m.iFire == 1)
        return space.IsWater() && !(standing && standing->IsFlying()) ? "combat/icons/icon_fire_miss.png"
                                                                      : "combat/icons/icon_fire_glow.png";
    if (m.iFrozen == 1) {
        // Freezing needs something to take hold of: a unit, building, mountain or water. Bare
        // ground, or a shield on the space, turns the icon into a miss.
        bool takes = standing || space.IsBuilding() || space.IsMountain() || space.IsWater();
        return takes && !space.IsShielded() ? "combat/icons/icon_frozen_glow.png"
                                            : "combat/icons/icon_frozen_miss.png";
    }
    if (m.iSmoke == 1)
        return "combat/icons/icon_smoke_glow.png";
    if (m.iShield > 0)
        return !standing && !space.IsBuilding() && !space.IsMountain() ? "combat/icons/icon_shield_miss.png"
                                                                       : "combat/icons/icon_shield_glow.png";
    if (m.iDamage < 0)
        return "combat/icons/icon_heal_glow.png";
    if (m.iAcid > 0)
        return "combat/icons/icon_acid_glow.png";
    return std::string();
}

// The tile cracking, a little higher on a space without a unit.
void DrawCrackingTile(BoardSpace& space, const Pawn* standing)
{
    PushMatrix();
    if (!standing)
        Translate(0.0f, -10.0f, 0.0f);
    Use(space.look.animCrackingTile, "CrackingTile");
    space.look.animCrackingTile.Draw(COLOR_WHITE);
    PopMatrix();
}

// The damage number of the marked damage (a shield or the ice takes its place when they would
// absorb it), with the marks of armour, acid, a knock-out and a boost. True when it was drawn.
bool DrawDamageNumber(BoardSpace& space, const Pawn* standing, bool hasIcon)
{
    const SpaceDamage& m = space.markedDamage;
    const int d0 = m.GetDamage();
    // DAMAGE_ZERO is a marked hit of nothing and still shows a number, while a plain 0 shows none.
    // Death is left to the kill icon.
    if (!(m.iDamage == DAMAGE_ZERO || (d0 != 0 && m.iDamage != DAMAGE_DEATH)))
        return false;
    const Pawn* preview = space.previewPawn;
    int d = d0;
    // Makes room for the status icon on the left. A knock-out draws no status icon, so its number
    // stays in place.
    int sx = hasIcon && !m.bKO_Effect ? 8 : 0;
    if (d > 0) {
        // Only positive damage can be absorbed. A previewed unit's own shield replaces the space's
        // in this test, and the shield is asked before the ice, so with both the shield picture
        // shows. Returning false also keeps back the ground effects that depend on a drawn number.
        if ((space.IsShielded() && !space.previewFlags[PREVIEW_LARGE_SHIELD_USED] && !preview) ||
            (preview && preview->IsShield())) {
            At("combat/icons/damage_shield.png", sx - 17, 3, COLOR_WHITE);
            return false;
        }
        if ((space.IsFrozen() && !preview) || (preview && preview->IsFrozen())) {
            At("combat/icons/damage_ice.png", sx - 17, 3, COLOR_WHITE);
            return false;
        }
    }
    // The base colour. The cases below overwrite it in turn and the last one wins: a boosted hit
    // on an armoured unit is magenta, not white.
    GL_Color colour = d < 0 ? COLOR_GREEN : COLOR_YELLOW;
    if (d >= 0) {
        bool blob = preview && preview->GetType().find("BlobBoss") != std::string::npos;
        // Whether acid doubles the hit on the previewed unit: it carries acid or would get it on
        // this space, is not "Thick" and is no BlobBoss type.
        bool acidDouble = preview && (preview->IsAcid() || space.IsAcidFor(preview)) && !preview->IsAbility("Thick") &&
                          !blob;
        if ((standing && standing->IsArmored() && !preview) || (preview && preview->IsArmored() && !acidDouble && !blob)) {
            // Armour takes one point off but never below zero: 1 becomes 0. For a previewed unit,
            // doubling by acid cancels this cut, so 3 becomes 6 and not 4.
            d = std::max(d - 1, 0);
            colour = COLOR_WHITE;
            At("combat/icons/damage_armor.png", sx - 16, 4, COLOR_WHITE);
        }
        if ((standing && standing->IsAcid() && !space.bPreviewFlag && (!preview || blob)) || acidDouble) {
            colour = GL_Color(0.0f, 255.0f, 0.0f, 1.0f);
            d = 2 * d;
            At("combat/icons/damage_acid.png", sx - 20, 3, COLOR_WHITE);
        }
        if (m.bKO_Effect) {
            colour = GL_Color(255.0f, 127.0f, 0.0f, 1.0f);
            At("advanced/combat/icons/damage_KO.png", sx - 18, 6, COLOR_WHITE);
        }
        if (m.bBoosted)
            colour = GL_Color(255.0f, 0.0f, 255.0f, 1.0f);
    }
    // The pictures carry no sign. A heal of 2 is drawn as the 2 picture, and the green colour
    // tells it from damage.
    kDamageNumbers.Get(std::abs(d))->Render(sx - 9, 10, false, colour);
    return true;
}

// What the hit does to the ground: a crack forming or a cracked tile shattering, a forest catching
// fire, sand raising dust, thin ice breaking, a tile turning into a hole, ice melting in fire.
void DrawHitTerrainEffects(BoardSpace& space, const Pawn* standing, bool numberDrawn)
{
    const SpaceDamage& m = space.markedDamage;
    const int d0 = m.GetDamage();
    const int t = space.state.terrain;
    SpaceLook& ds = space.look;
    // A marked change of terrain has its own effect further down, so the crack and the shattering
    // are kept for hits that leave the terrain as it is.
    if (numberDrawn && d0 > 0 && m.iTerrain == TERRAIN_NO_CHANGE) {
        if (m.iCrack == 1 && !space.state.cracked) {
            DrawCrackingTile(space, standing);
        } else if (m.iDamage != DAMAGE_ZERO && space.state.cracked) {
            Use(ds.animShatteringTile, "ShatteringTile");
            ds.animShatteringTile.Draw(COLOR_WHITE);
        }
    }
    // At most one of these plays, by the terrain the space has now. Smoke marked on a forest
    // suppresses the fire, and ice breaks only when it has one health left.
    if (numberDrawn && d0 > 0) {
        if (t == TERRAIN_FOREST && m.iSmoke != 1 && m.iDamage != DAMAGE_ZERO) {
            Use(ds.animForestFire, "ForestFire");
            Show(ds.animForestFire, COLOR_WHITE);
        } else if (t == TERRAIN_SAND) {
            Use(ds.animDesertSmoke, "DesertSmoke");
            Show(ds.animDesertSmoke, COLOR_WHITE);
        } else if (t == TERRAIN_ICE && space.health.GetValue() == 1) {
            Use(ds.animIceWater, "IceWater");
            Show(ds.animIceWater, COLOR_WHITE);
        }
    }
    // Does not depend on a drawn number: a tile can be marked to become a hole without any damage.
    if (m.iTerrain == TERRAIN_HOLE) {
        PushMatrix();
        if (!standing)
            Translate(0.0f, -12.0f, 0.0f);
        Use(ds.animShatteringTile, "ShatteringTile");
        Show(ds.animShatteringTile, COLOR_WHITE);
        PopMatrix();
    }
    // Fire melts ice whatever health it has left, and without a damage number.
    if (m.iFire == 1 && t == TERRAIN_ICE) {
        Use(ds.animIceWater, "IceWater");
        Show(ds.animIceWater, COLOR_WHITE);
    }
}

// The status icon, left of the damage number when there is one.
void DrawStatusIcon(const SpaceDamage& m, const std::string& icon)
{
    if (icon.empty() || m.bKO_Effect)
        return;
    // Alone the icon sits at -10. Positive damage moves it to -22, clear of the number, which then
    // starts at 8 - 9 = -1. The kill icon has no number beside it and sits at -16.
    int x = -10;
    if (m.iDamage == DAMAGE_DEATH)
        x = -16;
    else if (m.iDamage > 0)
        x = -22;
    if (icon == "combat/icons/icon_crack_glow_off.png")
        At(icon, -13, 17, COLOR_WHITE);
    else if (icon == "combat/icons/icon_heal_glow.png")
        At(icon, x - 10, 9, COLOR_WHITE);
    else
        At(icon, x, 9, COLOR_WHITE);
}
}  // namespace

// The steps depend on each other: choosing the icon decides how far the number is shifted, and
// whether the number was drawn decides which ground effects show. A simple mark skips all this and
// keeps only the push arrow and the image mark, at three quarters of their strength.
void BoardSpace::DrawDamageIcons()
{
    const SpaceDamage& m = markedDamage;
    DrawPushArrow(m.iPush, 1.0f);
    if (!m.bSimpleMark) {
        Pawn* standing = GetFirstPawn();
        bool crackAnim = false;
        const std::string icon = ChooseStatusIcon(*this, standing, crackAnim);
        if (crackAnim)
            DrawCrackingTile(*this, standing);
        const bool numberDrawn = DrawDamageNumber(*this, standing, !icon.empty());
        DrawHitTerrainEffects(*this, standing, numberDrawn);
        DrawStatusIcon(m, icon);
        // The ghost of a unit the action would bring.
        if (!m.sPawn.empty()) {
            Animation ghost(CallLuaMethod<std::string>(*lua, m.sPawn, "GetImage"));
            ghost.Draw(COLOR_GREEN.Normalize().WithAlpha(0.75f));
        }
    }
    if (!m.sImageMark.empty())
        Own(m.sImageMark, GL_Color(1.0f, 1.0f, 1.0f, m.bSimpleMark ? 0.75f : 1.0f));
}

void BoardSpace::DrawGridPower()
{
    const bool shown = bSelected || iBuildingDamagePreview > 0;
    // A space with a unique building counts even when nobody lives in it.
    const bool building = (IsBuilding() && IsPopulated()) || !sUnique.empty();
    if (!shown || !building)
        return;
    const int max = health.GetMax();
    const int value = health.GetValue();
    const float w = g_PulseTracker.GetPulse();
    // The loss blinks where it would cost power: on a board that plays on a grid, and in the
    // pictures that demonstrate a hit (a tooltip's board, a space of no board), which show what it
    // would cost the player's.
    const bool costsPower = IsPreviewBoard(ownerBoard) || ownerBoard->GetGrid();
    for (int i = 0; i < max; ++i) {
        // The layout depends on the number of pips: the second of two is found under
        // "building_2_1".
        Point p = LuaGetImageLoc(*lua, "building_" + std::to_string(max) + "_" + std::to_string(i));
        if (!sUnique.empty())
            p.x += 10;
        const int x = p.x + 5, y = p.y - 4;
        At(kGridPowerGlow, x, y, i < value ? COLOR_YELLOW : COLOR_BLACK);
        // The pips about to be lost are the topmost filled ones: with value 3 and a preview of 2,
        // pips 1 and 2 blink. A preview above the value marks all filled pips. The black cover
        // goes from alpha 0.8 at pulse 0 to 0.2 at pulse 1.
        if (i < value && i >= value - iBuildingDamagePreview && costsPower)
            At(kGridPowerInner, x, y, COLOR_BLACK.WithAlpha(1.0f - (0.2f + 0.6f * w)));
        At(kGridPowerOutline, x, y, COLOR_WHITE);
    }
}

void BoardSpace::DrawProjectileMarks()
{
    // The first mark of kind 0 is remembered and drawn once more after the loop, in yellow, so
    // that later marks do not hide it.
    int remembered = -1;
    for (size_t i = 0; i < markValues.size() && i < markKinds.size(); ++i)
        if (markKinds[i] == 0) {
            remembered = markValues[i];
            break;
        }
    auto drawMark = [this](int value, int kind, GL_Color c) {
        // Values 0..3 are arrows by direction and 5 or more are melee marks; 4 and negative values
        // draw nothing.
        if (value >= 0 && value <= 3) {
            Own(kProjectileArrows.Get(value), c);
        } else if (value >= 5) {
            if (value >= 100 && kind == 0) {
                GL_Color y = COLOR_YELLOW.Normalize();
                c.r = y.r;
                c.g = y.g;
                c.b = y.b;
            }
            // Replaces the alpha chosen in the loop below, for melee marks only. Marks from 100 up
            // that were just turned yellow become opaque again in DrawMeleeMark.
            c.a = bDamageMarked ? 0.25f : 1.0f;
            DrawMeleeMark(value, c);
        }
    };
    // The two lists are read in parallel, so the shorter one sets the limit.
    const size_t n = std::min(markValues.size(), markKinds.size());
    for (size_t i = 0; i < n; ++i) {
        GL_Color c = GetThreatColor().Normalize().WithAlpha(0.25f);
        if (markKinds[i] == 2)
            c = kLightThreat.Normalize();
        // The last mark stands out at full strength, unless a damage mark on the space needs the
        // attention.
        if (i + 1 == n && !bDamageMarked)
            c.a = 1.0f;
        drawMark(markValues[i], markKinds[i], c);
    }
    if (remembered >= 0) {
        GL_Color y = COLOR_YELLOW.Normalize();
        if (remembered >= 0 && remembered <= 3) {
            Own(kProjectileArrows.Get(remembered), y);
        } else if (remembered >= 5) {
            DrawMeleeMark(remembered, y);
        }
    }
}

void BoardSpace::DrawMeleeMark(int code, const GL_Color& colour)
{
    if (code >= 100) {
        GL_Color c = colour;
        GL_Color y = COLOR_YELLOW.Normalize();
        // An exact comparison works here because callers copy these channels from the same
        // normalized COLOR_YELLOW. Yellow marks are opaque whatever alpha came in.
        if (c.r == y.r && c.g == y.g && c.b == y.b)
            c.a = 1.0f;
        Own(kMeleeMarks.Get(code - 100), c);
        return;
    }
    // Below 100 the mark is two dots: code 7 uses the "down" pair of positions, any other code the
    // "left" pair.
    const char* first = code == 7 ? "proj_close_down1" : "proj_close_left1";
    const char* second = code == 7 ? "proj_close_down2" : "proj_close_left2";
    const ImageData* dot = kArtilleryDot.Get();
    const Point p = LuaGetImageLoc(*lua, first);
    const Point q = LuaGetImageLoc(*lua, second);
    dot->Render(p.x, p.y, false, colour);
    dot->Render(q.x, q.y, false, colour);
}

void BoardSpace::DrawPathMarks(float strength)
{
    if (markedPath.empty())
        return;
    // The last piece gets full strength only when no damage or projectile mark shares the space.
    const bool plainLast = !bDamageMarked && markValues.empty();
    // Points into markedPath, so the list must not change before the last draw below. That draw
    // repeats the first piece without a flag at full strength, over the pieces that cover it.
    const PathMark* firstPlain = nullptr;
    for (size_t i = 0; i < markedPath.size(); ++i) {
        const PathMark& piece = markedPath[i];
        float alpha = (i + 1 == markedPath.size() && plainLast) ? strength : 0.75f * strength;
        DrawMoveArrow(piece, alpha);
        if (!piece.flag && !firstPlain)
            firstPlain = &piece;
    }
    if (firstPlain)
        DrawMoveArrow(*firstPlain, strength);
}

void BoardSpace::DrawMoveArrow(const PathMark& piece, float alpha)
{
    // The point holds two directions, not a position: the sides of the space that the path joins.
    // DIR_NONE on one side makes an end piece.
    const int a = piece.point.x;
    const int b = piece.point.y;
    if (a == DIR_NONE && b == DIR_NONE)
        return;
    // A flagged piece is fainter than a plain one: at alpha 0.75, flagged green is drawn at about
    // 0.56 and flagged threat or grey at 0.375.
    GL_Color c = piece.flag ? GetThreatColor().WithAlpha(alpha / 2.0f) : COLOR_YELLOW.WithAlpha(alpha);
    if (piece.value == 1)
        c = COLOR_GREEN.WithAlpha(piece.flag ? alpha * 0.75f : alpha);
    else if (piece.value == 2)
        c = COLOR_GRAY.WithAlpha(piece.flag ? alpha / 2.0f : alpha);
    if (a != DIR_NONE && b != DIR_NONE) {
        // Opposite directions are two apart, so the piece runs straight through.
        if (std::abs(a - b) == 2) {
            if (b == DIR_UP || b == DIR_DOWN)
                At(kMoveStraightDown, -27, 0, c);
            else
                At(kMoveStraightLeft, -26, 1, c);
            return;
        }
        // A corner looks the same whichever way the path runs, so both orders match.
        auto is = [a, b](int p, int q) { return (a == p && b == q) || (a == q && b == p); };
        int corner = 0;
        if (is(DIR_UP, DIR_LEFT))
            corner = 2;
        else if (is(DIR_DOWN, DIR_LEFT))
            corner = 4;
        else if (is(DIR_DOWN, DIR_RIGHT))
            corner = 1;
        else if (is(DIR_UP, DIR_RIGHT))
            corner = 3;
        // No corner matches when, for example, both directions are the same; the unnumbered name
        // is used then.
        if (corner > 0)
            Own(kMoveCorners.Get(corner), c);
        else
            Own("combat/icons/movearrow_corner", c);
        return;
    }
    // An end piece: the cap at the start, the head at the end.
    const int dir = a == DIR_NONE ? b : a;
    // Without a first direction the piece is the path's start and takes the cap row.
    const ImageRef* const ends = kMoveEnds[a == DIR_NONE ? 1 : 0];
    switch (dir) {
    // The picture points away from the named side: up takes the "_d" picture, right the "_l" one,
    // and so on.
    case DIR_UP:
        At(ends[0], -27, -1, c);
        break;
    case DIR_RIGHT:
        At(ends[1], -26, 1, c);
        break;
    case DIR_DOWN:
        At(ends[2], -27, 0, c);
        break;
    case DIR_LEFT:
        At(ends[3], -27, 0, c);
        break;
    default:
        break;
    }
}

void BoardSpace::DrawPushArrow(int dir, float alpha)
{
    // A push that is not one of the four directions has no arrow and would index outside the
    // tables.
    if (markedDamage.iPush == DIR_NONE || dir < 0 || dir > 3)
        return;
    PushMatrix();
    // The arrow moves down with a sunken tile.
    Translate(0.0f, static_cast<float>(GetTileSink().y), 0.0f);
    int kind = 0;  // plain, against a guard, hitting
    Pawn* standing = GetFirstPawn();
    bool hit = false;
    if (standing) {
        if (!standing->IsPushable()) {
            kind = 1;
        } else if (standing->IsPushBlocked(dir) && !bPreviewFlag) {
            const BoardSpace* n = neighbours[dir];
            // A unit next door that is itself about to be pushed away leaves room, so this is no
            // collision. Without a neighbour, or with one that stays, the blocked push hits.
            if (!n || !n->IsMarkedPushMoving(location.x, location.y)) {
                kind = 2;
                hit = true;
            }
        }
    }
    Point target(location.x + (dir == DIR_RIGHT ? 1 : dir == DIR_LEFT ? -1 : 0),
                 location.y + (dir == DIR_DOWN ? 1 : dir == DIR_UP ? -1 : 0));
    // The board is 8 by 8: pushing right from (7, 3) aims at (8, 3), which is off it.
    bool offBoard = target.x < 0 || target.x > 7 || target.y < 0 || target.y > 7;
    int x = 0, y = 0;
    bool off = false;
    if (!standing || offBoard || markedDamage.bSimpleMark) {
        // A collision keeps the full picture even at the board's edge or in a simple mark.
        off = !hit;
        if (markedDamage.bSimpleMark) {
            alpha *= 0.75f;
            if (!standing && !hit) {
                x = kPushShift[dir][0];
                y = kPushShift[dir][1];
            }
        }
    }
    ImageData* image = PushArrowImage(kind, off, dir).Get();
    image->Render(image->location.x + x, image->location.y + y, false, GL_Color(1.0f, 1.0f, 1.0f, alpha));
    PopMatrix();
}
