#pragma once
// A store runtime that keeps every call the game makes, for tests. Sign-in and the statistics
// request answer at the next ProcessData, as a real runtime's callbacks do; the flags choose the
// outcome, and the throw switches make a call fail the way the runtime reports failures.
#include <map>
#include <string>
#include <vector>

#include "platform/store/StoreRuntime.h"

namespace store {

class RecordingStore : public IStoreRuntime, public IListenerRegistrar, public IStoreUser, public IStoreStats {
public:
    // Installs itself as the runtime; the destructor removes it again.
    RecordingStore();
    ~RecordingStore() override;

    // IStoreRuntime
    void Init(const InitOptions& options) override;
    IListenerRegistrar* ListenerRegistrar() override { return this; }
    IStoreUser* User() override { return this; }
    IStoreStats* Stats() override { return this; }
    void ProcessData() override;
    void Shutdown() override;

    // IListenerRegistrar
    void Register(ListenerType type, IStoreListener* listener) override;
    void Unregister(ListenerType type, IStoreListener* listener) override;

    // IStoreUser
    void SignIn() override;

    // IStoreStats
    void RequestUserStatsAndAchievements() override;
    void SetAchievement(const std::string& name) override;
    void ClearAchievement(const std::string& name) override;
    void StoreStatsAndAchievements() override;

    // Sends OnAuthLost to the registered auth listeners now.
    void LoseAuthorization();

    // Outcomes.
    bool signInSucceeds = true;
    bool statsRequestSucceeds = true;
    bool throwOnInit = false;
    bool throwOnProcess = false;
    bool throwOnSet = false;
    bool throwOnClear = false;
    bool throwOnStore = false;

    // What happened, in order: "Init", "SignIn", "RequestUserStatsAndAchievements",
    // "SetAchievement <name>", "ClearAchievement <name>", "StoreStatsAndAchievements",
    // "Shutdown".
    std::vector<std::string> calls;
    // The store's achievement names that are set now.
    std::vector<std::string> achievements;
    InitOptions options;
    std::multimap<int, IStoreListener*> listeners;

private:
    bool signInPending = false;
    bool statsPending = false;
};

}  // namespace store
