// The board's drawing, recorded without a window: which image each layer draws for each kind of
// space, where it lands, in which order the layers and passes run, and what the previews show.
#include "DrawTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BoardManager.h"
#include "game/view/SpaceDraw.h"
#include "game/view/TipAnimation.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "support/LogCapture.h"

namespace {

// On the test content: the previews and icons show its units' and weapons' numbers.
class BoardDrawTest : public RecordedDrawTest {
protected:
    // The class holds no members of its own: the board fixture f, the recorder rec and helpers
    // such as Images(), Tile() and Sample() come with the draw test support. Most tests follow one
    // pattern: set up the space, clear rec, draw, then read the recorded calls.
    BoardDrawTest() : RecordedDrawTest(Content::Test) {}
};

// Layer 0 of one space by its terrain and states: the pictures in order.
TEST_F(BoardDrawTest, GroundLayerChoosesTheTilesetPictures)
{
    // prepare runs after the terrain, and for buildings the health, has been set, so it can
    // override what those steps left. images is the whole expected list, not a selection: an extra
    // picture or a changed order fails the case, and the empty list for the chasm demands that
    // nothing is drawn.
    struct Case {
        const char* name;
        Point p;
        int terrain;
        std::function<void(BoardSpace&)> prepare;
        std::vector<std::string> images;
    };
    // The cases stand on (2, 2), except the two where parity picks the picture, which use (2, 3).
    // Moving a case to another space can therefore change the picture name it has to expect.
    const Case cases[] = {
        {"road", {2, 2}, TERRAIN_ROAD, nullptr, {Tile("ground_0.png")}},
        {"building ground and its pad", {2, 2}, TERRAIN_BUILDING, nullptr,
         {Tile("ground_1.png"), Tile("building_2_tile.png")}},
        {"lone water shows its banks, then the ripples", {2, 2}, TERRAIN_WATER, nullptr,
         {Tile("water_3.png"), Tile("water_anim.png")}},
        {"sand by parity", {2, 3}, TERRAIN_SAND, nullptr, {Tile("sand_1.png")}},
        {"forest over ground", {2, 2}, TERRAIN_FOREST, nullptr, {Tile("ground_0.png"), Tile("forest_0.png")}},
        {"ice over water, odd parity", {2, 3}, TERRAIN_ICE, nullptr, {Tile("water_0.png"), Tile("ice_2.png")}},
        {"lava", {2, 2}, TERRAIN_WATER, [](BoardSpace& s) { s.bLava = true; }, {Tile("lava_0.png")}},
        {"a building standing on water keeps the water and has no pad", {2, 2}, TERRAIN_BUILDING,
         [](BoardSpace& s) { s.iRubbleType = 2; }, {Tile("water_3.png"), Tile("water_anim.png")}},
        {"a chasm draws no tile", {2, 2}, TERRAIN_HOLE, nullptr, {}},
        {"fire burns at the back", {2, 2}, TERRAIN_ROAD, [](BoardSpace& s) { s.state.fire = 1; },
         {Tile("ground_0.png"), "effects/fire_back.png"}},
        {"cracks and acid", {2, 2}, TERRAIN_ROAD,
         [](BoardSpace& s) {
             s.state.cracked = true;
             s.state.acid = true;
             s.iVariant = 2;
         },
         {Tile("ground_0.png"), "combat/groundcrack.png", "effects/acid_pool2.png", "effects/acid_tile.png"}},
        {"a crashed pod", {2, 2}, TERRAIN_ROAD, [](BoardSpace& s) { s.state.pod = 1; },
         {Tile("ground_0.png"), "combat/pod/crashed_pod.png"}},
    };
    for (const Case& c : cases) {
        // A new board for each case keeps states such as lava or acid out of the next one. It also
        // keeps the neighbours plain, which the lone water case relies on for its banks.
        f = std::make_unique<BoardFixture>();
        BoardSpace& s = f->board.GetSpace(c.p);
        s.SetTerrain(c.terrain);
        // Two bars of health are what the pad's name "building_2_tile.png" reflects. With another
        // maximum the expected picture would change too.
        if (c.terrain == TERRAIN_BUILDING)
            s.health = ValueBar(2, 2);
        if (c.prepare)
            c.prepare(s);
        // Clearing comes after the preparation, so that the list compared below holds the calls of
        // DrawGround alone.
        rec.Clear();
        // The true argument draws the space isolated, without mark squares or border lines. With
        // false, this space could add line pictures and the exact comparison would fail.
        s.DrawGround(true);
        EXPECT_EQ(Images(), c.images) << c.name;
    }
    // The ground tile has no registered place, so it is laid on the diamond at (-28, 1).
    f = std::make_unique<BoardFixture>();
    rec.Clear();
    f->board.GetSpace(1, 1).DrawGround(true);
    ASSERT_FALSE(rec.calls.empty());
    // x and y are the coordinates handed to the draw call, relative to the space's corner. sx and
    // sy, used in later tests, are where the call lands once the matrix is applied.
    EXPECT_FLOAT_EQ(rec.calls[0].x, -28.0f);
    EXPECT_FLOAT_EQ(rec.calls[0].y, 1.0f);
}

TEST_F(BoardDrawTest, HighlightsBordersAndMarksOfTheGround)
{
    Board& b = f->board;
    // The mark colour is given in channels up to 255, with its alpha from 0 to 1. Recorded colours
    // have channels from 0 to 1, which is why later checks divide by 255.
    b.MarkSpaceColor(Point(3, 3), GL_Color(100.0f, 200.0f, 100.0f, 1.0f));
    rec.Clear();
    b.GetSpace(3, 3).DrawGround(false);
    const DrawCall* square = rec.Find("combat/square.png");
    // Find gives null for a picture that was not drawn, so this has to be an ASSERT: the next
    // lines read through the pointer.
    ASSERT_NE(square, nullptr);
    EXPECT_FLOAT_EQ(square->x, -27.0f);
    EXPECT_FLOAT_EQ(square->colour.a, 0.5f) << "an opaque mark colour is drawn at half strength";
    // Two in total means one line for the up side and one for the left. A neighbour sharing the
    // mark would have no border to draw there.
    EXPECT_EQ(rec.Count("combat/square_line_u.png") + rec.Count("combat/square_line_l.png"), 2)
        << "both sides border unmarked neighbours";

    // Isolated: no square, no lines.
    rec.Clear();
    b.GetSpace(3, 3).DrawGround(true);
    EXPECT_EQ(rec.Find("combat/square.png"), nullptr);
    EXPECT_EQ(rec.Find("combat/square_line_u.png"), nullptr);

    // A positive damage mark wins over the colour and flashes with the threat.
    SpaceDamage hit(Point(4, 4), 2);
    // This space carries a damage mark and no colour mark, so the rust tint checked below can only
    // come from the threat. It is a different space from the coloured one, to keep the two marks
    // apart.
    b.MarkSpaceDamage(hit);
    rec.Clear();
    b.GetSpace(4, 4).DrawGround(false);
    square = rec.Find("combat/square.png");
    ASSERT_NE(square, nullptr);
    EXPECT_NEAR(square->colour.r, 156.0f / 255.0f, 1e-5) << "the rust threat colour on an empty space";

    // Board edges get black lines on the up and left sides.
    rec.Clear();
    // Space (0, 0) has no neighbour above or to the left, so its lines are the board's edge. It
    // carries no mark, and a red channel of zero tells the black line from a tinted one.
    b.GetSpace(0, 0).DrawGround(false);
    const DrawCall* edge = rec.Find("combat/square_line_u.png");
    ASSERT_NE(edge, nullptr);
    EXPECT_FLOAT_EQ(edge->colour.r, 0.0f);

    // A path through a space shows its arrow pieces in the ground overlay.
    f->Unit(TEAM_ENEMY, Point(2, 2));
    // The path takes one step in y and then one in x. That gives a cap on (2, 2), a corner on (2,
    // 3) and the right-hand piece on (3, 3), which is the order in which the three overlays are
    // drawn below.
    b.MarkPath(PointList{Point(2, 2), Point(2, 3), Point(3, 3)}, false, 0);
    rec.Clear();
    b.GetSpace(2, 2).DrawOverlay();
    b.GetSpace(2, 3).DrawOverlay();
    b.GetSpace(3, 3).DrawOverlay();
    std::vector<std::string> arrows;
    // The overlay may draw other pictures as well, so only the arrow pieces are collected before
    // the exact comparison.
    for (const std::string& name : Images())
        if (name.find("movearrow") != std::string::npos)
            arrows.push_back(name);
    // Six names from three spaces: each space draws its piece and then repeats it, so the pairs
    // stand next to each other instead of the whole path being drawn twice.
    EXPECT_EQ(arrows, (std::vector<std::string>{"combat/icons/movearrow_cap_u.png", "combat/icons/movearrow_cap_u.png",
                                                "combat/icons/movearrow_corner3.png",
                                                "combat/icons/movearrow_corner3.png", "combat/icons/movearrow_r.png",
                                                "combat/icons/movearrow_r.png"}))
        << "each piece, then the first plain piece again on top";
}

TEST_F(BoardDrawTest, BuildingAndUnitLayer)
{
    Board& b = f->board;
    // Unlike the ground test, these cases do not give the complete list. contains must appear as
    // an ordered subsequence, and absent catches a picture drawn in place of, or besides, the
    // right one.
    struct Case {
        const char* name;
        std::function<void(BoardSpace&)> prepare;
        std::vector<std::string> contains;  // in this order, others may lie between
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"an intact mountain", [](BoardSpace& s) { s.SetTerrain(TERRAIN_MOUNTAIN); }, {Tile("mountain_0.png")}, {}},
        {"a damaged mountain",
         [](BoardSpace& s) {
             // Health of 1 out of 2 is what selects the broken picture. The absent entry makes
             // sure that it replaces the intact mountain and is not laid over it.
             s.SetTerrain(TERRAIN_MOUNTAIN);
             s.health = ValueBar(1, 2);
         },
         {Tile("mountain_0_broken.png")}, {Tile("mountain_0.png")}},
        {"smoke around the space", [](BoardSpace& s) { s.SetSmoke(true, true); },
         {"effects/smoke_back.png", "effects/smoke_front.png"}, {}},
        {"a lone ice block", [](BoardSpace& s) { s.bFrozen = true; }, {"combat/iceblock.png"}, {}},
        {"a shield", [](BoardSpace& s) { s.iShield = 1; }, {"combat/shield_front.png"}, {}},
    };
    for (const Case& c : cases) {
        f = std::make_unique<BoardFixture>();
        BoardSpace& s = f->board.GetSpace(5, 5);
        if (c.prepare)
            c.prepare(s);
        rec.Clear();
        s.DrawBuildingsAndUnits(false);
        // Starting at -1 makes the first search begin at index 0. After a match at index i the
        // next search begins at i + 1, so smoke_front is accepted only behind smoke_back.
        int at = -1;
        std::vector<std::string> drawn = Images();
        for (const std::string& name : c.contains) {
            auto it = std::find(drawn.begin() + (at + 1), drawn.end(), name);
            // A missing name has to stop the test here, because the index taken from the iterator
            // is the starting point of the next search.
            ASSERT_NE(it, drawn.end()) << c.name << ": " << name;
            at = static_cast<int>(it - drawn.begin());
        }
        for (const std::string& name : c.absent)
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name), 0) << c.name << ": " << name;
    }
    (void)b;

    // A unit stands between the back and the front of a fire; the building shows its health bars.
    f = std::make_unique<BoardFixture>();
    Pawn* scuttler = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
    f->board.GetSpace(4, 4).state.fire = 1;
    rec.Clear();
    // The back of the fire belongs to the ground layer, while the unit and the front of the fire
    // belong to the layer above. Both layers must be drawn in this order for the three indices to
    // be comparable.
    f->board.RenderLayer(0);
    f->board.RenderLayer(1);
    int back = rec.IndexOf("effects/fire_back.png");
    int unit = rec.IndexOf("units/aliens/scuttler.png");
    int front = rec.IndexOf("effects/fire_front.png");
    // A picture that is missing has a negative index, and the comparison below would then pass for
    // any sprite. This check rules that out first.
    ASSERT_GE(back, 0);
    // Besides proving the order, this guarantees that unit is a valid index before it is used to
    // look into rec.calls.
    ASSERT_GT(unit, back);
    EXPECT_GT(front, unit);
    // The unit stands at its space: the sprite's registered place from the space's corner.
    Point corner = f->board.ToScreen(4, 4);
    // The sprite's registered x is 24 to the left of the space's corner. Using sx compares the
    // place on the board, with the matrix of the space already applied.
    EXPECT_FLOAT_EQ(rec.calls[static_cast<size_t>(unit)].sx, static_cast<float>(corner.x - 24));
    EXPECT_EQ(rec.calls[static_cast<size_t>(unit)].layer, 1);
    (void)scuttler;

    // The power-on glow rings the unit: its back half under the sprite, its front half over it.
    BoardSpace& glowing = f->board.GetSpace(4, 4);
    // The glow needs both a colour and a running timer, so the two are set together before the
    // space is drawn again.
    glowing.look.flashColor = COLOR_GREEN;
    glowing.look.flashTimer.Start();
    rec.Clear();
    glowing.DrawBuildingsAndUnits(false);
    const int glowBack = rec.IndexOf("effects/poweron_back.png");
    const int sprite = rec.IndexOf("units/aliens/scuttler.png");
    // As with the fire, the back half must really have been found, or the sprite would count as
    // being after it by default.
    ASSERT_GE(glowBack, 0);
    EXPECT_GT(sprite, glowBack);
    EXPECT_GT(rec.IndexOf("effects/poweron_front.png"), sprite);

    f->board.GetSpace(1, 1).SetTerrain(TERRAIN_BUILDING);
    // Two health out of a maximum of three: the batch still covers three bars, since the lost one
    // is drawn as well.
    f->board.GetSpace(1, 1).health = ValueBar(2, 3);
    rec.Clear();
    f->board.GetSpace(1, 1).DrawBuildingsAndUnits(false);
    int batches = 0;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_BATCH) {
            ++batches;
            // For a batch the recorder keeps the vertex count in w: 3 bars x 2 triangles x 3
            // vertices = 18.
            EXPECT_FLOAT_EQ(c.w, 18.0f) << "three bars of two triangles each";
        }
    EXPECT_EQ(batches, 1) << "no outline without a tint";
}

TEST_F(BoardDrawTest, RenderPassesShadowStencilSlideAndLayerOrder)
{
    Board& b = f->board;
    b.Render(0);
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls[0].image, "combat/map_shadow.png");
    // Every layer is one pass over all spaces, the layers in order.
    int lastLayer = 0;
    // lastLayer is the highest layer seen so far. A call from a lower layer after it means that a
    // layer was interrupted and resumed, which clears the flag.
    bool ordered = true;
    int tiles = 0;
    for (const DrawCall& c : rec.calls) {
        if (c.image == Tile("ground_0.png"))
            ++tiles;
        if (c.layer < lastLayer)
            ordered = false;
        lastLayer = std::max(lastLayer, c.layer);
    }
    EXPECT_TRUE(ordered);
    // The board is 8 x 8 and plain road, so 64 tiles means that no space was skipped and none was
    // drawn in two passes.
    EXPECT_EQ(tiles, 64);
    // Column-major order: space (0, 1) is drawn right after (0, 0), before (1, 0).
    std::vector<const DrawCall*> grounds = rec.FindAll(Tile("ground_0.png"));
    Point p01 = b.ToScreen(0, 1);
    // In row-major order the second tile would belong to (1, 0) instead. The -28 is the ground
    // tile's own offset from the corner, as checked in the ground layer test.
    EXPECT_FLOAT_EQ(grounds[1]->sx, static_cast<float>(p01.x - 28));

    // Another width has no shadow; the ending draws through the map stencil.
    rec.Clear();
    // Only the width differs from the first render, so the missing shadow can be put down to it.
    // The width is put back before the ending is drawn.
    b.width = 6;
    b.Render(0);
    EXPECT_EQ(rec.Count("combat/map_shadow.png"), 0);
    b.width = 8;
    rec.Clear();
    // Mode 3 is the ending. It brackets the board with stencil calls: one to write the mask, one
    // to test against it, and one to restore the earlier mode.
    b.Render(3);
    std::vector<DrawCall> stencils;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_STENCIL)
            stencils.push_back(c);
    // Exactly three calls are required before they are indexed. In a recorded stencil call x holds
    // the mode and h the comparison.
    ASSERT_EQ(stencils.size(), 3u);
    EXPECT_FLOAT_EQ(stencils[0].x, STENCIL_WRITE);
    EXPECT_FLOAT_EQ(stencils[0].h, STENCIL_GREATER);
    EXPECT_FLOAT_EQ(stencils[1].x, STENCIL_TEST);
    EXPECT_FLOAT_EQ(stencils[1].h, STENCIL_NOT_EQUAL);
    EXPECT_FLOAT_EQ(stencils[2].x, STENCIL_OFF) << "the mode before the ending is restored";
    EXPECT_EQ(rec.calls[0].image, "combat/map_shadow_final.png");
    EXPECT_EQ(rec.calls[2].image, "main_menus/map_stencil.png");

    // Sliding in: a quarter second into a half-second slide the board is int(H * 1.1) / 2 lower.
    rec.Clear();
    b.slideMode = 1;
    b.slideTracker = AnimTracker(0.5f, true, false);
    // Render first takes off one step of 0.0625 s, which leaves 0.25 s of the 0.5 s slide, exactly
    // half way. Starting at 0.25 would draw the board one step further on than the expected value.
    b.slideTracker.StartReverse(0.25f + 0.0625f);  // the render advances one frame step first
    b.Render(0);
    std::vector<const DrawCall*> slid = rec.FindAll(Tile("ground_0.png"));
    ASSERT_FALSE(slid.empty());
    // The full offset is cut to a whole number before it is halved. For a screen 720 high that is
    // int(792) = 792, so the board stands 396 lower.
    float expected = static_cast<float>(static_cast<int>(static_cast<float>(ScreenSizeY()) * 1.1f)) * 0.5f;
    // The added 1.0 is the ground tile's y offset from its corner. The tolerance of one pixel
    // allows for rounding of the sliding position.
    EXPECT_NEAR(slid[0]->sy, expected + b.ToScreen(0, 0).y + 1.0f, 1.0f);
    // A push without its pop in any of the renders above would leave the depth above zero and
    // shift whatever is drawn next.
    EXPECT_EQ(GetMatrixDepth(), 0);
}

TEST_F(BoardDrawTest, ScaleMovesEverySpaceWhereTheHitTestFindsIt)
{
    Board& b = f->board;
    // The scale is written straight to the board, so the projection, the origin and the hit test
    // below must all follow from that one field.
    for (float s : {1.0f, 2.0f, 3.0f, 4.0f}) {
        b.scale = s;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                Point c = b.SpaceCenter(x, y);
                // A round trip: the centre of a space, turned back into a space, must name the
                // same one for all 64 spaces. An origin that differed between the two directions
                // would show up here as a neighbour.
                EXPECT_EQ(b.ScreenToSpace(c.x, c.y), Point(x, y)) << "scale " << s;
            }
        rec.Clear();
        // The origin has to be the one for the scale just set, because the hit test at the end of
        // the loop compares against it.
        Point o = b.GetOrigin(-1.0f);
        PushMatrix();
        // The translation comes before the scaling, so the origin itself is not multiplied: a
        // board point p lands at o + p * s. The two expectations on sx and sy below are written in
        // that form.
        Translate(static_cast<float>(o.x), static_cast<float>(o.y), 0.0f);
        Scale(s, s, 1.0f);
        b.RenderLayer(0);
        PopMatrix();
        // The ground of (3, 5), drawn 29th in column-major order, covers the point the hit test
        // maps to (3, 5): the middle of its diamond.
        std::vector<const DrawCall*> grounds = rec.FindAll(Tile("ground_0.png"));
        ASSERT_EQ(grounds.size(), 64u);
        // Counted from zero, three whole columns of 8 and then row 5 give index 29. The check on
        // the count above makes the index valid and shows that no tile is missing in front of it.
        const DrawCall* g = grounds[3 * 8 + 5];
        Point corner = b.ToScreen(3, 5);
        EXPECT_FLOAT_EQ(g->sx, o.x + (corner.x - 28) * s);
        EXPECT_FLOAT_EQ(g->sy, o.y + (corner.y + 1) * s);
        // Adding 28 undoes the tile's x offset and leads back to the corner. Adding 20 to the y
        // offset of 1 goes 21 below it, to the middle of the diamond. Both are multiplied by s
        // because sx and sy are already scaled.
        EXPECT_EQ(b.ScreenToSpace(static_cast<int>(g->sx + 28.0f * s), static_cast<int>(g->sy + 20.0f * s)),
                  Point(3, 5))
            << "scale " << s;
    }
}

// The preview layer by kind of mark: the pictures, their places and colours.
TEST_F(BoardDrawTest, PreviewKinds)
{
    // The place is relative to the space's corner and in whole pixels. It is part of the
    // expectation because the same picture moves depending on what is shown beside it.
    struct Expect {
        std::string image;
        int x;
        int y;
    };
    struct Case {
        const char* name;
        std::function<void(Board&)> prepare;
        std::vector<Expect> images;
        std::vector<std::string> absent;
    };
    const Point at(3, 3);
    // The numbers show how the layout shifts: a damage number alone stands at x = -9, but with an
    // icon beside it the number goes to -1 and the icon to its left, at -22 for fire and -20 for
    // healing.
    const Case cases[] = {
        {"a damage number", [at](Board& b) { b.MarkSpaceDamage(SpaceDamage(at, 2)); },
         {{"combat/icons/damage_2.png", -9, 10}}, {}},
        {"a kill shows the skull and no number",
         [at](Board& b) { b.MarkSpaceDamage(SpaceDamage(at, DAMAGE_DEATH)); },
         {{"combat/icons/icon_kill_glow.png", -16, 9}}, {"combat/icons/damage_0.png"}},
        {"fire with damage: the icon moves aside for the number",
         [at](Board& b) {
             SpaceDamage d(at, 1);
             d.iFire = 1;
             b.MarkSpaceDamage(d);
         },
         {{"combat/icons/damage_1.png", -1, 10}, {"combat/icons/icon_fire_glow.png", -22, 9}}, {}},
        {"healing is green with its icon",
         [at](Board& b) { b.MarkSpaceDamage(SpaceDamage(at, -1)); },
         {{"combat/icons/damage_1.png", -1, 10}, {"combat/icons/icon_heal_glow.png", -20, 9}}, {}},
        {"a push off an empty space", [at](Board& b) { b.MarkSpaceDamage(SpaceDamage(at, 0, DIR_UP)); },
         {{"combat/arrow_off_up.png", -28, 1}}, {}},
        {"a projectile line, its first plain mark again on top",
         [at](Board& b) { b.AddSpaceMark(at.x, at.y, 2, 0); },
         {{"combat/projectile_arrow_2.png", -28, 1}, {"combat/projectile_arrow_2.png", -28, 1}}, {}},
        {"a melee mark", [at](Board& b) { b.AddSpaceMarkHigh(at.x, at.y, 2, 1); },
         {{"combat/melee_2.png", -28, 1}}, {}},
    };
    for (const Case& c : cases) {
        f = std::make_unique<BoardFixture>();
        c.prepare(f->board);
        rec.Clear();
        BoardSpace& s = f->board.GetSpace(at);
        // The preview and the front pass are recorded together, so a case states which picture
        // shows and where, without depending on which of the two passes draws it.
        s.DrawPreview();
        s.DrawFront(false);
        std::vector<std::string> drawn = Images();
        for (const Expect& e : c.images) {
            const DrawCall* call = nullptr;
            // The recorded coordinates are cut to whole numbers before the comparison, so a
            // fraction of a pixel makes no difference. A picture at the wrong place counts as not
            // drawn.
            for (const DrawCall& d : rec.calls)
                if (d.image == e.image && static_cast<int>(d.x) == e.x && static_cast<int>(d.y) == e.y)
                    call = &d;
            EXPECT_NE(call, nullptr) << c.name << ": " << e.image << " at " << e.x << "," << e.y;
        }
        for (const std::string& name : c.absent)
            EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name), 0) << c.name << ": " << name;
    }

    // Against units: acid doubles the number in green, an immovable unit guards, a mountain blocks.
    f = std::make_unique<BoardFixture>();
    Pawn* acid = f->Unit(TEAM_ENEMY, at);
    // Acid has to be on the unit before the preview is drawn: the marked 3 is doubled to 6 for
    // display, while the mark itself still carries 3.
    acid->SetAcid(true);
    f->board.MarkSpaceDamage(SpaceDamage(at, 3));
    rec.Clear();
    f->board.GetSpace(at).DrawPreview();
    // The doubled value shows in the name of the picture, so looking for damage_6 checks the sum
    // and the colour checks below apply to that same number.
    const DrawCall* six = rec.Find("combat/icons/damage_6.png");
    ASSERT_NE(six, nullptr);
    EXPECT_FLOAT_EQ(six->colour.g, 1.0f);
    EXPECT_FLOAT_EQ(six->colour.r, 0.0f);
    EXPECT_NE(rec.Find("combat/icons/damage_acid.png"), nullptr);

    f = std::make_unique<BoardFixture>();
    Pawn* rock = f->Unit(TEAM_ENEMY, at);
    // The push is the same as for an ordinary unit. Only this flag changes the arrow to the guard
    // picture.
    rock->bPushable = false;
    f->board.MarkSpaceDamage(SpaceDamage(at, 0, DIR_RIGHT));
    rec.Clear();
    f->board.GetSpace(at).DrawPreview();
    EXPECT_NE(rec.Find("combat/arrow_guard_right.png"), nullptr);

    f = std::make_unique<BoardFixture>();
    f->Unit(TEAM_ENEMY, at);
    // (4, 3) is one step in x from the marked space, which is where a push to the right would move
    // the unit. The blocked arrow depends on that neighbour and not on the unit.
    f->board.GetSpace(4, 3).SetTerrain(TERRAIN_MOUNTAIN);
    f->board.MarkSpaceDamage(SpaceDamage(at, 0, DIR_RIGHT));
    rec.Clear();
    f->board.GetSpace(at).DrawPreview();
    EXPECT_NE(rec.Find("combat/arrow_hit_right.png"), nullptr);

    // A building of 3 bars at 2 health, 1 damage previewed: yellow, yellow, black.
    f = std::make_unique<BoardFixture>();
    BoardSpace& building = f->board.GetSpace(at);
    building.SetTerrain(TERRAIN_BUILDING);
    building.health = ValueBar(2, 3);
    // The previewed damage is set directly on the building and no mark is placed, so DrawGridPower
    // is tested on this value alone.
    building.iBuildingDamagePreview = 1;
    rec.Clear();
    building.DrawGridPower();
    std::vector<const DrawCall*> bars = rec.FindAll("combat/icons/icon_gridpower_glow.png");
    // One icon for each of the three bars of the maximum. The count is asserted first because the
    // colours are then read by index.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_NEAR(bars[0]->colour.b, 50.0f / 255.0f, 1e-5);
    EXPECT_NEAR(bars[1]->colour.b, 50.0f / 255.0f, 1e-5);
    // The third bar lies beyond the current health of 2, so it is black. The first two share the
    // blue value of the yellow.
    EXPECT_FLOAT_EQ(bars[2]->colour.r, 0.0f);
}

TEST_F(BoardDrawTest, OverlayPassIconsAndTurnOrder)
{
    Board& b = f->board;
    // Each of these enemies gets a move and an attack. That second entry is what earns it a turn
    // number, as the single-entry enemy added below shows by having none.
    for (int i = 0; i < 3; ++i) {
        Pawn* enemy = Sample(TEAM_ENEMY, Point(i, 6), "Scuttler");
        enemy->AddSkill(std::make_shared<Skill>(g_ActiveLua, &b, TEAM_ENEMY, "Move"));
        enemy->AddSkill(std::make_shared<Skill>(g_ActiveLua, &b, TEAM_ENEMY, "ScuttlerAtk1"));
    }
    Sample(TEAM_ENEMY, Point(5, 6), "Scuttler");  // one weapon entry only: no number
    // The mech has two entries like the numbered enemies but belongs to the player. It must
    // neither get a number nor use one up.
    Pawn* mech = Sample(TEAM_PLAYER, Point(5, 1), "PunchMech");
    mech->AddSkill(std::make_shared<Skill>(g_ActiveLua, &b, TEAM_PLAYER, "Move"));
    mech->AddSkill(std::make_shared<Skill>(g_ActiveLua, &b, TEAM_PLAYER, "Prime_Ramfist"));
    b.SetTurnOrderStart(2);
    rec.Clear();
    b.RenderTurnOrder();
    // Three numbers starting at 2 give 2, 3 and 4. The exact list also shows that the fourth enemy
    // and the mech are left out.
    EXPECT_EQ(Images(), (std::vector<std::string>{"combat/icons/damage_2.png", "combat/icons/damage_3.png",
                                                  "combat/icons/damage_4.png"}));
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_NEAR(rec.calls[0].colour.g, 50.0f / 255.0f, 1e-5) << "in red";
    Point p = b.ToScreen(0, 6);
    // Here x already contains the space's corner: the turn order is placed in board coordinates,
    // unlike the pictures of a single space, which are relative to it.
    EXPECT_FLOAT_EQ(rec.calls[0].x, static_cast<float>(p.x - 9));

    // The overlay draws the full marks twice (layer 3 and the icon pass), simple marks once.
    b.MarkSpaceDamage(SpaceDamage(Point(6, 6), 1));
    SpaceDamage simple(Point(7, 7), 1);
    simple.bSimpleMark = true;
    b.MarkSpaceDamage(simple);
    // Turn numbers use the same damage_N pictures as the marks, so the start is reset before the
    // overlay's damage numbers are counted.
    b.turnOrderStart = -1;
    rec.Clear();
    b.RenderOverlay();
    Point full = b.ToScreen(6, 6);
    int drawnFull = 0;
    // The simple mark on (7, 7) shows a 1 as well. Comparing the place, not just the name, keeps
    // it out of the count for (6, 6).
    for (const DrawCall& c : rec.calls)
        if (c.image == "combat/icons/damage_1.png" && c.sx == static_cast<float>(full.x - 9))
            ++drawnFull;
    EXPECT_EQ(drawnFull, 2);
}

// A unit sinking into the ground or rising out of it is drawn with the ground, once: after its own
// tile and before the tiles in front of it, which hide what has gone under, and under everything
// standing on the board. Landing, flying off and standing units are drawn with the other units.
TEST_F(BoardDrawTest, SinkingAndRisingUnitsAreDrawnWithTheGround)
{
    // State 1 is with the ground only while its movement runs and moves to the unit layer once it
    // is over. State 2 stays with the ground after it has finished. States 0, 3 and 5 belong to
    // the unit layer.
    const struct {
        int exitState;
        bool running;  // the rise or fall still plays
        bool withGround;
    } cases[] = {{1, true, true},  {2, true, true},  {4, true, true}, {2, false, true},
                 {1, false, false}, {0, true, false}, {3, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        f = std::make_unique<BoardFixture>();
        Pawn* unit = Sample(TEAM_ENEMY, Point(4, 4), "Scuttler");
        // The mech stands on the next space of the same column, which is drawn after the unit's
        // own. Its tile and its sprite are the two things that must cover a unit that has gone
        // under.
        Pawn* front = Sample(TEAM_PLAYER, Point(4, 5), "PunchMech");
        unit->SetExitState(c.exitState);
        // The tracker is set by hand after SetExitState, so these values hold whatever that call
        // starts. A quarter of the duration puts the unit in the middle of its movement.
        unit->exitTracker.time = unit->exitTracker.duration * 0.25f;
        unit->exitTracker.running = c.running;
        rec.Clear();
        f->board.RenderLayer(0);
        f->board.RenderLayer(1);
        std::vector<int> drawn;
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].image == "units/aliens/scuttler.png")
                drawn.push_back(static_cast<int>(i));
        // None would mean that both layers left the unit to the other, and two that both drew it.
        // The check also makes drawn[0] usable below.
        ASSERT_EQ(drawn.size(), 1u) << "exit state " << c.exitState << " running " << c.running
                                    << ": one sprite a frame";
        const DrawCall& sprite = rec.calls[static_cast<size_t>(drawn[0])];
        EXPECT_EQ(sprite.layer, c.withGround ? 0 : 1) << "exit state " << c.exitState;
        // The ground tiles of the unit's own space and of the space in front, by where they land.
        const DrawCall* first = rec.Find(Tile("ground_0.png"));
        ASSERT_NE(first, nullptr);
        const Point origin = f->board.ToScreen(0, 0);
        // Finds the call that drew the ground of space p by comparing its distance from the first
        // tile with the distance between the two corners. The result is -1 when no tile landed
        // there, which the assertions after it catch.
        auto groundOf = [&](const Point& p) {
            Point corner = f->board.ToScreen(p.x, p.y);
            for (size_t i = 0; i < rec.calls.size(); ++i)
                if (rec.calls[i].image == Tile("ground_0.png") &&
                    rec.calls[i].sx - first->sx == static_cast<float>(corner.x - origin.x) &&
                    rec.calls[i].sy - first->sy == static_cast<float>(corner.y - origin.y))
                    return static_cast<int>(i);
            return -1;
        };
        int own = groundOf(Point(4, 4));
        int ahead = groundOf(Point(4, 5));
        ASSERT_GE(own, 0);
        ASSERT_GE(ahead, 0);
        int mech = -1;
        // The sprite is recognised by its folder, because its picture depends on the animation it
        // plays. Outline pictures share the folder and are passed over.
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].image.rfind("units/player/", 0) == 0 && rec.calls[i].image.find("#outline") == std::string::npos)
                mech = static_cast<int>(i);
        ASSERT_GE(mech, 0);
        EXPECT_GT(drawn[0], own) << "exit state " << c.exitState << ": over its own tile";
        if (c.withGround) {
            EXPECT_LT(drawn[0], ahead) << "exit state " << c.exitState << ": the tile in front covers what sank";
            // Both layers are in one recording, so a lower index means drawn earlier and therefore
            // underneath.
            EXPECT_LT(drawn[0], mech) << "exit state " << c.exitState << ": under the unit in front";
        }
        (void)front;
    }
}

// The tile panel shows the space with its unit, never the unit's colour on the space; the unit
// counts as leaving only while the panel is drawn.
TEST_F(BoardDrawTest, TheTilePanelShowsItsUnitAndLeavesItsLeavingFlagAsItWas)
{
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 3), "PunchMech");
    ASSERT_TRUE(mech->HasSpaceColor());
    // The colour is taken before the flag is changed, because a leaving unit has no space colour.
    // It is normalised to match the range of the recorded colours.
    const GL_Color own = mech->GetSpaceColor().Normalize();
    // Both values are tried because drawing the panel changes the flag for a while: code that
    // simply cleared it afterwards would pass for false and fail for true.
    for (bool leaving : {false, true}) {
        mech->bLeaving = leaving;
        rec.Clear();
        f->board.DrawSpaceTile(2, 3);
        int sprites = 0;
        bool coloured = false;
        for (const DrawCall& c : rec.calls) {
            if (c.image.rfind("units/player/", 0) == 0 && c.image.find("#outline") == std::string::npos)
                ++sprites;
            // The three channels are compared with a small tolerance, and alpha is ignored, so the
            // unit's colour would be noticed at any strength.
            if (std::fabs(c.colour.r - own.r) < 1e-4f && std::fabs(c.colour.g - own.g) < 1e-4f &&
                std::fabs(c.colour.b - own.b) < 1e-4f)
                coloured = true;
        }
        EXPECT_EQ(sprites, 1) << "leaving " << leaving << ": the panel shows the unit";
        EXPECT_FALSE(coloured) << "leaving " << leaving << ": nothing in the unit's space colour";
        EXPECT_EQ(rec.Count("combat/square_fadeaway.png"), 1);
        EXPECT_EQ(mech->bLeaving, leaving) << "the flag is as it was before the panel";
        // HasSpaceColor follows the flag, so this confirms through the unit's behaviour that the
        // panel has put it back.
        EXPECT_EQ(mech->HasSpaceColor(), !leaving);
    }
    // On the board the space takes the unit's colour.
    mech->bLeaving = false;
    rec.Clear();
    // The counterpart to the panel: the same unit on the same space, drawn as part of the board,
    // must show the colour. Without this the check above could pass with a colour that is drawn
    // nowhere.
    f->board.GetSpace(2, 3).DrawGround(false);
    bool coloured = false;
    for (const DrawCall& c : rec.calls)
        coloured = coloured || (std::fabs(c.colour.r - own.r) < 1e-4f && std::fabs(c.colour.g - own.g) < 1e-4f);
    EXPECT_TRUE(coloured);
}

// The grid option labels the board's last row with 1 to 8 and its last column with A to H.
TEST_F(BoardDrawTest, TheGridOptionLabelsTheLastRowAndColumn)
{
    // The manager asks GetBoard for what it draws. Overriding it lets DrawGrid work on the
    // fixture's board without a battle being set up.
    struct View : BoardManager {
        Board* shown = nullptr;
        Board* GetBoard() const override { return shown; }
    } view;
    view.shown = &f->board;
    // The option is tried off and then on with the same manager, so the labels must appear through
    // the setting alone.
    for (int grid : {0, 1}) {
        SetSetting("grid", grid);
        rec.Clear();
        view.DrawGrid();
        std::vector<std::string> labels;
        for (const DrawCall& c : rec.calls)
            if (c.image.rfind("ui/overlay/overlay_", 0) == 0)
                labels.push_back(c.image);
        if (grid == 0) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        std::vector<std::string> expected;
        for (int n = 1; n <= 8; ++n)
            expected.push_back("ui/overlay/overlay_" + std::to_string(n) + ".png");
        for (char l = 'A'; l <= 'H'; ++l)
            expected.push_back(std::string("ui/overlay/overlay_") + l + ".png");
        // The order in which the labels are drawn does not matter here, so both lists are sorted.
        // A label drawn twice still makes the lists differ.
        std::sort(labels.begin(), labels.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(labels, expected) << "each label once, every one in the sample art";
        // A picture that cannot be found is recorded as nullResource.png, so a count of zero means
        // that the art exists for everything drawn here.
        EXPECT_EQ(rec.Count("nullResource.png"), 0);
    }
    // The setting outlives the board and the manager of this test, so it is put back before later
    // tests draw.
    SetSetting("grid", 0);
    EXPECT_FALSE(AreBoardCoordinatesShown()) << "the labels belong to the board's drawing only";
}

TEST_F(BoardDrawTest, WeatherFallsSplashesAndStops)
{
    Board& b = f->board;
    // An amount of 3 over the whole 8 x 8 board. The single Render below makes one spawn step, and
    // 2 x 3 drops give the six recorded rectangles.
    b.SetWeather(3, RAIN_NORMAL, Point(0, 0), Point(8, 8), -1.0f);
    rec.Clear();
    b.weather.Render();
    ASSERT_EQ(rec.Size(), 6u) << "one spawn step of 2 x amount drops";
    for (const DrawCall& c : rec.calls) {
        EXPECT_EQ(c.kind, DRAWCALL_RECT);
        EXPECT_FLOAT_EQ(c.w, 1.0f);
        EXPECT_FLOAT_EQ(c.h, 9.0f);
    }
    b.SetWeather(2, RAIN_ACID, Point(2, 2), Point(0, 0), -1.0f);
    // Drops from the earlier rain are still in the slots. Resetting them frees the slots, so that
    // what is counted next belongs to the new weather.
    for (WeatherDrop& d : b.weather.drops)
        d = WeatherDrop();
    // With its tracker stopped, the spawning is due again at the next Render. That gives 2 x 2 = 4
    // drops straight away instead of after the rest of the running interval.
    b.weather.spawnTracker.Stop();
    rec.Clear();
    b.weather.Render();
    ASSERT_EQ(rec.Size(), 4u);
    for (const WeatherDrop& d : b.weather.drops)
        if (!d.IsFree()) {
            // The area begins at x = 2 and has no width, so there is nothing to choose from. The
            // free slots are skipped because they hold no position.
            EXPECT_FLOAT_EQ(d.x, 2.0f) << "an area of width 0 puts every drop on its x";
        }
    // Falling drops land after about 100 / 17 frame units and splash in the normal rain colours.
    for (int i = 0; i < 7; ++i)
        b.weather.Render();
    b.StopWeather();
    rec.Clear();
    b.weather.Render();
    EXPECT_EQ(rec.Size(), 0u) << "stopped weather draws nothing, drops in the air included";
    // The area passed here differs from the values before it, so taking it over would be visible
    // in areaX.
    b.SetWeather(1, -1, Point(5, 5), Point(1, 1), 3.0f);
    EXPECT_EQ(b.weather.areaX, 0) << "type -1 changes nothing";
    b.SetWeather(1, RAIN_SNOW, Point(0, 0), Point(8, 8), 3.0f);
    EXPECT_TRUE(b.weather.snow);
    for (WeatherDrop& d : b.weather.drops)
        d = WeatherDrop();
    b.weather.spawnTracker.Stop();
    rec.Clear();
    b.weather.Render();
    // Again one spawn step: an amount of 1 gives two flakes.
    ASSERT_EQ(rec.Size(), 2u);
    EXPECT_FLOAT_EQ(rec.calls[0].w, 1.75f);
    for (const WeatherDrop& d : b.weather.drops) {
        if (!d.IsFree()) {
            // A flake drifts to one side or the other at the same speed, so only the size of the
            // drift is fixed and its sign is left open.
            EXPECT_FLOAT_EQ(std::fabs(d.drift), 1.0f);
        }
    }
}

// A drop stands where its fractional board point projects, not at the whole pixel below it: at a
// large board scale a slow snow drift would otherwise move in visible jumps.
TEST_F(BoardDrawTest, WeatherDropsStandAtTheirExactProjection)
{
    Board& b = f->board;
    struct Case {
        bool snow;
        float x, y;
    };
    for (const Case& c : {Case{true, 1.3f, 2.1f}, Case{false, 4.45f, 0.7f}}) {
        b.SetWeather(1, c.snow ? RAIN_SNOW : RAIN_NORMAL, Point(0, 0), Point(8, 8), -1.0f);
        b.weather.stopping = true;  // nothing new falls: only the drop below is drawn
        // The slots are emptied so that the one drop filled in by hand below accounts for the
        // single recorded call.
        for (WeatherDrop& d : b.weather.drops)
            d = WeatherDrop();
        // The drop is set up field by field, with a fractional position, instead of being spawned.
        // That makes the place it should be drawn at computable.
        WeatherDrop& d = b.weather.drops[0];
        d.x = c.x;
        d.y = c.y;
        d.height = -40.0f;
        d.alpha = 0.5f;
        d.splash = 0.15f;
        rec.Clear();
        b.weather.Render();
        ASSERT_EQ(rec.Size(), 1u);
        float sx = 0.0f, sy = 0.0f;
        // ToScreenF projects the fractional point without rounding. The whole-pixel projection
        // would be off by more than the tolerance of 0.001 for such positions.
        b.ToScreenF(c.x, c.y, sx, sy);
        EXPECT_NEAR(rec.calls[0].x, sx, 1e-3f) << c.snow;
        // Rain is a rectangle 9 high whose lower end stands on the drop, so its top is 9 further
        // up: with a height of -40 it begins at sy - 49. Snow is drawn from the point itself, at
        // sy - 40.
        EXPECT_NEAR(rec.calls[0].y, sy + d.height - (c.snow ? 0.0f : 9.0f), 1e-3f) << c.snow;
    }
}

TEST_F(BoardDrawTest, UnitsTheirVariantsAndStatuses)
{
    Board& b = f->board;
    Pawn* mech = Sample(TEAM_PLAYER, Point(2, 2), "PunchMech");
    rec.Clear();
    // The first argument asks for the ghost, which is tested at the end. With false the unit is
    // drawn with its current state and effects.
    mech->Render(false, 2);
    EXPECT_EQ(Images(), std::vector<std::string>{"units/player/mech_punch_a.png"}) << "powered: the active loop";

    mech->SetPowered(false);
    rec.Clear();
    mech->Render(false, 2);
    EXPECT_EQ(Images(), std::vector<std::string>{"units/player/mech_punch.png"}) << "no off picture: the body";
    // Power is switched back on so that the water below is the only difference from the first
    // picture.
    mech->SetPowered(true);

    b.GetSpace(2, 2).SetTerrain(TERRAIN_WATER);
    rec.Clear();
    mech->Render(false, 2);
    EXPECT_EQ(Images(), std::vector<std::string>{"units/player/mech_punch_w.png"}) << "a massive mech wades";

    Pawn* scuttler = Sample(TEAM_ENEMY, Point(5, 5), "Scuttler");
    b.GetSpace(5, 5).state.terrain = TERRAIN_WATER;  // laid under it, so that it does not drown
    // Freezing comes after the water is in place, so the unit is sunk and frozen together: the ice
    // must show although the sprite does not.
    scuttler->SetFrozen(true);
    rec.Clear();
    scuttler->Render(false, 2);
    EXPECT_EQ(rec.Count("units/aliens/scuttler.png"), 0) << "a sunk unit is not drawn";
    EXPECT_EQ(rec.Count("effects/iceblock_form.png"), 1) << "its ice still is, forming";
    EXPECT_EQ(scuttler->look.drawRow, 9);

    Pawn* burning = Sample(TEAM_ENEMY, Point(6, 1), "Spitter");
    burning->SetFire(true);
    // Fire and selection are set together because the order between their pictures is what is
    // checked: the outline, then the body, then the fire's copy over it.
    burning->SetSelected(true);
    rec.Clear();
    burning->Render(false, 2);
    std::vector<std::string> drawn = Images();
    // At least four pictures are needed before the first ones are read by index. The colours are
    // taken from rec.calls at the same indices, which relies on these first calls all being
    // pictures.
    ASSERT_GE(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], "units/aliens/spitter.png#outline") << "the selected enemy's outline first";
    EXPECT_NEAR(rec.calls[0].colour.g, 50.0f / 255.0f, 1e-5) << "in red";
    EXPECT_EQ(drawn[1], "units/aliens/spitter.png");
    EXPECT_EQ(drawn[2], "units/aliens/spitter.png") << "the orange fire copy";
    EXPECT_NEAR(rec.calls[2].colour.g, 127.0f / 255.0f, 1e-5);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "effects/unit_fire.png"), 2) << "two fire overlays";

    rec.Clear();
    // The unit is still burning and selected, so a single call shows that a ghost leaves out the
    // outline, the fire copy and the flames.
    burning->Render(true, 2);
    ASSERT_EQ(rec.Size(), 1u) << "a ghost is the sprite alone";
    EXPECT_FLOAT_EQ(rec.calls[0].colour.a, 0.35f);
    EXPECT_EQ(GetMatrixDepth(), 0);
}

TEST_F(BoardDrawTest, MissingPicturesDrawTheNullImage)
{
    Board& b = f->board;
    // Marking a space with an unknown picture is accepted. The missing name only matters when the
    // overlay looks the picture up to draw it.
    b.MarkSpaceImage(Point(2, 2), "combat/icons/not_in_the_archive.png", GL_Color(255.0f, 255.0f, 255.0f, 1.0f));
    rec.Clear();
    b.GetSpace(2, 2).DrawOverlay();
    EXPECT_EQ(Images(), std::vector<std::string>{"nullResource.png"});
}

TEST_F(BoardDrawTest, TipAnimationsLoopTheirTwoSteps)
{
    DamageAnim damage{g_ActiveLua};
    ASSERT_NE(damage.unit, nullptr);
    // The health at the start is kept because the animation changes its unit as it plays, and the
    // second round has to bring this value back.
    const int full = damage.unit->GetHealth();
    damage.Draw(100, 200);
    EXPECT_EQ(damage.GetCurrentStep(), 0);
    EXPECT_EQ(damage.GetSpace(0, 0).markedDamage.iDamage, 1) << "the 1-damage preview shows";
    const DrawCall* ground = rec.Find(Tile("ground_0.png"));
    ASSERT_NE(ground, nullptr);
    // The tile's usual offset of -28 is doubled along with the picture, so it begins 56 to the
    // left of the 100 passed to Draw.
    EXPECT_FLOAT_EQ(ground->sx, 100.0f - 56.0f) << "drawn at double size";
    // Together with the first Draw this makes 25 frames. At the frame step of 0.0625 s that is
    // 1.5625 s, just past the change at 1.5 s.
    for (int frame = 1; frame < 25; ++frame)
        damage.Draw(100, 200);
    EXPECT_EQ(damage.GetCurrentStep(), 1) << "after 1.5 s the hit";
    EXPECT_EQ(damage.unit->GetHealth(), full - 1);
    EXPECT_TRUE(damage.unit->state.health.HasFades()) << "the lost point fades out";
    // Another 25 frames make 50 in all, or 3.125 s, just past the end of the round at 3 s.
    for (int frame = 25; frame < 50; ++frame)
        damage.Draw(100, 200);
    EXPECT_EQ(damage.GetCurrentStep(), 0) << "after 3 s it starts over";
    EXPECT_EQ(damage.unit->GetHealth(), full);
    EXPECT_EQ(GetMatrixDepth(), 0);

    // The pushes stand their unit on (0, 1) from the start; one of them hurts it by its push damage.
    for (int damageShown : {0, 1}) {
        PushAnim push{g_ActiveLua};
        // The push damage is set before the first Draw, so the whole round plays with it. With 0
        // the unit is moved but not hurt.
        push.pushDamage = damageShown;
        ASSERT_NE(push.unit, nullptr);
        EXPECT_EQ(push.unit->GetSpace(), Point(0, 1)) << damageShown;
        // The unit's own position and the space's list of units are two records of the same fact.
        // Both are checked, since a unit placed in only one of them would be drawn or found
        // wrongly.
        EXPECT_EQ(push.GetSpace(0, 1).pawns, std::vector<Pawn*>{push.unit}) << damageShown;
        const int pushed = push.unit->GetHealth();
        for (int frame = 0; frame < 30; ++frame)
            push.Draw(0, 0);
        EXPECT_EQ(push.GetCurrentStep(), 1);
        // Up lowers y by one, so the unit goes from (0, 1) to (0, 0), and the space it left must
        // no longer list it.
        EXPECT_EQ(push.unit->GetSpace(), Point(0, 0)) << "shoved up";
        EXPECT_TRUE(push.GetSpace(0, 1).pawns.empty()) << damageShown;
        EXPECT_EQ(push.unit->GetHealth(), pushed - damageShown);
        // A fade belongs to a lost point of health, so the round without push damage must not show
        // one.
        EXPECT_EQ(push.unit->state.health.HasFades(), damageShown > 0) << "a lost point fades out";
        for (int frame = 30; frame < 50; ++frame)
            push.Draw(0, 0);
        EXPECT_EQ(push.unit->GetSpace(), Point(0, 1)) << damageShown;
        EXPECT_EQ(push.unit->GetHealth(), pushed) << "restored with the next round";
    }
}

TEST_F(BoardDrawTest, TileTooltipsNameTheSpaceInOrder)
{
    // The script function is replaced by one that builds its answer from the key. The tooltips
    // then reveal which keys were asked for, whatever the real texts are. An empty result from
    // RunString means that the script ran.
    ASSERT_EQ(g_ActiveLua.RunString("function GetTileTooltip(key) return { key .. '_title', key .. '_text' } end"), "");
    auto keys = [](const BoardSpace& s) {
        std::vector<std::string> found;
        // Six characters are the length of "_title", so "ground_title" gives back "ground".
        for (const auto& pair : s.GetTileTooltips())
            found.push_back(pair.first.substr(0, pair.first.size() - 6));
        return found;
    };
    // The checks use different spaces, so that the states set for one do not add tooltips to the
    // next.
    Board& b = f->board;
    EXPECT_EQ(keys(b.GetSpace(1, 1)), std::vector<std::string>{"ground"});
    b.GetSpace(1, 2).bEmerging = true;
    EXPECT_EQ(keys(b.GetSpace(1, 2)), std::vector<std::string>{"spawning"});
    b.GetSpace(1, 3).state.cracked = true;
    EXPECT_EQ(keys(b.GetSpace(1, 3)), std::vector<std::string>{"cracked"}) << "the crack takes the primary place";
    BoardSpace& water = b.GetSpace(2, 2);
    water.SetTerrain(TERRAIN_WATER);
    water.state.secret = 2;
    EXPECT_EQ(keys(water), (std::vector<std::string>{"water", "wyr_button"}));
    BoardSpace& busy = b.GetSpace(3, 3);
    busy.state.cracked = true;
    busy.state.spikes = true;
    // The teleporter is the third thing to report on this space, after the crack and the spikes.
    // It is set to show that the list ends after two entries.
    busy.iTeleport = 1;
    EXPECT_EQ(keys(busy), (std::vector<std::string>{"cracked", "spikes"})) << "only the first two pairs";
    BoardSpace& house = b.GetSpace(4, 4);
    house.SetTerrain(TERRAIN_BUILDING);
    house.health = ValueBar(1, 1);
    EXPECT_EQ(keys(house), std::vector<std::string>{"powered"});
}

}  // namespace

namespace {

// A tileset that lacks a picture borrows the grass set's without a line in the log; a picture
// missing from both is named once.
// A hit building loses one floor per point: each collapses where the building sheet draws that
// floor ("building_" max "_" level), from the current tileset's own collapse sheet.
TEST_F(BoardDrawTest, AHitBuildingCollapsesEachLostFloorFromTheTilesetsSheet)
{
    // The image's name has no "img/" in front, while the key it is stored under does. Both forms
    // are needed below: the key to find the sheet and the name to count its draw calls.
    const std::string frostName = "combat/tiles_frost/building_collapse.png";
    auto sheet = std::make_unique<ImageData>(93u, 168, 40);
    sheet->name = frostName;
    ResourceControl::StoreImage("img/" + frostName, std::move(sheet));
    // The pointer is fetched again after storing, because ownership of the sheet has been moved
    // away. It is compared with the image in each animation.
    const ImageData* frostSheet = ResourceControl::FindImage("img/" + frostName);
    struct Case {
        int max, before, damage;
        std::vector<int> levels;  // the floors that collapse, in order
    };
    // Levels count floors from 0 at the bottom. Three standing and hit for 2 leaves one, so floors
    // 1 and 2 fall. Two standing and hit for 5 loses only the two there are, floors 0 and 1.
    const Case cases[] = {
        {3, 3, 2, {1, 2}},
        {3, 2, 5, {0, 1}},
        {2, 2, 1, {1}},
        {1, 1, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.max) + " floors, " + std::to_string(c.before) + " standing, hit for " +
                     std::to_string(c.damage));
        f = std::make_unique<BoardFixture>();
        // The frost set is current only while the hit is applied, since the sheet is chosen at
        // that moment. The grass set is back before the first ASSERT, so a failure cannot leave
        // frost set for other tests.
        SetCurrentTileset("tiles_frost");
        BoardSpace& s = f->board.GetSpace(3, 3);
        s.SetTerrain(TERRAIN_BUILDING);
        s.health = ValueBar(c.before, c.max);
        s.ApplyDamage(SpaceDamage(s.location, c.damage), 0);
        SetCurrentTileset("tiles_grass");
        ASSERT_EQ(s.look.collapseAnims.size(), c.levels.size());
        for (size_t i = 0; i < c.levels.size(); ++i) {
            const Animation& a = s.look.collapseAnims[i];
            EXPECT_EQ(a.GetName(), "BuildingA_Collapse");
            EXPECT_EQ(a.definition.image, frostSheet);
            // The stored sheet is 168 wide, so the frame width has to follow from it and the
            // column count rather than from a fixed number in the definition.
            EXPECT_EQ(a.definition.frameWidth, 168 / a.definition.columnCount) << "sized from the sheet";
            EXPECT_TRUE(IsAnimationRunning(a));
            // The place comes from the script's table of image positions. For a maximum of 3 and
            // level 1 the name asked for is "building_3_1".
            Point at = LuaGetImageLoc(g_ActiveLua, "building_" + std::to_string(c.max) + "_" +
                                                       std::to_string(c.levels[i]));
            float x = 0.0f, y = 0.0f;
            a.GetPosition(x, y);
            EXPECT_EQ(Point(x, y), at) << "floor " << c.levels[i];
        }
        rec.Clear();
        s.DrawBuildingsAndUnits(true);
        // One draw call for each falling floor. The grass set is current again by now, so this
        // also shows that a collapse keeps the sheet it started with.
        EXPECT_EQ(rec.Count(frostName), static_cast<int>(c.levels.size()));
    }
    // The sample content has the animation and the grass set's sheet.
    f = std::make_unique<BoardFixture>();
    BoardSpace& s = f->board.GetSpace(2, 2);
    s.SetTerrain(TERRAIN_BUILDING);
    s.health = ValueBar(2, 2);
    s.ApplyDamage(SpaceDamage(s.location, 1), 0);
    ASSERT_EQ(s.look.collapseAnims.size(), 1u);
    // The same hit without a change of tileset must use the grass set's sheet, which here comes
    // from the sample content instead of being made by the test.
    EXPECT_EQ(s.look.collapseAnims[0].definition.image, ResourceControl::FindImage("img/combat/tiles_grass/building_collapse.png"));
    EXPECT_GT(s.look.collapseAnims[0].definition.frameCount, 1);
}

// A field of acid pools does not pulse in step: each pool starts at a frame of its own, and
// drawing them leaves the game's random sequence where it was.
TEST_F(BoardDrawTest, AcidPoolsStartAtFramesOfTheirOwn)
{
    f = std::make_unique<BoardFixture>();
    std::set<int> frames;
    SeedRandom(1234);
    // The first number after this seed is noted and the seed is set again, so the sequence stands
    // at its beginning. If drawing took a number from it, the final check would get a later one.
    const int first = EngineRand();
    SeedRandom(1234);
    for (int x = 1; x <= 4; ++x) {
        BoardSpace& s = f->board.GetSpace(x, 2);
        s.SetTerrain(TERRAIN_ROAD);
        s.state.acid = true;
        s.DrawGround(true);
        // Drawing the ground is what sets up the acid animation, so its name and its starting
        // frame are read only afterwards.
        ASSERT_EQ(s.look.animAcidTile.GetName(), "AcidTile");
        frames.insert(s.look.animAcidTile.currentFrame);
    }
    // Two different frames among the four pools are enough. Pools may share a frame by chance, so
    // four distinct ones are not demanded.
    EXPECT_GT(frames.size(), 1u);
    EXPECT_EQ(EngineRand(), first);
}

// A breaking mountain collapses from the current tileset's own sheet, as the rubble it leaves does.
TEST_F(BoardDrawTest, ABreakingMountainCollapsesFromTheTilesetsSheet)
{
    const std::string frostName = "combat/tiles_frost/mountain_explode.png";
    auto sheet = std::make_unique<ImageData>(94u, 56 * 13, 70);
    sheet->name = frostName;
    ResourceControl::StoreImage("img/" + frostName, std::move(sheet));
    for (const char* tileset : {"tiles_frost", "tiles_grass"}) {
        SCOPED_TRACE(tileset);
        f = std::make_unique<BoardFixture>();
        SetCurrentTileset(tileset);
        BoardSpace& s = f->board.GetSpace(3, 3);
        s.SetTerrain(TERRAIN_MOUNTAIN);
        // One point of two is left, so the single damage breaks the mountain at once and leaves
        // rubble.
        s.health = ValueBar(1, 2);
        s.ApplyDamage(SpaceDamage(s.location, 1), 0);
        // As with the buildings, the tileset is put back right after the hit, and the sheet
        // checked below must be the one chosen during it.
        SetCurrentTileset("tiles_grass");
        EXPECT_EQ(s.GetTerrain(), TERRAIN_RUBBLE);
        EXPECT_EQ(s.look.animMountainCollapse.definition.image,
                  ResourceControl::FindImage(std::string("img/combat/") + tileset + "/mountain_explode.png"));
    }
}

TEST_F(BoardDrawTest, ASetWithoutAPictureBorrowsTheGrassSetsQuietly)
{
    // One picture exists only in the grass set and one only in the frost set. The requests below
    // are all made for the frost set, so they cover borrowing, the set's own picture and neither.
    ResourceControl::StoreImage("img/combat/tiles_grass/grass_only.png", std::make_unique<ImageData>(91u, 4, 4));
    ResourceControl::StoreImage("img/combat/tiles_frost/own.png", std::make_unique<ImageData>(92u, 4, 4));
    test_support::LogCapture logged;
    ImageData* borrowed = GetTilesetImage("grass_only.png", "tiles_frost");
    ImageData* own = GetTilesetImage("own.png", "tiles_frost");
    ImageData* missing = GetTilesetImage("nowhere.png", "tiles_frost");
    const std::string log = logged.Take();
    EXPECT_EQ(borrowed, ResourceControl::FindImage("img/combat/tiles_grass/grass_only.png"));
    EXPECT_EQ(own, ResourceControl::FindImage("img/combat/tiles_frost/own.png"));
    EXPECT_EQ(missing, ResourceControl::GetNullImage());
    // The whole log is compared. The one line names the grass path for the missing picture, and
    // the borrowed one leaves no trace.
    EXPECT_EQ(log, "Image not found: combat/tiles_grass/nowhere.png\n");
}

// The buildings' sheet follows the same rule: a set without one (the final island's) draws its
// buildings' bars from the grass set's sheet, not from the null image.
TEST_F(BoardDrawTest, BuildingsOfASetWithoutASheetBorrowTheGrassSetsSheet)
{
    BoardSpace::LoadTileset("tiles_frost");
    BoardSpace& house = f->board.GetSpace(1, 1);
    house.SetTerrain(TERRAIN_BUILDING);
    house.health = ValueBar(2, 3);
    rec.Clear();
    // The capture begins after the tileset is loaded and the building is set up, so it covers the
    // drawing alone.
    test_support::LogCapture logged;
    house.DrawBuildingsAndUnits(false);
    const std::string log = logged.Take();
    EXPECT_EQ(log.find("Image not found"), std::string::npos) << log;
    int batches = 0;
    // 18 vertices are three bars of two triangles, as in the building and unit layer test.
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_BATCH && c.w == 18.0f)
            ++batches;
    EXPECT_GE(batches, 1) << "the three bars are drawn from the borrowed sheet";
}

// A building's speech bubble is read at the size the interface's texts are: the box and its
// letters stand one screen pixel to a unit at every board zoom and window size (the box was drawn
// at half size on a battle board at zoom 1 in a 1280 x 720 window, its pixel font losing the top
// of its T), and the box holds every letter it draws.
TEST_F(BoardDrawTest, ASpeechBubbleHoldsItsTextAtScreenSizeAtAnyZoomAndWindow)
{
    // The size and the aspect ratio are set together, and ComputeRenderSize then derives the rest
    // from them, so it has to come last.
    auto window = [](int w, int h) {
        g_WindowWidth = w;
        g_WindowHeight = h;
        g_WindowAspect = static_cast<float>(w) / static_cast<float>(h);
        ComputeRenderSize(false);
    };
    // The window and the zoom are put back however the test ends: the tests after it share them.
    struct Restore {
        Board& board;
        float scale;
        int w, h;
        float aspect;
        ~Restore()
        {
            board.scale = scale;
            g_WindowWidth = w;
            g_WindowHeight = h;
            g_WindowAspect = aspect;
            ComputeRenderSize(false);
        }
    } restore{f->board, f->board.scale, g_WindowWidth, g_WindowHeight, g_WindowAspect};
    const std::string line = "The mechs are down! We're not alone!";
    // The text is measured once, outside the loop, with a wrapping width of 150. The box is
    // compared with this same size for every window and zoom, so a box that scaled with either
    // would fail.
    const TextSize measured = GetTextSize(FontControl::GetFont(FONT_BOLD), 150, FONT_BOLD, line);
    ASSERT_GT(measured.y, 0.0f);
    Board& b = f->board;
    // In these rows the position of a letter is x and the row is y, so the B is the building at
    // (2, 1) used below.
    f->Lay({"...", "..B"});
    BoardSpace& house = b.GetSpace(2, 1);
    // Texts are recorded only when asked for. The test needs their calls to find the line and its
    // bounds.
    rec.texts = true;
    struct Window {
        int w, h;
    };
    for (const Window& win : {Window{1024, 720}, Window{1280, 720}, Window{1920, 1080}})
        for (float zoom : {1.0f, 2.0f, 3.0f}) {
            SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h) + " zoom " + std::to_string(zoom));
            window(win.w, win.h);
            b.scale = zoom;
            house.StartPopEvent(line, 0.0f);
            // The tracker is set to the same time in every round, so that each combination draws
            // the same moment of the bubble.
            house.look.popTextTracker.Start(1.75f);
            rec.Clear();
            b.RenderOverlay();
            int text = -1;
            for (size_t i = 0; i < rec.calls.size() && text < 0; ++i)
                if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == line)
                    text = static_cast<int>(i);
            ASSERT_GE(text, 0);
            const DrawCall* box = nullptr;
            // The box is drawn before its text, so the nearest outline going back from the text is
            // the one that belongs to it.
            for (int i = text - 1; i >= 0 && !box; --i)
                if (rec.calls[static_cast<size_t>(i)].kind == DRAWCALL_OUTLINE)
                    box = &rec.calls[static_cast<size_t>(i)];
            ASSERT_NE(box, nullptr);
            const DrawCall& t = rec.calls[static_cast<size_t>(text)];
            // ex - sx is the width on the screen, after the matrix. It has to equal the measured
            // width plus 15 with no factor for the zoom, and the height likewise with 10 added.
            EXPECT_NEAR(box->ex - box->sx, static_cast<float>(static_cast<int>(measured.x) + 15), 0.01f);
            EXPECT_NEAR(box->ey - box->sy, static_cast<float>(static_cast<int>(measured.y) + 10), 0.01f);
            // bx and by are the corner of the text's bounds, and w and h their size. The four
            // checks keep the text inside the box on each side, which the size of the box alone
            // would not show.
            EXPECT_GE(t.bx, box->sx);
            EXPECT_LE(t.bx + t.w, box->ex);
            EXPECT_GE(t.by, box->sy);
            EXPECT_LE(t.by + t.h, box->ey);
        }
}

}  // namespace
