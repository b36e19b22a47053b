/*
 * Checks what the game's scripts see of the program: records, lists, constants and free functions
 * bound through luabind. Most tests hand a piece of Lua to Check or ErrorOf, which run it under
 * pcall in the shared g_ActiveLua and read the outcome back from two globals. Others set globals
 * or functions with RunString and compare them with values built in C++. The fixture opens a new
 * Lua state for each test, but the cases inside one test share it, as they share the program's
 * settings and input mode.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/GameOptions.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/core/Language.h"
#include "engine/ui/Localization.h"
#include "engine/ui/ValueBar.h"
#include "game/board/SkillEffect.h"
#include "game/units/Effect.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "support/LogCapture.h"

namespace {

// Loads the real content scripts for each test, so what is checked is the interface as those
// scripts have left it. Only the Lua state and the game events are put back in TearDown; a test
// that changes settings, mutations or the input mode has to restore them itself.
class GameScriptAPITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        logged.Take();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // half loaded state. TearDown still runs and closes it.
        ASSERT_FALSE(failed) << GetLastLuaError();
    }
    void TearDown() override
    {
        g_ActiveLua.Close();
        ResetGameEvents();
    }

    // Runs the chunk protected and answers "" when it returned true, else why not.
    std::string Check(const std::string& chunk)
    {
        // The chunk becomes a function body, so it may use locals and return. pcall answers true
        // and the returned value, or false and the error: "return 1 == 1" leaves CheckOk and
        // CheckWhy both true, while "error('x')" leaves CheckOk false and the message in CheckWhy.
        std::string code = "CheckOk, CheckWhy = pcall(function() " + chunk + " end)";
        std::string error = g_ActiveLua.RunString(code);
        // pcall catches what the chunk raises while running, so an error here means the text was
        // not accepted as Lua. This has to be answered before the globals are read, since they
        // would still hold the results of the previous call.
        if (!error.empty())
            return "does not compile: " + error;
        luabind::object ok = g_ActiveLua.GetGlobal("CheckOk");
        luabind::object why = g_ActiveLua.GetGlobal("CheckWhy");
        // The type is tested before each cast because object_cast throws when the Lua value cannot
        // be converted.
        if (luabind::type(ok) != LUA_TBOOLEAN || !luabind::object_cast<bool>(ok))
            return "raised: " + (luabind::type(why) == LUA_TSTRING ? luabind::object_cast<std::string>(why) : "?");
        // Only a real true passes. A chunk that forgets its return leaves nil here, and one that
        // returns a number fails too, although Lua itself would treat the number as true.
        if (luabind::type(why) != LUA_TBOOLEAN || !luabind::object_cast<bool>(why))
            return "answered false";
        return "";
    }

    // Runs the chunk protected and answers the error text it raised ("" when it did not fail).
    std::string ErrorOf(const std::string& chunk)
    {
        // Same wrapping as in Check, but the value the chunk returns is ignored: only whether it
        // raised matters.
        std::string code = "CheckOk, CheckWhy = pcall(function() " + chunk + " end)";
        // This text is not empty either, so a test that only expects some error also accepts a
        // chunk with a syntax error. Look for part of the message where the kind of error matters.
        if (!g_ActiveLua.RunString(code).empty())
            return "does not compile";
        luabind::object ok = g_ActiveLua.GetGlobal("CheckOk");
        if (luabind::type(ok) == LUA_TBOOLEAN && luabind::object_cast<bool>(ok))
            return "";
        luabind::object why = g_ActiveLua.GetGlobal("CheckWhy");
        // Lua can raise any value, not just a string; the fixed text keeps such an error apart
        // from the empty answer that means success.
        return luabind::type(why) == LUA_TSTRING ? luabind::object_cast<std::string>(why) : "(no text)";
    }
};

// One row of a table of Lua checks. The name is used only in failure messages, and the chunk has
// to be valid inside a function body.
struct ScriptCase {
    const char* name;
    const char* chunk;
};

}  // namespace

TEST_F(GameScriptAPITest, RecordsAndListsBehaveAsTheScriptsExpect)
{
    // List positions start at 1: after pushing (1,1), (2,2) and (3,3), erase(1) leaves (2,2) at
    // position 1. The rows also fix who owns what. PointList:index gives a copy, so setting p.x to
    // 9 leaves (2,3) in the list, while DamageList:index and GetDamage give the entry itself and
    // push_back stores a copy. Scripts depend on both behaviours. In the delay row the fourth
    // entry, the laser beam, is expected with fDelay 0 although 0.5 was passed.
    const ScriptCase cases[] = {
        {"SpaceDamage defaults",
         "local d = SpaceDamage() return d.loc == Point(-1,-1) and d.iDamage == 0 and d.iPush == 4 and "
         "d.iPawnTeam == 2 and d.iTerrain == 10 and d.fDelay == 0 and d.bHide == false and d.sPawn == '' "
         "and d.sScript == '' and d.iShield == 0 and d.bEvacuate == false"},
        {"SpaceDamage(int) keeps loc", "local d = SpaceDamage(5) return d.iDamage == 5 and d.loc == Point(-1,-1)"},
        {"SpaceDamage(Point)", "local d = SpaceDamage(Point(2,3)) return d.loc == Point(2,3) and d.iDamage == 0"},
        {"SpaceDamage(Point, int)",
         "local d = SpaceDamage(Point(2,3), 1) return d.loc == Point(2,3) and d.iDamage == 1 and d.iPush == 4 "
         "and d.iTerrain == 10 and d.iPawnTeam == 2"},
        {"SpaceDamage(Point, int, int)",
         "local d = SpaceDamage(Point(1,4), DAMAGE_DEATH, DIR_LEFT) return d.iDamage == 1000 and d.iPush == 3"},
        {"loc is the member itself", "local d = SpaceDamage() d.loc.x = 6 return d.loc == Point(6,-1)"},
        {"every member is writable",
         "local d = SpaceDamage() d.iShield = 1 d.iInjure = 1 d.iCrack = 1 d.iFire = 1 d.bKO_Effect = true "
         "d.iFrozen = 1 d.iSmoke = -1 d.sAnimation = 'a' d.sSound = 's' d.sPawn = 'p' d.iPawnTeam = 6 "
         "d.bHide = true d.bHideIcon = true d.bHidePath = true d.iAcid = 1 d.fDelay = 0.5 d.iTerrain = 3 "
         "d.bEvacuate = true d.sImageMark = 'm' d.sScript = 'x()' d.bSimpleMark = true d.sItem = 'mine' "
         "return d.iSmoke == -1 and d.fDelay == 0.5 and d.sItem == 'mine' and d.bSimpleMark and d.iTerrain == 3"},
        {"movement queries", "local d = SpaceDamage() return not d:IsMovement() and d:MoveStart() == Point(-1,1)"},
        {"PointList copies", "local l = PointList() if l:size() ~= 0 or not l:empty() then return false end "
                             "l:push_back(Point(2,3)) local p = l:index(1) p.x = 9 "
                             "return l:index(1) == Point(2,3) and l:back() == Point(2,3) and not l:empty()"},
        {"PointList erase moves later points down",
         "local l = PointList() l:push_back(Point(1,1)) l:push_back(Point(2,2)) l:push_back(Point(3,3)) "
         "l:erase(1) return l:size() == 2 and l:index(1) == Point(2,2) and l:index(2) == Point(3,3)"},
        {"IntList", "local l = IntList() l:push_back(4) l:push_back(-7) l:erase(1) "
                    "return l:size() == 1 and l:index(1) == -7 and l:back() == -7 and not l:empty()"},
        {"UIntList reads non-negative numbers",
         "local l = UIntList() l:push_back(4294967295) return l:size() == 1 and l:index(1) == 4294967295 and "
         "l:back() == 4294967295"},
        {"DamageList index is the entry itself",
         "local l = DamageList() l:push_back(SpaceDamage(Point(1,1), 2)) l:index(1).iDamage = 7 "
         "l:back().sSound = 'boom' return l:size() == 1 and l:index(1).iDamage == 7 and l:index(1).sSound == 'boom'"},
        {"push_back copies the record",
         "local d = SpaceDamage(1) local l = DamageList() l:push_back(d) d.iDamage = 9 return l:index(1).iDamage == 1"},
        {"SkillEffect members are the record's own",
         "local se = SkillEffect() se.effect:push_back(SpaceDamage(3)) se.q_effect:push_back(SpaceDamage(4)) "
         "se.piOrigin.x = 5 se.impact_sound = 'hit' se.iOwner = 2 "
         "return se:GetDamageCount() == 1 and se:GetQueuedCount() == 1 and se.piOrigin.x == 5 and "
         "se.impact_sound == 'hit' and se.iOwner == 2"},
        {"SkillEffect defaults", "local se = SkillEffect() return se.iOwner == -1 and se.impact_sound == '' and "
                                 "se.effect:empty() and se.q_effect:size() == 0"},
        {"AddDamage copies, GetDamage is a reference",
         "local se = SkillEffect() local d = SpaceDamage(Point(2,2), 1) se:AddDamage(d) d.iDamage = 9 "
         "if se:GetDamage(se:GetDamageCount()).iDamage ~= 1 then return false end "
         "se:GetDamage(1).iDamage = 4 return se.effect:index(1).iDamage == 4"},
        {"AddQueuedDamage leaves the immediate list",
         "local se = SkillEffect() se:AddQueuedDamage(SpaceDamage(1)) "
         "return se:GetQueuedCount() == 1 and se:GetDamageCount() == 0 and se:GetQueuedDamage(1).iDamage == 1"},
        {"builder default delays",
         "local se = SkillEffect() local d = SpaceDamage(Point(3,3), 1) se:AddProjectile(d, 'shot') "
         "se:AddArtillery(d, 'shell') se:AddMelee(Point(3,2), d) se:AddProjectile(d, 'laser_beam', 0.5) "
         "return se:GetDamage(1).fDelay == PROJ_DELAY and se:GetDamage(2).fDelay == PROJ_DELAY and "
         "se:GetDamage(3).fDelay == FULL_DELAY and se:GetDamage(4).fDelay == 0"},
        {"AddMove needs two points",
         "local se = SkillEffect() local p = PointList() p:push_back(Point(1,1)) if se:AddMove(p, 0) then return "
         "false end p:push_back(Point(1,2)) return se:AddMove(p, 0) and se:GetDamage(1):IsMovement() and "
         "se:GetDamage(1):MoveEnd() == Point(1,2)"},
        {"SoundEffect", "local d = SoundEffect(Point(1,2), '/ui/x') return d.loc == Point(1,2) and d.sSound == '/ui/x'"},
        {"Effect defaults and the keyword member",
         "local e = Effect() e['function'] = 'OnReward' e.AddReward(e, 'bonus', 2) "
         "return e['function'] == 'OnReward' and e.stock == 1 and e.people == 2147483647 and e.purchase == false"},
        {"TipData validity", "return not TipData():IsValid() and not TipData('a', ''):IsValid() and "
                             "TipData('a', 'b'):IsValid() and TipData('t', 'v').type == 't'"},
        {"Cost", "local c = Cost(5) return c.money == 5 and c.bones == 0 and Cost(1, 2).bones == 2 and Cost().money == 0"},
        {"small records construct",
         "local r = RegionInfo(Point(1,1)) local q = RegionInfo(Point(1,1), Point(2,2), 3) local s = StyleInfo('x', 3) "
         "local j = JoyRumble(0.5, 200) local p = PilotInfo('Pilot_A', 'Ada', 30, 1, 2) local k = PilotSkill('n', 'd') "
         "return j.mag == 0.5 and j.length == 200 and JoyRumble().length == 0 and p.xp == 30 and p.skill2 == 2 and "
         "p.name == 'Ada' and k.name == 'n' and k.desc == 'd' and PilotSkill().name == '' and StyleInfo() ~= nil"},
    };
    // The rows run in order in one Lua state, so a chunk should keep its variables local; a global
    // would still be there for the next row. EXPECT lets the remaining rows run after a failure.
    for (const ScriptCase& c : cases)
        EXPECT_EQ(Check(c.chunk), "") << c.name;
}

TEST_F(GameScriptAPITest, PositionsOutsideAListAreScriptErrorsNotReads)
{
    // Valid positions run from 1 to the size, so a list of one entry refuses both 0 and 2, and an
    // empty list refuses everything, back() included. Each row steps just outside that range or
    // asks an empty list.
    const ScriptCase cases[] = {
        {"DamageList index 0", "DamageList():index(0)"},
        {"DamageList index past the end", "local l = DamageList() l:push_back(SpaceDamage()) l:index(2)"},
        {"DamageList back when empty", "DamageList():back()"},
        {"PointList negative", "PointList():index(-1)"},
        {"PointList erase past the end", "local l = PointList() l:push_back(Point(0,0)) l:erase(2)"},
        {"IntList back when empty", "IntList():back()"},
        {"IntList erase 0", "IntList():erase(0)"},
        {"UIntList index when empty", "UIntList():index(1)"},
        {"GetDamage past the end", "SkillEffect():GetDamage(1)"},
        {"GetQueuedDamage 0", "local se = SkillEffect() se:AddQueuedDamage(SpaceDamage()) se:GetQueuedDamage(0)"},
    };
    for (const ScriptCase& c : cases) {
        // A new capture for each row, taken before the checks, ties the logged line to this chunk
        // and not to an earlier one.
        test_support::LogCapture logged;
        std::string error = ErrorOf(c.chunk);
        std::string log = logged.Take();
        // The searched text stops before the upper bound, so one check fits lists of different
        // sizes. The mistake must reach both the script, as a raised error, and the log.
        EXPECT_NE(error.find("outside 1 to"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(log.find("Error: list position"), std::string::npos) << c.name;
    }
    // A wrong argument is the binding library's own script error.
    EXPECT_NE(ErrorOf("SkillEffect():AddDamage(5)"), "");
    // No SpaceDamage constructor takes a string and a table. The wording comes from luabind, so
    // only the presence of an error is checked.
    EXPECT_NE(ErrorOf("SpaceDamage('text', {})"), "");
}

TEST_F(GameScriptAPITest, ConstantsHaveTheProgramsValues)
{
    struct Constant {
        const char* name;
        // A double holds every 32-bit integer exactly, signed or unsigned, so -10 and 4294967295
        // can both be compared with plain equality.
        double value;
    };
    // Some names share a value on purpose of the check, such as TEAM_NONE and TEAM_ANY with 2.
    // Content scripts use these numbers directly, so a renumbered enum in the program shows up
    // here.
    const Constant constants[] = {
        {"DAMAGE_ZERO", 500},     {"DAMAGE_DEATH", 1000},      {"TEAM_PLAYER", 1},    {"TEAM_NONE", 2},
        {"TEAM_ANY", 2},          {"TEAM_MECH", 4},            {"TEAM_ENEMY", 6},     {"TEAM_BOTS", 8},
        {"TEAM_ENEMY_MAJOR", -1}, {"TERRAIN_ROAD", 0},         {"TERRAIN_WATER", 3},  {"TERRAIN_HOLE", 9},
        {"TERRAIN_FIRE", 11},     {"TERRAIN_ACID", 12},        {"TERRAIN_LAVA", 14},  {"PATH_PHASING", 9},
        {"PATH_BURROWER", 7},     {"NO_DELAY", 0},             {"FULL_DELAY", -1},    {"PROJ_DELAY", -2},
        {"EFFECT_NONE", 0},       {"EFFECT_CREATE", 1},        {"EFFECT_REMOVE", 2},  {"DIR_FLIP", 6},
        {"OBJ_COMPLETE", 2},      {"NAME_REVERSE", 4},         {"CRACK_TENTACLE", 1}, {"ENV_EFFECT", -10},
        {"SERIOUSLY_JUST_ONE", 3626}, {"INVALID_NODE", 4294967295.0}, {"INT_MAX", 2147483647},
        {"REWARD_POD", 3},        {"FADE_EXPLODE", 2},         {"SQUAD_SECRET", 10},  {"ADVANCED_SQUAD_7", 17},
        {"LEADER_NECRO", 12},     {"EVENT_REPAIR_UNDO", 73},   {"TIER_BOSS", 2},      {"IMPACT_WATER", 7},
        {"DIR_NONE", 4},
    };
    for (const Constant& c : constants) {
        luabind::object value = g_ActiveLua.GetGlobal(c.name);
        // A missing constant reads as nil, which the cast on the next line could not convert, so
        // the test ends here and names it.
        ASSERT_EQ(luabind::type(value), LUA_TNUMBER) << c.name;
        EXPECT_EQ(luabind::object_cast<double>(value), c.value) << c.name;
    }
    // The two EFFECT names are booleans and do not fit the table of numbers. The last part makes
    // sure that INVALID_NODE reaches Lua as the large positive number and not as its signed
    // reading, -1.
    EXPECT_EQ(Check("return EFFECT_DEADLY == true and EFFECT_WARNING == false and INVALID_NODE ~= -1"), "");

    // A script that changes a constant changes it for its own state only.
    ASSERT_EQ(g_ActiveLua.RunString("DAMAGE_DEATH = 3"), "");
    test_support::LogCapture logged;
    ASSERT_TRUE(g_ActiveLua.Reload());
    logged.Take();
    // Getting 1000 back, and not 3, shows that the reload set the constants again.
    EXPECT_EQ(luabind::object_cast<int>(g_ActiveLua.GetGlobal("DAMAGE_DEATH")), 1000);
}

TEST_F(GameScriptAPITest, RecordsCrossBetweenScriptsAndTheProgramByValue)
{
    // Built by a script, read by the program.
    ASSERT_EQ(g_ActiveLua.RunString(
                  "Built = SkillEffect() Built.iOwner = 3 Built.impact_sound = 'impact' "
                  "local d = SpaceDamage(Point(4,5), 2, DIR_UP) d.iFire = EFFECT_CREATE d.sScript = 'Hit()' "
                  "Built:AddDamage(d) Built:AddQueuedArtillery(SpaceDamage(Point(1,1), 1), 'shell', 0.25) "
                  "Built:AddDelay(1.5)"),
              "");
    // The same record built by the same calls in C++. The steps must stay in the script's order,
    // because the entries are appended to lists.
    SkillEffect expected;
    expected.iOwner = 3;
    expected.impact_sound = "impact";
    // The script passes DIR_UP where this passes 0, so the comparison also depends on that
    // constant being 0.
    SpaceDamage d(Point(4, 5), 2, 0);
    d.iFire = EFFECT_CREATE;
    d.sScript = "Hit()";
    expected.AddDamage(d);
    // 0.25 and 1.5 have exact binary forms, so Lua's number and the float here are equal without a
    // tolerance. A delay such as 0.1 would be rounded differently in float and double.
    expected.AddQueuedArtillery(SpaceDamage(Point(1, 1), 1), "shell", 0.25f);
    expected.AddDelay(1.5f);
    // The nothrow cast answers an empty optional when the global holds something else, hence the
    // ASSERT before it is dereferenced.
    boost::optional<SkillEffect> built = luabind::object_cast_nothrow<SkillEffect>(g_ActiveLua.GetGlobal("Built"));
    ASSERT_TRUE(built);
    EXPECT_TRUE(*built == expected);

    // Handed by the program to a script, which reads it and hands back a changed copy.
    ASSERT_EQ(g_ActiveLua.RunString("function Bump(d) d.iDamage = d.iDamage + 1 Seen = d.sSound return d end"), "");
    SpaceDamage original(Point(2, 2), 4);
    original.sSound = "/weapons/punch";
    // Bump raises iDamage from 4 to 5 in the record it is given. The answer carries the 5 while
    // the original keeps its 4, so the script worked on a copy.
    SpaceDamage back = CallLuaFunction<SpaceDamage>("Bump", original);
    EXPECT_EQ(GetLastLuaError(), "");
    EXPECT_EQ(back.iDamage, 5);
    EXPECT_EQ(original.iDamage, 4);
    EXPECT_EQ(back.loc, Point(2, 2));
    EXPECT_EQ(g_ActiveLua.GetGlobalString("Seen", ""), "/weapons/punch");

    // An Effect from the script, with the member that is a Lua keyword.
    ASSERT_EQ(g_ActiveLua.RunString("Reward = Effect() Reward.money = -3 Reward['function'] = 'Pay' Reward.stock = -1"),
              "");
    // Negative numbers are used for money and stock so that a conversion through an unsigned type
    // would show.
    boost::optional<Effect> reward = luabind::object_cast_nothrow<Effect>(g_ActiveLua.GetGlobal("Reward"));
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->money, -3);
    EXPECT_EQ(reward->function, "Pay");
    EXPECT_EQ(reward->stock, -1);
}

TEST_F(GameScriptAPITest, NoStateRegistersNothingAndDoesNotFail)
{
    RegisterGameScriptAPI(nullptr);
    // After this there is no Lua state, and registering must leave it that way instead of opening
    // one. TearDown calls Close again, so Close has to accept being called twice.
    g_ActiveLua.Close();
    g_ActiveLua.RegisterGameAPI();
    EXPECT_EQ(g_ActiveLua.GetState(), nullptr);
}

// The record is a temporary that nothing in Lua names after the first statement. Lua frees a
// userdata with a finalizer only in the cycle after the one that finalizes it, so collecting twice
// gives the record every chance to go before the 50 entries are written through the list.
TEST_F(GameScriptAPITest, AMemberListKeepsItsOwnerAlive)
{
    // The list read from a record's member is the member inside the record; holding it after the
    // record itself is gone must keep the record alive, not leave the script a freed list.
    EXPECT_EQ(Check("local list = SkillEffect().effect collectgarbage('collect') collectgarbage('collect') "
                    "for i = 1, 50 do list:push_back(SpaceDamage(i)) end "
                    "return list:size() == 50 and list:index(50).iDamage == 50"),
              "");
    // The same holds for a plain struct member: loc points into the SpaceDamage, not to a copy of
    // the point.
    EXPECT_EQ(Check("local loc = SpaceDamage(Point(3,4)).loc collectgarbage('collect') "
                    "return loc.x == 3 and loc.y == 4"),
              "");
}

TEST_F(GameScriptAPITest, ScriptsBuildRewardsWithCreateEffect)
{
    // Fields left out of the table keep the defaults of Effect: people is not given and must read
    // INT_MAX. The key function needs brackets and quotes here too, being a Lua keyword.
    EXPECT_EQ(Check("local e = CreateEffect({money = -1, power = 1, stock = -1, Text = 'Grid', "
                    "['function'] = 'OnBuy', purchase = true}) "
                    "return e.money == -1 and e.power == 1 and e.stock == -1 and e.Text == 'Grid' and "
                    "e['function'] == 'OnBuy' and e.purchase == true and e.people == INT_MAX"),
              "");
}

TEST_F(GameScriptAPITest, ValueBarsAreReadByScriptsAsCopies)
{
    // One returned number carries both readings: value 3 and maximum 7 give 3 * 100 + 7 = 307, and
    // swapping them would give 703.
    ASSERT_EQ(g_ActiveLua.RunString("function ReadBar(bar) bar:AddEvent('Grid_Low') "
                                    "return bar:GetValue() * 100 + bar:GetMax() end"),
              "");
    ValueBar grid(3, 7);
    EXPECT_EQ(CallLuaFunction<int>("ReadBar", grid), 307);
    EXPECT_EQ(GetLastLuaError(), "");
    EXPECT_EQ(grid.GetValue(), 3);
    // A bar cannot be made by a script: it only ever comes from the program.
    EXPECT_NE(ErrorOf("local b = ValueBar()"), "");
    // The class name itself is known to Lua, so the error above comes from constructing a bar and
    // not from calling a nil global.
    EXPECT_EQ(Check("return type(ValueBar) ~= 'nil'"), "");
}

// The free functions the scripts ask about the player's setup read the same settings, input mode
// and mutations as the program.
TEST_F(GameScriptAPITest, ScriptsReadTheSetupThroughTheFreeFunctions)
{
    // Turns a script answer into one int, with true as 1 and false as 0, so that booleans and
    // numbers can be compared alike. It uses EXPECT because googletest's ASSERT macros return
    // without a value, which a lambda answering int does not allow.
    auto number = [this](const std::string& call) {
        EXPECT_EQ(g_ActiveLua.RunString("FreeAnswer = " + call), "") << call;
        luabind::object v = g_ActiveLua.GetGlobal("FreeAnswer");
        if (luabind::type(v) == LUA_TBOOLEAN)
            return luabind::object_cast<bool>(v) ? 1 : 0;
        // -99 stands for nil, text or any other type, so that a missing answer is not mistaken for
        // 0 or false.
        return luabind::type(v) == LUA_TNUMBER ? luabind::object_cast<int>(v) : -99;
    };
    // The settings store outlives single tests. The mutations and the difficulty are removed by
    // hand as well, so the checks below do not depend on what ResetSettings leaves there.
    ResetSettings();
    GetSettingsStore().mutations.clear();
    GetSettingsStore().settings.erase("difficulty");
    // The script's reading comes first and the engine's last, so a difficulty found in between
    // could only have been stored by the script call.
    EXPECT_EQ(number("GetDifficulty()"), 0) << "no difficulty setting reads as 0";
    EXPECT_FALSE(HasSetting("difficulty")) << "the script's reading stored a difficulty";
    EXPECT_EQ(GetDifficulty(), 1) << "the engine's reading of a fresh store is still Normal";
    SetSetting("difficulty", 2);
    SetSetting("new_missions", 1);
    // The one 0 among the 1s shows a function that reads its neighbour's setting.
    SetSetting("new_equip", 0);
    SetSetting("new_enemies", 1);
    SetSetting("large_font", 1);
    EXPECT_EQ(number("GetDifficulty()"), 2);
    EXPECT_EQ(number("IsNewMissions()"), 1);
    EXPECT_EQ(number("IsNewEquipment()"), 0);
    EXPECT_EQ(number("IsNewEnemies()"), 1);
    EXPECT_EQ(number("IsLargeFont()"), 1);
    EXPECT_EQ(number("IsPhoneUI()"), 0);
    EXPECT_EQ(number("GetBoardScale()"), GetBoardScale());
    EXPECT_EQ(number("GetDefaultScale()"), GetDefaultScale());
    EXPECT_EQ(number("IsPassiveSkill('Passive_Nothing')"), 0) << "no squad carries it";

    ResetInputMode();
    // Each answer is 0 or 1, or -99 when it has the wrong type, so the sum is 0 only if both are
    // 0.
    EXPECT_EQ(number("IsTouch()") + number("IsGamepad()"), 0);
    SetGamepadInputMode();
    EXPECT_EQ(number("IsGamepad()"), 1);
    // Set without a reset in between, so that the checks also show touch replacing the controller
    // and not adding to it.
    SetTouchInputMode();
    EXPECT_EQ(number("IsTouch()"), 1);
    EXPECT_EQ(number("IsGamepad()"), 0);
    // TearDown does not touch the input mode, so it is put back here for the tests that follow.
    ResetInputMode();

    // A text in a named language: the id first, then the language's number.
    ASSERT_TRUE(LoadTextCsvBytes("Native.csv", "Id,English,German\nNative_Probe,Ready,Bereit\n", {"English", "German"}));
    auto text = [](const std::string& call) {
        EXPECT_EQ(g_ActiveLua.RunString("FreeText = " + call), "") << call;
        luabind::object v = g_ActiveLua.GetGlobal("FreeText");
        return luabind::type(v) == LUA_TSTRING ? luabind::object_cast<std::string>(v) : std::string("(no text)");
    };
    // Takes the language's name from the program and asks both sides for the same text, so the
    // script's numbering has to agree with GetLanguageName.
    for (int language : {1, 4}) {
        const std::string name = GetLanguageName(language);
        EXPECT_EQ(text("GetNativeText('Native_Probe', " + std::to_string(language) + ")"),
                  GetLanguageText(name, "Native_Probe"))
            << name;
    }
    // A fixed word, because the loop above would also pass if both sides gave the same wrong text.
    EXPECT_EQ(text("GetNativeText('Native_Probe', 4)"), "Bereit");

    // The mutation is picked at random, so the script is asked about whichever number came back.
    // Clearing the store must then turn the same question from 1 to 0, which shows that the answer
    // is read afresh on each call.
    const int mutation = AddRandomMutation();
    ASSERT_GE(mutation, 0);
    EXPECT_EQ(number("IsMutation(" + std::to_string(mutation) + ")"), 1);
    GetSettingsStore().mutations.clear();
    EXPECT_EQ(number("IsMutation(" + std::to_string(mutation) + ")"), 0);
    ResetSettings();
}
