// The run save after bad input, a quit at the wrong moment and a kill: hostile files are put on the
// disk beside a good backup, the user folder is scanned again as at a start, and the run must come
// back from the last good state the disk holds, with no good file deleted on the way.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "Utilities/FileHelper.h"
#include "engine/core/Console.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "game/battle/BattleTestSupport.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/hangar/PilotNews.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "support/WallClock.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

const char* const kRunFiles[] = {"saveData.lua",           "saveData.lua.backup", "saveData.lua.old",
                                 "saveData.lua.corrupted", "undoSave.lua",        "undoLastSave.lua"};

class RunSaveRecoveryTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        GetSaveGameCache().Reset();
        const std::string user = GetUserFolder(false);
        fs::remove_all(user);
        fs::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Keeper", false));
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

    void StartRun()
    {
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
    }

    // One frame as the program runs it: the game, then the writer's service at the frame's end.
    void Frame()
    {
        UpdateGameEvents();
        game->Update();
        UpdateSaveThread();
    }

    // The program ends (a quit from any screen): the settings are saved on the way out, and what
    // was recorded reaches the disk.
    void Quit()
    {
        RequestSave();
        FinishSavesBeforeExit();
    }

    // Everything on the disk, then the user folder read again as at the next start, back on the
    // title screen.
    void Restart()
    {
        Quit();
        game->ClearCampaign(Squad());
        game->mode = Game::MODE_MENU;
        RescanSaveGameCache();
    }

    std::string DiskPath(const std::string& name) { return GetProfileFolder() + name; }
    bool OnDisk(const std::string& name) { return fs::exists(DiskPath(name)); }
    std::string Disk(const std::string& name)
    {
        std::ifstream in(DiskPath(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What the cache holds under that name (the scan may take a good backup for a bad file).
    std::string Cached(const std::string& name)
    {
        std::shared_ptr<CSaveGameFile> file =
            GetSaveGameCache().OpenFile(ToUserRelativePath(DiskPath(name)), SAVE_FILE_READ);
        if (!file)
            return "<none>";
        std::string text = file->GetContent();
        file->Close();
        return text;
    }
    // The run files on the disk replaced by the case's own (nullptr: no such file).
    void PutRunFiles(const char* main, const char* backup)
    {
        for (const char* name : kRunFiles)
            fs::remove(DiskPath(name));
        for (auto [name, text] : {std::make_pair("saveData.lua", main), std::make_pair("saveData.lua.backup", backup)}) {
            if (!text)
                continue;
            std::ofstream out(DiskPath(name), std::ios::binary);
            out << text;
        }
    }
    std::string Text() { return game->map->SaveGameData(false); }
    // The run's own part of the text (the profile's part counts play time).
    static std::string Run(const std::string& text) { return text.substr(text.find("RegionData")); }

    std::unique_ptr<Game> game;
};

std::string Replace(const std::string& text, const std::string& pattern, const std::string& with)
{
    return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}

// Every mention of the id, wherever the save names it.
std::string ReplaceAll(const std::string& text, const std::string& id, const std::string& with)
{
    std::string out = text;
    for (size_t at = out.find(id); at != std::string::npos; at = out.find(id, at + with.size()))
        out.replace(at, id.size(), with);
    return out;
}

// A run save that is empty, sets no run or holds a grid value that is not a number, beside a good
// backup: Continue is offered, the backup's run loads, and after the quit the backup is still on
// the disk, so the next start loads it again.
TEST_F(RunSaveRecoveryTest, ADamagedRunSaveGivesWayToItsBackupWhichStays)
{
    StartRun();
    Quit();
    const std::string good = Text();
    ASSERT_NE(good.find("[\"network\"] = 5,"), std::string::npos) << good;
    struct Case {
        const char* name;
        std::string main;
    };
    const Case cases[] = {
        {"empty", ""},
        {"blank lines", " \n\t\n"},
        {"compiles, sets no run", "local nothing = 1\n"},
        {"power is no number", Replace(good, R"(\["network"\] = 5,)", "[\"network\"] = 0/0,")},
        {"power is endless", Replace(good, R"(\["network"\] = 5,)", "[\"network\"] = 1/0,")},
        {"power is a word", Replace(good, R"(\["network"\] = 5,)", "[\"network\"] = \"full\",")},
        {"maximum is no number", Replace(good, R"(\["networkMax"\] = 7,)", "[\"networkMax\"] = -(0/0),")},
        {"no power at all", Replace(good, R"(\["network"\] = 5,)", "")},
    };
    for (const Case& c : cases) {
        PutRunFiles(c.main.c_str(), good.c_str());
        Restart();
        EXPECT_TRUE(MainMenu::HasRunSave()) << c.name;
        ASSERT_TRUE(game->LoadGame("saveData.lua")) << c.name;
        EXPECT_EQ(Run(Text()), Run(good)) << c.name;
        EXPECT_EQ(game->map->grid.GetValue(), 5) << c.name;
        // Quit at once (as from a script error's screen): nothing good is deleted.
        Quit();
        EXPECT_EQ(Disk("saveData.lua.backup"), good) << c.name;
        Restart();
        ASSERT_TRUE(game->LoadGame("saveData.lua")) << c.name << ": the second start";
        EXPECT_EQ(Run(Text()), Run(good)) << c.name;
    }
}

// Every number of the run save is held to its range in one table: a number outside it (a wrapped
// grid maximum, a reward row of billions of icons, a count no reader keeps) makes the file damaged
// like one that does not run. The good backup loads instead, the damaged file is set aside, and the
// backup is still on the disk after the quit.
TEST_F(RunSaveRecoveryTest, ANumberOutsideItsRangeGivesWayToTheBackupWhichStays)
{
    StartRun();
    game->map->ChooseIsland(0);
    for (int i = 0; i < 40 && game->map->islandEntered; ++i)
        Frame();
    ASSERT_FALSE(game->map->islandEntered);
    Quit();
    const std::string good = Text();
    const int gridMax = game->map->grid.GetMax();
    // A region record with one objective: its reward amounts as given.
    auto objective = [&](const std::string& value, const std::string& potential) {
        return Replace(good, R"(\["region0"\] = \{)",
                       "[\"region0\"] = {[\"objectives\"] = {[\"0\"] = {[\"text\"] = \"Mission_Purge_Obj\", "
                       "[\"value\"] = " + value + ", [\"potential\"] = " + potential + ", [\"category\"] = 0, }, }, ");
    };
    struct Case {
        const char* name;
        std::string main;
        const char* logged;
    };
    const Case cases[] = {
        {"grid maximum cut to nothing", Replace(good, R"(\["networkMax"\] = \d+,)", "[\"networkMax\"] = 1e308,"),
         "\"networkMax\" = 1e+308 is outside 1..99"},
        {"grid maximum wrapped", Replace(good, R"(\["networkMax"\] = \d+,)", "[\"networkMax\"] = 3e9,"),
         "\"networkMax\" = 3e+09 is outside 1..99"},
        {"grid maximum of none", Replace(good, R"(\["networkMax"\] = \d+,)", "[\"networkMax\"] = 0,"),
         "\"networkMax\" = 0 is outside 1..99"},
        {"grid power wrapped", Replace(good, R"(\["network"\] = \d+,)", "[\"network\"] = 3e9,"),
         "\"network\" = 3e+09 is outside 0..99"},
        {"difficulty", Replace(good, R"(\["difficulty"\] = \d+,)", "[\"difficulty\"] = 7,"),
         "\"difficulty\" = 7 is outside 0..3"},
        {"reputation", Replace(good, R"(\["money"\] = \d+,)", "[\"money\"] = 1e10,"),
         "run save's SquadData: \"money\" = 1e+10 is outside 0..9999"},
        {"island turn", Replace(good, R"(\["turn"\] = \d+,)", "[\"turn\"] = 3e9,"),
         "run save's RegionData: \"turn\" = 3e+09 is outside 0..9999"},
        {"mech health", Replace(good, R"(\["max_health"\] = \d+,)", "[\"max_health\"] = 2e9,"),
         "\"max_health\" = 2e+09 is outside 0..99"},
        {"reactor", Replace(good, R"(\["iUsedPower"\] = \d+,)", "[\"iUsedPower\"] = -3e9,"),
         "\"iUsedPower\" = -3e+09 is outside -99..99"},
        {"objective's potential", objective("1", "2e9"),
         "run save's RegionData.region0.objectives.0: \"potential\" = 2e+09 is outside -1..10"},
        {"objective's value", objective("-5", "2"), "\"value\" = -5 is outside 0..10"},
        {"a seed no reader keeps", Replace(good, R"(\["seed"\] = \d+,)", "[\"seed\"] = 1e20,"),
         "\"seed\" = 1e+20 is outside -2147483648..2147483647"},
        {"a building's people", Replace(good, R"(\["people1"\] = \d+,)", "[\"people1\"] = -1e300,"),
         "\"people1\" = -1e+300 is outside -2147483648..2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.main, good);
        PutRunFiles(c.main.c_str(), good.c_str());
        Restart();
        test_support::LogCapture logged;
        ASSERT_TRUE(game->LoadGame("saveData.lua"));
        const std::string log = logged.Take();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("Backup exists, loading..."), std::string::npos) << log;
        EXPECT_EQ(Run(Text()), Run(good));
        EXPECT_EQ(game->map->grid.GetMax(), gridMax);
        Quit();
        EXPECT_EQ(Disk("saveData.lua.backup"), good);
        EXPECT_EQ(Disk("saveData.lua.corrupted"), c.main);
    }
}

// With no older file that is whole, the run is not lost: the file is read with each number held to
// its range (logged by name), and the island screen shows the region's reward row of a few icons.
TEST_F(RunSaveRecoveryTest, WithNoWholeFileTheNumbersAreHeldToTheirRange)
{
    StartRun();
    game->map->ChooseIsland(0);
    for (int i = 0; i < 40 && game->map->islandEntered; ++i)
        Frame();
    ASSERT_FALSE(game->map->islandEntered);
    Quit();
    const std::string good = Text();
    const int power = game->map->grid.GetValue();
    std::string hostile = Replace(good, R"(\["networkMax"\] = \d+,)", "[\"networkMax\"] = 3e9,");
    hostile = Replace(hostile, R"(\["region0"\] = \{)",
                      "[\"region0\"] = {[\"objectives\"] = {[\"0\"] = {[\"text\"] = \"Mission_Purge_Obj\", "
                      "[\"value\"] = 2000000000, [\"potential\"] = 2000000000, [\"category\"] = 0, }, }, ");
    PutRunFiles(hostile.c_str(), nullptr);
    Restart();
    test_support::LogCapture logged;
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    const std::string log = logged.Take();
    EXPECT_NE(log.find("\"networkMax\" = 3e+09 is outside 1..99; it is read as 99"), std::string::npos) << log;
    EXPECT_NE(log.find("\"potential\" = 2e+09 is outside -1..10; it is read as 10"), std::string::npos) << log;
    EXPECT_EQ(game->map->grid.GetMax(), 99);
    EXPECT_EQ(game->map->grid.GetValue(), power);
    ASSERT_FALSE(game->map->regions.empty());
    ASSERT_EQ(game->map->regions[0]->objectives.size(), 1u);
    EXPECT_EQ(game->map->regions[0]->objectives[0].potential, 10);
    EXPECT_EQ(game->map->regions[0]->objectives[0].rep, 10);
    game->Render();
    // The next save writes the run as it now stands; the damaged file stays aside, never read again.
    Frame();
    Quit();
    EXPECT_EQ(Disk("saveData.lua.corrupted"), hostile);
    EXPECT_NE(Disk("saveData.lua").find("[\"networkMax\"] = 99,"), std::string::npos);
    EXPECT_FALSE(OnDisk("saveData.lua.backup"));
}

// A run save whose numbers are in range but that a reader still had to mend (a name of more
// characters than any the game lets a player type) loads, but the next save does not make it the
// backup: the good backup stays, and the mended file is kept as the copy of this load.
TEST_F(RunSaveRecoveryTest, ARunSaveTheReadersMendedNeverReplacesTheGoodBackup)
{
    StartRun();
    Quit();
    const std::string good = Text();
    const std::string hostile = Replace(good, R"((\["pilot"\] = \{\["id"\] = "[^"]*", \["name"\] = ")[^"]*")",
                                        "$1" + std::string(100, 'N') + "\"");
    ASSERT_NE(hostile, good);
    PutRunFiles(hostile.c_str(), good.c_str());
    Restart();
    test_support::LogCapture logged;
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    const std::string log = logged.Take();
    EXPECT_NE(log.find("it is cut to 64 characters"), std::string::npos) << log;
    EXPECT_EQ(log.find("Backup exists"), std::string::npos) << log;
    // The save of the next frame, then the quit.
    Frame();
    Quit();
    EXPECT_EQ(Disk("saveData.lua.backup"), good);
    EXPECT_EQ(Disk("saveData.lua.old"), hostile);
    EXPECT_EQ(Disk("saveData.lua").find(std::string(100, 'N')), std::string::npos);
    Restart();
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
}

// A run left only as "saveData.lua.old" (moved aside at a Continue by an earlier version, whose
// exit then deleted the save and its backup) is still offered and loads.
TEST_F(RunSaveRecoveryTest, ARunLeftOnlyAsTheOldCopyStillContinues)
{
    StartRun();
    Quit();
    const std::string good = Text();
    PutRunFiles(nullptr, nullptr);
    std::ofstream(DiskPath("saveData.lua.old"), std::ios::binary) << good;
    Restart();
    EXPECT_TRUE(MainMenu::HasRunSave());
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(Run(Text()), Run(good));
}

// An id the content lacks (a weapon, a pilot, a mission) is left out with a logged error; the
// run loads with the rest, no script error stops the game, and quitting right after the load
// deletes neither the run save nor its backup.
TEST_F(RunSaveRecoveryTest, AnIdTheContentLacksIsLeftOutAndTheRunLoads)
{
    StartRun();
    game->map->ChooseIsland(0);
    // The squad is handed the island (its store and reward) once the camera has flown in.
    for (int i = 0; i < 40 && game->map->islandEntered; ++i)
        Frame();
    ASSERT_FALSE(game->map->islandEntered);
    Quit();
    const std::string good = Text();
    const Pawn& firstMech = *GetCurrentSquad().mechs[0];
    const std::string primary = firstMech.GetWeaponCount() > 0 ? firstMech.weapons[1]->GetId() : "";
    const int weaponsBefore = firstMech.GetWeaponCount();
    ASSERT_FALSE(primary.empty());
    // A mech with two weapons loses its primary: the secondary stays the secondary.
    size_t armed = 0;
    while (armed < GetCurrentSquad().mechs.size() && GetCurrentSquad().mechs[armed]->GetWeaponCount() < 3)
        ++armed;
    ASSERT_LT(armed, GetCurrentSquad().mechs.size()) << "the squad has a mech with two weapons";
    const std::string firstOfTwo = GetCurrentSquad().mechs[armed]->weapons[1]->GetId();
    const std::string secondOfTwo = GetCurrentSquad().mechs[armed]->weapons[2]->GetId();
    ASSERT_NE(firstOfTwo, primary) << "the two weapon cases change different mechs";
    struct Case {
        const char* name;
        std::string pattern;
        std::string with;
        std::string logged;
    };
    const Case cases[] = {
        {"weapon", R"(\["primary"\] = ")" + primary + "\"", R"(["primary"] = "Weapon_NotInThisGame")",
         "the saved weapon \"Weapon_NotInThisGame\" is not in the game"},
        {"primary before a secondary", R"(\["primary"\] = ")" + firstOfTwo + "\"",
         R"(["primary"] = "Weapon_NotInThisGame")", "the saved weapon \"Weapon_NotInThisGame\" is not in the game"},
        {"pilot", R"(\["id"\] = "Pilot_[A-Za-z]+")", R"(["id"] = "Pilot_NotInThisGame")",
         "the saved pilot \"Pilot_NotInThisGame\" is not in the game"},
        {"mission", R"(\["mission"\] = "Mission[A-Za-z0-9_]+")", R"(["mission"] = "Mission_NotInThisGame")",
         "the saved region's mission \"Mission_NotInThisGame\" is unknown"},
        {"store entry", R"(\["CorpStore"\] = \{CreateEffect\(\{weapon = "[A-Za-z_]+")",
         R"(["CorpStore"] = {CreateEffect({weapon = "Weapon_NotInThisGame")",
         "the store's saved entry \"Weapon_NotInThisGame\" is not in the game"},
        {"reward entry", R"(\["CorpReward"\] = \{CreateEffect\(\{weapon = "[A-Za-z_]+")",
         R"(["CorpReward"] = {CreateEffect({weapon = "Weapon_NotInThisGame")",
         "the reward's saved entry \"Weapon_NotInThisGame\" is not in the game"},
    };
    for (const Case& c : cases) {
        std::string hostile = Replace(good, c.pattern, c.with);
        // The pilot's id stands in the squad and in the run's record: both lose it.
        if (std::string(c.name) == "pilot") {
            std::smatch found;
            ASSERT_TRUE(std::regex_search(good, found, std::regex(c.pattern)));
            const std::string id = found.str().substr(found.str().rfind(" \"") + 2);
            hostile = ReplaceAll(good, "\"" + id.substr(0, id.size() - 1) + "\"", "\"Pilot_NotInThisGame\"");
        }
        ASSERT_NE(hostile, good) << c.name << ": the id was found in the save";
        PutRunFiles(hostile.c_str(), good.c_str());
        Restart();
        test_support::LogCapture logged;
        const bool loaded = game->LoadGame("saveData.lua");
        // A frame draws the map and its regions as the player would see them.
        if (loaded)
            game->Render();
        const std::string log = logged.Take();
        ASSERT_TRUE(loaded) << c.name << log;
        EXPECT_EQ(g_ActiveLua.GetLastError(), "") << c.name;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << log;
        EXPECT_EQ(log.find("Something went wrong"), std::string::npos) << c.name << log;
        EXPECT_EQ(log.find("Script error"), std::string::npos) << c.name << log;
        if (std::string(c.name) == "weapon") {
            EXPECT_EQ(GetCurrentSquad().mechs[0]->GetWeaponCount(), weaponsBefore - 1);
        }
        if (std::string(c.name) == "primary before a secondary") {
            const Pawn& mech = *GetCurrentSquad().mechs[armed];
            EXPECT_EQ(mech.GetWeapon(1), nullptr);
            ASSERT_NE(mech.GetWeapon(2), nullptr);
            EXPECT_EQ(mech.GetWeapon(2)->GetId(), secondOfTwo);
            // The next save writes the secondary back in its own slot.
            const std::string next = Text();
            EXPECT_NE(next.find(R"(["secondary"] = ")" + secondOfTwo + "\""), std::string::npos) << next;
            EXPECT_EQ(next.find(R"(["primary"] = ")" + secondOfTwo + "\""), std::string::npos) << next;
        }
        // The player quits at once: the run save and its backup are still there.
        Quit();
        EXPECT_EQ(Disk("saveData.lua"), hostile) << c.name;
        EXPECT_EQ(Disk("saveData.lua.backup"), good) << c.name;
        Restart();
        EXPECT_TRUE(MainMenu::HasRunSave()) << c.name;
        EXPECT_TRUE(game->LoadGame("saveData.lua")) << c.name << ": the second start";
    }
}

// A weapon or pilot the content lacks (a mod since removed) is not lost: the unit plays without it,
// and every later save writes its saved keys back as they were loaded, so that the mod put back
// finds it where it was.
TEST_F(RunSaveRecoveryTest, AnUnknownWeaponOrPilotIsWrittenBackByEverySave)
{
    StartRun();
    Quit();
    const std::string good = Text();
    const std::string primary = GetCurrentSquad().mechs[0]->weapons[1]->GetId();
    ASSERT_TRUE(GetCurrentSquad().mechs[0]->HasPilot());
    const std::string pilotId = GetCurrentSquad().mechs[0]->GetPilot()->GetId();
    std::smatch found;
    struct Case {
        const char* name;
        std::string hostile;
        // The saved keys that must come back word for word.
        std::string kept;
    };
    const std::string weaponSave = Replace(good, R"(\["primary"\] = ")" + primary + "\"",
                                           R"(["primary"] = "Weapon_NotInThisGame")");
    ASSERT_TRUE(std::regex_search(weaponSave, found,
                                  std::regex(R"(\["primary"\] = "Weapon_NotInThisGame",[\s\S]*?\["primary_uses"\] = -?\d+,)")))
        << weaponSave.substr(weaponSave.find("Weapon_NotInThisGame"), 600);
    // Compared without the layout's spaces and line breaks (no id or value here holds one).
    auto squeeze = [](std::string text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](char ch) { return std::isspace(static_cast<unsigned char>(ch)); }),
                   text.end());
        return text;
    };
    const std::string weaponKeys = squeeze(found.str());
    ASSERT_NE(weaponKeys.find("primary_power"), std::string::npos) << weaponKeys;
    const Case cases[] = {
        {"weapon", weaponSave, weaponKeys},
        {"pilot", ReplaceAll(good, "\"" + pilotId + "\"", "\"Pilot_NotInThisGame\""),
         squeeze(R"(["id"] = "Pilot_NotInThisGame")")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.hostile, good);
        std::string saved = c.hostile;
        // Loaded and saved twice: the second save is made from the first one's text.
        for (int round = 0; round < 2; ++round) {
            PutRunFiles(saved.c_str(), good.c_str());
            Restart();
            test_support::LogCapture logged;
            const bool loaded = game->LoadGame("saveData.lua");
            const std::string log = logged.Take();
            ASSERT_TRUE(loaded) << log;
            EXPECT_NE(log.find("is not in the game"), std::string::npos) << log;
            const Pawn& mech = *GetCurrentSquad().mechs[0];
            if (std::string(c.name) == "weapon")
                EXPECT_EQ(mech.GetWeapon(1), nullptr) << "the unit plays without it";
            else
                EXPECT_FALSE(mech.HasPilot()) << "the unit flies without it";
            saved = Text();
            const std::string compact = squeeze(saved);
            const size_t squad = compact.find("SquadData");
            ASSERT_NE(squad, std::string::npos);
            EXPECT_NE(compact.find(c.kept, squad), std::string::npos) << "round " << round << "\n" << saved;
        }
    }
}

// A region whose saved battle names a mission the scripts lack: the region and its battle go on
// as plain missions, each with its error, and nothing of the unknown mission's table is called.
TEST_F(RunSaveRecoveryTest, AnUnknownMissionOfASavedBattleLoadsWithoutAScriptCall)
{
    StartRun();
    GameMap& map = *game->map;
    map.ChooseIsland(0);
    for (int i = 0; i < 40 && (map.islandEntered || map.squad.IsWindowOpen() || map.squad.offerCombatTutorial); ++i) {
        if (map.squad.office.IsOpen())
            map.squad.office.Close();
        if (map.squad.tutorialOffer.open && map.squad.tutorialOffer.chosen == -1)
            map.squad.tutorialOffer.chosen = 1;
        Frame();
    }
    int r = 0;
    while (r < GameMap::kRegionCount && map.regions[r]->GetState() != IncidentRegion::STATE_MISSION)
        ++r;
    ASSERT_LT(r, GameMap::kRegionCount);
    ASSERT_TRUE(map.OpenRegion(r));
    map.GetRegion(r)->Deploy();
    for (int i = 0; i < 200 && !map.GetActiveBattle(); ++i)
        Frame();
    ASSERT_TRUE(map.GetActiveBattle());
    Quit();
    const std::string good = Text();
    std::smatch found;
    ASSERT_TRUE(std::regex_search(good, found, std::regex(R"re(\["sMission"\] = "([A-Za-z0-9_]+)")re"))) << good;
    const std::string hostile = ReplaceAll(good, "\"" + found.str(1) + "\"", "\"Mission_Nope\"");
    PutRunFiles(hostile.c_str(), good.c_str());
    Restart();
    test_support::LogCapture logged;
    const bool loaded = game->LoadGame("saveData.lua");
    if (loaded)
        game->Render();
    const std::string log = logged.Take();
    ASSERT_TRUE(loaded) << log;
    ASSERT_TRUE(game->map->GetActiveBattle());
    EXPECT_EQ(game->map->GetActiveBattle()->sMission, "Mission");
    EXPECT_NE(log.find("the saved region's mission \"Mission_Nope\" is unknown"), std::string::npos) << log;
    EXPECT_NE(log.find("the saved battle's mission Mission_Nope is unknown"), std::string::npos) << log;
    EXPECT_EQ(log.find("Script error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Something went wrong"), std::string::npos) << log;
    EXPECT_EQ(g_ActiveLua.GetLastError(), "");
}

// A won mission reaches the disk within a second, with no turn start, settings save or exit
// after it: a kill then loses nothing, and the next start shows the region secured. A pilot's card
// shown over the map after the battle (a level risen) does not hold it back: a player who quits
// at the card must not be sent back into the battle won.
class WonMissionOnDisk : public RunSaveRecoveryTest, public testing::WithParamInterface<bool> {};

TEST_P(WonMissionOnDisk, WithinASecond)
{
    const bool pilotCard = GetParam();
    StartRun();
    GameMap* map = game->map.get();
    map->ChooseIsland(0);
    // The office greets the squad first; the player closes it and looks at the island.
    for (int i = 0; i < 40 && (map->islandEntered || map->squad.IsWindowOpen() || !map->IsIdle()); ++i) {
        if (map->squad.office.IsOpen())
            map->squad.office.Close();
        if (map->squad.tutorialOffer.open && map->squad.tutorialOffer.chosen == -1)
            map->squad.tutorialOffer.chosen = 1;
        Frame();
    }
    ASSERT_TRUE(map->IsIdle());
    Frame();
    while (IsSaveThreadRunning() || IsSaveRequested()) {
        WaitForSaveThread();
        UpdateSaveThread();
    }
    const std::string before = Disk("saveData.lua");
    int r = 0;
    while (r < GameMap::kRegionCount && map->regions[r]->GetState() != IncidentRegion::STATE_MISSION)
        ++r;
    ASSERT_LT(r, GameMap::kRegionCount);
    map->battleRegion = r;
    map->OnMissionResult(true, {});
    if (pilotCard) {
        Pawn* mech = GetCurrentSquad().mechs[0];
        ASSERT_TRUE(mech && mech->HasPilot());
        GetPilotNews(g_ActiveLua).AddPromotedPilot(mech->GetPilot());
        Frame();
        ASSERT_TRUE(GetPilotNews(g_ActiveLua).open);
    }
    const auto start = std::chrono::steady_clock::now();
    std::string onDisk = before;
    // A second of the player's time; the sanitizer build on a shared machine is given more.
    const auto limit = std::chrono::duration<double>(test_support::WallClockScale());
    while (std::chrono::steady_clock::now() - start < limit) {
        Frame();
        onDisk = Disk("saveData.lua");
        if (onDisk != before && !IsSaveThreadRunning() && map->IsIdle() && onDisk == Cached("saveData.lua"))
            break;
    }
    ASSERT_NE(onDisk, before) << "the win is not on the disk after a second";
    // Killed here: the next start reads only what the disk holds.
    GetSaveGameCache().Reset();
    InitSaveGameCache();
    game->ClearCampaign(Squad());
    game->mode = Game::MODE_MENU;
    // The game's own save passes the scan's check: the file itself is taken, not its backup.
    EXPECT_EQ(Cached("saveData.lua"), onDisk);
    ASSERT_TRUE(game->LoadGame("saveData.lua"));
    EXPECT_EQ(game->map->regions[r]->GetState(), IncidentRegion::STATE_SECURED);
    GetPilotNews(g_ActiveLua).Close();
}
INSTANTIATE_TEST_SUITE_P(RunSaveRecoveryTest, WonMissionOnDisk, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "UnderAPilotCard" : "OnTheMap"; });

}  // namespace
