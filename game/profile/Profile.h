#pragma once
// Player profiles.
#include <map>
#include <string>
#include <vector>

// Achievements of one profile: the highest difficulty each was unlocked at.
class AchievementTracker {
public:
    void Unlock(int difficulty, const std::string& name);
    // The difficulty the achievement was unlocked at; 0 when it is locked.
    int GetDifficulty(const std::string& name) const;

private:
    std::map<std::string, int> unlocked;
};

class Profile {
public:
    void FlushBufferedSave();
    void Save();
    void UnlockEverything();
    void UnlockAllAchievements();
    // Counts a tracker: mode 0 adds the value, any other mode sets it. True when that reached the
    // tracker's goal (the stand-in has no goals).
    bool UpdateTracker(const std::string& name, int value, int mode);
    int GetTrackerValue(const std::string& name) const;

    std::vector<std::string> tutorialsSeen;
    // While set every squad counts as unlocked (a developer switch).
    bool allSquadsUnlocked = false;
    AchievementTracker achievements;
    std::map<std::string, int> trackers;

    // Read-outs of the stand-in for the developer commands' tests.
    bool everythingUnlocked = false;
    bool allAchievementsUnlocked = false;
    int saveCount = 0;
};

void ScanProfiles();
// The profile with the id; the current one for ""; never null.
Profile* GetProfile(const std::string& id);
