// The script class "ValueBar": a copy of a bar (the grid's, from GameMap GetPower) that scripts
// read. Changing it changes nothing in the game.
#include <string>

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "engine/ui/ValueBar.h"
#include "game/scriptapi/GameScriptAPI.h"

namespace {
int GetValue(const ValueBar& bar) { return bar.GetValue(); }
// Through the virtual slot: a bar type with its own maximum answers with it.
int GetMax(const ValueBar& bar) { return bar.GetMax(); }
// Kept for the scripts that call it; an event text on a bar means nothing to the game.
void AddEvent(ValueBar&, const std::string&) {}
}  // namespace

void RegisterScriptValueBar(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<ValueBar>("ValueBar")
                  .def("GetValue", &GetValue)
                  .def("GetMax", &GetMax)
                  .def("AddEvent", &AddEvent)];
}
