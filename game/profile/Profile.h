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

    std::vector<std::string> tutorialsSeen;
    // While set every squad counts as unlocked (a developer switch).
    bool allSquadsUnlocked = false;
    AchievementTracker achievements;

    // Read-outs of the stand-in for the developer commands' tests.
    bool everythingUnlocked = false;
    bool allAchievementsUnlocked = false;
    int saveCount = 0;
};

void ScanProfiles();
// The profile with the id; the current one for ""; never null.
Profile* GetProfile(const std::string& id);
