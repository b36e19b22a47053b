#include "game/scriptapi/TextScriptAPI.h"

#include <luabind/luabind.hpp>

#include "engine/ui/Localization.h"

void RegisterTextScriptAPI(lua_State* L)
{
    using namespace luabind;
    module(L)[
        def("IsLanguageText", &IsLanguageText),
        def("GetLanguageText", &GetLanguageText),
        def("IsLocalizedText", &IsLocalizedText),
        def("GetNativeText", &GetNativeText),
        def("GetLocalizedText", &GetLocalizedText)
    ];
}
