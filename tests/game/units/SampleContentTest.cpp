// The sample game itself (content/), checked without its numbers: the rule tests run on the test
// content, so this is what still holds the sample's units and weapons together as it grows.
#include <memory>
#include <string>
#include <vector>

#include "engine/script/LuaCall.h"
#include "game/units/Skill.h"
#include "game/units/WeaponTooltip.h"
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
            log = Logged([&] { tip = GetWeaponTooltipContent(id, ""); });
            EXPECT_EQ(log, "") << id;
            EXPECT_FALSE(tip.name.empty()) << id;
            EXPECT_EQ(tip.name.find("_Name"), std::string::npos) << id << ": a text id shown for its name";
        }
    }
}
