#pragma once
// The career statistics of one profile: the run in progress, the recorded runs the top-score page
// shows, per-squad totals, per-pilot and per-enemy-type counters and the career totals.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/board/CountingSwitches.h"  // StatsDisabled
#include "game/units/Squad.h"

class LuaEnv;
class LuaWriter;
class LuaTable;

struct ScoreRecord {
    SquadSummary squad;
    int score = 0;
    int kills = 0;
    int damage = 0;
    int failures = 0;
    int difficulty = 0;
    bool victory = false;
    int islands = 0;
    float time = 0.0f;

    void Save(LuaWriter& writer) const;
    // The record's pilots are built in the environment given (none: nothing of the scripts is
    // checked, as when no scripts are loaded).
    void Load(LuaEnv* lua, const LuaTable& table);
    // The saved fields, in the order of the file (defined where the records are saved); `lua` is
    // the environment the pilots are read in.
    template <class V>
    void VisitFields(V& v, LuaEnv* lua);
};

struct SquadStats {
    std::vector<int> victories = {0, 0, 0};
    int games = 0;
    int score = 0;
    int kills = 0;

    template <class V>
    void VisitFields(V& v);
};

struct PilotStats {
    int battles = 0;
    int kills = 0;
    int deaths = 0;
    int travels = 0;
    int damage = 0;
    std::string name;

    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    template <class V>
    void VisitFields(V& v);
};

class StatTracker {
public:
    static constexpr int SQUAD_COUNT = 16;

    StatTracker();
    // The recorded runs' pilots are read in the environment given (see ScoreRecord::Load).
    explicit StatTracker(LuaEnv& lua);

    // Not owned: the environment belongs to whoever made the tracker (its profile, a test).
    LuaEnv* lua = nullptr;

    void BeginGame(const SquadSummary& squad);
    void CountBattle();
    void RecordGame();
    // A pilot was chosen on the game-over screen to be carried into the next run.
    void OnPilotCarriedOn();
    // kind 4: a mech died; kind 6: an enemy died.
    void OnKill(int kind, int actingId, const std::string& victimType, const std::string& killerType);
    void OnDamage(int amount, const std::string& typeName);
    void OnDeath(const std::string& pilotId);
    // kind 0 pilots, 1 enemy types; a missing name is added with every count 0.
    PilotStats& GetEntry(int kind, const std::string& name);
    // The enemy type with the highest count of kind 0 (kills), 1 (deaths) or 2 (grid damage).
    std::pair<std::string, int> GetBestEnemy(int kind) const;
    // At most five records; squad -1 for every squad.
    std::vector<ScoreRecord> GetTopScores(int squad) const;
    int GetLosses() const;

    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& profile);
    void SaveCurrent(LuaWriter& writer) const;
    void LoadCurrent(const LuaTable& table);
    // The career totals that open the saved table; the lists of records follow them in Save.
    template <class V>
    void VisitFields(V& v);

    // The squad's totals for an index 0 to 15, else null (no squad has statistics there).
    SquadStats* GetSquadStats(int squad);

    ScoreRecord current;
    std::vector<ScoreRecord> topScores;
    std::vector<SquadStats> squads;
    std::map<std::string, PilotStats> pilots;
    std::map<std::string, PilotStats> enemies;
    bool recorded = true;
    int games = 0;
    std::vector<int> victories = {0, 0, 0};
    // The career totals of people saved, pilots carried on and kills: the sum of the recorded runs.
    int total = 0;
    int travelers = 0;
    int kills = 0;
    int islands = 0;
    int pods = 0;
};

// The index of victories for a run won with that many islands: islands - 2, kept within 0..2.
int VictoryIndex(int islands);
