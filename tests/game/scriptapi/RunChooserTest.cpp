// The whole-run test's chooser (tests/e2e/tools/run_helper.lua) names the mechs' moves from the
// board through the scripts' board API. A run it plays loses when the grid goes dark, so on small
// boards of the test content it must save a building from an enemy's queued attack before it
// scores damage elsewhere, and never shove a unit into a building.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ScriptApiBoardFixture.h"
#include "TestPaths.h"

namespace {

class RunChooserTest : public ScriptApiBoardFixture {
protected:
    void SetUp() override
    {
        ScriptApiBoardFixture::SetUp();
        if (HasFatalFailure())
            return;
        Run(std::string("dofile('") + test_paths::kFixturesDir + "/../e2e/tools/run_helper.lua')");
        ASSERT_EQ(Answer(), "loaded");
    }

    std::string Answer()
    {
        Run("TestAnswer = tostring(answer)");
        return luabind::object_cast<std::string>(g_ActiveLua.GetGlobal("TestAnswer"));
    }
};

}  // namespace

TEST_F(RunChooserTest, TheChosenShotSparesTheBuildings)
{
    struct Case {
        const char* name;
        const char* setup;      // Lua on the empty 8 x 8 board
        const char* mech;       // the mech's space, ready to act
        const char* threatened; // a space an enemy's queued attack must mark, or ""
        std::string target;     // the space the chosen shot must strike
        std::string notFrom;    // a space the mech must not strike from
    };
    const Case cases[] = {
        // The mech could punch the scuttler beside it without a step; the one two steps away
        // strikes a building at its next turn. Shoving that one sideways turns its claws off the
        // building, and goes first.
        {"a queued attack on a building",
         "Board:SetTerrain(Point(5, 2), TERRAIN_BUILDING)\n"
         "Board:AddPawn('Scuttler', Point(5, 3))\n"
         "Board:GetPawn(Point(5, 3)):FireWeapon(Point(5, 2), 1)\n"
         "Board:AddPawn('Scuttler', Point(2, 3))\n"
         "Board:AddPawn('PunchMech', Point(2, 2))\n",
         "Point(2, 2)", "Point(5, 2)", "5 3",
         // Below it, the punch would drive the scuttler into the building.
         "5 4"},
        // No attack is queued: the punch from below would shove the scuttler into the building
        // behind it; from the side it shoves it into open ground.
        {"a shove into a building",
         "Board:SetTerrain(Point(5, 3), TERRAIN_BUILDING)\n"
         "Board:AddPawn('Scuttler', Point(5, 4))\n"
         "Board:AddPawn('PunchMech', Point(5, 5))\n",
         "Point(5, 5)", "", "5 4", "5 5"},
        // The punch from below kills the hurt scuttler, but the blow still throws its body into
        // the building behind it.
        {"a dying unit shoved into a building",
         "Board:SetTerrain(Point(5, 3), TERRAIN_BUILDING)\n"
         "Board:AddPawn('Scuttler', Point(5, 4))\n"
         "Board:GetPawn(Point(5, 4)):SetHealth(2)\n"
         "Board:AddPawn('PunchMech', Point(5, 5))\n",
         "Point(5, 5)", "", "5 4", "5 5"},
    };
    for (const Case& c : cases) {
        board.ResetBoard();
        Run(c.setup);
        Run(std::string("Board:GetPawn(") + c.mech + "):SetActive(true)");
        if (*c.threatened != '\0') {
            Run(std::string("TestThreat = Board:IsTargeted(") + c.threatened + ")");
            ASSERT_TRUE(luabind::object_cast<bool>(g_ActiveLua.GetGlobal("TestThreat"))) << c.name;
        }
        Run("E2E.Plan()");
        // "<mech x y> <move x y> <target x y>"
        std::string plan = Answer();
        std::istringstream words(plan);
        int mx, my, fx, fy, tx, ty;
        ASSERT_TRUE(static_cast<bool>(words >> mx >> my >> fx >> fy >> tx >> ty)) << c.name << ": " << plan;
        EXPECT_EQ(std::to_string(tx) + " " + std::to_string(ty), c.target) << c.name << ": " << plan;
        EXPECT_NE(std::to_string(fx) + " " + std::to_string(fy), c.notFrom) << c.name << ": " << plan;
    }
    EXPECT_EQ(GetLastLuaError(), "");
}
