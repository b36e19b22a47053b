// The sample game itself (content/), checked without its numbers: the rule tests run on the test
// content, so this is what still holds the sample's units and weapons together as it grows.
#include <memory>
#include <string>
#include <vector>

#include "engine/script/GlobalLuaCall.h"
#include "game/battle/BattleSounds.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/units/Skill.h"
#include "game/view/WeaponTooltip.h"
#include "tests/game/units/UnitTestSupport.h"

namespace {
class SampleContentTest : public unit_test::UnitFixture {};
}  // namespace

TEST_F(SampleContentTest, EveryListedUnitBuildsAndItsWeaponsAreNamed)
{
    const std::vector<std::string> types = GetLuaStringList("PawnList");
    ASSERT_GE(types.size(), 3u);
    for (const std::string& type : types) {
        Pawn* pawn = nullptr;
        std::string log = Logged([&] { pawn = GetPawnFactory().CreatePawn(type, TEAM_NONE); });
        EXPECT_EQ(log, "") << type;
        ASSERT_NE(pawn, nullptr) << type;
        EXPECT_GT(pawn->GetMaxHealth(), 0) << type;
        EXPECT_GE(pawn->GetWeaponCount(), 2) << type << ": the move and at least one weapon";
        // Index 0 is the move.
        for (int i = 1; i < pawn->GetWeaponCount(); ++i) {
            std::shared_ptr<Skill> weapon = pawn->GetSkill(i);
            ASSERT_TRUE(weapon) << type << " weapon " << i;
            const std::string id = weapon->GetId();
            WeaponTooltipContent tip;
            log = Logged([&] { tip = GetWeaponTooltipContent(g_ActiveLua, id, ""); });
            EXPECT_EQ(log, "") << id;
            EXPECT_FALSE(tip.name.empty()) << id;
            EXPECT_EQ(tip.name.find("_Name"), std::string::npos) << id << ": a text id shown for its name";
        }
    }
}

// A weapon's tooltip shows a damage line only for a skill that deals damage: the repair action and
// a passive say nothing of damage, the attacks say how much.
TEST_F(SampleContentTest, OnlyASkillThatDealsDamageShowsADamageLine)
{
    struct Case {
        const char* skill;
        const char* damage;  // "" for no damage line
    } cases[] = {
        {"Skill_Repair", ""},      {"Passive_Skirmish", ""}, {"Move", ""},
        {"Prime_Ramfist", "2"},    {"Science_Lobber", "1"},  {"Ranged_Railbolt_A", "3"},
    };
    for (const Case& c : cases) {
        WeaponTooltipContent tip = GetWeaponTooltipContent(g_ActiveLua, c.skill, "");
        if (*c.damage == '\0') {
            EXPECT_EQ(tip.damageLabel, "") << c.skill << " shows \"" << tip.damageLabel << tip.damageValue << "\"";
        } else {
            EXPECT_EQ(tip.damageLabel, GetText("Skill_Damage")) << c.skill;
            EXPECT_EQ(tip.damageValue, c.damage) << c.skill;
        }
    }
}

// The people in the sample game's buildings call out from its own texts: a threatened building
// and the opening of a battle show texts, and no script fails on the way.
TEST_F(SampleContentTest, BuildingsCallOutFromThePopulationTexts)
{
    BattleSounds battle{g_ActiveLua};  // a battle's board: its people are heard
    Board board{g_ActiveLua};
    board.SetFeedback(&battle);
    board.width = 8;
    board.height = 8;
    board.ResetBoard();
    for (int x = 0; x < 4; ++x) {
        board.SetSpaceTerrain(x, 0, TERRAIN_BUILDING);
        board.GetSpace(x, 0).bPopulated = true;
    }
    board.RecountBuildings();
    std::string log = Logged([&] {
        board.GetSpace(1, 0).MarkThreatened();
        EXPECT_FALSE(board.GetSpace(1, 0).look.popText.empty());
        board.StartPopEvent("Opening");
    });
    EXPECT_EQ(log.find("Script error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Something went wrong"), std::string::npos) << log;
    int speaking = 0;
    for (int x = 0; x < 4; ++x)
        speaking += board.GetSpace(x, 0).look.popText.empty() ? 0 : 1;
    EXPECT_EQ(speaking, 4);
    // A key without texts shows nothing, and still no error.
    board.GetSpace(2, 0).look.popText.clear();
    log = Logged([&] { board.GetSpace(2, 0).ShowPopulationText("Nobody_Says_This"); });
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    EXPECT_TRUE(board.GetSpace(2, 0).look.popText.empty());
}

// The sample has few weapons and a squad starts with them: once they have left the drop pool, a
// reward still offers a weapon (a second copy), not an empty box that gives nothing.
TEST_F(SampleContentTest, AWeaponRewardStaysAWeaponOnceTheSquadHoldsEveryDrop)
{
    Run("for _, id in ipairs({ 'Prime_Ramfist', 'Ranged_Railbolt', 'Science_Lobber' }) do removeWeapon(id) end\n"
        "function PoolLeft() return #WeaponDrops end\n"
        "function NotWeapons()\n"
        "  local bad = 0\n"
        "  for i = 1, 20 do\n"
        "    local id = getWeaponDrop(true)\n"
        "    if type(_G[id]) ~= 'table' then bad = bad + 1 end\n"
        "  end\n"
        "  return bad\n"
        "end");
    EXPECT_EQ(CallLuaFunction<int>("PoolLeft"), 0);
    EXPECT_EQ(CallLuaFunction<int>("NotWeapons"), 0);
}

// Hovering an upgrade of any sample weapon draws its tooltip without a script error, whether or
// not the upgrade has a description.
TEST_F(SampleContentTest, EveryUpgradeTooltipDrawsWithoutAScriptError)
{
    struct Case {
        const char* weapon;
        int upgrade;  // 0 for its "_A" table, 1 for "_B"
    };
    for (const Case& c : {Case{"Prime_Ramfist", 0}, Case{"Prime_Ramfist", 1}, Case{"Ranged_Railbolt", 0},
                          Case{"Science_Lobber", 0}, Case{"Passive_Skirmish", 0}}) {
        ClearLastLuaError();
        Logged([&] { DrawUpgradeTooltip(g_ActiveLua, 100, 100, c.weapon, c.upgrade, false); });
        EXPECT_EQ(GetLastLuaError(), "") << c.weapon << " upgrade " << c.upgrade;
    }
}
