/*
 * Checks how the pawn factory creates, registers and deletes pawns, using the test content.
 * Creation tests pass a type name and perhaps a team, then read back the type, team and weapon
 * ids; types a test needs are first defined as Lua globals through Run. Failing script hooks and
 * unknown types must still yield a usable pawn, with the error text caught by Logged. The deletion
 * test follows one list of pawns through single and bulk removal, so its steps depend on their
 * order.
 */
#include "engine/script/LuaTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "tests/game/units/UnitTestSupport.h"

using unit_test::UnitFixture;

namespace {
class PawnFactoryTest : public UnitFixture {
protected:
    PawnFactoryTest() : UnitFixture(unit_test::Content::Test) {}
};

// Ids come back in slot order, so comparing the whole vector checks both the weapons and their
// positions.
std::vector<std::string> WeaponIds(const Pawn* pawn)
{
    std::vector<std::string> ids;
    for (int i = 0; i < pawn->GetWeaponCount(); ++i)
        ids.push_back(pawn->GetWeapon(i)->GetId());
    return ids;
}
}  // namespace

TEST_F(PawnFactoryTest, AnUnknownTypeBecomesAPunchMechOnTheGivenTeam)
{
    Pawn* pawn = nullptr;
    std::string log = Logged([&] { pawn = GetPawnFactory().CreatePawn("NoSuchBeast", 6); });
    EXPECT_EQ(log, "ERROR: Unit Type NoSuchBeast does not exist\n");
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->GetType(), "PunchMech");
    EXPECT_EQ(pawn->GetTeam(), 6);
    EXPECT_EQ(WeaponIds(pawn).front(), "Move");

    // With the default team the missing type cannot say its team; the stand-in's own default
    // would make it the player's, so it joins the enemies.
    Logged([&] { pawn = GetPawnFactory().CreatePawn("NoSuchBeast"); });
    EXPECT_EQ(pawn->GetType(), "PunchMech");
    EXPECT_EQ(pawn->GetTeam(), TEAM_ENEMY);
    // NewPawn takes the team first and the type second, the reverse of CreatePawn.
    Logged([&] { pawn = GetPawnFactory().NewPawn(TEAM_NONE, "NoSuchBeast"); });
    EXPECT_EQ(pawn->GetTeam(), TEAM_ENEMY);
    // A real type asked for by name still takes its own default.
    EXPECT_EQ(GetPawnFactory().CreatePawn("PunchMech")->GetTeam(), TEAM_PLAYER);
}

TEST_F(PawnFactoryTest, DefaultTeamAndWeaponListComeFromTheType)
{
    Run("Calls = 0 "
        "Tripod = UnitType:new{ DefaultTeam = 6, Health = 2, SkillList = { 'W_One', 'W_Two', 'W_Three' } } "
        "function Tripod:GetDefaultTeam() Calls = Calls + 1 return 6 end "
        "Broken = UnitType:new{ Health = 2 } "
        "function Broken:GetSkillList() error('no list') end "
        "function Broken:GetDefaultTeam() error('no team') end "
        "Nil = UnitType:new{ Health = 2 } function Nil:GetSkillList() return nil end");
    Pawn* a = GetPawnFactory().CreatePawn("Tripod");
    Pawn* b = GetPawnFactory().CreatePawn("Tripod", 2);
    Pawn* c = GetPawnFactory().CreatePawn("Tripod", 1);
    EXPECT_EQ(a->GetTeam(), 6);
    EXPECT_EQ(b->GetTeam(), 6);
    EXPECT_EQ(c->GetTeam(), 1);
    // RunString returns the error text, so an empty string means the assert held. Pawns a and b
    // each ask the type once, while c brings team 1 and must not ask, which makes two calls.
    EXPECT_EQ(g_ActiveLua.RunString("assert(Calls == 2, Calls)"), "") << "both default-team forms ask the type";
    EXPECT_EQ(WeaponIds(a), (std::vector<std::string>{"Move", "W_One", "W_Two", "W_Three"}));

    Pawn* broken = nullptr;
    std::string log = Logged([&] { broken = GetPawnFactory().CreatePawn("Broken"); });
    // An error in a script hook costs only its own answer: the team falls to 0 and the weapon list
    // keeps just Move.
    EXPECT_EQ(broken->GetTeam(), 0);
    EXPECT_EQ(WeaponIds(broken), (std::vector<std::string>{"Move"}));
    EXPECT_NE(log.find("Something went wrong in Broken::GetSkillList"), std::string::npos) << log;
    Pawn* none = nullptr;
    log = Logged([&] { none = GetPawnFactory().CreatePawn("Nil"); });
    EXPECT_EQ(WeaponIds(none), (std::vector<std::string>{"Move"}));
}

TEST_F(PawnFactoryTest, DeletingKeepsOrderAndIgnoresStrangers)
{
    PawnFactory& factory = GetPawnFactory();
    Pawn* m1 = factory.CreatePawn("PunchMech");
    Pawn* e1 = factory.CreatePawn("Scuttler");
    Pawn* m2 = factory.CreatePawn("BoltMech");
    Pawn* e2 = factory.CreatePawn("Spitter");
    Pawn* m3 = factory.CreatePawn("MortarMech");
    // The test shares ownership of the pilot, so it can still be read after its unit is deleted.
    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Welder");
    e1->SetPilot(pilot);

    factory.DeletePawn(e1);
    EXPECT_EQ(pilot->unitId, -1) << "the pilot leaves before the unit goes";
    EXPECT_EQ(factory.GetPawns(), (std::vector<Pawn*>{m1, m2, e2, m3}));
    factory.DeletePawn(e1);  // no longer registered
    factory.DeletePawn(nullptr);
    EXPECT_EQ(factory.GetPawns().size(), 4u);

    // The deleted unit is only ever known by its id afterwards.
    const int deletedId = e2->GetId();
    // The argument lists the pawns to keep. Its order becomes the new order and the repeated m1
    // counts once, so four entries leave three pawns; e2 is not listed and goes.
    factory.DeleteAllPawns({m3, m1, m2, m1});
    EXPECT_EQ(factory.GetPawns(), (std::vector<Pawn*>{m3, m1, m2}));
    EXPECT_EQ(factory.GetPawn(m2->GetId()), m2);
    EXPECT_EQ(factory.GetPawn(deletedId), nullptr);
    EXPECT_TRUE(factory.IsRegistered(m1));

    // With nothing to keep, every pawn is deleted.
    factory.DeleteAllPawns({});
    EXPECT_TRUE(factory.GetPawns().empty());
}
