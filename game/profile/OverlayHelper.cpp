/*
 * Passes achievement changes to the store runtime and keeps its exceptions from reaching the game.
 * Control runs in a chain: Init registers the listeners and asks to sign in, a successful sign-in
 * requests the player's statistics, and their arrival sets the shared signedIn flag. Setting,
 * clearing and storing achievements return at once while that flag is false. Both listeners hold a
 * pointer to the flag, so a failed or lost sign-in closes the gate again.
 */
#include "game/profile/OverlayHelper.h"

#include <cstdio>

#include "engine/core/Settings.h"
#include "platform/os/Log.h"

bool OverlayHelper::signedIn = false;
std::vector<std::unique_ptr<store::IStoreListener>> OverlayHelper::listeners;

namespace {
// A failed store call never reaches the game: it is logged (the runtime's own text, which holds
// no credentials) and play goes on.
void LogStoreError(const char* operation, const std::exception& e)
{
    Log("Store error while %s: %s\n", operation, e.what());
}
}  // namespace

// The derived class passes itself as the store interface because Listener is not one. That
// interface is the earlier base in both derived classes, so it is already constructed when it is
// registered here and still alive when the destructor unregisters it.
OverlayHelper::Listener::Listener(store::ListenerType t, store::IStoreListener* s, bool* flag)
    : signedInFlag(flag), type(t), self(s)
{
    if (store::IListenerRegistrar* registrar = store::ListenerRegistrar())
        registrar->Register(type, self);
}

OverlayHelper::Listener::~Listener()
{
    if (store::IListenerRegistrar* registrar = store::ListenerRegistrar())
        registrar->Unregister(type, self);
}

OverlayHelper::AuthListener::AuthListener(bool* flag) : Listener(store::LISTENER_AUTH, this, flag) {}

// Signing in does not open the gate; it only requests the data whose arrival does.
void OverlayHelper::AuthListener::OnAuthSuccess()
{
    try {
        store::Stats()->RequestUserStatsAndAchievements();
    } catch (const std::exception& e) {
        LogStoreError("requesting the achievement data", e);
    }
}

void OverlayHelper::AuthListener::OnAuthFailure()
{
    *signedInFlag = false;
    Log("Failed to sign into GOG Galaxy\n");
}

void OverlayHelper::AuthListener::OnAuthLost()
{
    *signedInFlag = false;
    Log("Lost authorization to GOG Galaxy\n");
}

OverlayHelper::UserStatsAndAchievementsRetrieveListener::UserStatsAndAchievementsRetrieveListener(bool* flag)
    : Listener(store::LISTENER_USER_STATS_AND_ACHIEVEMENTS_RETRIEVE, this, flag)
{
}

void OverlayHelper::UserStatsAndAchievementsRetrieveListener::OnSuccess() { *signedInFlag = true; }

// The flag is left as it was: after a first sign-in it is still false, so achievement calls stay
// without effect.
void OverlayHelper::UserStatsAndAchievementsRetrieveListener::OnFailure()
{
    Log("Failed to obtain GOG Galaxy Achievement Data\n");
}

void OverlayHelper::Init()
{
    Log("Initializing GOG API\n");
    signedIn = false;
    try {
        // The credentials belong to the store account of whoever ships the game: they are read
        // from the settings, never built into the program, and never printed.
        const SettingsStore& settings = GetSettingsStore();
        store::InitOptions options;
        options.clientId = settings.storeClientId;
        options.clientSecret = settings.storeClientSecret;
        options.configFolder = ".";
        store::Init(options);
        // Both listeners are registered before SignIn, so its result has a receiver. The list is
        // not emptied first: a second Init needs DeleteListeners or Reset before it.
        listeners.push_back(std::make_unique<UserStatsAndAchievementsRetrieveListener>(&signedIn));
        listeners.push_back(std::make_unique<AuthListener>(&signedIn));
        store::User()->SignIn();
    } catch (const std::exception&) {
        signedIn = false;
    }
}

void OverlayHelper::ProcessData()
{
    try {
        store::ProcessData();
    } catch (const std::exception&) {
        Log("Galaxy failed to initialize\n");
    }
}

void OverlayHelper::StoreStatistics()
{
    if (!signedIn)
        return;
    try {
        store::Stats()->StoreStatsAndAchievements();
    } catch (const std::exception& e) {
        LogStoreError("storing achievements", e);
    }
}

void OverlayHelper::SetAchievement(const std::string& name)
{
    if (!signedIn)
        return;
    // A squad's victory records stay local; the general victory achievements are reported.
    if (name.find("_Victory") != std::string::npos && name.find("Global_Victory") == std::string::npos)
        return;
    try {
        // "Random_1" goes out as "Ach_Random_1". "Global_Victory_2" contains "_Victory" but passes
        // through its "Global_Victory" part. Nothing is stored here; that waits for
        // StoreStatistics.
        store::Stats()->SetAchievement("Ach_" + name);
    } catch (const std::exception& e) {
        LogStoreError("setting an achievement", e);
    }
}

void OverlayHelper::ClearAchievement(const std::string& name)
{
    if (!signedIn)
        return;
    try {
        store::Stats()->ClearAchievement("Ach_" + name);
        // Unlike setting, clearing asks for storage straight away.
        if (signedIn)
            store::Stats()->StoreStatsAndAchievements();
    } catch (const std::exception& e) {
        LogStoreError("clearing an achievement", e);
    }
}

// Destroying the listeners unregisters them, but signedIn keeps its last value until Init or
// Reset.
void OverlayHelper::DeleteListeners() { listeners.clear(); }

void OverlayHelper::Shutdown()
{
    try {
        store::Shutdown();
    } catch (const std::exception& e) {
        LogStoreError("shutting down", e);
    }
}

void OverlayHelper::Reset()
{
    listeners.clear();
    signedIn = false;
}
