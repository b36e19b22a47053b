// STAND-IN: only the text-store functions and the StyleInfo record of the game script API; the
// rest of the game's classes, records, functions and constants come with the full API.
#include "game/scriptapi/TextScriptAPI.h"

#include <luabind/luabind.hpp>

#include "Utilities/FontControl.h"
#include "engine/ui/Localization.h"

void RegisterTextScriptAPI(lua_State* L)
{
    using namespace luabind;
    module(L)[
        class_<StyleInfo>("StyleInfo")
            .def(constructor<>())
            .def(constructor<const std::string&, int>()),
        def("GetLocalizedText", &GetLocalizedText),
        def("IsLocalizedText", &IsLocalizedText),
        def("GetNativeText", &GetNativeText),
        def("GetLanguageText", &GetLanguageText),
        def("IsLanguageText", &IsLanguageText)
    ];
}
