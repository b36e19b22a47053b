#pragma once
// Where the engine must reach the game (the game object, the profiles, the maps, the store, the
// overlay of the store runtime), it goes through this interface, which the game implements and
// installs before the program starts (main, and the tests' main). Without one every call does
// nothing, so the engine runs, and its tests link, without the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class GameServices {
public:
    virtual ~GameServices() = default;

    // The game object the application runs (null: none).
    virtual std::unique_ptr<GameObject> CreateGame() { return nullptr; }

    // The store runtime's overlay: started before the scripts, polled every frame and during the
    // preload, shut down at the end.
    virtual void StartOverlay() {}
    virtual void UpdateOverlay() {}
    virtual void ShutdownOverlay() {}

    // After the preload: the profiles are found (and the overlay gets their statistics); again
    // after the user folder changed.
    virtual void ScanProfiles() {}
    // Once after the first scan: the overlay gets the profiles' statistics.
    virtual void StoreOverlayStatistics() {}
    // The current profile's buffered save is written (quit, user-folder switch).
    virtual void FlushProfileSave() {}
    // The maps are read once after the preload.
    virtual void LoadMaps() {}
    // Once per frame before the game update (the store's marquee).
    virtual void UpdateStore() {}

    // The current island's music: the map music and the battle tracks (empty when there is no
    // island).
    virtual void GetIslandMusic(std::string& mapMusic, std::vector<std::string>& battleTracks)
    {
        mapMusic.clear();
        battleTracks.clear();
    }

    // The developer console's profile commands.
    virtual void ResetTutorials() {}
    virtual void ClearAchievement(const std::string& /*name*/) {}
    virtual void UnlockAllSquads() {}
    virtual void UnlockEverything() {}
    virtual void UnlockAllAchievements() {}
    virtual void UnlockAchievement(const std::string& /*name*/) {}
};

// The installed services (not owned; null puts the do-nothing services back).
void SetGameServices(GameServices* services);
GameServices& GetGameServices();
