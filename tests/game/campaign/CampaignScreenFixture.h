#pragma once
// The campaign screen's tests' fixture: a new run of the sample content, recorded without a window,
// started on the world map with its tutorials seen, and the frame, pointer, console and sound
// helpers the tests of each of its screens share.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "support/HeadlessResources.h"
#include "support/RegionNames.h"
#include "../battle/BattleTestSupport.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FileHelper.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/Screen.h"
#include "engine/core/SaveThread.h"
#include "engine/core/Settings.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/TextUtil.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaCall.h"
#include "engine/core/CEvent.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/campaign/Game.h"
#include "game/menus/GameMenu.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/campaign/SquadControl.h"
#include "game/hangar/PilotNews.h"
#include "game/hud/RepObj.h"
#include "game/board/VoiceEvents.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/UnlockWindow.h"
#include "engine/script/SaveBounds.h"
#include "game/hud/TipWindow.h"
#include "engine/ui/Localization.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Squad.h"
#include "support/LogCapture.h"

namespace campaign_test {

class CampaignScreenTest : public battle_test::BattleFixture {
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
        QuestTracker::Reset();
        test_support::LogCapture logged;
        const bool loaded = PreloadHeadlessResources(nextTexture);
        const std::string log = logged.Take();
        ASSERT_TRUE(loaded) << log;
        rec.texts = true;
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
        map = game->map.get();
        // A new run's map slides in from the hangar; these tests start on the map.
        map->introSlide.Stop();
        map->introSlide.finished = false;
        // The map tutorials would hold the pointer; this run has seen them.
        MarkTutorialSeen("Tutorial_IslandNewGame");
        MarkTutorialSeen("Tutorial_Combat");
        MarkTutorialSeen("Tutorial_Rewards");
        MarkTutorialSeen("Tutorial_Final");
        map->ClearTips();
    }
    void TearDown() override
    {
        if (soundStarted)
            SoundControl::Reset();
        StopDrawRecording();
        ResetInputMode();
        SetSetting("timer_ui", 0);
        GamepadStick[0] = GamepadStick[1] = 0.0f;
        map = nullptr;
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            UpdateGameEvents();
            game->Update();
            ExpectOneWindowAtMost();
        }
    }
    void Record()
    {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            game->Render();
        }
        ExpectOneWindowAtMost();
    }
    // No two of the map's windows stand open together (one would be drawn over the other).
    void ExpectOneWindowAtMost()
    {
        if (!game || !game->map)
            return;
        std::string names;
        for (const char* name : game->map->GetOpenWindows())
            names += std::string(names.empty() ? "" : ", ") + name;
        EXPECT_LE(game->map->GetOpenWindows().size(), 1u) << "windows open together: " << names;
    }
    // A line typed into the developer console and run, then a frame.
    void Type(const std::string& line)
    {
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        Frames(1);
    }
    // This profile sees tutorials again, all but the rewards page already seen.
    void UnseeRewardsPage()
    {
        Profile* profile = GetProfile("");
        ASSERT_TRUE(profile);
        profile->hide_tutorials = false;
        profile->tutorials = {"Tutorial_IslandNewGame", "Tutorial_Combat", "Tutorial_Final", "Tutorial_PowerGrid",
                              "Tutorial_Money"};
        ASSERT_FALSE(IsTutorialSeen("Tutorial_Rewards"));
    }
    // A pointer move and a left click there, as the window routes them.
    void Click(const Point& p)
    {
        SetMousePosition(p);
        game->MouseMove(p.x, p.y);
        game->MouseButton(1, 1);
        game->MouseButton(2, 1);
    }
    void Move(const Point& p)
    {
        SetMousePosition(p);
        game->MouseMove(p.x, p.y);
    }
    static Point Centre(const Rect2D& r) { return Point(r.x + r.w / 2, r.y + r.h / 2); }
    bool Drew(const std::string& text) const { return rec.FindText(text) != nullptr; }
    bool DrewImage(const std::string& image) const { return rec.Find(image) != nullptr; }

    // Enters island 0 by the pointer and lets the camera arrive.
    void EnterFirstIsland()
    {
        Record();
        Click(Centre(map->GetIslandScreenRect(0)));
        ASSERT_FALSE(map->worldView);
        // The camera flies in; the corporation's office then greets the squad first, and is dismissed.
        for (int i = 0; i < 40 && (map->cameraTimer.IsRunning() || map->islandEntered); ++i) {
            Frames(1);
            Record();
        }
        ASSERT_FALSE(map->islandEntered);
        if (map->squad.office.IsOpen()) {
            map->squad.office.Close();
            Frames(1);
            Record();
        }
    }
    // Enters island 0 and deploys the squad into its first mission region, by the console's word.
    void StartFirstBattle()
    {
        EnterFirstIsland();
        StartMissionBattle();
    }
    // Deploys the squad into the entered island's first mission region, by the console's word.
    void StartMissionBattle()
    {
        Point at;
        IncidentRegion* region = MissionRegion(at);
        ASSERT_TRUE(region);
        Type("region " + std::to_string(map->GetRegionIndex(region)));
        for (int i = 0; i < 40 && !map->IsBattleRunning(); ++i) {
            Frames(1);
            Record();
        }
        ASSERT_TRUE(map->IsBattleRunning());
    }
    // The first region with a mission, and the centre of its shape on the screen.
    IncidentRegion* MissionRegion(Point& at)
    {
        for (auto& r : map->regions) {
            if (r->GetState() != IncidentRegion::STATE_MISSION)
                continue;
            at = Centre(map->GetRegionScreenRect(r.get()));
            return r.get();
        }
        return nullptr;
    }

    // A fresh recording sound runtime for the test, its start-up lines kept out of the output.
    SoundRuntime::System* StartSound()
    {
        SoundControl::Reset();
        test_support::LogCapture logged;
        SoundControl::Init();
        logged.Take();
        soundStarted = true;
        return SoundControl::GetRuntime();
    }

    bool soundStarted = false;
    unsigned int nextTexture = 0;
    DrawRecorder rec;
    std::unique_ptr<Game> game;
    GameMap* map = nullptr;
};

}  // namespace campaign_test
