/*
 * Checks the damage records and the effect that collects them, without a board or a script
 * environment. A SpaceDamage describes one hit, shot, move or script line; a SkillEffect keeps
 * such records in two lists, an immediate one and a queued one, each read by its own getter. The
 * builders append finished records, sometimes more than one per call, so the later tests depend on
 * the order of calls: a position read back counts everything appended before it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "game/board/SkillEffect.h"
#include "game/board/SpaceDamage.h"
#include "support/LogCapture.h"

TEST(SkillEffectTest, SpaceDamageConstructorsKeepEveryOtherDefault)
{
    struct Case {
        const char* name;
        SpaceDamage d;
        Point loc;
        int damage;
        int push;
    };
    const Case cases[] = {
        {"()", SpaceDamage(), Point(-1, -1), 0, 4},
        {"(int)", SpaceDamage(3), Point(-1, -1), 3, 4},
        {"(Point)", SpaceDamage(Point(2, 3)), Point(2, 3), 0, 4},
        {"(Point, int)", SpaceDamage(Point(2, 3), 1), Point(2, 3), 1, 4},
        {"(Point, int, int)", SpaceDamage(Point(2, 3), DAMAGE_DEATH, 1), Point(2, 3), 1000, 1},
    };
    // The expected record starts from the default constructor and changes four fields, so
    // whole-record equality shows that a constructor touched nothing else. A wrong default would
    // be shared by both sides, which is why the defaults are also compared with literal values.
    for (const Case& c : cases) {
        SpaceDamage expected;
        expected.loc = c.loc;
        expected.iDamage = c.damage;
        expected.iPush = c.push;
        EXPECT_TRUE(c.d == expected) << c.name;
        EXPECT_EQ(c.d.iTerrain, 10) << c.name;
        EXPECT_EQ(c.d.iPawnTeam, 2) << c.name;
        EXPECT_EQ(c.d.iSourceTeam, 2) << c.name;
        EXPECT_EQ(c.d.iAnimFlags, 2) << c.name;
        EXPECT_EQ(c.d.iDamageKind, 3) << c.name;
        EXPECT_EQ(c.d.piProjectileOrigin, Point(-1, -1)) << c.name;
        EXPECT_EQ(c.d.piGrappleSource, Point(-1, -1)) << c.name;
        EXPECT_EQ(c.d.fDelay, 0.0f) << c.name;
    }
    SpaceDamage strike(Point(0, 4), "plane.png", PROJECTILE_AIRSTRIKE);
    EXPECT_EQ(strike.fDelay, -2.0f);
    EXPECT_EQ(strike.iDamage, 0);
    EXPECT_EQ(SpaceDamage(DAMAGE_ZERO).GetDamage(), 0);
    // A record without a move answers (-1, 1), not the (-1, -1) of an unset location.
    EXPECT_EQ(SpaceDamage().MoveStart(), Point(-1, 1));
}

TEST(SkillEffectTest, CopiesAreIndependentOfTheirSource)
{
    SkillEffect source;
    for (int i = 0; i < 3; ++i)
        source.AddDamage(SpaceDamage(Point(i, i), i));
    source.AddQueuedDamage(SpaceDamage(1));
    source.AddQueuedDamage(SpaceDamage(2));
    SkillEffect copy = source;
    EXPECT_TRUE(copy == source);
    // Positions count from one, so entry 2 is the one built with i = 1 and damage 1; the source
    // must still show that 1 after the copy gets 9.
    copy.GetDamage(2).iDamage = 9;
    copy.q_effect.push_back(SpaceDamage());
    EXPECT_EQ(source.GetDamage(2).iDamage, 1);
    EXPECT_EQ(source.GetQueuedCount(), 2);
    EXPECT_TRUE(SkillEffect().piOrigin.IsNone());
    EXPECT_EQ(SkillEffect().iOwner, -1);
    EXPECT_EQ(SkillEffect().iTeam, 2);
}

TEST(SkillEffectTest, PositionsAreCountedFromOneAndChecked)
{
    SkillEffect se;
    se.AddDamage(SpaceDamage(1));
    EXPECT_EQ(se.GetDamage(1).iDamage, 1);
    // With one immediate entry, 0 and -1 lie below the range and 2 just past it; the queued list
    // is empty, so all three miss there too.
    for (int bad : {0, 2, -1}) {
        test_support::LogCapture logged;
        EXPECT_THROW(se.GetDamage(bad), std::out_of_range) << bad;
        EXPECT_THROW(se.GetQueuedDamage(bad), std::out_of_range) << bad;
        EXPECT_NE(logged.Take().find("Error: list position"), std::string::npos);
    }
}

TEST(SkillEffectTest, BuildersAppendPreparedEntries)
{
    SpaceDamage hit(Point(3, 3), 2);
    PointList line{Point(1, 1), Point(1, 4)};

    SkillEffect se;
    se.AddProjectile(hit, "effects/shot_laser_beam", 0.5f);
    se.AddProjectile(Point(1, 3), hit, "effects/shot_cannon", 0.25f);
    se.AddQueuedProjectile(hit, "effects/laser_x", 0.5f);
    ASSERT_EQ(se.GetDamageCount(), 2);
    EXPECT_EQ(se.GetDamage(1).iProjectileType, PROJECTILE_LASER);
    // The 0.5 passed in is not kept by the immediate laser, while the queued laser keeps it and
    // the shot keeps its 0.25.
    EXPECT_EQ(se.GetDamage(1).fDelay, 0.0f);
    EXPECT_EQ(se.GetDamage(2).iProjectileType, PROJECTILE_SHOT);
    EXPECT_EQ(se.GetDamage(2).piProjectileOrigin, Point(1, 3));
    EXPECT_EQ(se.GetDamage(2).fDelay, 0.25f);
    EXPECT_EQ(se.GetQueuedDamage(1).iProjectileType, PROJECTILE_LASER);
    EXPECT_EQ(se.GetQueuedDamage(1).fDelay, 0.5f);
    EXPECT_EQ(hit.iProjectileType, 0) << "the given record stays unchanged";

    SkillEffect strike;
    strike.AddAirstrike(Point(5, 2), "plane");
    ASSERT_EQ(strike.GetDamageCount(), 2);
    // The plane's record sits at x 0 in the target's row, so a strike on (5, 2) gives (0, 2); a
    // hidden record with a delay of 1 follows.
    EXPECT_EQ(strike.GetDamage(1).loc, Point(0, 2));
    EXPECT_EQ(strike.GetDamage(1).iProjectileType, PROJECTILE_AIRSTRIKE);
    EXPECT_EQ(strike.GetDamage(2).fDelay, 1.0f);
    EXPECT_TRUE(strike.GetDamage(2).bHide);

    SkillEffect lines;
    lines.AddBoardShake(1.0f);
    lines.AddBounce(Point(2, 3), -3);
    lines.AddVoice("Mech_Webbed", 0);
    lines.AddBurst(Point(1, 2), "Emitter_Dust", 3);
    // Script text is compared exactly, including six decimals for a float and the spaces inside
    // Point( 2, 3 ).
    EXPECT_EQ(lines.GetDamage(1).sScript, "Board:StartShake(1.000000)");
    EXPECT_EQ(lines.GetDamage(2).sScript, "Board:Bounce(Point( 2, 3 ),-3)");
    EXPECT_EQ(lines.GetDamage(3).sScript, "PrepareVoiceEvent(\"Mech_Webbed\",0)");
    EXPECT_EQ(lines.GetDamage(4).sScript, "Board:AddBurst(Point( 1, 2 ),\"Emitter_Dust\",3)");

    SkillEffect moves;
    // A path of one point is no move: nothing is appended, and AddMove also reports false.
    EXPECT_FALSE(moves.AddMove(PointList{Point(1, 1)}, 0.0f));
    moves.AddCharge(PointList{Point(1, 1)}, 0.0f);
    EXPECT_EQ(moves.GetDamageCount(), 0);
    moves.AddLeap(line, 0.0f);
    // The leap puts an image mark before the move itself, so the move is entry 2.
    ASSERT_EQ(moves.GetDamageCount(), 2);
    EXPECT_EQ(moves.GetDamage(1).sImageMark, "advanced/combat/throw_2.png");
    EXPECT_EQ(moves.GetDamage(2).iMoveType, MOVE_LEAP);
    EXPECT_TRUE(moves.GetDamage(2).IsMovement());
    EXPECT_EQ(moves.GetDamage(2).MoveStart(), Point(1, 1));
    EXPECT_EQ(moves.GetDamage(2).MoveEnd(), Point(1, 4));
    moves.AddMelee(Point(2, 2), hit);
    EXPECT_EQ(moves.GetDamage(3).iMoveType, MOVE_MELEE);
    EXPECT_EQ(moves.GetDamage(3).fDelay, -1.0f);
    // Melee has a move type of its own but does not count as movement.
    EXPECT_FALSE(moves.GetDamage(3).IsMovement());
    moves.AddTeleport(Point(0, 0), Point(5, 5), 0.0f);
    // The teleport adds three records to the three present: the move is entry 4, and entry 6 lies
    // on the destination.
    EXPECT_EQ(moves.GetDamageCount(), 6);
    EXPECT_EQ(moves.GetDamage(4).iMoveType, MOVE_TELEPORT);
    EXPECT_EQ(moves.GetDamage(6).loc, Point(5, 5));
}
