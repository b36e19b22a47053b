/*
 * Loads a fixed set of Lua tables into the shared g_ActiveLua before each test and reads them back
 * through LuaTable handles. A handle is made from a global's name, from a field of another handle,
 * or by Assign from a value. Its typed getters take a field name and a default, which comes back
 * when the field, the table or the whole environment is absent. The shared environment must be
 * initialised before a handle is made and is closed after every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

class LuaTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The capture swallows what Init logs, and Take drops it, so start-up messages stay out of
        // the test output.
        test_support::LogCapture logged;
        g_ActiveLua.Init();
        logged.Take();
        // RunString returns an error text and gives an empty one on success. A failed ASSERT in
        // SetUp also keeps the test body from running against half-built tables.
        ASSERT_EQ(g_ActiveLua.RunString(R"(
            Anim = {
                Image = "units/mech.png", Frames = { 0, 1, 2 }, Lengths = { 0.5, 0.25 },
                Loop = false, Speed = 1.5, Count = 7, Index = 3, Negative = -1,
                Tint = GL_Color(10, 20, 30, 1), Names = {}, NotList = 5, Falsy = false,
                Mixed = { "a", 2, "b" }, Nested = { Deep = { Value = 9 } },
                Seed = 123456789012,
            }
            Keys = { a = 1, [1] = "x", b = 2 }
            Base = { Icon = "base.png" }
            Derived = setmetatable({}, { __index = Base })
            Trap = setmetatable({}, { __index = function(t, k) error("trap " .. k) end })
        )"),
                  "");
    }
    void TearDown() override { g_ActiveLua.Close(); }
};

}  // namespace

TEST_F(LuaTableTest, ReadsFieldsOfEveryKind)
{
    LuaTable anim("Anim");
    EXPECT_TRUE(anim.Exists());
    EXPECT_EQ(anim.GetName(), "Anim");
    EXPECT_EQ(anim.GetString("Image", ""), "units/mech.png");
    EXPECT_EQ(anim.GetIntList("Frames"), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(anim.GetNumberList("Lengths"), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(anim.GetNumber("Speed", 0), 1.5f);
    EXPECT_EQ(anim.GetInt("Count", 0), 7);
    EXPECT_EQ(anim.GetUnsigned("Index", 0), 3u);
    // 123456789012 fits neither a 32-bit integer nor a float exactly, so this field needs the
    // double reader.
    EXPECT_EQ(anim.GetDouble("Seed", 0), 123456789012.0);
    EXPECT_EQ(anim.GetColor("Tint", GL_Color()).g, 20.0f);
    EXPECT_EQ(anim.GetTable("Nested").GetTable("Deep").GetInt("Value", 0), 9);
    EXPECT_EQ(LuaTable("Derived").GetString("Icon", ""), "base.png") << "inherited fields are read like the scripts read them";
}

TEST_F(LuaTableTest, MissingOrWrongFieldsGiveTheDefault)
{
    LuaTable anim("Anim");
    // false is a present value: the bool reader returns it, the other readers treat it as the
    // wrong kind.
    EXPECT_FALSE(anim.GetBool("Loop", true));
    EXPECT_TRUE(anim.GetBool("Missing", true));
    EXPECT_EQ(anim.GetInt("Falsy", 4), 4);
    EXPECT_EQ(anim.GetString("Count", "def"), "def") << "a number is not a string";
    EXPECT_EQ(anim.GetInt("Image", 4), 4) << "a string is not a number";
    EXPECT_TRUE(anim.GetBool("Count", true)) << "a number is not a bool";
    // -1 is a number, so the default 9 is not used; the value wraps to the largest unsigned
    // instead.
    EXPECT_EQ(anim.GetUnsigned("Negative", 9), static_cast<unsigned>(-1));
    EXPECT_EQ(anim.GetColor("Image", GL_Color(1, 2, 3, 4)).b, 3.0f);
    EXPECT_TRUE(anim.GetStringList("Names").empty());
    EXPECT_TRUE(anim.GetStringList("Falsy").empty());
    EXPECT_TRUE(anim.GetIntList("NotList").empty());
    EXPECT_EQ(anim.GetStringList("Mixed"), (std::vector<std::string>{"a", "b"})) << "wrong elements are skipped";
    EXPECT_FALSE(anim.IsTrue("Falsy"));
    EXPECT_TRUE(anim.IsTrue("Count"));
    // A metamethod that fails is a missing field, not a crash.
    EXPECT_EQ(LuaTable("Trap").GetInt("Anything", 5), 5);
    // The readers must leave the Lua stack as they found it, even after the lookup in Trap raised
    // an error.
    EXPECT_EQ(lua_gettop(g_ActiveLua.GetState()), 0);
}

TEST_F(LuaTableTest, MissingTablesAreValidHandles)
{
    LuaTable none("NoSuchTable");
    EXPECT_FALSE(none.Exists());
    EXPECT_EQ(none.GetInt("x", 11), 11);
    EXPECT_FALSE(none.IsTrue("x"));
    // An empty name asks for the keys of the handle's own table, while a field name asks for those
    // of a nested one.
    EXPECT_TRUE(none.GetKeys("").empty());
    LuaTable sub = none.GetTable("x");
    EXPECT_FALSE(sub.Exists());
    EXPECT_EQ(sub.GetString("y", "d"), "d");

    LuaTable empty;
    EXPECT_EQ(empty.GetInt("x", 3), 3);
}

TEST_F(LuaTableTest, KeysAreTheStringKeysOnly)
{
    LuaTable keys("Keys");
    std::vector<std::string> names = keys.GetKeys("");
    // Lua promises no order when walking a table, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(LuaTable("Anim").GetKeys("Nested"), (std::vector<std::string>{"Deep"}));
}

TEST_F(LuaTableTest, HandleKeepsTheValueItWasMadeFrom)
{
    LuaTable anim("Anim");
    // Count changes while the global still points at the table. The forced collection would then
    // free the table if the handle did not hold on to it.
    ASSERT_EQ(g_ActiveLua.RunString("Anim.Count = 8; Anim = nil; collectgarbage()"), "");
    EXPECT_EQ(anim.GetInt("Count", 0), 8) << "changes inside the table are seen, reassignment is not";

    LuaTable copy;
    // Assign takes over the value only: the copy reads the same table but has no name.
    copy.Assign(anim);
    EXPECT_EQ(copy.GetInt("Count", 0), 8);
    EXPECT_EQ(copy.GetName(), "");
}

TEST_F(LuaTableTest, HandleOfAShortLivedEnvironmentOutlivingItIsHarmless)
{
    // Declared outside the block so that it is destroyed after the environment it refers to.
    LuaTable settings;
    {
        LuaEnv env;
        env.Init();
        ASSERT_TRUE(env.RunDataString("Settings = { width = 1280 }", "settings.lua"));
        settings.Assign(env.GetGlobal("Settings"));
        EXPECT_EQ(settings.GetInt("width", 0), 1280);
    }
    // The environment is gone: the handle reads defaults and its destructor touches nothing.
    EXPECT_EQ(settings.GetInt("width", 0), 0);
}
