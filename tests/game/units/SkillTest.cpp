/*
 * Checks how a weapon turns its script table into properties, target areas, effects and costs, and
 * what happens when it fires. A test builds weapons on the global Lua state and the fixture's
 * board, often after running a snippet that defines or alters a table. CalculateEffect takes the
 * origin and target through the script hooks, the result is read from GetEffect, and OnFire passes
 * it on to the board, where it is read from board.executed. The Lua state, the last Lua error, the
 * script call counter, the passive switches, the game events and the profile's counters are
 * global, so a test resets the ones it measures just before measuring.
 */
#include "game/units/Skill.h"

#include <memory>

#include "Utilities/DrawRecorder.h"
#include "Utilities/ImageData.h"
#include "WeaponTestSupport.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Localization.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

// Adds a board and a weapon factory to the script fixture. The weapons hold the address of the
// board member, so a weapon must not be used after the fixture is gone; the tests keep them in
// locals, which die first.
class SkillTest : public WeaponScriptTest {
protected:
    // The team goes in through the constructor and the owner id is set afterwards. The defaults
    // give a player weapon owned by unit 0; tests that look at the owner pass another id so that a
    // match can't come from the default.
    std::shared_ptr<Skill> Make(const std::string& id, int team = TEAM_PLAYER, int owner = 0)
    {
        auto skill = std::make_shared<Skill>(g_ActiveLua, &board, team, id);
        skill->SetOwnerId(owner);
        return skill;
    }
    TestBoard board;
};

TEST_F(SkillTest, WeaponsReadTheirPropertiesFromTheirTables)
{
    struct Case {
        const char* id;
        const char* cls;
        const char* passive;
        int upgrades;
        int power;
        int upgradeCost0;
        int upgradeCost1;
        const char* name;
    };
    // The upgrade costs are answered independently of the upgrade count: ScuttlerAtk1 has no
    // upgrades and still gives 1 and 2, while Ranged_Railbolt has one upgrade and gives 0 for the
    // second.
    const Case cases[] = {
        {"Prime_Ramfist", "Prime", "", 2, 0, 1, 2, "Ramfist"},
        {"Ranged_Railbolt", "Ranged", "", 1, 1, 2, 0, "Railbolt"},
        {"Science_Lobber", "Science", "", 1, 1, 1, 0, "Lobber"},
        {"Passive_Skirmish", "", "Passive_FriendlyFire", 1, 1, 2, 0, "Skirmish Jammer"},
        {"ScuttlerAtk1", "Enemy", "", 0, 0, 1, 2, "Pincer Snap"},
    };
    for (const Case& c : cases) {
        auto skill = Make(c.id);
        EXPECT_EQ(skill->GetClass(), c.cls) << c.id;
        EXPECT_EQ(skill->GetPassive(), c.passive) << c.id;
        // The std::string is needed because comparing two const char pointers with != would
        // compare addresses, not text.
        EXPECT_EQ(skill->IsPassive(), std::string(c.passive) != "") << c.id;
        EXPECT_EQ(skill->GetUpgradeCount(), c.upgrades) << c.id;
        EXPECT_EQ(skill->GetUpgradeCost(0), c.upgradeCost0) << c.id;
        EXPECT_EQ(skill->GetUpgradeCost(1), c.upgradeCost1) << c.id;
        EXPECT_EQ(skill->GetName(), c.name) << c.id;
        // No mech class yet: a weapon with a mech class costs one core more.
        bool wrong = std::string(c.cls) != "" && std::string(c.cls) != "Enemy";
        // Ranged_Railbolt costs 1 + 1 = 2 here and 1 once the class is set below. Prime_Ramfist
        // goes from 1 to 0. Passive_Skirmish has no class and ScuttlerAtk1 is Enemy, so neither
        // pays the extra core.
        EXPECT_EQ(skill->GetPowerCost(), c.power + (wrong ? 1 : 0)) << c.id;
        // The slot list has one entry per core of the current cost, so it includes the extra core
        // of a wrong class.
        EXPECT_EQ(static_cast<int>(skill->GetPowerSlots().slots.size()), c.power + (wrong ? 1 : 0)) << c.id;
        skill->SetMechClass(c.cls);
        EXPECT_EQ(skill->GetPowerCost(), c.power) << c.id;
    }
    // An unreadable property could look like an empty or zero answer, which some rows expect, so
    // the error text is checked too.
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(SkillTest, UpgradesSwitchTheTableAndClassRulesDecideTheCost)
{
    auto fist = Make("Prime_Ramfist");
    // Slot index 1 is the second upgrade, which gives the letter B. Its cost is 2, hence two
    // filled slots; the first upgrade costs 1 and gets one slot below.
    fist->SetUpgradeSlots(1, PowerSlotList{{1, 1}, false});
    EXPECT_EQ(fist->GetTableName(), "Prime_Ramfist_B") << "upgrade 2 without upgrade 1";
    fist->SetUpgradeSlots(0, PowerSlotList{{3}, false});
    EXPECT_EQ(fist->GetTableName(), "Prime_Ramfist_AB");
    EXPECT_EQ(fist->GetName(), "Ramfist") << "names come from the base table";
    // Clearing the power empties the upgrade slots as well, so the name falls back to the base
    // table.
    fist->ClearPower();
    EXPECT_EQ(fist->GetTableName(), "Prime_Ramfist");

    // The discount takes one off each upgrade: the costs 1 and 2 become 0 and 1.
    fist->bUpgradeDiscount = true;
    EXPECT_EQ(fist->GetUpgradeCost(0), 0) << "1 less one is 0";
    EXPECT_EQ(fist->GetUpgradeCost(1), 1);

    auto claw = Make("ScuttlerAtk1");
    // The class rule is not plain equality. An Enemy weapon is wrong for a TechnoVek mech but
    // right for a Prime one, although neither class name matches the weapon's.
    claw->SetMechClass("TechnoVek");
    EXPECT_TRUE(claw->IsWrongClass()) << "a TechnoVek mech takes only TechnoVek weapons";
    claw->SetMechClass("Prime");
    EXPECT_FALSE(claw->IsWrongClass());

    EXPECT_EQ(StripUpgradeSuffix("Prime_Ramfist_AB"), "Prime_Ramfist");
    EXPECT_EQ(StripUpgradeSuffix("Prime_Ramfist_B"), "Prime_Ramfist");
    // The letter counts as a suffix only after an underscore, so a name that merely ends in C
    // stays whole.
    EXPECT_EQ(StripUpgradeSuffix("Prime_RamfistC"), "Prime_RamfistC");
    // The upgrade names hang on the base table: the _A is stripped first. They are numbered from
    // 1, whereas the slots and costs are indexed from 0.
    EXPECT_EQ(Skill::GetUpgradeNames("Prime_Ramfist_A"),
              (std::vector<std::string>{"Prime_Ramfist_Upgrade1", "Prime_Ramfist_Upgrade2"}));

    // CommitPower turns a 3 into a 1 and leaves 0, 1 and 2 alone, in the weapon's own slots and in
    // the upgrade's: {3, 2, 0, 1} becomes {1, 2, 0, 1} and {3, 3} becomes {1, 1}.
    PowerSlotList slots{{3, 2, 0, 1}, true};
    auto bolt = Make("Ranged_Railbolt");
    bolt->upgradeSlots[0] = PowerSlotList{{3, 3}, false};
    bolt->powerSlots = slots;
    bolt->CommitPower();
    EXPECT_EQ(bolt->GetPowerSlots().slots, (std::vector<int>{1, 2, 0, 1}));
    // The weapon's own slots come first and the upgrade's follow, so 4 + 2 slots give a list of 6.
    EXPECT_EQ(bolt->GetAllSlots().slots, (std::vector<int>{1, 2, 0, 1, 1, 1}));
    EXPECT_EQ(bolt->GetTableName(), "Ranged_Railbolt_A");
}

// What each weapon of the test content builds for a target, step by step.
TEST_F(SkillTest, WeaponsBuildTheirEffects)
{
    // The fields of one SpaceDamage that differ between weapons. What is the same for each step of
    // a weapon, such as team and origin, is checked against the case instead.
    struct Step {
        Point loc;
        int damage;
        int push;
        int projectile;
        int moveType;
        float delay;
    };
    // The two lists mirror the two parts of a SkillEffect. In these cases the player weapons fill
    // the immediate one and the enemy weapons the queued one, so the other must come out empty.
    struct Case {
        const char* id;
        int team;
        Point origin;
        Point target;
        std::vector<Step> effect;
        std::vector<Step> queued;
    };
    // DIR_UP lowers y and DIR_DOWN raises it. The railbolt flies on past its target: aimed from
    // (1, 1) at (1, 3) on an empty board it lands on the last tile, (1, 7). The lobber hits its
    // target without a push and pushes the neighbours away from it, so the tile above (2, 5),
    // which is (2, 4), goes up.
    const Case cases[] = {
        {"Prime_Ramfist", TEAM_PLAYER, {3, 3}, {3, 2}, {{{3, 2}, 2, DIR_UP, 0, MOVE_MELEE, -1.0f}}, {}},
        {"Prime_Ramfist", TEAM_PLAYER, {3, 3}, {4, 3}, {{{4, 3}, 2, DIR_RIGHT, 0, MOVE_MELEE, -1.0f}}, {}},
        {"Ranged_Railbolt", TEAM_PLAYER, {1, 1}, {1, 3}, {{{1, 7}, 2, DIR_DOWN, PROJECTILE_SHOT, 0, -2.0f}}, {}},
        {"Ranged_Railbolt", TEAM_PLAYER, {1, 1}, {0, 1}, {{{0, 1}, 2, DIR_LEFT, PROJECTILE_SHOT, 0, -2.0f}}, {}},
        {"Science_Lobber",
         TEAM_PLAYER,
         {2, 2},
         {2, 5},
         {{{2, 5}, 1, DIR_NONE, PROJECTILE_ARTILLERY, 0, -2.0f},
          {{2, 4}, 0, DIR_UP, 0, 0, 0.0f},
          {{3, 5}, 0, DIR_RIGHT, 0, 0, 0.0f},
          {{2, 6}, 0, DIR_DOWN, 0, 0, 0.0f},
          {{1, 5}, 0, DIR_LEFT, 0, 0, 0.0f}},
         {}},
        // At the edge the push off the board is left out.
        {"Science_Lobber",
         TEAM_PLAYER,
         {2, 2},
         {2, 7},
         {{{2, 7}, 1, DIR_NONE, PROJECTILE_ARTILLERY, 0, -2.0f},
          {{2, 6}, 0, DIR_UP, 0, 0, 0.0f},
          {{3, 7}, 0, DIR_RIGHT, 0, 0, 0.0f},
          {{1, 7}, 0, DIR_LEFT, 0, 0, 0.0f}},
         {}},
        {"ScuttlerAtk1", TEAM_ENEMY, {4, 4}, {4, 5}, {}, {{{4, 5}, 1, DIR_NONE, 0, MOVE_MELEE, -1.0f}}},
        {"SpitterAtk1", TEAM_ENEMY, {4, 4}, {1, 4}, {}, {{{1, 4}, 1, DIR_NONE, PROJECTILE_ARTILLERY, 0, -2.0f}}},
    };
    // The expected list sets the order as well as the content, since steps are compared index by
    // index. The lambda returns nothing, as ASSERT_EQ requires.
    auto check = [](const DamageList& got, const std::vector<Step>& want, const Case& c, const char* which) {
        // A wrong size ends this call before got[i] could read past the end. It leaves only the
        // lambda, so the caller still goes on to the next list and the next case.
        ASSERT_EQ(got.size(), want.size()) << c.id << " " << which;
        for (size_t i = 0; i < want.size(); ++i) {
            const SpaceDamage& d = got[i];
            EXPECT_EQ(d.loc, want[i].loc) << c.id << " " << which << " " << i;
            EXPECT_EQ(d.iDamage, want[i].damage) << c.id << " " << which << " " << i;
            EXPECT_EQ(d.iPush, want[i].push) << c.id << " " << which << " " << i;
            EXPECT_EQ(d.iProjectileType, want[i].projectile) << c.id << " " << which << " " << i;
            EXPECT_EQ(d.iMoveType, want[i].moveType) << c.id << " " << which << " " << i;
            EXPECT_FLOAT_EQ(d.fDelay, want[i].delay) << c.id << " " << which << " " << i;
            // Stamped by the weapon.
            EXPECT_EQ(d.iSourceTeam, c.team) << c.id;
            EXPECT_EQ(d.piProjectileOrigin, c.origin) << c.id;
            EXPECT_FALSE(d.sAnimation.empty()) << c.id << ": the explosion fills a missing animation";
        }
    };
    for (const Case& c : cases) {
        // Owner 7 differs from the default 0, so the iOwner check below shows that the id really
        // travels into the effect.
        auto skill = Make(c.id, c.team, 7);
        EXPECT_TRUE(skill->CalculateEffect(c.origin, c.target)) << c.id;
        const SkillEffect& se = skill->GetEffect();
        check(se.effect, c.effect, c, "effect");
        check(se.q_effect, c.queued, c, "queued");
        EXPECT_EQ(se.piOrigin, c.origin);
        EXPECT_EQ(se.piTarget, c.target);
        EXPECT_EQ(se.iTeam, c.team);
        EXPECT_EQ(se.iOwner, 7);
        EXPECT_EQ(se.sSkill, c.id);
    }
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(SkillTest, TargetAreasComeFromTheScriptsAndStayOnTheBoard)
{
    auto fist = Make("Prime_Ramfist");
    // In the corner the tiles above and to the left have a negative coordinate, which leaves (1,
    // 0) and (0, 1), in that order.
    EXPECT_EQ(fist->GetTargetArea(Point(0, 0)), (PointList{Point(1, 0), Point(0, 1)}));
    EXPECT_TRUE(fist->GetTargetArea(Point(-1, 3)).empty()) << "no area from off the board";

    // A script that offers points off the board: the negative ones never reach the area.
    Run("Test_Wide = Skill:new{} function Test_Wide:GetTargetArea(p) local l = PointList() "
        "l:push_back(Point(-1, 2)) l:push_back(Point(2, -3)) l:push_back(Point(2, 2)) return l end");
    auto wide = Make("Test_Wide");
    // Of the three offered points, (-1, 2) fails on x and (2, -3) on y, so one remains.
    EXPECT_EQ(wide->GetTargetArea(Point(1, 1)), PointList{Point(2, 2)});

    // A target outside the area empties the effect, even though the script would accept it.
    EXPECT_FALSE(fist->CalculateEffect(Point(3, 3), Point(5, 5)));
    // A refused aim leaves (-1, -1) as the target, not the point that was asked for.
    EXPECT_EQ(fist->GetTarget(), Point(-1, -1));
    EXPECT_TRUE(fist->GetEffect().effect.empty());
}

TEST_F(SkillTest, AimingAsksTheScriptsOnlyWhenTheAimChanges)
{
    auto bolt = Make("Ranged_Railbolt");
    // This first aim fills the kept area and effect. The counter is reset after it, so that only
    // the repeated aims below are counted.
    bolt->CalculateEffect(Point(2, 2), Point(2, 5));
    ResetWeaponScriptCalls();
    bolt->CalculateEffect(Point(2, 2), Point(2, 5));
    EXPECT_EQ(GetWeaponScriptCalls(), 0) << "same origin and target";
    // An effect also reads TwoClick and Explosion as it is built, and a target area TwoClick.
    bolt->CalculateEffect(Point(2, 2), Point(5, 2));
    // The three calls are GetSkillEffect, TwoClick and Explosion. The origin is unchanged, so the
    // target area is reused.
    EXPECT_EQ(GetWeaponScriptCalls(), 3) << "a new target asks GetSkillEffect only of the hooks";
    bolt->CalculateEffect(Point(3, 2), Point(5, 2));
    // The counter runs on from the 3 above. The new area costs GetTargetArea and TwoClick, the new
    // effect GetSkillEffect, TwoClick and Explosion, which makes 2 + 3 = 5 more.
    EXPECT_EQ(GetWeaponScriptCalls(), 3 + 5) << "a new origin asks GetTargetArea too";

    // The static properties are read once, however many weapons of a kind are made; only the
    // two upgrade costs are asked anew.
    ResetWeaponScriptCalls();
    for (int i = 0; i < 20; ++i)
        Make("Science_Lobber");
    int afterMaking = GetWeaponScriptCalls();
    // An upper bound: up to 10 calls for the first reading of the table plus 2 upgrade costs for
    // each of the 20 weapons, 50 in all. Without the cache the property reads would be repeated
    // per weapon.
    EXPECT_LE(afterMaking, 10 + 20 * 2) << "properties of one table are cached";
    ResetWeaponScriptCalls();
    Make("Science_Lobber");
    // With the table cached, making one more weapon costs just the two upgrade cost calls.
    EXPECT_EQ(GetWeaponScriptCalls(), 2);
}

// A cost the content works out from the run (a discount, say) is asked anew each time, so that
// the upgrade screen charges what the scripts say now.
TEST_F(SkillTest, UpgradeCostsAreAskedAnewEachTime)
{
    // The hook gets the index counted from 0: with a price of 3 the first upgrade costs 3 + 0 and
    // the second 3 + 1.
    Run("Test_Price = 3 Test_Discounted = Skill:new{ Upgrades = 2 } "
        "function Test_Discounted:GetUpgradeCost(i) return Test_Price + i end");
    auto weapon = Make("Test_Discounted");
    struct Case {
        int price;
        bool discount;
        int cost0;
        int cost1;
    };
    // With the discount, a price of 1 gives 1 + 0 - 1 = 0 and 1 + 1 - 1 = 1. A price of 0 would
    // give -1 for the first upgrade, which is held at 0. The last row goes up again without the
    // discount, so neither an old price nor an old discount may stick.
    const Case cases[] = {{3, false, 3, 4}, {1, false, 1, 2}, {1, true, 0, 1}, {0, true, 0, 0}, {5, false, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + (c.discount ? " with the discount" : ""));
        // Only the script global changes; the weapon is the same object throughout, so a
        // remembered cost would show up as the previous row's number.
        Run("Test_Price = " + std::to_string(c.price));
        weapon->bUpgradeDiscount = c.discount;
        EXPECT_EQ(weapon->GetUpgradeCost(0), c.cost0);
        EXPECT_EQ(weapon->GetUpgradeCost(1), c.cost1);
    }
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(SkillTest, ReloadedScriptsFlushTheCachedProperties)
{
    auto fist = Make("Prime_Ramfist");
    EXPECT_EQ(fist->GetClass(), "Prime");
    Run("Prime_Ramfist.Class = 'Brute'");
    EXPECT_EQ(fist->GetClass(), "Prime") << "cached until the scripts reload";

    // The reload is announced by game event 0 in the next frame.
    AddGameEvent(EVENT_SCRIPTS_RELOADED);
    // The added event takes effect with this update, so the flush can't be seen before it.
    UpdateGameEvents();
    EXPECT_EQ(fist->GetClass(), "Brute");
    Run("Prime_Ramfist.Class = 'Ranged'");
    // The reload event is still current during this read, so a flush tied merely to its presence
    // would already give 'Ranged'.
    EXPECT_EQ(fist->GetClass(), "Brute") << "flushed once per reload, not on every read of that frame";

    // A fresh script state starts the cache over as well.
    UpdateGameEvents();
    // Closing and starting the scripts may write to the log; the capture keeps that out of the
    // test's output.
    test_support::LogCapture logged;
    g_ActiveLua.Close();
    // Init returns true on failure, hence the ASSERT_FALSE below.
    bool failed = g_ActiveLua.Init();
    logged.Take();
    ASSERT_FALSE(failed);
    // The edits to 'Brute' and 'Ranged' lived in the closed state. The weapon was made before the
    // restart and still works, as it refers to the same g_ActiveLua object.
    EXPECT_EQ(fist->GetClass(), "Prime");
}

// What a weapon says about itself may change during a run (content that switches a passive on, or
// an upgrade table that answers from the run's state): the passive, the second click, the explosion
// and the sounds are asked of the scripts when they are used, not remembered from an earlier read.
TEST_F(SkillTest, PropertiesTheScriptsChangeDuringARunAreSeenAtOnce)
{
    Run("Test_Live = Skill:new{ Passive = 'Passive_Old', TwoClick = false, Explosion = 'boom_old', "
        "                       LaunchSound = '/live/launch_old', ImpactSound = '/live/impact_old' } "
        "function Test_Live:GetSkillEffect(origin, target) "
        "  local se = SkillEffect() se:AddDamage(SpaceDamage(target, 1)) return se end");
    auto live = Make("Test_Live", TEAM_ENEMY, 5);
    // The five answers of one round, gathered so that the rounds before and after the script
    // change go through the same steps.
    struct Answers {
        std::string passive;
        bool twoClick;
        std::string explosion;
        std::string launch;
        std::string impact;
    };
    // The order matters: the animation has to be read before OnFire, which empties the effect's
    // step list, and the sounds after it, since they are taken from the effect the board received.
    auto ask = [&] {
        Answers a;
        a.passive = live->GetPassive();
        a.twoClick = live->IsTwoClick();
        // Both rounds aim from the same origin at the same target, and a repeated aim is answered
        // without the scripts. The reset makes the effect be built again.
        live->ResetAim();
        EXPECT_TRUE(live->CalculateEffect(Point(3, 3), Point(3, 2)));
        // The script's SpaceDamage names no animation, so the weapon fills in its Explosion and
        // the property can be read off the first step. The check for empty keeps a failed aim from
        // indexing an empty list.
        a.explosion = live->GetEffect().effect.empty() ? "" : live->GetEffect().effect[0].sAnimation;
        live->OnFire();
        a.launch = board.executed.empty() ? "" : board.executed.back().launch_sound;
        a.impact = board.executed.empty() ? "" : board.executed.back().impact_sound;
        return a;
    };
    Answers before = ask();
    EXPECT_EQ(before.passive, "Passive_Old");
    EXPECT_FALSE(before.twoClick);
    EXPECT_EQ(before.explosion, "boom_old");
    EXPECT_EQ(before.launch, "/live/launch_old");
    EXPECT_EQ(before.impact, "/live/impact_old");

    // All five properties change on the live table with no reload event, so the second round can
    // only pass if nothing was kept from the first.
    Run("Test_Live.Passive = 'Passive_New' Test_Live.TwoClick = true Test_Live.Explosion = 'boom_new' "
        "Test_Live.LaunchSound = '/live/launch_new' Test_Live.ImpactSound = '/live/impact_new'");
    Answers after = ask();
    EXPECT_EQ(after.passive, "Passive_New");
    EXPECT_TRUE(after.twoClick);
    EXPECT_EQ(after.explosion, "boom_new");
    EXPECT_EQ(after.launch, "/live/launch_new");
    EXPECT_EQ(after.impact, "/live/impact_new");
    EXPECT_EQ(GetLastLuaError(), "");
}

// A planning pass weighs many targets with the same weapons: inside one, a property is asked of
// the scripts once, and the pass's answers are gone when it ends.
TEST_F(SkillTest, APlanningPassAsksEachPropertyOnce)
{
    Run("Test_Live = Skill:new{ TwoClick = false, Passive = 'Passive_Old' }");
    auto live = Make("Test_Live", TEAM_ENEMY, 5);
    ResetWeaponScriptCalls();
    {
        // The pass is bound to this object's lifetime, so the inner braces decide when its answers
        // are dropped.
        PlanningReads pass(g_ActiveLua);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(live->IsTwoClick());
            EXPECT_EQ(live->GetPassive(), "Passive_Old");
        }
        // Five rounds of two properties are ten reads, but the scripts were called once for each
        // property.
        EXPECT_EQ(GetWeaponScriptCalls(), 2) << "one read of each property in the pass";
        {
            PlanningReads nested(g_ActiveLua);
            // The change comes while the pass is running. The reads that follow must still answer
            // false, or targets weighed in one pass would be judged by different rules.
            Run("Test_Live.TwoClick = true");
            EXPECT_FALSE(live->IsTwoClick()) << "an inner scope keeps the pass's answers";
        }
        EXPECT_FALSE(live->IsTwoClick()) << "the pass lasts until its outermost scope ends";
    }
    EXPECT_TRUE(live->IsTwoClick()) << "after the pass the scripts are asked again";
    live->GetPassive();
    // Two calls from the pass and two after it. The reads in and after the inner scope added none.
    EXPECT_EQ(GetWeaponScriptCalls(), 4);
}

TEST_F(SkillTest, ScriptErrorsGiveEmptyAnswersAndAreLogged)
{
    Run("Test_Broken = Skill:new{} "
        "function Test_Broken:GetSkillEffect(a, b) error('no effect today') end "
        "function Test_Broken:GetTargetScore(a, b) error('no score today') end");
    auto broken = Make("Test_Broken");
    // Captured runs the lambda and returns what was logged meanwhile, so the expected error can be
    // checked instead of cluttering the output.
    std::string log = Captured([&] { EXPECT_FALSE(broken->CalculateEffect(Point(3, 3), Point(3, 4))); });
    EXPECT_NE(log.find("Something went wrong in Test_Broken::GetSkillEffect"), std::string::npos) << log;
    // The stored error is just the headline with table and hook; the script's own text, 'no effect
    // today', is not part of it. The log may hold more, which is why it is searched and not
    // compared.
    EXPECT_EQ(GetLastLuaError(), "Something went wrong in Test_Broken::GetSkillEffect");
    EXPECT_TRUE(broken->GetEffect().effect.empty());
    EXPECT_EQ(broken->GetEffect().iOwner, 0) << "stamped, but nothing half-built";

    // Cleared so that the message checked next can't be the one left by GetSkillEffect.
    ClearLastLuaError();
    Captured([&] { EXPECT_EQ(broken->GetScriptTargetScore(Point(3, 4)), 0); });
    EXPECT_EQ(GetLastLuaError(), "Something went wrong in Test_Broken::GetTargetScore");

    // A table that does not exist: a weapon that does nothing, without a crash.
    ClearLastLuaError();
    // Declared outside the lambda because the checks below still need the weapon after the
    // captured construction.
    std::shared_ptr<Skill> unknown;
    Captured([&] { unknown = Make("No_Such_Weapon"); });
    Captured([&] { EXPECT_FALSE(unknown->CalculateEffect(Point(1, 1), Point(1, 2))); });
    EXPECT_TRUE(unknown->GetStoredArea().empty());
    EXPECT_EQ(unknown->GetPowerCost(), 0);

    // A target area that is not a list.
    Run("Test_Nil = Skill:new{} function Test_Nil:GetTargetArea(p) return nil end");
    auto nilArea = Make("Test_Nil");
    log = Captured([&] { EXPECT_TRUE(nilArea->GetTargetArea(Point(1, 1)).empty()); });
    EXPECT_NE(log.find("Error: Test_Nil is not a valid Lua Object. Bailing now"), std::string::npos) << log;

    // Without any scripts (tools, board tests) a weapon is simply empty, and quiet.
    g_ActiveLua.Close();
    ClearLastLuaError();
    // Here the whole log must stay empty, unlike in the cases above, where the scripts run and a
    // failure is reported. This part comes last because the earlier ones need the open state.
    log = Captured([&] {
        auto bare = Make("Prime_Ramfist");
        EXPECT_FALSE(bare->CalculateEffect(Point(3, 3), Point(3, 2)));
        EXPECT_EQ(bare->GetScriptTargetScore(Point(3, 2)), 0);
    });
    EXPECT_EQ(log, "");
}

TEST_F(SkillTest, TargetScoresTakeOnlyNumbersInTheIntRange)
{
    // The score hook's answer as the script gives it: a number is cut to an int; anything else, or
    // a number no int holds, is a failure that scores 0 and is reported. The hook gets the origin and
    // the target as points of its own.
    struct Case {
        // A Lua expression, pasted after "return" in the hook, so it can use the parameters origin
        // and target.
        const char* answer;
        int score;
        bool fails;
    };
    // The first row tells the points apart by digit: origin (3, 3) and target (3, 4) give 300 + 30
    // + 4 = 334, and swapped points would give 343. 7.9 is cut, not rounded. 0 / 0 is not a
    // number, and 1e12 and -1e12 lie beyond a 32-bit int.
    const Case cases[] = {
        {"origin.x * 100 + origin.y * 10 + target.y", 334, false},
        {"-3", -3, false},
        {"7.9", 7, false},
        {"'five'", 0, true},
        {"nil", 0, true},
        {"0 / 0", 0, true},
        {"1e12", 0, true},
        {"-1e12", 0, true},
    };
    for (const Case& c : cases) {
        Run(std::string("Test_Answer = Skill:new{} function Test_Answer:GetTargetScore(origin, target) return ") +
            c.answer + " end");
        auto weapon = Make("Test_Answer");
        // No aim has been worked out for this weapon, so the origin the hook receives is set by
        // hand.
        weapon->piOrigin = Point(3, 3);
        // Without this a failing row would leave its message behind, and a later row that expects
        // none would fail.
        ClearLastLuaError();
        Captured([&] { EXPECT_EQ(weapon->GetScriptTargetScore(Point(3, 4)), c.score) << c.answer; });
        EXPECT_EQ(GetLastLuaError(), c.fails ? "Something went wrong in Test_Answer::GetTargetScore" : "") << c.answer;
    }
}

TEST_F(SkillTest, PassiveAndBoostBonuses)
{
    struct Case {
        const char* name;
        std::vector<const char*> passives;
        bool boosted;
        int ownerTeam;
        int damage;
        bool enemyOnSpace;
        int expected;
    };
    // An upgraded passive replaces the plain bonus of 1 and does not add to it: with A the damage
    // is 2 + 2 = 4, with AB 2 + 3 = 5, though the plain passive is on in both rows. A boost moves
    // the number one away from zero, so 2 becomes 3 and -2 becomes -3, while -10, DAMAGE_ZERO and
    // DAMAGE_DEATH stay as they are.
    const Case cases[] = {
        {"plain", {}, false, TEAM_ENEMY, 2, true, 2},
        {"friendly fire", {"Passive_FriendlyFire"}, false, TEAM_ENEMY, 2, true, 3},
        {"friendly fire A", {"Passive_FriendlyFire", "Passive_FriendlyFire_A"}, false, TEAM_ENEMY, 2, true, 4},
        {"friendly fire AB", {"Passive_FriendlyFire", "Passive_FriendlyFire_AB"}, false, TEAM_ENEMY, 2, true, 5},
        {"friendly fire only on enemies", {"Passive_FriendlyFire"}, false, TEAM_ENEMY, 2, false, 2},
        {"friendly fire only from enemies", {"Passive_FriendlyFire"}, false, TEAM_PLAYER, 2, true, 2},
        {"zero damage gets no bonus", {"Passive_FriendlyFire"}, false, TEAM_ENEMY, DAMAGE_ZERO, true, DAMAGE_ZERO},
        {"boost", {}, true, TEAM_PLAYER, 2, false, 3},
        {"boost keeps zero damage", {}, true, TEAM_PLAYER, DAMAGE_ZERO, false, DAMAGE_ZERO},
        {"boost keeps death", {}, true, TEAM_PLAYER, DAMAGE_DEATH, false, DAMAGE_DEATH},
        {"boosted heal", {}, true, TEAM_PLAYER, -2, false, -3},
        {"boosted big heal", {}, true, TEAM_PLAYER, -10, false, -10},
    };
    for (const Case& c : cases) {
        // The passive switches are global, so those of the previous row would otherwise still
        // count.
        ClearPassiveSkills();
        for (const char* p : c.passives)
            SetPassiveSkill(p, true);
        board.units.clear();
        // The shooter's id 9 matches the owner id given to Make below; that link is how the weapon
        // finds out whether its owner is boosted.
        board.units[Point(0, 0)] = TestUnit{9, c.ownerTeam, c.boosted, "Shooter"};
        if (c.enemyOnSpace)
            board.units[Point(4, 4)] = TestUnit{10, TEAM_ENEMY, false, "Target"};
        auto skill = Make("ScuttlerAtk1", c.ownerTeam, 9);
        // The list is built by hand, which lets the rows use damage values that the weapon's own
        // script does not produce.
        DamageList list{SpaceDamage(Point(4, 4), c.damage)};
        skill->ApplyPassiveBonuses(list);
        EXPECT_EQ(list[0].iDamage, c.expected) << c.name;
        // The mark follows the owner's boost and not the change in damage: it is set even for the
        // big heal that stays at -10.
        EXPECT_EQ(list[0].bBoosted, c.boosted) << c.name;
    }
}

TEST_F(SkillTest, FiringHandsACopyToTheBoardAndKeepsTheQueuedPart)
{
    auto fist = Make("Prime_Ramfist", TEAM_PLAYER, 0);
    fist->CalculateEffect(Point(3, 3), Point(3, 2));
    fist->OnFire();
    ASSERT_EQ(board.executed.size(), 1u);
    EXPECT_TRUE(board.executedFresh[0]);
    EXPECT_EQ(board.executed[0].effect.size(), 1u);
    EXPECT_EQ(board.executed[0].launch_sound, "/weapons/ramfist");
    EXPECT_EQ(board.executed[0].impact_sound, "/impact/generic/punch");
    // The board's copy above still has its one step, so emptying the weapon's list does not touch
    // what was handed over.
    EXPECT_TRUE(fist->GetEffect().effect.empty()) << "the step list is spent";
    EXPECT_FALSE(fist->HasEffect());

    // The "default" launch sound becomes the unit's attack sound for units past the squad's ids.
    struct Case {
        int owner;
        const char* expected;
    };
    // The squad's ids end at 2, so 3 is the first owner to get a unit sound: "/enemy/spitter/"
    // followed by "attack". The id -1 stays with "default" too.
    for (Case c : {Case{2, "default"}, Case{-1, "default"}, Case{3, "/enemy/spitter/attack"}}) {
        auto spit = Make("SpitterAtk1", TEAM_ENEMY, c.owner);
        spit->sSoundLocation = "/enemy/spitter/";
        spit->CalculateEffect(Point(4, 4), Point(4, 1));
        spit->OnFire();
        EXPECT_EQ(board.executed.back().launch_sound, c.expected) << c.owner;
        EXPECT_EQ(spit->GetEffect().q_effect.size(), 1u) << "an effect with only a queued part keeps it";
    }

    // Firing for a preview spends a use of a limited weapon.
    Run("Test_Limited = Prime_Ramfist:new{ Limited = 2 }");
    auto limited = Make("Test_Limited");
    limited->SetUses(2);
    limited->CalculateEffect(Point(3, 3), Point(3, 4));
    limited->FireForPreview();
    // The first preview takes the uses from 2 to 1 and spends the effect. The second call finds no
    // effect and must not take another use; a new aim would be needed first.
    EXPECT_EQ(limited->GetUses(), 1);
    limited->FireForPreview();
    EXPECT_EQ(limited->GetUses(), 1) << "nothing left to fire";
}

TEST_F(SkillTest, TwoClickWeaponsTranslateTheirFirstClick)
{
    // The two effect hooks deal different damage, 1 for the first click and 4 for the final
    // effect, so the number tells which one ran. The second area is the tile below the first click
    // and is empty while that click has a negative x.
    Run("Test_Two = Skill:new{ TwoClick = true, TwoClickError = 'Test_Two_Error' } "
        "function Test_Two:GetSecondTargetArea(p, first) local l = PointList() "
        "  if first.x >= 0 then l:push_back(first + Point(0, 1)) end return l end "
        "function Test_Two:TranslateFirstClick(p, t) return t end "
        "function Test_Two:GetFinalEffect_Helper(points) local se = SkillEffect() "
        "  se:AddDamage(SpaceDamage(points:index(3), 4)) return se end "
        "function Test_Two:GetSkillEffect(a, b) local se = SkillEffect() se:AddDamage(SpaceDamage(b, 1)) return se end");
    auto two = Make("Test_Two");
    two->CalculateEffect(Point(3, 3), Point(3, 4));
    ASSERT_TRUE(two->NeedsSecondClick());
    // This step switches the weapon to its second click: it stores the target as the first click,
    // moves the effect aside and replaces the stored area. It needs a worked-out first aim, hence
    // the check before it.
    two->TranslateFirstClick();
    EXPECT_EQ(two->GetFirstClick(), Point(3, 4));
    // The script adds (0, 1) to the first click: (3, 4) becomes (3, 5), the tile aimed at next.
    EXPECT_EQ(two->GetStoredArea(), PointList{Point(3, 5)});
    EXPECT_TRUE(two->GetEffect().effect.empty());
    EXPECT_TRUE(two->GetFirstClickEffect().bAltColour) << "the kept first-click effect draws in the other colour";
    EXPECT_FALSE(two->NeedsSecondClick());

    two->CalculateEffect(Point(3, 3), Point(3, 5));
    ASSERT_EQ(two->GetEffect().effect.size(), 1u);
    EXPECT_EQ(two->GetEffect().effect[0].iDamage, 4) << "the final effect comes from the helper";

    // Taking back the first click also drops the final effect, which was built on it.
    two->ClearFirstClick();
    EXPECT_FALSE(two->HasFirstClick());
    EXPECT_TRUE(two->GetEffect().effect.empty());
}

TEST_F(SkillTest, QueuedThreatsAndTargetAreaColours)
{
    auto claw = Make("ScuttlerAtk1", TEAM_ENEMY, 9);
    // Aims the weapon and marks the tiles of its queued steps on the board in one go, so no
    // CalculateEffect is needed before it.
    claw->MarkQueuedEffect(Point(4, 4), Point(4, 5));
    EXPECT_EQ(board.threatened, PointList{Point(4, 5)});
    EXPECT_TRUE(claw->ThreatensSpace(4, 5));
    EXPECT_FALSE(claw->ThreatensSpace(4, 6));

    // A queued push threatens the space behind only while a unit stands in the way.
    claw->GetEffect().q_effect[0].iPush = DIR_DOWN;
    EXPECT_FALSE(claw->ThreatensSpace(4, 6));
    // The unit stands on the attacked tile. Pushed DIR_DOWN from (4, 5) it would land on (4, 6),
    // which is now threatened as well.
    board.units[Point(4, 5)] = TestUnit{};
    EXPECT_TRUE(claw->ThreatensSpace(4, 6));

    auto fist = Make("Prime_Ramfist");
    fist->MarkTargetArea(Point(0, 0), true);
    // From the corner (0, 0) the fist reaches two tiles, and each gets one colour entry.
    ASSERT_EQ(board.colours.size(), 2u);
    EXPECT_FLOAT_EQ(board.colours[0].second.r, 255.0f);
    EXPECT_FLOAT_EQ(board.colours[0].second.a, 0.45f);
    // Emptied so that index 0 below belongs to the second marking.
    board.colours.clear();
    fist->MarkTargetArea(Point(0, 0), false);
    EXPECT_FLOAT_EQ(board.colours[0].second.a, 0.2f) << "an area that is not the armed weapon's is faint";
}

// The per-shot achievement counters of the weapon families, judged against the board.
TEST_F(SkillTest, FiringCountsTheWeaponFamilies)
{
    // The area covers the 8 by 8 board, so the target of any row is accepted. The effect comes
    // from the global function TestBuild, which each row defines anew.
    Run("Test_Generic = Skill:new{} "
        "function Test_Generic:GetTargetArea(p) local l = PointList() "
        "  for x = 0, 7 do for y = 0, 7 do l:push_back(Point(x, y)) end end return l end "
        "function Test_Generic:GetSkillEffect(a, b) local se = SkillEffect() TestBuild(se, a, b) return se end");
    struct Unit {
        Point p;
        int team;
        const char* type;
    };
    struct Case {
        const char* table;
        const char* build;  // Lua body of TestBuild(se, a, b)
        std::vector<Unit> units;
        Point target;
        const char* counter;
        int expected;
    };
    // The rows pin down what is counted. The laser hits two enemies and one player unit and counts
    // 2; four shifted enemies give 0 and five give 1; a punch counts at 5 tiles from the origin
    // but not at 4. The lightning's step with 0 damage is left out, so three steps count 2. The
    // control row counts distance, not path points: from (3, 3) to (5, 4) is 2 + 1 = 3.
    const Case cases[] = {
        {"Test_Laser_A",
         "for x = 1, 3 do se:AddDamage(SpaceDamage(Point(x, 0), 2)) end",
         {{{1, 0}, TEAM_ENEMY, "E"}, {{2, 0}, TEAM_ENEMY, "E"}, {{3, 0}, TEAM_PLAYER, "M"}},
         {1, 0},
         "Pinnacle_A_2",
         2},
        {"Science_MassShift_T",
         "for x = 1, 5 do se:AddDamage(SpaceDamage(Point(x, 1), 0, DIR_UP)) end",
         {{{1, 1}, TEAM_ENEMY, "E"}, {{2, 1}, TEAM_ENEMY, "E"}, {{3, 1}, TEAM_ENEMY, "E"}, {{4, 1}, TEAM_ENEMY, "E"}},
         {1, 1},
         "Squad_Spiders_2",
         0},
        {"Science_MassShift_T",
         "for x = 1, 5 do se:AddDamage(SpaceDamage(Point(x, 1), 0, DIR_UP)) end",
         {{{1, 1}, TEAM_ENEMY, "E"}, {{2, 1}, TEAM_ENEMY, "E"}, {{3, 1}, TEAM_ENEMY, "E"}, {{4, 1}, TEAM_ENEMY, "E"},
          {{5, 1}, TEAM_ENEMY, "E"}},
         {1, 1},
         "Squad_Spiders_2",
         1},
        {"Prime_Punchmech_AB", "se:AddDamage(SpaceDamage(Point(5, 0), 1))", {}, {5, 0}, "Archive_A_2", 1},
        {"Prime_Punchmech_AB", "se:AddDamage(SpaceDamage(Point(4, 0), 1))", {}, {4, 0}, "Archive_A_2", 0},
        {"Science_Swap_T", "se:AddDamage(SpaceDamage(b, 0))", {}, {0, 4}, "Rust_B_1", 1},
        {"Ranged_Ice_B", "se:AddDamage(SpaceDamage(b, 0))", {}, {2, 2}, "Pinnacle_B_1", 1},
        {"Prime_Lightning",
         "se:AddDamage(SpaceDamage(Point(1, 0), 1)) se:AddDamage(SpaceDamage(Point(2, 0), 0)) "
         "se:AddDamage(SpaceDamage(Point(3, 0), 2))",
         {},
         {1, 0},
         "Detritus_A_1",
         2},
        {"Science_TC_Control",
         "local path = PointList() path:push_back(Point(3, 3)) path:push_back(Point(5, 4)) se:AddMove(path, 0)",
         {{{3, 3}, TEAM_ENEMY, "E"}},
         {5, 4},
         "Squad_Mist_2",
         3},
        {"Brute_PierceShot",
         "for x = 1, 3 do se:AddDamage(SpaceDamage(Point(x, 2), 1)) end",
         {{{3, 2}, TEAM_PLAYER, "DeployUnit_Bomby"}},
         {1, 2},
         "Squad_Bomber_3",
         1},
    };
    for (const Case& c : cases) {
        GetProfile("")->achievement_tracker.counters.clear();
        // Assigning in place empties the board but keeps its address, which is what the weapons
        // are given.
        board = TestBoard();
        for (const Unit& u : c.units)
            board.units[u.p] = TestUnit{50, u.team, false, u.type};
        // The tables are alike apart from their names, so it is the name that selects the counter.
        // This must run before Make, which reads the table.
        Run(std::string(c.table) + " = Test_Generic:new{} function TestBuild(se, a, b) " + c.build + " end");
        auto skill = Make(c.table);
        // Without an effect there would be nothing to fire, and the rows that expect 0 would pass
        // for the wrong reason.
        ASSERT_TRUE(skill->CalculateEffect(Point(0, 0), c.target)) << c.table;
        skill->OnFire();
        EXPECT_EQ(GetProfile("")->GetTrackerValue(c.counter), c.expected) << c.table << " " << c.counter;
        // The per-shot counters start every shot at 0.
        EXPECT_EQ(GetProfile("")->achievement_tracker.counters.count("Squad_Heat_3"), 1u) << c.table;
    }
}

}  // namespace

// ---------------------------------------------------------------- icon and passive label

TEST_F(SkillTest, IconDrawsThePassiveLabelAndOnlyANonWhiteTint)
{
    struct Case {
        const char* id;
        int scale;
        GL_Color tint;
        bool label;
        bool tinted;
    };
    // Only the colour part decides whether there is a tint: white with an alpha of 0.3 counts as
    // none. The label depends on the weapon being passive, whatever the scale or tint.
    const Case cases[] = {
        {"Passive_Skirmish", 1, GL_Color(255, 255, 255, 1.0f), true, false},
        {"Passive_Skirmish", 2, GL_Color(255, 255, 255, 0.3f), true, false},
        {"Passive_Skirmish", 1, GL_Color(255, 50, 50, 1.0f), true, true},
        {"Prime_Ramfist", 1, GL_Color(255, 255, 255, 1.0f), false, false},
        {"Prime_Ramfist", 2, GL_Color(100, 100, 100, 1.0f), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " x" + std::to_string(c.scale));
        auto skill = Make(c.id);
        ASSERT_NE(skill->GetIcon(), nullptr);
        DrawRecorder recorder;
        // Text calls have to be switched on, or the label could not be found among the recorded
        // calls.
        recorder.texts = true;
        {
            // The recording ends with these braces, so the list is complete and no longer changes
            // while it is searched and pointed into below.
            ScopedDrawRecording recording(recorder);
            skill->DrawIcon(40, 60, c.scale, c.tint);
        }
        bool label = false;
        const DrawCall* tint = nullptr;
        for (const DrawCall& call : recorder.calls) {
            // For a text call the image field holds the drawn text. It is compared with the
            // localized label, so the test does not depend on the language.
            if (call.kind == DRAWCALL_TEXT && call.image == GetText("Skill_Passive"))
                label = true;
            // The tint is recognised as a rectangle with an alpha of 0.7. The exact comparison
            // works as long as the drawing code passes the same float value on unchanged.
            if (call.kind == DRAWCALL_RECT && call.colour.a == 0.7f)
                tint = &call;
        }
        EXPECT_EQ(label, c.label);
        ASSERT_EQ(tint != nullptr, c.tinted);
        // Rows without a tint pass the assertion with a null pointer, so the size is checked only
        // when there is a rectangle. It must cover the scaled icon: at scale 2, twice the width
        // and height.
        if (tint) {
            EXPECT_EQ(tint->w, static_cast<float>(skill->GetIcon()->GetWidth() * c.scale));
            EXPECT_EQ(tint->h, static_cast<float>(skill->GetIcon()->GetHeight() * c.scale));
        }
    }
}
