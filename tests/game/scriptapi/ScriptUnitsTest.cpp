/*
 * Runs Lua scripts against the unit registry and checks the result from both sides, by asserts
 * inside the script and by C++ reads of the same units. Script globals outlive a single Run call,
 * so later steps use units and functions that earlier ones left behind. C++ hands units to scripts
 * either as call arguments or through SetPawn, which sets the global Pawn.
 */
#include "game/units/ActiveLua.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/units/Skill.h"
#include "tests/game/units/UnitTestSupport.h"

using unit_test::UnitFixture;

namespace {
class ScriptUnitsTest : public UnitFixture {
protected:
    ScriptUnitsTest() : UnitFixture(unit_test::Content::Test) {}
};
}  // namespace

TEST_F(ScriptUnitsTest, ScriptsCreateUnitsThroughTheRegistry)
{
    // The player unit gets its team from its type, while the second argument overrides the
    // Scuttler's. A health of -1 is accepted and counts as dead.
    Run("made = PAWN_FACTORY:CreatePawn('PunchMech') "
        "enemy = PAWN_FACTORY:CreatePawn('Scuttler', 1) "
        "assert(made:GetType() == 'PunchMech') "
        "assert(made:GetTeam() == TEAM_PLAYER and made:IsPlayer() and not made:IsEnemy()) "
        "assert(enemy:GetTeam() == 1, 'the given team wins') "
        "assert(made:GetHealth() == 3 and not made:IsDead()) "
        "made:SetHealth(1) assert(made:GetHealth() == 1) "
        "made:SetHealth(-1) assert(made:IsDead()) "
        "assert(made:GetId() ~= enemy:GetId()) "
        "enemy:SetTeam(TEAM_ENEMY) assert(enemy:IsEnemy())");
    // The registry lists units in creation order, so index 1 is the Scuttler. Its team reads 6
    // because the script's last step set TEAM_ENEMY.
    ASSERT_EQ(GetPawnFactory().GetPawns().size(), 2u);
    EXPECT_EQ(GetPawnFactory().GetPawns()[0]->GetType(), "PunchMech");
    EXPECT_EQ(GetPawnFactory().GetPawns()[1]->GetTeam(), 6);

    // An unknown type does not give nil: the script receives a PunchMech, and exactly one error
    // line is logged.
    std::string log = Logged([&] { Run("ghost = PAWN_FACTORY:CreatePawn('Nobody') assert(ghost:GetType() == 'PunchMech')"); });
    EXPECT_EQ(log, "ERROR: Unit Type Nobody does not exist\n");
}

TEST_F(ScriptUnitsTest, OneUnitReachedTwiceIsEqual)
{
    // Both units share a type, so a comparison that looked only at the type would wrongly call
    // them equal.
    Pawn* a = GetPawnFactory().CreatePawn("Scuttler");
    Pawn* b = GetPawnFactory().CreatePawn("Scuttler");
    Run("function Same(x, y) return x == y end "
        "function Differ(x, y) return x ~= y end");
    EXPECT_TRUE(CallLuaFunction<bool>("Same", a, a)) << "two handles made for the same unit";
    EXPECT_FALSE(CallLuaFunction<bool>("Same", a, b));
    EXPECT_TRUE(CallLuaFunction<bool>("Differ", a, b));

    // Through the scripts' current unit and a squad, as missions reach them.
    g_ActiveLua.CallFunction<void>("SetPawn", a);
    // The squad is local but held is global, which lets IsHeld compare the popped unit in a later
    // call.
    Run("local s = Squad() s:AddPawn(Pawn) held = s:PopPawn()");
    EXPECT_TRUE(CallLuaFunction<bool>("Same", a, a));
    Run("function IsHeld(x) return held == x end");
    EXPECT_TRUE(CallLuaFunction<bool>("IsHeld", a));
    EXPECT_FALSE(CallLuaFunction<bool>("IsHeld", b));
}

TEST_F(ScriptUnitsTest, SquadRecordFromScripts)
{
    Run("sq = Squad() "
        "assert(sq:IsEmpty()) "
        "assert(sq:PopPawn() == nil, 'an empty squad gives nil') "
        "p = PAWN_FACTORY:CreatePawn('BoltMech') "
        "sq:AddPawn(p) "
        "assert(not sq:IsEmpty()) "
        "assert(sq:PopPawn() == p) "
        "assert(sq:IsEmpty()) "
        "sq.id = 3 sq.pilot = 'Pilot_Welder' "
        "assert(sq.id == 3 and sq.pilot == 'Pilot_Welder')");
    // A squad's units are the registry's: the script's squad going away keeps them.
    Run("sq = nil collectgarbage()");
    EXPECT_EQ(GetPawnFactory().GetPawns().size(), 1u);
}

TEST_F(ScriptUnitsTest, PilotAndTypeQueriesFromScripts)
{
    // The unit is never put on a board, which is why its space reads (-1, -1) below.
    Pawn* mech = GetPawnFactory().CreatePawn("MortarMech");
    mech->SetMech();
    auto pilot = std::make_shared<Pilot>(g_ActiveLua, "Pilot_Veteran");
    pilot->SetSkill(0, "Move");
    pilot->SetFirstSkill("Move");
    mech->SetPilot(pilot);
    mech->SetMechName("Skylark");
    g_ActiveLua.CallFunction<void>("SetPawn", mech);
    // The speed that is set is not the whole base move: after SetMoveSpeed(1) the base move reads
    // 2.
    Run("assert(Pawn:GetPilotName(0) == 'Ines Valkoja', Pawn:GetPilotName(0)) "
        "assert(Pawn:GetMechName() == 'Skylark') "
        "assert(Pawn:IsAbility('Survive_Death') and Pawn:IsAbility('Move') and not Pawn:IsAbility('Grid')) "
        "assert(Pawn:GetBaseMove() == 5, Pawn:GetBaseMove()) "
        "assert(Pawn:IsFlying()) "
        "assert(Pawn:GetPersonality() == 'Personality_Veteran') "
        "assert(Pawn:GetPilotLanguage() == 1) "
        "assert(Pawn:IsMech() and Pawn:IsPowered()) "
        "assert(not Pawn:IsGuarding(), 'a pushable type does not guard its space') "
        "Pawn:SetMoveSpeed(1) assert(Pawn:GetBaseMove() == 2) "
        "Pawn:AddWeapon('ExtraGun') "
        "assert(Pawn:GetSpace() == Point(-1, -1)) "
        "assert(not Pawn:IsSelected())");
    // The type brings the first two weapons, and the one the script added goes behind them.
    EXPECT_EQ(mech->GetWeaponIds(), (std::vector<std::string>{"Science_Lobber", "Passive_Skirmish", "ExtraGun"}));
    EXPECT_EQ(mech->GetTeam(), 1);
}

TEST_F(ScriptUnitsTest, TypePropertiesAskedLaterReachTheScripts)
{
    // Digger is defined by the script at run time and then created by its global name. Ranged is
    // the number 1 here, yet IsRanged must answer as a boolean. The Scuttler sets none of this in
    // the test, so it shows the values of a type without these properties, such as a danger score
    // of 2.
    Run("Digger = UnitType:new{ Health = 2, Burrows = true, TempUnit = true, AvoidingMines = true, Ranged = 1, "
        "  ScoreDanger = 7, NonGrid = true, Tier = 3 } "
        "d = PAWN_FACTORY:CreatePawn('Digger') "
        "s = PAWN_FACTORY:CreatePawn('Spitter') "
        "c = PAWN_FACTORY:CreatePawn('Scuttler') "
        "assert(d:IsBurrower() and d:IsTempUnit() and d:IsAvoidingMines() and d:IsRanged() and d:IsNonGridStructure()) "
        "assert(d:GetDangerScore() == 7) "
        "assert(s:IsRanged() and not c:IsRanged()) "
        "assert(not c:IsBurrower() and not c:IsTempUnit() and not c:IsNonGridStructure()) "
        "assert(c:GetDangerScore() == 2)");
    // Tier is checked from C++ instead; Digger was created first, so it is at index 0.
    EXPECT_EQ(GetPawnFactory().GetPawns()[0]->GetTier(), 3);
}
