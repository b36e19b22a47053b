#pragma once
// A global script function of one text argument that answers with a table of texts (the
// tooltip tables of tiles and statuses). The table's values come back in its iteration order; nil
// or false is reported by name ("... is not a valid Lua Object. Bailing now") and gives an empty
// list; a script error is reported as any call's.
#include <string>
#include <vector>

#include "engine/script/LuaCall.h"

inline std::vector<std::string> CallLuaObjectMethod(LuaEnv& env, const std::string& name, const std::string& arg)
{
    return CallLuaFunction<std::vector<std::string>>(env, name, arg);
}
