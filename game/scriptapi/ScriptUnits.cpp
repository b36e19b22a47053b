// The script faces of the units: "BoardPawn" (a unit, never owned by the script; the handle is a
// PawnRef, see game/units/PawnRef.h), "PawnFactory" with the global PAWN_FACTORY, and the "Squad" record.
#include "game/scriptapi/GameScriptAPI.h"

#include <luabind/luabind.hpp>

#include "game/board/SpaceDamage.h"
#include "game/units/PawnRef.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"

namespace {
// The weapon list's operations, bound on the unit itself (the scripts never see the base).
bool PawnIsSelected(const Pawn& pawn) { return pawn.IsSelected(); }
// These one-line functions take a Pawn because a pointer to an inherited member carries the base's
// type in C++, and the scripts' binding knows only the unit. Binding such a member directly would
// bring the unregistered base into the signature.
Point PawnGetSpace(const Pawn& pawn) { return pawn.GetSpace(); }
bool PawnIsDead(const Pawn& pawn) { return pawn.IsDead(); }
bool PawnIsAbility(const Pawn& pawn, const std::string& ability) { return pawn.IsAbility(ability); }
int PawnGetShotsRemaining(const Pawn& pawn) { return pawn.GetShotsRemaining(); }
// Takes the unit as non-const, unlike the getters, so a handle given out as constant does not
// match it. Keep const on the functions that only read, or they stop working on constant handles.
void PawnSetSpace(Pawn& pawn, const Point& p) { pawn.SetSpace(p); }
// The weapon list's aim, uses and queued shot.
Point PawnGetTarget(const Pawn& pawn) { return pawn.GetTarget(); }
Point PawnGetFirstClick(const Pawn& pawn) { return pawn.GetFirstClick(); }
// The reference must come from a unit that still exists. The handle's holder sees to that: it
// offers no Pawn once the unit is gone, so this body is not entered with a dead reference.
void PawnResetUses(Pawn& pawn) { pawn.ResetUses(); }
void PawnClearQueued(Pawn& pawn) { pawn.ClearQueued(); }
void PawnSetPriorityTarget(Pawn& pawn, const Point& p) { pawn.SetPriorityTarget(p); }
// Firing goes through the unit's own operation (a frozen unit only repairs).
int PawnFireWeapon(Pawn& pawn, const Point& target, int weapon) { return pawn.FireWeapon(target, weapon); }
// The damage record is taken as const and only the verdict is returned, so a script can test a hit
// with the same record it goes on to use.
bool PawnIsDeadly(const Pawn& pawn, const SpaceDamage& damage) { return pawn.IsDeadly(damage); }
}  // namespace

// Must run before any unit is handed to a script, since pushing a unit whose class is not
// registered throws. No constructor is bound; scripts get new units from PAWN_FACTORY. Equality is
// the one operation here that takes PawnRef instead of Pawn, which is why it still answers for a
// destroyed unit while the others find no unit to work on. Lua does not call __eq when one side is
// nil, so a handle on a destroyed unit is not equal to nil.
void RegisterScriptBoardPawn(lua_State* L)
{
    using namespace luabind;
    // Every handle the binding hands out is a new value, so units compare by identity: two handles
    // on one unit are equal, also once the unit is gone.
    module(L)[class_<Pawn>("BoardPawn")
                  .def("__eq", &scriptpawn::SameUnit)
                  .def("GetHealth", &Pawn::GetHealth)
                  .def("IsPowered", &Pawn::IsPowered)
                  .def("IsCorpse", &Pawn::IsCorpse)
                  .def("IsTempUnit", &Pawn::IsTempUnit)
                  .def("IsBurrower", &Pawn::IsBurrower)
                  .def("IsNonGridStructure", &Pawn::IsNonGridStructure)
                  .def("IsInfected", &Pawn::IsInfected)
                  .def("SetInfected", &Pawn::SetInfected)
                  .def("GetShotsRemaining", &PawnGetShotsRemaining)
                  .def("IsBoosted", &Pawn::IsBoosted)
                  .def("SetBoosted", &Pawn::SetBoosted)
                  .def("IsDeadly", &PawnIsDeadly)
                  .def("SpawnAnimation", &Pawn::SpawnAnimation)
                  .def("SetMech", &Pawn::SetMech)
                  .def("IsAbility", &PawnIsAbility)
                  .def("IsDamaged", &Pawn::IsDamaged)
                  .def("GetType", &Pawn::GetType)
                  .def("IsAvoidingMines", &Pawn::IsAvoidingMines)
                  .def("SetNeutral", &Pawn::SetNeutral)
                  .def("IsShield", &Pawn::IsShield)
                  .def("SetMissionCritical", &Pawn::SetMissionCritical)
                  .def("SetShield", &Pawn::SetShield)
                  .def("AddWeapon", &Pawn::AddWeapon)
                  .def("GetTarget", &PawnGetTarget)
                  .def("GetFirstClick", &PawnGetFirstClick)
                  .def("ResetUses", &PawnResetUses)
                  .def("ClearQueued", &PawnClearQueued)
                  .def("SetPriorityTarget", &PawnSetPriorityTarget)
                  .def("GetDangerScore", &Pawn::GetDangerScore)
                  .def("GetArmedWeaponId", &Pawn::GetArmedWeaponId)
                  .def("IsWeaponArmed", &Pawn::IsWeaponArmed)
                  .def("IsDead", &PawnIsDead)
                  .def("ModifyHealth", &Pawn::ModifyHealth)
                  .def("SetHealth", &Pawn::SetHealth)
                  .def("GetId", &Pawn::GetId)
                  .def("AddMoveBonus", &Pawn::AddMoveBonus)
                  .def("SetPowered", &Pawn::SetPowered)
                  .def("IsSelected", &PawnIsSelected)
                  .def("GetSelectedWeapon", &Pawn::GetSelectedWeapon)
                  .def("GetTeam", &Pawn::GetTeam)
                  .def("GetPathProf", &Pawn::GetPathProf)
                  .def("GetSpace", &PawnGetSpace)
                  .def("GetMoveSpeed", &Pawn::GetMoveSpeed)
                  .def("GetBaseMove", &Pawn::GetBaseMove)
                  .def("IsMech", &Pawn::IsMech)
                  .def("IsPlayer", &Pawn::IsPlayer)
                  .def("IsBusy", &Pawn::IsBusy)
                  .def("IsEnemy", &Pawn::IsEnemy)
                  .def("IsGrappled", &Pawn::IsGrappled)
                  .def("GuardPawn", &Pawn::GuardPawn)
                  .def("IsGuarding", &Pawn::IsGuarding)
                  .def("IsUndoPossible", &Pawn::IsUndoPossible)
                  .def("SetSpace", &PawnSetSpace)
                  .def("GetTurnCount", &Pawn::GetTurnCount)
                  .def("Kill", &Pawn::Kill)
                  .def("SetActive", &Pawn::SetActive)
                  .def("IsActive", &Pawn::IsActive)
                  .def("IsAcid", &Pawn::IsAcid)
                  .def("SetAcid", &Pawn::SetAcid)
                  .def("SetMoveSpeed", &Pawn::SetMoveSpeed)
                  .def("SetTeam", &Pawn::SetTeam)
                  .def("FlyAway", &Pawn::FlyAway)
                  .def("Fall", &Pawn::Fall)
                  .def("SetCustomAnim", &Pawn::SetCustomAnim)
                  .def("Retreat", &Pawn::Retreat)
                  .def("IsFire", &Pawn::IsFire)
                  .def("IsTeleporter", &Pawn::IsTeleporter)
                  .def("IsJumper", &Pawn::IsJumper)
                  .def("IsFlying", &Pawn::IsFlying)
                  .def("GetPersonality", &Pawn::GetPersonality)
                  .def("GetPilotName", &Pawn::GetPilotName)
                  .def("GetMechName", &Pawn::GetMechName)
                  .def("GetCustomPositionScore", &Pawn::GetCustomPositionScore)
                  .def("IsRanged", &Pawn::IsRanged)
                  .def("SetMutation", &Pawn::SetMutation)
                  .def("Move", &Pawn::Move)
                  .def("FireWeapon", &PawnFireWeapon)
                  .def("SetInvisible", &Pawn::SetInvisible)
                  .def("SetFrozen", &Pawn::SetFrozen)
                  .def("IsFrozen", &Pawn::IsFrozen)
                  .def("GetPilotLanguage", &Pawn::GetPilotLanguage)];
}

// Binds the class first and creates the global afterwards. The order matters: the binding can wrap
// the factory's pointer only when its class is already registered.
void RegisterScriptPawnFactory(lua_State* L)
{
    using namespace luabind;
    // CreatePawn is overloaded, so its bare address would be ambiguous; each cast names the one
    // meant. Scripts see a single name, and the presence of the extra number selects the form. The
    // new unit reaches the script as a handle it does not own, and a null result as nil.
    module(L)[class_<PawnFactory>("PawnFactory")
                  .def("CreatePawn", static_cast<Pawn* (PawnFactory::*)(const std::string&)>(&PawnFactory::CreatePawn))
                  .def("CreatePawn",
                       static_cast<Pawn* (PawnFactory::*)(const std::string&, int)>(&PawnFactory::CreatePawn))];
    // Stores a pointer, so scripts work on the program's factory itself and not on a copy, and
    // Lua's garbage collector does not destroy it. The class has no constructor bound, which
    // leaves this global as the scripts' way to it.
    globals(L)["PAWN_FACTORY"] = &GetPawnFactory();
}

// Unlike a unit or the campaign, a squad record can be created by a script, and one made that way
// belongs to the script and is collected with it.
void RegisterScriptSquad(lua_State* L)
{
    using namespace luabind;
    // Only part of Squad is visible here. Operations on the campaign's own squad, such as adding a
    // pilot or a weapon, go through the GameMap functions. AddPawn and PopPawn are bound directly
    // to the members, so their arguments and results follow the C++ signatures, and a changed
    // signature changes what scripts must pass.
    module(L)[class_<Squad>("Squad")
                  .def(constructor<>())
                  .def("AddPawn", &Squad::AddPawn)
                  .def("PopPawn", &Squad::PopPawn)
                  .def("IsEmpty", &Squad::IsEmpty)
                  .def_readwrite("id", &Squad::id)
                  .def_readwrite("pilot", &Squad::pilot)];
}
