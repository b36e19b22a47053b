#pragma once
// The scripts' named values (LuaGetImageLoc, LuaGetColor, LuaGetValue in engine/script/LuaCall.h)
// are kept between calls; what changes them outside the values the lookup itself watches (the
// screen, the input mode, the language, the script state and function) forgets them here.

// Forgets every kept answer: a setting changed, script text ran (a file, a data file, a typed
// line), or a test starts clean.
void ForgetScriptNamedValues();
