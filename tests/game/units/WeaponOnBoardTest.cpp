// The test content's weapons on the real board: the scripts see the board, the preview marks its
// spaces, and firing through the unit's weapon list changes exactly what the preview showed.
#include <functional>
#include <memory>

#include "WeaponTestSupport.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/view/EffectPreview.h"
#include "game/units/Skill.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

// Joins the loaded test scripts with a real board, `f`. gtest builds a new fixture for each test,
// so state carries over between the rows of a test's case table but not between tests.
class WeaponOnBoardTest : public WeaponScriptTest {
protected:
    void SetUp() override
    {
        // The base starts the script environment, which has to be running before SetBoard can be
        // called in it.
        WeaponScriptTest::SetUp();
        // A fixed step keeps timed movement independent of how fast the test machine runs.
        g_fFrameDelta = 1.0f;
        g_ActiveLua.CallFunction<void>("SetBoard", &f.board);
    }
    void TearDown() override
    {
        // The scripts let go of the board while their environment is still open and `f` still
        // exists, since members are destroyed after TearDown. The cast gives the argument the same
        // Board* type as in SetUp.
        g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
        WeaponScriptTest::TearDown();
    }

    // Runs the board's effect queue and flying animations until it is idle.
    void Settle() { f.Settle(2000); }

    // The order of the two AddSkill calls matters: Move takes index 0 and the weapon index 1,
    // which is the index the tests pass to ArmWeapon, UseWeapon and GetSkill.
    Pawn* Armed(int team, const Point& p, const char* type, const char* weapon)
    {
        Pawn* unit = f.Unit(team, p, type);
        unit->AddSkill(std::make_shared<Skill>(g_ActiveLua, &f.board, team, "Move"));
        unit->AddSkill(std::make_shared<Skill>(g_ActiveLua, &f.board, team, weapon));
        return unit;
    }

    BoardFixture f;
};

// The expected results are read from the preview's own marks before firing, so the table needs no
// damage figures and the test holds if a weapon's numbers change.
TEST_F(WeaponOnBoardTest, FiringChangesWhatThePreviewShowed)
{
    struct Case {
        const char* weapon;
        Point mech;
        Point target;
        std::vector<Point> enemies;
        Point hit;  // the space the preview marks with damage
    };
    // The lobber row has a second enemy at (3, 3), beside the aimed space (2, 3), so the edge of
    // the blast is compared as well as its centre.
    const Case cases[] = {
        {"Prime_Ramfist", {3, 3}, {3, 2}, {{3, 2}}, {3, 2}},
        // The bolt stops at the first unit in its way, short of the aimed space.
        {"Ranged_Railbolt", {1, 6}, {1, 1}, {{1, 3}}, {1, 3}},
        {"Science_Lobber", {2, 6}, {2, 3}, {{2, 3}, {3, 3}}, {2, 3}},
    };
    for (const Case& c : cases) {
        f.board.ResetBoard();
        f.units.clear();
        Pawn* mech = Armed(TEAM_PLAYER, c.mech, "PunchMech", c.weapon);
        std::vector<Pawn*> enemies;
        for (const Point& p : c.enemies)
            enemies.push_back(f.Unit(TEAM_ENEMY, p, "Scuttler"));

        ASSERT_TRUE(mech->ArmWeapon(1)) << c.weapon;
        // The target has to be in place before MarkArmedWeapon, because the marks are worked out
        // for it.
        mech->SetTarget(c.target);
        mech->MarkArmedWeapon();
        // Marking may move the target. The bolt fired from (1, 6) at (1, 1) meets the enemy at (1,
        // 3), and that space becomes the target; the other two weapons keep the aimed one. The
        // std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(mech->GetTarget(), c.weapon == std::string("Ranged_Railbolt") ? c.hit : c.target) << c.weapon;

        // What the preview promised for every enemy: its damage and where its push takes it.
        std::vector<int> health;
        std::vector<Point> place;
        for (Pawn* enemy : enemies) {
            SpaceDamage mark = f.board.GetSpace(enemy->GetSpace()).GetMarkedDamage();
            // A mark of 2 damage on a unit with 3 health, for example, promises 1.
            health.push_back(enemy->GetHealth() - mark.GetDamage());
            Point to = enemy->GetSpace();
            // A push value outside the four directions means the unit stays where it is.
            if (mark.iPush >= DIR_UP && mark.iPush <= DIR_LEFT) {
                // Indexed by direction in the order up, right, down, left, with y growing
                // downwards: an enemy at (3, 2) marked with an upward push is expected at (3, 1).
                static const Point kDirs[4] = {Point(0, -1), Point(1, 0), Point(0, 1), Point(-1, 0)};
                // A push over the board's edge leaves the expected place unchanged.
                if (f.board.IsValid(to + kDirs[mark.iPush]))
                    to += kDirs[mark.iPush];
            }
            place.push_back(to);
        }
        // Without this check, a preview that marked nothing and a shot that did nothing would
        // agree and pass.
        EXPECT_GT(f.board.GetSpace(c.hit).GetMarkedDamage().iDamage, 0) << c.weapon;

        // The -1 index and the (-1, -1) space name no weapon or target, so the armed weapon fires
        // at the target set above.
        EXPECT_EQ(mech->UseWeapon(-1, Point(-1, -1)), USE_FIRED) << c.weapon;
        // Damage and pushes play out through the board's queue, so health and places are final
        // only once it is idle.
        Settle();
        for (size_t i = 0; i < enemies.size(); ++i) {
            EXPECT_EQ(enemies[i]->GetHealth(), health[i]) << c.weapon << " enemy " << i;
            EXPECT_EQ(enemies[i]->GetSpace(), place[i]) << c.weapon << " enemy " << i;
        }
        EXPECT_EQ(mech->GetHealth(), 3) << c.weapon;
    }
    EXPECT_EQ(GetLastLuaError(), "");
}

// The preview cases the weapon tests check against a recording double, here marking the real
// board: damage marks, arrows and shot lines, arcs, target colours, threats and move paths reach
// the spaces that the drawing reads.
TEST_F(WeaponOnBoardTest, ThePreviewMarksTheRealBoardsSpaces)
{
    struct SpaceCode {
        Point p;
        int value;
        int kind;
    };
    struct Case {
        const char* name;
        const char* id;
        int team;
        Point origin;
        Point target;
        bool queuedStyle;
        bool friendlyOnTarget;
        std::vector<Point> damageMarks;
        std::vector<SpaceCode> spaceMarks;
        int arcs;
    };
    // With no unit in its way, the bolt from (1, 1) runs past the aimed (1, 3) to the edge: damage
    // is marked at (1, 7) and the line covers (1, 2) to (1, 6).
    const Case cases[] = {
        {"a player's punch has no arrow", "Prime_Ramfist", TEAM_PLAYER, {3, 3}, {3, 2}, false, false, {{3, 2}}, {}, 0},
        {"an enemy's standing claw points from the enemy into its target", "ScuttlerAtk1", TEAM_ENEMY, {4, 4},
         {4, 5}, true, false, {{4, 5}}, {{{4, 4}, 102, 1}}, 0},
        {"a claw at a friendly unit is a friendly hit", "ScuttlerAtk1", TEAM_ENEMY, {4, 4}, {3, 4}, true, true,
         {{3, 4}}, {{{4, 4}, 103, 2}}, 0},
        {"a bolt down a column lines the spaces in between", "Ranged_Railbolt", TEAM_PLAYER, {1, 1}, {1, 3}, false,
         false, {{1, 7}}, {{{1, 2}, 2, 0}, {{1, 3}, 2, 0}, {{1, 4}, 2, 0}, {{1, 5}, 2, 0}, {{1, 6}, 2, 0}}, 0},
        {"a shell arcs and its blast marks five spaces", "Science_Lobber", TEAM_PLAYER, {2, 2}, {2, 5}, false, false,
         {{2, 5}, {2, 4}, {3, 5}, {2, 6}, {1, 5}}, {}, 1},
    };
    for (const Case& c : cases) {
        f.board.ResetBoard();
        f.units.clear();
        f.board.arcPreviews.clear();
        if (c.friendlyOnTarget)
            f.Unit(TEAM_PLAYER, c.target, "PunchMech");
        // The weapon has no owner here. Its effect comes from the origin and target given, so no
        // unit needs to stand on the origin.
        Skill weapon(g_ActiveLua, &f.board, c.team, c.id);
        ASSERT_TRUE(weapon.CalculateEffect(c.origin, c.target)) << c.name;
        weapon.MarkEffect(c.queuedStyle, c.queuedStyle);
        // The whole board is scanned, so a stray mark on an unlisted space fails as surely as a
        // missing one.
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                const BoardSpace& s = f.board.GetSpace(x, y);
                bool expected = false;
                for (const Point& p : c.damageMarks)
                    expected = expected || p == Point(x, y);
                // A space counts as marked when its stored damage names that same space as its
                // location.
                EXPECT_EQ(s.markedDamage.loc == Point(x, y), expected) << c.name << " at " << x << "," << y;
                if (expected) {
                    EXPECT_EQ(s.markedDamage.bSimpleMark, c.queuedStyle) << c.name;
                }
                // Whole lists are compared, so an unlisted space must have no marks and a listed
                // one no extra or repeated marks.
                std::vector<int> values, kinds;
                for (const SpaceCode& m : c.spaceMarks)
                    if (m.p == Point(x, y)) {
                        values.push_back(m.value);
                        kinds.push_back(m.kind);
                    }
                EXPECT_EQ(s.markValues, values) << c.name << " at " << x << "," << y;
                EXPECT_EQ(s.markKinds, kinds) << c.name << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(static_cast<int>(f.board.arcPreviews.size()), c.arcs) << c.name;
    }

    // The target area of an armed weapon colours its spaces; a hovered queued threat flashes.
    f.board.ResetBoard();
    f.units.clear();
    Pawn* mech = Armed(TEAM_PLAYER, Point(3, 3), "PunchMech", "Prime_Ramfist");
    ASSERT_TRUE(mech->ArmWeapon(1));
    mech->MarkArmedWeapon();
    // A space counts as coloured when the blue of its first mark colour differs from 255.
    int coloured = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            coloured += f.board.GetSpace(x, y).markColors[0].b != 255.0f ? 1 : 0;
    EXPECT_GT(coloured, 0) << "the punch's reach is coloured";

    // A move path marks its pieces on the spaces.
    f.board.ResetBoard();
    f.units.clear();
    f.Unit(TEAM_ENEMY, Point(3, 3), "Scuttler");
    SkillEffect moving;
    moving.iTeam = TEAM_ENEMY;
    moving.piOrigin = Point(3, 3);
    moving.AddMove(PointList{Point(3, 3), Point(3, 4), Point(3, 5)}, FULL_DELAY);
    MarkSkillEffect(moving, &f.board, false, true);
    ASSERT_EQ(f.board.GetSpace(3, 4).markedPath.size(), 1u);
    // This point holds two directions, not a position: seen from (3, 4), the path's neighbours (3,
    // 3) and (3, 5) lie up and down.
    EXPECT_EQ(f.board.GetSpace(3, 4).markedPath[0].point, Point(DIR_UP, DIR_DOWN));
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(WeaponOnBoardTest, AQueuedClawFollowsItsPushedOwner)
{
    Pawn* mech = f.Unit(TEAM_PLAYER, Point(4, 5), "PunchMech");
    mech->SetMech();
    Pawn* scuttler = Armed(TEAM_ENEMY, Point(4, 4), "Scuttler", "ScuttlerAtk1");
    // For this enemy weapon USE_FIRED means the shot was accepted and queued; the claw strikes
    // later, in FireQueuedShot.
    ASSERT_EQ(scuttler->UseWeapon(1, Point(4, 5)), USE_FIRED);
    ASSERT_TRUE(scuttler->HasQueuedShot());
    EXPECT_TRUE(scuttler->IsQueuedTarget(Point(4, 5)));

    // Shoved one space right: the claw now reaches past the mech.
    f.board.DamageSpace(SpaceDamage(Point(4, 4), 0, DIR_RIGHT));
    Settle();
    ASSERT_EQ(scuttler->GetSpace(), Point(5, 4));
    // The shot keeps its offset from the owner: (4, 5) lay one below (4, 4), so from (5, 4) it
    // becomes (5, 5).
    EXPECT_EQ(scuttler->piQueuedShot, Point(5, 5));
    scuttler->FireQueuedShot();
    Settle();
    EXPECT_EQ(mech->GetHealth(), 3) << "the claw struck the empty space beside the mech";
    EXPECT_FALSE(scuttler->HasQueuedShot());
}

// However its owner comes to a new space, the queued shot is recomputed from where the owner now
// stands: the weapon's script is never asked about the old space and the moved target together.
TEST_F(WeaponOnBoardTest, AQueuedShotIsRecomputedFromItsOwnersNewSpace)
{
    struct Case {
        const char* name;
        std::function<void(Pawn*)> move;
        Point to;
    };
    const Case cases[] = {
        {"a walk step", [](Pawn* u) { u->StepTo(4, 3); }, {4, 3}},
        {"a leap", [](Pawn* u) { u->Leap(PointList{Point(4, 4), Point(2, 2)}, true, ""); }, {2, 2}},
        {"a charge", [](Pawn* u) { u->Charge(PointList{Point(4, 4), Point(1, 4)}, true, ""); }, {1, 4}},
        {"a push", [](Pawn* u) { u->CompletePush(DIR_LEFT); }, {3, 4}},
        {"a teleport",
         [](Pawn* u) {
             u->SetRift(6, 2);
             // The teleport takes effect during later updates, so frames run until the unit has
             // moved. The limit of 600 turns a teleport that fails to happen into a failed check
             // below, not an endless loop.
             for (int frame = 0; frame < 600 && u->GetSpace() == Point(4, 4); ++frame)
                 u->Update();
         },
         {6, 2}},
        {"its space relinked",
         [](Pawn* u) {
             // A temporary space lists the unit and is given a new location, which carries the
             // unit along. The list is emptied before the temporary goes out of scope.
             BoardSpace relinked{g_ActiveLua};
             relinked.pawns.push_back(u);
             relinked.SetLocation(5, 1);
             relinked.pawns.clear();
         },
         {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.board.ResetBoard();
        f.units.clear();
        Pawn* scuttler = Armed(TEAM_ENEMY, Point(4, 4), "Scuttler", "ScuttlerAtk1");
        ASSERT_EQ(scuttler->UseWeapon(1, Point(4, 5)), USE_FIRED);
        std::shared_ptr<Skill> claw = scuttler->GetSkill(1);

        c.move(scuttler);
        ASSERT_EQ(scuttler->GetSpace(), c.to);
        // The claw was aimed one space below its owner, so a teleport to (6, 2) should aim it at
        // (6, 3).
        const Point aim = c.to + Point(0, 1);
        EXPECT_EQ(scuttler->piQueuedShot, aim);
        EXPECT_EQ(claw->GetOrigin(), c.to) << "the effect is built from the owner's new space";
        EXPECT_EQ(claw->GetTarget(), aim);
        const DamageList& queued = claw->GetEffect().q_effect;
        // The empty check comes first because back() on an empty list is undefined.
        EXPECT_TRUE(!queued.empty() && queued.back().loc == aim) << "the claw strikes the moved target";
    }
}

TEST_F(WeaponOnBoardTest, UnitTypePropertiesReadEveryFrameAreCached)
{
    Pawn* scuttler = f.Unit(TEAM_ENEMY, Point(2, 2), "Scuttler");
    // Counting starts after the unit is made, so script calls made while creating it are left out.
    ResetWeaponScriptCalls();
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_FALSE(f.board.HasTempUnits());
        EXPECT_FALSE(scuttler->IsArmored());
    }
    // Two properties over ten frames would take 20 script calls without the cache.
    EXPECT_EQ(GetWeaponScriptCalls(), 2) << "each property asked once";
}

}  // namespace
