// The script records of scripted choice events ("Choice", "Requirement", "ChoiceEvent"). Reading a record member of a Choice (choiceEvent,
// failEvent, req) gives the member inside the choice, so c.req.skill = "Thick" changes c.
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "game/events/Choice.h"
#include "game/scriptapi/GameScriptAPI.h"

// Registers three C++ records as global Lua classes that scripts can create, fill and link into
// choice events. Choice and Requirement are open records whose fields scripts read and write,
// while a ChoiceEvent is worked through its methods. Register the three before a script follows a
// choice into its members, since luabind needs the class of a member to hand it over.
void RegisterScriptChoice(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Choice>("Choice")
                  .def(constructor<>())
                  .def_readwrite("text", &Choice::text)
                  .def_readwrite("choiceEvent", &Choice::choiceEvent)
                  .def_readwrite("req", &Choice::req)
                  .def_readwrite("failEvent", &Choice::failEvent)
                  .def_readwrite("bHidden", &Choice::bHidden)];
}

void RegisterScriptRequirement(lua_State* L)
{
    using namespace luabind;
    // Field names are case-sensitive: this record has "Text" with a capital, while a Choice has
    // "text".
    module(L)[class_<Requirement>("Requirement")
                  .def(constructor<>())
                  .def_readwrite("skill", &Requirement::skill)
                  .def_readwrite("level", &Requirement::level)
                  .def_readwrite("required", &Requirement::required)
                  .def_readwrite("Text", &Requirement::Text)];
}

void RegisterScriptChoiceEvent(lua_State* L)
{
    using namespace luabind;
    // Scripts may start with ChoiceEvent() or pass one string to the second constructor.
    module(L)[class_<ChoiceEvent>("ChoiceEvent")
                  .def(constructor<>())
                  .def(constructor<const std::string&>())
                  .def("AddChoice", &ChoiceEvent::AddChoice)
                  .def("SetEffect", &ChoiceEvent::SetEffect)
                  .def("GetText", &ChoiceEvent::GetText)
                  .def("SetHiddenEffects", &ChoiceEvent::SetHiddenEffects)
                  .def("SetUniqueMech", &ChoiceEvent::SetUniqueMech)
                  .def("SetStartText", &ChoiceEvent::SetStartText)];
}
