/*
 * Checks how the pawn, board and game pointers kept by g_ActiveLua pass into the scripts and back.
 * RestoreGlobals hands the kept pointers to the scripts, SaveGlobals fetches them again through
 * the script functions GetPawn, GetBoard and GetGame, and Reload carries them over into new
 * scripts and raises an event. The script environment, the last error text and the game events are
 * shared by the tests, so the fixture opens and closes the scripts and resets the events around
 * each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/script/GlobalLuaCall.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/campaign/GameMap.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "support/LogCapture.h"

namespace {

// The pawn, board and game are members, so they are built before SetUp runs Init and destroyed
// after TearDown. TearDown clears the kept pointers first, because g_ActiveLua outlives the
// objects they point to.
class ActiveLuaGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        // Init returns true on failure, the reverse of Reload, which returns true on success.
        Quiet([&] { failed = g_ActiveLua.Init(); });
        ASSERT_FALSE(failed) << GetLastLuaError();
    }
    void TearDown() override
    {
        g_ActiveLua.keptPawn = nullptr;
        g_ActiveLua.keptBoard = nullptr;
        g_ActiveLua.keptGame = nullptr;
        g_ActiveLua.Close();
        ResetGameEvents();
    }

    // Runs the body while log output is captured and returns that text, so a test can either drop
    // the noise or search it.
    template <typename F>
    std::string Quiet(F body)
    {
        test_support::LogCapture logged;
        body();
        return logged.Take();
    }

    bool failed = true;
    Pawn pawn{g_ActiveLua, 1, "PunchMech"};
    Board board{g_ActiveLua};
    GameMap game{g_ActiveLua};
};

}  // namespace

TEST_F(ActiveLuaGlobalsTest, KeptObjectsGoToTheScriptsAndComeBack)
{
    g_ActiveLua.keptPawn = &pawn;
    g_ActiveLua.keptBoard = &board;
    g_ActiveLua.keptGame = &game;
    g_ActiveLua.RestoreGlobals();
    EXPECT_EQ(GetLastLuaError(), "");
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalPawn("GetPawn"), &pawn);
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalBoard("GetBoard"), &board);
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalGameMap("GetGame"), &game);

    // With the kept pointers cleared, the values found after SaveGlobals can only have come from
    // the scripts.
    g_ActiveLua.keptPawn = nullptr;
    g_ActiveLua.keptBoard = nullptr;
    g_ActiveLua.keptGame = nullptr;
    g_ActiveLua.SaveGlobals();
    EXPECT_EQ(g_ActiveLua.keptPawn, &pawn);
    EXPECT_EQ(g_ActiveLua.keptBoard, &board);
    EXPECT_EQ(g_ActiveLua.keptGame, &game);

    // Null pointers arrive as nil and nil comes back as null, without an error.
    g_ActiveLua.keptPawn = nullptr;
    g_ActiveLua.RestoreGlobals();
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Pawn"));
    g_ActiveLua.SaveGlobals();
    EXPECT_EQ(g_ActiveLua.keptPawn, nullptr);
    EXPECT_EQ(g_ActiveLua.keptBoard, &board);
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(ActiveLuaGlobalsTest, AReloadCarriesTheObjectsIntoTheNewScripts)
{
    g_ActiveLua.keptPawn = &pawn;
    g_ActiveLua.keptBoard = &board;
    g_ActiveLua.keptGame = &game;
    g_ActiveLua.RestoreGlobals();
    // Reload has to fetch the objects from the old scripts itself, since the kept pointers are
    // null when it starts.
    g_ActiveLua.keptPawn = nullptr;
    g_ActiveLua.keptBoard = nullptr;
    g_ActiveLua.keptGame = nullptr;
    // Marker exists only in the old scripts; its absence afterwards shows that the environment was
    // really replaced.
    ASSERT_EQ(g_ActiveLua.RunString("Marker = 1"), "");

    bool reloaded = false;
    Quiet([&] { reloaded = g_ActiveLua.Reload(); });
    ASSERT_TRUE(reloaded) << GetLastLuaError();
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Marker"));
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalPawn("GetPawn"), &pawn);
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalBoard("GetBoard"), &board);
    EXPECT_EQ(g_ActiveLua.ScriptCallGlobalGameMap("GetGame"), &game);

    // A raised event is not counted until UpdateGameEvents runs, hence 0 before the call and 1
    // after it.
    EXPECT_EQ(GetGameEventCount(EVENT_SCRIPTS_RELOADED), 0);
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_SCRIPTS_RELOADED), 1);
    EXPECT_EQ(GetGameEventValue(EVENT_SCRIPTS_RELOADED), GAME_EVENT_NO_VALUE);
}

TEST_F(ActiveLuaGlobalsTest, AReloadWhileEventsAreBlockedRaisesNothing)
{
    g_bBlockGameEvents = true;
    bool reloaded = false;
    Quiet([&] { reloaded = g_ActiveLua.Reload(); });
    // Unblocking before the update shows that the event was dropped when raised, not held back for
    // later.
    g_bBlockGameEvents = false;
    EXPECT_TRUE(reloaded);
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_SCRIPTS_RELOADED), 0);
}

TEST_F(ActiveLuaGlobalsTest, AGetterThatFailsGivesNullAndTheErrorText)
{
    struct Case {
        const char* script;
        const char* function;
    };
    // Four ways to fail: a plain number, an object of the wrong type, a script error and a missing
    // function. Each must give null and the same message, ending in the getter's name.
    const Case cases[] = {
        {"function GetPawn() return 5 end", "GetPawn"},
        {"function GetBoard() return Effect() end", "GetBoard"},
        {"function GetGame() error('broken') end", "GetGame"},
        {"GetPawn = nil", "GetPawn"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(g_ActiveLua.RunString(c.script), "") << c.script;
        ClearLastLuaError();
        std::string log = Quiet([&] { g_ActiveLua.SaveGlobals(); });
        std::string expected = std::string("Something went wrong in <typename A> function ") + c.function;
        EXPECT_EQ(GetLastLuaError(), expected) << c.script;
        EXPECT_NE(log.find(expected + "\n"), std::string::npos) << c.script;
        // Puts all three getters back, so that the next case has just one broken function.
        ASSERT_EQ(g_ActiveLua.RunString("function GetPawn() return Pawn end function GetBoard() return Board end "
                                        "function GetGame() return Game end"),
                  "");
    }
    EXPECT_EQ(g_ActiveLua.keptPawn, nullptr);
    EXPECT_EQ(g_ActiveLua.keptBoard, nullptr);
    EXPECT_EQ(g_ActiveLua.keptGame, nullptr);
    ClearLastLuaError();
}
