/*
 * Checks what the scripts see of the engine's types, constants and functions. Lua snippets carry
 * their own asserts; a failed one comes back from RunString as a message, and Run turns that
 * message into a test failure. Where an error is the expected result, or a second environment is
 * involved, the tests call RunString themselves.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "engine/script/LuaEnv.h"

namespace {

// GoogleTest builds a new fixture for each test, so each has its own environment and a global
// changed in one cannot reach the next. Locals last for one Run call, as each snippet is its own
// chunk.
class EngineScriptAPITest : public ::testing::Test {
protected:
    void SetUp() override { env.Init(); }
    // Runs script lines and fails the test with the script's message.
    void Run(const std::string& code) { EXPECT_EQ(env.RunString(code), "") << code; }

    LuaEnv env;
};

}  // namespace

TEST_F(EngineScriptAPITest, PointFaceOfTheScripts)
{
    Run("local p = Point(1, 2) + Point(3, 4) assert(p.x == 4 and p.y == 6)");
    Run("local p = Point(2, -3) * 2 assert(p.x == 4 and p.y == -6)");
    Run("local p = Point(5, 5) - Point(1, 2) assert(p == Point(4, 3))");
    Run("assert(Point(1, 1):Manhattan(Point(4, -3)) == 7)");
    Run("assert(Point(3, -4):GetString() == 'Point( 3, -4 )')");
    Run("assert(Point(3, -4):GetLuaString() == 'Point( 3, -4 )')");
    Run("local q = Point(Point(7, 8)) assert(q.x == 7) q.x = 1 assert(q.x == 1)");
    // The default is not (0, 0): x is one above the smallest 32-bit integer.
    Run("local d = Point() assert(d.x == -2147483647)");
}

TEST_F(EngineScriptAPITest, RectButtonAndColourFaces)
{
    Run("local r = Rect2D() assert(r.x == -1 and r.y == -1 and r.w == 0 and r.h == 0)");
    // The second point is a size and not the opposite corner: (3, 4) gives w 3 and h 4.
    Run("local r = Rect2D(Point(1, 2), Point(3, 4)) assert(r.x == 1 and r.w == 3 and r.h == 4)");
    Run("local r = Rect2D(Point(1, 2), 5, 6) assert(r.w == 5 and r.h == 6)");
    Run("local b = Button('ui/a.png', Point(3, 4)) assert(b.image == 'ui/a.png' and b.pos.x == 3)");
    Run("local b = Button(Rect2D(1, 2, 3, 4), 'Label') assert(b.label == 'Label' and b.hitstats.w == 3)");
    Run("local c = COLOR_WHITE:Normalize() assert(c.r == 1 and c.g == 1 and c.b == 1 and c.a == 1)");
    Run("local c = COLOR_RED:WithAlpha(0.5) assert(c.r == 255 and c.g == 50 and c.b == 50 and c.a == 0.5)");
    Run("local c = GL_Color(1, 2, 3) assert(c.a == 1)");
}

TEST_F(EngineScriptAPITest, ConstantsAndFunctions)
{
    // The directions run from 0 to 3, so DIR_END is the last real one, and DIR_NONE equals the
    // count 4, one past it.
    Run("assert(DIR_ANY == DIR_NONE and DIR_TOTAL == 4 and DIR_NONE == 4)");
    Run("assert(DIR_END == DIR_LEFT and DIR_LEFT == 3 and DIR_START == DIR_UP and DIR_UP == 0)");
    Run("assert(ALIGN_RIGHT == 0 and ALIGN_CENTER == 1 and ALIGN_LEFT == 2 and ALIGN_CENTER_ALL == 3)");
    Run("assert(VEC_UP == Point(0, -1) and VEC_LEFT == Point(-1, 0))");
    Run("assert(INT_MAX == 2147483647 and NULL == 0 and ANIM_REVERSE == 4)");
    Run("assert(GetDirection(Point(0, -5)) == DIR_UP and GetDirection(Point(3, 1)) == DIR_RIGHT)");
    Run("assert(GetDirection(Point(0, 0)) == DIR_NONE)");
    Run("assert(IsRelease() == true and GetWorkingDir() == '')");
    Run("assert(ScreenSizeX() > 0 and ScreenSizeY() > 0)");

    lua_State* L = env.GetState();
    lua_getglobal(L, "COLOR_NONE");
    // Copied out while the value is still on the stack; the pop then evens out the getglobal.
    GL_Color none = luabind::object_cast<GL_Color>(luabind::object(luabind::from_stack(L, -1)));
    lua_pop(L, 1);
    EXPECT_TRUE(none.IsNone());
}

TEST_F(EngineScriptAPITest, ScriptCopiesNeverChangeTheEngineValues)
{
    Run("COLOR_RED.r = 0 VEC_UP.y = 9");
    Run("assert(COLOR_RED.r == 0)");
    // A second environment shows that the writes stayed in the first: there red is 0, here still
    // 255.
    LuaEnv other;
    other.Init();
    EXPECT_EQ(other.RunString("assert(COLOR_RED.r == 255 and VEC_UP.y == -1)"), "");
}

TEST_F(EngineScriptAPITest, WrongArgumentsAreScriptErrors)
{
    EXPECT_NE(env.RunString("Point('a', {})"), "");
    EXPECT_NE(env.RunString("random_int('x')"), "");
    EXPECT_NE(env.RunString("GetDirection(5)"), "");
}

TEST_F(EngineScriptAPITest, ConsolePrintAddsAGreenConsoleLine)
{
    // The console is shared between tests, so it is emptied before, to start without old lines,
    // and after, for the tests that follow.
    Console::Reset();
    Run("ConsolePrint('from the scripts')");
    ASSERT_FALSE(Console::GetLines().empty());
    const ConsoleLine& line = Console::GetLines().back();
    EXPECT_EQ(line.text, "from the scripts");
    EXPECT_EQ(line.colour.g, CONSOLE_GREEN.g);
    EXPECT_EQ(line.colour.r, CONSOLE_GREEN.r);
    Console::Reset();
}
