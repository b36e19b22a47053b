// The script faces of the small value records: prices, tips, font styles, pilot skills and
// pilots, region placements and rumbles. All are values the scripts create and own.
#include <luabind/luabind.hpp>

#include "Utilities/FontControl.h"
#include "engine/ui/JoyRumble.h"
#include "game/campaign/RegionInfo.h"
#include "game/events/Cost.h"
#include "game/hud/TipData.h"
#include "game/scriptapi/GameScriptAPI.h"
#include "game/units/PilotInfo.h"
#include "game/units/PilotSkill.h"

// Offers an empty tip and one made from two texts. Both members can be rewritten afterwards, so a
// script should ask IsValid once it has finished filling the record.
void RegisterScriptTipData(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<TipData>("TipData")
                  .def(constructor<>())
                  .def(constructor<const std::string&, const std::string&>())
                  .def_readwrite("value", &TipData::value)
                  .def_readwrite("type", &TipData::type)
                  .def("IsValid", &TipData::IsValid)];
}

void RegisterScriptStyleInfo(lua_State* L)
{
    using namespace luabind;
    // No member is bound, so for scripts a style is opaque: it is made from a text and a number
    // and passed on, but can't be read or altered.
    module(L)[class_<StyleInfo>("StyleInfo").def(constructor<>()).def(constructor<const std::string&, int>())];
}

void RegisterScriptPilotSkill(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<PilotSkill>("PilotSkill")
                  .def(constructor<>())
                  .def(constructor<const std::string&, const std::string&>())
                  .def_readwrite("desc", &PilotSkill::desc)
                  .def_readwrite("name", &PilotSkill::name)];
}

void RegisterScriptCost(lua_State* L)
{
    using namespace luabind;
    // Takes no number, one or two; the argument count picks the constructor, and both amounts stay
    // writable afterwards.
    module(L)[class_<Cost>("Cost")
                  .def(constructor<>())
                  .def(constructor<int>())
                  .def(constructor<int, int>())
                  .def_readwrite("money", &Cost::money)
                  .def_readwrite("bones", &Cost::bones)];
}

void RegisterScriptPilotInfo(lua_State* L)
{
    using namespace luabind;
    // There is no empty constructor: a script must give two texts and three whole numbers at once,
    // in that order, and may change the members later.
    module(L)[class_<PilotInfo>("PilotInfo")
                  .def(constructor<const std::string&, const std::string&, int, int, int>())
                  .def_readwrite("type", &PilotInfo::type)
                  .def_readwrite("name", &PilotInfo::name)
                  .def_readwrite("xp", &PilotInfo::xp)
                  .def_readwrite("skill1", &PilotInfo::skill1)
                  .def_readwrite("skill2", &PilotInfo::skill2)];
}

void RegisterScriptRegionInfo(lua_State* L)
{
    using namespace luabind;
    // Opaque to scripts like the font style. The short form takes a single point, the long one two
    // points and a number.
    module(L)[class_<RegionInfo>("RegionInfo")
                  .def(constructor<const Point&, const Point&, int>())
                  .def(constructor<const Point&>())];
}

void RegisterScriptJoyRumble(lua_State* L)
{
    using namespace luabind;
    // The two-argument form takes a fraction first and a whole number second; swapping them still
    // matches, as both are plain numbers in Lua.
    module(L)[class_<JoyRumble>("JoyRumble")
                  .def(constructor<>())
                  .def(constructor<float, int>())
                  .def_readwrite("mag", &JoyRumble::mag)
                  .def_readwrite("length", &JoyRumble::length)];
}
