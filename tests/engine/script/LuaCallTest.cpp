/*
 * Covers calls from C++ into Lua: converted results, what a failure leaves behind, table reads,
 * and named values whose answers are kept between calls. LuaCallTest opens the global environment,
 * loads the helper script on top and captures the log, so tests can compare the exact text
 * printed. A failed call shows up as a default, a log line and, in the global environment, a
 * pending error that stays until it is cleared. NamedValueTest adds a layout script that counts
 * its own calls; a kept answer shows as a count that does not move.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/ScriptLine.h"
#include "game/units/ActiveLua.h"
#include "support/TestContent.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace {

// Bound into Lua so that a script function can run into a C++ exception. The call from C++ must
// then fail like one with a script error, with a default and a pending text, and not let the
// exception out.
int ThrowingHelper() { throw std::runtime_error("helper blew up"); }

// The global environment with the test content and the call-helper fixture loaded on top.
class LuaCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testContent.Ok()) << test_support::TestGameDir();
        g_ActiveLua.Init();
        luabind::module(g_ActiveLua.GetState())[luabind::def("ThrowingHelper", &ThrowingHelper)];
        bool loaded = g_ActiveLua.LoadAndRunFile(false, std::string(test_paths::kFixturesDir) + "/scripts/call_helpers.lua");
        // Drops what loading logged before the result is checked, so a test starts with an empty
        // log and can compare its own output exactly.
        Output();
        ASSERT_TRUE(loaded) << g_ActiveLua.GetLastError();
        ASSERT_EQ(GetLastLuaError(), "");
    }

    void TearDown() override
    {
        logged.Take();
        g_ActiveLua.Close();
    }

    // What the helpers printed since the last look (and capture again), without the lines that
    // pass on the script's own error message; those are kept in ScriptMessages().
    std::string Output()
    {
        std::string raw = logged.Take();
        std::string out;
        // Holds the messages of the latest look alone, so ScriptMessages() has to be read before
        // the next Output().
        scriptMessages.clear();
        size_t pos = 0;
        while (pos < raw.size()) {
            size_t end = raw.find('\n', pos);
            // One past the newline, or the end of the text if the last line has none. The newline
            // stays with its line: "a\nb" splits into "a\n" and "b".
            end = end == std::string::npos ? raw.size() : end + 1;
            std::string line = raw.substr(pos, end - pos);
            if (line.rfind("Script error: ", 0) == 0)
                scriptMessages += line;
            else
                out += line;
            pos = end;
        }
        return out;
    }
    const std::string& ScriptMessages() const { return scriptMessages; }
    std::string scriptMessages;

    // The helper left the stack as it found it.
    void ExpectCleanStack() { EXPECT_EQ(lua_gettop(g_ActiveLua.GetState()), 0); }

    // The working folder is the test content's from before SetUp to after TearDown.
    test_support::UseTestContent testContent;
    // Every line the fixture and the helpers log, from set-up to tear-down.
    test_support::LogCapture logged;
};

}  // namespace

TEST_F(LuaCallTest, SuccessfulCallsConvertTheirResults)
{
    EXPECT_EQ(CallLuaFunction<int>("AddNumbers", 2, 3), 5);
    // 0.5, 0.25 and their sum are exact in binary, so comparing the floats for equality holds
    // here.
    EXPECT_EQ(CallLuaFunction<float>("AddNumbers", 0.5f, 0.25f), 0.75f);
    EXPECT_EQ(CallLuaFunction<std::string>("Greet", "vorn"), "hello vorn");
    // Mixes argument types in one call. The conditional turns two arrays of different length into
    // a const char*, a type a plain literal does not have.
    EXPECT_EQ(CallLuaFunction<std::string>("FourArgs", "a", std::string("b"), 1, true ? "d" : ""), "ab1d");
    EXPECT_EQ(CallLuaFunction<Point>("MakePoint", 3, -4), Point(3, -4));
    GL_Color c = CallLuaFunction<GL_Color>("MakeColor");
    EXPECT_EQ(c.r, 10.0f);
    EXPECT_EQ(c.a, 0.5f);
    PointList points = CallLuaFunction<PointList>("PointListOf", 3);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2], Point(3, -3));
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(GetLastLuaError(), "");
    ExpectCleanStack();
}

// Every way a call can fail gives the default, prints the family's text and leaves it pending.
TEST_F(LuaCallTest, FailingCallsGiveTheDefaultAndThePendingError)
{
    struct Case {
        const char* what;
        std::function<bool()> call;  // true when the default came back
        std::string text;
    };
    // The letters in the text follow the arguments passed, with one more than their number: none
    // gives <typename A>, two give <typename A,B,C>, four give A to E. Methods name table and
    // method instead. Conversion is strict: nil is not taken as false, nor a numeric string as an
    // int. Since a default can equal a genuine result, the pending text is what proves the
    // failure.
    std::vector<Case> cases = {
        {"runtime error", [] { return CallLuaFunction<int>("RaisesError") == 0; },
         "Something went wrong in <typename A> function RaisesError"},
        {"missing function", [] { return CallLuaFunction<std::string>("NoSuchFunction", 1) == ""; },
         "Something went wrong in <typename A,B> function NoSuchFunction"},
        {"nil for a bool", [] { return CallLuaFunction<bool>("ReturnsNil") == false; },
         "Something went wrong in <typename A> function ReturnsNil"},
        {"numeric string for an int", [] { return CallLuaFunction<int>("ReturnsNumericString") == 0; },
         "Something went wrong in <typename A> function ReturnsNumericString"},
        {"string for a Point", [] { return CallLuaFunction<Point>("Greet", "x").IsNone(); },
         "Something went wrong in <typename A,B> function Greet"},
        {"bad argument kinds", [] { return CallLuaFunction<int>("AddNumbers", "a", "b") == 0; },
         "Something went wrong in <typename A,B,C> function AddNumbers"},
        {"C++ exception in a bound function", [] { return CallLuaFunction<int>("CallsThrowingHelper") == 0; },
         "Something went wrong in <typename A> function CallsThrowingHelper"},
        {"four arguments", [] { return CallLuaFunction<std::string>("FourArgs", 1, 2, 3, nullptr) == ""; },
         "Something went wrong in <typename A,B,C,D,E> function FourArgs"},
        {"wrong list element", [] { return CallLuaFunction<std::vector<std::string>>("MixedList").empty(); },
         "Something went wrong in <typename A> function MixedList"},
        {"rect default", [] { return CallLuaFunction<Rect2D>("ReturnsFalse") == Rect2D(-1, -1, 0, 0); },
         "Something went wrong in <typename A> function ReturnsFalse"},
        {"method error", [] { return CallLuaMethod<int>("Mission_Test", "GetBroken") == 0; },
         "Something went wrong in Mission_Test::GetBroken"},
        {"method of a missing table", [] { return CallLuaMethod<int>("Mission_None", "GetTurnLimit") == 0; },
         "Something went wrong in Mission_None::GetTurnLimit"},
        {"table field not a string", [] { return GetLuaTableString("Mission_Test", "Health") == ""; },
         "Something went wrong retrieving Mission_Test[Health]"},
        {"table field missing", [] { return GetLuaTableString("Mission_Test", "Nope") == ""; },
         "Something went wrong retrieving Mission_Test[Nope]"},
        {"string list that is no table", [] { return GetLuaStringList("Not_A_List").empty(); },
         "Could not retrieve Not_A_List"},
    };
    for (const Case& c : cases) {
        // Both are emptied for each case: the pending error outlives a call, and the log text is
        // compared whole.
        ClearLastLuaError();
        Output();
        EXPECT_TRUE(c.call()) << c.what;
        EXPECT_EQ(GetLastLuaError(), c.text) << c.what;
        // This look also fills ScriptMessages(), which the runtime-error case reads below.
        EXPECT_EQ(Output(), c.text + "\n") << c.what;
        ExpectCleanStack();
        // Compared as a string because == on two const char* would compare addresses.
        if (std::string(c.what) == "runtime error") {
            // The log names the script's file and line and keeps its message.
            EXPECT_NE(ScriptMessages().find("call_helpers.lua:8: hook failed"), std::string::npos) << ScriptMessages();
        }
    }
}

// A nil or false in place of a list is logged with a different text and does not set the pending
// error. That text gives a function or global by its own name, but a method by its table's name
// alone.
TEST_F(LuaCallTest, NilOrFalseListsBailWithoutAPendingError)
{
    EXPECT_TRUE(CallLuaFunction<std::vector<std::string>>("ReturnsFalse").empty());
    EXPECT_EQ(Output(), "Error: ReturnsFalse is not a valid Lua Object. Bailing now\n");
    EXPECT_TRUE(CallLuaMethod<std::vector<std::string>>("Mission_Test", "GetObjectives").empty());
    EXPECT_EQ(Output(), "Error: Mission_Test is not a valid Lua Object. Bailing now\n");
    EXPECT_TRUE(GetLuaPointList("Missing_Points").empty());
    EXPECT_EQ(Output(), "Error: Missing_Points is not a valid Lua Object. Bailing now\n");
    EXPECT_EQ(GetLastLuaError(), "");
    ExpectCleanStack();
}

TEST_F(LuaCallTest, EnvironmentCallsRecordInTheirOwnEnvironment)
{
    // An environment apart from g_ActiveLua, with its own last error. AddMap raises an error and
    // GetScripts fails after it, so GetLastError holds the second text while the log has both in
    // order.
    LuaEnv maps;
    maps.Init();
    ASSERT_EQ(maps.RunString("function AddMap(name) error('bad map ' .. name) end"), "");
    maps.CallFunction<void>("AddMap", std::string("island1"));
    EXPECT_TRUE(maps.CallFunction<std::vector<std::string>>("GetScripts").empty());
    EXPECT_EQ(maps.GetLastError(), "Something went wrong in function GetScripts");
    EXPECT_EQ(Output(),
              "Something went wrong in <typename A,B> function AddMap\nSomething went wrong in function GetScripts\n");
    EXPECT_EQ(GetLastLuaError(), "") << "a failure in another environment shows no error screen";
}

TEST_F(LuaCallTest, MethodsAndGettersGoThroughCallMethod)
{
    EXPECT_EQ(CallLuaMethod<int>("Mission_Test", "GetTurnLimit"), 4);
    EXPECT_EQ(CallLuaMethod<int>("Mission_Test", "GetScaled", 3), 12);
    EXPECT_EQ(CallLuaMethod<int>("Mission_Child", "GetTurnLimit"), 7) << "inherited method, own field";
    // The getter puts "Get" before the name it is given; asking for "Massive" as an int below
    // reports GetMassive.
    EXPECT_EQ(CallLuaGetter<std::string>("Mission_Test", "Name"), "Test mission");
    EXPECT_TRUE(CallLuaGetter<bool>("Mission_Test", "Flying"));
    EXPECT_TRUE(CallLuaGetter<bool>("Mission_Child", "Flying"));
    EXPECT_EQ(Output(), "");

    // A bool getter the table lacks reads false without a call and without an error...
    EXPECT_FALSE(CallLuaGetter<bool>("Mission_Test", "Massive"));
    EXPECT_EQ(GetLastLuaError(), "");
    // ...while an int getter goes through CallMethod anyway (and the content reports the lack).
    EXPECT_EQ(CallLuaGetter<int>("Mission_Test", "Massive"), 0);
    EXPECT_EQ(GetLastLuaError(), "Something went wrong in Mission_Test::GetMassive");
    // Otherwise the GetMassive error would still be pending and spoil the check after the empty
    // name.
    ClearLastLuaError();
    // An empty table name calls nothing.
    EXPECT_EQ(CallLuaGetter<int>("", "Health"), 0);
    EXPECT_EQ(GetLastLuaError(), "");
    ExpectCleanStack();
}

TEST_F(LuaCallTest, NamedValueReaders)
{
    EXPECT_EQ(GetLuaTableString("Mission_Test", "Icon"), "units/test.png");
    EXPECT_EQ(GetLuaTableString("Mission_Child", "Icon"), "units/test.png");
    EXPECT_EQ(GetLuaStringList("Island_Names"), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(GetLuaPointList("Island_Locations"), (PointList{Point(1, 1), Point(2, 3)}));
    // An inherited method counts as present; a missing method and a missing table both give false.
    EXPECT_TRUE(LuaFunctionExists("Mission_Test", "GetTurnLimit"));
    EXPECT_TRUE(LuaFunctionExists("Mission_Child", "GetTurnLimit"));
    EXPECT_FALSE(LuaFunctionExists("Mission_Test", "GetNothing"));
    EXPECT_FALSE(LuaFunctionExists("Nothing", "GetTurnLimit"));
    // Without a "GetImageLoc": the no-point marker, not (0, 0).
    ASSERT_EQ(g_ActiveLua.RunString("GetImageLoc = nil"), "");
    ClearLastLuaError();
    EXPECT_TRUE(LuaGetImageLoc("hangar_button").IsNone());
    EXPECT_EQ(GetLastLuaError(), "Something went wrong in <typename A,B> function GetImageLoc");
    GL_Color white = LuaGetColor("missing");
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.a, 1.0f);
    ExpectCleanStack();
}

// A ScriptLine does not hold on to its points. The same object gives (1, 2) at first and (5, 5)
// once GetLine is defined anew.
TEST_F(LuaCallTest, ScriptLinesAskTheScriptsEveryTime)
{
    ScriptLine header("header");
    EXPECT_EQ(header.GetFirstPoint(), Point(1, 2));
    EXPECT_EQ(header.GetSecondPoint(), Point(30, 40));
    ASSERT_EQ(g_ActiveLua.RunString("function GetLine(name) return { Point(5, 5) } end"), "");
    EXPECT_EQ(header.GetFirstPoint(), Point(5, 5));
    EXPECT_TRUE(header.GetSecondPoint().IsNone()) << "one point only";
    Output();

    ScriptLine missing("nothing");
    ASSERT_EQ(g_ActiveLua.RunString("function GetLine(name) return nil end"), "");
    EXPECT_TRUE(missing.GetPoints().empty());
    EXPECT_EQ(Output(), "Error: GetLine is not a valid Lua Object. Bailing now\n");
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(LuaCallTest, ContentScriptsLoadWithoutErrors)
{
    // The sample content answers the engine's own calls.
    EXPECT_EQ(CallLuaFunction<std::string>("GetTimeString", "English", "0", "4", "05"), "4m 05s");
    // Gives no result to compare, so a failure would show in the pending error checked at the end.
    CallLuaFunction<void>("drawCall");
    EXPECT_EQ(g_ActiveLua.GetGlobalString("Game", "unset"), "unset");
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(LuaCallTest, NoStateMeansDefaultsAndNoError)
{
    // With no state a call does not count as a failure: the default comes back and nothing is left
    // pending. TearDown closes the environment again, so Close has to bear being called twice.
    g_ActiveLua.Close();
    EXPECT_EQ(CallLuaFunction<int>("AddNumbers", 1, 2), 0);
    EXPECT_EQ(CallLuaMethod<int>("Mission_Test", "GetTurnLimit"), 0);
    EXPECT_EQ(GetLuaTableString("Mission_Test", "Icon"), "");
    EXPECT_EQ(GetLastLuaError(), "");
}

namespace {

// Lets the layout script read the C++ variable at the time of each call, so a language set later
// shows in the next answer it computes.
int CurrentLanguageForScripts() { return currentLanguage; }

// A layout script that follows every input a named value may depend on (the screen's size, the
// input device, a setting, the language, its own globals) and counts how often it is asked.
const char* const kLayoutScript = R"(
layoutCalls = 0
shift = 0
function GetImageLoc(name)
    layoutCalls = layoutCalls + 1
    if name == "broken" then error("no such place") end
    local x = ScreenSizeX() + shift + (IsGamepad() and 1000 or 0) + 100 * LanguageForTest()
    return Point(x, ScreenSizeY() + GetDifficulty())
end
function ShiftEverything()
    local old = GetImageLoc
    GetImageLoc = function(name) shift = 7 return old(name) end
end
tuningCalls = 0
function GetValue(id) tuningCalls = tuningCalls + 1 return 2.5 + GetDifficulty() end
function GetColor(id) tuningCalls = tuningCalls + 1 return GL_Color(10 * GetDifficulty(), 20, 30) end
)";

// Reads a Lua counter without running a script line, so looking at the count does not itself drop
// a kept answer. The global must hold a number, as object_cast throws on a type that does not fit.
int GlobalCount(const char* name) { return luabind::object_cast<int>(g_ActiveLua.GetGlobal(name)); }

class NamedValueTest : public LuaCallTest {
protected:
    void SetUp() override
    {
        // The base makes the state that the binding and the script need. LanguageForTest has to be
        // bound before the first GetImageLoc call, which uses it.
        LuaCallTest::SetUp();
        luabind::module(g_ActiveLua.GetState())[luabind::def("LanguageForTest", &CurrentLanguageForScripts)];
        ASSERT_EQ(g_ActiveLua.RunString(kLayoutScript), "");
    }
    void TearDown() override
    {
        // The screen, input mode, language and settings live in C++ and outlast the Lua state, so
        // they are reset here for the tests that follow.
        ResetScreen();
        ResetInputMode();
        currentLanguage = 0;
        ResetSettings();
        LuaCallTest::TearDown();
    }
};

}  // namespace

TEST_F(NamedValueTest, APlaceIsKeptUntilSomethingItMayFollowChanges)
{
    struct Event {
        const char* what;
        std::function<void()> happen;
    };
    // The changes add up, and each must move the place. The script adds 1000 to x for a gamepad,
    // the difficulty to y and 100 times the language to x, so language 3 gives 300. The last event
    // wraps GetImageLoc so that shift falls from 40 to 7, which moves x by -33.
    const Event events[] = {
        {"the window gets shorter (the scale follows)", [] { g_WindowHeight = 600; }},
        {"a stretched canvas gets wider", [] {
             g_RenderWidth = 1600;
             g_RenderAspect = 1600.0f / 720.0f;
         }},
        {"a controller takes over", [] { SetGamepadInputMode(); }},
        {"a setting changes", [] { SetSetting("difficulty", 2); }},
        {"the language changes", [] { currentLanguage = 3; }},
        {"a script line runs", [] { ASSERT_EQ(g_ActiveLua.RunString("shift = 40"), ""); }},
        {"a script defines the function anew", [] { CallLuaFunction<void>("ShiftEverything"); }},
    };
    // The first question reaches the script; the five that follow must be answered from the kept
    // value, so the count stays at 1.
    Point before = LuaGetImageLoc("hangar_button");
    ASSERT_EQ(GlobalCount("layoutCalls"), 1);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(LuaGetImageLoc("hangar_button"), before);
    EXPECT_EQ(GlobalCount("layoutCalls"), 1) << "asked again between frames with nothing changed";

    for (const Event& e : events) {
        SCOPED_TRACE(e.what);
        e.happen();
        // Taken after the change, so that the difference covers the questions below and nothing
        // the event itself ran.
        const int calls = GlobalCount("layoutCalls");
        const Point after = LuaGetImageLoc("hangar_button");
        EXPECT_EQ(GlobalCount("layoutCalls"), calls + 1) << "the kept answer survived the change";
        // Shows that the event matters to the place; the count alone would also accept a needless
        // new call.
        EXPECT_NE(after, before);
        EXPECT_EQ(LuaGetImageLoc("hangar_button"), after);
        EXPECT_EQ(GlobalCount("layoutCalls"), calls + 1) << "the new answer is not kept";
        // Calls the script directly, past the kept answer, to show that both agree. It adds to
        // layoutCalls, which is why each round reads the count anew.
        EXPECT_EQ(CallLuaFunction<Point>("GetImageLoc", "hangar_button"), after) << "not the script's answer now";
        before = after;
    }
    // Setting a value it already has changes nothing, and another name is asked on its own.
    const int calls = GlobalCount("layoutCalls");
    // Difficulty is already 2 from the events above, so the kept place must survive.
    SetSetting("difficulty", 2);
    LuaGetImageLoc("hangar_button");
    EXPECT_EQ(GlobalCount("layoutCalls"), calls);
    LuaGetImageLoc("other_button");
    EXPECT_EQ(GlobalCount("layoutCalls"), calls + 1);
    EXPECT_EQ(GetLastLuaError(), "");
    ExpectCleanStack();
}

TEST_F(NamedValueTest, AFailedAnswerIsAskedAgainAndAReloadForgetsEverything)
{
    // The script counts before it raises the error, so a count of 1 and then 2 proves that the
    // failed answer was not kept.
    for (int i = 1; i <= 2; ++i) {
        ClearLastLuaError();
        EXPECT_TRUE(LuaGetImageLoc("broken").IsNone());
        EXPECT_EQ(GetLastLuaError(), "Something went wrong in <typename A,B> function GetImageLoc");
        EXPECT_EQ(GlobalCount("layoutCalls"), i);
    }
    Output();
    ClearLastLuaError();

    // A reloaded environment is the test content's own: its layout scripts place the unit list.
    const Point ours = LuaGetImageLoc("pawn_list");
    // After this the layout script's GetImageLoc is gone. If a kept place survived the reload, the
    // same name would still give the value read just before.
    ASSERT_TRUE(g_ActiveLua.Reload());
    const Point content = LuaGetImageLoc("pawn_list");
    EXPECT_NE(content, ours);
    EXPECT_EQ(content, CallLuaFunction<Point>("GetImageLoc", "pawn_list"));
    ExpectCleanStack();
}

TEST_F(NamedValueTest, ColoursAndTuningNumbersAreKeptLikePlaces)
{
    EXPECT_EQ(LuaGetValue("pawn_box_skill_gap"), 2.5f);
    EXPECT_EQ(LuaGetColor("region_red").r, 0.0f);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(LuaGetValue("pawn_box_skill_gap"), 2.5f);
        EXPECT_EQ(LuaGetColor("region_red").r, 0.0f);
    }
    // One call for the number and one for the colour; the three rounds add none. After difficulty
    // 1 both are asked once more, giving 2.5 + 1 = 3.5, a red of 10 * 1 = 10 and a count of 4.
    EXPECT_EQ(GlobalCount("tuningCalls"), 2);
    SetSetting("difficulty", 1);
    EXPECT_EQ(LuaGetValue("pawn_box_skill_gap"), 3.5f);
    EXPECT_EQ(LuaGetColor("region_red").r, 10.0f);
    EXPECT_EQ(GlobalCount("tuningCalls"), 4);
    EXPECT_EQ(GetLastLuaError(), "");
}
