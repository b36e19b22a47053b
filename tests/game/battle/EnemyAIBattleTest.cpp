// The planner inside whole battles of the test content: the lines it logs for one battle with a
// fixed seed and a fixed clock are checked against a golden log, and a battle saved right after a
// plan in the middle of an enemy phase plans the rest of it exactly as the battle that went on.
//
// When the planner or the test content (tests/fixtures/content/) changes what enemies do on
// purpose, write the golden log anew with VORNHOLT_UPDATE_GOLDEN=1 in the environment and look at
// the difference before committing it.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/script/Random.h"
#include "game/battle/BattleTestSupport.h"
#include "TestPaths.h"

using battle_test::BattleFixture;

namespace {

uint32_t FixedClock() { return 777; }

const std::string kGoldenPath = std::string(test_paths::kFixturesDir) + "/planner/hold_battle.log";

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A line diff (longest common subsequence) with two lines of context around each change: "-" the
// golden line, "+" the line of this run, each with its line number.
std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    size_t n = expected.size(), m = actual.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            lcs[i][j] = expected[i] == actual[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    struct Row {
        char mark;
        size_t line;
        std::string text;
    };
    std::vector<Row> rows;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            rows.push_back({' ', i + 1, expected[i]});
            ++i;
            ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            rows.push_back({'-', i + 1, expected[i]});
            ++i;
        } else {
            rows.push_back({'+', j + 1, actual[j]});
            ++j;
        }
    }
    std::ostringstream out;
    bool skipped = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        bool near = false;
        for (size_t k = (r >= 2 ? r - 2 : 0); k <= std::min(rows.size() - 1, r + 2); ++k)
            near = near || rows[k].mark != ' ';
        if (!near) {
            if (!skipped)
                out << "   ...\n";
            skipped = true;
            continue;
        }
        skipped = false;
        out << rows[r].mark << ' ' << rows[r].line << ": " << rows[r].text << "\n";
    }
    return out.str();
}

class PlannerBattleTest : public BattleFixture {
protected:
    PlannerBattleTest() : BattleFixture(unit_test::Content::Test) {}

    // The planner lines logged since the last call, without their line ends; markers of the turns
    // in between.
    void Collect(BoardPlayer& b)
    {
        int fresh = b.ai.GetLinesLogged() - seen;
        ASSERT_LE(static_cast<size_t>(fresh), b.ai.aiHistory.size()) << "more lines in one frame than the history keeps";
        for (size_t k = b.ai.aiHistory.size() - static_cast<size_t>(fresh); k < b.ai.aiHistory.size(); ++k) {
            std::string line = b.ai.aiHistory[k];
            while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
                line.pop_back();
            lines.push_back(line);
        }
        seen = b.ai.GetLinesLogged();
    }
    void Reset(BoardPlayer& b)
    {
        lines.clear();
        seen = b.ai.GetLinesLogged();
    }
    // Runs frames (collecting lines) until the test holds; false when it did not within the limit.
    bool RunCollecting(BoardPlayer& b, const std::function<bool()>& done, int maxFrames = 4000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Frame(b);
            Collect(b);
        }
        return done();
    }

    std::vector<std::string> lines;
    int seen = 0;
};

// The holding mission with a passive squad: three enemy phases, a reinforcement, the rockfall.
TEST_F(PlannerBattleTest, GoldenPlannerLogOfTheQuarryBattle)
{
    SeedRandom(2024);
    BoardPlayer* b = &NewBattle("Mission_Hold");
    b->ai.clockSeed = &FixedClock;
    Deploy(*b);
    Reset(*b);
    int turn = -1;
    ASSERT_TRUE(RunCollecting(*b, [&] {
        if (b->iCurrentTurn != turn) {
            turn = b->iCurrentTurn;
            lines.push_back("-- turn " + std::to_string(turn));
        }
        if (b->iState == PHASE_PLAYER && !b->IsBannerShowing() && !b->IsBoardBusy())
            b->EndTurnPressed();
        return b->iState == PHASE_OVER || b->iState == PHASE_LEFT;
    }));
    EXPECT_EQ(b->victory, VICTORY_WON);

    if (std::getenv("VORNHOLT_UPDATE_GOLDEN")) {
        std::ofstream out(kGoldenPath);
        for (const std::string& line : lines)
            out << line << "\n";
        GTEST_SKIP() << "golden log written to " << kGoldenPath;
    }
    std::vector<std::string> golden = ReadLines(kGoldenPath);
    ASSERT_FALSE(golden.empty()) << "no golden log at " << kGoldenPath;
    EXPECT_TRUE(golden == lines) << "the planner log differs from " << kGoldenPath << ":\n" << Diff(golden, lines);
}

TEST_F(PlannerBattleTest, BattleSavedAfterAPlanPlansTheRestIdentically)
{
    SeedRandom(31337);
    BoardPlayer* b = &NewBattle("Mission_Hold");
    b->ai.clockSeed = &FixedClock;
    Deploy(*b);
    // The first plan of the enemy phase after the player's second turn (three enemies act in it):
    // the campaign saves on the plan's request, before the unit moves.
    int plansSeen = 0;
    int logged = b->ai.GetLinesLogged();
    ASSERT_TRUE(RunUntil(*b, [&] {
        if (b->iState == PHASE_PLAYER && !b->IsBannerShowing() && !b->IsBoardBusy())
            b->EndTurnPressed();
        bool planned = b->ai.GetLinesLogged() != logged && b->ai.aiState == 0 && b->ai.aiUnit &&
                       b->ai.aiHistory.back().find(" plan: ") != std::string::npos;
        logged = b->ai.GetLinesLogged();
        if (planned && b->iCurrentTurn >= 2)
            ++plansSeen;
        return plansSeen == 1;
    }));
    int actingId = b->ai.aiUnit->GetId();
    Point dest = b->ai.aiDest;
    std::string text = SaveText(*b);
    uint32_t rng = GetRandomState();
    Reset(*b);
    ASSERT_TRUE(RunCollecting(*b, [&] { return b->iState == PHASE_PLAYER; }));
    std::vector<std::string> straight = lines;
    std::vector<Point> places;
    for (Pawn* pawn : b->board->pawns)
        places.push_back(pawn->GetSpace());
    ASSERT_GE(straight.size(), 5u);
    EXPECT_EQ(straight[0].rfind("Attempted to move", 0), 0u) << "the first line after the save is the move";

    BoardPlayer* loaded = &EmptyBattle();
    loaded->ai.clockSeed = &FixedClock;
    loaded->LoadBattle(ReadSave(text));
    ASSERT_NE(loaded->ai.aiUnit, nullptr);
    EXPECT_EQ(loaded->ai.aiUnit->GetId(), actingId);
    EXPECT_EQ(loaded->ai.aiDest, dest);
    SeedRandom(rng);
    Reset(*loaded);
    ASSERT_TRUE(RunCollecting(*loaded, [&] { return loaded->iState == PHASE_PLAYER; }));
    EXPECT_TRUE(lines == straight) << Diff(straight, lines);
    std::vector<Point> loadedPlaces;
    for (Pawn* pawn : loaded->board->pawns)
        loadedPlaces.push_back(pawn->GetSpace());
    EXPECT_EQ(loadedPlaces, places);
}

}  // namespace
