// The drawing of one space: the layer dispatcher, the values every layer shares (bounce, sinks,
// threat, damage and cursor colours) and layer 0, the ground.
#include "game/view/SpaceDraw.h"
#include "Utilities/ImageRef.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/ImageData.h"
#include "Utilities/PictureBatch.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameNumber.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Animation.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/Tileset.h"
#include "game/units/Pawn.h"

namespace {
bool s_coordinates = false;
bool s_emphasis = false;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool IsWhite(const GL_Color& c) { return c.r == 255.0f && c.g == 255.0f && c.b == 255.0f; }
GL_Color Norm(const GL_Color& c) { return c.Normalize(); }

const char* const kLetters[8] = {"H", "G", "F", "E", "D", "C", "B", "A"};

// Pictures drawn for many spaces each frame, looked up once.
const ImageRef kGroundCrack("combat/groundcrack.png");
const ImageRef kSpikeBack("combat/spike_back.png");
const ImageRef kSpawnWarning("combat/icons/warn_spawn_tilewhite.png");
const ImageRef kPushBox("combat/push_box.png");
const ImageRef kLine("combat/square_line.png");
// The border lines on the up and left sides, plain and on sand of either parity.
const ImageRef kLineUp("combat/square_line_u.png");
const ImageRef kLineLeft("combat/square_line_l.png");
const ImageRef kSandLine[2] = {ImageRef("combat/square_line_sand_0.png"), ImageRef("combat/square_line_sand_1.png")};
const ImageRef kSandLineUp[2] = {ImageRef("combat/square_line_sand_0_u.png"),
                                 ImageRef("combat/square_line_sand_1_u.png")};
const ImageRef kSandLineLeft[2] = {ImageRef("combat/square_line_sand_0_l.png"),
                                   ImageRef("combat/square_line_sand_1_l.png")};
}  // namespace

void SetBoardCoordinatesShown(bool on) { s_coordinates = on; }
bool AreBoardCoordinatesShown() { return s_coordinates; }
void SetMarkEmphasis(bool on) { s_emphasis = on; }
bool IsMarkEmphasis() { return s_emphasis; }

namespace spacedraw {
void Own(const std::string& name, const GL_Color& colour) { DrawImage(name, colour); }
void At(const std::string& name, int x, int y, const GL_Color& colour) { DrawImage(name, colour, x, y); }
void Own(const ImageRef& image, const GL_Color& colour) { image.Get()->Render(colour); }
void At(const ImageRef& image, int x, int y, const GL_Color& colour) { image.Get()->Render(x, y, false, colour); }

void Own(const ImageData* image, const GL_Color& colour)
{
    if (image)
        image->Render(colour);
}

void OwnOr(const ImageData* image, int x, int y, const GL_Color& colour)
{
    if (!image)
        return;
    if (image->location == Point(0, 0))
        image->Render(x, y, false, colour);
    else
        image->Render(colour);
}

void Use(Animation& animation, const std::string& name)
{
    if (animation.GetName() == name)
        return;
    animation = Animation(name);
}

// Acid pools start at a frame of their own so that a field of them does not pulse in step. The
// frame comes from the space's place, not from the game's random sequence, which drawing must not
// move (a seeded battle plays the same whatever was drawn).
void UseAcidTile(Animation& animation, const Point& location)
{
    if (animation.GetName() == "AcidTile")
        return;
    animation = Animation("AcidTile");
    const unsigned spread = static_cast<unsigned>(location.x * 7 + location.y * 5) % 12u;
    animation.currentFrame = std::min(static_cast<int>(spread), std::max(animation.definition.frameCount - 1, 0));
}

void Show(Animation& animation, const GL_Color& colour)
{
    if (IsAnimationRunning(animation))
        animation.Draw(colour);
}

int Parity(const BoardSpace& space) { return ((space.location.x + space.location.y) % 2 + 2) % 2; }
}  // namespace spacedraw

using namespace spacedraw;

// ---------------------------------------------------------------- shared values

float BoardSpace::GetBounceOffset() const
{
    if (!bounce.tracker.running && bounce.mode != 3)
        return 0.0f;
    float p = bounce.tracker.GetProgress();
    float f = p;
    if (bounce.mode == 2)
        f = 1.0f - p;
    else if (bounce.mode == 0)
        f = p < 0.5f ? 2.0f * p : 1.0f - 2.0f * (p - 0.5f);
    return static_cast<float>(bounce.amount) * f;
}

float BoardSpace::GetBounceAlpha() const
{
    bool motion = bounce.tracker.running;
    if (!motion && !bounce.delay.running && bounce.mode != 3)
        return 1.0f;
    float p = bounce.tracker.GetProgress();
    switch (bounce.mode) {
    case 2:
        return motion ? p / 0.2f : 0.0f;
    case 3:
        if (!motion)
            return 0.0f;
        return p > 0.8f ? (1.0f - p) / 0.2f : 1.0f;
    case 1:
        return motion ? 1.0f - p : 1.0f;
    default:
        return 1.0f;
    }
}

Point BoardSpace::GetTileSink() const
{
    if (IsAnimationRunning(look.animTentacleGrabFront)) {
        int frames = std::max(animTentacleGrab.definition.frameCount, 1);
        float q = std::clamp(animTentacleGrab.tracker.GetProgress(), 0.0f, 1.0f);
        return Point(0, static_cast<int>(7.0f * (static_cast<float>(animTentacleGrab.currentFrame) + q) / frames));
    }
    if (Contains(sCustom, "flood") || IsWater() || state.terrain == TERRAIN_HOLE || iRubbleType == 2)
        return Point(0, 7);
    if (state.terrain == TERRAIN_ICE)
        return Point(0, 4);
    return Point(0, 0);
}

Point BoardSpace::GetUnitSink(const Pawn* unit) const
{
    if (IsAnimationRunning(animTentacleGrab)) {
        int frame = animTentacleGrab.currentFrame;
        if (unit && unit->IsDead() && frame >= 15)
            return Point(0, 0);
        return Point(0, static_cast<int>(static_cast<float>(std::min(std::max(frame - 10, 0), 3)) * 2.3333f));
    }
    if (unit && unit->IsFlying())
        return Point(0, 0);
    if (Contains(sCustom, "flood"))
        return Point(0, 8);
    if (state.terrain == TERRAIN_ICE)
        return Point(0, 5);
    return Point(0, 0);
}

GL_Color BoardSpace::GetThreatColor() const
{
    if (IsColorblind())
        return GL_Color(242.0f, 110.0f, 225.0f, 1.0f);
    Pawn* unit = GetFirstPawn();
    if (IsBuilding() || (unit && unit->GetTeam() == TEAM_PLAYER))
        return GL_Color(242.0f, 133.0f, 133.0f, 1.0f);
    return COLOR_RED_RUST;
}

GL_Color BoardSpace::GetDamageColor() const
{
    GL_Color c = GetThreatColor();
    bool flashing = look.threatFlash.running;
    float w = 0.0f;
    if (flashing) {
        float p = look.threatFlash.GetProgress();
        if (p > 0.5f)
            p -= 0.5f;
        w = 4.0f * (p > 0.25f ? 0.5f - p : p);
    }
    if (IsColorblind()) {
        c.a = flashing ? w : 1.0f;
        return c;
    }
    if (flashing)
        c.r = c.r + (255.0f - c.r) * w;
    return c;
}

bool BoardSpace::IsCursorHighlighted() const
{
    if (IsGamepad()) {
        Pawn* unit = GetFirstPawn();
        return unit && unit->IsSelected();
    }
    if (IsTouch())
        return bTargetZone;
    return false;
}

GL_Color BoardSpace::GetCursorColor() const
{
    if (!IsCursorHighlighted())
        return COLOR_NONE;
    if (IsGamepad()) {
        Pawn* unit = GetFirstPawn();
        if (unit && unit->GetTeam() == TEAM_PLAYER)
            return COLOR_GREEN;
        if (unit && unit->GetTeam() == TEAM_ENEMY)
            return IsColorblind() ? GetThreatColor() : COLOR_RED;
    }
    return COLOR_YELLOW;
}

int BoardSpace::GetShieldImageIndex() const
{
    Pawn* unit = GetFirstPawn();
    if (bFrozen || (unit && unit->IsFrozen()) || IsMountain() || sUnique == "str_power1")
        return 1;
    if (Contains(sUnique, "str_tower"))
        return 2;
    return 0;
}

bool BoardSpace::IsHoleEdge(int dir) const
{
    if (dir == DIR_NONE)
        return state.terrain == TERRAIN_HOLE;
    return dir >= 0 && dir < 4 && edgeTerrain[dir] == TERRAIN_HOLE;
}

bool BoardSpace::IsLiquidEdge(int dir) const
{
    if (dir < 0 || dir > 3)
        return false;
    const BoardSpace* n = neighbours[dir];
    return (n && n->IsWater()) || edgeTerrain[dir] == TERRAIN_HOLE || edgeTerrain[dir] == TERRAIN_ICE;
}

void BoardSpace::DrawEmitters(int layer)
{
    for (auto& emitter : look.emitters)
        if (emitter && emitter->layer == layer)
            emitter->Draw();
}

void DrawAddedAnims(BoardSpace& space, int layer)
{
    for (Animation& a : space.addedAnims)
        if (!a.empty && a.definition.layer == layer)
            a.Draw(COLOR_WHITE);
}

// ---------------------------------------------------------------- the dispatcher

void BoardSpace::Draw(int pass, bool isolated)
{
    float dy = GetBounceOffset();
    float a = std::min(GetBounceAlpha(), 1.0f);
    if (dy != 0.0f)
        Translate(0.0f, dy, 0.0f);
    if (a != 1.0f)
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, a));
    const bool sinking = dy > 3.0f || IsAnimationRunning(look.animTentacleGrabFront);
    switch (pass) {
    case 0:
        DrawGround(isolated);
        if (!isolated)
            DrawOverlay();
        if (sinking) {
            // A sinking tile's contents go under the ground of the spaces after it; a flier stays up.
            Pawn* unit = GetFirstPawn();
            if (unit && unit->IsFlying() && !unit->IsFrozen() && bounce.amount != 100) {
                Translate(0.0f, -dy, 0.0f);
                SetColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
            }
            DrawBuildingsAndUnits(isolated);
        }
        break;
    case 1:
        if (!sinking)
            DrawBuildingsAndUnits(isolated);
        break;
    case 2:
        DrawFront(isolated);
        break;
    case 3:
        if (bounce.mode != 3)
            DrawPreview();
        break;
    default:
        break;
    }
    if (a != 1.0f)
        PopColor();
}

// The tileset's ground pictures and the lines and marks drawn on them share one texture: the
// ground of a board is then a handful of draws instead of two or three texture changes a space,
// each of which costs the driver a copy of its whole drawing state. Packed once a board of the
// tileset is stepped to be shown. The lines and marks are shared by every tileset: they join the
// first tileset's texture, and a later tileset's ground pictures share one of their own.
void PackGroundPictures(const TileImages& tiles)
{
    if (tiles.groundPacked || IsDrawRecording())
        return;
    tiles.groundPacked = true;
    std::vector<const ImageData*> images = {tiles.ground, tiles.buildingGround, tiles.lava, tiles.forest,
                                            tiles.forestFront, tiles.mountainCollapse};
    for (const ImageData* const* set : {tiles.water, tiles.acidWater, tiles.ice})
        images.insert(images.end(), set, set + 4);
    for (const auto& row : tiles.squares)
        images.insert(images.end(), row, row + 3);
    images.insert(images.end(), tiles.buildingTile, tiles.buildingTile + 3);
    images.insert(images.end(), tiles.sand, tiles.sand + 2);
    images.insert(images.end(), tiles.sandFront, tiles.sandFront + 2);
    images.insert(images.end(), tiles.mountain, tiles.mountain + 3);
    images.insert(images.end(), tiles.mountainBroken, tiles.mountainBroken + 3);
    for (const ImageRef* r : {&kGroundCrack, &kPushBox, &kLine, &kLineUp, &kLineLeft, &kSandLine[0], &kSandLine[1],
                              &kSandLineUp[0], &kSandLineUp[1], &kSandLineLeft[0], &kSandLineLeft[1]})
        images.push_back(r->Get());
    std::vector<TextureRecord*> records;
    for (const ImageData* image : images) {
        // The registry's records: the table holds them read-only, the registry owns them.
        ImageData* owned = image ? ResourceControl::LookUpImage(image->name) : nullptr;
        if (owned && owned->Normal() && !owned->fallback)
            records.push_back(&owned->normal);
    }
    PackPictures(records);
}

// ---------------------------------------------------------------- layer 0

namespace {
// The steps of BoardSpace::DrawGround, in the order it draws them.

// Waterfalls pour from the water neighbours into a hole or a falling tile, following the water's
// own bounce rather than this space's fade.
void DrawWaterfalls(BoardSpace& space)
{
    float ownAlpha = std::min(space.GetBounceAlpha(), 1.0f);
    if (ownAlpha != 1.0f)
        PopColor();
    float ownOffset = space.bounce.IsRunning() ? space.GetBounceOffset() : 0.0f;
    for (int dir : {DIR_LEFT, DIR_UP, DIR_RIGHT, DIR_DOWN}) {
        BoardSpace* n = space.neighbours[dir];
        if (!n || !n->IsWater() || n->bLava)
            continue;
        float na = n->bounce.IsRunning() ? std::min(n->GetBounceAlpha(), 1.0f) : 1.0f;
        float no = n->bounce.IsRunning() ? n->GetBounceOffset() : 0.0f;
        PushMatrix();
        if (na != 1.0f)
            PushColor(GL_Color(1.0f, 1.0f, 1.0f, na));
        Translate(0.0f, no - ownOffset, 0.0f);
        Animation& fall = space.look.animWaterfall[dir];
        static const std::string kFallNames[4] = {"Waterfall_U", "Waterfall_R", "Waterfall_D", "Waterfall_L"};
        Use(fall, kFallNames[dir & 3]);
        fall.Draw(Norm(n->state.acid ? COLOR_GREEN : COLOR_WHITE));
        space.look.bWaterfallShown = true;
        if (na != 1.0f)
            PopColor();
        PopMatrix();
    }
    if (ownAlpha != 1.0f)
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, ownAlpha));
}

// The tile itself (liquid, sand, the set's or the space's own ground; a hole has none), a
// teleporter's pad and the crack of cracked ground.
void DrawTile(BoardSpace& space, const TileImages& tiles, const std::string& tileset, int parity)
{
    const int t = space.state.terrain;
    if (t == TERRAIN_WATER || t == TERRAIN_ICE || space.iRubbleType == 2 || IsAnimationRunning(space.animTentacleGrab)) {
        space.DrawLiquid();
    } else if (t == TERRAIN_SAND) {
        Own(tiles.sand[parity], COLOR_WHITE);
    } else if (t != TERRAIN_HOLE) {
        const ImageData* ground = t == TERRAIN_BUILDING ? tiles.buildingGround : tiles.ground;
        const std::string& custom = space.sCustom;
        if (!custom.empty() && !Contains(custom, "supervolcano"))
            ground = GetTilesetImage(custom, tileset);
        OwnOr(ground, -28, 1, COLOR_WHITE);
    }
    if (space.iTeleport == 1)
        At("combat/tele_A.png", -27, 2, COLOR_WHITE);
    else if (space.iTeleport == 2)
        At("combat/tele_B.png", -27, 2, COLOR_WHITE);
    if (space.state.cracked)
        Own(kGroundCrack.Get(), COLOR_WHITE);
}

// What lies on the tile: the back of a shield without a unit, the fire's back, spikes, forest,
// the base of rubble or a building, a looper, a pod and an acid pool.
void DrawOnTile(BoardSpace& space, const TileImages& tiles)
{
    const SpaceState& state = space.state;
    const int t = state.terrain;
    if (space.IsShielded() && !space.HasPawn(true))
        Own(tiles.shieldBack[space.GetShieldImageIndex()], COLOR_WHITE);
    if (state.fire != 0) {
        std::string fire = state.fire == 2 ? "FireForest" : "FireBack";
        if (GetSetting("colorblind", 0) == 1)
            fire += "_cb";
        Use(space.look.animFire, fire);
        space.look.animFire.Draw(COLOR_WHITE);
    }
    if (state.spikes)
        Own(kSpikeBack.Get(), COLOR_WHITE);
    if (t == TERRAIN_FOREST) {
        if (space.sCustom == "snow.png")
            Own("combat/tiles_snow/forest_0.png", COLOR_WHITE);
        else
            Own(tiles.forest, COLOR_WHITE);
    }
    if (t == TERRAIN_RUBBLE || t == TERRAIN_BUILDING) {
        if (t == TERRAIN_RUBBLE && space.iRubbleType == 1) {
            if (!space.look.animMountainCollapse.empty)
                space.look.animMountainCollapse.DrawFrame(12);
        } else if (space.iRubbleType != 2) {
            // A building standing on water keeps the water under it: no base tile.
            int max = space.health.GetMax();
            if (max >= 1 && max <= 3)
                Own(tiles.buildingTile[max - 1], COLOR_WHITE);
            if (t == TERRAIN_RUBBLE && space.look.tileBatches.building)
                DrawMultiImageWhite(space.look.tileBatches.building.get());
        }
    }
    const int looper = space.iLooper;
    if (looper != -1)
        At(looper == 0 ? "combat/looper_off.png" : looper == 2 ? "combat/looper_ready.png" : "combat/looper_on.png",
           -28, 1, COLOR_WHITE);
    if (t != TERRAIN_WATER && t != TERRAIN_HOLE && t != TERRAIN_MOUNTAIN && t != TERRAIN_ICE && state.pod != 0) {
        if (state.pod == 1)
            Own(state.secret ? tiles.secretPod : tiles.crashedPod, COLOR_WHITE);
        else
            Own(tiles.emptyPod, COLOR_WHITE);
    }
    if (state.acid && t != TERRAIN_WATER && t != TERRAIN_ICE) {
        Own("effects/acid_pool" + std::to_string(space.iVariant) + ".png", COLOR_WHITE);
        UseAcidTile(space.look.animAcidTile, space.location);
        Show(space.look.animAcidTile, COLOR_WHITE);
    }
}

// The highlight square in the space's mark colour (its unit's, a unit being placed, the damage
// marked on it), a second colour's half over it when the space has two.
void DrawHighlightSquare(BoardSpace& space, const TileImages& tiles, int parity, int sink, bool isolated)
{
    const int t = space.state.terrain;
    GL_Color* marks = space.markColors;
    GL_Color c = marks[0];
    if (IsWhite(c))
        c = marks[2];
    Pawn* standing = space.GetFirstPawn();
    // A unit still flying to this space (a leap or a charge) does not colour it before it lands.
    if (IsWhite(c) && standing && standing->HasSpaceColor() && !standing->IsDead() && !standing->IsInvisible() &&
        !standing->flightAnim.IsActive())
        c = standing->GetSpaceColor();
    if (space.previewPawn && space.previewPawn->deployState != 0)
        c = space.previewPawn->GetSpaceColor();
    if (!IsWhite(c) && t == TERRAIN_ICE)
        c = GL_Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a);
    const SpaceDamage& m = space.markedDamage;
    if (!m.bSimpleMark && m.iDamage > 0 && m.iDamage != DAMAGE_ZERO)
        c = space.GetDamageColor();
    if (isolated)
        c = COLOR_WHITE;
    if (IsWhite(c))
        return;
    auto squareAlpha = [t](GL_Color& k) {
        if (k.a >= 0.75f)
            k.a = 0.5f;
        if (t == TERRAIN_ICE)
            k.a = 0.75f;
    };
    squareAlpha(c);
    const ImageData* const* set = tiles.squares[t == TERRAIN_SAND ? 1 + parity : 0];
    if (IsWhite(marks[1])) {
        if (set[0])
            set[0]->Render(-27, sink + 2, false, c);
    } else {
        squareAlpha(marks[1]);
        if (set[1])
            set[1]->Render(-27, sink + 2, false, c);
        if (set[2])
            set[2]->Render(-27, sink + 2, false, marks[1]);
    }
}

// Border lines on the up and left sides: black against other ground, in the mark colour where
// the neighbour's differs, yellow for the selection.
void DrawBorderLines(BoardSpace& space, int parity, int sink)
{
    const int t = space.state.terrain;
    const int sand = parity & 1;
    auto sideImage = [&](int dir) -> const ImageRef& {
        if (t == TERRAIN_SAND)
            return dir == DIR_UP ? kSandLineUp[sand] : kSandLineLeft[sand];
        return dir == DIR_UP ? kLineUp : kLineLeft;
    };
    if (t == TERRAIN_ROAD || t == TERRAIN_FOREST || t == TERRAIN_RUBBLE || t == TERRAIN_BUILDING) {
        for (int dir : {DIR_UP, DIR_LEFT}) {
            int e = space.edgeTerrain[dir];
            bool edge = dir == DIR_UP ? space.location.y == 0 : space.location.x == 0;
            if (edge || e == TERRAIN_SAND || e == TERRAIN_WATER || e == TERRAIN_ICE || e == TERRAIN_MOUNTAIN ||
                e == TERRAIN_HOLE)
                At(sideImage(dir), -28, sink + 1, COLOR_BLACK);
        }
    }
    for (int dir : {DIR_UP, DIR_LEFT}) {
        const BoardSpace* n = space.neighbours[dir];
        if (!n || t == TERRAIN_HOLE || n->markedDamage.iPush != DIR_NONE)
            continue;
        const GL_Color& mine = space.markColors[0];
        const GL_Color& theirs = n->markColors[0];
        if (mine.r == theirs.r && mine.g == theirs.g && mine.b == theirs.b && mine.a == theirs.a)
            continue;
        GL_Color line = IsWhite(mine) ? theirs : mine;
        line.a = line.a < 0.25f ? 0.75f : 1.0f;
        if (!IsWhite(line))
            At(sideImage(dir), -28, sink + 1, line);
    }
    if (GetInputMode() == 0) {
        if (space.bSelected) {
            At(t == TERRAIN_SAND ? kSandLine[sand] : kLine, -28, sink, COLOR_YELLOW);
        } else if (t != TERRAIN_HOLE) {
            for (int dir : {DIR_UP, DIR_LEFT})
                if (space.selectEdges[dir])
                    At(sideImage(dir), -28, sink, COLOR_YELLOW);
        }
    }
}

// Queued marks: the push box, and the queued shot's mark of a simple mark.
void DrawQueuedMarks(BoardSpace& space, const std::string& tileset, int sink)
{
    const SpaceDamage& m = space.markedDamage;
    PushMatrix();
    Translate(0.0f, static_cast<float>(sink), 0.0f);
    if (m.iPush != DIR_NONE) {
        Pawn* unit = space.GetFirstPawn();
        if (unit && unit->IsPushable() && !m.bSimpleMark)
            At(kPushBox, -28, 1, GL_Color(213.0f, 200.0f, 60.0f, 1.0f));
        else
            At(kPushBox, -28, 1, GL_Color(149.0f, 143.0f, 130.0f, m.bSimpleMark ? 0.3f : 0.7f));
    }
    int damage = m.GetDamage();
    if (m.bSimpleMark && (m.iPush == DIR_NONE || damage >= 1)) {
        GL_Color mark = damage >= 1 ? space.GetDamageColor()
                                    : (Contains(tileset, "snow") ? COLOR_GRAY : COLOR_LIGHT_GRAY);
        if (space.bDamageMarked && !space.previewPawn)
            mark.a = 0.25f;
        Animation& shot = space.look.animQueuedShot;
        Use(shot, "QueuedShot");
        if (space.look.queuedShotFrame != GetFrameNumber()) {
            space.look.queuedShotFrame = GetFrameNumber();
            shot.Update();
        }
        shot.Draw(Norm(mark));
    }
    PopMatrix();
}
}  // namespace

void BoardSpace::DrawGround(bool isolated)
{
    const TileImages& tiles = GetTileImages();
    const std::string& tileset = GetCurrentTileset();
    const int parity = Parity(*this);
    const int t = state.terrain;
    look.bWaterfallShown = false;

    if (t == TERRAIN_HOLE || bounce.mode == 1)
        DrawWaterfalls(*this);
    if (previewFlags[PREVIEW_COLUMN_LIGHT])
        At("main_menus/final_column_light.png", -38, static_cast<int>(fFallOffset), COLOR_WHITE);
    DrawTile(*this, tiles, tileset, parity);
    DrawOnTile(*this, tiles);
    const int h = GetTileSink().y;
    DrawHighlightSquare(*this, tiles, parity, h, isolated);
    if (!isolated) {
        DrawBorderLines(*this, parity, h);
        DrawQueuedMarks(*this, tileset, h);
    }
    DrawAddedAnims(*this, 3);
    // These play on in the space's own update; the drawing only shows their current frame.
    if (IsAnimationRunning(animTileDestroyed))
        animTileDestroyed.Draw(COLOR_WHITE);
    // Units sinking into the ground or rising out of it are drawn with the ground, at their own
    // place and unfaded: the ground of the spaces in front, drawn later, hides what has gone
    // under, and everything standing on the board (the building and unit layer) covers them.
    // (A unit whose rise has ended stands again: it is drawn with the other units, once.)
    for (Pawn* unit : pawns)
        if (unit->GetSpace() == location && unit->IsLeavingDrawn() &&
            !(unit->exitState == 1 && !unit->exitTracker.running))
            unit->Render(false, 2, -1, -1);
    if (IsAnimationRunning(animTentacleGrab))
        animTentacleGrab.Draw(COLOR_WHITE);
}

void BoardSpace::DrawLiquid()
{
    const TileImages& tiles = GetTileImages();
    const int t = state.terrain;
    const bool ice = t == TERRAIN_ICE || (previewPawn && previewPawn->IsAbility("Freeze_Walk"));
    if (ice) {
        const ImageData* base = bLava ? tiles.lava : state.acid ? tiles.acidWater[0] : tiles.water[0];
        Own(base, COLOR_WHITE);
        int index = ((location.x + location.y) % 2 == 0 ? 0 : 2) + (health.GetValue() < 2 ? 1 : 0);
        GL_Color tint = state.acid ? GL_Color(175.0f, 255.0f, 175.0f, 1.0f)
                        : bLava   ? GL_Color(255.0f, 125.0f, 25.0f, 1.0f)
                                  : COLOR_WHITE;
        Own(tiles.ice[index], Norm(tint));
        return;
    }
    if (bLava) {
        Own(tiles.lava, COLOR_WHITE);
        return;
    }
    const ImageData* const* set = state.acid ? tiles.acidWater : tiles.water;
    bool up = IsLiquidEdge(DIR_UP);
    bool left = IsLiquidEdge(DIR_LEFT);
    int index = up && left ? 0 : (!up && !left ? 3 : (up ? 1 : 2));
    Own(set[index], COLOR_WHITE);
    (void)t;
    if (state.acid) {
        UseAcidTile(look.animAcidTile, location);
        PushMatrix();
        Translate(0.0f, static_cast<float>(GetTileSink().y), 0.0f);
        look.animAcidTile.Draw(COLOR_WHITE);
        PopMatrix();
    } else {
        Use(look.animWater, "Water");
        // The tileset's own water sheet stands in for the definition's.
        if (tiles.waterAnim && look.animWater.definition.image != tiles.waterAnim && !look.animWater.empty &&
            tiles.waterAnim->Normal()) {
            AnimationDefinition& d = look.animWater.definition;
            d.image = tiles.waterAnim;
            d.imageName = tiles.waterAnim->name;
            d.imageWidth = tiles.waterAnim->GetWidth();
            d.imageHeight = tiles.waterAnim->GetHeight();
            d.frameWidth = d.imageWidth / std::max(d.frameCount, 1);
            d.frameHeight = d.imageHeight / std::max(d.rowCount, 1);
            look.animWater.drawWidth = d.frameWidth;
            look.animWater.drawHeight = d.frameHeight;
        }
        look.animWater.Draw(COLOR_WHITE);
    }
}

void BoardSpace::DrawOverlay()
{
    if (s_coordinates) {
        PushColor(COLOR_WHITE.Normalize());
        PushMatrix();
        float dy = GetBounceOffset();
        if (dy != 0.0f)
            Translate(0.0f, -dy, 0.0f);
        if (location.y == 7)
            At("ui/overlay/overlay_" + std::to_string(8 - location.x) + ".png", -28, 35, COLOR_WHITE);
        if (location.x == 7 && location.y >= 0 && location.y < 8)
            At(std::string("ui/overlay/overlay_") + kLetters[location.y] + ".png", 14, 35, COLOR_WHITE);
        PopMatrix();
        PopColor();
    }
    const int h = GetTileSink().y;
    if (!sMarkImage.empty()) {
        float a = GetCurrentTileset() == "tiles_sand" ? 0.75f : 0.65f;
        if (bLava)
            a += 0.35f;
        if (s_emphasis || bSelected)
            a = 1.0f;
        if (IsColorblind())
            a += 0.25f;
        PushMatrix();
        Translate(0.0f, static_cast<float>(h), 0.0f);
        Own(sMarkImage, markImageColor.WithAlpha(a));
        PopMatrix();
    }
    if (state.cracked && (state.fire != 0 || state.terrain == TERRAIN_FOREST))
        Own(kGroundCrack.Get(), GL_Color(1.0f, 1.0f, 1.0f, 0.75f));
    DrawPathMarks(1.0f);
    if (alert.IsShowing() && alert.kind == ALERT_WARNING)
        Own(kSpawnWarning.Get(), alert.colour.WithAlpha(alert.alpha));
}
