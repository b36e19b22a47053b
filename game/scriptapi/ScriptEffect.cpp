// The script face of the reward record "Effect". Its member "function" is a Lua keyword; scripts
// reach it as e["function"]. "pilot_xp" carries a resolved pilot drop's starting experience
// through a save.
#include <luabind/luabind.hpp>

#include "game/units/Effect.h"
#include "game/scriptapi/GameScriptAPI.h"

// Binds the record so that a script can create one, set its members by name and call AddReward,
// which runs the program's own method. The quoted names are the contract with the script files: a
// renamed C++ member must keep its quoted name here, because a mismatch shows up only when a
// script runs.
void RegisterScriptEffect(lua_State* L)
{
    using namespace luabind;
    // With no name given to module, the class lands among the script globals, so Effect() works
    // without a prefix. Member pointers give direct access: an assignment writes the value as it
    // comes, with no range check at this point.
    module(L)[class_<Effect>("Effect")
                  .def(constructor<>())
                  .def_readwrite("repair", &Effect::repair)
                  .def_readwrite("power", &Effect::power)
                  .def_readwrite("grid", &Effect::grid)
                  .def_readwrite("Text", &Effect::Text)
                  .def_readwrite("lua", &Effect::lua)
                  .def_readwrite("money", &Effect::money)
                  .def_readwrite("method", &Effect::method)
                  .def_readwrite("function", &Effect::function)
                  .def_readwrite("manual", &Effect::manual)
                  .def_readwrite("weapon", &Effect::weapon)
                  .def_readwrite("structure", &Effect::structure)
                  .def_readwrite("structure_passive", &Effect::structure_passive)
                  .def_readwrite("stock", &Effect::stock)
                  .def_readwrite("purchase", &Effect::purchase)
                  .def_readwrite("cores", &Effect::cores)
                  .def_readwrite("pilot", &Effect::pilot)
                  .def_readwrite("people", &Effect::people)
                  .def_readwrite("xp", &Effect::xp)
                  .def_readwrite("skill1", &Effect::skill1)
                  .def_readwrite("skill2", &Effect::skill2)
                  .def("AddReward", &Effect::AddReward)
                  .def_readwrite("pilot_xp", &Effect::pilot_xp)];
}
