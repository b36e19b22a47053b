#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Utilities/FileHelper.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/board/Board.h"
#include "game/board/MapBudget.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/SaveRoundTrip.h"
#include "tests/support/TestContent.h"
#include "tests/support/TestHome.h"
#include "tests/support/WallClock.h"
#include "TestPaths.h"
#include "support/LogCapture.h"

namespace {

std::string SaveTable(Board& board, bool battle)
{
    LuaWriter w;
    w.BeginTable("saved_map");
    board.SaveMapTable(w, battle);
    w.EndTable();
    return w.text;
}

// Reads map-table text back the way a map file is read: as data in the map environment.
bool LoadTable(Board& board, const std::string& text)
{
    LuaEnv& env = Board::GetMapEnv();
    if (!env.GetState())
        env.Init();
    if (!env.RunDataString(text, "test map"))
        return false;
    LuaTable table;
    table.Assign(env.GetGlobal("saved_map"));
    board.LoadMapTable(table);
    return true;
}

// A board with every kind of space key the map table holds; the battle form adds the battle state.
void LayEveryKindOfSpace(BoardFixture& f, bool battle)
{
    f.Lay({"B.M.W...",
           "..R.F...",
           "..I..S..",
           "........",
           "....H...",
           "........",
           "........",
           "........"});
    Board& b = f.board;
    b.SetBuilding(3, 0, 3);
    BoardSpace& building = b.GetSpace(0, 3);
    building.health = ValueBar(1, 3);
    building.iPeople = 120;
    building.iPeopleSaved = 7;
    b.GetSpace(2, 0).health = ValueBar(1, 2);  // a damaged mountain
    b.GetSpace(2, 0).SetFrozen(true);
    b.GetSpace(1, 1).state.fire = 1;
    b.GetSpace(1, 2).SetSmoke(true, true);
    b.GetSpace(3, 3).SetItem("Item_Mine");
    b.GetSpace(3, 4).state.usedItem = "used_mine.png";
    b.GetSpace(3, 5).state.spikes = true;
    b.GetSpace(5, 5).state.cracked = true;
    b.GetSpace(5, 6).SetPod(1, 0);
    b.GetSpace(6, 6).state.secret = 2;
    b.GetSpace(6, 7).state.acid = true;
    b.GetSpace(7, 7).sCustom = "tile_custom.png";
    b.GetSpace(7, 6).iLooper = 1;
    b.GetSpace(7, 4).bLava = true;
    b.GetSpace(7, 4).SetTerrain(TERRAIN_WATER);
    b.GetSpace(6, 0).SetVines(true);
    b.SetUniqueBuilding(Point(0, 0), "str_power1");
    b.GetSpace(0, 0).SetHealth(ValueBar(1, 1));
    b.podSpace = Point(5, 6);
    b.secretSpace = Point(6, 6);
    b.mapName = "round_trip";
    b.enemyKills = 4;
    b.SetWeather(3, RAIN_SNOW, Point(0, 0), Point(8, 8), -1.0f);
    b.teleports = {Point(1, 6), Point(2, 6)};
    b.teleHistory = {-1, 5, -1, -1};
    // Hostile names: quotes, brackets and line ends must stay inside their strings.
    b.AddZone("enemy");
    b.AddZonePoint("enemy", Point(6, 2));
    b.AddZone("\"]] = nil os.exit(1) --");
    b.AddZonePoint("\"]] = nil os.exit(1) --", Point(1, 3));
    b.AddZone("deployment");
    b.AddZonePoint("deployment", Point(1, 4));
    b.AddTag("generic");
    b.AddTag("quote\" back\\slash\nnew ]] line");
    b.BlockSpawn(Point(4, 4), BLOCKED_PERM);
    b.BlockSpawn(Point(4, 5), BLOCKED_TEMP);
    b.RecountBuildings();
    if (battle) {
        // Walls and shields belong to the battle state only.
        b.SetWall(true, Point(6, 3), DIR_DOWN);
        b.GetSpace(0, 3).AddShield();
        b.GetSpace(4, 2).holdDirs = {1};
        b.GetSpace(4, 3).SaveUndoState();
    }
}

}  // namespace

TEST(BoardMapsTest, MapTableRoundTripKeepsEverySpaceKey)
{
    for (bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "battle save" : "map file");
        SeedRandom(7);
        BoardFixture f;
        LayEveryKindOfSpace(f, battle);
        Board& b = f.board;

        LuaEnv& env = Board::GetMapEnv();
        if (!env.GetState())
            env.Init();
        Board copy{g_ActiveLua};
        std::string first = test_support::ExpectSaveLoadSaveTexts(
            env, [&](LuaWriter& w) { b.SaveMapTable(w, battle); },
            [&](const LuaTable& table, LuaWriter& w) {
                copy.LoadMapTable(table);
                copy.SaveMapTable(w, battle);
            });

        EXPECT_EQ(copy.GetSize(), Point(8, 8));
        EXPECT_EQ(copy.mapName, "round_trip");
        EXPECT_EQ(copy.GetZoneNames(),
                  (std::vector<std::string>{"enemy", "\"]] = nil os.exit(1) --", "deployment"}));
        EXPECT_EQ(copy.GetTags(), (std::vector<std::string>{"generic", "quote\" back\\slash\nnew ]] line"}));
        EXPECT_EQ(copy.GetZone("\"]] = nil os.exit(1) --"), PointList{Point(1, 3)});
        EXPECT_EQ(copy.GetSpace(0, 3).health.GetValue(), 1);
        EXPECT_EQ(copy.GetSpace(0, 3).health.GetMax(), 3);
        EXPECT_EQ(copy.GetSpace(0, 3).iPeople, 120);
        EXPECT_EQ(copy.GetSpace(0, 0).sUnique, "str_power1");
        EXPECT_TRUE(copy.GetSpace(2, 0).bFrozen);
        EXPECT_EQ(copy.GetSpace(6, 3).walls[DIR_DOWN], battle);
        EXPECT_EQ(copy.GetSpace(6, 4).walls[DIR_UP], battle);
        EXPECT_EQ(copy.GetSpace(0, 3).iShield > 0, battle);
        EXPECT_EQ(copy.weather.type, RAIN_SNOW);
        EXPECT_EQ(copy.blockedSpawns[Point(4, 4)], BLOCKED_PERM);
        EXPECT_EQ(copy.GetSpace(1, 6).iTeleport, 1);
        EXPECT_EQ(copy.buildings, b.buildings);
        // Battle state only in the battle save; the map file leaves it out.
        EXPECT_EQ(first.find("[\"walls\"]") != std::string::npos, battle);
        EXPECT_EQ(first.find("[\"pawn_count\"]") != std::string::npos, battle);
    }
}

TEST(BoardMapsTest, PlainBoardAndWrittenDefaults)
{
    BoardFixture f;
    std::string text = SaveTable(f.board, false);
    EXPECT_NE(text.find("[\"map\"] = {}"), std::string::npos) << text;
    EXPECT_NE(text.find("[\"dimensions\"] = Point( 8, 8 )"), std::string::npos);

    // A full-health building writes its maximum only; a full-health mountain writes neither.
    f.Lay({"BM"});
    text = SaveTable(f.board, false);
    EXPECT_NE(text.find("[\"terrain\"] = 1, [\"populated\"] = 1, [\"health_max\"] = 2, }"), std::string::npos) << text;
    EXPECT_NE(text.find("[\"terrain\"] = 4, }"), std::string::npos) << text;
    EXPECT_EQ(text.find("health_min"), std::string::npos);

    // Weather that has run out is written as type -1 and reads back as no weather.
    f.board.SetWeather(2, RAIN_ACID, Point(0, 0), Point(8, 8), 1.0f);
    f.board.weather.stopping = true;
    text = SaveTable(f.board, true);
    EXPECT_NE(text.find("[\"rain_type\"] = -1"), std::string::npos);
    Board copy{g_ActiveLua};
    ASSERT_TRUE(LoadTable(copy, text));
    EXPECT_EQ(copy.weather.amount, 0);
}

TEST(BoardMapsTest, UnitsOfABattleSaveComeBackAndOldUnitsLetGo)
{
    // The unit types are the test content's.
    test_support::UseTestContent content;
    ASSERT_TRUE(content.Ok());
    test_support::LogCapture logged;
    ASSERT_FALSE(g_ActiveLua.Init());
    logged.Take();
    GetPawnFactory().Reset();
    BoardFixture f;
    Pawn* mech = f.Unit(1, Point(2, 3), "BoltMech");
    mech->SetMech();
    Pawn* enemy = f.Unit(6, Point(5, 4), "Scuttler");
    std::string text = SaveTable(f.board, true);
    EXPECT_NE(text.find("[\"pawn_count\"] = 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("[\"pawn\"] = \"BoltMech\""), std::string::npos);

    // Loading over a board with units: the old units no longer point at it.
    ASSERT_TRUE(LoadTable(f.board, text));
    EXPECT_EQ(mech->GetBoard(), nullptr);
    EXPECT_EQ(enemy->GetBoard(), nullptr);
    ASSERT_EQ(f.board.pawns.size(), 2u);
    Pawn* loaded = f.board.GetPawn(Point(2, 3));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetType(), "BoltMech");
    EXPECT_TRUE(loaded->IsMech());
    EXPECT_EQ(loaded->GetBoard(), &f.board);
    EXPECT_EQ(f.board.GetPawn(Point(5, 4))->GetTeam(), 6);
    f.board.DetachPawns();
    GetPawnFactory().Reset();
    g_ActiveLua.Close();
}

TEST(BoardMapsTest, MapNamesAreIdentifiers)
{
    LuaEnv& env = Board::GetMapEnv();
    env.Init();
    ASSERT_EQ(env.RunString("function AddMap(name) end"), "");
    const char* refused[] = {"", "../outside", "a b", "x.y", "1abc", "end", "nil", "AddMap", "map;os.exit()",
                             "maps/other"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Board::IsMapName(name));
        Board board{g_ActiveLua};
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        std::string out = test_support::Captured([&] { EXPECT_FALSE(board.LoadMap(name)); });
        EXPECT_NE(out.find("is not a valid map name"), std::string::npos) << out;
        // A refused load leaves a valid empty board.
        EXPECT_EQ(board.GetSize(), Point(0, 0));
        EXPECT_FALSE(board.IsValid(0, 0));
        EXPECT_FALSE(Board::MapFileExists(name));
    }
    for (const char* name : {"grass_1", "_x", "Map9"})
        EXPECT_TRUE(Board::IsMapName(name)) << name;
    env.Close();
}

TEST(BoardMapsTest, MissingMapLeavesAnEmptyBoard)
{
    Board::GetMapEnv().Init();
    ASSERT_EQ(Board::GetMapEnv().RunString("function AddMap(name) end"), "");
    BoardFixture f;
    std::string out = test_support::Captured([&] { EXPECT_FALSE(f.board.LoadMap("no_such_map")); });
    EXPECT_EQ(out.rfind("Loading map file: no_such_map\n", 0), 0u) << out;
    EXPECT_NE(out.find("Map no_such_map not found!\n"), std::string::npos) << out;
    EXPECT_EQ(f.board.GetSize(), Point(0, 0));
    EXPECT_EQ(f.board.GetTerrain(Point(0, 0)), TERRAIN_ROAD);
    f.board.Update();  // nothing reads a grid that is not there
    // "null" is the built-in empty map: no file, no log line.
    out = test_support::Captured([&] { EXPECT_TRUE(f.board.LoadMap("null")); });
    EXPECT_EQ(out, "");
    Board::GetMapEnv().Close();
}

TEST(BoardMapsTest, MapFolderReadsOnlyRegularMapFilesAsData)
{
    std::string dir = test_support::MakeFreshHome() + "/maps/";
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "folder.map").c_str(), 0755);
    test_support::WriteWholeFile(dir + "maphelper.lua", "MapList = {}\nfunction AddMap(name) MapList[#MapList + 1] = name end\n");
    test_support::WriteWholeFile(dir + "good.map", "good = {[\"dimensions\"] = Point(8,8), [\"tags\"] = {\"a\"}}\n");
    test_support::WriteWholeFile(dir + ".map", "x = 1\n");
    test_support::WriteWholeFile(dir + "notes.txt", "notes = {}\n");
    test_support::WriteWholeFile(dir + "good.map.bak", "bak = {}\n");
    test_support::WriteWholeFile(dir + "bad-name.map", "bad = {}\n");
    test_support::WriteWholeFile(dir + "AddMap.map", "AddMap = {}\n");
    // A map file is data: it reaches no library and cannot run a program.
    test_support::WriteWholeFile(dir + "hostile.map", "hostile = {}\nos.execute(\"touch " + dir + "pwned\")\n");

    std::string out = test_support::Captured([&] { Board::LoadMapsFrom(dir); });
    LuaEnv& env = Board::GetMapEnv();
    ASSERT_EQ(env.RunString("GetMapNames = function() return MapList end"), "");
    std::vector<std::string> names = env.CallFunction<std::vector<std::string>>("GetMapNames");
    EXPECT_EQ(names, (std::vector<std::string>{"good", "hostile"}));
    EXPECT_FALSE(env.GlobalExists("notes"));
    EXPECT_FALSE(env.GlobalExists("bak"));
    EXPECT_FALSE(env.GlobalExists("x"));
    EXPECT_NE(out.find("\"bad-name\" is not a valid map name"), std::string::npos) << out;
    EXPECT_NE(out.find("\"AddMap\" is not a valid map name"), std::string::npos) << out;
    EXPECT_FALSE(FileExists(dir + "pwned", true));
    // The helper's function survived.
    ASSERT_EQ(env.RunString("AddMap('z')"), "");

    Board board{g_ActiveLua};
    EXPECT_TRUE(board.LoadMap("good"));
    EXPECT_EQ(board.GetSize(), Point(8, 8));
    EXPECT_EQ(board.GetTags(), std::vector<std::string>{"a"});
    env.Close();
}

TEST(BoardMapsTest, SampleMapsLoadWithZonesAndTags)
{
    std::string out = test_support::Captured([] { Board::LoadMapsFrom(std::string(test_paths::kContentDir) + "/maps/"); });
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    int loaded = 0;
    for (const char* name : {"orchard_1", "quarry_2", "floes_3", "ridge_4", "harbor_5", "caldera_6"}) {
        SCOPED_TRACE(name);
        Board board{g_ActiveLua};
        ASSERT_TRUE(board.LoadMap(name));
        ++loaded;
        EXPECT_EQ(board.GetSize(), Point(8, 8));
        EXPECT_GE(board.GetZone("deployment").size(), 4u);
        EXPECT_GE(board.GetZone("enemy").size(), 4u);
        EXPECT_GE(board.GetTags().size(), 2u);
        EXPECT_FALSE(board.buildings.empty());
        EXPECT_GE(board.GetDeploymentZone(false).size(), 4u);
    }
    EXPECT_EQ(loaded, 6);
    Board::GetMapEnv().Close();
}

// The empty map that new maps and battles start from is built in (no file, so it is not among the
// maps a user can pick): loading it says nothing and gives a plain eight by eight board without
// units or buildings.
TEST(BoardMapsTest, TheEmptyMapLoadsQuietly)
{
    test_support::Captured([] { Board::LoadMapsFrom(std::string(test_paths::kContentDir) + "/maps/"); });
    EXPECT_FALSE(Board::MapFileExists("null"));
    Board board{g_ActiveLua};
    bool loaded = false;
    std::string out = test_support::Captured([&] { loaded = board.LoadMap("null"); });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(out, "");
    EXPECT_EQ(board.GetMapName(), "null");
    EXPECT_EQ(board.GetSize(), Point(8, 8));
    EXPECT_TRUE(board.pawns.empty());
    EXPECT_TRUE(board.buildings.empty());
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(board.GetTerrain(Point(x, y)), TERRAIN_ROAD) << x << "," << y;
    Board::GetMapEnv().Close();
}

TEST(BoardMapsTest, EditorSaveWritesTheFileAndRereadsIt)
{
    // Saved maps go to the user's maps folder, never into the installation folder.
    std::string dir = Board::GetUserMapFolder();
    LuaEnv& env = Board::GetMapEnv();
    env.Init();
    ASSERT_EQ(env.RunString("function AddMap(name) LastAdded = name end"), "");
    BoardFixture f;
    f.Lay({"BB", "M."});
    f.board.AddTag("edited");
    EXPECT_TRUE(f.board.SaveMapFile("test_editor_map"));
    std::string path = dir + "test_editor_map.map";
    EXPECT_FALSE(FileExists(GetWorkingDir() + "maps/test_editor_map.map", true));
    std::string text = test_support::ReadWholeFile(path);
    EXPECT_EQ(text.rfind("test_editor_map = {", 0), 0u) << text;
    EXPECT_EQ(env.GetGlobalString("LastAdded", ""), "test_editor_map");
    Board copy{g_ActiveLua};
    EXPECT_TRUE(copy.LoadMap("test_editor_map"));
    EXPECT_EQ(copy.GetTags(), std::vector<std::string>{"edited"});
    EXPECT_EQ(copy.buildings.size(), 2u);
    std::remove(path.c_str());
    // A name that is not a map name writes nothing.
    test_support::Captured([&] { EXPECT_FALSE(f.board.SaveMapFile("../escape")); });
    EXPECT_FALSE(FileExists(GetWorkingDir() + "escape.map", true));
    env.Close();
}

TEST(BoardMapsTest, SetUpOperations)
{
    SeedRandom(3);
    BoardFixture f;
    f.Lay({"WWW.", "W...", "BBBB", "BBBB"});
    f.board.GetSpace(1, 0).sCustom = "custom.png";
    f.board.RandomizeTerrain(TERRAIN_ICE, 100);
    EXPECT_EQ(f.board.GetTerrain(Point(0, 0)), TERRAIN_ICE);
    EXPECT_EQ(f.board.GetTerrain(Point(1, 0)), TERRAIN_WATER);  // custom tile
    EXPECT_EQ(f.board.GetTerrain(Point(3, 0)), TERRAIN_ROAD);

    f.board.ApplyBuildingHealth({25, 25, 25, 25});
    std::vector<int> healths;
    for (const Point& p : f.board.buildings)
        healths.push_back(f.board.GetHealth(p));
    EXPECT_EQ(healths, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4}));

    // Zones: names without duplicates, renaming, removal.
    f.board.AddZone("a");
    f.board.AddZone("a");
    f.board.AddZonePoint("a", Point(1, 1));
    f.board.AddZonePoint("a", Point(1, 1));
    f.board.AddZonePoint("b", Point(2, 2));
    EXPECT_EQ(f.board.GetZoneNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(f.board.GetZone("a").size(), 1u);
    f.board.RenameZone("a", "c");
    EXPECT_EQ(f.board.GetZoneNames(), std::vector<std::string>{"c"});
    EXPECT_EQ(f.board.GetZone("c"), PointList{Point(1, 1)});
    f.board.RemoveZone("c");
    EXPECT_TRUE(f.board.GetZoneNames().empty());
}

namespace {

// Texts the map table was written as before its fields were listed once; a board set up the same way
// must still write them byte for byte, and reading one back must write it again unchanged.
std::string SavedText(const std::string& name) { return test_support::ReadWholeFile(std::string(test_paths::kFixturesDir) + "/saved/" + name); }

}  // namespace

TEST(BoardMapsTest, TheMapTableWritesTheTextsItHasAlwaysWritten)
{
    test_support::UseTestContent content;
    ASSERT_TRUE(content.Ok());
    test_support::LogCapture logged;
    ASSERT_FALSE(g_ActiveLua.Init());
    logged.Take();
    for (bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "battle save" : "map file");
        GetPawnFactory().Reset();
        SeedRandom(7);
        BoardFixture f;
        LayEveryKindOfSpace(f, battle);
        Board& b = f.board;
        // Units on the board (a map file names their types, a battle save holds their records), a
        // queued spawn, a cave, rubble of a kind, a looping animation and a held unit.
        Pawn* mech = f.Unit(1, Point(1, 5), "BoltMech");
        mech->SetMech();
        f.Unit(6, Point(5, 2), "Scuttler");
        Pawn* queued = GetPawnFactory().CreatePawn("Scuttler");
        queued->SetId(77);
        b.QueueSpawn(queued, Point(5, 3));
        b.caveTiles.resize(16);
        for (size_t i = 0; i < b.caveTiles.size(); ++i)
            b.caveTiles[i].id = "cave_" + std::to_string(i % 3);
        b.caveTiles[4].cracked = true;
        b.GetSpace(2, 1).iRubbleType = 2;
        b.GetSpace(6, 7).iVariant = 1;
        if (battle) {
            b.GetSpace(5, 2).iGrappled = 1;
            b.GetSpace(3, 6).AddAnimation("FireBurn", 0);
            // An undo state beside a unit keeps that unit's state too.
            b.GetSpace(4, 2).SaveUndoState();
        }

        const std::string file = battle ? "map_table_battle.lua" : "map_table_file.lua";
        const std::string written = SaveTable(b, battle);
        EXPECT_EQ(written, SavedText(file));

        Board copy{g_ActiveLua};
        ASSERT_TRUE(LoadTable(copy, SavedText(file)));
        EXPECT_EQ(SaveTable(copy, battle), SavedText(file));
        copy.DetachPawns();
        b.ClearSpawns();
    }
    GetPawnFactory().Reset();
    g_ActiveLua.Close();
}

// Map files run under a budget each and one for their folder: a file that loops or builds a huge
// table is refused by name and what it built is freed, and a folder of them cannot hold up the
// start. The budgets are made small here; the shapes of the files are the ones that cost seconds
// and gigabytes under the real budgets.
TEST(BoardMapsTest, LoopingAndHungryMapFilesAreRefusedByNameWithinTheBudgets)
{
    const MapBudget kept = GetMapBudget();
    MapBudget& budget = GetMapBudget();
    budget.fileMs = 100.0;
    budget.fileMemory = 2u << 20;
    budget.folderMs = 600.0;
    budget.folderMemory = 8u << 20;
    const std::string fixtures = std::string(test_paths::kFixturesDir) + "/maps_hostile/";
    struct Case {
        const char* name;
        const char* fixture;
        int copies;
        double mostSeconds;  // the whole folder
        const char* logged;
    };
    const Case cases[] = {
        {"one looping file", "loop.map", 1, 0.5, "map file @loop_00.map is refused"},
        {"a folder of looping files", "loop.map", 20, 1.5, "has spent its budget"},
        {"hungry files", "hungry.map", 3, 3.0, "map file @hungry_00.map is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = test_support::MakeFreshHome() + "/maps/";
        mkdir(dir.c_str(), 0755);
        test_support::WriteWholeFile(dir + "maphelper.lua",
                                     "MapList = {}\nfunction AddMap(name) MapList[#MapList + 1] = name end\n");
        // Listed first and last: a good map still loads beside the hostile ones.
        test_support::WriteWholeFile(dir + "a_good.map", "a_good = {[\"dimensions\"] = Point(8,8)}\n");
        const std::string text = test_support::ReadWholeFile(fixtures + c.fixture);
        const std::string base = std::string(c.fixture).substr(0, std::string(c.fixture).find('.'));
        for (int i = 0; i < c.copies; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "%s_%02d.map", base.c_str(), i);
            std::string map = text;
            const std::string name = std::string(file).substr(0, std::string(file).size() - 4);
            map.replace(map.find("NAME ="), 4, name);
            test_support::WriteWholeFile(dir + file, map);
        }
        const auto start = std::chrono::steady_clock::now();
        std::string out = test_support::Captured([&] { Board::LoadMapsFrom(dir); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, c.mostSeconds * test_support::WallClockScale()) << out;
        std::string logged = c.logged;
        if (logged.find('@') != std::string::npos)
            logged.replace(logged.find('@'), 1, dir);
        EXPECT_NE(out.find(logged), std::string::npos) << out;
        LuaEnv& env = Board::GetMapEnv();
        // Freed: the map environment holds what the helper and the good map need, not the tables.
        EXPECT_LT(lua_gc(env.GetState(), LUA_GCCOUNT, 0), 1024) << "KiB held";
        EXPECT_FALSE(env.GlobalExists(base + "_00"));
        Board board{g_ActiveLua};
        EXPECT_TRUE(board.LoadMap("a_good"));
        env.Close();
    }
    budget = kept;
}
