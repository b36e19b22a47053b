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
#include "game/board/SpaceDraw.h"
#include "game/board/Tileset.h"
#include "game/scriptapi/ActiveLua.h"
#include "game/units/Pawn.h"

using namespace spacedraw;

namespace {
const ImageRef kPushBox("combat/push_box.png");
const ImageRef kEmergeGlow("combat/icons/icon_emerge_glow.png");
const ImageRef kEmergeGlowColourblind("combat/icons/icon_emerge_cb_glow.png");
// The test is on the 0 to 255 scale, so a normalized white (1, 1, 1) does not count as white here;
// pass colours before Normalize().
bool IsWhite(const GL_Color& c) { return c.r == 255.0f && c.g == 255.0f && c.b == 255.0f; }
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The building's health bars as one batch of the tileset's building sheet (and its outline),
// rebuilt when the building, its population, its health or the tileset changed.
void RefreshBuildingBatches(BoardSpace& space)
{
    TileBatches& d = space.tileBatches;
    const std::string& tileset = GetCurrentTileset();
    const int value = space.health.GetValue();
    const int max = space.health.GetMax();
    const bool populated = space.IsPopulated();
    // A null building batch always fails this test. With an empty tileset name no batch is ever
    // made, so each call then goes through the resets and leaves at the empty check below.
    if (d.building && d.tileset == tileset && d.refresh == space.tileRefreshCount && d.value == value &&
        d.max == max && d.populated == populated)
        return;
    d.tileset = tileset;
    d.refresh = space.tileRefreshCount;
    d.value = value;
    d.max = max;
    d.populated = populated;
    // Copies of a space share these batches. Resetting drops only this space's hold, so a copy
    // keeps drawing its own until it rebuilds.
    d.building.reset();
    d.outline.reset();
    if (tileset.empty())
        return;
    ImageData* sheet = GetTilesetImage("building_sheet.png", tileset);
    // The sheet is three equal columns side by side, so one bar is a third of its width and its
    // full height.
    float w = static_cast<float>(sheet->GetWidth() / 3);
    float h = static_cast<float>(sheet->GetHeight());
    float uExtent = 1.0f, vExtent = 1.0f;
    GetImageTexCoordExtent(static_cast<float>(sheet->GetWidth()), h, uExtent, vExtent);
    std::vector<TexturedColoredVertex> quads;
    for (int i = 0; i < max; ++i) {
        // Column 0 is a healthy bar with people, column 1 a healthy one without, column 2 a lost
        // one. With health 2 of 4 and people inside, the four bars take columns 0, 0, 2, 2.
        int column = i >= value ? 2 : (populated ? 0 : 1);
        // The scripts must hold a place for each bar of each maximum: a building of 3 asks for
        // building_3_0, building_3_1 and building_3_2. The name depends on the maximum and not on
        // the health left, so bars keep their places as damage comes in.
        Point p = LuaGetImageLoc(g_ActiveLua, "building_" + std::to_string(max) + "_" + std::to_string(i));
        float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        // Texture coordinates are scaled by the extents reported above instead of assuming 1. With
        // uExtent at 0.75, column 2 runs from 0.5 to 0.75.
        float u0 = uExtent * column / 3.0f, u1 = uExtent * (column + 1) / 3.0f;
        // The corners go round from the top left, all in white, so that the colour given when the
        // batch is drawn is the only tint. The outline batch reuses the same quads and so lines up
        // with the bars.
        quads.push_back({x, y, u0, 0.0f, 1, 1, 1, 1});
        quads.push_back({x + w, y, u1, 0.0f, 1, 1, 1, 1});
        quads.push_back({x + w, y + h, u1, vExtent, 1, 1, 1, 1});
        quads.push_back({x, y + h, u0, vExtent, 1, 1, 1, 1});
    }
    d.building = CreateMultiImageColor(&sheet->normal, quads);
    // A sheet without an outline texture has no outline to tint: its batch would cover the
    // bars' whole quads in the tint colour.
    if (sheet->Outline())
        d.outline = CreateMultiImageColor(sheet->Outline(), quads);
}

// Glow alpha and pulse of the power-on glow; false when no glow runs.
bool GlowValues(const BoardSpace& s, float& alpha, float& pulse)
{
    if (!s.flashTimer.running && !s.repairTimer.running)
        return false;
    float v = s.flashTimer.GetProgress();
    pulse = v;
    // The repair glow takes precedence over the flash and plays two passes in one run: v goes from
    // 0 to 1 in each half, while pulse climbs in the first and falls back in the second. At r =
    // 0.75, v is 0.5 and pulse is 0.5.
    if (s.repairTimer.running) {
        float r = s.repairTimer.GetProgress();
        if (r < 0.5f) {
            v = 2.0f * r;
            pulse = v;
        } else {
            v = 2.0f * (r - 0.5f);
            pulse = 1.0f - v;
        }
    }
    // Full strength for the first fifth of a pass, then a straight fade to nothing: v = 0.6 gives
    // 1 - 0.4 / 0.8 = 0.5.
    alpha = v < 0.2f ? 1.0f : 1.0f - (v - 0.2f) / 0.8f;
    const GL_Color& f = s.flashColor;
    // A red flash runs the movement backwards: the shifted copy starts 30 pixels away and closes
    // in, where other colours start together and move apart. The fade is not reversed.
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
        // A missing neighbour counts as not highlighted, so the outline also closes at the rim of
        // the board. Between two highlighted spaces neither draws the shared side, which leaves
        // one outline round the whole group.
        if (!n || !n->IsCursorHighlighted()) {
            Animation& edge = space.drawState.animSelectedEdge[dir];
            static const std::string kEdgeNames[4] = {"Selected_Up", "Selected_Right", "Selected_Down",
                                                      "Selected_Left"};
            // Made here on first use; the space's own update advances them.
            Use(edge, kEdgeNames[dir & 3]);
            edge.Draw(c);
        }
    }
    PopMatrix();
}

}  // namespace

// Draws strictly back to front, so the position of each block decides what covers what: back
// edges, back glow and back smoke, then terrain, then DrawUnits, then the front halves of fire,
// forest, sand, smoke and glow, and last the walls. The local transforms are each popped before
// the next block. With isolated set, the cursor, the power-on glow, the push box, the mark image
// and the preview unit are left out.
void BoardSpace::DrawBuildingsAndUnits(bool isolated)
{
    const TileImages& tiles = GetTileImages();
    const int t = state.terrain;
    const int h = GetTileSink().y;
    Pawn* standing = GetFirstPawn();
    float offset = GetBounceOffset();
    // Only the smoke uses d and a. It follows a bounce with a positive offset and ignores a
    // negative one; under a living flying unit it does not follow the tile at all.
    float d = offset > 0.0f ? -offset : 0.0f;
    float a = std::min(GetBounceAlpha(), 1.0f);
    if (standing && !standing->IsDead() && standing->IsFlying()) {
        d = 0.0f;
        a = 1.0f;
    }
    const bool pad = IsGamepad() || IsTouch();

    if (IsCursorHighlighted() && !isolated)
        DrawSelectedEdges(*this, h, DIR_LEFT, DIR_UP);
    if (pad && bSelected && !isolated && !IsCursorHighlighted())
        At("combat/joy_box.png", -28, h + 1, COLOR_YELLOW);
    DrawAddedAnims(2);
    DrawEmitters(2);

    float glowAlpha = 0.0f, pulse = 0.0f;
    // The values are worked out once and used again for the front half after the units, so both
    // halves share one colour and one pulse.
    const bool glow = !isolated && GlowValues(*this, glowAlpha, pulse);
    if (glow) {
        GL_Color c = flashColor.Normalize().WithAlpha(glowAlpha);
        Own("effects/poweron_back.png", c);
        PushMatrix();
        Translate(0.0f, -30.0f * pulse, 0.0f);
        Own("effects/poweron_back.png", c);
        PopMatrix();
    }
    if (bEmerging) {
        if (IsAnimationRunning(animEmergeStart)) {
            animEmergeStart.Draw(COLOR_WHITE);
        } else {
            Use(drawState.animEmerge, "Emerge");
            drawState.animEmerge.Draw(COLOR_WHITE);
        }
    }
    auto drawSmoke = [&](Animation& smoke) {
        PushMatrix();
        Translate(0.0f, d, 0.0f);
        GL_Color c = standing && standing->IsAbility("Disable_Immunity") ? GL_Color(1.0f, 1.0f, 1.0f, 0.5f)
                                                                       : GL_Color(1.0f, 1.0f, 1.0f, 1.0f);
        // During a positive bounce with alpha below 1 the smoke is drawn at full colour, and the
        // bounce alpha is then set again for whatever is drawn next. Both calls hang on the same
        // flag so that they stay paired.
        bool opaque = a < 1.0f && offset > 0.0f;
        if (opaque)
            SetColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        smoke.Draw(c);
        if (opaque)
            SetColor(GL_Color(1.0f, 1.0f, 1.0f, a));
        PopMatrix();
    };
    // While the smoke is still appearing, this back layer is held off and only the appearing
    // animation is drawn, in the front smoke step after the units.
    if (state.smoke && !IsAnimationRunning(animSmokeAppear))
        drawSmoke(GetSmokeAnimation(2));

    // The unit tint of this frame's marks.
    GL_Color tint = markColors[0];
    bool tinted = !IsWhite(tint) && !isolated;
    // Units are not turned white here: their own update does that each frame, and a highlight set
    // since (the end-turn button's flash, the radio window's speaker) must survive to be drawn.
    if (markedDamage.iDamage > 0 && markedDamage.iDamage != DAMAGE_ZERO) {
        tint = COLOR_RED;
        tinted = true;
        for (Pawn* unit : pawns)
            unit->SetTint(COLOR_RED);
    }
    const SpaceDamage& m = markedDamage;
    bool marksAnything = m.iDamage != 0 || m.iPush != DIR_NONE || m.iShield != 0 || m.iFire != 0 || m.iSmoke != 0 ||
                         !m.sPawn.empty() || m.iAcid != 0 || m.iFrozen != 0;
    // This comes after the red tint above and goes over the same units, so a damaging mark ends
    // with yellow or light gray on them unless it is a simple mark. Yellow needs both a push
    // direction and a unit that can be pushed.
    if (marksAnything && !m.bSimpleMark)
        for (Pawn* unit : pawns)
            unit->SetTint(m.iPush != DIR_NONE && unit->IsPushable() ? COLOR_YELLOW : COLOR_LIGHT_GRAY);

    if (!state.item.empty())
        Own(itemImage, COLOR_WHITE);
    if (!state.usedItem.empty() && t != TERRAIN_WATER && t != TERRAIN_HOLE && state.pod == 0)
        Own(state.usedItem, COLOR_WHITE);
    DrawAddedAnims(4);
    if (IsAnimationRunning(animMountainCollapse)) {
        PushMatrix();
        if (IsWater())
            Translate(0.0f, static_cast<float>(h), 0.0f);
        animMountainCollapse.Draw(state.acid ? GL_Color(0.0f, 1.0f, 0.0f, 1.0f) : GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        PopMatrix();
    }
    if (IsAnimationRunning(animSplash)) {
        bool acid = state.acid || (standing && standing->IsAcid());
        // Acid, on the tile or on the unit standing there, wins over lava. The colours are on the
        // 0 to 255 scale and are normalized before drawing.
        GL_Color c = acid ? COLOR_GREEN : bLava ? GL_Color(255.0f, 255.0f, 0.0f, 1.0f) : COLOR_WHITE;
        animSplash.Draw(c.Normalize());
    }
    if (t == TERRAIN_MOUNTAIN) {
        // The variant is -1 until the mountain is first drawn, so drawing settles it here. The cap
        // at 2 keeps the index inside the three pictures of each set.
        if (iMountainVariant < 0)
            iMountainVariant = 0;
        int v = std::min(iMountainVariant, 2);
        const ImageData* image =
            health.GetValue() != health.GetMax() ? tiles.mountainBroken[v] : tiles.mountain[v];
        // The outline is rendered before the picture, so the picture lies on top of it.
        if (tinted && image)
            image->RenderOutline(tint);
        Own(image, COLOR_WHITE);
        if (m.bSimpleMark && m.iPush != DIR_NONE && !isolated)
            At(kPushBox, -28, h + 1,
               standing ? GL_Color(213.0f, 200.0f, 60.0f, 0.5f) : GL_Color(149.0f, 143.0f, 130.0f, 0.5f));
        if (Contains(sCustom, "supervolcano"))
            Own(GetTilesetImage(sCustom, GetCurrentTileset()), COLOR_WHITE);
    }
    if (t == TERRAIN_BUILDING) {
        if (bFlashing) {
            // With damage marked, the outline is red for the first half of each pulse and gold for
            // the second. Otherwise gold swells and fades: s = 0.25 gives alpha 0.5, s = 0.5 gives
            // 1, and both ends give 0.
            float s = drawState.pulseShort.GetProgress();
            if (m.iDamage > 0 && m.iDamage != DAMAGE_ZERO) {
                if (s > 0.5f) {
                    tint = COLOR_GOLD;
                    tinted = true;
                }
            } else {
                tint = COLOR_GOLD.WithAlpha(1.0f - std::fabs(2.0f * s - 1.0f));
                tinted = true;
            }
        }
        PushMatrix();
        Translate(0.0f, static_cast<float>(h), 0.0f);
        if (!sUnique.empty()) {
            const ImageData* image = drawState.uniqueImages[health.GetValue() != health.GetMax() ? 1 : 0];
            if (tinted && image)
                image->RenderOutline(tint);
            Own(image, COLOR_WHITE);
        } else {
            // While an added animation with _AddBuilding in its name is in the list, the bars are
            // neither refreshed nor drawn, so the finished building does not show beneath its own
            // arrival.
            bool adding = false;
            for (const Animation& added : addedAnims)
                adding = adding || Contains(added.GetName(), "_AddBuilding");
            if (!adding) {
                // The refresh has to come before the batches are read, and both pointers can still
                // be null afterwards: no tileset leaves both null, and a sheet without an outline
                // texture leaves the second null.
                RefreshBuildingBatches(*this);
                if (tinted && tileBatches.outline) {
                    GL_Color n = tint.Normalize();
                    DrawMultiImage(tileBatches.outline.get(), n.r, n.g, n.b, n.a);
                }
                if (tileBatches.building)
                    DrawMultiImageWhite(tileBatches.building.get());
            }
        }
        PopMatrix();
    }
    if (!collapseAnims.empty()) {
        PushMatrix();
        Translate(0.0f, static_cast<float>(h), 0.0f);
        for (Animation& c : collapseAnims)
            if (IsAnimationRunning(c))
                c.Draw(COLOR_WHITE);
        PopMatrix();
    }
    if (state.secret == 1 || state.secret == 2) {
        float s = drawState.pulseLong.GetProgress();
        // Alpha swings between 0.5 and 1, so the secret never fades out fully: s = 0 gives 0.5 and
        // s = 0.5 gives 1. Secret 1 shows on ice and mountains only; secret 2 shows the rubble
        // picture on anything but water.
        GL_Color c(1.0f, 1.0f, 1.0f, 0.5f + 0.5f * (1.0f - std::fabs(2.0f * s - 1.0f)));
        if (state.secret == 1 && t == TERRAIN_ICE)
            At("combat/pod/secret_water.png", -8, 24, c);
        else if (state.secret == 1 && t == TERRAIN_MOUNTAIN)
            At("combat/pod/secret_mountain.png", -3, 16, c);
        else if (state.secret == 2 && t == TERRAIN_WATER)
            At("combat/pod/secret_water.png", -8, 24, c);
        else if (state.secret == 2)
            At("combat/pod/secret_rubble.png", -6, 18, c);
    }
    DrawUnits();
    if (state.fire != 0) {
        std::string front = GetSetting("colorblind", 0) == 1 ? "FireFront_cb" : "FireFront";
        // The front shows the frame the back of the fire reached in the space's update.
        Animation frontAnim = drawState.animFire;
        // Use works on the copy, so the back fire keeps its own kind and frame. The clamp reads
        // the front's definition and therefore has to follow it: back frame 7 with a front of 5
        // frames shows frame 4, and a front with no frames shows frame 0.
        Use(frontAnim, front);
        frontAnim.currentFrame = std::min(drawState.animFire.currentFrame, std::max(frontAnim.definition.frameCount - 1, 0));
        // Fire takes the place of the forest front, and the forest and sand fronts appear only
        // with a unit there, as they are drawn over its lower part.
        frontAnim.Draw(COLOR_WHITE);
    } else if (t == TERRAIN_FOREST && standing) {
        if (sCustom == "snow.png")
            Own("combat/tiles_snow/forest_0_front.png", COLOR_WHITE);
        else
            Own(tiles.forestFront, COLOR_WHITE);
    } else if (t == TERRAIN_SAND && standing) {
        Own(tiles.sandFront[Parity(*this)], COLOR_WHITE);
    }
    if (state.spikes)
        Own("combat/spike_front.png", COLOR_WHITE);
    if (IsAnimationRunning(drawState.animTentacleGrabFront))
        drawState.animTentacleGrabFront.Draw(COLOR_WHITE);
    if (state.smoke || IsAnimationRunning(animSmokeAppear))
        drawSmoke(IsAnimationRunning(animSmokeAppear) ? animSmokeAppear : GetSmokeAnimation(1));
    // A running ice animation replaces the still block. The still block is only for a frozen tile
    // without a unit that is not a hole; the shield below follows the same pattern.
    if (!animIceBlock.empty && !animIceBlock.IsDone()) {
        animIceBlock.Draw(COLOR_WHITE);
    } else if (bFrozen && !standing && t != TERRAIN_HOLE) {
        Own("combat/iceblock.png", COLOR_WHITE);
    }
    if (!sMarkImage.empty() && !isolated && (t == TERRAIN_MOUNTAIN || state.smoke))
        Own(sMarkImage, markImageColor.WithAlpha(0.5f));
    if (!animShield.empty && !animShield.IsDone()) {
        animShield.Draw(COLOR_WHITE);
    } else if (IsShielded() && !standing) {
        Own(tiles.shieldFront[GetShieldImageIndex()], COLOR_WHITE);
    }
    if (glow) {
        GL_Color c = flashColor.Normalize().WithAlpha(glowAlpha);
        if (IsBuilding()) {
            if (!sUnique.empty() && drawState.uniqueImages[0])
                drawState.uniqueImages[0]->RenderOutline(c);
            else if (tileBatches.outline)
                DrawMultiImage(tileBatches.outline.get(), c.r, c.g, c.b, c.a);
        } else if (standing) {
            if (Animation* body = standing->GetAnim(0))
                body->DrawOutline(c);
        }
        Own("effects/poweron_front.png", c);
        PushMatrix();
        Translate(0.0f, -30.0f * pulse, 0.0f);
        Own("effects/poweron_front.png", c);
        PopMatrix();
    }
    if (previewPawn && !isolated)
        previewPawn->Render(false, IsWater() ? 1 : 2, location.x, location.y);
    DrawAddedAnims(1);
    DrawEmitters(1);

    // Walls and their poles.
    auto wallAt = [this](int dir, int side) {
        const BoardSpace* n = neighbours[dir];
        return n && n->walls[side];
    };
    // Poles stand only where a run of walls ends. For two spaces side by side that both have a
    // down wall, the left one draws the left pole, the right one draws the pole at the down
    // corner, and none stands between them.
    if (walls[DIR_DOWN]) {
        Own("effects/fence_0.png", COLOR_WHITE);
        if (!wallAt(DIR_LEFT, DIR_DOWN))
            DrawImageAtPoint("effects/laser1_pole.png", LuaGetImageLoc(g_ActiveLua, "fence_pole_left"), COLOR_WHITE);
    }
    if (walls[DIR_RIGHT]) {
        Own("effects/fence_1.png", COLOR_WHITE);
        if (!wallAt(DIR_UP, DIR_RIGHT))
            DrawImageAtPoint("effects/laser1_pole.png", LuaGetImageLoc(g_ActiveLua, "fence_pole_right"), COLOR_WHITE);
    }
    // Both walls meet at the down corner, so one test covers them and the pole is drawn once even
    // if both runs end there.
    if ((walls[DIR_DOWN] && !wallAt(DIR_RIGHT, DIR_DOWN)) || (walls[DIR_RIGHT] && !wallAt(DIR_DOWN, DIR_RIGHT)))
        DrawImageAtPoint("effects/laser1_pole.png", LuaGetImageLoc(g_ActiveLua, "fence_pole_down"), COLOR_WHITE);
    if (pad && bSelected && !isolated && !IsCursorHighlighted())
        At("combat/joy_box.png", -28, 1 + h, COLOR_YELLOW.WithAlpha(0.5f));
}

// Draws the holds and the units, with each unit shifted by its own sink instead of the tile's. If
// the first unit is invisible nothing is drawn, neither the holds nor other units listed here.
void BoardSpace::DrawUnits()
{
    Pawn* standing = GetFirstPawn();
    if (standing && standing->IsInvisible())
        return;
    // The still arm is left out while its own animation plays: direction 2 waits for Hold_2_Emerge
    // to leave the list before hold_2.png shows.
    for (int dir : holdDirs)
        if (!HasAnimation("Hold_" + std::to_string(dir) + "_Emerge"))
            Own("effects/hold_" + std::to_string(dir) + ".png", COLOR_WHITE);
    // A held unit is drawn between the back and front pictures of the hold. The result is kept in
    // one flag so that the two halves cannot disagree.
    const bool held = iGrappled > 0 && standing && standing->GetSpace() == location && !HasAnimation("Hold_Off");
    if (held)
        Own("effects/hold_back.png", COLOR_WHITE);
    for (Pawn* unit : pawns) {
        // A unit in flight is drawn with the previews, over the spaces in front of it.
        // A unit sinking or rising is drawn with the ground (DrawGround, same test).
        const bool withGround = unit->IsLeavingDrawn() && !(unit->exitState == 1 && !unit->exitTracker.running);
        // The list can name a unit whose own place is another space, and such a unit is skipped
        // here. The ground test must stay equal to the one in DrawGround, or a sinking unit would
        // be drawn twice or not at all.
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

// Draws what lies over the units, so it has to run after DrawBuildingsAndUnits. The two front
// sides of the cursor complete the back sides drawn there.
void BoardSpace::DrawFront(bool isolated)
{
    if (IsCursorHighlighted() && !isolated)
        DrawSelectedEdges(*this, GetTileSink().y, DIR_DOWN, DIR_RIGHT);
    DrawAddedAnims(0);
    Pawn* standing = GetFirstPawn();
    // The glow stays hidden under a unit that stands there idle. The colour-blind picture raises
    // the weaker alpha from 0.6 to 0.7 and leaves the selected space at 1.
    if (bEmerging && (!standing || standing->IsBusy())) {
        const ImageRef* glow = &kEmergeGlow;
        float alpha = bSelected ? 1.0f : 0.6f;
        if (IsColorblind()) {
            glow = &kEmergeGlowColourblind;
            alpha = std::max(alpha, 0.7f);
        }
        Own(*glow, GL_Color(1.0f, 1.0f, 1.0f, alpha));
    }
    if (populationFlash.running) {
        // The popup is drawn before its tracker steps, so the progress shown is the one from
        // before the update. Each call steps the tracker, so a second DrawFront in the same frame
        // would advance the flash twice.
        DrawPopulationPopup();
        populationFlash.Update();
        if (!populationFlash.running)
            populationFlash.Stop();
    }
    if (!isolated) {
        // Blocked ground is tested first, so a space that is both blocked and smoky gets its path
        // marks at 0.5.
        if (BlocksPath(PATH_GROUND))
            DrawPathMarks(0.5f);
        else if (state.smoke)
            DrawPathMarks(1.0f);
    }
    DrawProjectileMarks();
}

void BoardSpace::DrawPopulationPopup()
{
    // Besides hiding an empty count, this keeps a minus sign out of the digits, each of which
    // becomes part of a picture name.
    if (iPeople <= 0)
        return;
    std::string digits = std::to_string(iPeople);
    const int count = static_cast<int>(digits.size());
    // The row is centred on its width of 12 per digit plus 34 for the icon and gap. For 120 people
    // that is 70, so x0 is -35 and the digits stand at -7, 5 and 17.
    const int x0 = -((12 * count + 34) / 2);
    const float p = populationFlash.GetProgress();
    // The popup drifts 5 pixels up over the flash, cut to whole pixels: a base of 40 at half way
    // gives 37.5 and is drawn at 37.
    const int y = static_cast<int>(static_cast<float>(LuaGetImageLoc(g_ActiveLua, "population_popup").y) - 5.0f * p);
    At("combat/icons/people.png", x0, y - 5, COLOR_WHITE);
    for (int i = 0; i < count; ++i)
        At(std::string("combat/icons/damage_") + digits[static_cast<size_t>(i)] + ".png", x0 + 28 + 12 * i, y,
           COLOR_WHITE);
}
