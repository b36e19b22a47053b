#pragma once
// Whether a script value is a handle on a unit that has been destroyed (see PawnRef.h): the
// engine's own readers of a script's unit use it to treat such a handle as no unit, quietly.
#include <lua.hpp>

namespace scriptpawn {

// True when the value at index is a handle on a unit that is gone; nothing is raised or logged.
bool IsGone(lua_State* L, int index);

}  // namespace scriptpawn
