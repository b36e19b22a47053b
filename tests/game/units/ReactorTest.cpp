/*
 * Exercises a Reactor, which holds each of its three kinds of power as a free count and a used
 * count. Paying a slot list or spending a number of slots moves power from free to used, and a
 * refund moves it back. The tests set the public counts directly, make one call and compare the
 * counts afterwards. The last test sends the six counts through a Lua save and back.
 */
#include <gtest/gtest.h>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "game/units/Reactor.h"
#include "tests/support/SaveRoundTrip.h"

namespace {
// Slot codes used throughout: 1 is normal power, 2 is bonus, 3 is undo, and 0 is a slot with no
// power in it.
PowerSlotList Slots(std::vector<int> slots)
{
    PowerSlotList list;
    list.slots = std::move(slots);
    return list;
}
}  // namespace

TEST(ReactorTest, PayingAListTakesEachKindOrNothing)
{
    struct Case {
        const char* what;
        std::vector<int> slots;
        bool paid;
        int normal, usedNormal, bonus, usedBonus, undo, usedUndo;
    } cases[] = {
        {"empty list", {}, false, 2, 0, 1, 0, 1, 0},
        {"switched off", {0, 1}, false, 2, 0, 1, 0, 1, 0},
        {"two normal", {1, 1}, true, 0, 2, 1, 0, 1, 0},
        {"mixed kinds", {1, 2, 3}, true, 1, 1, 0, 1, 0, 1},
        {"three normal is too many", {1, 1, 1}, false, 2, 0, 1, 0, 1, 0},
        {"two bonus is too many", {2, 2}, false, 2, 0, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Reactor r;
        r.iNormalPower = 2;
        r.iBonusPower = 1;
        r.iUndoPower = 1;
        // Despite its name, CanAfford also pays. It must leave all counts alone on failure: {1, 1,
        // 1} against 2 normal returns false with normal still 2, not 0.
        EXPECT_EQ(r.CanAfford(Slots(c.slots)), c.paid) << c.what;
        EXPECT_EQ(r.iNormalPower, c.normal) << c.what;
        EXPECT_EQ(r.iUsedPower, c.usedNormal) << c.what;
        EXPECT_EQ(r.iBonusPower, c.bonus) << c.what;
        EXPECT_EQ(r.iUsedBonus, c.usedBonus) << c.what;
        EXPECT_EQ(r.iUndoPower, c.undo) << c.what;
        EXPECT_EQ(r.iUsedUndo, c.usedUndo) << c.what;
    }
}

TEST(ReactorTest, SpendingTakesNormalThenUndoThenBonus)
{
    Reactor r;
    r.iNormalPower = 1;
    r.iUndoPower = 1;
    r.iBonusPower = 1;
    // Four slots are asked for with three power free, so the last slot comes back as 0.
    EXPECT_EQ(r.Spend(4), (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(r.iUsedPower + r.iUsedUndo + r.iUsedBonus, 3);
    EXPECT_EQ(r.iNormalPower + r.iUndoPower + r.iBonusPower, 0);

    // A refund gives back only what had been spent.
    r.Refund(Slots({1, 1, 2}));
    // The list returns two normal slots, but only one was used, so the count stops at 1.
    EXPECT_EQ(r.iNormalPower, 1);
    EXPECT_EQ(r.iUsedPower, 0);
    EXPECT_EQ(r.iBonusPower, 1);
    EXPECT_EQ(ZeroIntList(3).slots, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(ZeroIntList(-2).slots.empty());
}

TEST(ReactorTest, SavedFieldsKeepTheirTextAndReadBack)
{
    LuaEnv env;
    ASSERT_FALSE(env.Init());
    Reactor r;
    r.iNormalPower = 3;
    r.iUsedPower = 1;
    r.iBonusPower = 2;
    r.iUsedBonus = 0;
    r.iUndoPower = -1;
    r.iUsedUndo = 4;
    std::string text = test_support::ExpectSaveLoadSaveRoundTrip(env, r);
    EXPECT_EQ(text, "RoundTripRecord = {[\"iNormalPower\"] = 3, [\"iUsedPower\"] = 1, [\"iBonusPower\"] = 2, "
                    "[\"iUsedBonus\"] = 0, [\"iUndoPower\"] = -1, [\"iUsedUndo\"] = 4, }\n");

    // Missing and damaged fields read as 0.
    ASSERT_TRUE(env.RunDataString("R = {iNormalPower = \"x\", iUsedBonus = 5}", "r"));
    LuaTable table;
    table.Assign(env.GetGlobal("R"));
    // Starts from a copy with nonzero counts, so a 0 afterwards shows that Load overwrote the old
    // value.
    Reactor loaded = r;
    loaded.Load(table);
    EXPECT_EQ(loaded.iNormalPower, 0);
    EXPECT_EQ(loaded.iUsedBonus, 5);
    EXPECT_EQ(loaded.iUsedUndo, 0);
}
