#pragma once
// An empty 8 x 8 board on the test content that the scripts reach as their Board, for tests that
// drive the board through the scripts' board API.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameTimer.h"
#include "engine/script/GlobalLuaCall.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "support/LogCapture.h"
#include "support/TestContent.h"

class ScriptApiBoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testContent.Ok()) << test_support::TestGameDir();
        ResetGameEvents();
        g_fFrameDelta = 1.0f;
        test_support::LogCapture logged;
        bool failed = g_ActiveLua.Init();
        logged.Take();
        ASSERT_FALSE(failed) << GetLastLuaError();
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        g_ActiveLua.CallFunction<void>("SetBoard", &board);
    }
    void TearDown() override
    {
        board.ClearBoard();
        g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
        g_ActiveLua.keptBoard = nullptr;
        g_ActiveLua.Close();
    }

    void Run(const std::string& lua) { ASSERT_EQ(g_ActiveLua.RunString(lua), ""); }

    // The working folder is the test content's from before SetUp to after TearDown.
    test_support::UseTestContent testContent;
    Board board{g_ActiveLua};
};
