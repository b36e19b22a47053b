// A run on the sample content, headless: started, an island entered, a battle launched from a
// region, the run saved and loaded back; the run-save files' fallbacks over damaged, empty and
// missing files; hostile texts and hostile save files.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Utilities/DrawRecorder.h"
#include "Utilities/FileHelper.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Console.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "game/battle/BattleTestSupport.h"
#include "game/campaign/Game.h"
#include "game/hangar/UnlockWindow.h"
#include "support/LogCapture.h"
#include "support/RegionNames.h"
#include "game/campaign/GameMap.h"
#include "game/hud/GridFeedback.h"
#include "game/campaign/IncidentRegion.h"
#include "game/events/VictoryScreen.h"
#include "game/board/VoiceEvents.h"
#include "game/hud/TipWindow.h"
#include "game/menus/GameMenu.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/Squad.h"
#include "game/view/TipImage.h"
#include "support/LogCapture.h"

namespace {

class RunSaveTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        GetSaveGameCache().Reset();
        const std::string user = GetUserFolder(false);
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Runner", false));
        // The first island's training-battle offer would hold the map until it is answered.
        MarkTutorialSeen("Tutorial_Combat");
        QuestTracker::Reset();
        game = std::make_unique<Game>();
    }
    void TearDown() override
    {
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        BattleFixture::TearDown();
    }

    // The run abandoned from the escape menu, and the frames it takes to end.
    void AbandonRun()
    {
        if (!game->gameMenu)
            game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
        game->RunGameMenuAction(GameMenu::ACTION_ABANDON);
        for (int i = 0; i < 5 && game->mode == Game::MODE_CAMPAIGN; ++i)
            GameFrame();
    }

    // A new run with the sample's first squad.
    void StartRun()
    {
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
    }

    void EnterIsland(int i)
    {
        game->map->ChooseIsland(i);
        ASSERT_FALSE(game->map->worldView);
    }

    // The first region with a mission, opened and deployed; the battle runs once the zoom ended.
    void LaunchBattle()
    {
        GameMap& map = *game->map;
        int r = 0;
        while (r < GameMap::kRegionCount && map.regions[r]->GetState() != IncidentRegion::STATE_MISSION)
            ++r;
        ASSERT_LT(r, GameMap::kRegionCount);
        // The office greets the squad on an entered island, and a new profile's training offer
        // follows; a mission window opens only once they are dismissed, as a player would.
        for (int i = 0; i < 40 && (map.islandEntered || map.squad.IsWindowOpen() || map.squad.offerCombatTutorial);
             ++i) {
            if (map.squad.office.IsOpen())
                map.squad.office.Close();
            if (map.squad.tutorialOffer.open && map.squad.tutorialOffer.chosen == -1)
                map.squad.tutorialOffer.chosen = 1;
            GameFrame();
        }
        ASSERT_TRUE(map.OpenRegion(r));
        map.GetRegion(r)->Deploy();
        for (int i = 0; i < 200 && !map.GetActiveBattle(); ++i)
            GameFrame();
        ASSERT_TRUE(map.GetActiveBattle());
        launchedRegion = r;
    }

    void Command(const std::string& line)
    {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        game->Update();
    }

    void GameFrame()
    {
        UpdateGameEvents();
        game->Update();
    }

    // Quit from the escape menu, then a new start of the program on the same profile, and the
    // title's "Continue".
    // With closeWindow the window is closed instead: the run keeps its last save, nothing is
    // saved at the quit.
    void QuitAndContinue(bool closeWindow = false)
    {
        if (closeWindow) {
            RequestSave();
            FinishSavesBeforeExit();
        } else {
            if (!game->gameMenu)
                game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
            game->RunGameMenuAction(GameMenu::ACTION_QUIT);
            ASSERT_TRUE(game->IsQuitRequested());
        }
        WaitForSaveThread();
        const std::string id = GetCurrentProfileId();
        game.reset();
        ResetProfiles();
        LoadProfileFolder(id);
        SetCurrentProfile(id);
        ASSERT_EQ(GetCurrentProfileId(), id);
        game = std::make_unique<Game>();
        game->RunTitleAction(0);
        ASSERT_TRUE(game->map);
        ASSERT_EQ(game->mode, Game::MODE_CAMPAIGN);
    }

    // Each region's mission, by its script object and the kind that object is ("-" for none).
    std::vector<std::string> OfferedMissions()
    {
        std::vector<std::string> missions;
        for (const auto& region : game->map->regions)
            missions.push_back(region->GetState() == IncidentRegion::STATE_MISSION
                                   ? region->GetMission() + " " + CallLuaMethod<std::string>(g_ActiveLua, region->GetMission(), "GetID")
                                   : "-");
        return missions;
    }

    std::string Path(const std::string& file) { return GetProfileFolder() + file; }
    std::string Text() { return game->map->SaveGameData(false); }

    std::unique_ptr<Game> game;
    int launchedRegion = -1;
};

TEST_F(RunSaveTest, SaveLoadSaveGivesIdenticalTextOnEveryView)
{
    // Each stage builds on the one before: world view, island view, then a battle in its
    // deployment.
    StartRun();
    for (int stage = 0; stage < 3; ++stage) {
        if (stage == 1)
            EnterIsland(0);
        if (stage == 2) {
            LaunchBattle();
            // Deployed and in the first player turn, where the battle asks for a save.
            BoardPlayer& b = *game->map->GetActiveBattle();
            Deploy(b);
            ASSERT_TRUE(ReachPlayerTurn(b));
        }
        const std::string first = Text();
        game->SaveGame("saveData.lua", false);
        GameMap* before = game->map.get();
        ASSERT_TRUE(game->LoadGame("saveData.lua")) << stage;
        EXPECT_NE(game->map.get(), before);
        EXPECT_EQ(Text(), first) << "stage " << stage;
        EXPECT_EQ(game->mode, Game::MODE_CAMPAIGN);
    }
    // The battle came back as the running one, with the squad on its board.
    ASSERT_TRUE(game->map->GetActiveBattle());
    EXPECT_EQ(game->map->battleRegion, launchedRegion);
    EXPECT_EQ(GetCurrentSquad().mechs.size(), 3u);
}

// The weapon pictures hovered in a battle keep their units through the campaign's sweep of unused
// units (a Continue, a turn reset, a battle's end), so the pictures stay whole and nothing of them
// is freed under the cache; the enemy that was the scripts' current unit is gone after the load,
// and hovering a picture then raises no script error. At the end the campaign goes as at quit:
// the pictures first, then the units.
TEST_F(RunSaveTest, WeaponPicturesKeepTheirUnitsThroughALoadAndGoFirstAtQuit)
{
    StartRun();
    EnterIsland(0);
    LaunchBattle();
    BoardPlayer& b = *game->map->GetActiveBattle();
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    const std::vector<std::string> weapons = {"Prime_Ramfist", "Ranged_Railbolt", "Science_Lobber", "Skill_Repair"};
    std::vector<TipImage*> pictures;
    std::vector<PawnRef> units;
    for (const std::string& id : weapons) {
        TipImage* image = GetTipImage(g_ActiveLua, id);
        image->Draw(0, 0);
        pictures.push_back(image);
        for (const TipImage::PlacedUnit& u : image->units)
            units.push_back(u.pawn->GetRef());
    }
    ASSERT_FALSE(units.empty());
    Pawn* enemy = nullptr;
    for (Pawn* p : b.board->pawns)
        if (p->GetTeam() == TEAM_ENEMY)
            enemy = p;
    ASSERT_NE(enemy, nullptr);
    PawnRef enemyRef = enemy->GetRef();
    g_ActiveLua.CallFunction<void>("SetPawn", enemy);

    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(enemyRef.Get(), nullptr);
    for (const PawnRef& r : units)
        EXPECT_NE(r.Get(), nullptr) << "unit " << r.GetId() << " of a cached picture was deleted under it";
    g_ActiveLua.ClearLastError();
    for (size_t i = 0; i < weapons.size(); ++i) {
        EXPECT_EQ(GetTipImage(g_ActiveLua, weapons[i]), pictures[i]) << weapons[i];
        GetTipImage(g_ActiveLua, weapons[i])->Draw(0, 0);
    }
    StepShownTipImages();
    EXPECT_EQ(g_ActiveLua.GetLastError(), "");

    game->Shutdown();
    for (const PawnRef& r : units)
        EXPECT_EQ(r.Get(), nullptr);
    EXPECT_TRUE(GetPawnFactory().GetPawns().empty());
}

TEST_F(RunSaveTest, AnIslandIsPlayedThroughTheTowerAndSecured)
{
    StartRun();
    GameMap& map = *game->map;
    EXPECT_TRUE(map.worldView);
    EXPECT_TRUE(map.IsIslandSelectable(0));
    EXPECT_FALSE(map.IsIslandSelectable(1));
    EnterIsland(0);
    // The tower starts secured and its neighbours offer missions at once.
    EXPECT_EQ(map.regions[map.towerRegion]->GetState(), IncidentRegion::STATE_SECURED);
    for (int n : map.GetRegionNeighbours(map.towerRegion))
        EXPECT_EQ(map.regions[n]->GetState(), IncidentRegion::STATE_MISSION) << n;
    EXPECT_EQ(QuestTracker::GetId(), QuestTracker::QUEST_ISLAND);
    // Four battles: each won region secures itself and reveals its neighbours.
    for (int battle = 0; battle < 4; ++battle) {
        int r = 0;
        while (map.regions[r]->GetState() != IncidentRegion::STATE_MISSION)
            ++r;
        map.battleRegion = r;
        map.OnMissionResult(true, {});
        map.AdvanceTurn();
        EXPECT_EQ(map.regions[r]->GetState(), IncidentRegion::STATE_SECURED);
    }
    EXPECT_EQ(map.turn, 4);
    map.StartTowerMission();
    EXPECT_EQ(map.regions[map.towerRegion]->GetState(), IncidentRegion::STATE_MISSION);
    EXPECT_TRUE(map.regions[map.towerRegion]->pinged) << "the tower's region rings once";
    EXPECT_EQ(map.regions[map.towerRegion]->GetMission(), "Mission8");
    for (int r = 0; r < GameMap::kRegionCount; ++r) {
        if (r != map.towerRegion) {
            EXPECT_NE(map.regions[r]->GetState(), IncidentRegion::STATE_FREE) << r;
        }
    }
    map.battleRegion = map.towerRegion;
    map.OnMissionResult(true, {});
    map.AdvanceTurn();
    EXPECT_TRUE(map.islands[0].secured);
    map.SecureIsland();
    EXPECT_TRUE(map.worldView);
    EXPECT_EQ(map.sector, 1);
    EXPECT_EQ(map.island, -1);
    EXPECT_EQ(GetProfile("")->unlocked_island, 1);
    EXPECT_TRUE(map.IsIslandSelectable(1));
    // The world-view save keeps the secured island.
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_TRUE(game->map->islands[0].secured);
    EXPECT_EQ(game->map->sector, 1);
    // The unlock notice belongs to this run: leaving it to the title takes the notice along, so a
    // later run does not open under it.
    EXPECT_TRUE(GetUnlockWindow().open);
    game->LeaveRunToTitle();
    EXPECT_FALSE(GetUnlockWindow().open);
}

TEST_F(RunSaveTest, LoadingFallsBackOverDamagedEmptyAndMissingFiles)
{
    StartRun();
    EnterIsland(0);
    const std::string good = Text();
    const std::string damaged = "GameData = { [\"networkMax\"] = 7, ";
    // Lacks the grid maximum: a damaged run, not an empty one.
    const std::string noGrid = "GameData = {} RegionData = {} SquadData = {}";
    struct Case {
        const char* name;
        const char* main;    // nullptr: no file
        const char* backup;  // nullptr: no file
        const char* undo;    // nullptr: no file
        bool loads;
        bool mainKeptAsCorrupted;
    };
    const char* kGood = "good";
    const Case cases[] = {
        {"damaged main, good backup", damaged.c_str(), kGood, nullptr, true, true},
        {"empty main, no backup, good undo point", "", nullptr, kGood, true, true},
        {"no main files, good undo point", nullptr, nullptr, kGood, true, false},
        {"main without a grid, good backup", noGrid.c_str(), kGood, nullptr, true, true},
        {"everything damaged", damaged.c_str(), damaged.c_str(), damaged.c_str(), false, true},
        {"nothing at all", nullptr, nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        for (const char* name : {"saveData.lua", "saveData.lua.backup", "undoSave.lua", "saveData.lua.corrupted",
                                 "saveData.lua.old"})
            if (FileExists(Path(name)))
                DeleteUserFile(Path(name));
        auto put = [&](const char* name, const char* text) {
            if (text)
                WriteUserFile(Path(name), text == kGood ? good : std::string(text));
        };
        put("saveData.lua", c.main);
        put("saveData.lua.backup", c.backup);
        put("undoSave.lua", c.undo);
        GameMap* live = game->map.get();
        const std::string liveText = Text();
        EXPECT_EQ(game->LoadGame("saveData.lua"), c.loads) << c.name;
        EXPECT_EQ(FileExists(Path("saveData.lua.corrupted")), c.mainKeptAsCorrupted) << c.name;
        if (c.loads) {
            EXPECT_EQ(Text(), good) << c.name;
        } else {
            // The live run is untouched.
            EXPECT_EQ(game->map.get(), live) << c.name;
            EXPECT_EQ(Text(), liveText) << c.name;
        }
        // Nothing good goes: the backup stays, and a main file that ran stays until the next save
        // replaces it.
        if (c.backup) {
            EXPECT_TRUE(FileExists(Path("saveData.lua.backup"))) << c.name;
        }
        EXPECT_EQ(FileExists(Path("saveData.lua")), c.main && !c.mainKeptAsCorrupted) << c.name;
    }
}

// An abandoned run takes its turn-start undo points with it: a later Continue whose run saves are
// all damaged found the ended run's "undoSave.lua" and played the ended run again.
TEST_F(RunSaveTest, AnAbandonedRunsUndoPointsGoWithIt)
{
    StartRun();
    EnterIsland(0);
    const std::string ended = Text();
    WriteUserFile(Path("undoSave.lua"), ended);
    WriteUserFile(Path("undoLastSave.lua"), ended);
    AbandonRun();
    ASSERT_NE(game->mode, Game::MODE_CAMPAIGN) << "the abandoned run ended";
    WaitForSaveThread();
    EXPECT_FALSE(FileExists(Path("undoSave.lua")));
    EXPECT_FALSE(FileExists(Path("undoLastSave.lua")));
    // The next run's only save is damaged: Continue finds nothing to play, not the ended run.
    WriteUserFile(Path("saveData.lua"), "GameData = { [\"networkMax\"] = 7, ");
    test_support::LogCapture logged;
    EXPECT_FALSE(game->LoadGame("saveData.lua")) << logged.Take();
}

// The campaign stays drawn under the game-over summary: the run's tips go with the run, or the
// new run's "pick an island" tip stood behind the summary's band.
TEST_F(RunSaveTest, AnEndedRunLeavesNoTipUnderTheSummary)
{
    StartRun();
    game->map->AddTutorialTip("Tutorial_IslandNewGame", Point(680, 148));
    ASSERT_TRUE(game->map->HasOpenTip());
    AbandonRun();
    ASSERT_NE(game->mode, Game::MODE_CAMPAIGN) << "the abandoned run ended";
    ASSERT_TRUE(game->map) << "the ended campaign is still drawn under the summary";
    EXPECT_FALSE(game->map->HasOpenTip());
}

// Continue that finds the run save damaged falls back to the turn-start save: the player reset
// nothing, so the battle keeps its turn reset. A turn reset still
// spends one.
TEST_F(RunSaveTest, ContinueFromTheTurnStartSaveLeavesTheTurnResetUnspent)
{
    StartRun();
    EnterIsland(0);
    LaunchBattle();
    BoardPlayer& b = *game->map->GetActiveBattle();
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    const int resets = b.iUndoTurn;
    ASSERT_GE(resets, 1);
    game->SaveGame("undoSave.lua", true);
    for (const char* name : {"saveData.lua", "saveData.lua.backup", "saveData.lua.old", "saveData.lua.corrupted"})
        if (FileExists(Path(name)))
            DeleteUserFile(Path(name));
    WriteUserFile(Path("saveData.lua"), "GameData = { [\"networkMax\"] = 7, ");
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    ASSERT_NE(game->map->GetActiveBattle(), nullptr);
    EXPECT_EQ(game->map->GetActiveBattle()->iUndoTurn, resets);

    ASSERT_TRUE(game->LoadGame("undoSave.lua"));
    ASSERT_NE(game->map->GetActiveBattle(), nullptr);
    EXPECT_EQ(game->map->GetActiveBattle()->iUndoTurn, resets - 1);
}

// A load clears the copies that earlier loads set aside, except the one that ran; a file without
// a backup that fails to run says so and fails without trying any other file.
TEST_F(RunSaveTest, ALoadClearsTheCopiesEarlierLoadsSetAsideButKeepsTheOneThatRan)
{
    StartRun();
    EnterIsland(0);
    const std::string good = Text();
    const std::string damaged = "GameData = { [\"networkMax\"] = 7, ";
    struct Case {
        const char* name;
        const char* file;
        const char* main;  // the text of saveData.lua, nullptr: no file
        bool loads;
        std::vector<const char*> kept;  // copies still on the disk after the load
        std::vector<const char*> gone;
        bool saysNoBackup;
    };
    const char* kGood = "good";
    const Case cases[] = {
        {"main loads", "saveData.lua", kGood, true, {"saveData.lua", "saveData.lua.backup"},
         {"saveData.lua.old", "saveData.lua.backup.old"}, false},
        {"only the old copy runs", "saveData.lua", nullptr, true, {"saveData.lua.old"}, {"saveData.lua.backup.old"}, true},
        {"the turn before loads", "undoLastSave.lua", kGood, true, {"undoLastSave.lua.old"}, {"undoLastSave.lua"}, false},
        {"a damaged turn before", "undoLastSave.lua", kGood, false, {"undoLastSave.lua.corrupted", "undoLastSave.lua.old"},
         {"undoLastSave.lua"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"saveData.lua", "saveData.lua.backup", "saveData.lua.old", "saveData.lua.backup.old",
                                 "saveData.lua.corrupted", "undoSave.lua", "undoLastSave.lua", "undoLastSave.lua.old",
                                 "undoLastSave.lua.corrupted"})
            if (FileExists(Path(name)))
                DeleteUserFile(Path(name));
        if (std::string(c.file) == "saveData.lua") {
            if (c.main) {
                WriteUserFile(Path("saveData.lua"), good);
                WriteUserFile(Path("saveData.lua.backup"), good);
            }
            WriteUserFile(Path("saveData.lua.old"), good);
            WriteUserFile(Path("saveData.lua.backup.old"), good);
        } else {
            WriteUserFile(Path(c.file), c.loads ? good : damaged);
            WriteUserFile(Path("undoLastSave.lua.old"), good);
        }
        test_support::LogCapture logged;
        const bool loaded = game->LoadGame(c.file);
        const std::string log = logged.Take();
        EXPECT_EQ(loaded, c.loads);
        for (const char* name : c.kept)
            EXPECT_TRUE(FileExists(Path(name))) << name;
        for (const char* name : c.gone)
            EXPECT_FALSE(FileExists(Path(name))) << name;
        EXPECT_EQ(log.find("No backup!") != std::string::npos, c.saysNoBackup) << log;
        if (!c.loads) {
            EXPECT_EQ(log.find("Undo save"), std::string::npos) << "no other file is tried: " << log;
        }
    }
}

TEST_F(RunSaveTest, AFailingUndoLeavesTheLiveRunWhole)
{
    StartRun();
    EnterIsland(0);
    // Once the camera has flown in, the squad is handed the island (its store stock and reward
    // offers).
    for (int i = 0; i < 40 && game->map->islandEntered; ++i)
        GameFrame();
    ASSERT_FALSE(game->map->islandEntered);
    const std::string before = Text();
    // The run's own state (a frame adds play time to the profile's part).
    auto run = [](const std::string& text) { return text.substr(text.find("RegionData")); };
    GameMap* live = game->map.get();
    for (const char* text : {"", "GameData = {", "SquadData = {} RegionData = {}"}) {
        WriteUserFile(Path("undoSave.lua"), text);
        Command("undoturn");
        EXPECT_EQ(game->map.get(), live) << text;
        EXPECT_EQ(run(Text()), run(before)) << text;
        EXPECT_EQ(game->mode, Game::MODE_CAMPAIGN);
    }
    // "undolast" restores the turn before, sets that file aside and asks for a save; only a
    // restored turn start makes a new undo point.
    WriteUserFile(Path("undoLastSave.lua"), before);
    ASSERT_TRUE(game->LoadGame("undoLastSave.lua"));
    EXPECT_FALSE(FileExists(Path("undoLastSave.lua")));
    EXPECT_TRUE(FileExists(Path("undoLastSave.lua.old")));
    UpdateGameEvents();
    EXPECT_FALSE(GameEventFired(EVENT_UNDO_POINT));
    EXPECT_TRUE(GameEventFired(EVENT_SAVE));
    WriteUserFile(Path("undoSave.lua"), before);
    ASSERT_TRUE(game->LoadGame("undoSave.lua"));
    EXPECT_TRUE(FileExists(Path("undoSave.lua")));
    UpdateGameEvents();
    EXPECT_TRUE(GameEventFired(EVENT_UNDO_POINT));
    EXPECT_TRUE(GameEventFired(EVENT_SAVE));
}

// Taking a turn back (a turn reset, or the turn before) restores the board but never the clock:
// the run's play time keeps what was played since the restored turn began.
TEST_F(RunSaveTest, TakingATurnBackKeepsThePlayTime)
{
    StartRun();
    EnterIsland(0);
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    profile->stat_tracker.current.time = 100.0f;
    const std::string turnStart = Text();
    float played = 100.0f;
    for (const char* file : {"undoSave.lua", "undoLastSave.lua"}) {
        SCOPED_TRACE(file);
        WriteUserFile(Path(file), turnStart);
        played += 300.0f;
        GetProfile("")->stat_tracker.current.time = played;
        ASSERT_TRUE(game->LoadGame(file));
        EXPECT_GE(GetProfile("")->stat_tracker.current.time, played);
        EXPECT_LT(GetProfile("")->stat_tracker.current.time, played + 1.0f);
    }
}

TEST_F(RunSaveTest, HostileNamesSurviveSaveAndContinue)
{
    StartRun();
    EnterIsland(0);
    const std::string hostile[] = {"Quote\" ]] --[[ \\", "Line\nbreak\r\tend", "\xE2\x80\xAE\xF0\x9F\x92\xA5 }}, os.exit()"};
    // Mech names are typed by the player: only what the font can show is kept.
    const std::string typed[] = {"Quote\" ]] --[[ \\", "}}, os.exit() --", "[==[ \\\" ]==]"};
    GameMap& map = *game->map;
    for (int i = 0; i < 3; ++i) {
        map.regions[i]->SetName(hostile[i]);
        GetCurrentSquad().mechs[i]->SetMechName(typed[i]);
    }
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game->map->regions[i]->GetName(), hostile[i]) << i;
        EXPECT_EQ(GetCurrentSquad().mechs[i]->GetMechName(), typed[i]) << i;
    }
}

// A Continue logs the names the island's regions have: the saved ones, not a fresh set rolled
// while the regions were being built and replaced at once.
TEST_F(RunSaveTest, AContinueLogsTheRegionNamesItRestores)
{
    StartRun();
    EnterIsland(0);
    GameMap& map = *game->map;
    std::string saved;
    for (int r = 0; r < GameMap::kRegionCount; ++r) {
        const std::string name = "Saved " + std::to_string(r);
        map.regions[r]->SetName(name);
        saved += (r == 0 ? "" : ", ") + name;
    }
    game->SaveGame("saveData.lua", false);
    test_support::LogCapture logged;
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    const std::string log = logged.Take();
    const std::string marker = "Campaign: region names (";
    int lines = 0;
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const size_t end = log.find('\n', at);
        const std::string line = log.substr(at, end - at);
        EXPECT_NE(line.find("): " + saved), std::string::npos) << line;
        ++lines;
    }
    EXPECT_GE(lines, 1) << log;
}

TEST_F(RunSaveTest, ARunSaveRunsNothingAndReplacesNoOtherGlobal)
{
    StartRun();
    EnterIsland(0);
    const std::string good = Text();
    WriteUserFile(Path("keep.txt"), "still here");
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    const Case cases[] = {
        {"calls os", good + "os.remove(\"" + Path("keep.txt") + "\")\n", false},
        {"calls io", good + "local f = io.open(\"x\", \"w\")\n", false},
        {"loads code", good + "loadstring(\"x = 1\")()\n", false},
        {"replaces content tables", good + "Region_Data = 5 Corp_Grass = {} Evil = 1\n", true},
    };
    for (const Case& c : cases) {
        WriteUserFile(Path("saveData.lua"), c.text);
        EXPECT_EQ(game->LoadGame("saveData.lua"), c.loads) << c.name;
        EXPECT_TRUE(FileExists(Path("keep.txt"))) << c.name;
    }
    // Only the run's tables and the scripts' own were taken.
    EXPECT_TRUE(LuaTable("Region_Data").GetTable("island_0_0").Exists());
    EXPECT_EQ(LuaTable("Corp_Grass").GetString("Name", ""), "Tillwright Cooperative");
    EXPECT_FALSE(g_ActiveLua.GlobalExists("Evil"));
}

TEST_F(RunSaveTest, TheScriptsSaveTextMustAssignTheirOneTable)
{
    StartRun();
    struct Case {
        const char* name;
        const char* script;
        bool kept;
    };
    const Case cases[] = {
        {"the scripts' table", "return 'ScriptSaveData = { n = 3 }'", true},
        {"code", "return 'os.exit()'", false},
        {"another global", "return 'ScriptSaveData = {} Region_Data = {}'", false},
        {"not a table", "return 'ScriptSaveData = 4'", false},
        {"broken text", "return 'ScriptSaveData = {'", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(g_ActiveLua.RunString(std::string("function SaveGame() ") + c.script + " end"), "");
        const std::string regions = game->map->SaveRegions();
        EXPECT_EQ(regions.find("ScriptSaveData") != std::string::npos, c.kept) << c.name;
        game->SaveGame("saveData.lua", false);
        EXPECT_TRUE(game->LoadGame("saveData.lua")) << c.name;
    }
}

// Colours given to the mechs in the hangar belong to the run: the new run's mechs, and the mechs
// after a load and after the title's "Continue", keep them.
TEST_F(RunSaveTest, TheSquadKeepsTheColoursGivenInTheHangarThroughTheRun)
{
    Squad chosen = game->mainMenu.GetSelectedSquad();
    ASSERT_EQ(chosen.mechs.size(), 3u);
    const int colourCount = g_ActiveLua.CallFunction<int>("GetColorCount");
    ASSERT_GE(colourCount, 2);
    std::vector<int> colours;
    for (Pawn* mech : chosen.mechs) {
        // Another colour than the type's own, as the recolour window gives it.
        colours.push_back((mech->GetImageOffset() + 1) % colourCount);
        mech->SetImageOffset(colours.back());
    }
    game->StartNewGame(chosen);
    ASSERT_TRUE(game->map);

    auto check = [&](const std::string& when) {
        const std::vector<Pawn*>& mechs = GetCurrentSquad().mechs;
        ASSERT_EQ(mechs.size(), 3u) << when;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(mechs[i]->GetImageOffset(), colours[i]) << when << ": mech " << i;
    };
    check("the new run");
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    check("after a load");
    game->ClearCampaign(Squad());
    game->mode = Game::MODE_MENU;
    game->RunTitleAction(0);
    ASSERT_EQ(game->mode, Game::MODE_CAMPAIGN);
    check("after Continue");
}

TEST_F(RunSaveTest, ANewRunWritesItsFirstSaveAndContinueNeedsOne)
{
    EXPECT_FALSE(MainMenu::HasRunSave());
    StartRun();
    EXPECT_TRUE(FileExists(Path("saveData.lua")));
    EXPECT_TRUE(MainMenu::HasRunSave());
    EXPECT_EQ(game->map->grid.GetMax(), 7);
    EXPECT_EQ(game->map->grid.GetValue(), 5);
    // Back to the title screen and on again through "Continue".
    game->ClearCampaign(Squad());
    game->mode = Game::MODE_MENU;
    game->RunTitleAction(0);
    EXPECT_EQ(game->mode, Game::MODE_CAMPAIGN);
    ASSERT_TRUE(game->map);
    EXPECT_EQ(GetCurrentSquad().mechs.size(), 3u);
}

// The console's "final" opens the final island for the rest of the run: a quit and Continue keep
// it and its mission. A run without it saves no trace of it.
TEST_F(RunSaveTest, AForcedFinalIslandLastsThroughQuitAndContinue)
{
    StartRun();
    EXPECT_EQ(Text().find("forced_final"), std::string::npos);
    Command("final");
    ASSERT_TRUE(game->map->IsFinalIslandAvailable());
    ASSERT_TRUE(game->map->finalRegion);
    const std::string mission = game->map->finalRegion->GetMission();
    game->SaveGame("saveData.lua", false);
    QuitAndContinue();
    EXPECT_TRUE(game->map->IsFinalIslandAvailable());
    ASSERT_TRUE(game->map->finalRegion);
    EXPECT_EQ(game->map->finalRegion->GetMission(), mission);
}

// Also when the run is busy (a window that holds it open: the run file cannot be written then):
// the time comes back from the profile written on the way out.
TEST_F(RunSaveTest, QuittingFromTheEscapeMenuKeepsThePlayTimeSinceTheLastAutosave)
{
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "quit while a window holds the run" : "quit at the idle map");
        StartRun();
        for (int i = 0; i < 5; ++i)
            GameFrame();
        ASSERT_TRUE(game->map->IsIdle());
        if (busy) {
            // The leave question holds the run and is no settled visit.
            game->map->squad.leaveConfirm.Ask(false, true, "Leave_Confirm");
            ASSERT_FALSE(game->map->IsIdle());
            ASSERT_FALSE(game->map->IsVisitSettled());
        }
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        // Minutes of play after the last autosave, then Quit from the escape menu.
        profile->stat_tracker.current.time += 177.0f;
        profile->timer += 177.0f;
        const float runTime = profile->stat_tracker.current.time;
        const float playTime = profile->timer;
        if (!game->gameMenu)
            game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);  // made at the program's start
        game->RunGameMenuAction(GameMenu::ACTION_QUIT);
        EXPECT_TRUE(game->IsQuitRequested());
        WaitForSaveThread();
        // A new start: the profile read back from its file, the run through "Continue".
        const std::string id = GetCurrentProfileId();
        game.reset();
        ResetProfiles();
        LoadProfileFolder(id);
        SetCurrentProfile(id);
        ASSERT_EQ(GetCurrentProfileId(), id);
        game = std::make_unique<Game>();
        profile = GetProfile("");
        ASSERT_TRUE(profile);
        EXPECT_NEAR(profile->timer, playTime, 0.01f);
        game->RunTitleAction(0);
        ASSERT_TRUE(game->map);
        EXPECT_NEAR(GetProfile("")->stat_tracker.current.time, runTime, 0.01f);
        game->ClearCampaign(Squad());
        game->mode = Game::MODE_MENU;
    }
}

// The store and the upgrade screen hold the run (no autosave until they close), but a purchase or
// a core installed is complete when it is made: it reaches the run save, with a request that puts
// it on the disk, in the frame after, while the window stays open, as a battle's move does; and the
// escape menu's Quit (or Main Menu) over the window keeps the visit. An item held on the upgrade
// screen is half a step: the save waits until it is put down.
TEST_F(RunSaveTest, AVisitToTheStoreOrTheUpgradeScreenIsSavedWhileTheWindowStaysOpen)
{
    enum Leave { KILLED, QUIT, MAIN_MENU };
    for (const Leave leave : {KILLED, QUIT, MAIN_MENU}) {
        SCOPED_TRACE(leave == KILLED ? "killed" : leave == QUIT ? "quit over the window" : "main menu over the window");
        StartRun();
        for (int i = 0; i < 5; ++i)
            GameFrame();
        ASSERT_TRUE(game->map->IsIdle());
        GameMap* map = game->map.get();
        SquadControl& squad = map->squad;
        squad.bank.reputation = 20;
        squad.bank.cores = 0;
        squad.store.RollStock(0);
        GameFrame();
        auto runSave = [&] {
            std::shared_ptr<CSaveGameFile> file =
                GetSaveGameCache().OpenFile(ToUserRelativePath(GetProfileFolder() + "saveData.lua"), SAVE_FILE_READ);
            if (!file)
                return std::string();
            std::string text = file->GetContent();
            file->Close();
            return text;
        };
        auto has = [&](const std::string& key, int value) {
            return runSave().find("[\"" + key + "\"] = " + std::to_string(value) + ",") != std::string::npos;
        };

        // The store: the reactor core bought.
        squad.store.Open();
        for (int i = 0; i < 3; ++i)
            GameFrame();
        ASSERT_FALSE(map->IsIdle());
        StoreItem* core = nullptr;
        for (StoreItem& item : squad.store.stock)
            if (item.effect.cores == 1)
                core = &item;
        ASSERT_TRUE(core);
        RequestSave();
        UpdateSaveThread();
        WaitForSaveThread();
        UpdateSaveThread();
        squad.store.Transact(core);
        ASSERT_EQ(squad.bank.reputation, 17);
        ASSERT_EQ(squad.bank.cores, 1);
        EXPECT_FALSE(has("money", 17));
        GameFrame();
        EXPECT_TRUE(has("money", 17)) << runSave();
        EXPECT_TRUE(has("cores", 1));
        EXPECT_TRUE(has("store_undo_size", 1));
        EXPECT_TRUE(IsSaveRequested()) << "the frame's end puts it on the disk";
        // Closed at once (its closing fade ends in a drawing).
        squad.store.FocusWindow::Close();
        GameFrame();
        ASSERT_FALSE(squad.store.IsOpen());

        // The upgrade screen: the core installed in the first mech, then an item held.
        squad.research.OpenTab(0);
        for (int i = 0; i < 3; ++i)
            GameFrame();
        ASSERT_TRUE(squad.research.IsOpen());
        Pawn* mech = squad.research.GetSelectedMech();
        ASSERT_TRUE(mech);
        const int mechIndex = static_cast<int>(std::find(GetCurrentSquad().mechs.begin(), GetCurrentSquad().mechs.end(), mech) -
                                               GetCurrentSquad().mechs.begin());
        ASSERT_TRUE(squad.research.InstallCore());
        squad.research.heldItem = 0;
        GameFrame();
        EXPECT_TRUE(has("cores", 1)) << "nothing is written while an item is held";
        squad.research.heldItem = -1;
        GameFrame();
        EXPECT_TRUE(has("cores", 0)) << runSave();
        EXPECT_NE(runSave().find("[\"iUndoPower\"] = 1,"), std::string::npos);
        ASSERT_TRUE(squad.research.IsOpen());

        // Leaving: a kill keeps what reached the disk; the escape menu's Quit and Main Menu write
        // on the way out too, also a change that no frame has taken yet.
        if (leave != KILLED) {
            squad.bank.cores = 2;
            ASSERT_TRUE(squad.research.InstallCore());
            squad.research.runChanged = false;  // the change has not been taken by a frame yet
        }
        const int expectedUndo = leave == KILLED ? 1 : 2;
        const int expectedCores = leave == KILLED ? 0 : 1;
        if (leave == MAIN_MENU) {
            if (!game->gameMenu)
                game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
            game->RunGameMenuAction(GameMenu::ACTION_MAIN_MENU);
            ASSERT_EQ(game->mode, Game::MODE_MENU);
            QuitAndContinue(true);
        } else {
            QuitAndContinue(leave == KILLED);
        }
        map = game->map.get();
        EXPECT_EQ(map->squad.bank.reputation, 17);
        EXPECT_EQ(map->squad.bank.cores, expectedCores);
        EXPECT_EQ(map->squad.store.undoList.size(), 1u);
        ASSERT_LT(static_cast<size_t>(mechIndex), GetCurrentSquad().mechs.size());
        EXPECT_EQ(GetCurrentSquad().mechs[static_cast<size_t>(mechIndex)]->GetReactor().iUndoPower, expectedUndo);
        game->ClearCampaign(Squad());
        game->mode = Game::MODE_MENU;
    }
}

// An island entered is written with its missions at once: a player who quits while the camera
// flies in, or while the island's office greets the squad, finds the same island and the same
// missions on Continue (not the world view, where the island would be rolled anew), and the office
// greets the squad there, taking the entry's costs once.
TEST_F(RunSaveTest, AnIslandQuitBeforeItsOfficeClosedComesBackWithItsMissions)
{
    for (const bool atOffice : {false, true}) {
        SCOPED_TRACE(atOffice ? "quit at the office's greeting" : "quit during the camera's flight");
        StartRun();
        for (int i = 0; i < 5; ++i)
            GameFrame();
        ASSERT_TRUE(game->map->IsIdle());
        GameMap* map = game->map.get();
        const int reputation = 1500;
        map->squad.bank.reputation = reputation;
        map->hoveredIsland = 0;
        map->ConfirmIsland();
        ASSERT_FALSE(map->worldView);
        const std::vector<std::string> missions = OfferedMissions();
        ASSERT_NE(std::count(missions.begin(), missions.end(), "-"), static_cast<long>(missions.size()));
        GameFrame();
        if (atOffice) {
            for (int i = 0; i < 400 && !map->squad.office.IsOpen(); ++i)
                GameFrame();
            ASSERT_TRUE(map->squad.office.IsOpen());
        } else {
            ASSERT_TRUE(map->islandEntered) << "the camera is still flying in";
        }
        ASSERT_FALSE(map->IsIdle());
        QuitAndContinue();
        map = game->map.get();
        EXPECT_FALSE(map->worldView);
        EXPECT_EQ(map->island, 0);
        EXPECT_EQ(OfferedMissions(), missions);
        for (int i = 0; i < 60 && !map->squad.office.IsOpen(); ++i)
            GameFrame();
        EXPECT_TRUE(map->squad.office.IsOpen()) << "the office greets the squad on the island continued";
        EXPECT_FALSE(map->islandEntered);
        EXPECT_EQ(map->squad.bank.reputation, reputation - 1000) << "the entry costs its reputation once";
        EXPECT_EQ(map->grid.GetMax(), CallLuaFunction<int>(g_ActiveLua, "getCityPower", map->sector));
        game->ClearCampaign(Squad());
        game->mode = Game::MODE_MENU;
    }
}

// The training battle played to its end counts as played even when the player quits at its
// result window: Continue offers it no more. Quit while it is still being fought, it is offered
// again.
TEST_F(RunSaveTest, TheTrainingPlayedToItsEndIsNotOfferedAgainAfterAQuitAtItsResult)
{
    for (const bool toTheEnd : {false, true}) {
        SCOPED_TRACE(toTheEnd ? "quit at the result window" : "quit in the training's first turn");
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        // A profile that shows tutorials and has not seen the training.
        profile->hide_tutorials = false;
        profile->tutorials.erase(std::remove(profile->tutorials.begin(), profile->tutorials.end(), "Tutorial_Combat"),
                                 profile->tutorials.end());
        profile->Save();
        StartRun();
        GameMap* map = game->map.get();
        // The squad's first office on an island, and the offer after it.
        EnterIsland(0);
        for (int i = 0; i < 400 && !map->squad.tutorialOffer.open; ++i) {
            if (map->squad.office.IsOpen())
                map->squad.office.Close();
            GameFrame();
        }
        ASSERT_TRUE(map->squad.tutorialOffer.open);
        map->squad.tutorialOffer.chosen = 0;
        for (int i = 0; i < 10 && !map->GetActiveBattle(); ++i)
            GameFrame();
        BoardPlayer* battle = map->GetActiveBattle();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(battle->bTutorialMission);
        // The player reads and closes each of the training's tips and picture pages.
        auto frame = [&] {
            battle->tips.clear();
            if (battle->tutorialAnim.IsOpen())
                battle->tutorialAnim.Close();
            GameFrame();
        };
        if (toTheEnd) {
            // End Turn on every turn until the result window stands over the map.
            for (int i = 0; i < 20000 && !map->victoryInUse; ++i) {
                if (battle->iState == PHASE_PLAYER && !battle->IsBannerShowing() && !battle->IsBoardBusy() &&
                    !battle->bInputBlocked)
                    battle->EndTurnPressed();
                frame();
            }
            ASSERT_NE(map->victoryInUse, nullptr);
            EXPECT_EQ(map->victoryInUse->title, "Victory_Simulation");
        } else {
            for (int i = 0; i < 2000 && battle->iState != PHASE_PLAYER; ++i)
                frame();
            ASSERT_EQ(battle->iState, PHASE_PLAYER);
        }
        QuitAndContinue();
        map = game->map.get();
        for (int i = 0; i < 60 && !map->squad.tutorialOffer.open; ++i)
            GameFrame();
        EXPECT_EQ(map->squad.tutorialOffer.open, !toTheEnd);
        EXPECT_EQ(IsTutorialSeen("Tutorial_Combat"), toTheEnd);
        game->ClearCampaign(Squad());
        game->mode = Game::MODE_MENU;
    }
}

// A run saved in one language and continued in another names its regions in the language shown,
// the tower region's default name among them.
TEST_F(RunSaveTest, ARunContinuedInAnotherLanguageNamesItsRegionsInIt)
{
    SetLanguage(17);  // Arabic
    StartRun();
    EnterIsland(0);
    const int tower = game->map->towerRegion;
    ASSERT_EQ(game->map->regions[tower]->GetName(), GetLanguageText("Arabic", "Default_Region_Name"));
    game->SaveGame("saveData.lua", false);
    game->ClearCampaign(Squad());
    game->mode = Game::MODE_MENU;
    SetLanguage(1);  // English
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(game->map->regions[tower]->GetName(), GetText("Default_Region_Name"));
    EXPECT_EQ(game->map->regions[tower]->GetName(), GetLanguageText("English", "Default_Region_Name"));
}

// A pod's reward keeps the script function a battle calls when it applies it through a save and
// Continue.
TEST_F(RunSaveTest, APodsRewardKeepsItsScriptFunctionThroughContinue)
{
    StartRun();
    EnterIsland(0);
    Effect pod;
    pod.money = 2;
    pod.function = "GivePodBonus";
    game->map->podRewards.assign(2, pod);
    game->SaveGame("saveData.lua", false);
    game->ClearCampaign(Squad());
    game->mode = Game::MODE_MENU;
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    ASSERT_EQ(game->map->podRewards.size(), 2u);
    for (const Effect& back : game->map->podRewards) {
        EXPECT_EQ(back.function, "GivePodBonus");
        EXPECT_EQ(back.money, 2);
    }
}

// A new island's regions take their names from the list of the language shown; continued in
// another language they keep the names they were given (only the tower region's default name is
// the new language's own line).
// A region keeps the name it was given through a change of language: the same entry of the list,
// read in the language now shown (not re-rolled, and not left in a script the new font lacks).
TEST_F(RunSaveTest, AnIslandsRegionNamesKeepTheirEntryAndFollowTheLanguage)
{
    const std::vector<std::string> arabic = test_support::SampleRegionNames("Arabic");
    const std::vector<std::string> english = test_support::SampleRegionNames("English");
    ASSERT_EQ(arabic.size(), 16u);
    ASSERT_EQ(english.size(), arabic.size());
    SetLanguage(17);  // Arabic
    StartRun();
    EnterIsland(0);
    const int tower = game->map->towerRegion;
    // The English name of each region's entry.
    std::vector<std::string> inEnglish;
    for (int r = 0; r < GameMap::kRegionCount; ++r) {
        const std::string name = game->map->regions[r]->GetName();
        if (r == tower) {
            inEnglish.push_back(std::string());
            continue;
        }
        const auto at = std::find(arabic.begin(), arabic.end(), name);
        ASSERT_NE(at, arabic.end()) << name;
        inEnglish.push_back(english[static_cast<size_t>(at - arabic.begin())]);
    }
    // Switched while on the island, and loaded from a save written in the other language.
    SetLanguage(1);  // English
    game->map->Update();
    for (int r = 0; r < GameMap::kRegionCount; ++r)
        EXPECT_EQ(game->map->regions[r]->GetName(), r == tower ? GetText("Default_Region_Name") : inEnglish[r]);
    SetLanguage(17);
    game->map->Update();
    game->SaveGame("saveData.lua", false);
    game->ClearCampaign(Squad());
    game->mode = Game::MODE_MENU;
    SetLanguage(1);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    for (int r = 0; r < GameMap::kRegionCount; ++r)
        EXPECT_EQ(game->map->regions[r]->GetName(), r == tower ? GetText("Default_Region_Name") : inEnglish[r]);
}

TEST_F(RunSaveTest, QuestStatusFollowsTheGoalAndItsDirection)
{
    // The sample's quests: 0 (the island quest, marked by an objective short of its best) must stay
    // at 0 to the island's end; 2 must stay at most 3 (grid lost).
    struct Case {
        int id;
        int progress;
        bool final;
        int status;
    };
    const Case cases[] = {
        {QuestTracker::QUEST_NONE, 50, true, 0},  {QuestTracker::QUEST_GRID_LOSS, 3, false, 0},
        {QuestTracker::QUEST_GRID_LOSS, 3, true, 1}, {QuestTracker::QUEST_GRID_LOSS, 4, false, 2},
        {QuestTracker::QUEST_ISLAND, 0, false, 0}, {QuestTracker::QUEST_ISLAND, 0, true, 1},
        {QuestTracker::QUEST_ISLAND, 1, false, 2},
    };
    for (const Case& c : cases) {
        QuestTracker::Set(c.id, c.progress);
        EXPECT_EQ(QuestTracker::GetStatus(g_ActiveLua, c.final), c.status) << c.id << " " << c.progress << " " << c.final;
    }
    // Grid losses count only while their quest is active.
    QuestTracker::Set(QuestTracker::QUEST_GRID_LOSS, 0);
    PowerBar bar(7);
    GridFeedback heard(bar);
    bar.ChangePower(-2, false);
    EXPECT_EQ(QuestTracker::GetProgress(), 2);
    QuestTracker::Set(QuestTracker::QUEST_ISLAND, 0);
    bar.ChangePower(-1, false);
    EXPECT_EQ(QuestTracker::GetProgress(), 0);
    QuestTracker::Reset();
}

// A run lost, and the program quit at its game-over summary before a pilot was chosen: the next
// start asks for the choice again (the run is not counted again), and once it is made it is never
// asked a third time.
TEST_F(RunSaveTest, APilotChoiceLeftOpenAtTheGameOverIsAskedOnTheNextStart)
{
    StartRun();
    for (int i = 0; i < 5; ++i)
        GameFrame();
    // The run's figures, as its summary shows them.
    GetProfile("")->stat_tracker.current.score = 37;
    GetProfile("")->stat_tracker.current.time = 321.0f;
    game->map->grid.AddValue(-game->map->grid.GetValue());
    for (int i = 0; i < 10 && !game->mainMenu.IsGameOverShown(); ++i)
        GameFrame();
    ASSERT_TRUE(game->mainMenu.IsGameOverShown());
    ASSERT_FALSE(game->mainMenu.pilotList.empty());
    std::vector<std::string> offered;
    for (const auto& pilot : game->mainMenu.pilotList)
        offered.push_back(pilot->GetId() + " " + pilot->GetName());
    const int games = GetProfile("")->stat_tracker.games;
    ASSERT_EQ(GetProfile("")->GetPilot(), nullptr);

    // Quit at the summary, start again: the title asks for the choice, once per start.
    auto restart = [&] {
        if (!game->gameMenu)
            game->gameMenu = std::make_unique<GameMenu>(g_ActiveLua);
        game->RunGameMenuAction(GameMenu::ACTION_QUIT);
        WaitForSaveThread();
        const std::string id = GetCurrentProfileId();
        game.reset();
        ResetProfiles();
        LoadProfileFolder(id);
        SetCurrentProfile(id);
        game = std::make_unique<Game>();
        for (int i = 0; i < 5; ++i)
            GameFrame();
    };
    restart();
    ASSERT_TRUE(game->mainMenu.IsGameOverShown());
    EXPECT_FALSE(game->mainMenu.ending.active);
    std::vector<std::string> again;
    for (const auto& pilot : game->mainMenu.pilotList)
        again.push_back(pilot->GetId() + " " + pilot->GetName());
    EXPECT_EQ(again, offered);
    EXPECT_EQ(GetProfile("")->stat_tracker.games, games) << "the run is counted once";
    const ScoreRecord& shown = GetProfile("")->PendingRunRecord();
    EXPECT_EQ(shown.score, 37);
    EXPECT_NEAR(shown.time, 321.0f, 1.0f);
    ASSERT_EQ(GetProfile("")->GetPilot(), nullptr);

    // The player picks the second pilot.
    game->mainMenu.hoveredPilot = static_cast<int>(offered.size()) - 1;
    ASSERT_TRUE(game->mainMenu.OnGameOverButton());
    EXPECT_FALSE(game->mainMenu.IsGameOverShown());
    ASSERT_NE(GetProfile("")->GetPilot(), nullptr);
    EXPECT_EQ(GetProfile("")->GetPilot()->GetId() + " " + GetProfile("")->GetPilot()->GetName(), offered.back());
    EXPECT_EQ(GetProfile("")->GetPilot()->travel, 1);

    restart();
    EXPECT_FALSE(game->mainMenu.IsGameOverShown()) << "a choice made is not asked again";
    EXPECT_FALSE(GetProfile("")->pending_record_read);
    ASSERT_NE(GetProfile("")->GetPilot(), nullptr);
    EXPECT_EQ(GetProfile("")->GetPilot()->travel, 1);
    EXPECT_EQ(GetProfile("")->stat_tracker.games, games);
}

// A run continued from its save (the battle back in its deployment) and then lost to a fallen grid
// plays the battle's end, leaves the battle and opens the game-over summary, even with a tip open
// when the grid fell: the battle's interface fades out at its end, so that tip could no longer be
// read or closed, and it held the result banner for ever.
TEST_F(RunSaveTest, ALostRunContinuedFromItsSaveReachesTheGameOverSummary)
{
    StartRun();
    EnterIsland(0);
    LaunchBattle();
    for (int i = 0; i < 12; ++i)
        GameFrame();
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    BoardPlayer* b = game->map->GetActiveBattle();
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 8; ++i)
        GameFrame();
    ASSERT_EQ(b->iState, PHASE_DEPLOYMENT);
    // A battle with an environment opens this tip on its first frames; the grid falls before it is read.
    if (b->tips.empty())
        b->AddInterfaceTip("Tutorial_Environment", Point(-1, -1), 1, false);
    Command("power -10");
    bool left = false;
    for (int i = 0; i < 400 && !game->mainMenu.IsGameOverShown(); ++i) {
        // The battle is left on the frame the summary opens; it is looked at before that frame.
        if (game->map && game->map->GetActiveBattle())
            left = left || game->map->GetActiveBattle()->iState == PHASE_LEFT;
        GameFrame();
        if (game->map && game->map->GetActiveBattle())
            left = left || game->map->GetActiveBattle()->iState == PHASE_LEFT;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(game->mainMenu.IsGameOverShown());
    EXPECT_EQ(game->mode, Game::MODE_MENU);
    // Behind the summary the battle's interface has faded out, its objective box with it.
    BoardPlayer* battle = game->map->GetActiveBattle();
    ASSERT_NE(battle, nullptr);
    DrawRecorder rec;
    // Without loaded images every drawn image reports itself; that noise is not this test's.
    test_support::LogCapture logged;
    for (int i = 0; i < 8; ++i) {
        GameFrame();
        rec.Clear();
        ScopedDrawRecording recording(rec);
        game->Render();
    }
    logged.Take();
    EXPECT_EQ(battle->look.fInterfaceAlpha, 0.0f);
    const Rect2D turnBox = battle->objectives.turnBox;
    ASSERT_GT(turnBox.w, 0);
    int outlines = 0;
    for (const DrawCall& c : rec.calls) {
        if (c.kind != DRAWCALL_OUTLINE || static_cast<int>(c.x) != turnBox.x || static_cast<int>(c.y) != turnBox.y ||
            static_cast<int>(c.w) != turnBox.w)
            continue;
        ++outlines;
        EXPECT_EQ(c.colour.a, 0.0f) << "the objective box shows behind the summary";
    }
    EXPECT_GT(outlines, 0);
}

}  // namespace

// A run continued after the program has started again (fresh scripts, no island's missions made
// yet): the scripts' own table brings back the island's missions, so every region's mission is
// known to the scripts, nothing fails when the island shows them, and the next save is the same.
TEST_F(RunSaveTest, AContinuedIslandKnowsItsMissionsInFreshScripts)
{
    StartRun();
    EnterIsland(0);
    const std::string first = Text();
    game->SaveGame("saveData.lua", false);
    game.reset();
    test_support::LogCapture logged;
    ASSERT_TRUE(g_ActiveLua.Reload());
    for (int i = 1; i <= 8; ++i)
        ASSERT_FALSE(g_ActiveLua.GlobalExists("Mission" + std::to_string(i))) << "a fresh start has no missions";
    game = std::make_unique<Game>();
    const bool loaded = game->LoadGame("saveData.lua");
    const std::string again = loaded ? Text() : std::string();
    for (int i = 0; i < 5; ++i)
        GameFrame();
    int missions = 0;
    for (auto& region : game->map->regions) {
        if (region->GetState() != IncidentRegion::STATE_MISSION)
            continue;
        ++missions;
        EXPECT_TRUE(g_ActiveLua.GlobalExists(region->GetMission())) << region->GetMission();
        EXPECT_FALSE(CallLuaMethod<std::string>(region->GetMission(), "GetCeoBriefing", 0).empty())
            << region->GetMission();
    }
    const std::string log = logged.Take();
    ASSERT_TRUE(loaded) << log;
    EXPECT_GT(missions, 0);
    EXPECT_EQ(log.find("Something went wrong in Mission"), std::string::npos) << log;
    EXPECT_EQ(log.find("is unknown"), std::string::npos) << log;
    EXPECT_EQ(log.find("Dialog_Region_Names"), std::string::npos) << "the regions were named before their corporation";
    EXPECT_EQ(again, first);

    // The continued regions keep their entries of the list through a change of language and back
    // (the tower region's default name is the language's own line).
    std::vector<std::string> names;
    for (auto& region : game->map->regions)
        names.push_back(region->GetName());
    for (int language : {17, 1}) {
        SetLanguage(language);
        GameFrame();
        for (size_t r = 0; r < names.size(); ++r)
            EXPECT_EQ(game->map->regions[r]->GetName(), names[r] == GetLanguageText("English", "Default_Region_Name")
                                                            ? GetText("Default_Region_Name")
                                                            : test_support::RegionNameIn("English", GetLanguageName(language), names[r]))
                << language << ": region " << r;
    }
}

// The reward pools leave out the squad's starting weapons and pilots for the whole run. A Continue
// in a new start of the program (its scripts loaded anew, their pools whole) gets the trimmed pools
// back from the save, so a reward never hands the squad a second copy of its own pilot; and a new
// run starts from the whole pools again, not from the last run's trimmed ones.
TEST_F(RunSaveTest, TheRewardPoolsStayTrimmedThroughAContinueInFreshScripts)
{
    auto pools = [] {
        EXPECT_EQ(g_ActiveLua.RunString("PoolsSeen = ',' .. table.concat(WeaponDrops, ',') .. ',|,' .. "
                                        "table.concat(PilotDrops, ',') .. ','"), "");
        return luabind::object_cast<std::string>(g_ActiveLua.GetGlobal("PoolsSeen"));
    };
    const std::string whole = pools();
    // The pools hold every id of the whole ones except the current squad's pilots and weapons.
    auto expectTrimmedForTheSquad = [&](const std::string& seen, const char* when) {
        std::set<std::string> own;
        for (Pawn* mech : GetCurrentSquad().mechs) {
            if (!mech)
                continue;
            if (mech->HasPilot())
                own.insert(mech->GetPilot()->GetId());
            for (const std::shared_ptr<Skill>& weapon : mech->GetWeapons(true))
                if (weapon)
                    own.insert(weapon->GetId());
        }
        for (size_t at = whole.find_first_not_of(",|"); at != std::string::npos;
             at = whole.find_first_not_of(",|", whole.find_first_of(",|", at))) {
            const std::string id = whole.substr(at, whole.find_first_of(",|", at) - at);
            const bool kept = seen.find("," + id + ",") != std::string::npos;
            EXPECT_EQ(kept, own.count(id) == 0) << when << ": " << id << " in " << seen;
        }
        EXPECT_NE(seen, whole) << when << ": the squad's starting weapons and pilots leave the pools";
    };
    StartRun();
    const std::string trimmed = pools();
    expectTrimmedForTheSquad(trimmed, "a new run");
    EnterIsland(0);
    game->SaveGame("saveData.lua", false);
    game.reset();
    ASSERT_TRUE(g_ActiveLua.Reload());
    ASSERT_EQ(pools(), whole);
    game = std::make_unique<Game>();
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(pools(), trimmed) << "the continued run";

    // A new run starts from the whole pools, not from what the last run left of them.
    ASSERT_EQ(g_ActiveLua.RunString("WeaponDrops = {} PilotDrops = {}"), "");
    game->StartNewGame(game->mainMenu.GetSelectedSquad());
    expectTrimmedForTheSquad(pools(), "the next new run");
}

// A new run's first line is spoken once by the first mech whose pilot is not a hangar recruit (a
// pilot whose last run was won says its own line); a loaded run speaks none.
TEST_F(RunSaveTest, ANewRunSpeaksItsFirstLineOnceAndALoadedRunNone)
{
    StartRun();
    const std::vector<Pawn*>& mechs = GetCurrentSquad().GetMechs();
    ASSERT_EQ(mechs.size(), 3u);
    for (Pawn* mech : mechs)
        ASSERT_TRUE(mech->HasPilot());
    mechs[0]->GetPilot()->recruit = true;
    mechs[1]->GetPilot()->recruit = false;
    mechs[2]->GetPilot()->recruit = false;
    mechs[1]->GetPilot()->last_end = 1;
    game->map->gameStartVoiceDone = false;
    // The line waits for the map's slide-in, which only drawing advances.
    game->map->introSlide.Stop();
    ClearTriggeredVoiceEvents();
    for (int i = 0; i < 5; ++i)
        GameFrame();
    int spoken = 0;
    for (const TriggeredVoiceEvent& e : GetTriggeredVoiceEvents()) {
        if (e.id.rfind("Gamestart", 0) != 0)
            continue;
        ++spoken;
        EXPECT_EQ(e.id, "Gamestart_PostVictory");
        EXPECT_EQ(e.pawn1, mechs[1]->GetId()) << "the recruit keeps quiet";
    }
    EXPECT_EQ(spoken, 1);

    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    ClearTriggeredVoiceEvents();
    for (int i = 0; i < 5; ++i)
        GameFrame();
    for (const TriggeredVoiceEvent& e : GetTriggeredVoiceEvents())
        EXPECT_NE(e.id.rfind("Gamestart", 0), 0u) << "a loaded run speaks no first line: " << e.id;
}

// A save of an older game (no version, or version 0) still loads, and the campaign's message box
// says so; its OK closes it, by the mouse's button as by a key.
TEST_F(RunSaveTest, AnOldSaveLoadsWithItsWarning)
{
    StartRun();
    EnterIsland(0);
    const std::string current = Text();
    const std::string versioned = "[\"save_version\"] = 1, ";
    ASSERT_NE(current.find(versioned), std::string::npos);
    std::string unversioned = current;
    unversioned.erase(unversioned.find(versioned), versioned.size());
    std::string zero = current;
    zero.replace(zero.find(versioned), versioned.size(), "[\"save_version\"] = 0, ");
    struct Case {
        const char* name;
        std::string text;
        bool warned;
    };
    const Case cases[] = {{"current", current, false}, {"no version", unversioned, true}, {"version 0", zero, true}};
    for (const Case& c : cases) {
        WriteUserFile(Path("saveData.lua"), c.text);
        ASSERT_TRUE(game->LoadGame("saveData.lua")) << c.name;
        EXPECT_FALSE(game->map->worldView) << c.name;
        EXPECT_EQ(game->map->confirm.open, c.warned) << c.name;
        if (!c.warned)
            continue;
        EXPECT_EQ(game->map->confirm.text, "Warning_OldSave") << c.name;
        // The box takes the input over the map: Enter, or the controller's A or B, answers it and
        // the next frame closes it.
        const std::function<void()> answers[] = {[&] { game->KeyDown(1, SDLK_RETURN); },
                                                 [&] { game->ControllerButton(1, 0); },
                                                 [&] { game->ControllerButton(1, 1); }};
        for (size_t a = 0; a < std::size(answers); ++a) {
            if (a > 0) {
                WriteUserFile(Path("saveData.lua"), c.text);
                ASSERT_TRUE(game->LoadGame("saveData.lua")) << c.name;
                ASSERT_TRUE(game->map->confirm.open) << c.name;
            }
            answers[a]();
            GameFrame();
            EXPECT_FALSE(game->map->confirm.open) << c.name << ", answer " << a;
        }
    }
}

// Rescued people count once towards their achievement, whether a reward, a finished battle's
// people or an old save's rescued count brings them.
TEST_F(RunSaveTest, RescuedPeopleCountOnceTowardsTheirAchievement)
{
    StartRun();
    Profile* profile = GetProfile("");
    const int tracked = profile->GetTrackerValue("Global_Meta_Rescue");
    const int rescued = profile->stat_tracker.current.score;
    Effect reward;
    reward.people = 5;
    game->map->ApplyEffect(reward);
    EXPECT_EQ(profile->GetTrackerValue("Global_Meta_Rescue"), tracked + 5);
    EXPECT_EQ(profile->stat_tracker.current.score, rescued + 5);
    // An effect that names no people reports none.
    game->map->ApplyEffect(Effect());
    EXPECT_EQ(profile->GetTrackerValue("Global_Meta_Rescue"), tracked + 5);

    // A save without the run's statistics record brings its old rescued count, once per load.
    std::string text = Text();
    const size_t current = text.find("[\"current\"]");
    ASSERT_NE(current, std::string::npos);
    text.replace(current, std::string("[\"current\"]").size(), "[\"saved\"] = 4, [\"old_current\"]");
    WriteUserFile(Path("saveData.lua"), text);
    const int before = profile->stat_tracker.current.score;
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(profile->stat_tracker.current.score, before + 4);
}

// Rewards fly to the top bar where it stands now; an unknown kind has no target.
TEST_F(RunSaveTest, RewardsFlyToTheTopBarWhereItStands)
{
    StartRun();
    GameMap& map = *game->map;
    map.topBarOffset = Point(120, 9);
    EXPECT_EQ(map.GetRewardTarget(0), LuaGetImageLoc("bank_rep_meter") + Point(120, 9));
    EXPECT_EQ(map.GetRewardTarget(1), LuaGetImageLoc("morale_bar") + Point(75 + 120, 9));
    EXPECT_EQ(map.GetRewardTarget(2), LuaGetImageLoc("cores") + Point(120, 9));
    EXPECT_EQ(map.GetRewardTarget(3), Point(-1, -1));
    EXPECT_EQ(map.GetRewardTarget(-1), Point(-1, -1));
}

// The island-timing achievement: the second island's end within half an hour of the run earns it;
// past half an hour the run cannot earn it any more.
TEST_F(RunSaveTest, TheSecondIslandsEndWithinHalfAnHourEarnsTheTimingAchievement)
{
    struct Case {
        float minutes;
        bool earned;
    };
    for (const Case& c : {Case{31.0f, false}, Case{12.0f, true}}) {
        StartRun();
        EnterIsland(0);
        GameMap& map = *game->map;
        Profile* profile = GetProfile("");
        // The achievement belongs to one squad: this run plays it.
        int squad = 0;
        while (squad < 16 && GetSquadPrefix(squad) != "Detritus_A")
            ++squad;
        ASSERT_LT(squad, 16);
        profile->SetCurrentSquad(squad);
        profile->achievement_tracker.ResetGameCounters();
        profile->stat_tracker.current.time = c.minutes * 60.0f;
        // The profile's lifetime play does not count against a fast run.
        profile->timer = 5000.0f * 60.0f;
        // Not before the island's end.
        map.sector = 1;
        map.turn = 4;
        map.UpdateIslands();
        EXPECT_FALSE(profile->achievement_tracker.IsUnlocked(-1, "Detritus_A_2")) << c.minutes;
        map.turn = 5;
        map.UpdateIslands();
        EXPECT_EQ(profile->achievement_tracker.IsUnlocked(-1, "Detritus_A_2"), c.earned) << c.minutes;
    }
}

// Leaving a secured island writes the run save: a player who quits on the world view (the unlock
// notice still open) comes back with the island secured.
TEST_F(RunSaveTest, LeavingAnIslandWritesTheRunSaveWithTheIslandSecured)
{
    StartRun();
    EnterIsland(0);
    for (int i = 0; i < 3; ++i)
        GameFrame();
    game->map->squad.leaveRequested = true;
    for (int i = 0; i < 3; ++i)
        GameFrame();
    ASSERT_TRUE(game->map->worldView);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(game->map->sector, 1);
    EXPECT_TRUE(game->map->islands[0].secured);
    EXPECT_TRUE(game->map->worldView);
}

// A loaded run shows its view at once: the camera does not fly in from the world map.
TEST_F(RunSaveTest, ALoadedRunShowsItsViewWithoutTheCamerasFlight)
{
    StartRun();
    EnterIsland(0);
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(game->map->cameraMode, 2);
    EXPECT_FALSE(game->map->cameraTimer.IsRunning());
    game->map->SecureIsland();
    EXPECT_EQ(game->map->cameraMode, 3);
    game->SaveGame("saveData.lua", false);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(game->map->cameraMode, 3);
    EXPECT_FALSE(game->map->cameraTimer.IsRunning());
}

// The first battle of an island holds a pod only for a player of two runs or more (with four pods
// left the roll always places one when it may).
TEST_F(RunSaveTest, TheFirstBattleOfAnIslandHoldsAPodOnlyForAPlayerOfTwoRunsOrMore)
{
    for (int games : {0, 1, 2}) {
        StartRun();
        EnterIsland(0);
        GetProfile("")->stat_tracker.games = games;
        Effect pod;
        pod.money = 1;
        game->map->podRewards.assign(4, pod);
        LaunchBattle();
        EXPECT_EQ(game->map->podRewards.size(), games > 1 ? 3u : 4u) << games;
    }
}

// Numbers and names a run save hands to the rules are held to their ranges on Continue, each with
// one line naming the key and the value: a bar of two billion cells froze every frame, and a name
// of megabytes went into every later save.
TEST_F(RunSaveTest, HostileNumbersAndNamesAreHeldToTheRulesRanges)
{
    StartRun();
    EnterIsland(0);
    ASSERT_TRUE(GetCurrentSquad().mechs[0]->GetPilot());
    const std::string good = Text();
    // A name of 4 MiB, built while the file runs (no such file is shipped).
    const std::string huge = "local s = \"N\" for i = 1, 22 do s = s .. s end\n";
    struct Case {
        const char* name;
        std::string tail;  // appended to a good save
        const char* logged;
        std::function<void(Game&)> check;
    };
    const Case cases[] = {
        {"two billion health", "SquadData.pawn0.max_health = 2147483647 SquadData.pawn0.health = 2147483647\n",
         "\"max_health\" = 2.14748e+09 is outside 0..99; it is read as 99",
         [](Game&) {
             const ValueBar& bar = GetCurrentSquad().mechs[0]->state.health;
             EXPECT_EQ(bar.GetMax(), 99);
             EXPECT_EQ(bar.GetValue(), 99);
         }},
        {"negative and endless health", "SquadData.pawn1.max_health = -5 SquadData.pawn2.max_health = 1e300\n",
         "\"max_health\" = -5 is outside 0..99; it is read as 0",
         [](Game&) {
             EXPECT_EQ(GetCurrentSquad().mechs[1]->state.health.GetMax(), 0);
             EXPECT_EQ(GetCurrentSquad().mechs[2]->state.health.GetMax(), 99);
         }},
        {"bank", "SquadData.money = 1e300 SquadData.cores = -7\n", "\"money\" = 1e+300 is outside 0..9999",
         [](Game& g) {
             EXPECT_EQ(g.map->squad.bank.reputation, 9999);
             EXPECT_EQ(g.map->squad.bank.cores, 0);
         }},
        {"turn and grid", "RegionData.turn = 4e9 GameData.networkMax = 2147483647\n",
         "\"turn\" = 4e+09 is outside 0..9999; it is read as 9999",
         [](Game& g) {
             EXPECT_EQ(g.map->turn, 9999);
             EXPECT_EQ(g.map->grid.GetMax(), 99);
         }},
        {"pilot name", huge + "SquadData.pawn0.pilot.name = s\n", "(key \"name\") has a name of 4194304 bytes",
         [](Game&) { EXPECT_LE(GetCurrentSquad().mechs[0]->GetPilot()->GetName().size(), 64u); }},
        {"region name", huge + "RegionData.region0.name = s\n", "saved region (key \"name\") has a name of 4194304",
         [](Game& g) { EXPECT_EQ(g.map->regions[0]->GetName(), std::string(64, 'N')); }},
    };
    for (const Case& c : cases) {
        WriteUserFile(Path("saveData.lua"), good + c.tail);
        test_support::LogCapture logged;
        const bool loaded = game->LoadGame("saveData.lua");
        const std::string log = logged.Take();
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << "\n" << log;
        c.check(*game);
        // What is saved next is of the rules' size again.
        EXPECT_LT(Text().size(), good.size() + 4096) << c.name;
    }
}

// A run's base defence is its own difficulty's, whatever the hangar's setting says when the run is
// continued: 0 on the hardest, 15 below it.
TEST_F(RunSaveTest, AContinuedRunKeepsItsOwnDifficultysBaseDefence)
{
    for (const int runDifficulty : {3, 1}) {
        SCOPED_TRACE(runDifficulty);
        SetDifficulty(runDifficulty);
        game = std::make_unique<Game>();  // a squad of its own for each run
        StartRun();
        const int defence = game->map->grid.baseDefense;
        EXPECT_EQ(defence, runDifficulty == 3 ? 0 : 15);
        game->SaveGame("saveData.lua", false);
        SetDifficulty(runDifficulty == 3 ? 1 : 3);  // the hangar's box changed since
        ASSERT_TRUE(game->LoadGame("saveData.lua"));
        EXPECT_EQ(game->map->grid.baseDefense, defence);
    }
}

// The map's grid drops a pending change once and keeps no pile of empty fade records frame by frame.
TEST_F(RunSaveTest, TheMapsGridKeepsNoFadeRecordPerFrame)
{
    StartRun();
    game->map->grid.pending = 2;
    for (int i = 0; i < 60; ++i)
        GameFrame();
    EXPECT_EQ(game->map->grid.pending, 0);
    EXPECT_LE(game->map->grid.changes.size(), 1u);
}

// The experience a mission gave stays through a quit at its end window: a Continue shows each
// pilot's gain and promotion again and keeps the pilot's own experience, whether the run was saved
// at the quit or the window was closed, also after a second quit, and after the window.
TEST_F(RunSaveTest, AMissionsExperienceSurvivesAQuitAtItsEndWindow)
{
    for (const bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "window closed" : "quit from the escape menu");
        StartRun();
        EnterIsland(0);
        LaunchBattle();
        GameMap* map = game->map.get();
        BoardPlayer* battle = map->GetActiveBattle();
        Deploy(*battle);
        ASSERT_TRUE(ReachPlayerTurn(*battle));
        std::vector<Pawn*> mechs = battle->board->GetTeamPawns(TEAM_MECH);
        ASSERT_EQ(mechs.size(), 3u);
        // Each mech earns a different amount; the third pilot just reaches a new level.
        const std::shared_ptr<Pilot> third = mechs[2]->GetPilot();
        ASSERT_EQ(third->GetLevel(), 0);
        const std::vector<int> gains = {3, 0, third->GetXpMax() - third->GetXp()};
        const std::vector<bool> promoted = {false, false, true};
        std::vector<int> xpAfter;
        for (size_t i = 0; i < mechs.size(); ++i) {
            mechs[i]->AddExperience(gains[i]);
            xpAfter.push_back(mechs[i]->GetPilot()->GetXp());
        }
        ASSERT_EQ(third->GetLevel(), 1);
        battle->iForcedResult = VICTORY_WON;
        for (int i = 0; i < 600 && !map->victoryInUse; ++i)
            GameFrame();
        ASSERT_TRUE(map->victoryInUse);
        EXPECT_EQ(map->victoryInUse->missionXp, gains);
        // The window has played its rows and offers its button when the player quits.
        for (int i = 0; i < 600 && !map->victoryInUse->AreRewardsDone(); ++i)
            GameFrame();
        ASSERT_TRUE(map->victoryInUse->AreRewardsDone());
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first Continue" : "second Continue");
            QuitAndContinue(closeWindow);
            map = game->map.get();
            for (int i = 0; i < 5 && !map->victoryInUse; ++i)
                GameFrame();
            ASSERT_TRUE(map->victoryInUse);
            EXPECT_EQ(map->victoryInUse->missionXp, gains);
            EXPECT_EQ(map->victoryInUse->promoted, promoted);
            for (size_t i = 0; i < map->victoryInUse->mechs.size(); ++i)
                EXPECT_EQ(map->victoryInUse->mechs[i]->GetPilot()->GetXp(), xpAfter[i]) << i;
        }
        map->victoryInUse->Close();
        for (int i = 0; i < 600 && (map->victoryInUse || map->GetActiveBattle()); ++i)
            GameFrame();
        ASSERT_FALSE(map->GetActiveBattle());
        for (size_t i = 0; i < GetCurrentSquad().mechs.size(); ++i)
            EXPECT_EQ(GetCurrentSquad().mechs[i]->GetPilot()->GetXp(), xpAfter[i]) << "kept past the window " << i;
        game->ClearCampaign(Squad());
        game->mode = Game::MODE_MENU;
    }
}
