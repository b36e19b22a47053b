/*
 * Checks the grid behind a board: how points map to spaces, to neighbour links and to screen
 * pixels, and what the board answers once a point lies outside the grid. Lookups off the grid lead
 * to one spare space owned by the board, and a writable lookup puts that space back to its fresh
 * state before handing it out. Several checks therefore depend on the order in which the spare
 * space is written, inspected and looked up again. The remaining tests cover clearing and
 * resizing, the drop-in and fade bounces, placing a secret, and shaking the board with and without
 * a listener.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <type_traits>

#include "engine/core/Screen.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "tests/game/board/BoardTestSupport.h"
#include "support/LogCapture.h"

// A space owns animations and emitters: a copy would share them, so it is only ever moved.
static_assert(!std::is_copy_constructible<BoardSpace>::value, "spaces are not copied");
static_assert(!std::is_copy_assignable<BoardSpace>::value, "spaces are not copied");
// Copying is deleted, so a growing container has to move its elements. A move that threw halfway
// would leave some spaces in the old storage and some in the new.
static_assert(std::is_nothrow_move_constructible<BoardSpace>::value, "the grid moves spaces when it grows");

TEST(BoardGridTest, OffBoardPointsShareOneSpareSpace)
{
    BoardFixture f;
    // Both names end up referring to the same object, so a reference to an off-board space must
    // not be kept across another off-board lookup.
    BoardSpace& left = f.board.GetSpace(-1, 0);
    BoardSpace& right = f.board.GetSpace(8, 0);
    EXPECT_EQ(&left, &right);
    EXPECT_EQ(&left, &f.board.offBoardSpace);
    // Written through the reference already held, with no new lookup, so the mountain really is in
    // the spare space when the loops below look for a leak into the grid.
    left.SetTerrain(TERRAIN_MOUNTAIN);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(f.board.GetSpace(x, y).GetTerrain(), TERRAIN_ROAD);
    EXPECT_FALSE(f.board.IsPawnSpace(Point(-1, 0)));
    EXPECT_EQ(f.board.GetPawnTeam(Point(-3, -3)), 2);
    // The mountain written off the board is not read back, by either form of access.
    EXPECT_EQ(f.board.GetTerrain(Point(-1, 0)), TERRAIN_ROAD);
    // This lookup renews the spare space, so it reads as road even though the mountain was put
    // there through another off-board point.
    EXPECT_EQ(f.board.GetSpace(9, 9).GetTerrain(), TERRAIN_ROAD);
    EXPECT_EQ(&f.board.GetSpace(9, 9), &f.board.offBoardSpace);
}

// What a freshly built space answers, field by field that a write off the board could touch.
static void ExpectEmptySpace(const BoardSpace& s, const std::string& label)
{
    // Terrain and health are compared with a newly built space instead of literals, so the check
    // still holds if those defaults change.
    const BoardSpace fresh{g_ActiveLua, 0};
    EXPECT_EQ(s.GetTerrain(), fresh.GetTerrain()) << label;
    EXPECT_EQ(s.state.secret, 0) << label;
    EXPECT_EQ(s.state.pod, 0) << label;
    EXPECT_TRUE(s.state.item.empty()) << label;
    EXPECT_FALSE(s.IsFire()) << label;
    EXPECT_FALSE(s.IsSmoke()) << label;
    EXPECT_FALSE(s.IsAcid()) << label;
    EXPECT_FALSE(s.IsCracked()) << label;
    EXPECT_FALSE(s.bFrozen) << label;
    EXPECT_EQ(s.iShield, 0) << label;
    EXPECT_FALSE(s.bLava) << label;
    EXPECT_EQ(s.health.GetValue(), fresh.health.GetValue()) << label;
    EXPECT_EQ(s.health.GetMax(), fresh.health.GetMax()) << label;
    EXPECT_TRUE(s.pawns.empty()) << label;
    EXPECT_FALSE(s.look.flashTimer.running) << label;
    EXPECT_TRUE(s.look.emitters.empty()) << label;
    // The spare space reports (-1, -1) whichever off-board point was asked for, so its location
    // cannot tell the caller which point that was.
    EXPECT_EQ(s.location, Point(-1, -1)) << label;
}

TEST(BoardGridTest, WritesOffTheBoardAreNeverReadBack)
{
    struct Case {
        const char* name;
        std::function<void(Board&)> write;
    };
    const Point off(-1, 2);
    // The secret case names no point: a board of plain road has no candidate, so PlaceSecret
    // itself ends up writing to (-1, -1).
    const Case cases[] = {
        {"terrain", [&](Board& b) { b.SetTerrain(off, TERRAIN_MOUNTAIN); }},
        {"building", [&](Board& b) { b.SetTerrain(off, TERRAIN_BUILDING); }},
        {"secret", [](Board& b) { b.PlaceSecret(); }},
        {"fire", [&](Board& b) { b.GetSpace(off).SetFire(true); }},
        {"smoke", [&](Board& b) { b.SetSmoke(off, true, true); }},
        {"acid", [&](Board& b) { b.SetAcid(off, true); }},
        {"ice", [&](Board& b) { b.SetFrozen(off, true); }},
        {"shield", [&](Board& b) { b.AddShield(off); }},
        {"item", [&](Board& b) { b.SetItem(off, "Item_Mine"); }},
        {"ping", [&](Board& b) { b.Ping(off, GL_Color(255.0f, 0.0f, 0.0f, 1.0f)); }},
        {"damage", [&](Board& b) {
             b.GetSpace(off).SetTerrain(TERRAIN_MOUNTAIN);
             b.GetSpace(off).ApplyDamage(SpaceDamage(off, 1), 0);
         }},
        {"lava", [&](Board& b) { b.SetLava(off, true); }},
    };
    for (const Case& c : cases) {
        // A new board for each case ties a failure to the one write named in its message.
        BoardFixture f;
        c.write(f.board);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                ASSERT_EQ(f.board.GetSpace(x, y).GetTerrain(), TERRAIN_ROAD) << c.name;
        // The const reference selects the read-only lookup, which must hide the write by itself.
        // It has to be checked before the writable lookup, because that one renews the spare space
        // and would wipe the evidence.
        const Board& readOnly = f.board;
        ExpectEmptySpace(readOnly.GetSpace(off), std::string(c.name) + " read-only");
        ExpectEmptySpace(readOnly.GetSpace(8, 0), std::string(c.name) + " read-only elsewhere");
        ExpectEmptySpace(f.board.GetSpace(off), std::string(c.name) + " writable");
        EXPECT_FALSE(f.board.IsTerrain(Point(20, 20), TERRAIN_MOUNTAIN)) << c.name;
        EXPECT_EQ(f.board.GetHealth(off), BoardSpace(g_ActiveLua, 0).health.GetValue()) << c.name;
    }

    // Renewing the spare space takes nothing from the random sequence of a seeded battle.
    BoardFixture f;
    // Dirties the spare space before the seed is set, so the lookups below have something to renew
    // and nothing this write does can affect the compared state.
    f.board.GetSpace(-1, 0).SetTerrain(TERRAIN_MOUNTAIN);
    SeedRandom(1234);
    const uint32_t seeded = GetRandomState();
    f.board.GetSpace(-1, 0);
    f.board.GetSpace(5, -3);
    EXPECT_EQ(GetRandomState(), seeded);
}

TEST(BoardGridTest, NeighboursAreLinkedAfterSizing)
{
    struct Case {
        int w, h;
        Point p;
        bool up, right, down, left;
    };
    // Up is y - 1 and down is y + 1. The 6 by 10 boards catch swapped width and height: (2, 9) is
    // on the last row and lacks only its lower neighbour, while (5, 0) is in the last column of
    // the first row and lacks up and right.
    const Case cases[] = {
        {8, 8, Point(0, 0), false, true, true, false},
        {8, 8, Point(7, 7), true, false, false, true},
        {8, 8, Point(3, 4), true, true, true, true},
        {6, 10, Point(2, 5), true, true, true, true},
        {6, 10, Point(2, 9), true, true, false, true},
        {6, 10, Point(5, 0), false, false, true, true},
    };
    for (const Case& c : cases) {
        BoardFixture f(c.w, c.h);
        BoardSpace& s = f.board.GetSpace(c.p);
        EXPECT_EQ(s.location, c.p);
        // The order up, right, down, left must match the indices of neighbours and DIR_VECTORS,
        // since one counter walks all three arrays.
        const bool expected[4] = {c.up, c.right, c.down, c.left};
        for (int d = 0; d < 4; ++d) {
            BoardSpace* n = s.neighbours[d];
            EXPECT_EQ(n != nullptr, expected[d]) << c.w << "x" << c.h << " " << c.p.GetString() << " dir " << d;
            if (n) {
                // Compares addresses, not contents: a link must point into the present grid, and
                // spaces move when the grid's storage is replaced.
                EXPECT_EQ(n, &f.board.GetSpace(c.p + DIR_VECTORS[d]));
            }
        }
    }
}

TEST(BoardGridTest, ClearingLeavesAnEmptyBoardThatAnswersOffBoard)
{
    BoardFixture f;
    Pawn* mech = f.Mech(Point(2, 2));
    f.board.ClearBoard();
    EXPECT_EQ(f.board.GetSize(), Point(0, 0));
    EXPECT_FALSE(f.board.IsValid(0, 0));
    EXPECT_EQ(&f.board.GetSpace(0, 0), &f.board.offBoardSpace);
    EXPECT_TRUE(f.board.pawns.empty());
    // The unit outlives the clearing, so its pointer back to the board has to be dropped.
    EXPECT_EQ(mech->board, nullptr);
    EXPECT_TRUE(f.board.GetReachable(Point(0, 0), 3, PATH_GROUND).empty());
    EXPECT_EQ(f.board.blockedSpawns.size(), 64u);
    // A size that the grid does not have is never trusted.
    f.board.width = 8;
    // Sets the size fields without building any spaces, so IsValid has to consult the grid itself
    // and not just width and height.
    f.board.height = 8;
    EXPECT_FALSE(f.board.IsValid(3, 3));
    EXPECT_EQ(f.board.GetTerrain(Point(3, 3)), TERRAIN_ROAD);
    // ResetBoard builds the spaces from the width and height already set, which is why (3, 3)
    // becomes valid here.
    f.board.ResetBoard();
    EXPECT_TRUE(f.board.IsValid(3, 3));
    EXPECT_EQ(f.board.GetSize(), Point(8, 8));
}

TEST(BoardGridTest, ProjectionAndHitTest)
{
    Board board{g_ActiveLua};
    // One column moves a space by (+28, +21) and one row by (-28, +21). From (256, 22), seven
    // columns give (256 + 196, 22 + 147) = (452, 169), and seven rows give (60, 169).
    EXPECT_EQ(board.ToScreen(0, 0), Point(256, 22));
    EXPECT_EQ(board.ToScreen(7, 0), Point(452, 169));
    EXPECT_EQ(board.ToScreen(0, 7), Point(60, 169));
    EXPECT_EQ(board.ToScreen(7, 7), Point(256, 316));
    EXPECT_EQ(board.ToScreenDelta(3, 3, 1, 0), Point(28, 21));
    for (float s : {1.0f, 2.0f, 3.0f, 4.0f}) {
        board.scale = s;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(board.ScreenToSpace(board.SpaceCenter(x, y).x, board.SpaceCenter(x, y).y), Point(x, y))
                    << "scale " << s;
    }
    board.scale = 2.0f;
    Point c = board.SpaceCenter(4, 4);
    EXPECT_EQ(board.ScreenToSpace(c.x, c.y - 4), Point(4, 4));
    // Left of the board's left corner the column is negative; an exact -1.0 becomes -2.
    board.scale = 1.0f;
    Point o = board.GetOrigin(-1.0f);
    EXPECT_LT(board.ScreenToSpace(o.x - 200, o.y + 200).x, 0);
    // u = -1.0 exactly: a = -1 (Y = 0), b = -1 (X = 228).
    EXPECT_EQ(board.ScreenToSpace(o.x + 228, o.y + 0), Point(-2, 0));
}

TEST(BoardGridTest, DropInFadeAndVisibility)
{
    BoardFixture f;
    f.board.StartDropIn(true);
    struct Expect {
        Point p;
        float duration;
        float delay;
    };
    // The delays fit 0.01 * (8 * x + y): 0.07 for (0, 7) and 0.63 for (7, 7). Later spaces also
    // fall faster, the last one taking 0.6 * 0.95^8, about 0.398.
    const Expect cases[] = {
        {Point(0, 0), 0.6f, 0.0f},
        {Point(0, 7), 0.6f * 0.95f, 0.07f},
        {Point(7, 7), 0.6f * std::pow(0.95f, 8.0f), 0.63f},
    };
    for (const Expect& e : cases) {
        const SpaceBounce& b = f.board.GetSpace(e.p).bounce;
        EXPECT_EQ(b.mode, 2);
        EXPECT_EQ(b.amount, -35);
        EXPECT_NEAR(b.tracker.duration, e.duration, 1e-4);
        if (e.delay > 0.0f) {
            EXPECT_NEAR(b.delay.duration, e.delay, 1e-4);
        } else {
            // With no delay to wait for, the first space must already be moving.
            EXPECT_TRUE(b.tracker.running);
        }
    }
    EXPECT_FLOAT_EQ(f.board.GetVisibility(), 0.0f);

    BoardFixture g;
    g.board.Fade(FADE_OUT);
    EXPECT_EQ(g.board.GetSpace(3, 3).bounce.mode, 3);
    // 99 is a marker: a restarted bounce would overwrite it, so finding it afterwards shows that
    // the second call left the space alone.
    g.board.GetSpace(3, 3).bounce.amount = 99;
    g.board.Fade(FADE_OUT);
    // The second fade-out bounces nothing again.
    EXPECT_EQ(g.board.GetSpace(3, 3).bounce.amount, 99);
}

TEST(BoardGridTest, SecretCandidates)
{
    BoardFixture f;
    // With no mountains on the board, (-1, -1) stands for no candidate.
    EXPECT_EQ(f.board.FindSecretCandidate(), Point(-1, -1));
    f.board.PlaceSecret();
    EXPECT_EQ(f.board.secretSpace, Point(-1, -1));
    // Reads the member directly, because going through GetSpace would renew the spare space and
    // erase the secret before it could be seen.
    EXPECT_EQ(f.board.offBoardSpace.state.secret, 1);
    // It landed harmlessly: the next look off the board finds no secret there.
    EXPECT_EQ(f.board.GetSpace(-1, -1).state.secret, 0);
    EXPECT_EQ(static_cast<const Board&>(f.board).GetSpace(-1, -1).state.secret, 0);

    // A mountain walled in by mountains is no candidate; the one beside open ground is.
    f.Lay({"MM.", "MM.", "..."});
    // These five extend the two by two corner to a three by three block. (0, 0) then touches only
    // mountains and the board's edge, while (2, 0) still has open ground at (3, 0).
    f.board.GetSpace(0, 2).SetTerrain(TERRAIN_MOUNTAIN);
    f.board.GetSpace(2, 0).SetTerrain(TERRAIN_MOUNTAIN);
    f.board.GetSpace(1, 2).SetTerrain(TERRAIN_MOUNTAIN);
    f.board.GetSpace(2, 1).SetTerrain(TERRAIN_MOUNTAIN);
    f.board.GetSpace(2, 2).SetTerrain(TERRAIN_MOUNTAIN);
    EXPECT_TRUE(f.board.HasSecretCandidate());
    f.board.PlaceSecret();
    Point s = f.board.secretSpace;
    // Several mountains on the rim qualify, so the test rules out the enclosed corner and does not
    // expect one particular space.
    EXPECT_NE(s, Point(0, 0));
    EXPECT_EQ(f.board.GetSpace(s).state.secret, 1);
    EXPECT_EQ(f.board.GetSpace(s).health.GetValue(), 1);
}

TEST(BoardGridTest, DamagedSizesGiveABoundedGrid)
{
    Board board{g_ActiveLua};
    // A negative side becomes 0 while the other side is kept, and a board with no width has no
    // valid point whatever its height.
    board.SetSize(-3, 5);
    EXPECT_EQ(board.GetSize(), Point(0, 5));
    EXPECT_FALSE(board.IsValid(0, 0));
    test_support::LogCapture logged;
    // Each side is limited separately: the width drops to kMaxBoardSide and the height stays 2.
    board.SetSize(1000000, 2);
    EXPECT_NE(logged.Take().find("too large"), std::string::npos);
    EXPECT_EQ(board.GetSize(), Point(Board::kMaxBoardSide, 2));
    board.LinkNeighbours();
    EXPECT_TRUE(board.IsValid(Board::kMaxBoardSide - 1, 1));
    // The last column has no right-hand link, so a walk along the neighbours ends at the limited
    // width.
    EXPECT_EQ(board.GetSpace(Board::kMaxBoardSide - 1, 1).neighbours[DIR_RIGHT], nullptr);
}

// Weapons, units and animations hold the board as the target of their effects; through it they
// shake the board as the rules do: the picture trembles and the shake is reported to the board's
// listener, which asks for the rumble (the rule itself rumbles no pad).
TEST(BoardGridTest, WhatActsOnTheBoardCanShakeIt)
{
    BoardFixture f;
    // Shaking through the base type takes the same path as the weapons and effects that know the
    // board only as a target.
    WeaponTarget& target = f.board;
    struct Case {
        float strength;
        int amplitude;
    };
    // The fixture's feedback count is not reset between passes, so the expected total grows to 1
    // and then 2.
    int reported = 0;
    for (const Case& c : {Case{0.1f, 2}, Case{0.4f, 3}}) {
        // Clears the time left and the shared rumble record, so that each pass measures its own
        // shake and not what the previous one left.
        f.board.timeLeft = 0.0f;
        ResetLastShakeRumble();
        target.Shake(c.strength, -1.0f);
        EXPECT_FLOAT_EQ(f.board.timeLeft, c.strength);
        EXPECT_EQ(f.board.amplitude, c.amplitude);
        EXPECT_GT(GetLastShakeRumble().lengthMs, 0) << c.strength;
        EXPECT_EQ(f.feedback.Count(FeedbackKind::Shook), ++reported) << c.strength;
    }
    // A board nobody listens to (a preview's) trembles and rumbles nothing.
    f.board.SetFeedback(nullptr);
    f.board.timeLeft = 0.0f;
    ResetLastShakeRumble();
    target.Shake(0.4f, -1.0f);
    EXPECT_FLOAT_EQ(f.board.timeLeft, 0.4f);
    EXPECT_EQ(GetLastShakeRumble().lengthMs, 0);
    // The rumble record lives outside the board, so it is cleared again for whatever test runs
    // next.
    ResetLastShakeRumble();
}
