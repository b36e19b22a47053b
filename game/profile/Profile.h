#pragma once
// One player's persistent state and the funnel through which the game reports progress: a profile
// lives in its own folder of the user folder ("profile_" + id) as the data file "profile.lua",
// which assigns the one global table `Profile`. It owns the profile's achievement and statistics
// trackers and writes its part of the run save. The table of all profiles is ProfileTable.h.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/profile/AchievementTracker.h"
#include "game/profile/ProfileTable.h"
#include "game/profile/StatTracker.h"

class LuaEnv;
class LuaWriter;
class LuaTable;
class Pilot;

class Profile {
public:
    // A profile reads the scripts (the pilot types, the pilot and achievement lists) in the
    // environment it is made with; one made without any reads none, as when no scripts are loaded.
    Profile() = default;
    explicit Profile(LuaEnv& lua);

    // Not owned: the environment belongs to whoever made the profile (the profile table, a test).
    LuaEnv* lua = nullptr;

    // Record and file.
    void Init(bool tips, const std::string& id, const std::string& name);
    // The profile's folder, ending with "/", created when missing; "" for an id that is not a
    // valid profile id (nothing is created then).
    std::string GetFolder() const;
    bool Save();
    void Load();
    // The text of "profile.lua" for this record (switches the stored pilot's power off first).
    std::string BuildText();
    // The fields of the `Profile` table, written and read; ReadTable also applies what a loaded
    // profile implies (the free squads, the unlock trackers).
    void WriteTable(LuaWriter& writer);
    void ReadTable(const LuaTable& table);
    template <class V>
    void VisitFields(V& v);
    // A run-save text waiting for the next flush, kept under its own file name.
    void SetBufferedSaveData(const std::string& text, const std::string& fileName = "saveData.lua");
    void FlushBufferedSave();
    void SaveCurrentGame(LuaWriter& writer);
    void LoadCurrentGame(const LuaTable& gameData);
    std::string TakeCorruptionWarning();
    std::string GetVisibleName() const { return visible_name; }

    // Progress.
    bool UpdateTracker(int value, int mode, const std::string& name);
    // The same with the name first, as the board and unit code calls it.
    bool UpdateTracker(const std::string& name, int value, int mode) { return UpdateTracker(value, mode, name); }
    int GetTrackerValue(const std::string& name) const { return achievement_tracker.GetCounter(name); }
    bool IsSquadUnlocked(int squad) const;
    void UnlockSquad(int squad);
    void ResetSquads();
    void SetCurrentSquad(int squad);
    std::string GetCurrentSquadName() const;
    std::vector<int> GetLastCustom() const { return last_custom; }
    int GetEarnedCoins() const;
    int GetAvailableCoins() const;
    bool IsSquadAchievementDone(int squad, int n) const;
    bool IsPilotUnlocked(const std::string& pilotId) const;
    void UnlockPilots(const std::string& pilotId);
    std::string GetCrossoverPilots() const;
    void SetPilot(std::shared_ptr<Pilot> pilot);
    std::shared_ptr<Pilot> GetPilot() const { return pilot; }
    bool IsTutorialSeen(const std::string& tutorialId) const;
    void MarkTutorialSeen(const std::string& tutorialId);

    // Run hooks.
    void StartGame();
    void StartMission();
    void EndGame(int islands, bool victory);
    void RecordVictoryAchievements(int islands);
    void OnIslandSecured();
    void OnPodCollected(bool flag);
    void AddRescued(int people);
    void OnKill(int kind, int actingId, const std::string& victimType, const std::string& killerType);
    void OnDamage(int amount, const std::string& typeName);
    void OnPilotDeath(const std::string& pilotId);

    // Developer operations.
    void UnlockEverything();
    void UnlockAllAchievements();

    std::string id;
    std::string visible_name;
    int unlocked_island = 0;
    std::vector<bool> squads;
    float timer = 0.0f;
    std::vector<std::string> pilots;
    bool valid = false;
    bool all_squads_unlocked = false;
    std::vector<std::string> tutorials;
    bool hide_tutorials = false;
    std::shared_ptr<Pilot> pilot;
    // The pilots of an ended run still waiting for the player to pick the one carried on, and that
    // run's result (1 won, 2 lost; 0 when no choice waits). Kept in the file, so that a player who
    // quits at the game-over summary is asked again on the next start.
    int pending_end = 0;
    std::vector<std::shared_ptr<Pilot>> pending_pilots;
    // That run's figures as the summary shows them: the run's own record while the program runs,
    // the copy kept with the choice once it has been read from the file (the run save that held
    // the record is gone with the run).
    ScoreRecord pending_record;
    bool pending_record_read = false;
    const ScoreRecord& PendingRunRecord() const { return pending_record_read ? pending_record : stat_tracker.current; }
    void SetPendingPilotChoice(int result, const std::vector<std::shared_ptr<Pilot>>& offered);
    // The choice is made: nothing waits any more (saved with the next save of the profile).
    void ClearPendingPilotChoice();
    AchievementTracker achievement_tracker;
    StatTracker stat_tracker;
    int last_squad = 0;
    int last_pilot = 1;
    std::vector<int> last_custom;
    bool opening = false;
    bool old_profile = false;
    bool corrupted = false;
    std::string buffered_profile_text;
    // Run-save texts by file name, each written to its own name at the flush.
    std::map<std::string, std::string> buffered_run_text;

private:
    // A pilot's table of the file, built; none (logged) when the content lacks its pilot type.
    std::shared_ptr<Pilot> ReadSavedPilot(const LuaTable& table) const;
    // The summary of the current squad with the profile's squad index.
    SquadSummary CurrentSquadSummary() const;
    // Moves a file that did not load to the first free name of base + ".corrupted" (then ".1",
    // ".2" ...), so that an earlier broken file is never replaced. "" when nothing was moved.
    std::string KeepBrokenFile(const std::string& path, const std::string& text);
};

// The current profile's achievement tracker.
AchievementTracker& GetProfileAchievements();
