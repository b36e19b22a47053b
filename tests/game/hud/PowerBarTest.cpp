// The power grid: gains and losses with their overpower, and what its listener makes of them
// (events, trackers, the quest, alerts); the defence roll replays from its seed; the save keys
// round-trip and damaged tables load safely.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/GameOptions.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/board/GameEvents.h"
#include "game/board/PowerBar.h"
#include "game/hud/GridFeedback.h"
#include "game/hud/PowerBarView.h"
#include "game/profile/QuestTracker.h"
#include "game/units/ActiveLua.h"
#include "game/units/UnitTestSupport.h"
#include "tests/support/SaveRoundTrip.h"

namespace {

// Difficulty, the game event counts and the profile's trackers live outside the grid, so a value
// left by one test would reach the next. The fixture resets the difficulty and the events on both
// sides of each test; tests that need exact tracker or quest counts clear those themselves.
class PowerBarTest : public unit_test::UnitFixture {
protected:
    void SetUp() override
    {
        UnitFixture::SetUp();
        ResetGameEvents();
        // The expected numbers depend on this: at 3 the same gains are doubled and a new grid has
        // no base defence.
        SetDifficulty(1);
    }
    void TearDown() override
    {
        SetDifficulty(1);
        ResetGameEvents();
        UnitFixture::TearDown();
    }
    int Tracker(const std::string& name) { return GetProfile("")->GetTrackerValue(name); }
    // The counts raised so far become readable.
    int Raised(int id)
    {
        // Raising an event does not make its count readable by itself. A test therefore calls
        // Raised first and reads further counts of the same batch straight from GetGameEventCount.
        UpdateGameEvents();
        return GetGameEventCount(id);
    }
};

// Power fills up to the maximum and the surplus turns into overpower, two steps a point below ten,
// then one, stopping at 25. From 7 of 7 a gain of 3 gives 0 + 2 + 2 + 2 = 6; from 9 one point
// still gives two, so 11; from 24 one point gives 25.
TEST_F(PowerBarTest, GainsFillThenOverpower)
{
    struct Case {
        const char* name;
        int difficulty, value, max, overflow, amount;
        bool direct;
        int valueAfter, overflowAfter;
        // What ChangePower returns: whether the power itself rose. A gain that goes wholly into
        // overpower returns false.
        bool gained;
        int rust;   // surplus counted on "Rust_A_1"
        // Counts the whole gain after doubling, surplus included: at difficulty 3 a gain of 2 from
        // 6 of 7 shows 4, although the power rises by 1 and 3 points go to overpower.
        int shown;  // the gain the bar's flash counts
    } cases[] = {
        {"plain gain", 1, 3, 7, 0, 2, false, 5, 0, true, 0, 2},
        {"three surplus points below ten", 1, 7, 7, 0, 3, false, 7, 6, false, 3, 3},
        {"nine steps to eleven", 1, 7, 7, 9, 1, false, 7, 11, false, 1, 1},
        {"twenty-four steps to twenty-five", 1, 7, 7, 24, 1, false, 7, 25, false, 1, 1},
        {"full overpower stays", 1, 7, 7, 25, 4, false, 7, 25, false, 4, 4},
        {"hardest doubles", 3, 3, 7, 0, 2, false, 7, 0, true, 0, 4},
        {"hardest doubles into surplus", 3, 6, 7, 0, 2, false, 7, 6, true, 3, 4},
        {"just one at hardest", 3, 3, 7, 0, SERIOUSLY_JUST_ONE, false, 4, 0, true, 0, 1},
        {"direct gain still overpowers", 1, 6, 7, 0, 3, true, 7, 4, true, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tracker for each row, since "Rust_A_1" is compared exactly and would otherwise
        // add up over the rows.
        GetProfile("")->achievement_tracker = AchievementTracker();
        SetDifficulty(c.difficulty);
        PowerBar grid(c.value, c.max);
        // Listener and view both refer to the grid, so they are declared after it and destroyed
        // before it.
        GridFeedback heard(grid);
        PowerBarView view(g_ActiveLua, &grid);
        view.Step();
        // The constructor takes only power and maximum, so the starting overpower is set by hand
        // before the gain.
        grid.overflow = c.overflow;
        EXPECT_EQ(grid.ChangePower(c.amount, c.direct), c.gained);
        EXPECT_EQ(grid.GetValue(), c.valueAfter);
        EXPECT_EQ(grid.overflow, c.overflowAfter);
        EXPECT_EQ(Tracker("Rust_A_1"), c.rust);
        EXPECT_GT(Tracker("Global_Island_Power"), 0);
        // A change is recorded here when the power moves and the call is not direct; a direct gain
        // or pure surplus leaves the list empty.
        EXPECT_EQ(grid.changes.empty(), c.direct || !c.gained);
        EXPECT_EQ(view.look.gainedShown, c.shown);
        EXPECT_TRUE(view.look.gainFlash.IsRunning());
        if (c.overflowAfter == MAX_OVERFLOW) {
            EXPECT_EQ(view.look.alert.GetId(), "Alert_FullOverflow");
        }
    }
}

// The event marks the step from above 2 to 2 or less: 3 to 2 raises it and so does 4 to 0, but 2
// to 1 does not, having been there already. A direct loss from 5 to 1 crosses the line without
// raising it. A loss larger than the power stops at 0.
TEST_F(PowerBarTest, LossesRaiseTheCriticalEventOnlyWhenCrossingTwo)
{
    struct Case {
        int value, amount;
        bool direct;
        int after, critical;
    } cases[] = {{3, -1, false, 2, 1}, {2, -1, false, 1, 0}, {4, -5, false, 0, 1}, {5, -4, true, 1, 0}};
    for (const Case& c : cases) {
        // Makes a distinct label for each row, such as 31 for power 3 and amount -1.
        SCOPED_TRACE(c.value * 10 - c.amount);
        ResetGameEvents();
        PowerBar grid(c.value, 7);
        GridFeedback heard(grid);
        EXPECT_FALSE(grid.ChangePower(c.amount, c.direct));
        EXPECT_EQ(grid.GetValue(), c.after);
        EXPECT_EQ(Raised(EVENT_POWER_CRITICAL), c.critical);
        EXPECT_EQ(grid.changes.empty(), c.direct);
    }
    EXPECT_GT(Tracker("Global_Challenge_Power"), 0);  // every call that ends below 4
}

TEST_F(PowerBarTest, OverflowPreviewChangesNothing)
{
    PowerBar grid(5, 7);
    // Two of the three points fill 5 up to 7; the one left over is worth two steps.
    EXPECT_EQ(grid.GetOverflowGain(3), 2);
    grid.overflow = 24;
    // Three points are surplus here, but one step is left before the cap of 25.
    EXPECT_EQ(grid.GetOverflowGain(5), 1);
    grid.overflow = 25;
    EXPECT_EQ(grid.GetOverflowGain(5), 0);
    EXPECT_EQ(grid.GetValue(), 5);
    EXPECT_EQ(grid.overflow, 25);
    // Defence is the overpower added to the base defence, which is 15 at the fixture's difficulty.
    EXPECT_EQ(grid.GetDefense(), 25 + 15);
}

TEST_F(PowerBarTest, RollsReplayFromTheSeedAndLeaveTheProgramSequenceAlone)
{
    // Two grids with the same seed roll the same hits the same way, whatever else draws between.
    std::vector<bool> first, second;
    for (int run = 0; run < 2; ++run) {
        // The program's own generator starts differently in each run, so equal results can only
        // come from the grid's seed.
        SeedRandom(run == 0 ? 1u : 999u);
        PowerBar grid(7, 7);
        grid.seed = 4242;
        // A middling defence lets both outcomes turn up within six rolls, which the counts at the
        // end require; otherwise two constant sequences would compare equal and prove little.
        grid.baseDefense = 50;
        std::vector<bool>& out = run == 0 ? first : second;
        for (int i = 0; i < 6; ++i) {
            int before = grid.seed;
            uint32_t outside = GetRandomState();
            // True means the hit lands and takes power, false that it was resisted.
            out.push_back(grid.RollResist(1));
            EXPECT_NE(grid.seed, before);
            EXPECT_EQ(GetRandomState(), outside);
            // Undoes a landed hit so that each roll starts from full power.
            grid.value = 7;
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(PowerBarTest, RollOutcomes)
{
    {
        SCOPED_TRACE("defence 0 never resists");
        PowerBar grid(7, 7);
        grid.baseDefense = 0;
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(grid.RollResist(0));
    }
    {
        SCOPED_TRACE("no resist in the tutorial, but the seed moves on");
        PowerBar grid(7, 7);
        // This defence would resist the hit; noResist overrules it, yet the roll still draws, so
        // the seed advances as in a normal battle.
        grid.baseDefense = 100;
        grid.noResist = true;
        int before = grid.seed;
        EXPECT_TRUE(grid.RollResist(1));
        EXPECT_NE(grid.seed, before);
        EXPECT_EQ(grid.GetValue(), 6);
    }
    {
        SCOPED_TRACE("a resisted hit raises 9 only");
        ResetGameEvents();
        PowerBar grid(7, 7);
        GridFeedback heard(grid);
        PowerBarView view(g_ActiveLua, &grid);
        view.Step();
        grid.baseDefense = 100;
        EXPECT_FALSE(grid.RollResist(2));
        EXPECT_EQ(grid.GetValue(), 7);
        EXPECT_EQ(view.look.resistedShown, 2);
        EXPECT_TRUE(view.look.resistFlash.IsRunning());
        EXPECT_EQ(Raised(EVENT_BUILDING_RESISTED), 1);
        EXPECT_EQ(GetGameEventCount(EVENT_BUILDING_DAMAGED), 0);
    }
    {
        SCOPED_TRACE("the last power point raises 17 and 7");
        ResetGameEvents();
        // Starting at 2, a landed hit of 1 leaves exactly the last point.
        PowerBar grid(2, 7);
        GridFeedback heard(grid);
        grid.baseDefense = 0;
        EXPECT_TRUE(grid.RollResist(1));
        EXPECT_EQ(grid.GetValue(), 1);
        EXPECT_EQ(Raised(EVENT_GRID_LAST_POWER), 1);
        EXPECT_EQ(GetGameEventCount(EVENT_BUILDING_DAMAGED), 1);
        EXPECT_EQ(GetGameEventCount(EVENT_BUILDING_RESISTED), 0);
    }
}

// What a grid's changes set off goes to its own listener only: a grid nobody listens to (and one
// whose listener is gone) changes itself and nothing of the game.
TEST_F(PowerBarTest, OnlyAHeardGridCountsRaisesAndAlerts)
{
    for (bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "heard" : "unheard");
        GetProfile("")->achievement_tracker = AchievementTracker();
        QuestTracker::Set(QuestTracker::QUEST_GRID_LOSS, 0);
        ResetGameEvents();
        PowerBar grid(3, 7);
        PowerBar other(7, 7);
        // A second grid with a living listener: its presence must not make the unheard grid's
        // changes count.
        GridFeedback otherHeard(other);
        {
            // Both pointers end with the inner block while the grid lives on, which lets the lines
            // after it check that the grid has dropped them.
            std::unique_ptr<GridFeedback> heard = listened ? std::make_unique<GridFeedback>(grid) : nullptr;
            std::unique_ptr<PowerBarView> view = listened ? std::make_unique<PowerBarView>(g_ActiveLua, &grid) : nullptr;
            if (view)
                view->Step();
            grid.baseDefense = 0;
            EXPECT_TRUE(grid.RollResist(2)) << "no defence: the hit takes the power";
            grid.overflow = 23;
            // The hit left 1 power, so 6 of these 8 points fill it to 7 and 2 are surplus, taking
            // overpower from 23 to 25. Hence 8 on the island tracker and 2 on "Rust_A_1" below.
            grid.ChangePower(8, false);
            PowerBar copy = grid;
            EXPECT_EQ(copy.GetFeedback(), nullptr) << "a copy of a grid is not heard by the grid's listener";
            EXPECT_EQ(copy.GetShownBy(), nullptr) << "nor shown by its view";
            if (view) {
                EXPECT_EQ(view->look.alert.GetId(), "Alert_FullOverflow");
            }
        }
        grid.ChangePower(-1, false);  // after its listener is gone
        EXPECT_EQ(grid.GetValue(), 6) << "the grid itself changes either way";
        EXPECT_EQ(grid.overflow, MAX_OVERFLOW);
        EXPECT_EQ(other.GetValue(), 7);
        // Multiplies the expected counts, so the unheard run expects zero everywhere.
        int heard = listened ? 1 : 0;
        EXPECT_EQ(Raised(EVENT_BUILDING_DAMAGED), heard);
        EXPECT_EQ(GetGameEventCount(EVENT_POWER_CRITICAL), heard);
        EXPECT_EQ(QuestTracker::GetProgress(), 2 * heard);
        EXPECT_EQ(Tracker("Global_Island_Power"), 8 * heard);
        EXPECT_EQ(Tracker("Rust_A_1"), 2 * heard);
        EXPECT_EQ(Tracker("Global_Challenge_Power"), heard);
        EXPECT_EQ(grid.GetFeedback(), nullptr);
        EXPECT_EQ(grid.GetShownBy(), nullptr) << "a view gone no longer hears the grid";
    }
    // Quest progress is shared state that the fixture does not reset.
    QuestTracker::Reset();
}

TEST_F(PowerBarTest, SaveAndLoad)
{
    PowerBar grid(5, 8);
    grid.overflow = 7;
    grid.seed = 31337;
    LuaWriter writer;
    writer.BeginTable("GameData");
    grid.Save(writer);
    writer.EndTable();
    EXPECT_NE(writer.text.find("[\"network\"] = 5"), std::string::npos) << writer.text;
    // The closing quote in the search keeps "network" from matching inside "networkMax".
    EXPECT_LT(writer.text.find("network\""), writer.text.find("networkMax"));
    EXPECT_LT(writer.text.find("overflow"), writer.text.find("seed"));
    // The factory's grid starts with other values than the saved one, so a key that was not loaded
    // would show in the second save.
    EXPECT_EQ(test_support::ExpectSaveLoadSaveRoundTrip(g_ActiveLua, grid, [] { return std::make_unique<PowerBar>(1, 1); }),
              "RoundTripRecord = {[\"network\"] = 5, [\"networkMax\"] = 8, [\"overflow\"] = 7, [\"seed\"] = 31337, }\n");

    // Power is cut to the loaded maximum, 12 to 6, but overpower is taken as it stands, even 40,
    // above the cap for gains. A fractional seed loses its fraction, 9.7 to 9. Missing keys and
    // wrong types read as 0.
    struct Case {
        const char* name;
        std::string table;
        int value, max, overflow;
        int seed;  // -1: from the clock
    } cases[] = {
        {"round trip", writer.text, 5, 8, 7, 31337},
        {"power above the maximum", "GameData = {network = 12, networkMax = 6, overflow = 40, seed = 9.7}", 6, 6,
         40, 9},
        {"no grid keys", "GameData = {}", 0, 0, 0, -1},
        {"keys of the wrong kind", "GameData = {network = \"x\", networkMax = {}, seed = \"q\"}", 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_ActiveLua.RunString(c.table).empty());
        // Starts at 3 of 3 so that a missing key must overwrite the old value with 0 to pass.
        PowerBar loaded(3, 3);
        loaded.Load(LuaTable("GameData"));
        EXPECT_EQ(loaded.GetValue(), c.value);
        EXPECT_EQ(loaded.GetMax(), c.max);
        EXPECT_EQ(loaded.overflow, c.overflow);
        // A seed taken from the clock cannot be predicted, so those rows leave it unchecked.
        if (c.seed >= 0) {
            EXPECT_EQ(loaded.seed, c.seed);
        }
    }

    // A reloaded grid rolls exactly as the saved one does.
    ASSERT_TRUE(g_ActiveLua.RunString(writer.text).empty());
    // The base defence is not among the saved keys; both grids get it from the constructor under
    // the same difficulty, and their rolls agree only while that holds.
    PowerBar reloaded(1, 1);
    reloaded.Load(LuaTable("GameData"));
    for (int i = 0; i < 5; ++i) {
        grid.value = reloaded.value = 5;
        EXPECT_EQ(grid.RollResist(1), reloaded.RollResist(1));
    }
}

// The constructor reads the difficulty, so it has to be set before the grid is made.
TEST_F(PowerBarTest, HardestDifficultyHasNoBaseDefense)
{
    SetDifficulty(3);
    EXPECT_EQ(PowerBar(7, 7).baseDefense, 0);
    SetDifficulty(0);
    EXPECT_EQ(PowerBar(7, 7).baseDefense, 15);
}

}  // namespace
