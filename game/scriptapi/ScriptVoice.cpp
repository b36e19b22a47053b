// The script faces of the voice records: the event that goes out to "TriggerVoiceEvent" and the
// popup the scripts send back through the campaign's AddVoicePopup.
#include <luabind/luabind.hpp>

#include "game/board/VoiceEvents.h"
#include "game/scriptapi/GameScriptAPI.h"

void RegisterScriptVoiceEvent(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<VoiceEvent>("VoiceEvent")
                  .def(constructor<const std::string&, int, int>())
                  .def_readwrite("id", &VoiceEvent::id)
                  .def_readwrite("pawn1", &VoiceEvent::pawn1)
                  .def_readwrite("pawn2", &VoiceEvent::pawn2)];
}

void RegisterScriptVoicePopup(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<VoicePopup>("VoicePopup")
                  .def(constructor<>())
                  .def_readwrite("pawn", &VoicePopup::pawn)
                  .def_readwrite("text", &VoicePopup::text)
                  .def_readwrite("nativeText", &VoicePopup::nativeText)
                  .def_readwrite("nativeLanguage", &VoicePopup::nativeLanguage)
                  .def_readwrite("timetravel", &VoicePopup::timetravel)];
}
