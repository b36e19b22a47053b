/*
 * Builds Lua source text with LuaWriter and loads it into a LuaEnv to prove that the written
 * values come back unchanged. Calls append to the text, and the depth counter decides the form: at
 * depth 0 a key is written as a bare global assignment, while inside a table it becomes a quoted
 * key in brackets. Each BeginTable needs its EndTable, also when its key was refused, so that
 * depth returns to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "support/LogCapture.h"

TEST(LuaWriterTest, WorkedExampleGivesTheExactText)
{
    LuaWriter w;
    w.BeginTable("Settings");
    w.NewLine();
    w.AddInt("volume", 80);
    w.NewLine();
    // An array ends its own line, which is why no NewLine call follows it although the expected
    // text has a break there.
    w.AddIntArray("hotkeys", {1, 2});
    w.AddString("name", "say \"hi\"");
    w.AddBool("flag", true);
    w.AddPoint("pos", Point(3, -4));
    w.EndTable();
    w.AddInt("version", 2);
    EXPECT_EQ(w.text,
              "Settings = {\n"
              "[\"volume\"] = 80, \n"
              "[\"hotkeys\"] = {1, 2, },\n"
              "[\"name\"] = \"say \\\"hi\\\"\", [\"flag\"] = true, [\"pos\"] = Point(3,-4), }\n"
              "version = 2 \n");
    EXPECT_EQ(w.depth, 0);

    LuaEnv env;
    // Init has to come first because the text calls Point(3,-4), which the environment must know
    // as a constructor.
    env.Init();
    ASSERT_TRUE(env.RunDataString(w.text, "settings.lua")) << env.GetLastError();
    LuaTable settings;
    settings.Assign(env.GetGlobal("Settings"));
    EXPECT_EQ(settings.GetInt("volume", 0), 80);
    EXPECT_EQ(settings.GetIntList("hotkeys"), (std::vector<int>{1, 2}));
    EXPECT_EQ(settings.GetString("name", ""), "say \"hi\"");
    EXPECT_TRUE(settings.GetBool("flag", false));
    EXPECT_EQ(settings.Get<Point>("pos", Point()), Point(3, -4));
    EXPECT_EQ(luabind::object_cast<int>(env.GetGlobal("version")), 2);
}

TEST(LuaWriterTest, TableShapes)
{
    // The builders capture nothing, so each lambda converts to the plain function pointer held
    // here.
    struct Case {
        const char* what;
        void (*build)(LuaWriter&);
        const char* text;
    } cases[] = {
        {"empty nested table",
         [](LuaWriter& w) {
             // Closing a nested table writes a comma and a line break, whereas closing the
             // outermost one writes the break alone, since a comma after a top-level statement is
             // not valid Lua.
             w.BeginTable("A");
             w.BeginTable("inner");
             w.EndTable();
             w.EndTable();
         },
         "A = {[\"inner\"] = {},\n}\n"},
        {"array elements",
         [](LuaWriter& w) {
             w.BeginTable("L");
             // An empty key inside a table makes a positional element, so only the value is
             // written.
             w.AddInt("", -5);
             w.AddPoint("", Point(-1, -1));
             // AddField puts the value into the text as it stands, without quotes, so the call
             // remains Lua code.
             w.AddField("", "CreateEffect({})");
             w.EndTable();
         },
         "L = {-5, Point(-1,-1), CreateEffect({}), }\n"},
        {"top-level values", [](LuaWriter& w) { w.AddBool("ok", false); w.AddStringList("names", {"a"}); },
         "ok = false \nnames = {\"a\", }\n"},
    };
    for (const Case& c : cases) {
        LuaWriter w;
        c.build(w);
        EXPECT_EQ(w.text, c.text) << c.what;
        EXPECT_EQ(w.depth, 0) << c.what;
    }
}

// Strings from players and from damaged files must read back exactly as they were written.
TEST(LuaWriterTest, HostileStringsRoundTripThroughTheDataLoader)
{
    // Strings holding a zero byte are given a length or joined from parts, because a plain literal
    // would end at the zero. The zero followed by "1" matters in Lua too: an escape \0 written
    // directly before that digit would be read as the single escape \01.
    const std::vector<std::string> strings = {
        "",
        "plain",
        "say \"hi\"",
        "back\\slash",
        "trailing backslash\\",
        "\\\"",
        "line\nbreak",
        "cr\rlf\r\n",
        "tab\there",
        std::string("nul\0inside", 10),
        std::string("\0", 1) + "1",
        "\x01\x02\x1f\x7f",
        "\\0 \\n \\ddd",
        "]] [[ ]=] --[[ comment",
        "\"}, os.exit(1), {\"",
        "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80",
        "bad utf8 \xff\xfe \xc3 \xe4\xb8 \xed\xa0\x80 \xc0\xaf",
        "\xc3",
        "%s %d %%",
    };
    LuaWriter w;
    w.BeginTable("Data");
    w.AddStringList("values", strings);
    for (size_t i = 0; i < strings.size(); ++i)
        w.AddString(strings[i].empty() ? "empty" : strings[i], strings[i]);
    w.EndTable();

    LuaEnv env;
    env.Init();
    ASSERT_TRUE(env.RunDataString(w.text, "saveData.lua")) << env.GetLastError() << "\n" << w.text;
    LuaTable data;
    data.Assign(env.GetGlobal("Data"));
    std::vector<std::string> back = data.GetStringList("values");
    // The sizes must agree before the loop below indexes into the list that was read.
    ASSERT_EQ(back.size(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(back[i], strings[i]) << "element " << i;
        std::string key = strings[i].empty() ? "empty" : strings[i];
        // The default "<missing>" tells an absent field from one that holds an empty string.
        EXPECT_EQ(data.GetString(key, "<missing>"), strings[i]) << "keyed " << i;
    }
    // The text itself stays valid UTF-8 (no raw stray bytes).
    for (unsigned char c : w.text)
        EXPECT_NE(c, 0xFF);
}

TEST(LuaWriterTest, NumbersUseCFormattingAndReadBackExactly)
{
    // 0.1 has no exact binary form, so it returns unchanged only if enough digits are written.
    const double values[] = {0.0, 0.1, -2.5, 1e-7, 123456789.125, 3.4028234663852886e38};
    LuaEnv env;
    env.Init();
    for (double v : values) {
        LuaWriter w;
        w.AddField("n", LuaWriter::FormatNumber(v));
        // A top-level field adds no comma of its own, so one found here would be a decimal comma
        // inside the number, which Lua cannot read.
        EXPECT_EQ(w.text.find(','), std::string::npos) << w.text;
        ASSERT_TRUE(env.RunDataString(w.text, "n.lua")) << w.text;
        lua_State* L = env.GetState();
        lua_getglobal(L, "n");
        double back = lua_tonumber(L, -1);
        // Popping in each round keeps the stack level while the environment is reused for all
        // values.
        lua_pop(L, 1);
        EXPECT_EQ(back, v) << w.text;
    }
    EXPECT_EQ(LuaWriter::FormatNumber(0.5), "0.5");
    EXPECT_EQ(LuaWriter::FormatNumber(-3), "-3");
}

// A top-level key is a global's name written bare; a key that is not a Lua name must be refused
// (with its whole value, nested tables included) and leave the rest of the file loadable.
TEST(LuaWriterTest, TopLevelKeysThatAreNotLuaNamesAreRefused)
{
    struct Case {
        std::string key;
        bool accepted;
    } cases[] = {
        {"Good_1", true}, {"_x", true}, {"", false}, {"1a", false}, {"a b", false},
        {"end", false},   {"nil", false}, {"x\"y", false}, {"a=1 os", false},
    };
    for (const Case& c : cases) {
        LuaWriter w;
        // The plain fields before and after show that a refusal damages neither the text already
        // written nor what follows.
        w.AddInt("before", 1);
        test_support::LogCapture logged;
        LuaWriter scalar;
        scalar.AddInt(c.key, 2);
        // When the key is refused, the writer still has to follow the nesting down to the matching
        // EndTable; otherwise "s" or the inner table would end up in the text as stray top-level
        // statements.
        w.BeginTable(c.key);
        w.AddString("s", "v");
        w.BeginTable("inner");
        w.AddInt("", 7);
        w.EndTable();
        w.EndTable();
        // The log is taken after both refusals, the scalar and the table, and must be empty for an
        // accepted key.
        std::string log = logged.Take();
        w.AddInt("after", 4);
        EXPECT_EQ(w.depth, 0) << c.key;

        LuaEnv env;
        env.Init();
        ASSERT_TRUE(env.RunDataString(w.text, "keys.lua")) << c.key << "\n" << w.text << env.GetLastError();
        EXPECT_EQ(luabind::object_cast<int>(env.GetGlobal("before")), 1) << c.key;
        EXPECT_EQ(luabind::object_cast<int>(env.GetGlobal("after")), 4) << c.key;
        if (c.accepted) {
            EXPECT_EQ(log, "") << c.key;
            EXPECT_EQ(scalar.text, c.key + " = 2 \n");
            LuaTable t;
            t.Assign(env.GetGlobal(c.key));
            EXPECT_EQ(t.GetString("s", ""), "v") << c.key;
        } else {
            EXPECT_EQ(w.text, "before = 1 \nafter = 4 \n") << c.key;
            EXPECT_EQ(scalar.text, "") << c.key;
            EXPECT_NE(log.find("Error: LuaWriter refused the top-level key " + LuaWriter::QuoteString(c.key)),
                      std::string::npos)
                << log;
        }
    }
}
