#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "Utilities/FileHelper.h"
#include "engine/core/Point.h"
#include "engine/script/DataFile.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "game/units/ActiveLua.h"
#include "support/TestHome.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace {

const std::string kScripts = std::string(test_paths::kFixturesDir) + "/scripts/";

// An environment with a fixed script list that counts its "scripts loaded" calls.
class ListEnv : public LuaEnv {
public:
    explicit ListEnv(std::vector<std::string> list) : names(std::move(list)) {}
    std::vector<std::string> GetScriptList() override { return names; }
    void OnScriptsLoaded() override { ++loadedCalls; }

    std::vector<std::string> names;
    int loadedCalls = 0;
};

std::string CaptureInit(LuaEnv& env, bool& failed)
{
    test_support::LogCapture logged;
    failed = env.Init();
    return logged.Take();
}

}  // namespace

TEST(LuaEnvTest, MissingScriptIsReportedAndSkipped)
{
    ListEnv env({kScripts + "order_a.lua", kScripts + "missing.lua", kScripts + "order_b.lua"});
    bool failed = true;
    std::string out = CaptureInit(env, failed);

    EXPECT_FALSE(failed);
    EXPECT_NE(out.find("loading 3 scripts\n"), std::string::npos) << out;
    EXPECT_NE(out.find(kScripts + "missing.lua doesn't exist!\n"), std::string::npos) << out;
    EXPECT_EQ(env.GetGlobalString("LoadOrder", ""), "ab");
    EXPECT_EQ(env.loadedCalls, 1);
    EXPECT_TRUE(env.GetLastError().empty());
}

TEST(LuaEnvTest, FailingScriptStopsTheListAndBecomesThePendingError)
{
    ListEnv env({kScripts + "order_a.lua", kScripts + "broken_runtime.lua", kScripts + "order_c.lua"});
    bool failed = false;
    std::string out = CaptureInit(env, failed);

    EXPECT_TRUE(failed);
    EXPECT_EQ(env.GetGlobalString("LoadOrder", ""), "ax") << "the script after the failing one must not run";
    EXPECT_EQ(env.loadedCalls, 0);
    EXPECT_EQ(env.GetLastError().rfind("Lua Error: ", 0), 0u) << env.GetLastError();
    // The message names the file and line of the failure.
    EXPECT_NE(env.GetLastError().find("broken_runtime.lua:2: broken on purpose"), std::string::npos)
        << env.GetLastError();
    EXPECT_NE(out.find("LoadFile Error: "), std::string::npos);
}

TEST(LuaEnvTest, SyntaxErrorsGetTheBraceHintOnlyWhenTheMessageHasABrace)
{
    const std::string hint =
        " \n\nCheck if you're missing a closing or opening brace, or if there's a comma missing from a list.";
    struct Case {
        const char* file;
        bool hinted;
    } cases[] = {{"broken_brace.lua", true}, {"broken_plain.lua", false}};
    for (const Case& c : cases) {
        ListEnv env({kScripts + c.file});
        bool failed = false;
        CaptureInit(env, failed);
        EXPECT_TRUE(failed) << c.file;
        const std::string& error = env.GetLastError();
        bool endsWithHint = error.size() > hint.size() && error.compare(error.size() - hint.size(), hint.size(), hint) == 0;
        EXPECT_EQ(endsWithHint, c.hinted) << c.file << ": " << error;
        EXPECT_EQ(error.rfind("Lua Error: ", 0), 0u);
    }
}

TEST(LuaEnvTest, SecondInitDoesNotAnnounceTheScriptsAgain)
{
    ListEnv env({kScripts + "order_a.lua"});
    bool failed = true;
    CaptureInit(env, failed);
    CaptureInit(env, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(env.loadedCalls, 1);
    EXPECT_TRUE(env.IsLoadedOnce());
    EXPECT_EQ(env.GetGlobalString("LoadOrder", ""), "a");
}

TEST(LuaEnvTest, PlainEnvironmentPrintsNothingAndHasTheEngineAPI)
{
    LuaEnv env;
    bool failed = true;
    std::string out = CaptureInit(env, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(out, "");
    EXPECT_EQ(env.RunString("p = Point(2, 3) + VEC_RIGHT"), "");
    EXPECT_EQ(env.RunString("assert(p.x == 3 and p.y == 3)"), "");
}

TEST(LuaEnvTest, GlobalExistsAndGlobalString)
{
    LuaEnv env;
    env.Init();
    ASSERT_EQ(env.RunString("f = false zero = 0 empty = '' name = 'vorn' num = 5"), "");
    EXPECT_FALSE(env.GlobalExists("f"));
    EXPECT_FALSE(env.GlobalExists("nothing"));
    EXPECT_TRUE(env.GlobalExists("zero"));
    EXPECT_TRUE(env.GlobalExists("empty"));
    EXPECT_EQ(env.GetGlobalString("name", "def"), "vorn");
    EXPECT_EQ(env.GetGlobalString("num", "def"), "def");
    EXPECT_EQ(env.GetGlobalString("nothing", "def"), "def");
}

TEST(LuaEnvTest, RunStringReturnsTheMessageAndRecordsNothing)
{
    LuaEnv env;
    env.Init();
    env.SetLastError("kept");
    std::string message = env.RunString("x = ");
    EXPECT_NE(message.find("[string \"line\"]:1:"), std::string::npos) << message;
    EXPECT_EQ(env.RunString("x = 1"), "");
    EXPECT_EQ(env.RunString("error('typed')").find("typed") != std::string::npos, true);
    EXPECT_EQ(env.GetLastError(), "kept");
}

TEST(LuaEnvTest, MissingFileLeavesTheErrorAlone)
{
    LuaEnv env;
    env.Init();
    test_support::LogCapture logged;
    EXPECT_FALSE(env.LoadAndRunFile(false, kScripts + "nowhere.lua"));
    EXPECT_EQ(logged.Take(), kScripts + "nowhere.lua doesn't exist!\n");
    EXPECT_TRUE(env.GetLastError().empty());
}

// Data files (settings, profiles, saves) may build values but reach nothing that runs commands.
TEST(LuaEnvTest, DataFilesCannotReachCommandsOrLoaders)
{
    LuaEnv env;
    env.Init();
    const char* hostile[] = {
        "os.execute('true')",
        "io.open('/tmp/x', 'w')",
        "loadstring('return 1')()",
        "dofile('x.lua')",
        "require('os')",
        "package.loadlib('x', 'y')",
        "getfenv(0).os.exit()",
        "debug.getregistry()",
        "string.dump(print)",
        "collectgarbage('collect')",
        "math.randomseed(1)",
        "setmetatable(_G, nil)",
    };
    for (const char* text : hostile) {
        test_support::LogCapture logged;
        EXPECT_FALSE(env.RunDataString(text, "hostile.lua")) << text;
        logged.Take();
        EXPECT_EQ(env.GetLastError().rfind("Lua Error: hostile.lua:1:", 0), 0u) << text << " -> " << env.GetLastError();
    }
}

TEST(LuaEnvTest, DataFilesAssignGlobalsButCannotReplaceFunctions)
{
    LuaEnv env;
    env.Init();
    ASSERT_EQ(env.RunString("function Keep() return 1 end"), "");
    const char* text =
        "Settings = { volume = 80, pos = Point(3, -4), dir = DIR_LEFT, big = 5 % 3, n = #\"abc\" }\n"
        "Settings.extra = true\n"
        "Keep = 5\n"
        "function Sneaky() end\n"
        "Point = 7\n";
    ASSERT_TRUE(env.RunDataString(text, "settings.lua")) << env.GetLastError();
    LuaTable table;
    table.Assign(env.GetGlobal("Settings"));
    EXPECT_EQ(table.GetInt("volume", 0), 80);
    EXPECT_EQ(table.GetInt("dir", -1), 3);
    EXPECT_EQ(table.GetInt("big", 0), 2);
    EXPECT_EQ(table.GetInt("n", 0), 3);
    EXPECT_TRUE(table.GetBool("extra", false));
    EXPECT_EQ(table.Get<Point>("pos", Point()), Point(3, -4));
    EXPECT_EQ(env.RunString("assert(Keep() == 1) assert(Sneaky == nil) assert(Point(1, 1).x == 1)"), "");
}

// A damaged or hostile settings, profile or save file must not replace or delete what the program
// and the content scripts own, while the game's own data tables keep loading again and again.
TEST(LuaEnvTest, DataFilesCannotReplaceGlobalsTheyDidNotCreate)
{
    LuaEnv env;
    env.Init();
    ASSERT_EQ(env.RunString("ANIMS = { Boom = 1 } MAX_UNITS = 3 GameData = {}"), "");
    test_support::LogCapture logged;
    ASSERT_TRUE(env.RunDataString("string = 1\nmath = nil\nANIMS = {}\nMAX_UNITS = 9\n"
                                  "Settings = { a = 1 }\nSettings = { a = 2 }\nlast = 'x'\n"
                                  "GameData = { turn = 4 }\n",
                                  "settings.lua"))
        << env.GetLastError();
    // A second assignment in the same file is the one that counts.
    EXPECT_EQ(env.RunString("assert(Settings.a == 2)"), "");
    ASSERT_TRUE(env.RunDataString("Settings = { b = 3 }\nlast = 'y'\n", "settings.lua")) << env.GetLastError();
    std::string log = logged.Take();
    EXPECT_EQ(log.rfind("Error: settings.lua:1: a data file may not replace the global string;", 0), 0u) << log;
    for (const char* name : {"string", "math", "ANIMS", "MAX_UNITS"})
        EXPECT_NE(log.find(std::string("a data file may not replace the global ") + name + ";"), std::string::npos)
            << name << "\n" << log;
    EXPECT_EQ(log.find("global Settings"), std::string::npos) << log;
    EXPECT_EQ(env.RunString("assert(string.format('%d', 5) == '5') assert(math.floor(2.5) == 2)"
                            "assert(ANIMS.Boom == 1) assert(MAX_UNITS == 3)"
                            "assert(Settings.b == 3 and Settings.a == nil) assert(last == 'y')"
                            "assert(GameData.turn == 4)"),
              "");
}

TEST(LuaEnvTest, DataFilesRejectPrecompiledCodeEndlessLoopsAndMemoryBombs)
{
    LuaEnv env;
    env.Init();
    test_support::LogCapture logged;
    EXPECT_FALSE(env.RunDataString(std::string("\x1bLua\x51\x00\x01\x04", 8), "save.lua"));
    EXPECT_NE(env.GetLastError().find("precompiled"), std::string::npos) << env.GetLastError();
    EXPECT_FALSE(env.RunDataString("while true do end", "loop.lua"));
    EXPECT_NE(env.GetLastError().find("too long"), std::string::npos) << env.GetLastError();
    EXPECT_FALSE(env.RunDataString("local s = 'x' for i = 1, 40 do s = s .. s end Big = s", "bomb.lua"));
    EXPECT_NE(env.GetLastError().find("not enough memory"), std::string::npos) << env.GetLastError();
    EXPECT_FALSE(env.GlobalExists("Big"));
    logged.Take();
    // The state is still usable after the stopped run.
    EXPECT_EQ(env.RunString("x = 1"), "");
}

// A data file runs in a state of its own with no library at all: the budget's error cannot be
// caught (no pcall), no pattern search can run outside the budget (no string library), and no
// string reaches the real string library through a metatable. Each case fails, and in bounded time.
TEST(LuaEnvTest, DataFilesHaveNoLibraryToEscapeTheirBudgetsWith)
{
    LuaEnv env;
    env.Init();
    const char* hostile[] = {
        "while true do pcall(function() while true do end end) end",
        "Settings = {} Settings.x = string.find(string.rep('a', 40), '(a*)*b')",
        "Leak = (\"\").dump",
        "Leak = (\"x\"):rep(10)",
        "Settings = { n = select('#', 1, 2) }",
        "Settings = { t = tostring(1) }",
        "Settings = { m = math.huge }",
        "error('stop')",
    };
    for (const char* text : hostile) {
        test_support::LogCapture logged;
        EXPECT_FALSE(env.RunDataString(text, "settings.lua")) << text;
        logged.Take();
        EXPECT_EQ(env.GetLastError().rfind("Lua Error: settings.lua:1:", 0), 0u) << text << " -> " << env.GetLastError();
        EXPECT_FALSE(env.GlobalExists("Leak"));
        EXPECT_FALSE(env.GlobalExists("Settings")) << text;
    }
    // The game's own state keeps its libraries.
    EXPECT_EQ(env.RunString("assert(string.find('abc', 'b') == 2) assert(('x'):rep(2) == 'xx')"), "");
}

// Only data crosses into the game: tables (shared and cyclic ones stay so), numbers, strings,
// booleans and what the value constructors build; functions are left out. A value that cannot be
// copied fails the whole file and leaves every global as it was.
TEST(LuaEnvTest, DataFilesCopyOnlyDataAndConstructedValues)
{
    LuaEnv env;
    env.Init();
    const char* text =
        "local shared = { 1, 2 }\n"
        "local loop = {} loop.me = loop\n"
        "Settings = { a = shared, b = shared, loop = loop, f = function() end, [print or 1] = 'k',\n"
        "             nested = { { { p = Point(1, 2) } } }, s = 'x\\0y', t = true }\n"
        "Settings.later = Settings.a[2]\n";
    ASSERT_TRUE(env.RunDataString(text, "settings.lua")) << env.GetLastError();
    EXPECT_EQ(env.RunString("assert(Settings.a == Settings.b and Settings.a[2] == 2)"
                            "assert(Settings.loop.me == Settings.loop)"
                            "assert(Settings.f == nil and Settings[1] == 'k')"
                            "assert(Settings.nested[1][1].p.x == 1 and Settings.nested[1][1].p.y == 2)"
                            "assert(#Settings.s == 3 and Settings.t == true and Settings.later == 2)"),
              "");

    // Nesting deeper than any format writes is refused, and nothing of that file is assigned.
    test_support::LogCapture logged;
    EXPECT_FALSE(env.RunDataString("Other = 1 local t = {} for i = 1, 1000 do t = { t } end Deep = t", "deep.lua"));
    EXPECT_NE(env.GetLastError().find("levels deep"), std::string::npos) << env.GetLastError();
    EXPECT_FALSE(env.GlobalExists("Deep"));
    EXPECT_FALSE(env.GlobalExists("Other"));
    // A constructor that fails in the game fails the file the same way.
    EXPECT_FALSE(env.RunDataString("Bad = Point('x', {}) ", "bad.lua"));
    EXPECT_NE(env.GetLastError().find("Point(...) failed"), std::string::npos) << env.GetLastError();
    EXPECT_FALSE(env.GlobalExists("Bad"));
    logged.Take();
    EXPECT_EQ(env.RunString("assert(Settings.t == true)"), "");
}

// Read raw (straight from disk, as the save-file cache's own check does), so that the test does not
// depend on the cache's tree.
TEST(LuaEnvTest, UserFolderFilesAreDataAndEndAtTheirFirstNul)
{
    LuaEnv env;
    env.Init();
    std::string folder = GetUserFolder(false);
    ASSERT_TRUE(IsUserPath(folder + "profile.lua"));
    std::string text = std::string("Profile = { name = \"a\" }\n") + std::string("\0", 1) + "Profile = nil\n";
    ASSERT_TRUE(test_support::WriteWholeFile(folder + "profile.lua", text));
    ASSERT_TRUE(env.LoadAndRunFile(true, folder + "profile.lua")) << env.GetLastError();
    LuaTable profile;
    profile.Assign(env.GetGlobal("Profile"));
    EXPECT_EQ(profile.GetString("name", ""), "a");

    ASSERT_TRUE(test_support::WriteWholeFile(folder + "saveData.lua", "GameData = {}\nos.exit(3)\n"));
    test_support::LogCapture logged;
    EXPECT_FALSE(env.LoadAndRunFile(true, folder + "saveData.lua"));
    EXPECT_NE(logged.Take().find("LoadFile Error: "), std::string::npos);
}

// The global environment closes its state while the program's statics are torn down; that must not
// touch anything already destroyed.
TEST(LuaEnvDeathTest, GlobalEnvironmentClosesCleanlyAtExit)
{
    EXPECT_EXIT(
        {
            test_support::LogCapture logged;
            g_ActiveLua.Init();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LuaEnvTest, ReloadKeepsTheOldStateWhenAScriptFails)
{
    ListEnv env({kScripts + "order_a.lua"});
    bool failed = true;
    CaptureInit(env, failed);
    ASSERT_EQ(env.RunString("Marker = 1"), "");
    lua_State* before = env.GetState();

    env.names.push_back(kScripts + "broken_runtime.lua");
    test_support::LogCapture logged;
    EXPECT_FALSE(env.Reload());
    logged.Take();
    EXPECT_EQ(env.GetState(), before);
    EXPECT_TRUE(env.GlobalExists("Marker")) << "the old scripts go on";
    EXPECT_NE(env.GetLastError().find("broken on purpose"), std::string::npos);

    env.names.pop_back();
    logged.Take();
    EXPECT_TRUE(env.Reload());
    logged.Take();
    EXPECT_FALSE(env.GlobalExists("Marker")) << "a fresh state";
    EXPECT_EQ(env.GetGlobalString("LoadOrder", ""), "a");
    EXPECT_EQ(env.GetLastError(), "");
    EXPECT_EQ(env.loadedCalls, 1);
}

// Loads and runs happen every reload and every save load: none may leave values on the stack,
// whether it succeeds or fails.
TEST(LuaEnvTest, LoadsRunsAndReloadsLeaveTheStackAsFound)
{
    ListEnv env({kScripts + "order_a.lua", kScripts + "order_b.lua"});
    bool failed = true;
    CaptureInit(env, failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(lua_gettop(env.GetState()), 0) << "after Init";

    std::string folder = GetUserFolder(false);
    ASSERT_TRUE(test_support::WriteWholeFile(folder + "good.lua", "Profile = { name = 'a' }\n"));
    ASSERT_TRUE(test_support::WriteWholeFile(folder + "bad.lua", "Profile = {\n"));
    ASSERT_TRUE(test_support::WriteWholeFile(folder + "throws.lua", "Profile = {} error('no')\n"));
    struct Step {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"good script", [&] { EXPECT_TRUE(env.LoadAndRunFile(false, kScripts + "order_c.lua")); }},
        {"script with a syntax error", [&] { EXPECT_FALSE(env.LoadAndRunFile(false, kScripts + "broken_brace.lua")); }},
        {"script failing at run time",
         [&] { EXPECT_FALSE(env.LoadAndRunFile(false, kScripts + "broken_runtime.lua")); }},
        {"missing script", [&] { EXPECT_FALSE(env.LoadAndRunFile(false, kScripts + "nowhere.lua")); }},
        {"good data file", [&] { EXPECT_TRUE(env.LoadAndRunFile(true, folder + "good.lua")); }},
        {"data file with a syntax error", [&] { EXPECT_FALSE(env.LoadDataFile(true, folder + "bad.lua")); }},
        {"data file failing at run time", [&] { EXPECT_FALSE(env.LoadDataFile(true, folder + "throws.lua")); }},
        {"data text refused by the host", [&] { EXPECT_FALSE(env.RunDataString("string = 1 os.exit()", "x.lua")); }},
        {"good line", [&] { EXPECT_EQ(env.RunString("return 1, 2, 3"), ""); }},
        {"failing line", [&] { EXPECT_NE(env.RunString("error('x')"), ""); }},
        {"line that does not compile", [&] { EXPECT_NE(env.RunString("x = = 1"), ""); }},
        {"call of a missing function", [&] { env.CallFunction<int>("NoSuchFunction", 1); }},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            lua_State* L = env.GetState();
            lua_pushinteger(L, 42);  // a caller's own value must stay where it was
            int top = lua_gettop(L);
            test_support::LogCapture logged;
            step.run();
            logged.Take();
            EXPECT_EQ(lua_gettop(L), top) << step.what;
            EXPECT_EQ(lua_tointeger(L, -1), 42) << step.what;
            lua_settop(L, 0);
        }
        test_support::LogCapture logged;
        EXPECT_TRUE(env.Reload());
        logged.Take();
        EXPECT_EQ(lua_gettop(env.GetState()), 0) << "after Reload";
    }

    // A reload that fails keeps the old state, with its stack as it was.
    lua_State* L = env.GetState();
    env.names.push_back(kScripts + "broken_runtime.lua");
    test_support::LogCapture logged;
    EXPECT_FALSE(env.Reload());
    logged.Take();
    EXPECT_EQ(env.GetState(), L);
    EXPECT_EQ(lua_gettop(L), 0);
}

// The same for the game's own environment over the sample content's scripts.
TEST(LuaEnvTest, GameEnvironmentReloadLeavesTheStackEmpty)
{
    test_support::LogCapture logged;
    bool failed = g_ActiveLua.Init();
    std::string log = logged.Take();
    ASSERT_FALSE(failed) << log;
    ASSERT_FALSE(g_ActiveLua.GetScripts().empty()) << log;
    EXPECT_EQ(lua_gettop(g_ActiveLua.GetState()), 0);
    for (int i = 0; i < 2; ++i) {
        logged.Take();
        EXPECT_TRUE(g_ActiveLua.Reload());
        logged.Take();
        EXPECT_EQ(lua_gettop(g_ActiveLua.GetState()), 0) << "reload " << i;
    }
    g_ActiveLua.Close();
}

// A data file's work is bounded by more than its instructions: the bytes its string operations
// build (garbage included) and the time it runs. Each refusal names the file and the budget, and
// a value constructor given an infinite or undefined number is refused instead of building 0.
TEST(LuaEnvTest, DataFilesAreBoundedInWorkAndSayWhichFileAndWhy)
{
    LuaEnv env;
    env.Init();
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a string held too large", "local s = 'x' for i = 1, 40 do s = s .. s end Big = s",
         "bounded.lua: not enough memory (a data file may hold at most 256 MiB)"},
        {"strings built and dropped", "local s = 'x' for i = 1, 20 do s = s .. s end for i = 1, 4000000 do local t = s .. 'y' end",
         "bounded.lua: not enough memory (a data file may build at most 1024 MiB of strings and tables in all)"},
        {"an infinite size", "Map = { dimensions = Point(1/0, 8) }",
         "Point(...) failed: argument 1 is not a finite number (inf or nan)"},
        {"an undefined size", "Map = { dimensions = Point(8, 0/0) }",
         "Point(...) failed: argument 2 is not a finite number (inf or nan)"},
    };
    for (const Case& c : cases) {
        test_support::LogCapture logged;
        EXPECT_FALSE(env.RunDataString(c.text, "bounded.lua")) << c.what;
        logged.Take();
        // Work that builds much may meet the time limit first on a loaded machine; either stops it.
        const bool stoppedInTime = std::string(c.error).find("not enough memory") != std::string::npos &&
                                   env.GetLastError().find("data file runs too long; stopped") != std::string::npos;
        EXPECT_TRUE(stoppedInTime || env.GetLastError().find(c.error) != std::string::npos)
            << c.what << ": " << env.GetLastError();
    }
    EXPECT_FALSE(env.GlobalExists("Map"));
    EXPECT_TRUE(env.RunDataString("Map = { dimensions = Point(8, 8) }", "bounded.lua")) << env.GetLastError();
}

// A data file on the disk over the size limit is refused before anything of it is read.
TEST(LuaEnvTest, OversizedDataFilesAreRefusedUnread)
{
    const std::string path = test_support::Home() + "/huge.map";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("Huge = {}", f);
        std::fclose(f);
    }
    ASSERT_EQ(truncate(path.c_str(), 1200L * 1024L * 1024L), 0);  // sparse: costs no disk
    LuaEnv env;
    env.Init();
    test_support::LogCapture logged;
    EXPECT_FALSE(env.LoadDataFile(true, path));
    std::string out = logged.Take();
    EXPECT_NE(out.find("Error: data file " + path + " is too big (1258291200 bytes; at most 8388608 are read)"),
              std::string::npos)
        << out;
    EXPECT_FALSE(env.GlobalExists("Huge"));
    std::remove(path.c_str());
}
