#include "game/campaign/GameSetup.h"

#include "engine/core/CApp.h"
#include "engine/core/GameServices.h"
#include "game/board/Board.h"
#include "game/units/Corporation.h"
#include "game/campaign/Game.h"
#include "game/campaign/RunContext.h"
#include "game/campaign/RunContextOwner.h"
#include "game/events/Store.h"
#include "game/profile/OverlayHelper.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/ProfileTableState.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnFactory.h"

namespace {

// Every unit of the program is made in the game's one script environment, and so is every profile
// (read at start-up, made by the player, the standby one): a context's registry and profile table
// are handed it before anything (a profile's squad, the first battle) makes one.
void HandGameLuaToRunContext(RunContext& context)
{
    context.rules.pawnFactory.SetLua(g_ActiveLua);
    context.profiles.SetLua(g_ActiveLua);
}

class VornholtServices : public GameServices {
public:
    // The game takes the run's context the program started with (the profiles and maps read into
    // it); a second game would start a fresh one.
    std::unique_ptr<GameObject> CreateGame() override
    {
        std::unique_ptr<RunContext> context = startContext.Release();
        if (!context) {
            context = std::make_unique<RunContext>();
            HandGameLuaToRunContext(*context);
        }
        return std::make_unique<Game>(std::move(context));
    }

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

    // The run's context from the program's start until the game is made and takes it: the
    // profiles are scanned and the maps loaded into it before the game object exists.
    RunContextOwner startContext;
};

}  // namespace

void InstallGameServices()
{
    static VornholtServices services;
    SetGameServices(&services);
    if (RunContext* context = services.startContext.Get())
        HandGameLuaToRunContext(*context);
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
