#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "game/board/Board.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

TEST(BoardTest, MapsLoadIntoTheirOwnEnvironment)
{
    test_support::LogCapture logged;
    Board::LoadMapsFrom(std::string(test_paths::kFixturesDir) + "/maps/");
    std::string out = logged.Take();

    LuaEnv& maps = Board::GetMapEnv();
    // Every map is announced, the damaged one too; the helper itself is not a map.
    ASSERT_EQ(maps.RunString("GetMapNames = function() return MapList end"), "");
    std::vector<std::string> names = maps.CallFunction<std::vector<std::string>>("GetMapNames");
    EXPECT_EQ(names, (std::vector<std::string>{"broken_2", "grass_1", "sand_3"}));
    EXPECT_EQ(maps.GetGlobalString("LastMap", ""), "sand_3");
    EXPECT_NE(out.find("LoadFile Error: "), std::string::npos);
    // The broken map's error stays in the map environment.
    EXPECT_NE(maps.GetLastError().find("broken_2.map"), std::string::npos) << maps.GetLastError();
    EXPECT_EQ(GetLastLuaError(), "");
    maps.Close();
}
