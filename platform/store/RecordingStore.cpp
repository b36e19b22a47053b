/*
 * Answers the store interfaces from memory, with one object acting as runtime, registrar, user and
 * statistics. SignIn and RequestUserStatsAndAchievements only log themselves and raise a pending
 * flag; the next ProcessData lowers it and calls the matching listeners with the outcome the
 * public flags choose. SetAchievement and ClearAchievement change the achievement list at once,
 * without waiting for StoreStatsAndAchievements.
 */
#include "platform/store/RecordingStore.h"

#include <algorithm>

namespace store {

RecordingStore::RecordingStore() { SetRuntime(this); }

RecordingStore::~RecordingStore()
{
    // Another store may have been installed since, and it must stay in place.
    if (Runtime() == this)
        SetRuntime(nullptr);
}

void RecordingStore::Init(const InitOptions& given)
{
    calls.push_back("Init");
    // Logged before the throw, so refused calls appear in calls too; options keeps its earlier
    // value.
    if (throwOnInit)
        throw StoreError("init refused");
    options = given;
}

void RecordingStore::ProcessData()
{
    // Throwing before the flags are read leaves pending answers for a later ProcessData.
    if (throwOnProcess)
        throw StoreError("processing failed");
    // Copies: a callback may register or unregister listeners.
    std::vector<std::pair<int, IStoreListener*>> now(listeners.begin(), listeners.end());
    if (signInPending) {
        // Cleared before the callbacks, so a SignIn made inside one is answered by the next
        // ProcessData.
        signInPending = false;
        for (auto& entry : now)
            if (entry.first == LISTENER_AUTH) {
                auto* auth = static_cast<IAuthListener*>(entry.second);
                if (signInSucceeds)
                    auth->OnAuthSuccess();
                else
                    auth->OnAuthFailure();
            }
    }
    // Tested after the auth callbacks: a statistics request made in OnAuthSuccess is answered in
    // this same call.
    if (statsPending) {
        statsPending = false;
        now.assign(listeners.begin(), listeners.end());
        for (auto& entry : now)
            if (entry.first == LISTENER_USER_STATS_AND_ACHIEVEMENTS_RETRIEVE) {
                auto* stats = static_cast<IUserStatsAndAchievementsRetrieveListener*>(entry.second);
                if (statsRequestSucceeds)
                    stats->OnSuccess();
                else
                    stats->OnFailure();
            }
    }
}

void RecordingStore::Shutdown() { calls.push_back("Shutdown"); }

void RecordingStore::Register(ListenerType type, IStoreListener* listener)
{
    listeners.emplace(static_cast<int>(type), listener);
}

void RecordingStore::Unregister(ListenerType type, IStoreListener* listener)
{
    for (auto it = listeners.begin(); it != listeners.end(); ++it)
        if (it->first == static_cast<int>(type) && it->second == listener) {
            // One entry goes per call, so a listener registered twice stays registered once.
            listeners.erase(it);
            return;
        }
}

void RecordingStore::SignIn()
{
    calls.push_back("SignIn");
    signInPending = true;
}

void RecordingStore::RequestUserStatsAndAchievements()
{
    calls.push_back("RequestUserStatsAndAchievements");
    statsPending = true;
}

void RecordingStore::SetAchievement(const std::string& name)
{
    calls.push_back("SetAchievement " + name);
    if (throwOnSet)
        throw StoreError("set refused");
    // A name set twice is listed once, though calls shows both.
    if (std::find(achievements.begin(), achievements.end(), name) == achievements.end())
        achievements.push_back(name);
}

void RecordingStore::ClearAchievement(const std::string& name)
{
    calls.push_back("ClearAchievement " + name);
    if (throwOnClear)
        throw StoreError("clear refused");
    achievements.erase(std::remove(achievements.begin(), achievements.end(), name), achievements.end());
}

void RecordingStore::StoreStatsAndAchievements()
{
    calls.push_back("StoreStatsAndAchievements");
    if (throwOnStore)
        throw StoreError("store refused");
}

void RecordingStore::LoseAuthorization()
{
    std::vector<std::pair<int, IStoreListener*>> now(listeners.begin(), listeners.end());
    for (auto& entry : now)
        if (entry.first == LISTENER_AUTH)
            static_cast<IAuthListener*>(entry.second)->OnAuthLost();
}

}  // namespace store
