/*
 * Tests a pilot's record apart from its drawing: the skills it can roll, the values read from its
 * Lua type, its power, its experience and levels, and what saving and loading keep or correct. A
 * pilot is built from an environment and a type id, which rolls its skills; experience then raises
 * its level, and the level decides which of those skills count. Several tests change shared
 * settings, the current corporation or Lua globals, so the setting they switch on is switched off
 * again before they end.
 */
#include <algorithm>
#include <set>

#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/board/BattleFeedback.h"
#include "game/profile/AchievementRules.h"
#include "game/profile/Profile.h"
#include "game/units/ActiveLua.h"
#include "tests/game/units/UnitTestSupport.h"
#include "tests/support/SaveRoundTrip.h"

using unit_test::UnitFixture;

namespace {

// Reduces skills to their ids in the order given, so that a whole pool can be compared with one
// expected list and a wrong order fails too.
std::vector<std::string> Ids(const std::vector<PilotSkill>& skills)
{
    std::vector<std::string> ids;
    for (const PilotSkill& s : skills)
        ids.push_back(s.id);
    return ids;
}

class PilotTest : public UnitFixture {
protected:
    PilotTest() : UnitFixture(unit_test::Content::Test) {}

    // Saves the pilot into a global table of that name and reads it back as the owner would.
    std::shared_ptr<Pilot> RoundTrip(const Pilot& pilot, const std::string& global = "PilotSave")
    {
        LuaWriter writer;
        writer.BeginTable(global);
        pilot.Save(writer);
        writer.EndTable();
        EXPECT_TRUE(g_ActiveLua.RunDataString(writer.text, "save")) << writer.text;
        LuaTable table(global);
        // The id has to be read before anything else, because the constructor needs the type to
        // build the pilot. Load then lays the saved values over what the constructor rolled.
        auto loaded = std::make_shared<Pilot>(g_ActiveLua, table.GetString("id", "Pilot_Soldier"));
        loaded->Load(table);
        return loaded;
    }
};

}  // namespace

TEST_F(PilotTest, SkillTableHasTheFourteenSkillsWithTheirBonusesAndTexts)
{
    std::vector<PilotSkill> table = PilotSkillTable();
    ASSERT_EQ(table.size(), 14u);
    EXPECT_EQ(Ids(table), (std::vector<std::string>{"Health", "Move", "Grid", "Reactor", "Opener", "Closer", "Popular",
                                                     "Thick", "Skilled", "Invulnerable", "Adrenaline", "Pain", "Regen",
                                                     "Conservative"}));
    // The index must equal the position because a save stores the number and not the id: the round
    // trip test below expects "Grid" as 2 and "Reactor" as 3. Moving an entry would change the
    // skills of pilots already saved.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(table[i].index, i);
    EXPECT_EQ(table[0].health, 2);
    EXPECT_EQ(table[1].move, 1);
    EXPECT_EQ(table[2].grid, 3);
    EXPECT_EQ(table[3].reactor, 1);
    EXPECT_EQ(table[8].health, 2);
    EXPECT_EQ(table[8].move, 1);
    EXPECT_EQ(table[6].health + table[6].move + table[6].grid + table[6].reactor, 0);
    EXPECT_EQ(table[0].name, "Pilot_HealthName");
    EXPECT_EQ(table[0].desc, "Pilot_HealthDesc");
    // The content gives "Health" a short form but not "Opener": that one shows its name.
    EXPECT_EQ(table[0].shortKey, "Pilot_HealthShort");
    EXPECT_EQ(table[4].shortKey, "Pilot_OpenerName");
}

TEST_F(PilotTest, SkillPoolFollowsTheSettingAndTheBlacklist)
{
    // With the setting off, the pool is the four basic skills less the blacklist. "Opener" is not
    // among those four, so naming it removes nothing, and "Nope" is no skill at all and is passed
    // over.
    Run("PoolTest = PilotType:new{ Blacklist = { 'Opener' } } PoolTestB = PilotType:new{ Blacklist = { 'Health', 'Nope' } }");
    EXPECT_EQ(Ids(Pilot::GetSkillPool(g_ActiveLua, "PoolTest")),
              (std::vector<std::string>{"Health", "Move", "Grid", "Reactor"}));
    EXPECT_EQ(Ids(Pilot::GetSkillPool(g_ActiveLua, "PoolTestB")), (std::vector<std::string>{"Move", "Grid", "Reactor"}));

    GetSettingsStore();
    GetSetting("new_abilities", 0);
    Run("");
    SetSetting("new_abilities", 1);
    std::vector<PilotSkill> full = Pilot::GetSkillPool(g_ActiveLua, "PoolTest");
    // With the setting on, all fourteen skills are candidates and the blacklisted "Opener" goes,
    // which leaves 13.
    EXPECT_EQ(full.size(), 13u);
    EXPECT_EQ(std::count_if(full.begin(), full.end(), [](const PilotSkill& s) { return s.id == "Opener"; }), 0);
    // The setting is shared, and tests such as the rolls below count on the pool of four, so it is
    // switched off again.
    SetSetting("new_abilities", 0);
}

TEST_F(PilotTest, RolledSkillsDifferAndComeFromThePool)
{
    // The welder's blacklist names "Health": every roll comes from Move, Grid and Reactor.
    for (int seed = 1; seed <= 40; ++seed) {
        // A fixed seed makes each roll repeatable, so a failure can be reproduced. Forty seeds
        // cover many pairs out of a pool of only three.
        SeedRandom(static_cast<uint32_t>(seed));
        Pilot welder(g_ActiveLua, "Pilot_Welder");
        std::vector<PilotSkill> skills = welder.GetSkills();
        ASSERT_EQ(skills.size(), 3u) << "two level-up skills and the ability's description";
        // The second skill is drawn from what the first left in the pool, so the two can never be
        // the same here.
        EXPECT_NE(skills[0].id, skills[1].id);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(skills[i].id == "Move" || skills[i].id == "Grid" || skills[i].id == "Reactor") << skills[i].id;
        // The third entry is no level-up skill but describes the type's own ability. It has no
        // short text of its own, so its short key is the name key again.
        EXPECT_EQ(skills[2].name, "Ability_Self_Shield_Name");
        EXPECT_EQ(skills[2].shortKey, "Ability_Self_Shield_Name");
        EXPECT_EQ(skills[2].desc, "Ability_Self_Shield_Desc");
    }
}

TEST_F(PilotTest, ABlacklistThatEmptiesThePoolIsLoggedAndLeavesEmptySkills)
{
    Run("Pilot_Picky = PilotType:new{ Name = 'Picky', Blacklist = { 'Health', 'Move', 'Grid' } }");
    std::shared_ptr<Pilot> picky;
    // The roll happens in the constructor, so the pilot is made inside Logged. The blacklist
    // leaves only "Reactor": the first slot takes it, the second draws from an empty pool, which
    // is logged and leaves a skill without an id.
    std::string log = Logged([&] { picky = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Picky"); });
    EXPECT_NE(log.find("TakeRandomElement"), std::string::npos) << log;
    std::vector<PilotSkill> skills = picky->GetSkills();
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0].id, "Reactor");
    EXPECT_EQ(skills[1].id, "");
    picky->SetFirstSkill("Grid");
    EXPECT_FALSE(picky->HasSkill(""));
}

// A pilot reads its type, its level thresholds, its ability's record and its skill pool in the
// environment it is handed: here one that alone knows its type and has thresholds and an ability
// record of its own. The game's environment is asked nothing.
TEST_F(PilotTest, APilotReadsTheEnvironmentItIsHanded)
{
    ActiveLua own;
    ASSERT_FALSE(own.Init()) << "the scripts failed in a second environment";
    // The thresholds 9 and 13 differ from the 25 and 50 of the game's environment, so a read from
    // the wrong place shows in the numbers. The new GetSkillInfo answers only "Own" and passes
    // other ids on, so the basic skills keep their records.
    ASSERT_EQ(own.RunString("TuningValues.xp_level_1 = 9 TuningValues.xp_level_2 = 13 "
                            "Test_OwnPilot = PilotType:new{ Name = 'Own Pilot', Cost = 4, Skill = 'Own', "
                            "Blacklist = { 'Health' } } "
                            "local base = GetSkillInfo "
                            "function GetSkillInfo(id) if id == 'Own' then return PilotSkill('Own_Name', 'Own_Desc') end "
                            "return base(id) end"),
              "");
    // The type must be unknown to the game's environment, or a pilot reading there by mistake
    // would still pass the checks below.
    ASSERT_FALSE(g_ActiveLua.GlobalExists("Test_OwnPilot"));
    // The last error is noted before the pilot is made and compared at the end, so a failed
    // request to the game's environment in between would be noticed.
    const std::string gameError = g_ActiveLua.GetLastError();

    std::shared_ptr<Pilot> pilot = MakePilot(own, "Test_OwnPilot");
    EXPECT_EQ(pilot->GetName(), "Own Pilot");
    EXPECT_EQ(pilot->GetCost(), 4);
    EXPECT_EQ(pilot->GetAbilityInfo().name, "Own_Name");
    EXPECT_EQ(pilot->GetXpMax(), 9);
    // Exactly the threshold is enough to rise: 9 of 9 gives level 1, and the next maximum is then
    // 13.
    EXPECT_TRUE(pilot->AddXp(9));
    EXPECT_EQ(pilot->GetXpMax(), 13) << "the second threshold is the handed environment's too";
    for (const PilotSkill& skill : pilot->GetSkills())
        EXPECT_NE(skill.id, "Health") << "rolled from the pool of its own type's blacklist";
    EXPECT_EQ(Ids(Pilot::GetSkillPool(own, "Test_OwnPilot")), (std::vector<std::string>{"Move", "Grid", "Reactor"}));

    // A copy keeps reading where the original does.
    Pilot copy = *pilot;
    EXPECT_EQ(copy.GetLevelThreshold(), 13);

    EXPECT_EQ(g_ActiveLua.GetLastError(), gameError) << "the game's environment was asked for the pilot";
}

TEST_F(PilotTest, PilotTableIsRead)
{
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    EXPECT_EQ(courier.GetName(), "Tomas \"Skip\" Harrow");
    EXPECT_EQ(courier.GetNameId(), "Pilot_Courier_Name");
    EXPECT_EQ(courier.GetSex(), SEX_MALE);
    EXPECT_EQ(courier.GetAbility(), "Flying");
    EXPECT_EQ(courier.GetPowerCost(), 1);
    // A power cost of 1 gives one slot, and it starts at 0, which means unpowered.
    EXPECT_EQ(courier.GetPowerSlots().slots, (std::vector<int>{0}));
    EXPECT_EQ(courier.GetPortraitPath(), "pilots/courier");
    EXPECT_EQ(courier.GetPersonality(), "Personality_Courier");
    EXPECT_EQ(courier.GetCost(), 2);
    EXPECT_EQ(courier.GetLevel(), 0);
    EXPECT_EQ(courier.GetXpMax(), 25);

    Pilot soldier(g_ActiveLua, "Pilot_Soldier");
    EXPECT_EQ(soldier.GetPersonality(), "Personality_Standard");
    // The type leaves the sex open, so it is drawn, and either outcome is right. The test must not
    // expect one of them.
    EXPECT_TRUE(soldier.GetSex() == SEX_MALE || soldier.GetSex() == SEX_FEMALE);
    EXPECT_FALSE(soldier.GetName().empty());

    Pilot drone(g_ActiveLua, "Pilot_Drone");
    EXPECT_EQ(drone.GetSex(), SEX_AI);
    // The pilot's name is searched in the joined list of possible names, since which of them is
    // drawn depends on the random state.
    EXPECT_NE(std::string("UNIT-7, CALC-3, ARGUS, MODULE-12, HELM-2").find(drone.GetName()), std::string::npos)
        << drone.GetName();

    Pilot unnamed(g_ActiveLua, "");
    EXPECT_EQ(unnamed.GetId(), "Soldier");
    Run("Pilot_Faceless = PilotType:new{ Portrait = '' }");
    EXPECT_EQ(Pilot(g_ActiveLua, "Pilot_Faceless").GetPortraitPath(), "pilots/Pilot_Faceless");
}

TEST_F(PilotTest, AbilityCountsOnlyWhenPoweredOrFree)
{
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    EXPECT_FALSE(courier.HasSkill("Flying")) << "its one power slot is off";
    PowerSlotList on;
    on.slots = {1};
    courier.SetPowerSlots(on);
    EXPECT_TRUE(courier.HasSkill("Flying"));
    // No slots at all must not be read as "all slots are on". The courier's ability costs power,
    // so an empty list leaves it off.
    courier.SetPowerSlots(PowerSlotList());
    EXPECT_FALSE(courier.HasSkill("Flying")) << "an empty power list (a save without power) is off";

    Pilot welder(g_ActiveLua, "Pilot_Welder");
    EXPECT_TRUE(welder.HasSkill("Self_Shield")) << "no power needed";
    // HasSkill compares the ability's id, not the key of its displayed name.
    EXPECT_FALSE(welder.HasSkill("Ability_Self_Shield_Name"));
}

TEST_F(PilotTest, EarnedSkillsAnswerAndGiveTheirBonuses)
{
    Pilot pilot(g_ActiveLua, "Pilot_Soldier");
    // SetSkill only fills a slot and does not touch the level. Both skills are therefore known but
    // not yet earned, and neither answers HasSkill nor adds a bonus.
    pilot.SetSkill(0, "Health");
    pilot.SetSkill(1, "Move");
    EXPECT_FALSE(pilot.HasSkill("Health")) << "level 0 has earned nothing";
    EXPECT_EQ(pilot.GetHealthBonus(), 0);
    EXPECT_EQ(pilot.GetLastSkillId(), "");

    // Unlike SetSkill, this also lifts the pilot from level 0 to 1, so the first skill counts at
    // once while the second still waits for level 2.
    pilot.SetFirstSkill("Health");
    EXPECT_EQ(pilot.GetLevel(), 1);
    EXPECT_TRUE(pilot.HasSkill("Health"));
    EXPECT_FALSE(pilot.HasSkill("Move"));
    EXPECT_EQ(pilot.GetHealthBonus(), 2);
    EXPECT_EQ(pilot.GetMoveBonus(), 0);
    EXPECT_EQ(pilot.GetLastSkillId(), "Health");

    ASSERT_TRUE(pilot.AddXp(pilot.GetXpMax()));
    EXPECT_EQ(pilot.GetLevel(), 2);
    EXPECT_TRUE(pilot.HasSkill("Move"));
    EXPECT_EQ(pilot.GetMoveBonus(), 1);
    EXPECT_EQ(pilot.GetLastSkillId(), "Move");

    // An unknown id leaves the slot as it was instead of clearing it. The same holds for SetSkill
    // below, where "Move" stays.
    std::string log = Logged([&] { pilot.SetFirstSkill("NoSuchSkill"); });
    EXPECT_EQ(pilot.GetSkills()[0].id, "Health");
    pilot.SetSkill(1, "NoSuchSkill");
    EXPECT_EQ(pilot.GetSkills()[1].id, "Move");
    pilot.SetSkill(7, "Grid");
    EXPECT_EQ(pilot.GetSkills().size(), 2u) << "a slot outside 0..1 is ignored";

    Pilot popular(g_ActiveLua, "Pilot_Soldier");
    EXPECT_EQ(popular.GetStoreValue(), 1);
    // "Popular" is not one of the four basic skills, so the wider set is switched on while it is
    // given. It carries no bonus in the skill table; its effect is on the store value, which goes
    // from 1 to 4.
    SetSetting("new_abilities", 1);
    popular.SetFirstSkill("Popular");
    EXPECT_EQ(popular.GetStoreValue(), 4);
    SetSetting("new_abilities", 0);
}

TEST_F(PilotTest, ExperienceRaisesLevelsAndLosesTheSurplus)
{
    AchievementRules achievements;
    Pilot pilot(g_ActiveLua, "Pilot_Soldier");
    EXPECT_FALSE(pilot.AddXp(24));
    EXPECT_EQ(pilot.GetXp(), 24);
    EXPECT_FALSE(pilot.IsXpMaxed());

    // 24 and 5 make 29, which passes the 25 needed. The pilot rises, the bar restarts at 0 and the
    // 4 left over are gone, while pendingXp still counts all 29 that were given.
    EXPECT_TRUE(pilot.AddXp(5, achievements)) << "one short of the max, five more";
    EXPECT_EQ(pilot.GetLevel(), 1);
    EXPECT_TRUE(pilot.leveledUp);
    EXPECT_EQ(pilot.GetXp(), 0) << "the surplus is lost";
    EXPECT_EQ(pilot.GetXpMax(), 50);
    EXPECT_EQ(pilot.pendingXp, 29);
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Global_Pilot_Max"), 0);

    EXPECT_TRUE(pilot.AddXp(60, achievements));
    EXPECT_EQ(pilot.GetLevel(), 2);
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Global_Pilot_Max"), 1) << "counted on the second level only";
    EXPECT_TRUE(pilot.IsXpMaxed());

    // At level 2 the bar stays full and nothing but the pending count changes.
    pilot.AddXp(50, achievements);
    // The bar is read after a further 50 points at level 2, so the next 5 can be checked to change
    // nothing. The pending count still grows, to 29 + 60 + 50 + 5 = 144.
    int before = pilot.GetXp();
    EXPECT_FALSE(pilot.AddXp(5, achievements));
    EXPECT_EQ(pilot.GetLevel(), 2);
    EXPECT_EQ(pilot.GetXp(), before);
    EXPECT_EQ(pilot.pendingXp, 29 + 60 + 50 + 5);
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Global_Pilot_Max"), 1);
    // Without a listener only the record changes.
    Pilot unheard(g_ActiveLua, "Pilot_Soldier");
    // One call raises one level at most: 100 would cover both thresholds, 25 and 50, but the pilot
    // stops at level 1 and the rest is lost. It takes a second call to reach level 2.
    EXPECT_TRUE(unheard.AddXp(100));
    EXPECT_EQ(unheard.GetLevel(), 1);
    EXPECT_TRUE(unheard.AddXp(100));
    EXPECT_EQ(unheard.GetLevel(), 2);
    EXPECT_EQ(GetProfile("")->GetTrackerValue("Global_Pilot_Max"), 1);

    Pilot robot(g_ActiveLua, "Pilot_Soldier");
    robot.artificial = true;
    EXPECT_FALSE(robot.AddXp(100));
    EXPECT_EQ(robot.GetXp(), 0);
    EXPECT_EQ(robot.pendingXp, 0);

    // A negative amount takes experience away, down to an empty bar; no level is lost.
    Pilot penalised(g_ActiveLua, "Pilot_Soldier");
    // The bar goes 10, 6 and then 0, since taking 20 from 6 stops at the empty bar. pendingXp has
    // no such floor and ends at 10 - 4 - 20 = -14.
    penalised.AddXp(10);
    EXPECT_FALSE(penalised.AddXp(-4));
    EXPECT_EQ(penalised.GetXp(), 6);
    EXPECT_FALSE(penalised.AddXp(-20));
    EXPECT_EQ(penalised.GetXp(), 0);
    EXPECT_EQ(penalised.GetLevel(), 0);
    EXPECT_EQ(penalised.pendingXp, 10 - 4 - 20);
}

TEST_F(PilotTest, RecruitExperienceDependsOnTheSector)
{
    // Both bounds are inclusive. Sectors 0 to 3 have a range each, and the two cases outside them,
    // 4 and -1, must give no experience at all.
    struct Case {
        int sector;
        int low;
        int high;  // inclusive
    } cases[] = {{0, 15, 24}, {1, 25, 39}, {2, 35, 64}, {3, 50, 74}, {4, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        Corporation corp;
        corp.sector = c.sector;
        // AddRecruitXp is given no sector; the test sets it through the current corporation, which
        // has to happen before the pilot gets its experience.
        Corporation::SetCurrent(corp);
        for (int seed = 1; seed <= 10; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed * 7));
            Pilot pilot(g_ActiveLua, "Pilot_Soldier");
            pilot.AddRecruitXp(NullFeedback());
            // Total experience across levels: 25 for the first level, 50 for the second.
            int total = pilot.GetXp() + (pilot.GetLevel() >= 1 ? 25 : 0) + (pilot.GetLevel() >= 2 ? 50 : 0);
            EXPECT_GE(total, c.low) << c.sector;
            EXPECT_LE(total, c.high) << c.sector;
            // Recruit experience is part of what the pilot arrives with. It must not appear as a
            // level just gained or as points just earned, so both marks stay clear.
            EXPECT_FALSE(pilot.leveledUp);
            EXPECT_EQ(pilot.pendingXp, 0);
        }
    }
}

TEST_F(PilotTest, LosingTheMechCostsExperienceOnlyWithSurviveDeath)
{
    Pilot veteran(g_ActiveLua, "Pilot_Veteran");
    veteran.SetFirstSkill("Health");  // level 1
    veteran.AddXp(10);
    veteran.mechLost = true;
    // The argument tells that this is a tutorial. The call still clears mechLost but leaves the
    // experience alone.
    veteran.OnMechLost(true);
    EXPECT_FALSE(veteran.mechLost);
    EXPECT_EQ(veteran.GetXp(), 10) << "a tutorial costs nothing";

    veteran.OnMechLost(false);
    EXPECT_EQ(veteran.GetLevel(), 0);
    EXPECT_EQ(veteran.GetXpMax(), 25);
    // Level 1 with 10 in the bar is 35 in all, and 10 remain, so 25 were taken: 10 emptied the
    // bar, and the other 15 came off the 25 of the level below.
    EXPECT_EQ(veteran.GetXp(), 25 - 15);

    Pilot fresh(g_ActiveLua, "Pilot_Veteran");
    fresh.AddXp(10);
    // At level 0 there is no lower level to take from, so the loss stops at an empty bar.
    fresh.OnMechLost(false);
    EXPECT_EQ(fresh.GetLevel(), 0);
    EXPECT_EQ(fresh.GetXp(), 0);

    Pilot soldier(g_ActiveLua, "Pilot_Soldier");
    soldier.AddXp(10);
    soldier.OnMechLost(false);
    EXPECT_EQ(soldier.GetXp(), 10) << "without the ability nothing is taken";
}

TEST_F(PilotTest, PowerIsTakenAndCommitted)
{
    Pilot courier(g_ActiveLua, "Pilot_Courier");
    PowerSlotList pending;
    // 3 stands in the slot before the commit and becomes 1, the value of a powered slot.
    pending.slots = {3};
    courier.SetPowerSlots(pending);
    courier.CommitPower();
    EXPECT_EQ(courier.GetPowerSlots().slots, (std::vector<int>{1}));
    // Taking the power returns the slots as they were and sets the pilot's own to 0. The slot
    // itself remains, so the pilot can be powered again.
    PowerSlotList taken = courier.TakePower();
    EXPECT_EQ(taken.slots, (std::vector<int>{1}));
    EXPECT_EQ(courier.GetPowerSlots().slots, (std::vector<int>{0}));
    EXPECT_FALSE(courier.IsSpecialPilot());
}

TEST_F(PilotTest, SaveRoundTripKeepsEverythingIncludingHostileNames)
{
    // Names a player can type that break naive Lua text: quotes, backslashes, long brackets, code.
    const std::string hostile[] = {
        "Quote\" and \\ backslash",
        "]] [[ end \\\"",
        "\"); os.exit(1); --",
        "x\\\" } PilotSave = nil --",
        "Über Ölfeld",
    };
    for (const std::string& name : hostile) {
        Pilot pilot(g_ActiveLua, "Pilot_Courier");
        pilot.Rename(name);
        // This gives level 1, where the maximum is 50, so the 7 points added next stay in the bar
        // and raise no level. The save then holds a level and a partly filled bar at once.
        pilot.SetFirstSkill("Grid");
        pilot.SetSkill(1, "Reactor");
        pilot.AddXp(7);
        pilot.travel = 2;
        pilot.final = 1;
        pilot.starting = true;
        pilot.last_end = 3;
        PowerSlotList on;
        on.slots = {1};
        pilot.SetPowerSlots(on);

        // Saves, loads into a new pilot and saves again, so a field that is written but not read
        // back makes the two texts differ. The text is returned for the exact comparison below.
        std::string text = test_support::ExpectSaveLoadSaveTexts(
            g_ActiveLua, [&](LuaWriter& w) { pilot.Save(w); },
            [](const LuaTable& table, LuaWriter& w) {
                Pilot again(g_ActiveLua, table.GetString("id", "Pilot_Soldier"));
                again.Load(table);
                again.Save(w);
            });
        if (name == hostile[4]) {
            // Pins the exact keys, their order and their form for one name. The skills are stored
            // by their index in the skill table, 2 for "Grid" and 3 for "Reactor", and a renamed
            // key would no longer match saves already written.
            EXPECT_EQ(text, "RoundTripRecord = {[\"id\"] = \"Pilot_Courier\", [\"name\"] = \"Über Ölfeld\", "
                            "[\"name_id\"] = \"Pilot_Courier_Name\", [\"renamed\"] = true, [\"skill1\"] = 2, "
                            "[\"skill2\"] = 3, [\"exp\"] = 7, [\"level\"] = 1, [\"travel\"] = 2, [\"final\"] = 1, "
                            "[\"starting\"] = true, [\"power\"] = {1, },\n[\"last_end\"] = 3, }\n");
        }

        std::shared_ptr<Pilot> loaded = RoundTrip(pilot);
        EXPECT_EQ(loaded->GetId(), "Pilot_Courier");
        EXPECT_EQ(loaded->GetStoredName(), name);
        EXPECT_TRUE(loaded->IsRenamed());
        EXPECT_EQ(loaded->GetNameId(), "Pilot_Courier_Name");
        EXPECT_EQ(loaded->GetSkills()[0].id, "Grid");
        EXPECT_EQ(loaded->GetSkills()[1].id, "Reactor");
        EXPECT_EQ(loaded->GetLevel(), 1);
        EXPECT_EQ(loaded->GetXp(), 7);
        EXPECT_EQ(loaded->travel, 2);
        EXPECT_EQ(loaded->final, 1);
        EXPECT_TRUE(loaded->starting);
        EXPECT_EQ(loaded->last_end, 3);
        EXPECT_EQ(loaded->GetPowerSlots().slots, (std::vector<int>{1}));
        EXPECT_TRUE(loaded->HasSkill("Flying"));
    }
}

TEST_F(PilotTest, ANameTheLanguageCannotShowIsReplacedOnLoading)
{
    // The save itself keeps such a name; loading gives the pilot a name it can show.
    for (const std::string& name : {std::string("Line\nbreak"), std::string("Ryo 日本")}) {
        Pilot courier(g_ActiveLua, "Pilot_Courier");
        courier.Rename(name);
        // The courier's type gives a name, so that one takes the place of the name that cannot be
        // shown. The soldier's type has none, which is why the soldier below gets a generated name
        // instead.
        EXPECT_EQ(RoundTrip(courier)->GetStoredName(), "Tomas \"Skip\" Harrow") << name;
        Pilot soldier(g_ActiveLua, "Pilot_Soldier");
        soldier.Rename(name);
        std::shared_ptr<Pilot> loaded = RoundTrip(soldier);
        EXPECT_NE(loaded->GetStoredName(), name);
        EXPECT_FALSE(loaded->GetStoredName().empty()) << "a generated name";
        // The renamed mark is kept although the player's name is gone.
        EXPECT_TRUE(loaded->IsRenamed());
    }
}

TEST_F(PilotTest, LoadRangeChecksWhatTheFileSays)
{
    // Each case gives a saved table and what must come out of it. Skill 99 becomes 13, the last
    // index, and -5 becomes 0; level 7 becomes 2, and experience is held between 0 and the maximum
    // of its level, so 80 at level 1 becomes 50. Missing skills become 0 and 1. For power, only 1
    // counts as on: 9 and -2 turn into 0, while the number of slots follows the file.
    struct Case {
        const char* table;
        int skill1;
        int skill2;
        int level;
        int xp;
        std::vector<int> power;
    } cases[] = {
        {"{ id = 'Pilot_Soldier' }", 0, 1, 0, 0, {}},
        {"{ id = 'Pilot_Soldier', skill1 = 99, skill2 = -5, level = 7, exp = 999 }", 13, 0, 2, 50, {}},
        {"{ id = 'Pilot_Soldier', level = -3, exp = -10 }", 0, 1, 0, 0, {}},
        {"{ id = 'Pilot_Soldier', level = 1, exp = 80 }", 0, 1, 1, 50, {}},
        {"{ id = 'Pilot_Courier', power = { 9, 1, -2 } }", 0, 1, 0, 0, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(g_ActiveLua.RunDataString(std::string("Saved = ") + c.table, "save"));
        LuaTable table("Saved");
        // The pilot rolls skills and draws a name here, before Load. The expected values are fixed
        // all the same, so Load must replace those rolls even where the table has no entry for
        // them.
        Pilot pilot(g_ActiveLua, table.GetString("id", "Pilot_Soldier"));
        std::string log = Logged([&] { pilot.Load(table); });
        EXPECT_EQ(pilot.GetSkills()[0].index, c.skill1) << c.table;
        EXPECT_EQ(pilot.GetSkills()[1].index, c.skill2) << c.table;
        EXPECT_EQ(pilot.GetLevel(), c.level) << c.table;
        EXPECT_EQ(pilot.GetXp(), c.xp) << c.table;
        EXPECT_EQ(pilot.GetPowerSlots().slots, c.power) << c.table;
        // None of the tables has a name, so each pilot ends with this fixed fallback, even the
        // courier whose type gives one.
        EXPECT_EQ(pilot.GetStoredName(), "Bob") << c.table;
    }
}
