// The map editor's model headless: painting with every kind of brush, drag painting, erasing,
// zones, tags, saving into the user's maps folder and loading back, refused names; and the game's
// switches into the editor, its test battle and back.
#include <SDL.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "Utilities/FileHelper.h"
#include "engine/core/Console.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/BoardEditor.h"
#include "game/board/BoardSpace.h"
#include "game/campaign/Game.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"
#include "support/LogCapture.h"

using battle_test::BattleFixture;

namespace {

// The tests set the editor's public fields (brush, owner, hover, mode), call the entry points a
// click or a menu would reach, and read the result back through board(). The battle here is made
// apart from the base fixture's list of battles, so this class has to create and destroy it
// itself.
class BoardEditorTest : public BattleFixture {
protected:
    BoardEditorTest() : BattleFixture(unit_test::Content::Test) {}

    void SetUp() override
    {
        // The base comes first because it loads the test maps and sets the grass tileset, which
        // the board made below may draw on.
        BattleFixture::SetUp();
        battle = std::make_unique<BoardPlayer>(g_ActiveLua);
        editor = std::make_unique<BoardEditor>(*battle);
        Quiet([&] { battle->board->LoadMap("null"); });
        editor->BeginBattle();
        // The list is replaced by two fixed types so that brush numbers are predictable:
        // BRUSH_PAWNS is "PunchMech" at index 0, and BRUSH_PAWNS + 1 is "Scuttler" at index 1.
        editor->pawnTypes = {"PunchMech", "Scuttler"};
    }
    void TearDown() override
    {
        // The editor was constructed on a reference to the battle, so it goes before the battle
        // does. The shared fields belong to no single editor and would carry over into the next
        // test if they were not reset.
        editor.reset();
        battle.reset();
        BoardEditor::ResetSharedFields();
        BattleFixture::TearDown();
    }
    // Runs f while the log is captured and returns what was logged. Expectations inside f still
    // count for the running test, so callers may check results in the lambda or search the
    // returned text.
    template <typename F>
    static std::string Quiet(F f)
    {
        test_support::LogCapture logged;
        f();
        return logged.Take();
    }
    // Looked up at each call instead of being kept, so it stays right if the battle replaces its
    // board.
    Board& board() { return *battle->board; }
    // The special brushes (fire, walls, lava and so on) are offsets that BrushOf turns into brush
    // numbers. Terrain values, BRUSH_PAWNS and BRUSH_MANUAL are assigned to brush directly.
    int Brush(int offset) const { return editor->BrushOf(offset); }

    std::unique_ptr<BoardPlayer> battle;
    std::unique_ptr<BoardEditor> editor;
};

}  // namespace

TEST_F(BoardEditorTest, NewMapIsAnEmptyEightByEightBoard)
{
    EXPECT_EQ(board().GetMapName(), "null");
    EXPECT_EQ(editor->boardWidth, 8);
    EXPECT_EQ(editor->boardHeight, 8);
    EXPECT_TRUE(board().IsValid(Point(7, 7)));
    // Several tests below rely on road being the ground of the fresh map: they take road to mean
    // that a space was cleared or never painted.
    EXPECT_EQ(board().GetTerrain(Point(3, 3)), TERRAIN_ROAD);
}

TEST_F(BoardEditorTest, EachBrushPaintsItsKind)
{
    // The chosen health must reach only the plain building brush: the asset case below expects
    // health 1 although 3 is set here. The custom image is given without an extension, while its
    // check expects "ground_crater.png".
    editor->buildingHP = 3;
    std::strcpy(editor->assetName, "str_tower");
    std::strcpy(editor->customImage, "ground_crater");
    // The check is a plain function pointer, so its lambdas cannot capture anything and get the
    // board and the space as arguments.
    struct Case {
        const char* name;
        int brush;
        Point at;
        bool (*check)(Board&, const Point&);
    };
    // Each case has a space of its own, so no case can pass on what an earlier one painted. The
    // wall painted down from (3, 2) also marks (3, 3) on its upper side, and the next wall case
    // therefore sits at (3, 4), clear of both.
    const Case cases[] = {
        {"mountain", TERRAIN_MOUNTAIN, Point(1, 1), [](Board& b, const Point& p) { return b.GetTerrain(p) == TERRAIN_MOUNTAIN; }},
        {"water", TERRAIN_WATER, Point(1, 2), [](Board& b, const Point& p) { return b.GetTerrain(p) == TERRAIN_WATER; }},
        {"building of the chosen health", TERRAIN_BUILDING, Point(1, 3),
         [](Board& b, const Point& p) { return b.IsBuilding(p) && b.GetSpace(p).health.GetMax() == 3; }},
        {"asset: a unique building of health 1", 8, Point(1, 4),
         [](Board& b, const Point& p) { return b.IsUniqueBuilding(p) && b.GetSpace(p).sUnique == "str_tower" && b.GetSpace(p).health.GetMax() == 1; }},
        {"custom tile on road", Brush(BoardEditor::BRUSH_CUSTOM), Point(2, 1),
         [](Board& b, const Point& p) { return b.GetTerrain(p) == TERRAIN_ROAD && b.GetCustomTile(p) == "ground_crater.png"; }},
        {"fire", Brush(BoardEditor::BRUSH_FIRE), Point(2, 2), [](Board& b, const Point& p) { return b.IsFire(p); }},
        {"smoke", Brush(BoardEditor::BRUSH_SMOKE), Point(2, 3), [](Board& b, const Point& p) { return b.IsSmoke(p); }},
        {"acid", Brush(BoardEditor::BRUSH_ACID), Point(2, 4), [](Board& b, const Point& p) { return b.IsAcid(p); }},
        {"vines", Brush(BoardEditor::BRUSH_VINES), Point(2, 5), [](Board& b, const Point& p) { return b.IsVines(p); }},
        {"lava is water with lava", Brush(BoardEditor::BRUSH_LAVA), Point(3, 1),
         [](Board& b, const Point& p) { return b.GetTerrain(p) == TERRAIN_WATER && b.GetSpace(p).bLava; }},
        {"wall down", Brush(BoardEditor::BRUSH_WALL_DOWN), Point(3, 2),
         [](Board& b, const Point& p) { return b.GetSpace(p).HasWall(DIR_DOWN) && b.GetSpace(Point(p.x, p.y + 1)).HasWall(DIR_UP); }},
        {"wall right", Brush(BoardEditor::BRUSH_WALL_RIGHT), Point(3, 4),
         [](Board& b, const Point& p) { return b.GetSpace(p).HasWall(DIR_RIGHT) && !b.GetSpace(p).HasWall(DIR_DOWN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->brush = c.brush;
        editor->PaintSpace(c.at);
        EXPECT_TRUE(c.check(board(), c.at));
    }
    // The populated brush toggles a building's people.
    editor->brush = TERRAIN_BUILDING;
    editor->PaintSpace(Point(5, 5));
    // The starting state is read, not assumed: the first click must change it and the second must
    // bring it back, whichever way a new building begins.
    bool before = board().IsPowered(Point(5, 5));
    editor->brush = Brush(BoardEditor::BRUSH_POPULATED);
    editor->PaintSpace(Point(5, 5));
    EXPECT_NE(board().IsPowered(Point(5, 5)), before);
    editor->PaintSpace(Point(5, 5));
    EXPECT_EQ(board().IsPowered(Point(5, 5)), before);
}

TEST_F(BoardEditorTest, UnitsArePlacedWithTheOwnerAndSpawnedForTheSpawnOwner)
{
    editor->brush = BoardEditor::BRUSH_PAWNS + 1;  // "Scuttler"
    editor->owner = BoardEditor::OWNER_ENEMY;
    editor->PaintSpace(Point(4, 4));
    Pawn* placed = board().GetPawn(Point(4, 4));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetType(), "Scuttler");
    EXPECT_EQ(placed->GetTeam(), TEAM_ENEMY);

    editor->brush = BoardEditor::BRUSH_PAWNS;  // "PunchMech"
    editor->owner = BoardEditor::OWNER_PLAYER;
    editor->PaintSpace(Point(4, 5));
    ASSERT_NE(board().GetPawn(Point(4, 5)), nullptr);
    EXPECT_EQ(board().GetPawn(Point(4, 5))->GetTeam(), TEAM_PLAYER);

    // Spawn owner with a list entry: the board spawns it (it emerges later), nothing stands there.
    editor->brush = BoardEditor::BRUSH_PAWNS + 1;
    editor->owner = BoardEditor::OWNER_SPAWN;
    // Counted after the two units above were placed. An unchanged total shows that the spawn brush
    // put no unit anywhere on the board, not just that (6, 6) is empty.
    size_t pawnsBefore = board().pawns.size();
    editor->PaintSpace(Point(6, 6));
    EXPECT_EQ(board().GetPawn(Point(6, 6)), nullptr);
    EXPECT_EQ(board().pawns.size(), pawnsBefore);
    EXPECT_TRUE(board().IsSpawning(Point(6, 6)));

    // The manual type is placed directly with team 3, spawn owner included.
    editor->brush = BoardEditor::BRUSH_MANUAL;
    // "Spitter" is not in pawnTypes, so only the typed name can have produced it. The owner is
    // still OWNER_SPAWN from the step before, yet a unit stands there at once, where the list
    // brush only marked the space.
    std::strcpy(editor->manualType, "Spitter");
    editor->PaintSpace(Point(6, 2));
    ASSERT_NE(board().GetPawn(Point(6, 2)), nullptr);
    EXPECT_EQ(board().GetPawn(Point(6, 2))->GetType(), "Spitter");
    EXPECT_EQ(board().GetPawn(Point(6, 2))->GetTeam(), BoardEditor::OWNER_SPAWN);
}

TEST_F(BoardEditorTest, DraggingRepaintsTerrainOnlyAndClicksOffTheBoardChangeNothing)
{
    editor->brush = TERRAIN_FOREST;
    editor->hover = Point(2, 2);
    // The first argument is 1 for a press and 2 for a release; the second is the button, 1 for
    // left and 3 for right. The press itself paints (2, 2), because the hover has already moved on
    // to x = 3 when UpdateModel first runs.
    editor->OnMouseButton(1, 1);
    EXPECT_TRUE(editor->bMouseDown);
    for (int x = 3; x <= 5; ++x) {
        editor->hover = Point(x, 2);
        editor->UpdateModel();
    }
    for (int x = 2; x <= 5; ++x)
        EXPECT_EQ(board().GetTerrain(Point(x, 2)), TERRAIN_FOREST) << x;
    // Off the board the drag paints nothing (and nothing breaks).
    editor->hover = Point(-1, -1);
    editor->UpdateModel();
    editor->OnMouseButton(2, 1);
    EXPECT_FALSE(editor->bMouseDown);

    // A unit brush is painted once per click, not along the drag.
    editor->brush = BoardEditor::BRUSH_PAWNS + 1;
    editor->owner = BoardEditor::OWNER_ENEMY;
    editor->hover = Point(1, 6);
    editor->OnMouseButton(1, 1);
    editor->hover = Point(2, 6);
    // The button is still held over (2, 6) here, so a brush that painted along the drag would
    // leave a second unit there.
    editor->UpdateModel();
    editor->OnMouseButton(2, 1);
    EXPECT_NE(board().GetPawn(Point(1, 6)), nullptr);
    EXPECT_EQ(board().GetPawn(Point(2, 6)), nullptr);

    // A press off the board: no paint, no drag.
    editor->brush = TERRAIN_MOUNTAIN;
    editor->hover = Point(-1, -1);
    editor->OnMouseButton(1, 1);
    EXPECT_FALSE(editor->bMouseDown);
    // These calls bypass the mouse handling, so PaintSpace and EraseSpace must themselves ignore
    // points outside 0 to 7. The corner (0, 0) is checked in case a bad point were clamped onto
    // the board.
    editor->PaintSpace(Point(9, 9));
    editor->EraseSpace(Point(-3, 0));
    EXPECT_EQ(board().GetTerrain(Point(0, 0)), TERRAIN_ROAD);
}

TEST_F(BoardEditorTest, RightClickClearsOrTakesTheSpaceOutOfTheSelectedZone)
{
    editor->brush = TERRAIN_MOUNTAIN;
    editor->PaintSpace(Point(3, 3));
    editor->hover = Point(3, 3);
    // The mountain brush is still selected: the right button clears the space whatever object
    // brush is chosen.
    editor->OnMouseButton(1, 3);
    EXPECT_TRUE(editor->bRightDown);
    EXPECT_EQ(board().GetTerrain(Point(3, 3)), TERRAIN_ROAD);
    // Held and moved, the right button clears every space passed over.
    editor->brush = TERRAIN_MOUNTAIN;
    editor->PaintSpace(Point(4, 3));
    editor->hover = Point(4, 3);
    // bRightDown is still set from the press at (3, 3), so moving the hover and updating is enough
    // to clear (4, 3) without a new press.
    editor->UpdateModel();
    EXPECT_EQ(board().GetTerrain(Point(4, 3)), TERRAIN_ROAD);
    editor->OnMouseButton(2, 3);
    EXPECT_FALSE(editor->bRightDown);

    // With a zone selected the right button only takes the space out of the zone.
    editor->brush = TERRAIN_MOUNTAIN;
    editor->PaintSpace(Point(5, 5));
    ASSERT_TRUE(editor->AddZone("target"));
    // AddZone has selected the new zone's brush, so this second paint adds the space to "target"
    // and leaves the mountain from the first paint in place.
    editor->PaintSpace(Point(5, 5));
    EXPECT_EQ(board().GetZone("target"), PointList{Point(5, 5)});
    editor->hover = Point(5, 5);
    editor->OnMouseButton(1, 3);
    // No drag begins in this case, so moving on with the button held must not clear the terrain of
    // the spaces passed over.
    EXPECT_FALSE(editor->bRightDown);
    EXPECT_TRUE(board().GetZone("target").empty());
    EXPECT_EQ(board().GetTerrain(Point(5, 5)), TERRAIN_MOUNTAIN);
}

TEST_F(BoardEditorTest, ZonesAreCreatedSelectedRenamedAndDeleted)
{
    ASSERT_TRUE(editor->AddZone("first"));
    ASSERT_TRUE(editor->AddZone("second"));
    EXPECT_FALSE(editor->AddZone("first"));
    EXPECT_FALSE(editor->AddZone(""));
    EXPECT_EQ(editor->mode, BoardEditor::MODE_ZONES);
    // Indices count from 0 and a new zone becomes the selected one, so "second" is 1. The two
    // refused names must not move the selection, not even the duplicate of "first" at index 0.
    EXPECT_EQ(editor->SelectedZone(), 1);
    EXPECT_EQ(editor->brush, editor->ZoneBrush(1));
    editor->PaintSpace(Point(1, 1));
    editor->PaintSpace(Point(2, 1));
    // Zones are painted into, the terrain is left alone.
    EXPECT_EQ(board().GetZone("second").size(), 2u);
    EXPECT_EQ(board().GetTerrain(Point(1, 1)), TERRAIN_ROAD);
    // Renaming must keep both the painted spaces and the zone's place in the list: the two spaces
    // are found under the new name, which still comes after "first".
    editor->RenameSelectedZone("renamed");
    EXPECT_EQ(board().GetZone("renamed").size(), 2u);
    EXPECT_EQ(board().GetZoneNames(), (std::vector<std::string>{"first", "renamed"}));
    editor->DeleteSelectedZone();
    EXPECT_EQ(editor->brush, BoardEditor::BRUSH_NONE);
    EXPECT_EQ(board().GetZoneNames(), std::vector<std::string>{"first"});
    // Without a zone brush a click in zones mode changes nothing.
    editor->PaintSpace(Point(3, 3));
    EXPECT_TRUE(board().GetZone("first").empty());
    // The zone colours: seven, then again from the first.
    EXPECT_STREQ(BoardEditor::ZoneColourName(0), "(Yellow)");
    EXPECT_STREQ(BoardEditor::ZoneColourName(6), "(White)");
    EXPECT_STREQ(BoardEditor::ZoneColourName(7), "(Yellow)");
}

TEST_F(BoardEditorTest, TagsAreAddedOnceAndRemoved)
{
    editor->AddMapTag("coast");
    editor->AddMapTag("coast");
    editor->AddMapTag("");
    editor->AddMapTag("night");
    // Four calls leave two tags in the order they were added, since the repeated and the empty one
    // are ignored.
    EXPECT_EQ(board().GetTags(), (std::vector<std::string>{"coast", "night"}));
    editor->RemoveMapTag("coast");
    EXPECT_EQ(board().GetTags(), std::vector<std::string>{"night"});
}

TEST_F(BoardEditorTest, SavedMapGoesToTheUserMapsFolderAndLoadsBack)
{
    editor->brush = TERRAIN_MOUNTAIN;
    editor->PaintSpace(Point(2, 3));
    editor->brush = TERRAIN_BUILDING;
    editor->PaintSpace(Point(4, 4));
    editor->AddZone("deployment");
    // AddZone switched the editor to zones mode, so this puts (1, 1) into "deployment" instead of
    // building on it. For the same reason the mode is set back to objects by hand before the
    // forest is painted further down.
    editor->PaintSpace(Point(1, 1));
    editor->AddMapTag("edited");
    ASSERT_TRUE(editor->SaveMap("my_island_map"));
    EXPECT_EQ(board().GetMapName(), "my_island_map");
    EXPECT_EQ(editor->message, "");

    std::string userPath = Board::GetUserMapFolder() + "my_island_map.map";
    EXPECT_NE(test_support::ReadWholeFile(userPath).find("my_island_map = {"), std::string::npos);
    EXPECT_FALSE(FileExists(GetWorkingDir() + "maps/my_island_map.map", true));
    EXPECT_EQ(Board::FindMapFile("my_island_map"), userPath);
    // Search finds it among the maps of the run.
    EXPECT_EQ(editor->SearchMaps("island"), std::vector<std::string>{"my_island_map"});
    EXPECT_EQ(editor->SearchMaps("orch"), std::vector<std::string>{"orchard_1"});

    // Another map in between, then the saved one again.
    ASSERT_TRUE(Quiet([&] { editor->LoadMapNamed("quarry_2"); }).find("Error") == std::string::npos);
    // With another map on the board, the checks after the next load can only pass on what was
    // saved, not on what was still there from painting.
    EXPECT_EQ(board().GetMapName(), "quarry_2");
    Quiet([&] { EXPECT_TRUE(editor->LoadMapNamed("my_island_map")); });
    EXPECT_EQ(board().GetTerrain(Point(2, 3)), TERRAIN_MOUNTAIN);
    EXPECT_TRUE(board().IsBuilding(Point(4, 4)));
    EXPECT_EQ(board().GetZone("deployment"), PointList{Point(1, 1)});
    EXPECT_EQ(board().GetTags(), std::vector<std::string>{"edited"});

    // "Save" keeps the current name; the map is read back from the user folder after a restart.
    editor->brush = TERRAIN_FOREST;
    editor->mode = BoardEditor::MODE_OBJECTS;
    editor->PaintSpace(Point(6, 6));
    // An empty name falls back to the board's current map name, here "my_island_map", so the
    // forest goes into the file saved before.
    ASSERT_TRUE(editor->SaveMap(""));
    // Closing the map environment drops the maps read so far, and both folders are then read anew.
    // The fresh board can therefore know of the forest only through the file on disk.
    Quiet([] {
        Board::GetMapEnv().Close();
        Board::LoadMapsFrom(test_support::TestGameDir() + "maps/");
        Board::AddMapsFrom(Board::GetUserMapFolder());
    });
    Board fresh{g_ActiveLua};
    Quiet([&] { EXPECT_TRUE(fresh.LoadMap("my_island_map")); });
    EXPECT_EQ(fresh.GetTerrain(Point(6, 6)), TERRAIN_FOREST);
}

TEST_F(BoardEditorTest, MapNamesThatAreNoIdentifiersAreRefusedOnScreen)
{
    // A saved map is written as an assignment, "name = {", so its name must be usable as a Lua
    // identifier. The list covers a leading digit, path characters, a space, a dot, the keyword
    // "end", an overlong name and letters outside ASCII.
    const std::string names[] = {"", "1st_map", "../escape", "a b", "map.v2", "end", "AddMap",
                                 "SearchMaps", "null", std::string(300, 'a'), "caf\xc3\xa9"};
    // Without this the empty name would stand for the board's current map name and would not be
    // tested as a name of its own.
    board().mapName = "";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Cleared in each round so that the error of the previous name cannot satisfy the check
        // for this one.
        editor->message.clear();
        std::string out = Quiet([&] { EXPECT_FALSE(editor->SaveMap(name)); });
        EXPECT_NE(editor->message.find("ERROR"), std::string::npos);
        EXPECT_NE(out.find("refused map name"), std::string::npos) << out;
    }
    // The refusal must come before anything is written. From a maps folder under the working
    // folder, "../escape" would resolve to escape.map beside it, so that place is looked at too.
    EXPECT_TRUE(ListFolder(Board::GetUserMapFolder(), true).empty());
    EXPECT_FALSE(FileExists(GetWorkingDir() + "escape.map", true));
}

TEST_F(BoardEditorTest, UnknownMapIsNotFoundAndTheCurrentMapStays)
{
    editor->brush = TERRAIN_MOUNTAIN;
    // The mountain marks the board as edited: it would be gone if a failed load had cleared the
    // board before finding out that there is no such map.
    editor->PaintSpace(Point(2, 2));
    for (const char* name : {"no_such_map", "../maps/orchard_1", ""}) {
        SCOPED_TRACE(name);
        editor->message.clear();
        EXPECT_FALSE(editor->LoadMapNamed(name));
        EXPECT_EQ(editor->message, "ERROR: Map Not Found");
        EXPECT_EQ(board().GetMapName(), "null");
        EXPECT_EQ(board().GetTerrain(Point(2, 2)), TERRAIN_MOUNTAIN);
    }
}

TEST_F(BoardEditorTest, MapFilesInTheUserFolderAreReadAsDataNeverRun)
{
    // A map file that tries to run code: it is read as data, so the code never runs.
    std::string canary = test_support::Home() + "/canary.txt";
    ASSERT_TRUE(test_support::WriteWholeFile(canary, "alive"));
    // No map has been saved in this test, so the folder may not exist yet. The result is ignored
    // because an existing folder serves just as well, and the write below is asserted.
    mkdir(Board::GetUserMapFolder().c_str(), 0755);
    ASSERT_TRUE(test_support::WriteWholeFile(Board::GetUserMapFolder() + "hostile.map",
                              "os.remove(\"" + canary + "\")\nhostile = {[\"version\"] = 7, [\"dimensions\"] = Point(8, 8)}\n"));
    // Whether the map loads is left open on purpose; the test asks only that the file named in
    // os.remove is still there with its text.
    std::string out = Quiet([&] { editor->LoadMapNamed("hostile"); });
    EXPECT_EQ(test_support::ReadWholeFile(canary), "alive") << out;
}

TEST_F(BoardEditorTest, AfterTheFirstPartOfAMissionTheEditorWorksOnTheSecondPartsBoard)
{
    // The battle throws its first board away for the second part: the editor must follow it.
    BoardPlayer& test = NewBattle("Mission_Crossing");
    // This editor works on a battle from the fixture's list, not on the fixture's own pair. Being
    // a local, it is gone before TearDown clears that list.
    BoardEditor onTest(test);
    ASSERT_EQ(onTest.GetBoard(), test.board.get());
    ASSERT_EQ(onTest.GetBoard()->GetMapName(), "quarry_2");
    Deploy(test);
    // The condition also plays: RunUntil calls it before each frame, and it ends the player's turn
    // whenever one is open. It holds once the battle has reported "CreateNextPhase", and the
    // assertion fails if the frame limit runs out first.
    ASSERT_TRUE(RunUntil(test, [&] {
        if (test.iState == PHASE_PLAYER && !test.IsBannerShowing())
            test.EndTurnPressed();
        return Count(test, "CreateNextPhase") == 1;
    }));

    EXPECT_EQ(onTest.GetBoard(), test.board.get());
    EXPECT_EQ(onTest.GetBoard()->GetMapName(), "floes_3");
    // What the editor paints lands on the board the battle plays on.
    Point space(-1, -1);
    // Walks the 64 spaces row by row, so i = 10 gives (2, 1), and stops at the first road space
    // without a unit. If there is none, space stays (-1, -1) and the IsValid assertion ends the
    // test.
    for (int i = 0; i < 64 && space.x < 0; ++i) {
        const Point p(i % 8, i / 8);
        if (!test.board->GetPawn(p) && test.board->GetSpace(p).GetTerrain() == TERRAIN_ROAD)
            space = p;
    }
    ASSERT_TRUE(test.board->IsValid(space));
    // BeginBattle is not called on this editor, so the mode, the unit list, the brush and the
    // owner are all set by hand.
    onTest.mode = BoardEditor::MODE_OBJECTS;
    onTest.pawnTypes = {"PunchMech", "Scuttler"};
    onTest.brush = BoardEditor::BRUSH_PAWNS + 1;
    onTest.owner = BoardEditor::OWNER_ENEMY;
    onTest.PaintSpace(space);
    ASSERT_NE(test.board->GetPawn(space), nullptr);
    EXPECT_EQ(test.board->GetPawn(space)->GetType(), "Scuttler");
}

// ---------------------------------------------------------------- the game's editor mode

namespace {

// Runs a whole Game, whose editor and test battle take turns as the active board. Tests reach it
// through console commands or by calling its handlers directly, then let Update carry out what was
// asked.
class GameEditorTest : public BattleFixture {
protected:
    void TearDown() override
    {
        // Shutdown comes before the base's TearDown, which clears the recorders that a test battle
        // may still be reporting to. The console and the editor's shared fields are static and
        // would otherwise leak into the next test.
        game.Shutdown();
        Console::Reset();
        BoardEditor::ResetSharedFields();
        BattleFixture::TearDown();
    }
    void Command(const std::string& line)
    {
        // Toggle would close a console left open by an earlier command, so it is called only when
        // the console is closed.
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        game.Update();
    }
    Game game;
};

}  // namespace

TEST_F(GameEditorTest, MapeditNeedsTheDebugSettingAndTogglesBack)
{
    SetSetting("debug", 0);
    Command("mapedit");
    EXPECT_EQ(game.mode, Game::MODE_MENU);
    SetSetting("debug", 1);
    test_support::LogCapture logged;
    Command("mapedit");
    std::string out = logged.Take();
    EXPECT_EQ(game.mode, Game::MODE_EDITOR);
    EXPECT_NE(out.find("Map editor opened"), std::string::npos);
    ASSERT_NE(game.boardEditor, nullptr);
    ASSERT_NE(game.testBoard, nullptr);
    EXPECT_EQ(game.editorBoard, game.boardEditor.get());
    // The editor and the test battle share one board, which is why units painted in the editor are
    // on the map when the test battle starts.
    EXPECT_EQ(game.boardEditor->GetBoard(), game.testBoard->board.get());
    EXPECT_TRUE(game.testBoard->bEditorTest);
    Command("mapedit");
    EXPECT_EQ(game.mode, Game::MODE_MENU);
    SetSetting("debug", 0);
}

// The editor is made anew at each opening; the zones hidden, the zone names being typed and the
// random fill's density are every editor's and stay as they were left.
TEST_F(GameEditorTest, HiddenZonesTypedNamesAndTheDensityOutlastTheEditor)
{
    game.ToggleMapEditor();
    ASSERT_TRUE(game.boardEditor);
    BoardEditor* first = game.boardEditor.get();
    EXPECT_EQ(first->randomDensity, 7);
    first->hideZones[2] = true;
    std::snprintf(first->newZoneName, sizeof first->newZoneName, "%s", "west");
    std::snprintf(first->renameText, sizeof first->renameText, "%s", "east");
    first->randomDensity = 30;
    // The first toggle closes the editor and the second opens a new one, so the pointer first must
    // not be used from here on.
    game.ToggleMapEditor();
    game.ToggleMapEditor();
    ASSERT_TRUE(game.boardEditor);
    const BoardEditor& second = *game.boardEditor;
    EXPECT_TRUE(second.hideZones[2]);
    EXPECT_FALSE(second.hideZones[1]);
    EXPECT_STREQ(second.newZoneName, "west");
    EXPECT_STREQ(second.renameText, "east");
    EXPECT_EQ(second.randomDensity, 30);
}

TEST_F(GameEditorTest, PlayStartsTheTestBattleOnTheEditedMapAndLeavingReturns)
{
    // Set to something other than the menu, so that the end of the test can tell a return to the
    // previous mode from a fall back to the default one.
    game.mode = Game::MODE_CAMPAIGN;
    game.ToggleMapEditor();
    EXPECT_EQ(game.previousMode, Game::MODE_CAMPAIGN);
    BoardEditor& editor = *game.boardEditor;
    test_support::LogCapture logged;
    ASSERT_TRUE(editor.LoadMapNamed("orchard_1"));
    editor.pawnTypes = {"PunchMech", "Scuttler"};
    editor.brush = BoardEditor::BRUSH_PAWNS;
    editor.owner = BoardEditor::OWNER_PLAYER;
    editor.PaintSpace(Point(2, 3));
    editor.brush = BoardEditor::BRUSH_PAWNS + 1;
    editor.owner = BoardEditor::OWNER_ENEMY;
    editor.PaintSpace(Point(6, 4));
    editor.bAutomated = true;
    editor.Play();
    game.Update();
    std::string out = logged.Take();
    EXPECT_NE(out.find("Map editor: test battle started on orchard_1"), std::string::npos) << out;

    BoardPlayer& test = *game.testBoard;
    // Recording starts only after the battle has begun, so the turns counted below are those from
    // here on. The recorder belongs to the base fixture and outlives the game.
    Record(test);
    EXPECT_EQ(game.editorBoard, &test);
    // No set-up or deployment: straight into the turns (automated: the player's turn passes).
    EXPECT_EQ(test.iState, PHASE_END_TURN);
    EXPECT_TRUE(test.bAutoTurns);
    EXPECT_TRUE(test.ai.aiAutoTurns);
    EXPECT_TRUE(test.board->automatedMode);
    EXPECT_EQ(test.board->GetPawn(Point(2, 3))->GetType(), "PunchMech");
    // The battle controller runs it: automated turns go from enemy turn to enemy turn by
    // themselves, the script hooks called on the way, without a script error.
    logged.Take();
    // Stops at the second "BaseNextTurn" or after 600 updates, so a battle that hangs fails the
    // next check instead of running forever.
    for (int i = 0; i < 600 && Count(test, "BaseNextTurn") < 2; ++i)
        game.Update();
    out = logged.Take();
    EXPECT_GE(Count(test, "BaseNextTurn"), 2);
    // Searching for "rror" catches both "Error" and "error".
    EXPECT_EQ(out.find("rror"), std::string::npos) << out;

    // Leaving the test (its exit) goes back to editing the same board.
    test.SetPhase(PHASE_LEFT);
    game.Update();
    EXPECT_EQ(game.editorBoard, game.boardEditor.get());
    EXPECT_EQ(game.boardEditor->GetBoard()->GetMapName(), "orchard_1");
    // And again into the test: the phase machine starts over in the player's turn.
    game.boardEditor->bAutomated = false;
    game.boardEditor->Play();
    game.Update();
    EXPECT_EQ(game.editorBoard, game.testBoard.get());
    // The same call led to PHASE_END_TURN with bAutomated set. Without it the player keeps the
    // turn, and the automatic flag of the first run must be gone.
    EXPECT_EQ(game.testBoard->iState, PHASE_PLAYER);
    EXPECT_FALSE(game.testBoard->bAutoTurns);

    // Escape opens the escape menu with the editor's buttons: the first choice goes back from
    // the test to the editor, the second out of the editor.
    game.gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
    game.KeyDown(1, SDLK_ESCAPE);
    game.KeyDown(2, SDLK_ESCAPE);
    ASSERT_TRUE(game.gameMenu->open);
    EXPECT_EQ(game.gameMenu->buttonList.size(), 2u);
    // The choice is set directly in place of a click on the button; the next Update acts on it and
    // closes the menu.
    game.gameMenu->action = GameMenu::ACTION_EXIT_EDITMODE;
    game.Update();
    EXPECT_FALSE(game.gameMenu->open);
    EXPECT_EQ(game.editorBoard, game.boardEditor.get());
    game.KeyDown(1, SDLK_ESCAPE);
    game.KeyDown(2, SDLK_ESCAPE);
    game.gameMenu->action = GameMenu::ACTION_EXIT_EDITOR;
    game.Update();
    EXPECT_EQ(game.mode, Game::MODE_CAMPAIGN);
    EXPECT_FALSE(game.quitRequested);
}

// "Hologram" dresses the editor's board in the hologram tiles while the test battle it starts is a
// grass battle: a lava set chosen before leaves no cave border and no final look behind.
TEST_F(GameEditorTest, HologramTilesLeaveTheTestBattleAGrassBattle)
{
    game.ToggleMapEditor();
    BoardEditor& editor = *game.boardEditor;
    test_support::LogCapture logged;
    ASSERT_TRUE(editor.LoadMapNamed("orchard_1"));
    // The fixture starts on grass, so without going through lava first the later check for "grass"
    // would pass even if choosing the hologram tiles never touched the name.
    editor.tileset = 2;
    editor.LoadChosenTileset();
    EXPECT_EQ(GetTilesetName(), "lava");
    EXPECT_EQ(GetCurrentTileset(), "tiles_lava");
    editor.tileset = 5;
    editor.LoadChosenTileset();
    // The tileset's name and the tiles loaded are two separate values: the name decides what
    // battle is played, the tiles how the editor's board looks. Here they differ on purpose.
    EXPECT_EQ(GetTilesetName(), "grass");
    EXPECT_EQ(GetCurrentTileset(), "tiles_hologram") << "the grass tiles were loaded over the hologram ones";
    editor.Play();
    game.Update();
    logged.Take();
    BoardPlayer& test = *game.testBoard;
    ASSERT_EQ(game.editorBoard, &test);
    test.LoadCustomTiles();
    EXPECT_EQ(test.sCustomTile, "tiles_grass");
    EXPECT_FALSE(test.objectives.finalLook);
}

TEST_F(GameEditorTest, TheEscapeMenusBackToEditingWordActsOnlyInTheTestBattle)
{
    game.gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
    game.ToggleMapEditor();
    ASSERT_EQ(game.editorBoard, game.boardEditor.get());
    // In the editor itself the word changes nothing (it used to start the test battle).
    game.RunGameMenuAction(GameMenu::ACTION_EXIT_EDITMODE);
    EXPECT_EQ(game.editorBoard, game.boardEditor.get());
    game.ToggleEditorTest();
    ASSERT_EQ(game.editorBoard, game.testBoard.get());
    game.RunGameMenuAction(GameMenu::ACTION_EXIT_EDITMODE);
    EXPECT_EQ(game.editorBoard, game.boardEditor.get());
}

TEST_F(GameEditorTest, TheStartButtonOpensTheEscapeMenuOverTheEditor)
{
    game.gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
    game.ToggleMapEditor();
    game.ControllerButton(1, 6);
    EXPECT_TRUE(game.gameMenu->open);
    EXPECT_TRUE(game.gameMenu->editorMode);
}

TEST_F(GameEditorTest, ShuttingDownDeletesEveryUnit)
{
    // These units are put on no board, so Shutdown has to empty the factory itself and cannot rely
    // on boards removing their units. TearDown calls Shutdown again, so a second call must do no
    // harm.
    GetPawnFactory().CreatePawn("PunchMech");
    GetPawnFactory().CreatePawn("Scuttler");
    ASSERT_FALSE(GetPawnFactory().GetPawns().empty());
    game.Shutdown();
    EXPECT_TRUE(GetPawnFactory().GetPawns().empty());
}
