/*
 * Checks the game options, most of which are views on the shared settings store: getters turn
 * stored ints into flags, factors or labels, and setters write back to it. Window size and input
 * mode are covered too, along with the events a mode change raises, the mutation list and the
 * random picks. All this state is global, so the fixture resets it around each test, and tests
 * that predict a random pick seed the generator twice to replay the same draw.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Localization.h"
#include "game/board/GameEvents.h"
#include "support/LogCapture.h"

namespace {

class GameOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        GetSettingsStore().mutations.clear();
        ResetInputMode();
        ResetGameEvents();
        g_bBlockGameEvents = false;
    }
    void TearDown() override
    {
        // The same reset keeps changes from leaking into the next test. The window size is
        // restored separately because SetUp leaves it alone.
        SetUp();
        SetWindow(1280, 720);
    }

    // Changes the window globals together without opening a window. The aspect is derived from the
    // size (1280 by 720 gives about 1.78), and the render size is recomputed so that it does not
    // stay at the previous window's value.
    static void SetWindow(int w, int h)
    {
        g_WindowWidth = w;
        g_WindowHeight = h;
        g_WindowAspect = static_cast<float>(w) / static_cast<float>(h);
        ComputeRenderSize(false);
    }

    // How often event 71 was raised since the last call.
    static int InputModeEvents()
    {
        // The update starts a new counting period, which is why a call with no mode change since
        // the last one gives 0 and not the earlier 1.
        UpdateGameEvents();
        return GetGameEventCount(71);
    }
};

TEST_F(GameOptionsTest, GettersReadTheirKeyWithTheirDefault)
{
    // Results are held as double so that flags, ints and factors fit one table: onEmpty is
    // expected with no key stored, withStored once the key holds the stored value.
    struct Case {
        const char* key;
        std::function<double()> get;
        double onEmpty;
        int stored;
        double withStored;
    };
    // Flags do not all read a number alike: new_missions is off at 2, while gamepad_image at 2
    // makes IsSwitchGamepad true. no_limit works in reverse, so a missing key means vsync is on
    // and 1 turns it off. A higher speed setting gives a smaller factor: 1000 lowers it from 0.8
    // to 0.3.
    std::vector<Case> cases = {
        {"new_enemies", [] { return IsNewEnemies(); }, 0, 1, 1},
        {"new_missions", [] { return IsNewMissions(); }, 0, 2, 0},
        {"new_equip", [] { return IsNewEquipment(); }, 0, 1, 1},
        {"speed", [] { return GetSpeedFactor(); }, 0.8, 1000, 0.3},
        {"joystick", [] { return GetJoystickFactor(); }, 1.0, 0, 0.5},
        {"no_limit", [] { return IsVsyncOn(); }, 1, 1, 0},
        {"colorblind", [] { return IsColorblind(); }, 0, 1, 1},
        {"large_font", [] { return IsLargeFont(); }, 0, 1, 1},
        {"texture_type", [] { return UseTextureType(); }, 0, 1, 1},
        {"stretched", [] { return IsStretched(); }, 0, 1, 1},
        {"gamepad_image", [] { return IsSwitchGamepad(); }, 0, 2, 1},
    };
    for (const Case& c : cases) {
        ResetSettings();
        EXPECT_NEAR(c.get(), c.onEmpty, 1e-6) << c.key;
        EXPECT_TRUE(HasSetting(c.key)) << c.key << " is inserted by the first read";
        SetSetting(c.key, c.stored);
        EXPECT_NEAR(c.get(), c.withStored, 1e-6) << c.key;
    }

    ResetSettings();
    EXPECT_EQ(GetDifficulty(), 1);
    EXPECT_EQ(GetSetting("difficulty", -1), 1);
    SetDifficulty(3);
    EXPECT_EQ(GetDifficulty(), 3);
    EXPECT_EQ(GetCurrentDifficultyTextKey(), GetText("Toggle_Unfair"));
    EXPECT_EQ(GetDifficultyTextKey(0), GetText("Toggle_Easy"));
    EXPECT_EQ(GetDifficultyTextKey(2), GetText("Toggle_Hard"));
    // Values on either side of the named difficulties give the literal ERROR, not a localized
    // text.
    EXPECT_EQ(GetDifficultyTextKey(4), "ERROR");
    EXPECT_EQ(GetDifficultyTextKey(-1), "ERROR");
}

TEST_F(GameOptionsTest, GlyphSetsAndDpadLabels)
{
    struct Case {
        int value;
        const char* set;
        std::string label;
    };
    // Passing false returns the glyph set, passing true the label for the player. Values 3 and 5
    // share the xbox_360 glyphs under different labels, and an unknown value such as 9 falls back
    // to xbox with a label key of its own.
    std::vector<Case> cases = {
        {0, "xbox", GetText("Gamepad_Xbox_One")},
        {1, "ps4", GetText("Gamepad_PS4")},
        {2, "switch", GetText("Gamepad_Switch")},
        {3, "xbox_360", GetText("Gamepad_Xbox_360")},
        {4, "xbox", GetText("Gamepad_Auto", GetText("Gamepad_AutoUnknown"))},
        {5, "xbox_360", GetText("Gamepad_Steam")},
        {9, "xbox", GetText("Gamepad_Xbox")},
    };
    for (const Case& c : cases) {
        SetSetting("gamepad_image", c.value);
        EXPECT_EQ(GetGamepadImageSet(false), c.set) << c.value;
        EXPECT_EQ(GetGamepadImageSet(true), c.label) << c.value;
    }
    struct Cycle {
        int from, to;
    };
    // The results match adding one and taking the remainder by 4: 5 gives 6 % 4 = 2, and -3 gives
    // -2 because a C++ remainder keeps the sign. INT_MAX tests the end where a plain signed
    // increment would overflow.
    for (const Cycle& c : {Cycle{0, 1}, Cycle{3, 0}, Cycle{5, 2}, Cycle{-3, -2}, Cycle{INT_MAX, 0}}) {
        SetSetting("gamepad_image", c.from);
        CycleGamepadImageSetting();
        EXPECT_EQ(GetSetting("gamepad_image", 0), c.to) << c.from;
    }
    for (auto [value, text] : std::vector<std::pair<int, std::string>>{
             {0, GetText("Gamepad_Mode_Quick_Select")},
             {1, GetText("Gamepad_Mode_Tile_Select")},
             {2, GetText("Gamepad_Mode_Tile_invertes")},
             {7, GetText("Gamepad_Mode_Quick_Select")}}) {
        SetSetting("dpad_select", value);
        EXPECT_EQ(GetDpadSelectModeText(), text) << value;
    }
}

TEST_F(GameOptionsTest, ScalesFollowTheWindow)
{
    SetWindow(1000, 720);
    // In the three sizes tried here the default scale equals the height divided by 360: 720 gives
    // 2, 1080 gives 3 and 1440 gives 4.
    EXPECT_EQ(GetDefaultScale(), 2);
    EXPECT_EQ(GetBoardScale(), 2);
    // max_scale caps the board scale, here from 2 down to 1.
    SetSetting("max_scale", 1);
    EXPECT_EQ(GetBoardScale(), 1);

    SetWindow(2560, 1440);
    EXPECT_EQ(GetDefaultScale(), 4);
    SetWindow(1920, 1080);
    EXPECT_EQ(GetDefaultScale(), 3);

    // Narrow layout: the key is looked at only for a narrow screen.
    ResetSettings();
    SetWindow(1280, 720);
    EXPECT_FALSE(IsNarrowLayout());
    // A getter inserts its key on the first read, so a missing key proves that the setting was not
    // looked at.
    EXPECT_FALSE(HasSetting("stretched"));
    SetWindow(1000, 720);
    EXPECT_TRUE(IsNarrowLayout());
    EXPECT_TRUE(HasSetting("stretched"));
    SetSetting("stretched", 1);
    EXPECT_FALSE(IsNarrowLayout());
}

TEST_F(GameOptionsTest, InputModeSettersRaiseEvent71OnChangeOnly)
{
    InputModeEvents();
    SetGamepadInputMode();
    SetGamepadInputMode();
    EXPECT_EQ(InputModeEvents(), 1);
    EXPECT_EQ(GetGameEventValue(71), INT_MAX);
    EXPECT_TRUE(IsGamepad());

    SetMouseInputMode();
    EXPECT_EQ(InputModeEvents(), 1);
    SetMouseInputMode();
    EXPECT_EQ(InputModeEvents(), 0);

    g_bBlockGameEvents = true;
    SetTouchInputMode();
    // An event blocked at the moment of the change is lost, not delayed: the count after
    // unblocking is still 0.
    EXPECT_TRUE(IsTouch()) << "the mode is set even when events are blocked";
    g_bBlockGameEvents = false;
    EXPECT_EQ(InputModeEvents(), 0);
}

TEST_F(GameOptionsTest, Mutations)
{
    EXPECT_EQ(PrintMutations(), "No Mutations!");
    GetSettingsStore().mutations = {1, 10};
    EXPECT_EQ(PrintMutations(), "LEADER_HEALTH, LEADER_FIRE, ");
    EXPECT_TRUE(IsMutation(10));
    EXPECT_FALSE(IsMutation(4));
    EXPECT_EQ(GetMutations(), (std::vector<int>{1, 10}));
    EXPECT_EQ(GetLeaderName(3), "unknown");
    EXPECT_EQ(GetLeaderName(8), "LEADER_TENTACLE");
    EXPECT_EQ(GetLeaderName(-1), "unknown");

    // All eight candidates active: nothing added.
    GetSettingsStore().mutations = {1, 4, 5, 6, 9, 10, 11, 8};
    SeedRandom(12345);
    EXPECT_EQ(AddRandomMutation(), -1);
    EXPECT_EQ(GetSettingsStore().mutations.size(), 8u);

    // Seven active: the eighth, whatever the draws.
    for (uint32_t seed : {1u, 2u, 777u}) {
        SeedRandom(seed);
        // Of the eight candidates only 10 is missing, so the result cannot depend on the seed.
        GetSettingsStore().mutations = {1, 4, 5, 6, 9, 11, 8};
        EXPECT_EQ(AddRandomMutation(), 10) << seed;
        EXPECT_EQ(GetSettingsStore().mutations.back(), 10);
    }

    // From an empty list the first draw decides: index = rand mod 8 of the candidate order.
    const int candidates[] = {1, 4, 5, 6, 9, 10, 11, 8};
    SeedRandom(42);
    int expected = candidates[EngineRand() % 8];
    // The draw above moved the generator on, so it is seeded again to give AddRandomMutation the
    // same number.
    SeedRandom(42);
    GetSettingsStore().mutations.clear();
    EXPECT_EQ(AddRandomMutation(), expected);
}

TEST_F(GameOptionsTest, TakeRandomIntRemovesOneElementAndSurvivesAnEmptyList)
{
    std::vector<int> list = {5, 6, 7};
    SeedRandom(9);
    int index = EngineRand() % 3;
    SeedRandom(9);
    int taken = TakeRandomInt(list);
    // The list holds 5, 6, 7 in order, so the element at an index is 5 plus that index; index 2
    // gives 7.
    EXPECT_EQ(taken, 5 + index);
    EXPECT_EQ(list.size(), 2u);
    std::vector<int> empty;
    test_support::LogCapture logged;
    // An empty list has no index to draw, and a remainder by its size would divide by zero, so -1
    // is the answer.
    EXPECT_EQ(TakeRandomInt(empty), -1);
    logged.Take();
    EXPECT_TRUE(empty.empty());
}

TEST_F(GameOptionsTest, LastProfileName)
{
    GetSettingsStore().lastProfile = "p3";
    EXPECT_EQ(GetLastProfileName(), "p3");
}

}  // namespace
