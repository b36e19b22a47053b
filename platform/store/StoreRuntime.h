#pragma once
// Our layer in place of the optional store runtime: the game's language (the apps interface) and
// the achievement service (initialisation, sign-in, the player's statistics and achievements,
// per-frame processing). On Linux there is no runtime, so every interface is absent unless
// something (a test double) installs one; the game then runs the same and only reports nothing.
// As with the runtime it stands for, failures arrive as thrown StoreError objects.
#include <stdexcept>
#include <string>

namespace store {

class IStoreApps {
public:
    virtual ~IStoreApps() = default;
    // The store's name of the game language, lower case ("english", "latam", ...).
    virtual std::string GetCurrentGameLanguage() = 0;
};

// The installed apps interface, or null when the runtime is absent.
IStoreApps* Apps();
// Installs an interface (not owned); null removes it again.
void SetApps(IStoreApps* apps);

// ---- achievements ----

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the game passes at initialisation. The credentials come from the settings; nothing here
// ever prints them.
struct InitOptions {
    std::string clientId;
    std::string clientSecret;
    std::string configFolder;
};

// Listener kinds, as the runtime numbers them.
enum ListenerType { LISTENER_AUTH = 7, LISTENER_USER_STATS_AND_ACHIEVEMENTS_RETRIEVE = 12 };

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
};

class IAuthListener : public IStoreListener {
public:
    virtual void OnAuthSuccess() = 0;
    virtual void OnAuthFailure() = 0;
    virtual void OnAuthLost() = 0;
};

class IUserStatsAndAchievementsRetrieveListener : public IStoreListener {
public:
    virtual void OnSuccess() = 0;
    virtual void OnFailure() = 0;
};

class IListenerRegistrar {
public:
    virtual ~IListenerRegistrar() = default;
    virtual void Register(ListenerType type, IStoreListener* listener) = 0;
    virtual void Unregister(ListenerType type, IStoreListener* listener) = 0;
};

class IStoreUser {
public:
    virtual ~IStoreUser() = default;
    virtual void SignIn() = 0;
};

class IStoreStats {
public:
    virtual ~IStoreStats() = default;
    virtual void RequestUserStatsAndAchievements() = 0;
    virtual void SetAchievement(const std::string& name) = 0;
    virtual void ClearAchievement(const std::string& name) = 0;
    virtual void StoreStatsAndAchievements() = 0;
};

// One runtime: the entry points the game calls.
class IStoreRuntime {
public:
    virtual ~IStoreRuntime() = default;
    virtual void Init(const InitOptions& options) = 0;
    virtual IListenerRegistrar* ListenerRegistrar() = 0;
    virtual IStoreUser* User() = 0;
    virtual IStoreStats* Stats() = 0;
    // Delivers the pending callbacks on the calling thread.
    virtual void ProcessData() = 0;
    virtual void Shutdown() = 0;
};

// The installed runtime (not owned), or null when there is none.
IStoreRuntime* Runtime();
void SetRuntime(IStoreRuntime* runtime);

// The entry points. Without a runtime, Init, User and Stats throw StoreError, ListenerRegistrar
// answers null, and ProcessData and Shutdown do nothing (there is nothing to deliver).
void Init(const InitOptions& options);
IListenerRegistrar* ListenerRegistrar();
IStoreUser* User();
IStoreStats* Stats();
void ProcessData();
void Shutdown();

}  // namespace store
