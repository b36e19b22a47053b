#pragma once
// The fixture of the tests that walk the game's own screens headless, as a player reaches them:
// the sample's pictures and fonts loaded, the Thai line breaker started (the program does not
// start without it, and Thai lines break at its word bounds), a fresh profile that has seen the
// first island's training offer (it would hold the map until answered), and the game's frames
// stepped as the application steps them.
#include <memory>
#include <string>

#include "support/HeadlessResources.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Screen.h"
#include "engine/ui/Cursor.h"
#include "game/battle/BattleTestSupport.h"
#include "game/campaign/Game.h"
#include "game/hud/TipWindow.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/QuestTracker.h"
#include "game/view/TipImage.h"

namespace screen_test {

class GameScreensFixture : public battle_test::BattleFixture {
protected:
    explicit GameScreensFixture(std::string profile) : profileName(std::move(profile)) {}

    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        ASSERT_TRUE(InitThaiBreaker()) << GetThaiDictionaryPath();
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile(profileName, false));
        MarkTutorialSeen("Tutorial_Combat");
        QuestTracker::Reset();
    }
    void TearDown() override
    {
        StopDrawRecording();
        app.reset();
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ClearTipImages();
        ResetInputMode();
        SetLanguage(1);
        ResetScreen();
        ResetProfiles();
        ResourceControl::Reset();
        ShutdownThaiBreaker();
        BattleFixture::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            UpdateGameEvents();
            game->Update();
            game->PostUpdate();
        }
    }

    // The application's window resized as the application resizes it (the scripts' layouts follow).
    void ResizeWindow(int w, int h)
    {
        test_support::LogCapture logged;
        app->OnWindowResize(w, h);
        ReloadLayoutData();
        logged.Take();
    }

    // A new run of the game made last, as the title's second action starts it, its first frames
    // stepped.
    void StartNewRun()
    {
        game->Initialize();
        Frames(2);
        game->RunTitleAction(1);
        Frames(200);
    }

    // The game closed between two walks: the console and the saves it left settled.
    void EndGame()
    {
        game.reset();
        Console::Reset();
        WaitForSaveThread();
    }

    std::string profileName;
    unsigned int nextTexture = 0;
    std::unique_ptr<CApp> app;
    std::unique_ptr<Game> game;
};

}  // namespace screen_test
