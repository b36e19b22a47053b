// Layers 1 and 2 of a space: what stands on the tile (glows, smoke, mountains, buildings, units
// with their holds, fronts, ice, shields, walls) and the marks in front of it.
#include <algorithm>
#include <cmath>

#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Animation.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/view/SpaceDraw.h"
#include "game/board/Tileset.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"

using namespace spacedraw;

namespace {
const ImageRef kLayerPushBox("combat/push_box.png");
const ImageRef kEmergeGlow("combat/icons/icon_emerge_glow.png");
const ImageRef kEmergeGlowColourblind("combat/icons/icon_emerge_cb_glow.png");
bool IsWhiteTint(const GL_Color& c) { return c.r == 255.0f && c.g == 255.0f && c.b == 255.0f; }
bool NameContains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The building's health bars as one batch of the tileset's building sheet (and its outline),
// rebuilt when the building, its population, its health or the tileset changed.
void RefreshBuildingBatches(BoardSpace& space)
{
    TileBatches& d = space.look.tileBatches;
    const std::string& tileset = GetCurrentTileset();
    const int value = space.health.GetValue();
    const int max = space.health.GetMax();
    const bool populated = space.IsPopulated();
    if (d.building && d.tileset == tileset && d.refresh == space.tileRefreshCount && d.value == value &&
        d.max == max && d.populated == populated)
        return;
    d.tileset = tileset;
    d.refresh = space.tileRefreshCount;
    d.value = value;
    d.max = max;
    d.populated = populated;
    d.building.reset();
    d.outline.reset();
    if (tileset.empty())
        return;
    ImageData* sheet = GetTilesetImage("building_sheet.png", tileset);
    float w = static_cast<float>(sheet->GetWidth() / 3);
    float h = static_cast<float>(sheet->GetHeight());
    float uExtent = 1.0f, vExtent = 1.0f;
    GetImageTexCoordExtent(static_cast<float>(sheet->GetWidth()), h, uExtent, vExtent);
    std::vector<TexturedColoredVertex> quads;
    for (int i = 0; i < max; ++i) {
        int column = i >= value ? 2 : (populated ? 0 : 1);
        Point p = LuaGetImageLoc(*space.lua, "building_" + std::to_string(max) + "_" + std::to_string(i));
        float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        float u0 = uExtent * column / 3.0f, u1 = uExtent * (column + 1) / 3.0f;
        quads.push_back({x, y, u0, 0.0f, 1, 1, 1, 1});
        quads.push_back({x + w, y, u1, 0.0f, 1, 1, 1, 1});
        quads.push_back({x + w, y + h, u1, vExtent, 1, 1, 1, 1});
        quads.push_back({x, y + h, u0, vExtent, 1, 1, 1, 1});
    }
    // Through Normal(): the sheet's texture is made on its first use.
    d.building = CreateMultiImageColor(sheet->Normal(), quads);
    // A sheet without an outline texture has no outline to tint: its batch would cover the
    // bars' whole quads in the tint colour.
    if (sheet->Outline())
        d.outline = CreateMultiImageColor(sheet->Outline(), quads);
}

// Glow alpha and pulse of the power-on glow; false when no glow runs.
bool GlowValues(const BoardSpace& s, float& alpha, float& pulse)
{
    if (!s.look.flashTimer.running && !s.look.repairTimer.running)
        return false;
    float v = s.look.flashTimer.GetProgress();
    pulse = v;
    if (s.look.repairTimer.running) {
        float r = s.look.repairTimer.GetProgress();
        if (r < 0.5f) {
            v = 2.0f * r;
            pulse = v;
        } else {
            v = 2.0f * (r - 0.5f);
            pulse = 1.0f - v;
        }
    }
    alpha = v < 0.2f ? 1.0f : 1.0f - (v - 0.2f) / 0.8f;
    const GL_Color& f = s.look.flashColor;
    if (f.r == COLOR_RED.r && f.g == COLOR_RED.g && f.b == COLOR_RED.b)
        pulse = 1.0f - pulse;
    return true;
}
}  // namespace


namespace {

// The cursor's outline on the two given sides of a highlighted space, where the neighbour there
// is not highlighted too (the back sides go under the units, the front sides over them).
void DrawSelectedEdges(BoardSpace& space, int sink, int first, int second)
{
    PushMatrix();
    Translate(0.0f, static_cast<float>(sink), 0.0f);
    GL_Color c = space.GetCursorColor().Normalize().WithAlpha(0.75f);
    for (int dir : {first, second}) {
        const BoardSpace* n = space.neighbours[dir];
        if (!n || !n->IsCursorHighlighted()) {
            Animation& edge = space.look.animSelectedEdge[dir];
            static const std::string kEdgeNames[4] = {"Selected_Up", "Selected_Right", "Selected_Down",
                                                      "Selected_Left"};
            // Made here on first use; the space's own update advances them.
            Use(edge, kEdgeNames[dir & 3]);
            edge.Draw(c);
        }
    }
    PopMatrix();
}

// How the smoke follows the space's bounce this frame: its lift, and the alpha the bounce fades
// the space to (the smoke keeps its own). A flying unit's space does not bounce its smoke.
struct SmokeLift {
    float offset = 0.0f;
    float lift = 0.0f;
    float alpha = 1.0f;
};

SmokeLift GetSmokeLift(BoardSpace& space, const Pawn* standing)
{
    SmokeLift s;
    s.offset = space.GetBounceOffset();
    s.lift = s.offset > 0.0f ? -s.offset : 0.0f;
    s.alpha = std::min(space.GetBounceAlpha(), 1.0f);
    if (standing && !standing->IsDead() && standing->IsFlying()) {
        s.lift = 0.0f;
        s.alpha = 1.0f;
    }
    return s;
}

void DrawSmoke(const SmokeLift& s, const Pawn* standing, Animation& smoke)
{
    PushMatrix();
    Translate(0.0f, s.lift, 0.0f);
    GL_Color c = standing && standing->IsAbility("Disable_Immunity") ? GL_Color(1.0f, 1.0f, 1.0f, 0.5f)
                                                                   : GL_Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool opaque = s.alpha < 1.0f && s.offset > 0.0f;
    if (opaque)
        SetColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    smoke.Draw(c);
    if (opaque)
        SetColor(GL_Color(1.0f, 1.0f, 1.0f, s.alpha));
    PopMatrix();
}

// The power-on glow: its colour and the pulse that lifts its second copy.
struct PowerGlow {
    bool on = false;
    float alpha = 0.0f;
    float pulse = 0.0f;
};

void DrawGlowPicture(const BoardSpace& space, const PowerGlow& glow, const char* picture)
{
    GL_Color c = space.look.flashColor.Normalize().WithAlpha(glow.alpha);
    Own(picture, c);
    PushMatrix();
    Translate(0.0f, -30.0f * glow.pulse, 0.0f);
    Own(picture, c);
    PopMatrix();
}

// The glow's front: the outline of the building or of the unit's body, then the glow picture.
void DrawGlowFront(BoardSpace& space, const PowerGlow& glow, Pawn* standing)
{
    GL_Color c = space.look.flashColor.Normalize().WithAlpha(glow.alpha);
    if (space.IsBuilding()) {
        if (!space.sUnique.empty() && space.look.uniqueImages[0])
            space.look.uniqueImages[0]->RenderOutline(c);
        else if (space.look.tileBatches.outline)
            DrawMultiImage(space.look.tileBatches.outline.get(), c.r, c.g, c.b, c.a);
    } else if (standing) {
        if (Animation* body = standing->GetAnim(0))
            body->DrawOutline(c);
    }
    DrawGlowPicture(space, glow, "effects/poweron_front.png");
}

void DrawEmergeMark(BoardSpace& space)
{
    if (!space.bEmerging)
        return;
    if (IsAnimationRunning(space.animEmergeStart)) {
        space.animEmergeStart.Draw(COLOR_WHITE);
    } else {
        Use(space.look.animEmerge, "Emerge");
        space.look.animEmerge.Draw(COLOR_WHITE);
    }
}

// The outline colour of this frame's marks, and whether there is one.
struct MarkOutline {
    GL_Color tint;
    bool tinted = false;
};

// Tints the units by the damage marked on the space; the outline the ground's pictures get.
MarkOutline TintMarkedUnits(BoardSpace& space, bool isolated)
{
    MarkOutline o;
    o.tint = space.markColors[0];
    o.tinted = !IsWhiteTint(o.tint) && !isolated;
    // Units are not turned white here: their own update does that each frame, and a highlight set
    // since (the end-turn button's flash, the radio window's speaker) must survive to be drawn.
    const SpaceDamage& m = space.markedDamage;
    if (m.iDamage > 0 && m.iDamage != DAMAGE_ZERO) {
        o.tint = COLOR_RED;
        o.tinted = true;
        for (Pawn* unit : space.pawns)
            unit->SetTint(COLOR_RED);
    }
    bool marksAnything = m.iDamage != 0 || m.iPush != DIR_NONE || m.iShield != 0 || m.iFire != 0 || m.iSmoke != 0 ||
                         !m.sPawn.empty() || m.iAcid != 0 || m.iFrozen != 0;
    if (marksAnything && !m.bSimpleMark)
        for (Pawn* unit : space.pawns)
            unit->SetTint(m.iPush != DIR_NONE && unit->IsPushable() ? COLOR_YELLOW : COLOR_LIGHT_GRAY);
    return o;
}

// On the ground: the item and the used item, the added animations of layer 4, a collapsing
// mountain and a splash.
void DrawItemsAndGroundAnims(BoardSpace& space, const Pawn* standing, int sink)
{
    const int t = space.state.terrain;
    if (!space.state.item.empty())
        Own(space.look.itemImage, COLOR_WHITE);
    if (!space.state.usedItem.empty() && t != TERRAIN_WATER && t != TERRAIN_HOLE && space.state.pod == 0)
        Own(space.state.usedItem, COLOR_WHITE);
    DrawAddedAnims(space, 4);
    if (IsAnimationRunning(space.look.animMountainCollapse)) {
        PushMatrix();
        if (space.IsWater())
            Translate(0.0f, static_cast<float>(sink), 0.0f);
        space.look.animMountainCollapse.Draw(space.state.acid ? GL_Color(0.0f, 1.0f, 0.0f, 1.0f)
                                                         : GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        PopMatrix();
    }
    if (IsAnimationRunning(space.look.animSplash)) {
        bool acid = space.state.acid || (standing && standing->IsAcid());
        GL_Color c = acid ? COLOR_GREEN : space.bLava ? GL_Color(255.0f, 255.0f, 0.0f, 1.0f) : COLOR_WHITE;
        space.look.animSplash.Draw(c.Normalize());
    }
}

// The mountain (broken once hurt) in the marks' outline, its push box and a volcano on it.
void DrawMountain(BoardSpace& space, const TileImages& tiles, const MarkOutline& o, const Pawn* standing, int sink,
                  bool isolated)
{
    if (space.look.iMountainVariant < 0)
        space.look.iMountainVariant = 0;
    int v = std::min(space.look.iMountainVariant, 2);
    const ImageData* image =
        space.health.GetValue() != space.health.GetMax() ? tiles.mountainBroken[v] : tiles.mountain[v];
    if (o.tinted && image)
        image->RenderOutline(o.tint);
    Own(image, COLOR_WHITE);
    const SpaceDamage& m = space.markedDamage;
    if (m.bSimpleMark && m.iPush != DIR_NONE && !isolated)
        At(kLayerPushBox, -28, sink + 1,
           standing ? GL_Color(213.0f, 200.0f, 60.0f, 0.5f) : GL_Color(149.0f, 143.0f, 130.0f, 0.5f));
    if (NameContains(space.sCustom, "supervolcano"))
        Own(GetTilesetImage(space.sCustom, GetCurrentTileset()), COLOR_WHITE);
}

// The building (a unique picture or the tileset's health bars) in the marks' outline, which a
// flashing building turns gold.
void DrawBuilding(BoardSpace& space, MarkOutline o, int sink)
{
    if (space.bFlashing) {
        float s = space.look.pulseShort.GetProgress();
        const SpaceDamage& m = space.markedDamage;
        if (m.iDamage > 0 && m.iDamage != DAMAGE_ZERO) {
            if (s > 0.5f) {
                o.tint = COLOR_GOLD;
                o.tinted = true;
            }
        } else {
            o.tint = COLOR_GOLD.WithAlpha(1.0f - std::fabs(2.0f * s - 1.0f));
            o.tinted = true;
        }
    }
    PushMatrix();
    Translate(0.0f, static_cast<float>(sink), 0.0f);
    if (!space.sUnique.empty()) {
        const ImageData* image =
            space.look.uniqueImages[space.health.GetValue() != space.health.GetMax() ? 1 : 0];
        if (o.tinted && image)
            image->RenderOutline(o.tint);
        Own(image, COLOR_WHITE);
    } else {
        bool adding = false;
        for (const Animation& added : space.addedAnims)
            adding = adding || NameContains(added.GetName(), "_AddBuilding");
        if (!adding) {
            RefreshBuildingBatches(space);
            if (o.tinted && space.look.tileBatches.outline) {
                GL_Color n = o.tint.Normalize();
                DrawMultiImage(space.look.tileBatches.outline.get(), n.r, n.g, n.b, n.a);
            }
            if (space.look.tileBatches.building)
                DrawMultiImageWhite(space.look.tileBatches.building.get());
        }
    }
    PopMatrix();
}

// The floors of a hit building falling, and the pulsing sign of a secret under the ground.
void DrawCollapsesAndSecret(BoardSpace& space, int sink)
{
    if (!space.look.collapseAnims.empty()) {
        PushMatrix();
        Translate(0.0f, static_cast<float>(sink), 0.0f);
        for (Animation& c : space.look.collapseAnims)
            if (IsAnimationRunning(c))
                c.Draw(COLOR_WHITE);
        PopMatrix();
    }
    const int secret = space.state.secret, t = space.state.terrain;
    if (secret == 1 || secret == 2) {
        float s = space.look.pulseLong.GetProgress();
        GL_Color c(1.0f, 1.0f, 1.0f, 0.5f + 0.5f * (1.0f - std::fabs(2.0f * s - 1.0f)));
        if (secret == 1 && t == TERRAIN_ICE)
            At("combat/pod/secret_water.png", -8, 24, c);
        else if (secret == 1 && t == TERRAIN_MOUNTAIN)
            At("combat/pod/secret_mountain.png", -3, 16, c);
        else if (secret == 2 && t == TERRAIN_WATER)
            At("combat/pod/secret_water.png", -8, 24, c);
        else if (secret == 2)
            At("combat/pod/secret_rubble.png", -6, 18, c);
    }
}

// In front of the units: the fire's front (or the forest's or sand's over a unit), spikes, a
// tentacle's grip, smoke, ice, the mark picture and the shield of a space without a unit.
void DrawFronts(BoardSpace& space, const TileImages& tiles, const Pawn* standing, const SmokeLift& smoke,
                bool isolated)
{
    const int t = space.state.terrain;
    SpaceLook& ds = space.look;
    if (space.state.fire != 0) {
        std::string front = GetSetting("colorblind", 0) == 1 ? "FireFront_cb" : "FireFront";
        // The front shows the frame the back of the fire reached in the space's update.
        Animation frontAnim = ds.animFire;
        Use(frontAnim, front);
        frontAnim.currentFrame = std::min(ds.animFire.currentFrame, std::max(frontAnim.definition.frameCount - 1, 0));
        frontAnim.Draw(COLOR_WHITE);
    } else if (t == TERRAIN_FOREST && standing) {
        if (space.sCustom == "snow.png")
            Own("combat/tiles_snow/forest_0_front.png", COLOR_WHITE);
        else
            Own(tiles.forestFront, COLOR_WHITE);
    } else if (t == TERRAIN_SAND && standing) {
        Own(tiles.sandFront[Parity(space)], COLOR_WHITE);
    }
    if (space.state.spikes)
        Own("combat/spike_front.png", COLOR_WHITE);
    if (IsAnimationRunning(ds.animTentacleGrabFront))
        ds.animTentacleGrabFront.Draw(COLOR_WHITE);
    if (space.state.smoke || IsAnimationRunning(space.look.animSmokeAppear))
        DrawSmoke(smoke, standing,
                  IsAnimationRunning(space.look.animSmokeAppear) ? space.look.animSmokeAppear : space.GetSmokeAnimation(1));
    if (!space.look.animIceBlock.empty && !space.look.animIceBlock.IsDone()) {
        space.look.animIceBlock.Draw(COLOR_WHITE);
    } else if (space.bFrozen && !standing && t != TERRAIN_HOLE) {
        Own("combat/iceblock.png", COLOR_WHITE);
    }
    if (!space.sMarkImage.empty() && !isolated && (t == TERRAIN_MOUNTAIN || space.state.smoke))
        Own(space.sMarkImage, space.markImageColor.WithAlpha(0.5f));
    if (!space.look.animShield.empty && !space.look.animShield.IsDone()) {
        space.look.animShield.Draw(COLOR_WHITE);
    } else if (space.IsShielded() && !standing) {
        Own(tiles.shieldFront[space.GetShieldImageIndex()], COLOR_WHITE);
    }
}

// Walls on the space's front sides, and a pole where a wall ends.
void DrawWalls(BoardSpace& space)
{
    auto wallAt = [&space](int dir, int side) {
        const BoardSpace* n = space.neighbours[dir];
        return n && n->walls[side];
    };
    const bool* walls = space.walls;
    if (walls[DIR_DOWN]) {
        Own("effects/fence_0.png", COLOR_WHITE);
        if (!wallAt(DIR_LEFT, DIR_DOWN))
            DrawImageAtPoint("effects/laser1_pole.png", LuaGetImageLoc(*space.lua, "fence_pole_left"), COLOR_WHITE);
    }
    if (walls[DIR_RIGHT]) {
        Own("effects/fence_1.png", COLOR_WHITE);
        if (!wallAt(DIR_UP, DIR_RIGHT))
            DrawImageAtPoint("effects/laser1_pole.png", LuaGetImageLoc(*space.lua, "fence_pole_right"), COLOR_WHITE);
    }
    if ((walls[DIR_DOWN] && !wallAt(DIR_RIGHT, DIR_DOWN)) || (walls[DIR_RIGHT] && !wallAt(DIR_DOWN, DIR_RIGHT)))
        DrawImageAtPoint("effects/laser1_pole.png", LuaGetImageLoc(*space.lua, "fence_pole_down"), COLOR_WHITE);
}

}  // namespace

void BoardSpace::DrawBuildingsAndUnits(bool isolated)
{
    const TileImages& tiles = GetTileImages();
    const int t = state.terrain;
    const int h = GetTileSink().y;
    Pawn* standing = GetFirstPawn();
    const SmokeLift smoke = GetSmokeLift(*this, standing);
    const bool pad = IsGamepad() || IsTouch();

    if (IsCursorHighlighted() && !isolated)
        DrawSelectedEdges(*this, h, DIR_LEFT, DIR_UP);
    if (pad && bSelected && !isolated && !IsCursorHighlighted())
        At("combat/joy_box.png", -28, h + 1, COLOR_YELLOW);
    DrawAddedAnims(*this, 2);
    DrawEmitters(2);

    PowerGlow glow;
    glow.on = !isolated && GlowValues(*this, glow.alpha, glow.pulse);
    if (glow.on)
        DrawGlowPicture(*this, glow, "effects/poweron_back.png");
    DrawEmergeMark(*this);
    if (state.smoke && !IsAnimationRunning(look.animSmokeAppear))
        DrawSmoke(smoke, standing, GetSmokeAnimation(2));

    const MarkOutline outline = TintMarkedUnits(*this, isolated);
    DrawItemsAndGroundAnims(*this, standing, h);
    if (t == TERRAIN_MOUNTAIN)
        DrawMountain(*this, tiles, outline, standing, h, isolated);
    if (t == TERRAIN_BUILDING)
        DrawBuilding(*this, outline, h);
    DrawCollapsesAndSecret(*this, h);
    DrawUnits();
    DrawFronts(*this, tiles, standing, smoke, isolated);
    if (glow.on)
        DrawGlowFront(*this, glow, standing);
    // A previewed move's unit, drawn in this space's frame: it stands on its own space still, and
    // asking for this space's place would move it on by the move's length a second time.
    if (previewPawn && !isolated)
        previewPawn->Render(false, IsWater() ? 1 : 2);
    DrawAddedAnims(*this, 1);
    DrawEmitters(1);
    DrawWalls(*this);
    if (pad && bSelected && !isolated && !IsCursorHighlighted())
        At("combat/joy_box.png", -28, 1 + h, COLOR_YELLOW.WithAlpha(0.5f));
}

void BoardSpace::DrawUnits()
{
    Pawn* standing = GetFirstPawn();
    if (standing && standing->IsInvisible())
        return;
    for (int dir : holdDirs)
        if (!HasAnimation("Hold_" + std::to_string(dir) + "_Emerge"))
            Own("effects/hold_" + std::to_string(dir) + ".png", COLOR_WHITE);
    const bool held = iGrappled > 0 && standing && standing->GetSpace() == location && !HasAnimation("Hold_Off");
    if (held)
        Own("effects/hold_back.png", COLOR_WHITE);
    for (Pawn* unit : pawns) {
        // A unit in flight is drawn with the previews, over the spaces in front of it.
        // A unit sinking or rising is drawn with the ground (DrawGround, same test).
        const bool withGround = unit->IsLeavingDrawn() && !(unit->exitState == 1 && !unit->exitTracker.running);
        if (unit->GetSpace() != location || unit->flightAnim.IsActive() || withGround)
            continue;
        // A dead unit without a corpse is gone; its death plays out through its own drawing.
        PushMatrix();
        Point sink = GetUnitSink(unit);
        Translate(0.0f, static_cast<float>(sink.y), 0.0f);
        unit->Render(bPreviewFlag, 2, -1, -1);
        PopMatrix();
    }
    if (held)
        Own("effects/hold_front.png", COLOR_WHITE);
}

void BoardSpace::DrawFront(bool isolated)
{
    if (IsCursorHighlighted() && !isolated)
        DrawSelectedEdges(*this, GetTileSink().y, DIR_DOWN, DIR_RIGHT);
    DrawAddedAnims(*this, 0);
    Pawn* standing = GetFirstPawn();
    if (bEmerging && (!standing || standing->IsBusy())) {
        const ImageRef* glow = &kEmergeGlow;
        float alpha = bSelected ? 1.0f : 0.6f;
        if (IsColorblind()) {
            glow = &kEmergeGlowColourblind;
            alpha = std::max(alpha, 0.7f);
        }
        Own(*glow, GL_Color(1.0f, 1.0f, 1.0f, alpha));
    }
    if (look.populationFlash.running) {
        DrawPopulationPopup();
        look.populationFlash.Update();
        if (!look.populationFlash.running)
            look.populationFlash.Stop();
    }
    if (!isolated) {
        if (BlocksPath(PATH_GROUND))
            DrawPathMarks(0.5f);
        else if (state.smoke)
            DrawPathMarks(1.0f);
    }
    DrawProjectileMarks();
}

void BoardSpace::DrawPopulationPopup()
{
    if (iPeople <= 0)
        return;
    std::string digits = std::to_string(iPeople);
    const int count = static_cast<int>(digits.size());
    const int x0 = -((12 * count + 34) / 2);
    const float p = look.populationFlash.GetProgress();
    const int y = static_cast<int>(static_cast<float>(LuaGetImageLoc(*lua, "population_popup").y) - 5.0f * p);
    At("combat/icons/people.png", x0, y - 5, COLOR_WHITE);
    for (int i = 0; i < count; ++i)
        At(std::string("combat/icons/damage_") + digits[static_cast<size_t>(i)] + ".png", x0 + 28 + 12 * i, y,
           COLOR_WHITE);
}
