// Career statistics: recording runs, the top-score list, kills and damage by pilot and enemy type,
// the bounded squad and victory indexes, and the file's table.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameOptions.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "tests/support/SaveRoundTrip.h"
#include "game/profile/StatTracker.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"

namespace {

// Builds a summary whose parallel lists line up by mech index: mech i owns colour i, pilot
// "Pilot_i" and the two weapon slots 2i and 2i+1, the second one always empty. With the default
// three mechs that makes six weapon entries. The expectations below rely on these generated names,
// so changing them breaks the kill, pilot and save checks.
SquadSummary SquadOf(int index, int mechs = 3)
{
    SquadSummary summary;
    summary.squad = index;
    for (int i = 0; i < mechs; ++i) {
        summary.mechs.push_back("Mech" + std::to_string(i));
        summary.colors.push_back(i);
        summary.weapons.push_back("Weapon" + std::to_string(i));
        summary.weapons.push_back("");
        summary.pilots.push_back(std::make_shared<Pilot>(g_ActiveLua, "Pilot_" + std::to_string(i)));
    }
    return summary;
}

// Plays one whole run. The result fields go into current between BeginGame and RecordGame, because
// RecordGame takes the score, victory flag and island count from there.
void PlayRun(StatTracker& stats, int squad, int score, bool victory = false, int islands = 2)
{
    stats.BeginGame(SquadOf(squad));
    stats.current.score = score;
    stats.current.victory = victory;
    stats.current.islands = islands;
    stats.RecordGame();
}

std::vector<int> Scores(const std::vector<ScoreRecord>& list)
{
    std::vector<int> out;
    for (const ScoreRecord& r : list)
        out.push_back(r.score);
    return out;
}

TEST(StatTrackerTest, RecordedRunsEnterTheListInScoreOrderWithFivePerSquad)
{
    StatTracker stats;
    PlayRun(stats, 0, 10);
    PlayRun(stats, 1, 8);
    PlayRun(stats, 2, 8);
    PlayRun(stats, 3, 5);
    stats.BeginGame(SquadOf(4));
    stats.current.score = 8;
    stats.current.failures = 99;
    stats.RecordGame();
    // The last 8 is told apart by its 99 failures: it must sit at index 3, after both earlier 8s
    // and before the 5.
    EXPECT_EQ(Scores(stats.topScores), (std::vector<int>{10, 8, 8, 8, 5}));
    EXPECT_EQ(stats.topScores[3].failures, 99) << "an equal score lands after the earlier ones";

    StatTracker one;
    // Five winning runs on three islands fill squad 6's share of the list, and each adds one to
    // the middle victory slot, giving {0, 5, 0}.
    for (int score : {9, 9, 9, 9, 9})
        PlayRun(one, 6, score, true, 3);
    // With five 9s already listed for the squad, a 4 is turned away, while the 20 that follows
    // beats them and goes in front. The list then holds six records, yet all seven runs are
    // counted in games.
    PlayRun(one, 6, 4);
    PlayRun(one, 6, 20);
    EXPECT_EQ(Scores(one.topScores), (std::vector<int>{20, 9, 9, 9, 9, 9})) << "the list is never trimmed";
    EXPECT_EQ(one.games, 7) << "a rejected run still counts";
    EXPECT_EQ(one.squads[6].games, 7);
    EXPECT_EQ(one.squads[6].score, 20);
    EXPECT_EQ(one.squads[6].victories, (std::vector<int>{0, 5, 0}));
    // Passing -1 applies no squad filter, and the result stops at five of the six stored records.
    // Squad 2 never played, so asking for it gives an empty list.
    EXPECT_EQ(Scores(one.GetTopScores(-1)), (std::vector<int>{20, 9, 9, 9, 9}));
    EXPECT_TRUE(one.GetTopScores(2).empty());
}

TEST(StatTrackerTest, AnUnfinishedRunIsRecordedAsLostAtTheNextStart)
{
    StatTracker stats;
    stats.BeginGame(SquadOf(3));
    // The first BeginGame must not count the tracker's initial blank state as a run; the second
    // one finds the run with score 4 still open and records it before starting anew.
    EXPECT_EQ(stats.games, 0) << "a new tracker has no run to record";
    stats.current.score = 4;
    stats.BeginGame(SquadOf(3));
    EXPECT_EQ(stats.games, 1);
    EXPECT_EQ(stats.squads[3].games, 1);
    EXPECT_EQ(stats.GetLosses(), 1);
    // Losses are derived as games minus the sum of the victory slots: 10 - (1 + 2 + 0) = 7.
    stats.victories = {1, 2, 0};
    stats.games = 10;
    EXPECT_EQ(stats.GetLosses(), 7);
}

TEST(StatTrackerTest, SquadAndVictoryIndexesStayInsideTheirLists)
{
    // Squad indexes outside the sixteen squads (a random or unknown squad) are never recorded and
    // count kills for no squad; victory indexes are clamped to the three island counts.
    for (int squad : {-1, -100, 16, 40}) {
        StatTracker stats;
        PlayRun(stats, squad, 5, true, 4);
        EXPECT_EQ(stats.games, 0) << squad;
        EXPECT_FALSE(stats.recorded);
        // A kill after a run with an out-of-range squad must skip the per-squad counter, since
        // squads has sixteen entries and -1 or 16 would index outside it. The run's own kill count
        // still rises.
        stats.OnKill(6, 0, "Beetle1", "");
        EXPECT_EQ(stats.current.kills, 1);
    }
    struct Case {
        int islands;
        int index;
    };
    // The index is the island count minus 2, held between 0 and 2: 3 gives 1, 9 would give 7 and
    // becomes 2, and -3 would give -5 and becomes 0.
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{4, 2}, Case{0, 0}, Case{-3, 0}, Case{9, 2}}) {
        EXPECT_EQ(VictoryIndex(c.islands), c.index) << c.islands;
        StatTracker stats;
        PlayRun(stats, 1, 5, true, c.islands);
        EXPECT_EQ(stats.squads[1].victories[static_cast<size_t>(c.index)], 1) << c.islands;
    }
}

TEST(StatTrackerTest, KillsDamageAndDeathsByPilotAndEnemyType)
{
    StatTracker stats;
    stats.BeginGame(SquadOf(2));
    stats.CountBattle();
    // GetEntry takes 0 for the pilot table and 1 for the enemy table, and it creates an entry that
    // is not there yet. Checks that something was never recorded therefore use count() on the map
    // instead.
    EXPECT_EQ(stats.GetEntry(0, "Pilot_1").battles, 1);
    stats.OnKill(6, 1, "Beetle1", "Mech1");
    stats.OnKill(6, 3, "Beetle1", "");     // no mech acted: the squad and the run count, no pilot
    // An empty victim name still adds to the squad and run totals but not to an enemy type, so
    // three kills stand beside only two Beetle1 deaths.
    stats.OnKill(6, -1, "", "");
    stats.OnKill(4, 7, "Mech0", "Hornet1");
    stats.OnKill(4, 3, "Mech0", "Hornet2");  // a mech's own action
    stats.OnKill(5, 7, "x", "y");
    stats.OnDamage(3, "Hornet1");
    stats.OnDamage(2, "");
    stats.OnDeath("Pilot_2");
    EXPECT_EQ(stats.GetEntry(0, "Pilot_1").kills, 1);
    EXPECT_EQ(stats.GetEntry(1, "Beetle1").deaths, 2);
    EXPECT_EQ(stats.squads[2].kills, 3);
    EXPECT_EQ(stats.current.kills, 3);
    EXPECT_EQ(stats.GetEntry(1, "Hornet1").kills, 1);
    EXPECT_EQ(stats.enemies.count("Hornet2"), 0u);
    EXPECT_EQ(stats.GetEntry(1, "Hornet1").damage, 3);
    EXPECT_EQ(stats.GetEntry(0, "Pilot_2").deaths, 1);
    // The number picks the statistic to rank by: 0 for kills, 1 for deaths, 2 for damage. When
    // nothing scores above zero, as on an empty tracker, the answer is "Scarab1" with 0.
    EXPECT_EQ(stats.GetBestEnemy(0), (std::pair<std::string, int>("Hornet1", 1)));
    EXPECT_EQ(stats.GetBestEnemy(1), (std::pair<std::string, int>("Beetle1", 2)));
    EXPECT_EQ(stats.GetBestEnemy(2), (std::pair<std::string, int>("Hornet1", 3)));
    EXPECT_EQ(stats.GetBestEnemy(3), (std::pair<std::string, int>("Scarab1", 0)));
    EXPECT_EQ(StatTracker().GetBestEnemy(0), (std::pair<std::string, int>("Scarab1", 0)));

    // A squad summary of fewer than three mechs credits no pilot.
    StatTracker small;
    // Pilot_0 is in this two-mech squad and index 0 points at it, so the missing entry comes from
    // the squad's size and not from a bad index.
    small.BeginGame(SquadOf(2, 2));
    small.OnKill(6, 0, "Beetle1", "");
    EXPECT_EQ(small.pilots.count("Pilot_0"), 0u);

    // The switch is global and outlives this test, so it is cleared again before the checks; left
    // on, it would stop later tests from counting. CountBattle ignores it, which takes Pilot_1
    // from one battle to two.
    StatsDisabled = true;
    stats.OnKill(6, 1, "Beetle1", "");
    stats.OnDamage(5, "Hornet1");
    stats.OnDeath("Pilot_2");
    stats.CountBattle();
    StatsDisabled = false;
    EXPECT_EQ(stats.current.kills, 3);
    EXPECT_EQ(stats.GetEntry(1, "Hornet1").damage, 3);
    EXPECT_EQ(stats.GetEntry(0, "Pilot_2").deaths, 1);
    EXPECT_EQ(stats.GetEntry(0, "Pilot_1").battles, 2) << "battles still count";
}

TEST(StatTrackerTest, TheTableReadsBackAsWritten)
{
    StatTracker stats;
    PlayRun(stats, 5, 12, true, 3);
    // The second run stays open on purpose, so the table has to carry both a finished record and a
    // run in progress.
    stats.BeginGame(SquadOf(7));
    stats.current.time = 12.5f;
    stats.current.failures = 2;
    stats.GetEntry(0, "Pilot_0").kills = 4;
    // The quotes in the name check that table keys are escaped on writing and come back unchanged.
    stats.GetEntry(1, "Beetle \"big\"").damage = 6;
    stats.total = 33;
    stats.pods = 2;

    LuaWriter writer;
    writer.BeginTable("Profile");
    stats.Save(writer);
    writer.EndTable();
    // Time is written multiplied by 1000, so 12.5 becomes 12500, and loading has to divide it
    // again.
    EXPECT_NE(writer.text.find("[\"time\"] = 12500.000000, "), std::string::npos);
    EXPECT_NE(writer.text.find("[\"Pilot_0\"] = {[\"battles\"] = 0, [\"kills\"] = 4, }"), std::string::npos)
        << "zero deaths, travels and damage are left out";

    LuaEnv env;
    env.Init();
    // A record read back builds its pilots in the scripts it is handed: their types stand there as
    // the content's would.
    ASSERT_EQ(env.RunString("Pilot_0 = {} Pilot_1 = {} Pilot_2 = {}"), "");
    std::string saved =
        test_support::ExpectSaveLoadSaveRoundTrip(env, stats, [&env] { return std::make_unique<StatTracker>(env); });
    EXPECT_NE(saved.find("RoundTripRecord = {\n[\"stat_tracker\"] = {[\"games\"] = 1, [\"travelers\"] = 0, "
                         "[\"kills\"] = 0, [\"islands\"] = 0, [\"pods\"] = 2, [\"total\"] = 33, "
                         "[\"victories\"] = {0, 0, 0, },\n\n\n[\"current\"] = {[\"score\"] = 0, "
                         "[\"time\"] = 12500.000000, [\"kills\"] = 0, [\"damage\"] = 0, [\"failures\"] = 2, "),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("\n[\"squad5\"] = {[\"victories\"] = {0, 1, 0, },\n[\"games\"] = 1, [\"score\"] = 12, "
                         "[\"kills\"] = "),
              std::string::npos)
        << saved;
    // Pilot keys count from 0, so a squad of three must not produce a pilot3.
    EXPECT_EQ(saved.find("[\"pilot3\"]"), std::string::npos) << saved;
    // Running the saved text defines the global Profile, which is then handed to Load as a table.
    ASSERT_TRUE(env.RunDataString(writer.text, "stats")) << writer.text;
    LuaTable profile;
    profile.Assign(env.GetGlobal("Profile"));
    StatTracker back(env);
    back.Load(profile);
    EXPECT_FALSE(back.recorded) << "the run in progress comes back";
    EXPECT_FLOAT_EQ(back.current.time, 12.5f);
    EXPECT_EQ(back.current.failures, 2);
    EXPECT_EQ(back.current.squad.squad, 7);
    EXPECT_EQ(back.current.squad.mechs, (std::vector<std::string>{"Mech0", "Mech1", "Mech2"}));
    ASSERT_EQ(back.current.squad.pilots.size(), 3u);
    EXPECT_EQ(back.current.squad.pilots[2]->GetId(), "Pilot_2");
    ASSERT_EQ(back.topScores.size(), 1u);
    EXPECT_EQ(back.topScores[0].score, 12);
    EXPECT_TRUE(back.topScores[0].victory);
    EXPECT_EQ(back.squads[5].victories, (std::vector<int>{0, 1, 0}));
    // A lost entry would be created afresh by GetEntry and read as 0, so the non-zero values prove
    // that it was loaded.
    EXPECT_EQ(back.GetEntry(0, "Pilot_0").kills, 4);
    EXPECT_EQ(back.GetEntry(1, "Beetle \"big\"").damage, 6);
    EXPECT_EQ(back.total, 33);
    EXPECT_EQ(back.games, 1);

    // A finished tracker writes no run in progress; a missing table leaves a new tracker.
    StatTracker fresh;
    LuaWriter empty;
    empty.BeginTable("Profile");
    fresh.Save(empty);
    empty.EndTable();
    EXPECT_EQ(empty.text.find("[\"current\"]"), std::string::npos);
    StatTracker none;
    none.Load(LuaTable());
    EXPECT_TRUE(none.recorded);
    EXPECT_EQ(none.squads.size(), 16u);
}

}  // namespace
