/*
 * Checks the effect value type from plain data up to the script environment. Effects are built
 * with Make and compared by their summary text, save text and store key. The script tests turn
 * that save text back into an effect through Lua and resolve its drops into pilot and weapon
 * objects. Two pieces of global state are shared: the current applier, which the store key test
 * sets and clears itself, and g_ActiveLua, which the fixture opens before each script test and
 * closes after it. The last two tests cover the applier interface's default answers and the
 * counter label's layout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/GlobalLuaCall.h"
#include "engine/script/Random.h"
#include "game/board/BoardTypes.h"
#include "game/hud/CounterLabel.h"
#include "game/units/Effect.h"
#include "game/units/EffectApplier.h"
#include "game/events/Choice.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "support/AchievementListener.h"
#include "support/TestContent.h"
#include "support/LogCapture.h"

namespace {

// A grid of a given fill with the campaign's overpower rule: 2 points per surplus point.
class GridApplier : public EffectApplier {
public:
    GridApplier(int value, int max) : bar(value, max) {}
    ValueBar GetPower() override { return bar; }
    // With a bar of 7/7 and an amount of 1, the sum 8 passes the maximum by 1, so the answer is 2.
    // With 5/7 the sum 6 fits and the answer is 0. The conditional binds last, so the 0 covers
    // both a sum that fits and a spent overpower.
    int GetPowerOverflow(int amount) override { return bar.value + amount > bar.max && overpowerLeft ? 2 * (bar.value + amount - bar.max) : 0; }

    ValueBar bar;
    bool overpowerLeft = true;
};

// Returns the effect by value, so a filled effect can stand inline in a const table. Fields that
// the callback does not touch keep their defaults, which the "not written" and "no part" cases
// rely on.
Effect Make(const std::function<void(Effect&)>& fill)
{
    Effect e;
    fill(e);
    return e;
}

}  // namespace

// Parts are joined by four spaces and appear in a fixed order. A manual text replaces them all,
// and a structure adds no part of its own.
TEST(EffectTest, SummaryText)
{
    struct Case {
        const char* name;
        Effect effect;
        const char* summary;
    };
    const Case cases[] = {
        {"default", Effect(), ""},
        {"structure only", Make([](Effect& e) { e.structure = "Str_Tower"; }), ""},
        {"manual wins", Make([](Effect& e) { e.manual = "Hand-written"; e.power = 3; }), "Hand-written"},
        {"negative power", Make([](Effect& e) { e.power = -2; }), "Power -2"},
        {"negative repair has no part", Make([](Effect& e) { e.repair = -1; e.cores = 1; }), "Cores +1"},
        {"people 0", Make([](Effect& e) { e.people = 0; }), "No people saved"},
        {"every part in order",
         Make([](Effect& e) {
             e.power = 1;
             e.repair = 2;
             e.cores = -1;
             e.money = -3;
             e.weapon = "Prime_Hammer";
             e.pilot = "Pilot_Marrow";
             e.xp = 5;
             e.people = 120;
         }),
         "Power +1    repair +2    Cores -1    Reputation -3    New weapon!    New pilot!    XP +5    120 People Saved"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.effect.GetSummaryText(), c.summary) << c.name;
    // Emptiness is not the same as an empty summary: an effect with just a structure has the
    // summary "" and still counts as filled. People at 0 also counts, because the unset value is
    // something other than 0.
    EXPECT_TRUE(Effect().IsEmpty());
    EXPECT_FALSE(Make([](Effect& e) { e.structure = "Str_Tower"; }).IsEmpty());
    EXPECT_FALSE(Make([](Effect& e) { e.people = 0; }).IsEmpty());
}

// Each written entry ends in a comma, the last one included, which a Lua table constructor
// accepts. An unset field is left out, so a default effect saves as an empty table.
TEST(EffectTest, SaveForm)
{
    struct Case {
        const char* name;
        Effect effect;
        const char* text;
    };
    const Case cases[] = {
        {"default", Effect(), "CreateEffect({})"},
        {"grid power entry", Make([](Effect& e) { e.money = -1; e.power = 1; e.stock = -1; }),
         "CreateEffect({money = -1,power = 1,stock = -1,})"},
        {"stock 0 written, unset people not", Make([](Effect& e) { e.stock = 0; }), "CreateEffect({stock = 0,})"},
        {"people 0 written", Make([](Effect& e) { e.people = 0; }), "CreateEffect({people = 0,})"},
        {"fixed order",
         Make([](Effect& e) {
             // These assignments run in a different order from the expected text, so the order of
             // the output has to come from the serializer.
             e.purchase = true;
             e.xp = 2;
             e.structure = "S";
             e.Text = "T";
             e.pilot = "P";
             e.method = "M";
             e.skill2 = "K2";
             e.skill1 = "K1";
             e.lua = "L";
             e.weapon = "W";
             e.grid = 1;
             e.cores = 2;
             e.repair = 3;
         }),
         "CreateEffect({Text = \"T\",method = \"M\",skill1 = \"K1\",skill2 = \"K2\",lua = \"L\",weapon = \"W\","
         "pilot = \"P\",structure = \"S\",repair = 3,grid = 1,cores = 2,xp = 2,purchase = true,})"},
        {"the function is saved; the manual text, passive structure and choice rewards are not",
         Make([](Effect& e) {
             // "function" is a reserved word in Lua and cannot be a bare key, so the expected text
             // has it in brackets and quotes.
             e.function = "F";
             e.manual = "Man";
             e.structure_passive = "SP";
             e.AddReward("bonus", 3);
         }),
         "CreateEffect({[\"function\"] = \"F\",})"},
        {"the store's undo power and the note are not saved",
         Make([](Effect& e) {
             e.powerUndo = 4;
             e.note = "n";
         }),
         "CreateEffect({})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.effect.Serialize(), c.text) << c.name;
}

TEST(EffectTest, StoreKeyAndWastedPower)
{
    GridApplier fullNoOverpower(7, 7);
    fullNoOverpower.overpowerLeft = false;
    GridApplier full(7, 7);
    GridApplier notFull(5, 7);
    Effect power = Make([](Effect& e) { e.power = 1; });
    Effect both = Make([](Effect& e) { e.power = 1; e.cores = 1; });

    // The applier is handed over as a pointer to a local, so the grids must outlive their use.
    // Buying 1 power at 5/7 gives 6, which fits, so the plain key is expected.
    SetCurrentApplier(&notFull);
    EXPECT_EQ(power.GetStoreKey(), "BuyPower");
    EXPECT_FALSE(power.IsPowerWasted());
    // When an effect gives both a core and power, the core decides the key.
    EXPECT_EQ(both.GetStoreKey(), "BuyCore");
    // At 7/7 one more point overflows. The stub reports 2 for it, so the purchase still has a use
    // and is not wasted.
    SetCurrentApplier(&full);
    EXPECT_EQ(power.GetStoreKey(), "BuyPower_Grid");
    EXPECT_FALSE(power.IsPowerWasted());
    // The bar is just as full, but the overflow is now 0, so the same purchase is wasted and gets
    // a key of its own.
    SetCurrentApplier(&fullNoOverpower);
    EXPECT_EQ(power.GetStoreKey(), "BuyPower_Full");
    EXPECT_TRUE(power.IsPowerWasted());
    EXPECT_EQ(Effect().GetStoreKey(), "");
    // Outside a run there is no grid: nothing is wasted, and nothing dereferences a missing applier.
    SetCurrentApplier(nullptr);
    // Clearing the applier also means that no pointer to this test's local grids stays behind when
    // it returns.
    EXPECT_EQ(power.GetStoreKey(), "BuyPower");
    EXPECT_FALSE(power.IsPowerWasted());
}

TEST(EffectTest, CopiesAreIndependent)
{
    Effect a = Make([](Effect& e) { e.Text = "one"; e.AddReward("x", 1); });
    Effect b = a;
    b.Text = "two";
    // The reward list must be copied with the effect: if the two shared it, this call would raise
    // the count seen through the first effect to 2 as well.
    b.AddReward("y", 2);
    EXPECT_EQ(a.Text, "one");
    EXPECT_EQ(a.rewards.size(), 1u);
    EXPECT_EQ(b.rewards.size(), 2u);
}

// On the test content: its drop tables, pilots and weapons.
class EffectScriptTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, while TearDown still runs. The content check
    // comes first, so a missing test folder is reported as such and not as a script error.
    void SetUp() override
    {
        ASSERT_TRUE(testContent.Ok()) << test_support::TestGameDir();
        ResetGameEvents();
        test_support::LogCapture logged;
        // Init returns true on failure, hence the inverted check below.
        bool failed = g_ActiveLua.Init();
        logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
    }
    // Closing the environment after each test drops its globals, so a script function redefined by
    // one test does not reach the next.
    void TearDown() override { g_ActiveLua.Close(); }

    // Reads a save text back the way a run save is read: as a data file of the environment. Each
    // read assigns a new global (a data file never replaces an object the environment holds).
    bool ReadBack(const std::string& text, Effect& out)
    {
        std::string name = "Loaded" + std::to_string(++reads);
        if (!g_ActiveLua.RunDataString(name + " = " + text, "save"))
            return false;
        // The cast gives an empty optional when the global does not hold an effect, so a wrong
        // type makes the read return false and leaves the caller's object as it was.
        boost::optional<Effect> e = luabind::object_cast_nothrow<Effect>(g_ActiveLua.GetGlobal(name));
        if (!e)
            return false;
        out = *e;
        return true;
    }

    int reads = 0;

    // The working folder is the test content's from before SetUp to after TearDown.
    test_support::UseTestContent testContent;
};

TEST_F(EffectScriptTest, SaveFormReadsBackEqualForAnyText)
{
    // The explicit length of 12 keeps the embedded zero byte: 4 characters before it, the byte
    // itself and 7 after it. Without the length the string would end after 4. The entry with the
    // os.exit call would close the Lua string early if its quote were written unescaped.
    const std::string hostile[] = {
        "plain",
        "quote \" inside",
        "back\\slash and \\\" both",
        "]] long bracket [[ and ]==]",
        "line\nbreak\r\tand tab",
        "\") os.exit() --",
        std::string("nul \0 inside", 12),
        "bad utf-8 \xff\xfe and good \xc3\xa9\xe2\x82\xac",
        "\x01\x1f\x7f",
    };
    for (const std::string& text : hostile) {
        Effect e;
        e.Text = text;
        e.method = text;
        e.skill1 = text;
        e.skill2 = text;
        e.lua = text;
        e.function = text;
        e.manual = text;
        e.structure_passive = text;
        e.AddReward(text, -4);
        e.AddReward("second", 2);
        e.weapon = text;
        e.pilot = text;
        e.structure = text;
        e.money = -3;
        e.repair = 2;
        e.power = -1;
        e.stock = 0;
        e.grid = 4;
        e.cores = -2;
        e.people = 0;
        e.xp = 9;
        e.purchase = true;
        Effect back;
        ASSERT_TRUE(ReadBack(e.Serialize(), back)) << e.Serialize() << " " << GetLastLuaError();
        // What the save form leaves out comes back at its default.
        Effect expected = e;
        expected.manual.clear();
        expected.structure_passive.clear();
        expected.rewards.clear();
        EXPECT_TRUE(back == expected) << e.Serialize();
    }
    Effect defaults;
    ASSERT_TRUE(ReadBack(Effect().Serialize(), defaults));
    EXPECT_TRUE(defaults == Effect());
}

// Each entry is judged alone, so the valid stock is kept beside the bad ones. Types must match
// exactly: the number 5 is not turned into text, and 1 does not count as true, although Lua would
// treat it so in a condition.
TEST_F(EffectScriptTest, DamagedSaveEntriesGiveLessNotAnError)
{
    Effect back;
    ASSERT_TRUE(ReadBack("CreateEffect({money = 'lots', Text = 5, stock = -1, unknown = 3, purchase = 1})", back));
    EXPECT_EQ(back.money, 0);
    EXPECT_EQ(back.Text, "");
    EXPECT_EQ(back.stock, -1);
    EXPECT_FALSE(back.purchase);
    // The whole object is overwritten, so the stock of -1 from the read before must be gone as
    // well.
    ASSERT_TRUE(ReadBack("CreateEffect(nil)", back));
    EXPECT_TRUE(back == Effect());
}

TEST_F(EffectScriptTest, OnlyExactRandomDropsAreResolved)
{
    SeedRandom(7);
    Effect e;
    e.weapon = "random";
    e.pilot = "random";
    e.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
    EXPECT_NE(e.weapon, "random");
    EXPECT_FALSE(e.weapon.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the id begins with the prefix.
    EXPECT_EQ(e.pilot.rfind("Pilot_", 0), 0u) << e.pilot;

    Effect other;
    other.weapon = "Random";
    other.pilot = "random ";
    other.ResolveDrops(g_ActiveLua, 1, test_support::Achievements());
    // The match is exact: a capital letter or a trailing space makes it an ordinary id, which is
    // left as it stands.
    EXPECT_EQ(other.weapon, "Random");
    EXPECT_EQ(other.pilot, "random ");

    // A failing drop script leaves the drop out.
    ASSERT_EQ(g_ActiveLua.RunString("function getWeaponDrop() error('no drops') end"), "");
    Effect failing;
    failing.weapon = "random";
    test_support::LogCapture logged;
    failing.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
    logged.Take();
    EXPECT_EQ(failing.weapon, "");
    // The error was provoked here, so it is cleared before a later message can print it as its own
    // cause.
    ClearLastLuaError();
}

TEST_F(EffectScriptTest, ResolvedPilotsAndWeaponsBecomeObjectsThatASavedRewardKeeps)
{
    SeedRandom(11);
    Effect e;
    e.pilot = "Pilot_Welder";
    e.weapon = "Prime_Ramfist";
    e.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
    ASSERT_TRUE(e.pilotObject);
    EXPECT_EQ(e.pilotObject->GetId(), "Pilot_Welder");
    ASSERT_TRUE(e.weaponObject);
    EXPECT_EQ(e.weaponObject->GetId(), "Prime_Ramfist");
    EXPECT_EQ(e.weaponObject->GetTeam(), TEAM_PLAYER);
    EXPECT_EQ(e.weaponObject->GetBoard(), nullptr);
    // The rolled skills are recorded; the recruit comes with experience of the sector.
    std::vector<PilotSkill> rolled = e.pilotObject->GetSkills();
    // Stops the test before the first two skills are indexed.
    ASSERT_GE(rolled.size(), 2u);
    EXPECT_FALSE(e.skill1.empty());
    EXPECT_EQ(e.skill1, rolled[0].id);
    EXPECT_EQ(e.skill2, rolled[1].id);
    // Either form of experience passes: at least 15 points, or a level already gained.
    EXPECT_TRUE(e.pilotObject->GetXp() >= 15 || e.pilotObject->GetLevel() > 0) << e.pilotObject->GetXp();

    // Resolving again keeps the pilot that exists; the weapon object is made anew.
    std::shared_ptr<Pilot> pilot = e.pilotObject;
    // The extra reference keeps the first pilot alive, so a replacement could not reuse its
    // address and pass the comparison below by chance.
    e.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
    EXPECT_EQ(e.pilotObject, pilot);

    // Saved and read back: resolving the loaded reward makes the same pilot with the same skills.
    for (int seed : {1, 2, 3, 4, 5}) {
        // Each pass reseeds the generator differently, so skills rolled afresh would be unlikely
        // to match every time. They have to come from the saved ids.
        SeedRandom(seed);
        Effect back;
        ASSERT_TRUE(ReadBack(e.Serialize(), back)) << e.Serialize();
        // The save text carries ids and no objects, so the pilot is missing until the drops are
        // resolved.
        EXPECT_FALSE(back.pilotObject);
        back.ResolveDrops(g_ActiveLua, 0, test_support::Achievements());
        ASSERT_TRUE(back.pilotObject);
        EXPECT_EQ(back.pilotObject->GetId(), "Pilot_Welder");
        std::vector<PilotSkill> kept = back.pilotObject->GetSkills();
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept[0].id, e.skill1) << "seed " << seed;
        EXPECT_EQ(kept[1].id, e.skill2) << "seed " << seed;
        EXPECT_EQ(back.skill1, e.skill1);
        EXPECT_EQ(back.skill2, e.skill2);
        ASSERT_TRUE(back.weaponObject);
        EXPECT_EQ(back.weaponObject->GetId(), "Prime_Ramfist");
    }
}

TEST(EffectTest, TheInterfaceDefaultsChangeNothing)
{
    // The empty body compiles because the interface gives every virtual method a default.
    struct Defaults : EffectApplier {};
    Defaults applier;
    Effect effect = Make([](Effect& e) { e.money = -5; });
    Effect before = effect;
    applier.Notify();
    applier.ApplyEffect(effect);
    EXPECT_TRUE(applier.PrepareEffect(effect));
    EXPECT_TRUE(effect == before);
    ValueBar bar = applier.GetPower();
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(bar.max, 0);
    EXPECT_EQ(applier.GetPowerOverflow(3), 0);
    Choice choice;
    choice.text = "Pay";
    applier.CheckEffect(choice);
    EXPECT_EQ(choice.text, "Pay");
    EXPECT_EQ(applier.GetValue("Morale"), -1);
    EXPECT_EQ(applier.GetRewardTarget(1), Point(-1, -1));
    EXPECT_EQ(applier.GetReputation(), 0);
}

TEST(EffectTest, CounterLabelCentresThePairOnTheAnchor)
{
    struct Case {
        int imageW, imageH, numberW;
        Point anchor;
        Point image;
        Point number;
    };
    // The picture, a gap of 10 and the number are centred as one row. In the first case the width
    // is 20 + 10 + 30 = 60, so the picture starts at 100 - 30 = 70 and the number at 70 + 20 + 10
    // = 100. The picture's top is 50 - 15 = 35, and the number sits 13 above the anchor whatever
    // the picture's height. In the last case half of the odd height 25 counts as 12, giving 10 -
    // 12 = -2.
    const Case cases[] = {
        {20, 30, 30, Point(100, 50), Point(70, 35), Point(100, 37)},
        {0, 0, 0, Point(0, 0), Point(-5, 0), Point(5, -13)},
        {25, 25, 11, Point(640, 10), Point(617, -2), Point(652, -3)},
    };
    for (const Case& c : cases) {
        CounterLabelLayout layout = LayOutCounterLabel(c.imageW, c.imageH, c.numberW, c.anchor);
        EXPECT_EQ(layout.image, c.image) << c.imageW << "x" << c.imageH;
        EXPECT_EQ(layout.number, c.number) << c.imageW << "x" << c.imageH;
    }
}
