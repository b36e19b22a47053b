/*
 * Checks how a Squad is built from a list of strings and pilots, and what can be read from it
 * afterwards: names, seats, a summary and active passives. The first string gives the squad's name
 * and the following ones its mech types, while pilots are matched to mechs by position. Units live
 * in the shared pawn factory and their types in the shared Lua state, so types a test defines
 * itself must be run before the squad that uses them is built. The summary and passive queries
 * take no squad argument, so those tests first assign to the current squad.
 */
#include "game/units/Skill.h"
#include "engine/ui/Localization.h"
#include "game/units/SquadPassives.h"
#include "tests/game/units/UnitTestSupport.h"
#include "game/units/Squad.h"

using unit_test::UnitFixture;

namespace {
class SquadTest : public UnitFixture {
protected:
    // The mech types, pilots and texts expected below come from the test content, apart from those
    // a test defines through Run.
    SquadTest() : UnitFixture(unit_test::Content::Test) {}
};
}  // namespace

TEST_F(SquadTest, BuildsTheListedMechsAndSeatsThePilots)
{
    auto welder = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    auto courier = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Courier");
    // Only three mech types are used: the trailing Scuttler is a fourth and gets no place.
    Squad squad({"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech", "Scuttler"}, {welder, courier});
    EXPECT_EQ(squad.GetName(), "Tidebreakers");
    ASSERT_EQ(squad.mechs.size(), 3u) << "exactly three mechs";
    EXPECT_EQ(squad.mechs[0]->GetType(), "PunchMech");
    EXPECT_EQ(squad.mechs[1]->GetType(), "BoltMech");
    EXPECT_EQ(squad.mechs[2]->GetType(), "MortarMech");
    EXPECT_EQ(squad.mechs[0]->GetPilot(), welder);
    EXPECT_EQ(squad.mechs[1]->GetPilot(), courier);
    EXPECT_FALSE(squad.mechs[2]->HasPilot());
    for (Pawn* mech : squad.mechs)
        EXPECT_EQ(mech->GetTeam(), 1);
    // Counting the registry as well shows that the surplus Scuttler was never created, not merely
    // left out of the list.
    EXPECT_EQ(GetPawnFactory().GetPawns().size(), 3u);

    // A mech type the scripts lack is stood in for by one of the player's mechs, with its pilot.
    std::string log = Logged([&] { squad = Squad({"Squad_Breakers", "NoSuchMech", "BoltMech", "MortarMech"}, {welder}); });
    EXPECT_EQ(log, "ERROR: Unit Type NoSuchMech does not exist\n");
    ASSERT_EQ(squad.mechs.size(), 3u);
    EXPECT_EQ(squad.mechs[0]->GetType(), "PunchMech");
    EXPECT_EQ(squad.mechs[0]->GetTeam(), TEAM_PLAYER);
    EXPECT_EQ(squad.mechs[0]->GetPilot(), welder);

    // A name that is no known text id is shown as it stands, and a short list gives a smaller
    // squad.
    Squad plain({"Not a text id", "PunchMech"}, {welder, courier});
    EXPECT_EQ(plain.GetName(), "Not a text id");
    EXPECT_EQ(plain.mechs.size(), 1u);
    EXPECT_EQ(plain.mechs[0]->GetPilot(), welder) << "a pilot without a mech has no seat";
}

TEST_F(SquadTest, AVekMechBringsItsOwnPilot)
{
    Run("CrabMech = UnitType:new{ Class = 'TechnoVek', Health = 3, DefaultTeam = 1 } "
        "Pilot_CrabMech = PilotType:new{ Name = 'Clack', Sex = 3 }");
    auto welder = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    Squad squad({"Squad_Breakers", "CrabMech", "PunchMech", "BoltMech"}, {welder});
    ASSERT_TRUE(squad.mechs[0]->HasPilot());
    EXPECT_EQ(squad.mechs[0]->GetPilot()->GetId(), "Pilot_CrabMech");
    // The crab's own pilot takes seat 0, so the welder is assigned to no unit and does not move on
    // to the free seat 1.
    EXPECT_EQ(welder->unitId, -1);
    EXPECT_FALSE(squad.mechs[1]->HasPilot());
}

TEST_F(SquadTest, PushAndPopKeepUnitsWithTheRegistry)
{
    Squad squad;
    EXPECT_TRUE(squad.IsEmpty());
    EXPECT_EQ(squad.PopPawn(), nullptr) << "an empty squad gives no unit";
    Pawn* u = GetPawnFactory().CreatePawn("Scuttler");
    squad.AddPawn(u);
    EXPECT_FALSE(squad.IsEmpty());
    EXPECT_EQ(squad.PopPawn(), u);
    EXPECT_TRUE(squad.IsEmpty());
    // Popping removes the unit from the squad without deleting it; the factory still has it
    // registered.
    EXPECT_TRUE(GetPawnFactory().IsRegistered(u));
}

TEST_F(SquadTest, NamesTheLanguageCannotShowGiveWayToTheTypeNameAndComeBack)
{
    Squad squad({"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech"}, {});
    squad.mechs[0]->SetMechName("Ironclad");
    squad.mechs[1]->SetMechName("鉄の拳");
    squad.mechs[2]->SetMechName("Ünder");
    squad.RefreshNames(1);
    EXPECT_EQ(squad.GetName(), "Tidebreakers");
    EXPECT_EQ(squad.mechs[0]->GetMechName(), "Ironclad");
    EXPECT_EQ(squad.mechs[1]->GetCustomName(), "鉄の拳") << "what the player typed is kept";
    EXPECT_EQ(squad.mechs[1]->GetMechName(), "Railbolt Mech");
    // Being outside ASCII is not what hides a name: language 1 can show this one, but not the
    // Japanese one.
    EXPECT_EQ(squad.mechs[2]->GetMechName(), "Ünder");
    // In a language that can show it, the player's name is shown again.
    ASSERT_TRUE(CanDisplayText("鉄の拳", 10));
    // The decision is made afresh for the given language, so this call can also bring a hidden
    // name back.
    squad.ClearUndisplayableNames(10);
    EXPECT_EQ(squad.mechs[1]->GetMechName(), "鉄の拳");
    squad.RefreshNames(1);
    EXPECT_EQ(squad.mechs[1]->GetMechName(), "Railbolt Mech");
    squad.mechs[1]->SetMechName("Bulwark");
    EXPECT_EQ(squad.mechs[1]->GetMechName(), "Bulwark") << "a new name is shown at once";
}

TEST_F(SquadTest, SummaryListsTypesColoursTwoWeaponsAndPilots)
{
    Run("SumGun = { GetPowerCost = function() return 1 end } "
        "SumMech = UnitType:new{ Health = 2, DefaultTeam = 1, ImageOffset = 3, SkillList = { 'SumGun' } }");
    Squad& current = GetCurrentSquad();
    current = Squad({"Squad_Breakers", "SumMech", "PunchMech", "SumMech"}, {std::make_shared<Pilot>(g_ActiveLua, "Pilot_Veteran")});
    current.id = 4;
    SquadSummary summary;
    MakeSquadSummary(summary);
    EXPECT_EQ(summary.squad, 4);
    EXPECT_EQ(summary.mechs, (std::vector<std::string>{"SumMech", "PunchMech", "SumMech"}));
    EXPECT_EQ(summary.colors, (std::vector<int>{3, 0, 3}));
    // Two slots per mech in one flat list: mech i has entries 2i and 2i+1, so PunchMech's weapon
    // is at index 2, and an unused slot still takes its place.
    EXPECT_EQ(summary.weapons, (std::vector<std::string>{"SumGun", "", "Prime_Ramfist", "", "SumGun", ""}));
    ASSERT_EQ(summary.pilots.size(), 3u);
    EXPECT_EQ(summary.pilots[0]->GetId(), "Pilot_Veteran");
    EXPECT_TRUE(summary.pilots[1]->artificial) << "a mech without a pilot reports its fallback";
}

TEST_F(SquadTest, PassivesComeFromThePoweredWeaponsOfTheCurrentSquad)
{
    Squad& current = GetCurrentSquad();
    current = Squad({"Squad_Breakers", "PunchMech", "BoltMech", "MortarMech"}, {});
    EXPECT_TRUE(IsPassiveSkill("Passive_FriendlyFire"));
    EXPECT_TRUE(IsPassiveSkill("Passive_Friendly")) << "a passive matches by its beginning";
    EXPECT_FALSE(IsPassiveSkill("Passive_Medical"));
    EXPECT_FALSE(IsPassiveSkill(""));
    // Cutting power on the third mech alone ends the passive, so the query follows the weapons'
    // present power, not their state when the squad was built.
    for (const auto& weapon : current.mechs[2]->GetWeapons(false))
        weapon->ClearPower();
    EXPECT_FALSE(IsPassiveSkill("Passive_FriendlyFire")) << "an unpowered passive does not count";
}
