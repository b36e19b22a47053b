/*
 * Checks which marks an effect leaves on a recording board and which preview events it raises.
 * Real weapons are aimed with CalculateEffect and then drawn with MarkEffect, while hand-built
 * effects go straight to MarkSkillEffect. The board gathers damage marks, space marks, arcs, paths
 * and moves until it is cleared or replaced, so each check starts from an empty one. Expected
 * lists are compared in order, not as sets.
 */
#include "game/view/EffectPreview.h"

#include <memory>

#include "WeaponTestSupport.h"
#include "game/units/Skill.h"

namespace {

class EffectPreviewTest : public WeaponScriptTest {
protected:
    // The events the preview raised, as the next frame reads them.
    std::vector<int> RaisedEvents()
    {
        // Raised events become readable only after this update, so the helper must run after the
        // marking and not before it.
        UpdateGameEvents();
        std::vector<int> raised;
        // The order of this list fixes the order of the result: 11 is the shown event, followed by
        // 78 for a player's effect or 79 for an enemy's.
        for (int id : {EVENT_PREVIEW_SHOWN, EVENT_PREVIEW_PLAYER_EFFECT, EVENT_PREVIEW_ENEMY_EFFECT})
            if (GameEventFired(id))
                raised.push_back(id);
        return raised;
    }

    TestBoard board;
};

// The marks of real weapons of the test content, aimed and then previewed the way the weapon list does it.
TEST_F(EffectPreviewTest, WeaponsMarkWhatTheyWouldDo)
{
    struct Case {
        const char* name;
        const char* id;
        int team;
        Point origin;
        Point target;
        // Passed as both arguments of MarkEffect; the cases that set it expect simple damage marks
        // and no events.
        bool queuedStyle;
        // Puts a player's mech on the target before the effect is calculated, which turns the last
        // number of the arrow mark from 1 into 2.
        bool friendlyOnTarget;
        std::vector<Point> damageMarks;
        std::vector<SpaceMark> spaceMarks;  // arrows (code + 100) and shot-line pieces
        int arcs;
        std::vector<int> events;
    };
    // Arrow codes are 100 plus a direction: 0 is y-1, 2 is y+1 and 3 is x-1, so a claw from (4,4)
    // to (3,4) gives 103. The bolt's target only sets its direction: aimed at (1,3), it hits (1,7)
    // and lines (1,2) to (1,6). Between neighbours along x, the border mark sits on the space with
    // the higher x, which is the origin (1,1) when firing left and the target (7,1) when firing
    // right. The blast lists its centre first, then y-1, x+1, y+1 and x-1.
    const Case cases[] = {
        {"a player's punch has no arrow", "Prime_Ramfist", TEAM_PLAYER, {3, 3}, {3, 2}, false, false,
         {{3, 2}}, {}, 0, {11, 78}},
        {"an enemy's standing claw points from the enemy into its target", "ScuttlerAtk1", TEAM_ENEMY, {4, 4},
         {4, 5}, true, false, {{4, 5}}, {{{4, 4}, 102, 1}}, 0, {}},
        {"a claw at a friendly unit is a friendly hit", "ScuttlerAtk1", TEAM_ENEMY, {4, 4}, {3, 4}, true, true,
         {{3, 4}}, {{{4, 4}, 103, 2}}, 0, {}},
        {"a live enemy preview raises the enemy event", "ScuttlerAtk1", TEAM_ENEMY, {4, 4}, {4, 3}, false, false,
         {{4, 3}}, {{{4, 4}, 100, 1}}, 0, {11, 79}},
        {"a bolt down a column lines the spaces in between", "Ranged_Railbolt", TEAM_PLAYER, {1, 1}, {1, 3}, false,
         false, {{1, 7}}, {{{1, 2}, 2, 0}, {{1, 3}, 2, 0}, {{1, 4}, 2, 0}, {{1, 5}, 2, 0}, {{1, 6}, 2, 0}}, 0,
         {11, 78}},
        {"a bolt into the left neighbour marks the border on its own space", "Ranged_Railbolt", TEAM_PLAYER, {1, 1},
         {0, 1}, false, false, {{0, 1}}, {{{1, 1}, 6, 0}}, 0, {11, 78}},
        {"a bolt into the right neighbour marks the border on the target", "Ranged_Railbolt", TEAM_PLAYER, {6, 1},
         {7, 1}, false, false, {{7, 1}}, {{{7, 1}, 6, 0}}, 0, {11, 78}},
        {"a shell arcs and its blast marks five spaces", "Science_Lobber", TEAM_PLAYER, {2, 2}, {2, 5}, false, false,
         {{2, 5}, {2, 4}, {3, 5}, {2, 6}, {1, 5}}, {}, 1, {11, 78}},
        {"a standing glob arcs in the queued style", "SpitterAtk1", TEAM_ENEMY, {4, 4}, {4, 1}, true, false,
         {{4, 1}}, {}, 1, {}},
    };
    for (const Case& c : cases) {
        // Marks and events from the case before would otherwise count towards this one. The events
        // are reset and then updated, so the readable state starts empty too.
        board = TestBoard();
        ResetGameEvents();
        UpdateGameEvents();
        if (c.friendlyOnTarget)
            board.units[c.target] = TestUnit{1, TEAM_PLAYER, false, "PunchMech"};
        Skill weapon(g_ActiveLua, &board, c.team, c.id);
        // The effect has to be calculated first, since MarkEffect takes no origin or target of its
        // own.
        ASSERT_TRUE(weapon.CalculateEffect(c.origin, c.target)) << c.name;
        weapon.MarkEffect(c.queuedStyle, c.queuedStyle);

        std::vector<Point> marked;
        for (const SpaceDamage& d : board.damageMarks) {
            marked.push_back(d.loc);
            EXPECT_EQ(d.bSimpleMark, c.queuedStyle) << c.name;
        }
        EXPECT_EQ(marked, c.damageMarks) << c.name;
        EXPECT_EQ(board.spaceMarks, c.spaceMarks) << c.name;
        // An arc count that differs ends the test here, before the arcs are looked at one by one.
        ASSERT_EQ(static_cast<int>(board.arcs.size()), c.arcs) << c.name;
        for (const ArcMark& arc : board.arcs) {
            EXPECT_EQ(arc.from, c.origin) << c.name;
            EXPECT_EQ(arc.to, c.target) << c.name;
            EXPECT_FLOAT_EQ(arc.colour.b, 50.0f) << c.name;
            EXPECT_EQ(arc.style, c.queuedStyle ? MARK_QUEUED : MARK_LIVE) << c.name;
        }
        EXPECT_EQ(RaisedEvents(), c.events) << c.name;
    }
}

TEST_F(EffectPreviewTest, ChoosingTheListHiddenStepsAndMovement)
{
    // An effect without immediate steps shows its queued list, also without showQueued.
    SkillEffect queuedOnly;
    // The arrow code follows from origin and target: (2,2) to (2,3) is y+1, direction 2, hence
    // 102.
    queuedOnly.iTeam = TEAM_ENEMY;
    queuedOnly.piOrigin = Point(2, 2);
    queuedOnly.AddQueuedDamage(SpaceDamage(Point(2, 3), 2));
    MarkSkillEffect(queuedOnly, &board, false, false);
    ASSERT_EQ(board.damageMarks.size(), 1u);
    EXPECT_EQ(board.damageMarks[0].loc, Point(2, 3));
    EXPECT_EQ(board.spaceMarks, (std::vector<SpaceMark>{{{2, 2}, 102, 1}})) << "a plain adjacent strike";

    // A hidden step leaves no mark; a step that hides its path keeps its space mark only.
    board.ClearMarks();
    SkillEffect hidden;
    hidden.iTeam = TEAM_PLAYER;
    hidden.piOrigin = Point(1, 1);
    // The delay has no space to mark, so the single damage mark expected below belongs to the
    // shell.
    hidden.AddDelay(0.5f);
    SpaceDamage shell(Point(1, 4), 1);
    shell.bHidePath = true;
    hidden.AddArtillery(Point(1, 1), shell, "shell", PROJ_DELAY);
    MarkSkillEffect(hidden, &board, false, false);
    ASSERT_EQ(board.damageMarks.size(), 1u);
    EXPECT_EQ(board.damageMarks[0].loc, Point(1, 4));
    EXPECT_TRUE(board.arcs.empty());

    // A move gets its path; a leap its arc and landing; plain steps of a moving effect no arrows.
    board.ClearMarks();
    SkillEffect moving;
    moving.iTeam = TEAM_ENEMY;
    moving.piOrigin = Point(3, 3);
    // The three kinds of step land in different lists: the move in paths with all its points, the
    // leap in moves as a start and end pair plus one arc, and the plain damage in no arrow.
    moving.AddMove(PointList{Point(3, 3), Point(3, 4), Point(3, 5)}, FULL_DELAY);
    moving.AddLeap(PointList{Point(3, 5), Point(5, 5)}, FULL_DELAY);
    moving.AddDamage(SpaceDamage(Point(3, 2), 1));
    MarkSkillEffect(moving, &board, false, true);
    ASSERT_EQ(board.paths.size(), 1u);
    EXPECT_EQ(std::get<0>(board.paths[0]), (PointList{Point(3, 3), Point(3, 4), Point(3, 5)}));
    EXPECT_TRUE(std::get<1>(board.paths[0]));
    EXPECT_EQ(board.moves, (std::vector<std::pair<Point, Point>>{{Point(3, 5), Point(5, 5)}}));
    ASSERT_EQ(board.arcs.size(), 1u);
    EXPECT_FLOAT_EQ(board.arcs[0].colour.g, 255.0f) << "the leap arc is green";
    for (const SpaceMark& m : board.spaceMarks)
        EXPECT_LT(m.code, 100) << "no arrow for a moving effect's plain step";

    // The diagonal strikes of the star family.
    board.ClearMarks();
    SkillEffect star;
    star.iTeam = TEAM_ENEMY;
    // The skill's name is set because these strikes are diagonal: from (3,3), the target (2,2)
    // gives code 105 and (4,4) gives 107, outside the 100 to 103 of the straight directions.
    star.sSkill = "StarfishAtk1";
    star.piOrigin = Point(3, 3);
    star.AddQueuedDamage(SpaceDamage(Point(2, 2), 1));
    star.AddQueuedDamage(SpaceDamage(Point(4, 4), 1));
    MarkSkillEffect(star, &board, true, true);
    EXPECT_EQ(board.spaceMarks, (std::vector<SpaceMark>{{{3, 3}, 105, 1}, {{3, 3}, 107, 1}}));

    // The live preview of an empty effect only says that a preview is shown.
    ResetGameEvents();
    MarkSkillEffect(SkillEffect(), &board, false, false);
    EXPECT_EQ(RaisedEvents(), std::vector<int>{EVENT_PREVIEW_SHOWN});
    // The star effect has steps to draw, so this call would reach for the board if a null one were
    // not handled first.
    MarkSkillEffect(star, nullptr, false, false);  // no board, nothing happens
}

}  // namespace
