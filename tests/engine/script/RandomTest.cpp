/*
 * Seeds the shared generator and checks the helpers built on it: ranges, chances, timers, list
 * picks and the functions that scripts call. All of them advance one global state, so an extra or
 * a missing draw would shift every later number. Tests that expect exact values therefore seed
 * first, and several compare GetRandomState to prove that a call drew nothing. Errors about empty
 * ranges also share state, which ResetRandomReports clears.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/Random.h"
#include "engine/script/RandomReports.h"
#include "game/hangar/Hangar.h"
#include "game/hangar/IdTextList.h"
#include "support/LogCapture.h"

// The generator must replay the classic C-library sequence that stored seeds assume.
TEST(RandomTest, GeneratorReplaysTheReferenceSequence)
{
    // Seed 1 turns the state into 1 * 214013 + 2531011 = 2745024, and 2745024 / 65536 rounded down
    // is 41, the first value.
    SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(EngineRand(), value);

    SeedRandom(12345);
    int first = EngineRand();
    SeedRandom(12345);
    EXPECT_EQ(EngineRand(), first);
    // One draw moves the state by exactly one multiply-and-add step, and the unsigned arithmetic
    // wraps at 32 bits.
    EXPECT_EQ(GetRandomState(), 12345u * 214013u + 2531011u);
}

TEST(RandomTest, HelpersStayInRangeAndDrawOnlyWhenNeeded)
{
    SeedRandom(7);
    uint32_t before = GetRandomState();
    EXPECT_EQ(random_int(0), 0);
    EXPECT_EQ(random_int(5, 5), 5);
    // With one index or none there is no other choice, so 0 comes back even though it is the
    // excluded index.
    EXPECT_EQ(RandomIndexExcept(1, 0), 0);
    EXPECT_EQ(RandomIndexExcept(0, 0), 0);
    EXPECT_EQ(GetRandomState(), before) << "these draw no number";

    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int r = random_int(1, 3);
        seen.insert(r);
        EXPECT_TRUE(random_bool(1));
        EXPECT_FALSE(random_bool(0, 4));
        EXPECT_TRUE(random_bool(4, 4));
        EXPECT_FALSE(random_bool(0));
        EXPECT_NE(RandomIndexExcept(3, 1), 1);
        // The span is 4000000000, more than a signed 32-bit int can hold, so a plain int
        // subtraction of the bounds would overflow.
        int far = random_int(-2000000000, 2000000000);
        EXPECT_GE(far, -2000000000);
    }
    // The upper bound is exclusive: random_int(1, 3) gives 1 and 2 but not 3.
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    // The next draw is known after a seed: asking for anything but it must skip it.
    SeedRandom(99);
    // Draws the value once to learn it, then seeds again so that RandomSeedExcept meets the same
    // number first.
    int next = EngineRand();
    SeedRandom(99);
    EXPECT_NE(RandomSeedExcept(next), next);
}

TEST(RandomTest, TimerIntervals)
{
    // Bounds are given in milliseconds and the interval is kept in seconds, so equal bounds of
    // 1000 give exactly 1.0.
    RandomTimer blink(1000, 1000, true);
    for (int i = 0; i < 5; ++i) {
        blink.Restart();
        EXPECT_TRUE(blink.running);
        EXPECT_EQ(blink.elapsed, 0.0f);
        EXPECT_FLOAT_EQ(blink.interval, 1.0f);
    }
    RandomTimer dust(300, 100);
    for (int i = 0; i < 200; ++i) {
        dust.Restart();
        EXPECT_GE(dust.interval, 0.1f);
        EXPECT_LE(dust.interval, 0.3f);
    }
    // With the smaller bound first the range is reversed, and the interval is the second value,
    // 101 ms or 0.101 s.
    RandomTimer swapped(100, 101);
    swapped.Restart();
    EXPECT_FLOAT_EQ(swapped.interval, 0.101f);
}

TEST(RandomTest, ListPicks)
{
    SeedRandom(3);
    std::vector<std::string> one = {"only"};
    EXPECT_EQ(PickRandomElement(one), "only");
    EXPECT_EQ(one.size(), 1u);

    // Equal coordinates make each point recognisable, so the expected remainder can be rebuilt
    // from the one that was taken.
    std::vector<Point> points = {Point(1, 1), Point(2, 2), Point(3, 3), Point(4, 4)};
    Point taken = TakeRandomElement(points);
    ASSERT_EQ(points.size(), 3u);
    // The others keep their order.
    std::vector<Point> expected;
    for (int i = 1; i <= 4; ++i)
        if (Point(i, i) != taken)
            expected.push_back(Point(i, i));
    EXPECT_EQ(points, expected);

    std::vector<CustomMechOption> pool(3);
    pool[0].type = "A";
    pool[1].type = "B";
    pool[2].type = "C";
    std::set<std::string> drawn;
    // Each take shortens the pool by one, which ends the loop; three takes must yield three
    // different types.
    while (!pool.empty())
        drawn.insert(TakeRandomElement(pool).type);
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
}

TEST(RandomTest, PicksFromEmptyListsAreGuardedAndLogged)
{
    std::vector<std::string> none;
    std::vector<Point> nowhere;
    SeedRandom(3);
    // Without this reset, a report made by an earlier test would silence the random_int error
    // expected below.
    ResetRandomReports();
    test_support::LogCapture logged;
    EXPECT_EQ(random_int(0), 0);
    EXPECT_EQ(GetRandomState(), 3u) << "an empty range draws no number";
    EXPECT_EQ(PickRandomElement(none), "");
    // An empty list of points yields a default Point, which counts as none.
    EXPECT_TRUE(TakeRandomElement(nowhere).IsNone());
    EXPECT_EQ(TakeRandomElement(nowhere), Point());
    std::string out = logged.Take();
    EXPECT_TRUE(nowhere.empty());
    EXPECT_NE(out.find("Error: PickRandomElement called with an empty list"), std::string::npos) << out;
    EXPECT_NE(out.find("Error: TakeRandomElement called with an empty list"), std::string::npos) << out;
    EXPECT_NE(out.find("Error: random_int called with 0 (an empty range)"), std::string::npos) << out;
}

// A script that asks for a number of an empty list on every frame logs the error once, not on
// every call; a new run of the scripts logs it again.
TEST(RandomTest, AnEmptyRangeIsLoggedOncePerRun)
{
    ResetRandomReports();
    SeedRandom(7);
    // Each batch has its own capture, so the first calls, the later ones and those of a new run
    // can be judged apart.
    auto logOf = [](int calls) {
        test_support::LogCapture logged;
        for (int i = 0; i < calls; ++i)
            EXPECT_EQ(random_int(0), 0);
        return logged.Take();
    };
    const std::string first = logOf(50);
    EXPECT_EQ(GetRandomState(), 7u) << "no call draws a number";
    size_t at = first.find("Error: random_int called with 0");
    ASSERT_NE(at, std::string::npos) << first;
    EXPECT_EQ(first.find("Error: random_int called with 0", at + 1), std::string::npos) << "logged more than once";
    EXPECT_EQ(logOf(3), "") << "a later call logs nothing";
    LuaEnv env;
    // Close allows the report again even though this environment was never initialised.
    env.Close();  // the scripts' run ends
    EXPECT_NE(logOf(1).find("Error: random_int called with 0"), std::string::npos);
    // Leaves the report state clear for whichever test runs next.
    ResetRandomReports();
}

TEST(RandomTest, IdTextListAppends)
{
    IdTextList hints;
    hints.Add(0, "Button_Yes");
    hints.Add(1, "Button_No");
    ASSERT_EQ(hints.entries.size(), 2u);
    EXPECT_EQ(hints.entries[1].first, 1);
    EXPECT_EQ(hints.entries[1].second, "Button_No");
}

// The scripts draw from the same generator as the program.
TEST(RandomTest, ScriptRandomUsesTheEngineGenerator)
{
    LuaEnv env;
    env.Init();
    // The three draws after seed 1 are 41, 18467 and 6334. 41 is below 100000 and stays as it is.
    ASSERT_EQ(env.RunString("math.randomseed(1) a = random_int(100000) b = math.random(10) c = math.random()"), "");
    lua_State* L = env.GetState();
    lua_getglobal(L, "a");
    EXPECT_EQ(lua_tointeger(L, -1), 41);
    lua_getglobal(L, "b");
    // 18467 / 32767 * 10 is about 5.64; cutting the fraction and adding 1 gives 6, since
    // math.random(10) counts from 1.
    EXPECT_EQ(lua_tointeger(L, -1), static_cast<int>(18467 % 32767 / 32767.0 * 10) + 1);
    lua_getglobal(L, "c");
    EXPECT_DOUBLE_EQ(lua_tonumber(L, -1), 6334 / 32767.0);
    lua_pop(L, 3);
    // An empty interval is a script error for math.random, unlike random_int(0), which logs and
    // returns 0.
    EXPECT_NE(env.RunString("math.random(0)"), "");
    EXPECT_NE(env.RunString("math.random(3, 1)"), "");
    EXPECT_EQ(env.RunString("assert(random_int(4, 4) == 4) assert(random_bool(1))"), "");
}
