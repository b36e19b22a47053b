#include "game/scriptapi/TextScriptAPI.h"

#include <luabind/luabind.hpp>

#include "engine/ui/Localization.h"

namespace {
// Scripts name the text first and the language second, as with the other text functions.
std::string ScriptGetNativeText(const std::string& id, int language) { return GetNativeText(language, id); }
}  // namespace

void RegisterTextScriptAPI(lua_State* L)
{
    using namespace luabind;
    module(L)[
        def("IsLanguageText", &IsLanguageText),
        def("GetLanguageText", &GetLanguageText),
        def("IsLocalizedText", &IsLocalizedText),
        def("GetNativeText", &ScriptGetNativeText),
        def("GetLocalizedText", &GetLocalizedText)
    ];
}
