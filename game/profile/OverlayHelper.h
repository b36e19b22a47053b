#pragma once
// Reporting to the store runtime (platform/store): achievements a profile unlocks are set in the
// store under "Ach_" + name while the player is signed in and the store has delivered the player's
// statistics. Without a runtime (always on Linux) nothing is reported and the game runs the same.
#include <memory>
#include <string>
#include <vector>

#include "platform/store/StoreRuntime.h"

class OverlayHelper {
public:
    // Start-up: initialises the runtime with the credentials of the settings and asks to sign in.
    static void Init();
    // Every frame and every preload step: lets the runtime deliver its callbacks.
    static void ProcessData();
    // Asks the store to keep what was set (after the start-up scan and after new unlocks).
    static void StoreStatistics();
    static void SetAchievement(const std::string& name);
    // Clears the store achievement "Ach_" + name when signed in.
    static void ClearAchievement(const std::string& name);
    static void DeleteListeners();
    static void Shutdown();
    // Back to the state before Init, listeners deleted (tests).
    static void Reset();

    // Set only once the store delivered the player's statistics and achievements.
    static bool signedIn;

    // Registers itself with the runtime for its type while it lives.
    class Listener {
    public:
        Listener(store::ListenerType type, store::IStoreListener* self, bool* flag);
        virtual ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

    protected:
        bool* signedInFlag;

    private:
        store::ListenerType type;
        store::IStoreListener* self;
    };

    class AuthListener : public store::IAuthListener, public Listener {
    public:
        explicit AuthListener(bool* flag);
        void OnAuthSuccess() override;
        void OnAuthFailure() override;
        void OnAuthLost() override;
    };

    class UserStatsAndAchievementsRetrieveListener : public store::IUserStatsAndAchievementsRetrieveListener,
                                                     public Listener {
    public:
        explicit UserStatsAndAchievementsRetrieveListener(bool* flag);
        void OnSuccess() override;
        void OnFailure() override;
    };

    static std::vector<std::unique_ptr<store::IStoreListener>> listeners;
};
