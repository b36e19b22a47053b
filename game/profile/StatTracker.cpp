#include "game/profile/StatTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <luabind/luabind.hpp>

#include "engine/core/GameOptions.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/SaveFields.h"
#include "game/units/Pilot.h"
#include "platform/os/Log.h"

namespace {

bool IsTable(const luabind::object& value) { return value.is_valid() && luabind::type(value) == LUA_TTABLE; }

void PadVictories(std::vector<int>& list)
{
    if (list.size() < 3)
        list.resize(3, 0);
}

}  // namespace

int VictoryIndex(int islands) { return std::clamp(islands - 2, 0, 2); }

template <class V>
void ScoreRecord::VisitFields(V& v, LuaEnv* lua)
{
    v("score", score);
    v("time", savefields::Milliseconds{time}, 0);
    v("kills", kills);
    v("damage", damage);
    v("failures", failures);
    v("difficulty", difficulty);
    v("victory", victory);
    v("islands", islands);
    v("squad", squad.squad);
    v.NewLine();
    v("mechs", squad.mechs);
    v("colors", squad.colors);
    v("weapons", squad.weapons);
    // A missing pilot is left out; reading the record gives that place a default pilot.
    for (size_t i = 0; i < 3; ++i)
        v.Custom(
            "pilot" + std::to_string(i),
            [&](LuaWriter& writer, const std::string& key) {
                if (i >= squad.pilots.size() || !squad.pilots[i])
                    return;
                writer.BeginTable(key);
                squad.pilots[i]->Save(writer);
                writer.EndTable();
            },
            [&](const LuaTable& table, const std::string& key) {
                LuaTable sub = table.GetTable(key);
                std::string pilotId = sub.GetString("id", "Pilot_Soldier");
                // A pilot the content lacks would stop in its script calls: the record keeps its
                // place with the artificial pilot standing in. (With no scripts loaded nothing
                // is called, and nothing can be checked.)
                if (lua && lua->GetState() && !IsTable(lua->GetGlobal(pilotId))) {
                    Log("Error: the run's record names the pilot %s, which the content lacks; the "
                        "artificial pilot stands in\n",
                        LuaWriter::QuoteString(pilotId).c_str());
                    pilotId = "Pilot_Artificial";
                }
                // Building a pilot reads its type's script: a record read without the scripts
                // keeps none.
                if (!lua) {
                    Log("Error: a run's record was read without the scripts; its pilot %s is not read\n",
                        LuaWriter::QuoteString(pilotId).c_str());
                    return;
                }
                auto pilot = MakeSharedPilot(*lua, pilotId);
                pilot->Load(sub);
                squad.pilots.push_back(pilot);
            });
}

void ScoreRecord::Save(LuaWriter& writer) const
{
    // Writing builds no pilot: no environment is needed.
    savefields::SaveFields(*this, writer, static_cast<LuaEnv*>(nullptr));
}

void ScoreRecord::Load(LuaEnv* lua, const LuaTable& table)
{
    squad.pilots.clear();
    savefields::LoadFields(*this, table, lua);
}

template <class V>
void SquadStats::VisitFields(V& v)
{
    v("victories", victories);
    v("games", games);
    v("score", score);
    v("kills", kills);
}

template <class V>
void PilotStats::VisitFields(V& v)
{
    v("battles", battles);
    v("kills", kills);
    v.Optional("deaths", deaths, 0);
    v.Optional("travels", travels, 0);
    v.Optional("damage", damage, 0);
}

void PilotStats::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void PilotStats::Load(const LuaTable& table) { savefields::LoadFields(*this, table); }

StatTracker::StatTracker() : squads(SQUAD_COUNT) {}

StatTracker::StatTracker(LuaEnv& env) : StatTracker() { lua = &env; }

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
        if (pilot && pilot->travel > 0)
            ++GetEntry(0, pilot->GetId()).travels;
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
    // The career totals add the run's own figures, as its record shows them. Added battle by
    // battle they missed the kills of lost and abandoned battles and the people of rewards, and
    // disagreed with the runs listed beside them.
    kills += current.kills;
    total += current.score;
    recorded = true;
}

void StatTracker::OnPilotCarriedOn()
{
    // Counted when the pilot is chosen: counted when a run began with it, the total stayed 0 on
    // the screen right after the choice and grew again with every run the same pilot began.
    ++travelers;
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

template <class V>
void StatTracker::VisitFields(V& v)
{
    v("games", games);
    v("travelers", travelers);
    v("kills", kills);
    v("islands", islands);
    v("pods", pods);
    v("total", total);
    v("victories", victories);
}

void StatTracker::Save(LuaWriter& writer) const
{
    writer.NewLine();
    writer.BeginTable("stat_tracker");
    savefields::SaveFields(*this, writer);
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
        savefields::SaveFields(squads[i], writer);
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
    savefields::LoadFields(*this, table);
    PadVictories(victories);
    LoadCurrent(table);
    topScores.clear();
    for (int i = 0; table.IsTrue("score" + std::to_string(i)); ++i) {
        topScores.emplace_back();
        topScores.back().Load(lua, table.GetTable("score" + std::to_string(i)));
    }
    squads.assign(SQUAD_COUNT, SquadStats());
    for (int i = 0; i < SQUAD_COUNT; ++i) {
        SquadStats& stats = squads[static_cast<size_t>(i)];
        savefields::LoadFields(stats, table.GetTable("squad" + std::to_string(i)));
        PadVictories(stats.victories);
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
    // The run's play time only grows. The run file holds the time of its last settled save, the
    // profile the time written when the player quit (a quit while the run is busy cannot write the
    // run), and a turn reset or undo reloads a file written at the turn's start: none of them may
    // take back time already played.
    const float played = current.time;
    current.Load(lua, table.GetTable("current"));
    current.time = std::max(current.time, played);
    recorded = false;
}
