// The engine's part of the script API, registered in every script environment: the value classes,
// the drawing, input and random functions a script needs for its own overlays and choices, and the
// engine's constants.
#include <climits>
#include <cmath>

#include <luabind/operator.hpp>

#include "Utilities/CSurface.h"
#include "Utilities/FileHelper.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/ButtonDesc.h"
#include "engine/core/Console.h"
#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/TextData.h"
#include "engine/ui/TextLayout.h"

namespace {

// Like the other shape wrappers below, it answers true to the script whatever was drawn, so the
// result says nothing about success.
bool ScriptDrawRect(float x, float y, float w, float h, const GL_Color& colour)
{
    DrawRect(x, y, w, h, colour);
    return true;
}

bool ScriptDrawRectOutline(int x, int y, int w, int h, int width, const GL_Color& colour, const GL_Color& fill)
{
    DrawRectOutline(x, y, w, h, width, colour, fill);
    return true;
}

bool ScriptDrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, const GL_Color& colour)
{
    DrawTriangle(x1, y1, x2, y2, x3, y3, colour);
    return true;
}

// The direction is a plain number from the script and is handed on without a range check.
bool ScriptDrawArrow(int x, int y, int w, int h, int direction, const GL_Color& colour)
{
    DrawArrow(x, y, w, h, direction, colour);
    return true;
}

// Registered under the same script name as ScriptDrawCircle; luabind picks by the arguments, three
// starting with a Point here against four starting with two numbers there.
bool ScriptDrawCircleAt(const Point& centre, float radius, const GL_Color& colour)
{
    DrawCircle(centre, radius, colour);
    return true;
}

bool ScriptDrawCircle(int x, int y, float radius, const GL_Color& colour)
{
    DrawCircle(x, y, radius, colour);
    return true;
}

bool ScriptDrawEllipse(int cx, int cy, int rx, int ry, const GL_Color& colour)
{
    DrawEllipse(cx, cy, rx, ry, colour);
    return true;
}

// Returns the size of the drawn text so that a script can place what follows it. The fractions are
// cut off, not rounded: a width of 12.9 comes back as 12.
Point ScriptPrintText(int font, float x, float y, const std::string& text, const GL_Color& colour)
{
    TextSize size = DrawText(font, x, y, text, colour);
    return Point(static_cast<int>(size.x), static_cast<int>(size.y));
}

// A script cannot tint the image, since the colour is fixed here.
void ScriptRenderImage(const std::string& name, const Point& p) { DrawImage(name, GL_Color(1, 1, 1, 1), p.x, p.y); }

int ScriptGetDirection(const Point& p) { return GetDirection(p); }
int ScriptScreenSizeX() { return ScreenSizeX(); }
int ScriptScreenSizeY() { return ScreenSizeY(); }
// A constant answer: scripts that ask take their release branch in every build.
bool ScriptIsRelease() { return true; }
// This and the range form share the script name random_int, told apart by the number of arguments;
// the two random_bool forms below work the same way.
int ScriptRandomInt(int n) { return random_int(n); }
int ScriptRandomIntRange(int a, int b) { return random_int(a, b); }
bool ScriptRandomBool(int n) { return random_bool(n); }
bool ScriptRandomBoolChance(int k, int n) { return random_bool(k, n); }

// math.random and math.randomseed on the engine's generator, with the standard library's
// arguments and errors, so that a seeded test or a replayed seed gives the scripts the same draws
// as the program.
int MathRandom(lua_State* L)
{
    // The remainder keeps r below 1: a raw draw equal to ENGINE_RAND_MAX becomes 0, not 1. Without
    // it the formulas below could return upper + 1. The draw is made before the arguments are
    // looked at, so even a call that ends in an error moves the generator on by one, and changing
    // that order would shift later draws of a seeded run.
    lua_Number r = static_cast<lua_Number>(EngineRand() % ENGINE_RAND_MAX) / static_cast<lua_Number>(ENGINE_RAND_MAX);
    switch (lua_gettop(L)) {
    case 0:
        lua_pushnumber(L, r);
        break;
    case 1: {
        int upper = luaL_checkint(L, 1);
        // A failed check raises a Lua error and does not return here, so nothing is pushed for an
        // empty interval such as math.random(0).
        luaL_argcheck(L, 1 <= upper, 1, "interval is empty");
        // With upper = 6 and r = 0.5 this gives floor(3) + 1 = 4. As r stays below 1, the results
        // run from 1 to 6.
        lua_pushnumber(L, std::floor(r * upper) + 1);
        break;
    }
    case 2: {
        int lower = luaL_checkint(L, 1);
        int upper = luaL_checkint(L, 2);
        luaL_argcheck(L, lower <= upper, 2, "interval is empty");
        // The width is worked out in lua_Number because upper - lower + 1 can overflow an int, as
        // with 0 and INT_MAX. For lower = -2 and upper = 2 the width is 5, and r = 0.5 gives
        // floor(2.5) - 2 = 0.
        lua_pushnumber(L, std::floor(r * (static_cast<lua_Number>(upper) - lower + 1)) + lower);
        break;
    }
    default:
        return luaL_error(L, "wrong number of arguments");
    }
    return 1;
}

// The seed is read as an int, so a missing or non-numeric argument is an error, and a negative one
// wraps into the unsigned range: -1 seeds with 4294967295. The generator is the one the program
// draws from, so a script that seeds it changes the program's later draws too.
int MathRandomSeed(lua_State* L)
{
    SeedRandom(static_cast<uint32_t>(luaL_checkint(L, 1)));
    return 0;
}

// Overwrites two entries of the existing math table and leaves its other functions alone. The math
// library has to be open already: without the table nothing is wired, and opening the library
// afterwards would put the standard functions back.
void WireMathRandom(lua_State* L)
{
    lua_getfield(L, LUA_GLOBALSINDEX, "math");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, MathRandom);
        // With the function on top of the stack the table sits at -2. lua_setfield pops the
        // function, so the table is on top again for the next pair.
        lua_setfield(L, -2, "random");
        lua_pushcfunction(L, MathRandomSeed);
        lua_setfield(L, -2, "randomseed");
    }
    // Removes what lua_getfield pushed, table or nil, so the stack ends at the height it had on
    // entry.
    lua_pop(L, 1);
}

}  // namespace

// Needs an open Lua state with its math library loaded. Classes are registered before the
// constants, because the VEC_ and COLOR_ globals are objects of those classes and luabind can only
// convert a class it already knows in this state.
void LuaEnv::RegisterEngineFunctions()
{
    using namespace luabind;
    lua_State* L = state;

    // A module without a name registers straight into the globals, so scripts write Point(3, 4)
    // with no prefix. Repeated constructors and repeated def names are overloads, resolved by the
    // arguments of each call. Point's multiplication is declared with the point on the left only:
    // p * 2 matches it, 2 * p does not. Some script names differ from the C++ ones: ButtonDesc is
    // Button and TextData is Text.
    module(L)[
        class_<Point>("Point")
            .def(constructor<>())
            .def(constructor<int, int>())
            .def(constructor<const Point&>())
            .def_readwrite("x", &Point::x)
            .def_readwrite("y", &Point::y)
            .def(const_self + other<const Point&>())
            .def(const_self - other<const Point&>())
            .def(const_self == other<const Point&>())
            .def(const_self * int())
            .def("Manhattan", &Point::Manhattan)
            .def("GetString", &Point::GetString)
            .def("GetLuaString", &Point::GetLuaString),
        class_<Rect2D>("Rect2D")
            .def(constructor<>())
            .def(constructor<int, int, int, int>())
            .def(constructor<const Point&, const Point&>())
            .def(constructor<const Point&, int, int>())
            .def(constructor<const Rect2D&>())
            .def_readwrite("x", &Rect2D::x)
            .def_readwrite("y", &Rect2D::y)
            .def_readwrite("w", &Rect2D::w)
            .def_readwrite("h", &Rect2D::h),
        class_<ButtonDesc>("Button")
            .def(constructor<>())
            .def(constructor<const std::string&, const Point&>())
            .def(constructor<const std::string&, const Point&, bool>())
            .def(constructor<const Rect2D&, const std::string&>())
            .def(constructor<const Rect2D&, const std::string&, int>())
            .def_readwrite("image", &ButtonDesc::image)
            .def_readwrite("pos", &ButtonDesc::pos)
            .def_readwrite("hitstats", &ButtonDesc::hitstats)
            .def_readwrite("label", &ButtonDesc::label),
        class_<GL_Color>("GL_Color")
            .def(constructor<>())
            .def(constructor<float, float, float, float>())
            .def(constructor<float, float, float>())
            .def_readwrite("r", &GL_Color::r)
            .def_readwrite("g", &GL_Color::g)
            .def_readwrite("b", &GL_Color::b)
            .def_readwrite("a", &GL_Color::a)
            .def("Normalize", &GL_Color::Normalize)
            .def("WithAlpha", &GL_Color::WithAlpha),
        class_<TextData>("Text")
            .def(constructor<>())
            .def(constructor<const std::string&, const Point&, int>())
            .def(constructor<const std::string&, const Point&, int, int>())
            .def(constructor<const TextData&>())
            .def_readwrite("text", &TextData::text)
            .def_readwrite("pos", &TextData::pos)
            .def_readwrite("size", &TextData::size)
            .def_readwrite("align", &TextData::align)
            .def_readwrite("width", &TextData::width),

        def("ConsolePrint", &ConsolePrint),
        def("DrawRect", &ScriptDrawRect),
        def("DrawRectOutline", &ScriptDrawRectOutline),
        def("DrawTriangle", &ScriptDrawTriangle),
        def("DrawArrow", &ScriptDrawArrow),
        def("DrawCircle", &ScriptDrawCircleAt),
        def("DrawCircle", &ScriptDrawCircle),
        def("DrawEllipse", &ScriptDrawEllipse),
        def("PrintText", &ScriptPrintText),
        def("RenderImage", &ScriptRenderImage),
        def("GetWorkingDir", &GetWorkingDir),
        def("GetMousePosition", &GetMousePosition),
        def("GetDirection", &ScriptGetDirection),
        def("ScreenSizeY", &ScriptScreenSizeY),
        def("ScreenSizeX", &ScriptScreenSizeX),
        def("IsRelease", &ScriptIsRelease),
        def("random_int", &ScriptRandomInt),
        def("random_int", &ScriptRandomIntRange),
        def("random_bool", &ScriptRandomBool),
        def("random_bool", &ScriptRandomBoolChance),
        def("GetMechColorsInTexture", &GetMechColorsInTexture)
    ];

    object g = globals(L);
    // The numbers do not follow the order of the lines: ALIGN_LEFT is 2 and ALIGN_CENTER_ALL is 3.
    g["ALIGN_RIGHT"] = 0;
    g["ALIGN_CENTER"] = 1;
    g["ALIGN_CENTER_ALL"] = 3;
    g["ALIGN_LEFT"] = 2;
    // The casts store directions as plain Lua numbers. That also lets data files read them as
    // constants, which is limited to numbers, strings and booleans.
    g["DIR_UP"] = static_cast<int>(DIR_UP);
    g["DIR_DOWN"] = static_cast<int>(DIR_DOWN);
    g["DIR_LEFT"] = static_cast<int>(DIR_LEFT);
    g["DIR_RIGHT"] = static_cast<int>(DIR_RIGHT);
    g["DIR_NONE"] = static_cast<int>(DIR_NONE);
    g["DIR_START"] = static_cast<int>(DIR_UP);
    g["DIR_TOTAL"] = 4;
    // Names the direction DIR_LEFT itself, not a value one past it, which suits Lua's for loop
    // with its inclusive upper bound.
    g["DIR_END"] = static_cast<int>(DIR_LEFT);
    // The same number as DIR_NONE, so a script function given one cannot tell it from the other.
    g["DIR_ANY"] = static_cast<int>(DIR_NONE);
    // Objects, not plain values, so a data file cannot read the VEC_ and COLOR_ globals as
    // constants.
    g["VEC_UP"] = DIR_VECTORS[DIR_UP];
    g["VEC_DOWN"] = DIR_VECTORS[DIR_DOWN];
    g["VEC_RIGHT"] = DIR_VECTORS[DIR_RIGHT];
    g["VEC_LEFT"] = DIR_VECTORS[DIR_LEFT];
    // The literal colours here give red, green and blue on a scale up to 255 but alpha as 1.
    g["COLOR_WHITE"] = GL_Color(255, 255, 255, 1);
    g["COLOR_GRAY"] = GL_Color(125, 125, 125, 1);
    g["COLOR_DARK_GRAY"] = GL_Color(75, 75, 75, 1);
    g["COLOR_BLACK"] = GL_Color(0, 0, 0, 1);
    g["COLOR_BROWN"] = GL_Color(139, 69, 19, 1);
    g["COLOR_RED"] = GL_Color(255, 50, 50, 1);
    g["COLOR_GREEN"] = GL_Color(50, 255, 50, 1);
    g["COLOR_PURPLE"] = GL_Color(255, 50, 255, 1);
    g["COLOR_BLUE"] = GL_Color(50, 50, 255, 1);
    g["COLOR_ORANGE"] = GL_Color(255, 127, 0, 1);
    g["COLOR_YELLOW"] = GL_Color(255, 255, 50, 1);
    g["COLOR_NONE"] = COLOR_NONE;
    g["COLOR_PURPLE_STRAT"] = GL_Color(101, 92, 163, 1);
    g["COLOR_PURPLE_LIGHT"] = GL_Color(210, 183, 255, 1);
    g["COLOR_RED_RUST"] = GL_Color(156, 76, 76, 1);
    g["COLOR_BLUE_DARK"] = COLOR_BLUE_DARK;
    g["COLOR_BLUE_LIGHT"] = COLOR_BLUE_LIGHT;
    g["COLOR_CB_BLUE"] = GL_Color(0, 147, 224, 1);
    g["COLOR_CB_RED"] = GL_Color(227, 65, 63, 1);
    g["COLOR_CB_ORANGE"] = GL_Color(254, 192, 19, 1);
    g["COLOR_CB_WHITE"] = GL_Color(243, 255, 238, 1);
    // A number, not nil: in Lua 0 counts as true, so a script has to compare with NULL and cannot
    // just test the value.
    g["NULL"] = 0;
    g["INT_MAX"] = INT_MAX;
    g["ANIM_REVERSE"] = 4;
    g["ANIM_DELAY"] = 2;
    g["ANIM_NO_DELAY"] = 1;

    // Comes last but depends on nothing registered above, only on the math table.
    WireMathRandom(L);
}
