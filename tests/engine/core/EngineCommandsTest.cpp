// The engine's developer commands, entered through the console as a developer types them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "Utilities/FileHelper.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/EngineCommands.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/Profile.h"
#include "platform/store/RecordingStore.h"
#include "engine/core/SaveGameCache.h"
#include "support/TestHome.h"
#include "engine/script/Random.h"
#include "game/units/ActiveLua.h"

namespace {

class EngineCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Console::Reset();
        ResetSettings();
        ResetProfiles();
        s_bPopupsDisabled = false;
        Console::Toggle();
    }
    void TearDown() override
    {
        Console::Reset();
        // The script state is closed here, before the program-wide tables it is listed in go.
        g_ActiveLua.Close();
    }

    // One line through a whole update as the frame loop runs it: the console takes the line,
    // the engine's commands see it in the next update, and the update after that reports it
    // when nobody claimed it. Returns the lines the console added after the echo.
    std::vector<std::string> Run(const std::string& line)
    {
        // A fresh console each time, so its 20-line limit never hides an answer.
        Console::Reset();
        Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        std::size_t before = Console::GetLines().size();
        app.RunConsoleCommands();
        Console::Execute();
        std::vector<std::string> out;
        for (std::size_t i = before; i < Console::GetLines().size(); ++i)
            out.push_back(Console::GetLines()[i].text);
        return out;
    }

    CApp app;
};

using Lines = std::vector<std::string>;

TEST_F(EngineCommandsTest, TogglesFlipTheirSettingAndSayWhich)
{
    struct Case {
        std::string line;
        std::string key;
        std::string on;
        std::string off;
    };
    const std::vector<Case> cases = {
        {"hidebarks", "hidebarks", "Barks hidden!", "Barks enabled!"},
        {"music_version", "music_version", "Music Version 2", "Music Version 1"},
        {"debug", "debug", "Debug Mode ON", "Debug Mode OFF"},
        {"backups", "disable_backups", "Save Backups Disabled", "Save Backups Enabled"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), Lines{c.on}) << c.line;
        EXPECT_EQ(GetSetting(c.key, -1), 1) << c.line;
        EXPECT_EQ(Run(c.line), Lines{c.off}) << c.line;
        EXPECT_EQ(GetSetting(c.key, -1), 0) << c.line;
    }
}

TEST_F(EngineCommandsTest, DebugUnlockSetsTheProfileOverrideWithoutTogglingDebug)
{
    EXPECT_EQ(Run("debug unlock"), Lines{});
    EXPECT_TRUE(GetProfile("")->all_squads_unlocked);
    EXPECT_EQ(GetSetting("debug", 0), 0);
    // "debug" alone toggles debug mode; a longer word that begins with it is another word.
    EXPECT_EQ(Run("debugging"), Lines{"Command unrecognized"});
    EXPECT_EQ(GetSetting("debug", 0), 0);
    EXPECT_EQ(Run("debug"), Lines{"Debug Mode ON"});
    EXPECT_EQ(GetSetting("debug", 0), 1);
}

TEST_F(EngineCommandsTest, SettingSetsTheValueAsAnInt)
{
    EXPECT_EQ(Run("setting speed 700"), Lines{"Setting speed set to 700"});
    EXPECT_EQ(GetSetting("speed", 0), 700);
    EXPECT_EQ(Run("setting speed abc"), Lines{"Setting speed set to abc"});
    EXPECT_EQ(GetSetting("speed", -1), 0);
    EXPECT_EQ(Run("setting speed"), Lines{"not enough arguments"});
    EXPECT_EQ(GetSetting("speed", -1), 0);
}

TEST_F(EngineCommandsTest, ResolutionNeedsBothNumbers)
{
    g_WindowWidth = 1280;
    g_WindowHeight = 720;
    EXPECT_EQ(Run("resolution 1000"), Lines{"Provide both width and height"});
    EXPECT_EQ(Console::GetLines().back().colour.g, 50.0f);  // the error colour
    EXPECT_EQ(g_WindowWidth, 1280);
    EXPECT_EQ(g_WindowHeight, 720);
    EXPECT_EQ(Run("resolution 1400 900"), Lines{});
    EXPECT_EQ(g_WindowWidth, 1400);
    EXPECT_EQ(g_WindowHeight, 900);
    // A word that is not a number counts as 0, which the window handling raises to its minimum.
    EXPECT_EQ(Run("resolution wide 900"), Lines{});
    EXPECT_EQ(g_WindowWidth, 1024);
    EXPECT_EQ(g_WindowHeight, 900);
}

TEST_F(EngineCommandsTest, HelpPrintsTheCommandList)
{
    Lines lines = Run("help");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front(), "kill  - kill all enemies in the city");
    EXPECT_EQ(lines.back(), "day <number> - set the current day");
}

TEST_F(EngineCommandsTest, PopupsTogglesTheProgramWideFlag)
{
    EXPECT_EQ(Run("popups"), Lines{"Disabled popups"});
    EXPECT_TRUE(s_bPopupsDisabled);
    EXPECT_EQ(Run("popups"), Lines{"Enabled popups"});
    EXPECT_FALSE(s_bPopupsDisabled);
}

TEST_F(EngineCommandsTest, SetLanguageTakesANameInAnyCase)
{
    currentLanguage = 1;
    EXPECT_EQ(Run("set language FRENCH"), Lines{});
    EXPECT_EQ(currentLanguage, 3);
    EXPECT_EQ(GetSetting("language", 0), 3);
    EXPECT_EQ(Run("set language klingon"), Lines{"unknown language"});
    EXPECT_EQ(currentLanguage, 3);
    EXPECT_EQ(Run("set language"), Lines{"not enough arguments"});
    EXPECT_EQ(currentLanguage, 3);
}

TEST_F(EngineCommandsTest, MutationsAreAddedPrintedAndCleared)
{
    std::vector<int>& active = GetSettingsStore().mutations;
    active.clear();
    EXPECT_EQ(Run("print mutate"), Lines{"No Mutations!"});

    SeedRandom(7);
    Lines added = Run("add mutate");
    ASSERT_EQ(active.size(), 1u);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], "Added mutation: " + GetLeaderName(active[0]));
    EXPECT_EQ(added[1], "Current mutations: " + GetLeaderName(active[0]) + ", ");

    // Until every candidate is active; then nothing more is added or printed.
    for (int i = 0; i < 7; ++i)
        Run("add mutate");
    EXPECT_EQ(active.size(), 8u);
    EXPECT_EQ(Run("add mutate"), Lines{});
    EXPECT_EQ(active.size(), 8u);

    EXPECT_EQ(Run("clear mutate"), Lines{"Mutations Cleared!"});
    EXPECT_TRUE(active.empty());
}

TEST_F(EngineCommandsTest, MutationByScriptConstant)
{
    g_ActiveLua.Init();
    ASSERT_NE(g_ActiveLua.GetState(), nullptr);
    std::vector<int>& active = GetSettingsStore().mutations;
    active.clear();
    ASSERT_EQ(g_ActiveLua.RunString("TEST_LEADER_FIRE = 10"), "");

    EXPECT_EQ(Run("add mutate by name TEST_LEADER_FIRE"),
              (Lines{"Added mutation: LEADER_FIRE", "Current mutations: LEADER_FIRE, "}));
    EXPECT_EQ(active, std::vector<int>{10});
    // Already active: kept once, still reported.
    EXPECT_EQ(Run("add mutate by name TEST_LEADER_FIRE").size(), 2u);
    EXPECT_EQ(active, std::vector<int>{10});

    EXPECT_EQ(Run("add mutate by name NO_SUCH_GLOBAL"), Lines{"No mutation found"});
    EXPECT_EQ(active, std::vector<int>{10});
}

TEST_F(EngineCommandsTest, ExternalProfileTakesOnePlainFolderNameOnly)
{
    for (const char* bad : {"..", "../elsewhere", "a/b", "."}) {
        Lines lines = Run(std::string("set external profile ") + bad);
        ASSERT_EQ(lines.size(), 1u) << bad;
        EXPECT_NE(lines[0].find("not a valid user folder name"), std::string::npos) << bad;
        EXPECT_EQ(GetUserSubfolder(), "") << bad;
    }
    EXPECT_EQ(Run("set external profile second"), Lines{});
    EXPECT_EQ(GetUserSubfolder(), "second/");
    EXPECT_NE(GetUserFolder(false).find("/second/"), std::string::npos);
    // No word: back to the plain user folder.
    EXPECT_EQ(Run("set external profile"), Lines{});
    EXPECT_EQ(GetUserSubfolder(), "");
}

TEST_F(EngineCommandsTest, ProfileAndStoreToolsActOnTheCurrentProfile)
{
    // A real profile in the test's user folder, as the player would have made it.
    InitSaveGameCache();
    ResetProfiles();
    ASSERT_TRUE(CreateProfile("Tester", true));
    Profile* profile = GetProfile("");
    ASSERT_EQ(profile->id, "Tester");
    const std::string file = profile->GetFolder() + "profile.lua";
    auto saved = [&] { return test_support::ReadCachedUserFile(file); };

    profile->tutorials = {"Tutorial_PushDamage", "Tutorial_Fire"};
    EXPECT_EQ(Run("tut_reset"), Lines{});
    EXPECT_TRUE(profile->tutorials.empty());

    EXPECT_EQ(Run("debug unlock"), Lines{});
    EXPECT_TRUE(profile->all_squads_unlocked);
    EXPECT_TRUE(profile->IsSquadUnlocked(5));

    EXPECT_EQ(Run("steam_clear"), Lines{"Clearing all Steam Achievements"});
    {
        // Signed in to a store: the clear reaches it under the store's name.
        store::RecordingStore store;
        OverlayHelper::Init();
        OverlayHelper::ProcessData();
        OverlayHelper::ProcessData();
        ASSERT_TRUE(OverlayHelper::signedIn);
        EXPECT_EQ(Run("gog_clear Rust_A_1"), Lines{"Clearing GOG achievement Rust_A_1"});
        EXPECT_NE(std::find(store.calls.begin(), store.calls.end(), "ClearAchievement Ach_Rust_A_1"), store.calls.end());
        OverlayHelper::Reset();
    }

    EXPECT_EQ(Run("ach Global_Meta_Block"), Lines{});
    EXPECT_EQ(profile->achievement_tracker.GetUnlockDifficulty("Global_Meta_Block"), 1);
    EXPECT_NE(saved().find("[\"Global_Meta_Block\"] = 1"), std::string::npos) << saved();

    EXPECT_EQ(Run("unlock ach"), Lines{});
    EXPECT_TRUE(profile->IsSquadAchievementDone(14, 3));
    EXPECT_FALSE(profile->IsSquadAchievementDone(15, 1)) << "the last squad is left out";
    EXPECT_NE(saved().find("[\"Squad_Heat_3\"] = 1"), std::string::npos);

    EXPECT_EQ(Run("makeitso"), Lines{});
    EXPECT_EQ(profile->unlocked_island, 4);
    EXPECT_TRUE(profile->IsPilotUnlocked("Pilot_Tarrow"));
    EXPECT_NE(saved().find("[\"unlocked_island\"] = 4"), std::string::npos);

    profile->unlocked_island = 0;
    profile->squads.assign(16, false);
    EXPECT_EQ(Run("unlock all"), Lines{});
    EXPECT_EQ(profile->unlocked_island, 4);
    EXPECT_EQ(profile->squads, std::vector<bool>(16, true));
    ResetProfiles();
}

TEST_F(EngineCommandsTest, OnlyOneChainedCommandRunsPerLine)
{
    // "debug unlock" also starts with "debug": the longer command comes first in the chain and
    // is the only one that runs, so the debug setting is left alone.
    EXPECT_EQ(Run("debug unlock"), Lines{});
    EXPECT_TRUE(GetProfile("")->all_squads_unlocked);
    EXPECT_EQ(GetSetting("debug", 0), 0);

    // The plain command still toggles it.
    EXPECT_EQ(Run("debug"), Lines{"Debug Mode ON"});
    EXPECT_EQ(GetSetting("debug", 0), 1);
}

TEST_F(EngineCommandsTest, LinesNoOwnerClaimsAreReported)
{
    EXPECT_EQ(Run("nosuchcommand 1 2"), Lines{"Command unrecognized"});
    EXPECT_EQ(Run("hidebarks"), Lines{"Barks hidden!"});
}

TEST_F(EngineCommandsTest, GetGlobalIntReadsNumbersOnly)
{
    g_ActiveLua.Init();
    ASSERT_NE(g_ActiveLua.GetState(), nullptr);
    luaL_dostring(g_ActiveLua.GetState(), "LEADER_TEST = 9 ; NOT_A_NUMBER = 'x'");
    EXPECT_EQ(GetGlobalInt("LEADER_TEST"), 9);
    EXPECT_EQ(GetGlobalInt("NOT_A_NUMBER"), 0);
    EXPECT_EQ(GetGlobalInt("MISSING_GLOBAL"), 0);
}

}  // namespace
