/*
 * Runs the shared g_ActiveLua through start, handover to the scripts and reload. The fixture opens
 * a new state before each test and closes it afterwards, emptying the game events on both sides so
 * that an event count belongs to one test alone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/script/GlobalLuaCall.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"

namespace {

class ActiveLuaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameEvents();
        test_support::LogCapture logged;
        failed = g_ActiveLua.Init();
        log = logged.Take();
    }
    void TearDown() override
    {
        g_ActiveLua.Close();
        ResetGameEvents();
    }

    // Init answers true when it fails, so this counts as a failure until SetUp has stored the real
    // answer.
    bool failed = true;
    std::string log;
};

}  // namespace

TEST_F(ActiveLuaTest, LoadsTheContentScriptsInOrder)
{
    EXPECT_FALSE(failed) << GetLastLuaError();
    EXPECT_EQ(GetLastLuaError(), "");
    ASSERT_FALSE(g_ActiveLua.GetScripts().empty());
    EXPECT_EQ(g_ActiveLua.GetScripts().front(), "scripts/global.lua");
    EXPECT_NE(log.find("loading " + std::to_string(g_ActiveLua.GetScripts().size()) + " scripts\n"), std::string::npos);
    EXPECT_TRUE(g_ActiveLua.IsLoadedOnce());
    EXPECT_TRUE(g_ActiveLua.GlobalExists("CallMethod"));
}

TEST_F(ActiveLuaTest, ScriptsLoadedHandsNilToTheScripts)
{
    ASSERT_EQ(g_ActiveLua.RunString("Pawn = 1 Board = 2 Game = 3"), "");
    g_ActiveLua.OnScriptsLoaded();
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Pawn"));
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Board"));
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Game"));
    EXPECT_EQ(GetLastLuaError(), "");
}

TEST_F(ActiveLuaTest, ReloadAnnouncesTheNewScripts)
{
    // Marker lives only in the state before the reload, so its absence afterwards shows that the
    // scripts did not just run again over the old globals.
    ASSERT_EQ(g_ActiveLua.RunString("Marker = 1"), "");
    test_support::LogCapture logged;
    EXPECT_TRUE(g_ActiveLua.Reload());
    logged.Take();
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Marker"));
    EXPECT_TRUE(g_ActiveLua.GlobalExists("CallMethod"));
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(0), 1);
}
