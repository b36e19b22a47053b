#include "game/campaign/GameSetup.h"

#include "engine/core/CApp.h"
#include "engine/core/GameServices.h"
#include "game/board/Board.h"
#include "game/units/Corporation.h"
#include "game/campaign/Game.h"
#include "game/events/Store.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"

namespace {

class VornholtServices : public GameServices {
public:
    std::unique_ptr<GameObject> CreateGame() override { return std::make_unique<Game>(); }

    void StartOverlay() override { OverlayHelper::Init(); }
    void UpdateOverlay() override { OverlayHelper::ProcessData(); }
    void ShutdownOverlay() override
    {
        if (OverlayHelper::signedIn) {
            OverlayHelper::DeleteListeners();
            OverlayHelper::Shutdown();
        }
    }

    void ScanProfiles() override { ::ScanProfiles(); }
    void StoreOverlayStatistics() override
    {
        if (OverlayHelper::signedIn)
            OverlayHelper::StoreStatistics();
    }
    void FlushProfileSave() override { GetProfile("")->FlushBufferedSave(); }
    void LoadMaps() override { Board::LoadAllMaps(); }
    void UpdateStore() override { UpdateStoreMarquee(); }

    void GetIslandMusic(std::string& mapMusic, std::vector<std::string>& battleTracks) override
    {
        Corporation corporation = Corporation::Current();
        mapMusic = LastStringOrEmpty(corporation);
        battleTracks = corporation.music;
    }

    void ResetTutorials() override { GetProfile("")->tutorials.clear(); }
    void ClearAchievement(const std::string& name) override { OverlayHelper::ClearAchievement(name); }
    void UnlockAllSquads() override { GetProfile("")->all_squads_unlocked = true; }
    void UnlockEverything() override { GetProfile("")->UnlockEverything(); }
    void UnlockAllAchievements() override { GetProfile("")->UnlockAllAchievements(); }
    void UnlockAchievement(const std::string& name) override
    {
        Profile* profile = GetProfile("");
        profile->achievement_tracker.Unlock(1, name);
        profile->Save();
    }
};

}  // namespace

void InstallGameServices()
{
    static VornholtServices services;
    SetGameServices(&services);
    // Every unit of the program is made in the game's one script environment; the registry is
    // handed it here, before anything (a profile's squad, the first battle) makes a unit.
    GetPawnFactory().SetLua(g_ActiveLua);
    // The profiles likewise: the table makes every profile in it (read at start-up, made by the
    // player, the standby one) in the game's environment.
    GetProfileTable().SetLua(g_ActiveLua);
}

// The application holds the game object through the engine's interface; the game's own class is
// known here.
Game* CApp::GetGame() const { return static_cast<Game*>(game.get()); }

void CApp::SetGame(std::unique_ptr<Game> g) { SetGameObject(std::move(g)); }

void Game::ReturnToTitleMenu()
{
    if (IsConfirmOpen())
        CloseConfirm();
    mainMenu.Reset(0);
    mode = MODE_MENU;
}
