#include "game/profile/StatTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/GameOptions.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "game/units/Pilot.h"

bool StatsDisabled = false;

std::string FormatMilliseconds(float seconds)
{
    double ms = static_cast<double>(seconds) * 1000.0;
    if (!std::isfinite(ms))
        ms = 0.0;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", ms);
    return buf;
}

namespace {

void PadVictories(std::vector<int>& list)
{
    if (list.size() < 3)
        list.resize(3, 0);
}

}  // namespace

int VictoryIndex(int islands) { return std::clamp(islands - 2, 0, 2); }

void ScoreRecord::Save(LuaWriter& writer) const
{
    writer.AddInt("score", score);
    writer.AddField("time", FormatMilliseconds(time));
    writer.AddInt("kills", kills);
    writer.AddInt("damage", damage);
    writer.AddInt("failures", failures);
    writer.AddInt("difficulty", difficulty);
    writer.AddBool("victory", victory);
    writer.AddInt("islands", islands);
    writer.AddInt("squad", squad.squad);
    writer.NewLine();
    writer.AddStringList("mechs", squad.mechs);
    writer.AddIntArray("colors", squad.colors);
    writer.AddStringList("weapons", squad.weapons);
    // A missing pilot is left out; reading the record gives that place a default pilot.
    for (size_t i = 0; i < 3 && i < squad.pilots.size(); ++i) {
        if (!squad.pilots[i])
            continue;
        writer.BeginTable("pilot" + std::to_string(i));
        squad.pilots[i]->Save(writer);
        writer.EndTable();
    }
}

void ScoreRecord::Load(const LuaTable& table)
{
    score = table.GetInt("score", 0);
    kills = table.GetInt("kills", 0);
    damage = table.GetInt("damage", 0);
    failures = table.GetInt("failures", 0);
    difficulty = table.GetInt("difficulty", 0);
    islands = table.GetInt("islands", 0);
    squad.squad = table.GetInt("squad", 0);
    time = static_cast<float>(table.GetInt("time", 0) / 1000.0);
    victory = table.GetBool("victory", false);
    squad.mechs = table.GetStringList("mechs");
    squad.weapons = table.GetStringList("weapons");
    squad.colors = table.GetIntList("colors");
    squad.pilots.clear();
    for (int i = 0; i < 3; ++i) {
        LuaTable sub = table.GetTable("pilot" + std::to_string(i));
        auto pilot = std::make_shared<Pilot>(sub.GetString("id", "Pilot_Soldier"));
        pilot->Load(sub);
        squad.pilots.push_back(pilot);
    }
}

void PilotStats::Save(LuaWriter& writer) const
{
    writer.AddInt("battles", battles);
    writer.AddInt("kills", kills);
    if (deaths != 0)
        writer.AddInt("deaths", deaths);
    if (travels != 0)
        writer.AddInt("travels", travels);
    if (damage != 0)
        writer.AddInt("damage", damage);
}

void PilotStats::Load(const LuaTable& table)
{
    battles = table.GetInt("battles", 0);
    kills = table.GetInt("kills", 0);
    deaths = table.GetInt("deaths", 0);
    travels = table.GetInt("travels", 0);
    damage = table.GetInt("damage", 0);
}

StatTracker::StatTracker() : squads(SQUAD_COUNT) {}

SquadStats* StatTracker::GetSquadStats(int squad)
{
    if (squad < 0 || squad >= SQUAD_COUNT || static_cast<size_t>(squad) >= squads.size())
        return nullptr;
    return &squads[static_cast<size_t>(squad)];
}

void StatTracker::BeginGame(const SquadSummary& squad)
{
    if (!recorded)
        RecordGame();
    current = ScoreRecord();
    current.squad = squad;
    for (const std::shared_ptr<Pilot>& pilot : current.squad.pilots)
        if (pilot && pilot->travel > 0) {
            ++GetEntry(0, pilot->GetId()).travels;
            ++travelers;
        }
    current.difficulty = GetDifficulty();
    recorded = false;
}

void StatTracker::CountBattle()
{
    for (const std::shared_ptr<Pilot>& pilot : current.squad.pilots)
        if (pilot)
            ++GetEntry(0, pilot->GetId()).battles;
}

void StatTracker::RecordGame()
{
    if (recorded)
        return;
    // Only the sixteen squads have statistics; a run of any other index is never recorded.
    SquadStats* stats = GetSquadStats(current.squad.squad);
    if (!stats)
        return;
    size_t at = 0;
    int sameSquad = 0;
    for (; at < topScores.size(); ++at) {
        if (topScores[at].score < current.score)
            break;
        if (topScores[at].squad.squad == current.squad.squad)
            ++sameSquad;
    }
    if (sameSquad < 5)
        topScores.insert(topScores.begin() + static_cast<long>(at), current);
    PadVictories(stats->victories);
    ++games;
    ++stats->games;
    stats->score = std::max(stats->score, current.score);
    if (current.victory)
        ++stats->victories[static_cast<size_t>(VictoryIndex(current.islands))];
    recorded = true;
}

void StatTracker::OnKill(int kind, int actingId, const std::string& victimType, const std::string& killerType)
{
    if (StatsDisabled)
        return;
    if (kind == 4) {
        if (!killerType.empty() && actingId > 3)
            ++GetEntry(1, killerType).kills;
    } else if (kind == 6) {
        std::shared_ptr<Pilot> killer;
        if (actingId >= 0 && actingId <= 2 && current.squad.mechs.size() >= 3 &&
            static_cast<size_t>(actingId) < current.squad.pilots.size())
            killer = current.squad.pilots[static_cast<size_t>(actingId)];
        if (killer && !killer->GetId().empty())
            ++GetEntry(0, killer->GetId()).kills;
        if (!victimType.empty())
            ++GetEntry(1, victimType).deaths;
        if (SquadStats* stats = GetSquadStats(current.squad.squad))
            ++stats->kills;
        ++current.kills;
    }
}

void StatTracker::OnDamage(int amount, const std::string& typeName)
{
    if (StatsDisabled || typeName.empty())
        return;
    GetEntry(1, typeName).damage += amount;
}

void StatTracker::OnDeath(const std::string& pilotId)
{
    if (StatsDisabled)
        return;
    ++GetEntry(0, pilotId).deaths;
}

PilotStats& StatTracker::GetEntry(int kind, const std::string& name)
{
    std::map<std::string, PilotStats>& table = kind == 0 ? pilots : enemies;
    auto it = table.find(name);
    if (it == table.end()) {
        it = table.emplace(name, PilotStats()).first;
        it->second.name = name;
    }
    return it->second;
}

std::pair<std::string, int> StatTracker::GetBestEnemy(int kind) const
{
    std::pair<std::string, int> best("Scarab1", 0);
    for (const auto& entry : enemies) {
        int value = kind == 0 ? entry.second.kills : kind == 1 ? entry.second.deaths : kind == 2 ? entry.second.damage : 0;
        if (value > best.second)
            best = {entry.first, value};
    }
    return best;
}

std::vector<ScoreRecord> StatTracker::GetTopScores(int squad) const
{
    std::vector<ScoreRecord> list;
    for (const ScoreRecord& record : topScores) {
        if (list.size() >= 5)
            break;
        if (squad == -1 || record.squad.squad == squad)
            list.push_back(record);
    }
    return list;
}

int StatTracker::GetLosses() const
{
    int won = 0;
    for (int v : victories)
        won += v;
    return games - won;
}

void StatTracker::Save(LuaWriter& writer) const
{
    writer.NewLine();
    writer.BeginTable("stat_tracker");
    writer.AddInt("games", games);
    writer.AddInt("travelers", travelers);
    writer.AddInt("kills", kills);
    writer.AddInt("islands", islands);
    writer.AddInt("pods", pods);
    writer.AddInt("total", total);
    writer.AddIntArray("victories", victories);
    if (!recorded)
        SaveCurrent(writer);
    for (size_t i = 0; i < topScores.size(); ++i) {
        writer.NewLine();
        writer.BeginTable("score" + std::to_string(i));
        topScores[i].Save(writer);
        writer.EndTable();
    }
    writer.NewLine();
    for (size_t i = 0; i < squads.size() && i < static_cast<size_t>(SQUAD_COUNT); ++i) {
        writer.NewLine();
        writer.BeginTable("squad" + std::to_string(i));
        writer.AddIntArray("victories", squads[i].victories);
        writer.AddInt("games", squads[i].games);
        writer.AddInt("score", squads[i].score);
        writer.AddInt("kills", squads[i].kills);
        writer.EndTable();
    }
    const std::pair<const char*, const std::map<std::string, PilotStats>*> tables[] = {{"pilots", &pilots},
                                                                                       {"enemies", &enemies}};
    for (const auto& table : tables) {
        writer.NewLine();
        writer.BeginTable(table.first);
        writer.NewLine();
        for (const auto& entry : *table.second) {
            writer.NewLine();
            writer.BeginTable(entry.first);
            entry.second.Save(writer);
            writer.EndTable();
        }
        writer.EndTable();
    }
    writer.EndTable();
}

void StatTracker::Load(const LuaTable& profile)
{
    if (!profile.IsTrue("stat_tracker"))
        return;
    LuaTable table = profile.GetTable("stat_tracker");
    games = table.GetInt("games", 0);
    travelers = table.GetInt("travelers", 0);
    kills = table.GetInt("kills", 0);
    islands = table.GetInt("islands", 0);
    pods = table.GetInt("pods", 0);
    total = table.GetInt("total", 0);
    victories = table.GetIntList("victories");
    PadVictories(victories);
    LoadCurrent(table);
    topScores.clear();
    for (int i = 0; table.IsTrue("score" + std::to_string(i)); ++i) {
        topScores.emplace_back();
        topScores.back().Load(table.GetTable("score" + std::to_string(i)));
    }
    squads.assign(SQUAD_COUNT, SquadStats());
    for (int i = 0; i < SQUAD_COUNT; ++i) {
        LuaTable sub = table.GetTable("squad" + std::to_string(i));
        SquadStats& stats = squads[static_cast<size_t>(i)];
        stats.victories = sub.GetIntList("victories");
        PadVictories(stats.victories);
        stats.games = sub.GetInt("games", 0);
        stats.score = sub.GetInt("score", 0);
        stats.kills = sub.GetInt("kills", 0);
    }
    for (int kind = 0; kind < 2; ++kind) {
        const char* key = kind == 0 ? "pilots" : "enemies";
        LuaTable sub = table.GetTable(key);
        for (const std::string& name : table.GetKeys(key))
            GetEntry(kind, name).Load(sub.GetTable(name));
    }
}

void StatTracker::SaveCurrent(LuaWriter& writer) const
{
    writer.NewLine();
    writer.NewLine();
    writer.BeginTable("current");
    current.Save(writer);
    writer.EndTable();
}

void StatTracker::LoadCurrent(const LuaTable& table)
{
    if (!table.IsTrue("current"))
        return;
    current.Load(table.GetTable("current"));
    recorded = false;
}
