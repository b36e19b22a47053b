#pragma once
// The achievement progress of one profile: named counters (the trackers), a fixed rule per
// achievement that says when its counter has reached the goal, the unlocked achievements with the
// highest difficulty each was reached at, and the queues of the unlock popup. A first unlock is
// reported to the store runtime. Counting is refused while TrackingDisabled is set, for a name of
// another squad than the run's, and once the achievement is unlocked at the current difficulty.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "game/board/CountingSwitches.h"  // TrackingDisabled

class LuaWriter;
class LuaTable;

// A counter at or above this has failed for the current run.
constexpr int ACH_FAILED = 2000000;

struct UnlockedAchievement {
    std::string name;
    int difficulty = 0;
};

class AchievementTracker {
public:
    // Mode 0 adds the value, any other mode sets it; true when that unlocked the achievement or
    // raised its difficulty.
    bool UpdateTracker(int value, int mode, const std::string& name);
    void AddToCounter(int value, const std::string& name);
    void ResetCounter(const std::string& name);
    void SetCounter(int value, int mode, const std::string& name);
    int GetCounter(const std::string& name) const;
    bool CanCount(const std::string& name);
    bool IsReached(const std::string& name);
    bool IsFailed(const std::string& name);
    // Difficulty -2 is the current one, -1 any.
    bool IsUnlocked(int difficulty, const std::string& name) const;
    // -2 when not unlocked.
    int GetUnlockDifficulty(const std::string& name) const;
    void Unlock(int difficulty, const std::string& name);
    void RecordVictory(int islands, int difficulty);
    void CheckVictoryAchievements();
    void ResetMissionCounters();
    void ResetIslandCounters();
    void ResetGameCounters();
    std::string GetSquadPrefix() const { return squadPrefix; }

    // The profile file's part and the run save's part.
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& profile);
    void SaveGameState(LuaWriter& writer) const;
    void LoadGameState(const LuaTable& gameData);
    // The saved fields of each part, in the order of the files (the run save's part is the table
    // "ach_info", whose fields are the third list).
    enum class SavedPart { Profile, RunSave, RunSaveInfo };
    template <class V>
    void VisitFields(V& v, SavedPart part);

    // The unlock popup's step of one frame: the console's popup commands, one store request per
    // burst of unlocks, and the popup of the first queued entry drawn on top of the screen.
    void DrawPopup();
    // Where an unlock notice with a title of that width stands: in the screen's top right corner,
    // its header's tab rising above it. A title of width 0 gives the narrowest notice.
    static Rect2D PopupRectFor(int titleWidth);

    // The counters written into the run save, in order.
    static const std::vector<std::string>& RunSaveCounters();

    std::map<std::string, int> counters;
    std::vector<UnlockedAchievement> unlocked;
    std::string squadPrefix;

    // The unlock popup's state (the popup itself is drawn by the popup step).
    AnimTracker popupTimer{2.0f, false, false};
    std::deque<std::string> achievementPopups;
    std::deque<std::string> pilotPopups;
    bool queueWasFilled = false;
    bool popupIsPilot = false;
    bool popupHovered = false;
    Rect2D popupRect;

private:
    void ResetList(const char* const* names, size_t count);
};
