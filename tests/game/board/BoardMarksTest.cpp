// The marks of the real board: previews, scripts and the combat screen mark spaces through the
// board, which routes each mark to the space it names (the spare space off the board).
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "game/board/GameEvents.h"

namespace {

// Each mark is written through a board call and read back from the space it names. One board
// serves the whole test, so each group uses spaces the others leave alone, except where a second
// write to the same space is the point.
TEST(BoardMarksTest, ColoursSpaceMarksAndFlagsLandOnTheirSpace)
{
    BoardFixture f;
    Board& b = f.board;
    const GL_Color red(255.0f, 0.0f, 0.0f, 1.0f);
    const GL_Color blue(0.0f, 0.0f, 255.0f, 1.0f);
    b.MarkSpaceColor(Point(2, 3), red);
    b.MarkSpaceSimpleColor(Point(2, 3), GL_Color(1.0f, 2.0f, 3.0f, 1.0f));
    // Full colours stack: red goes into slot 0 first, then blue takes slot 0 and pushes red to
    // slot 1. The simple colour marked in between has slot 2 to itself, so it must survive the
    // shift.
    b.MarkSpaceColor(Point(2, 3), blue);
    const BoardSpace& s = b.GetSpace(2, 3);
    EXPECT_FLOAT_EQ(s.markColors[0].b, 255.0f) << "the second colour is in front";
    EXPECT_FLOAT_EQ(s.markColors[1].r, 255.0f) << "the first moved back";
    EXPECT_FLOAT_EQ(s.markColors[2].g, 2.0f) << "the simple colour touches neither";

    // Values and kinds are parallel lists, so both must grow together. The plain call stores 2 as
    // it is with kind 1; the high call stores 3 as 103, that is 3 + 100, with kind 0.
    b.AddSpaceMark(4, 4, 2, 1);
    b.AddSpaceMarkHigh(4, 4, 3, 0);
    EXPECT_EQ(b.GetSpace(4, 4).markValues, (std::vector<int>{2, 103}));
    EXPECT_EQ(b.GetSpace(4, 4).markKinds, (std::vector<int>{1, 0}));
    EXPECT_TRUE(b.GetSpace(4, 4).bDamageMarked) << "a kind-0 mark marks the space as damaged";
    b.AddSpaceMark(5, 5, 1, 2);
    EXPECT_FALSE(b.GetSpace(5, 5).bDamageMarked);

    b.SetSpaceMarked(1, 1);
    EXPECT_TRUE(b.GetSpace(1, 1).drawFlags[DRAWFLAG_MARKED]);
    b.MarkFlashing(Point(1, 2), true);
    EXPECT_TRUE(b.GetSpace(1, 2).bFlashing);
    b.MarkSpaceDesc(Point(3, 3), "smoke", true);
    EXPECT_TRUE(b.GetSpace(3, 3).bHasDescription);
    b.MarkSpaceDesc(Point(3, 3), "fire");
    EXPECT_EQ(b.GetSpace(3, 3).sDescription, "fire");
    EXPECT_FALSE(b.GetSpace(3, 3).bHasDescription) << "the two-argument form clears the warning";
    EXPECT_EQ(b.GetMarkDescription(3, 3, 0), b.GetSpace(3, 3).GetMarkDescription(0));
    b.MarkSpaceImage(Point(6, 6), "combat/icons/icon_fire_glow.png", red);
    EXPECT_EQ(b.GetMarkImage(6, 6), "combat/icons/icon_fire_glow.png");
    b.SetTerrainIcon(Point(6, 6), "lava");
    EXPECT_EQ(b.GetSpace(6, 6).sTerrainIcon, "lava");

    // A damage mark off the board is dropped; on the board it reaches its space.
    b.MarkSpaceDamage(SpaceDamage(Point(9, 2), 2));
    b.MarkSpaceDamage(SpaceDamage(Point(0, 2), 2));
    EXPECT_EQ(b.GetSpace(0, 2).markedDamage.iDamage, 2);

    // An unknown zone name must be ignored. The red mark made after the blue one would show up in
    // slot 0 of (1, 6) if the lookup fell back to another zone.
    b.zones["deploy"] = PointList{Point(0, 6), Point(1, 6)};
    b.MarkZone("deploy", blue);
    b.MarkZone("no such zone", red);
    EXPECT_FLOAT_EQ(b.GetSpace(1, 6).markColors[0].b, 255.0f);
    EXPECT_FLOAT_EQ(b.GetSpace(1, 6).markColors[0].r, 0.0f);

    b.cursorSpace = Point(5, 1);
    EXPECT_TRUE(b.IsCursorSpace(5, 1));
    // Swapped coordinates catch a comparison that mixes up x and y.
    EXPECT_FALSE(b.IsCursorSpace(1, 5));

    // Threat marks flash the space, except while the editor's automated mode runs.
    b.MarkThreatened(2, 2);
    EXPECT_TRUE(b.GetSpace(2, 2).look.threatFlash.running);
    b.automatedMode = true;
    b.MarkThreatened(2, 5);
    EXPECT_FALSE(b.GetSpace(2, 5).look.threatFlash.running);
}

// MarkPath leaves one piece on each space of the path and, when a unit really would travel it, one
// preview move from the first point to the last. The table varies the conditions that decide about
// the move.
TEST(BoardMarksTest, PathsBecomePiecesAndAPreviewMove)
{
    struct Case {
        const char* name;
        bool unitOnStart;
        bool threat;
        bool enemyPhase;
        int kind;
        int expectedKind;
        size_t moves;
    };
    const Case cases[] = {
        {"a unit's path moves it for the other previews", true, false, false, 0, 0, 1},
        {"a path without its unit is gray and moves nothing", false, false, false, 1, 2, 0},
        {"a threat path moves nothing", true, true, false, 1, 1, 0},
        {"in the enemy phase nothing moves", true, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BoardFixture f;
        // Game events are global, so the reset keeps the enemy phase of one case out of the next.
        // The update comes before MarkPath so that an event added here has been taken in when the
        // path is marked.
        ResetGameEvents();
        if (c.enemyPhase)
            AddGameEvent(EVENT_ENEMY_PHASE);
        UpdateGameEvents();
        if (c.unitOnStart)
            f.Unit(TEAM_ENEMY, Point(2, 2));
        f.board.MarkPath(PointList{Point(2, 2), Point(2, 3), Point(3, 3)}, c.threat, c.kind);
        const std::vector<PathMark>& start = f.board.GetSpace(2, 2).markedPath;
        const std::vector<PathMark>& middle = f.board.GetSpace(2, 3).markedPath;
        const std::vector<PathMark>& end = f.board.GetSpace(3, 3).markedPath;
        ASSERT_EQ(start.size(), 1u) << c.name;
        ASSERT_EQ(middle.size(), 1u) << c.name;
        ASSERT_EQ(end.size(), 1u) << c.name;
        // The point of a piece is a pair of directions, not a position: x is the side the path
        // comes from, y the side it leaves by. For (2, 3) the previous space (2, 2) lies up and
        // the next one (3, 3) right, which gives (DIR_UP, DIR_RIGHT).
        EXPECT_EQ(start[0].point, Point(DIR_NONE, DIR_DOWN)) << c.name;
        EXPECT_EQ(middle[0].point, Point(DIR_UP, DIR_RIGHT)) << c.name;
        EXPECT_EQ(end[0].point, Point(DIR_LEFT, DIR_NONE)) << c.name;
        EXPECT_EQ(end[0].flag, c.threat) << c.name;
        // The kind passed in comes back unchanged except when no unit stands on the start: then 1
        // turns into 2. The threat case also passes 1, but has its unit and keeps 1.
        EXPECT_EQ(middle[0].value, c.expectedKind) << c.name;
        // This has to be an ASSERT, because the block below indexes the first move.
        ASSERT_EQ(f.board.previewMoves.size(), c.moves) << c.name;
        if (c.moves) {
            EXPECT_EQ(f.board.previewMoves[0].from, Point(2, 2));
            EXPECT_EQ(f.board.previewMoves[0].to, Point(3, 3));
        }
    }
    // A one-point path has neither entry nor exit and moves nothing.
    BoardFixture f;
    f.Unit(TEAM_ENEMY, Point(4, 4));
    f.board.MarkPath(PointList{Point(4, 4)}, false, 0);
    ASSERT_EQ(f.board.GetSpace(4, 4).markedPath.size(), 1u);
    EXPECT_EQ(f.board.GetSpace(4, 4).markedPath[0].point, Point(DIR_NONE, DIR_NONE));
    EXPECT_TRUE(f.board.previewMoves.empty());
}

TEST(BoardMarksTest, HoverAndSelection)
{
    BoardFixture f;
    Board& b = f.board;
    EXPECT_TRUE(b.GetSpace(3, 3).bHovered) << "every space starts hovered";
    Pawn* unit = f.Unit(TEAM_ENEMY, Point(3, 3));
    EXPECT_EQ(b.SetHoveredSpace(3, 3), unit);
    // Since all spaces start hovered, a count of one over the whole board proves that the call
    // cleared the other 63 and did not just set its own flag.
    int hovered = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            hovered += b.GetSpace(x, y).bHovered ? 1 : 0;
    EXPECT_EQ(hovered, 1);
    EXPECT_EQ(b.SetHoveredSpace(4, 4), nullptr) << "an empty space";
    EXPECT_EQ(b.SetHoveredSpace(-1, -1), nullptr);
    EXPECT_FALSE(b.GetSpace(4, 4).bHovered) << "off the board nothing stays hovered";

    b.SelectSpace(2, 2);
    EXPECT_TRUE(b.GetSpace(2, 2).IsSelected());
    // Selecting a space also flags the facing edge of its neighbours: (2, 3) lies below (2, 2) and
    // gets its upper edge, (3, 2) lies to the right and gets its left one.
    EXPECT_TRUE(b.GetSpace(2, 3).selectEdges[DIR_UP]);
    EXPECT_TRUE(b.GetSpace(3, 2).selectEdges[DIR_LEFT]);
    // The corner has no neighbour below or to the right, so selecting it must cope with edges that
    // fall outside the board.
    b.SelectSpace(7, 7);
    EXPECT_TRUE(b.GetSpace(7, 7).IsSelected());
    EXPECT_FALSE(b.GetSpace(7, 6).selectEdges[DIR_UP]) << "the edge flags of (7, 7) land off the board";
}

}  // namespace
