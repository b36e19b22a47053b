#pragma once
// The rewards tests' fixture: the sample content's campaign headless, entered on its first island
// (the office, the store's stock and the reward offers handed out), and for the drawing tests the
// sample art loaded, with the mission-end window's and the open store's recording helpers.
#include <SDL.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderRows.h"
#include "Utilities/DrawState.h"
#include "Utilities/FileHelper.h"
#include "Utilities/LayoutBox.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/ScriptLine.h"
#include "engine/script/Random.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "game/battle/BattleTestSupport.h"
#include "game/campaign/Game.h"
#include "game/campaign/GameMap.h"
#include "game/campaign/IncidentRegion.h"
#include "game/units/ActiveLua.h"
#include "game/units/SquadPassives.h"
#include "game/board/VoiceEvents.h"
#include "game/events/CorpWindow.h"
#include "game/events/StoreItem.h"
#include "game/events/VictoryScreen.h"
#include "game/hangar/ResearchControl.h"
#include "game/board/PowerBar.h"
#include "game/menus/Ending.h"
#include "game/units/Pawn.h"
#include "game/units/Squad.h"
#include "game/hud/ObjectiveList.h"
#include "game/profile/QuestTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "support/AchievementListener.h"
#include "support/HeadlessResources.h"
#include "support/HudLayoutCheck.h"
#include "support/SaveRoundTrip.h"
#include "tools/artgen/SampleArt.h"
#include "support/LogCapture.h"

namespace rewards_test {

class RewardsTest : public battle_test::BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        if (withArt) {
            ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        }
        GetSaveGameCache().Reset();
        const std::string user = GetUserFolder(false);
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        InitSaveGameCache();
        ResetProfiles();
        ASSERT_TRUE(CreateProfile("Runner", false));
        QuestTracker::Reset();
        SetDifficulty(1);
        SeedRandom(7);
        game = std::make_unique<Game>();
        game->StartNewGame(game->mainMenu.GetSelectedSquad());
        ASSERT_TRUE(game->map);
        // Entering an island hands the squad its office, store stock and reward offers.
        game->map->ChooseIsland(0);
        for (int i = 0; i < 5; ++i)
            game->Update();
        ASSERT_FALSE(game->map->squad.store.stock.empty());
    }
    void TearDown() override
    {
        game.reset();
        Console::Reset();
        WaitForSaveThread();
        ResetProfiles();
        SetDifficulty(1);
        if (withArt) {
            // A test that switched the language and stopped halfway leaves the next one English.
            SetLanguage(1);
            ResourceControl::Reset();
        }
        BattleFixture::TearDown();
    }

    GameMap& Map() { return *game->map; }
    SquadControl& SquadCtl() { return game->map->squad; }
    CorpStore& Store() { return game->map->squad.store; }
    int Reputation() { return SquadCtl().bank.reputation; }
    // The squad's stored items that hold something, in storage order.
    std::vector<InventoryItem*> Stored()
    {
        std::vector<InventoryItem*> list;
        const auto& items = SquadCtl().research.items;
        for (size_t i = ResearchControl::kFirstStored; i < items.size(); ++i)
            if (items[i]->GetWeapon() || items[i]->GetPilot())
                list.push_back(items[i].get());
        return list;
    }
    int StoredWeapons(const std::string& id)
    {
        int n = 0;
        for (InventoryItem* i : Stored())
            n += i->GetWeapon() && i->GetWeapon()->GetId() == id ? 1 : 0;
        return n;
    }
    bool Stores(const std::shared_ptr<Pilot>& pilot)
    {
        for (InventoryItem* i : Stored())
            if (i->GetPilot() == pilot)
                return true;
        return false;
    }
    // A region of the map that holds a mission, with the training offer of a new profile's first
    // island declined and the office that greets the squad dismissed, as a player does before
    // choosing a mission.
    void FindMissionRegion(int& region)
    {
        GameMap& map = Map();
        region = 0;
        while (region < GameMap::kRegionCount && map.regions[region]->GetState() != IncidentRegion::STATE_MISSION)
            ++region;
        ASSERT_LT(region, GameMap::kRegionCount);
        map.squad.tutorialOffer.open = false;
        if (map.squad.office.IsOpen())
            map.squad.office.Close();
        for (int i = 0; i < 30 && map.squad.office.IsOpen(); ++i)
            game->Update();
    }
    // The region's battle from its start: the squad deployed, the enemies killed, the battle won,
    // and the frames run until the victory window has given its rewards.
    void WinBattleInRegion(int region)
    {
        GameMap& map = Map();
        ASSERT_TRUE(map.OpenRegion(region));
        map.GetRegion(region)->Deploy();
        for (int i = 0; i < 300 && !map.GetActiveBattle(); ++i)
            game->Update();
        BoardPlayer* battle = map.GetActiveBattle();
        ASSERT_TRUE(battle);
        Deploy(*battle);
        battle->board->KillTeam(TEAM_ENEMY);
        for (int i = 0; i < 200 && battle->board->IsBusy(); ++i)
            game->Update();
        battle->iForcedResult = VICTORY_WON;
        for (int i = 0; i < 2000 && !(map.victoryInUse && map.victoryInUse->AreRewardsDone()); ++i)
            game->Update();
    }
    // The squad's table as the run save writes it, read back into the squad.
    void SaveAndLoadSquad()
    {
        const std::string text = SquadCtl().Save(false);
        ASSERT_TRUE(g_ActiveLua.RunDataString(text, "squad"));
        SquadCtl().Load();
    }

    std::unique_ptr<Game> game;
    // The drawing tests load the sample art first, so pictures and texts have their real sizes.
    bool withArt = false;
    unsigned int nextTexture = 0;
};

class RewardsScreenTest : public RewardsTest {
protected:
    RewardsScreenTest() { withArt = true; }

    // One frame of the mission-end window, recorded afresh.
    static void RecordFrame(VictoryScreen& screen, DrawRecorder& rec)
    {
        rec.Clear();
        screen.Update();
        ScopedDrawRecording recording(rec);
        screen.Render();
    }
    // Frames (600 at most) until the rewards are paid and the done button can be pressed.
    static void RunUntilRewardsDone(VictoryScreen& screen, DrawRecorder& rec)
    {
        for (int i = 0; i < 600 && !(screen.AreRewardsDone() && screen.doneButton.IsEnabled()); ++i)
            RecordFrame(screen, rec);
    }

    // The store's window as the player sees it once it has opened: its own drawing only.
    void RecordOpenStore(DrawRecorder& rec)
    {
        Store().Open();
        g_fFrameDelta = 1.0f;
        for (int i = 0; i < 40; ++i) {
            rec.Clear();
            Store().Update();
            ScopedDrawRecording recording(rec);
            Store().Render();
            Store().RenderQuestion();
        }
    }
};

}  // namespace rewards_test
