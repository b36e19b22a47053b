// Our build of the binding library carries two mends (cmake/luabind_mends.cmake).
#include <gtest/gtest.h>

#include <luabind/detail/object_rep.hpp>
#include <string>

#include "engine/script/LuaEnv.h"
#include "support/LogCapture.h"

namespace {

// Instances live in Lua userdata, which Lua 5.1 aligns to 8 bytes only: the instance record must
// not ask for more, or every instance is built misaligned.
TEST(LuabindMendsTest, InstanceRecordsFitTheAlignmentOfLuaUserdata)
{
    EXPECT_LE(alignof(luabind::detail::object_rep), alignof(double));
}

// An operator that the class does not define is a script error on either side of the instance;
// with the instance second it used to call through a null pointer.
TEST(LuabindMendsTest, AnUndefinedOperatorIsAScriptErrorWhicheverSideTheInstanceIsOn)
{
    LuaEnv env;
    env.Init();
    test_support::LogCapture logged;
    for (const char* line : {"x = 1 % Point(1, 2)", "x = nil % Point(1, 2)", "x = Point(1, 2) % 1",
                             "x = 'a' .. Point(1, 2)"}) {
        std::string error = env.RunString(line);
        EXPECT_NE(error.find("operator"), std::string::npos) << line << " gave: " << error;
    }
    EXPECT_EQ(env.RunString("y = Point(1, 2).x"), "");
    logged.Take();
}

}  // namespace
