// STAND-IN: one built-in default profile, no folders, files or trackers yet. Saving only counts,
// the unlock-everything tools only raise flags, and achievements are remembered in memory without
// a report to the store runtime.
#include "game/profile/Profile.h"

void AchievementTracker::Unlock(int difficulty, const std::string& name)
{
    int& reached = unlocked[name];
    if (difficulty > reached)
        reached = difficulty;
}

int AchievementTracker::GetDifficulty(const std::string& name) const
{
    auto it = unlocked.find(name);
    return it == unlocked.end() ? 0 : it->second;
}

void Profile::FlushBufferedSave() {}
void Profile::Save() { ++saveCount; }

void Profile::UnlockEverything()
{
    everythingUnlocked = true;
    Save();
}

void Profile::UnlockAllAchievements()
{
    allAchievementsUnlocked = true;
    Save();
}

bool Profile::UpdateTracker(const std::string& name, int value, int mode)
{
    if (mode == 0)
        trackers[name] += value;
    else
        trackers[name] = value;
    return false;
}

int Profile::GetTrackerValue(const std::string& name) const
{
    auto it = trackers.find(name);
    return it == trackers.end() ? 0 : it->second;
}

void ScanProfiles() {}

Profile* GetProfile(const std::string&)
{
    static Profile defaultProfile;
    return &defaultProfile;
}
