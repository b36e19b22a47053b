// The enemy planner on a small board of its own: the plan choice, the evaluation of candidate
// spaces with scripted scores, the probe that must leave every unit as it stood, the steps and
// their pauses, and the save keys.
#include <SDL.h>

#include <cmath>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/script/Random.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/EnemyAI.h"
#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/board/GameEvents.h"
#include "game/campaign/SquadControl.h"
#include "game/units/SquadPassives.h"
#include "game/units/ActiveLua.h"
#include "game/units/Skill.h"
#include "game/units/Squad.h"
#include "game/units/UnitTestSupport.h"
#include "game/units/WeaponScript.h"
#include "tests/support/SampleBattlefield.h"
#include "tests/support/SaveRoundTrip.h"

namespace {

using unit_test::UnitFixture;

// A weapon and a unit type whose scores the test sets per space (x * 10 + y), and a position
// score that reads the test's table instead of the content's.
const char* kTestScripts = R"(
TestTargetScores = {}
TestPositionScores = {}
TestPlannerAtk = Skill:new{ Name = "Test Claw", Class = "Enemy", Damage = 1, PowerCost = 0 }
function TestPlannerAtk:GetSkillEffect(origin, target)
	local se = SkillEffect()
	se:AddQueuedMelee(origin, SpaceDamage(target, 1))
	return se
end
function TestPlannerAtk:GetTargetScore(origin, target)
	return TestTargetScores[target.x * 10 + target.y] or 0
end
TestPlanner = UnitType:new{ Name = "TestPlanner", Health = 3, MoveSpeed = 1, SkillList = { "TestPlannerAtk" } }
TestStill = UnitType:new{ Name = "TestStill", Health = 3, MoveSpeed = 0, SkillList = { "TestPlannerAtk" } }
Snowmine1 = UnitType:new{ Name = "Snowmine", Health = 1, MoveSpeed = 0, SkillList = { "TestPlannerAtk" } }
function ScorePositioning(p, pawn)
	return TestPositionScores[p.x * 10 + p.y] or 0
end
)";

int Key(const Point& p) { return p.x * 10 + p.y; }

uint32_t PlannerClock() { return 4242; }

class EnemyAITest : public UnitFixture {
protected:
    EnemyAITest() : UnitFixture(unit_test::Content::Test) {}

    void SetUp() override
    {
        UnitFixture::SetUp();
        Run(kTestScripts);
        FlushWeaponPropertyCache();
        ResetGameEvents();
        g_fFrameDelta = 1.0f;
        board.width = 8;
        board.height = 8;
        board.ResetBoard();
        g_ActiveLua.CallFunction<void>("SetBoard", &board);
        ai.aiBoard = &board;
        ai.clockSeed = &PlannerClock;
    }
    void TearDown() override
    {
        g_ActiveLua.CallFunction<void>("SetBoard", static_cast<Board*>(nullptr));
        g_ActiveLua.keptBoard = nullptr;
        board.DetachPawns();
        UnitFixture::TearDown();
    }

    Pawn* Place(const std::string& type, const Point& p, int team = TEAM_ENEMY)
    {
        Pawn* pawn = GetPawnFactory().CreatePawn(type, team);
        board.AddPawn(pawn, p);
        return pawn;
    }
    // A mech of the squad whose turn is over.
    Pawn* Mech(const std::string& type, const Point& p)
    {
        Pawn* mech = Place(type, p, TEAM_PLAYER);
        mech->SetMech();
        mech->bActive = false;
        return mech;
    }
    void TargetScore(const Point& p, int score) { Run("TestTargetScores[" + std::to_string(Key(p)) + "] = " + std::to_string(score)); }
    void PositionScore(const Point& p, int score)
    {
        Run("TestPositionScores[" + std::to_string(Key(p)) + "] = " + std::to_string(score));
    }
    // Plans the unit as the planner's plan step does, without the step around it.
    EnemyPlan Plan(Pawn* unit, int seed)
    {
        unit->SetActive(true);
        unit->ReadWeaponType();
        SeedRandom(static_cast<uint32_t>(seed));
        ai.CollectMoves(unit);
        ai.EvaluateAll(false);
        return ai.ChoosePlan();
    }
    const EnemyPlan* PlanAt(const Point& p) const
    {
        for (const EnemyPlan& plan : ai.planner.plans)
            if (plan.move == p)
                return &plan;
        return nullptr;
    }
    // Runs the phase frame by frame until the planner is done (bounded).
    void RunPhase(int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames && !ai.IsDone(); ++i) {
            UpdateGameEvents();
            for (Pawn* pawn : std::vector<Pawn*>(board.pawns))
                pawn->Update();
            board.ProcessEffects();
            board.UpdateSpaces();
            ai.Update();
        }
    }

    Board board{g_ActiveLua};
    EnemyAI ai{g_ActiveLua};
};

// The seeds among 1..count with which the choice keeps the winning group: the second draw (after
// the one that picks among the winners) is not a multiple of 4.
std::vector<int> SeedsWithoutReplacement(int count)
{
    std::vector<int> seeds;
    for (int seed = 1; seed <= count; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        EngineRand();
        if (EngineRand() % 4 != 0)
            seeds.push_back(seed);
    }
    return seeds;
}

EnemyPlan MakePlan(Point move, int action, int position, Point target = Point(-1, -1))
{
    EnemyPlan plan;
    plan.move = move;
    plan.target = target.x == -1 && action > 0 ? move : target;
    plan.actionScore = action;
    plan.positionScore = position;
    return plan;
}

// ---------------------------------------------------------------- the choice

TEST_F(EnemyAITest, ChoosePlanRanksActionThenPositionWithTheSignRule)
{
    ai.planner.board = &board;
    struct Case {
        const char* name;
        std::vector<EnemyPlan> plans;
        bool goodInner;
        Point expected;  // the chosen move; (-1, -1) none
    };
    const Case cases[] = {
        {"higher action wins", {MakePlan({3, 3}, 2, 1), MakePlan({4, 4}, 6, 1)}, false, {4, 4}},
        {"equal action: higher position", {MakePlan({3, 3}, 4, 3), MakePlan({4, 4}, 4, 1)}, false, {3, 3}},
        {"negative position loses to positive", {MakePlan({3, 3}, 2, 5), MakePlan({4, 4}, 9, -1)}, false, {3, 3}},
        {"zero position is neither sign", {MakePlan({3, 3}, 2, 0), MakePlan({4, 4}, 9, -1)}, false, {4, 4}},
        {"border dropped after a good inner plan", {MakePlan({0, 3}, 9, 3), MakePlan({3, 3}, 1, 0)}, true, {3, 3}},
        {"border kept without one", {MakePlan({0, 3}, 9, 3), MakePlan({3, 3}, 1, 0)}, false, {0, 3}},
        {"-10 stays, below is dropped", {MakePlan({3, 3}, 9, -11), MakePlan({4, 4}, 1, -10)}, false, {4, 4}},
        {"every plan dropped", {MakePlan({3, 3}, 9, -11), MakePlan({4, 4}, 9, -30)}, false, {-1, -1}},
        {"no plans", {}, false, {-1, -1}},
    };
    // The plan group beaten last may replace the choice one time in four (tested below as a
    // rate); every seed where it does not gives the ranked winner.
    const std::vector<int> seeds = SeedsWithoutReplacement(40);
    ASSERT_GE(seeds.size(), 20u);
    for (const Case& c : cases) {
        ai.planner.plans = c.plans;
        ai.planner.goodInnerPlan = c.goodInner;
        for (int seed : seeds) {
            SeedRandom(static_cast<uint32_t>(seed));
            EXPECT_EQ(ai.ChoosePlan().move, c.expected) << c.name << ", seed " << seed;
        }
    }

    // With no plan left the choice is the empty plan, whatever the generator says.
    ai.planner.plans = {MakePlan({3, 3}, 9, -11)};
    for (int seed = 1; seed <= 8; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        EnemyPlan none = ai.ChoosePlan();
        EXPECT_EQ(none.move, Point(-1, -1)) << seed;
        EXPECT_EQ(none.target, Point(-1, -1)) << seed;
        EXPECT_EQ(none.actionScore, 0) << seed;
        EXPECT_EQ(none.positionScore, 0) << seed;
    }
}

TEST_F(EnemyAITest, TiesAndTheBeatenGroupFollowTheSeededGenerator)
{
    ai.planner.board = &board;
    // A tie of two: the generator's first draw picks, so a seed always gives the same plan and
    // both plans come up over a few seeds.
    ai.planner.plans = {MakePlan({3, 3}, 5, 1), MakePlan({4, 4}, 5, 1)};
    std::set<std::string> chosen;
    for (int seed = 1; seed <= 16; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        EnemyPlan first = ai.ChoosePlan();
        SeedRandom(static_cast<uint32_t>(seed));
        int draw = EngineRand();
        EXPECT_EQ(first.move, draw % 2 == 0 ? Point(3, 3) : Point(4, 4)) << seed;
        SeedRandom(static_cast<uint32_t>(seed));
        EXPECT_EQ(ai.ChoosePlan().move, first.move) << seed;
        chosen.insert(first.move.GetString());
    }
    EXPECT_EQ(chosen.size(), 2u);

    // A plan beaten later by a better one takes over when the second draw is a multiple of 4,
    // unless it stands on the play area's edge or has nothing to shoot: about one choice in four
    // over many seeds, or never.
    struct Beaten {
        const char* name;
        EnemyPlan plan;
        double rate;
    };
    const Beaten beaten[] = {
        {"an inner plan that shoots", MakePlan({3, 3}, 3, 0), 0.25},
        {"a plan on the edge", MakePlan({7, 3}, 3, 0), 0.0},
        {"a plan with nothing to shoot", MakePlan({3, 3}, 0, 0), 0.0},
    };
    const int kSeeds = 2000;
    for (const Beaten& b : beaten) {
        ai.planner.plans = {b.plan, MakePlan({4, 4}, 5, 0)};
        int replaced = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            EnemyPlan plan = ai.ChoosePlan();
            replaced += plan.move == b.plan.move ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(replaced) / kSeeds, b.rate, 0.03) << b.name;
        for (int seed : SeedsWithoutReplacement(40)) {
            SeedRandom(static_cast<uint32_t>(seed));
            EXPECT_EQ(ai.ChoosePlan().move, Point(4, 4)) << b.name << ", seed " << seed;
        }
    }
}

// ---------------------------------------------------------------- evaluating candidates

TEST_F(EnemyAITest, EvaluatingAPositionScoresItsTargets)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Point, int>> targets;
        int position;
        std::vector<Point> expectedTargets;  // any of them; (-1, -1) for none
        int expectedAction;
    };
    const Case cases[] = {
        {"the best target", {{{3, 2}, 2}, {{4, 3}, 7}}, 1, {{4, 3}}, 7},
        {"a tie", {{{3, 2}, 5}, {{4, 3}, 5}}, 0, {{3, 2}, {4, 3}}, 5},
        {"nothing above zero", {{{3, 2}, 0}, {{4, 3}, -4}}, 2, {{-1, -1}}, 0},
        {"position below zero", {{{2, 3}, 3}}, -4, {{2, 3}}, 3},
    };
    for (const Case& c : cases) {
        Run("TestTargetScores = {} TestPositionScores = {}");
        board.DetachPawns();
        Pawn* unit = Place("TestPlanner", {3, 3});
        unit->SetActive(true);
        unit->ReadWeaponType();
        for (const auto& t : c.targets)
            TargetScore(t.first, t.second);
        PositionScore({3, 3}, c.position);
        std::set<std::string> picked;
        for (int seed = 1; seed <= 8; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            ai.CollectMoves(unit);
            ai.planner.plans.clear();
            ai.EvaluatePosition(false, {3, 3});
            ASSERT_EQ(ai.planner.plans.size(), 1u) << c.name;
            const EnemyPlan& plan = ai.planner.plans[0];
            EXPECT_EQ(plan.move, Point(3, 3)) << c.name;
            EXPECT_EQ(plan.actionScore, c.expectedAction) << c.name;
            EXPECT_EQ(plan.positionScore, c.position) << c.name;
            picked.insert(plan.target.GetString());
        }
        std::set<std::string> expected;
        for (const Point& p : c.expectedTargets)
            expected.insert(p.GetString());
        EXPECT_EQ(picked, expected) << c.name;
    }
}

TEST_F(EnemyAITest, BorderSpacesAreSkippedOnceAGoodInnerPlanExists)
{
    // (1, 1) reaches (0, 1) and (1, 0), border spaces; (2, 1) and (1, 2) are inner.
    Pawn* unit = Place("TestPlanner", {1, 1});
    TargetScore({1, 1}, 4);  // worth shooting from (1, 0), (0, 1), (2, 1) and (1, 2)
    EnemyPlan plan = Plan(unit, 3);
    ASSERT_FALSE(ai.planner.candidates.empty());
    EXPECT_EQ(ai.planner.candidates.back(), Point(1, 1)) << "the own space comes last";
    EXPECT_TRUE(ai.planner.goodInnerPlan);
    EXPECT_NE(plan.move.x, 0);
    EXPECT_NE(plan.move.y, 0);
    EXPECT_EQ(plan.actionScore, 4);
    // The border candidates after the first good inner plan have no plan at all; one evaluated
    // before it keeps its plan. The reachable spaces come in the search's order, so the order is
    // set here.
    struct Case {
        const char* name;
        PointList candidates;
        std::vector<Point> planned;
        std::vector<Point> skipped;
    };
    const Case cases[] = {
        {"inner first", {{2, 1}, {1, 2}, {0, 1}, {1, 0}, {1, 1}}, {{2, 1}, {1, 2}, {1, 1}}, {{0, 1}, {1, 0}}},
        {"a border space first", {{0, 1}, {2, 1}, {1, 0}, {1, 1}}, {{0, 1}, {2, 1}, {1, 1}}, {{1, 0}}},
    };
    for (const Case& c : cases) {
        ai.planner.candidates = c.candidates;
        ai.EvaluateAll(false);
        EXPECT_TRUE(ai.planner.goodInnerPlan) << c.name;
        for (const Point& p : c.planned)
            EXPECT_NE(PlanAt(p), nullptr) << c.name << " " << p.GetString();
        for (const Point& p : c.skipped)
            EXPECT_EQ(PlanAt(p), nullptr) << c.name << " " << p.GetString();
    }
}

TEST_F(EnemyAITest, InjuredUnitsAndUnitsThatCannotMove)
{
    // An injured unit with 1 health likes no space but its own.
    Pawn* unit = Place("TestPlanner", {3, 3});
    unit->SetInjured(true);
    unit->SetHealth(1);
    PositionScore({3, 2}, 6);
    PositionScore({3, 3}, 2);
    Plan(unit, 1);
    ASSERT_NE(PlanAt({3, 2}), nullptr);
    EXPECT_EQ(PlanAt({3, 2})->positionScore, 0);
    EXPECT_EQ(PlanAt({3, 3})->positionScore, 2);

    // A unit without move has its own space as its only candidate and a position score of 0.
    Pawn* still = Place("TestStill", {5, 5});
    PositionScore({5, 5}, 7);
    TargetScore({5, 4}, 3);
    EnemyPlan plan = Plan(still, 1);
    ASSERT_EQ(ai.planner.candidates.size(), 1u);
    EXPECT_EQ(plan.move, Point(5, 5));
    EXPECT_EQ(plan.positionScore, 0);
    EXPECT_EQ(plan.target, Point(5, 4));
    EXPECT_EQ(plan.actionScore, 3);
}

TEST_F(EnemyAITest, AFailingPositionScriptScoresZeroAndIsReported)
{
    Pawn* unit = Place("TestPlanner", {3, 3});
    TargetScore({3, 2}, 4);
    Run("function ScorePositioning(p, pawn) error('no taste today') end");
    EnemyPlan plan;
    std::string log = Logged([&] { plan = Plan(unit, 5); });
    for (const EnemyPlan& p : ai.planner.plans)
        EXPECT_EQ(p.positionScore, 0) << p.move.GetString();
    EXPECT_EQ(plan.actionScore, 4);
    EXPECT_EQ(GetLastLuaError(), "Something went wrong in <typename A,B,C> function ScorePositioning");
    EXPECT_NE(log.find("Something went wrong in <typename A,B,C> function ScorePositioning\n"), std::string::npos);
}

// ---------------------------------------------------------------- the probe changes nothing

TEST_F(EnemyAITest, PlanningLeavesWebbedAndBurrowedUnitsAsTheyStood)
{
    Mech("PunchMech", {3, 5});
    Pawn* webbed = Place("Scuttler", {3, 3});
    webbed->OnWebbed(true);
    Pawn* other = Place("Scuttler", {5, 2});
    Pawn* burrower = Place("Delver", {5, 5});
    burrower->SetSpace(-1, -1);  // under ground: its last space is where it stands
    ASSERT_EQ(burrower->GetEffectiveSpace(), Point(5, 5));

    struct Before {
        Pawn* unit;
        Point location, last;
        bool grappled;
    };
    std::vector<Before> before;
    for (Pawn* p : board.pawns)
        before.push_back({p, p->location, p->last_location, p->IsGrappled()});
    std::vector<std::vector<Pawn*>> spaces;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            spaces.push_back(board.GetSpace(x, y).pawns);

    for (Pawn* unit : {webbed, burrower, other}) {
        SCOPED_TRACE(unit->GetType());
        Plan(unit, 7);
        EXPECT_GT(ai.planner.plans.size(), 0u);
        for (const Before& b : before) {
            EXPECT_EQ(b.unit->location, b.location) << b.unit->GetType();
            EXPECT_EQ(b.unit->last_location, b.last) << b.unit->GetType();
            EXPECT_EQ(b.unit->IsGrappled(), b.grappled) << b.unit->GetType();
        }
        size_t i = 0;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(board.GetSpace(x, y).pawns, spaces[i++]) << Point(x, y).GetString();
    }
    EXPECT_TRUE(webbed->bWebbed);
    EXPECT_EQ(burrower->GetEffectiveSpace(), Point(5, 5));
    // A webbed unit cannot move: its own space is its only candidate.
    Plan(webbed, 7);
    EXPECT_EQ(ai.planner.candidates, PointList{Point(3, 3)});
}

// ---------------------------------------------------------------- the steps

TEST_F(EnemyAITest, DroppedPlansLeaveTheUnitWhereItStandsAndFireNothing)
{
    Mech("PunchMech", {3, 5});
    Pawn* unit = Place("TestPlanner", {3, 4});
    TargetScore({3, 5}, 9);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            PositionScore({x, y}, -11);
    ai.BeginTurn(1);
    std::string log = Logged([&] { RunPhase(); });
    EXPECT_TRUE(ai.IsDone());
    EXPECT_EQ(unit->GetSpace(), Point(3, 4));
    EXPECT_FALSE(unit->HasQueuedShot());
    EXPECT_TRUE(unit->not_attacking);
    EXPECT_EQ(ai.aiDest, Point(-1, -1));
    EXPECT_EQ(ai.aiTarget, Point(-1, -1));
    EXPECT_NE(log.find("has no destination; it stays at Point( 3, 4 )"), std::string::npos) << log;
    EXPECT_EQ(log.find("AI movement failed"), std::string::npos) << log;
    ASSERT_GE(ai.aiHistory.size(), 2u);
    EXPECT_EQ(ai.aiHistory[0].find("plan: move = Point( -1, -1 )/0, action = Point( -1, -1 )/0 from Point( 3, 4 )"),
              ai.aiHistory[0].find("plan:"));
}

TEST_F(EnemyAITest, StepsMoveAndQueueTheShotWithThePauses)
{
    SetSetting("speed", 500);  // a pause of 0.8 s between the steps
    // The planner's save request goes out through the battle's listener.
    BattleEvents events{g_ActiveLua};
    struct Listening {
        Board& heard;
        Listening(Board& b, BattleFeedback* f) : heard(b) { heard.SetFeedback(f); }
        ~Listening() { heard.SetFeedback(nullptr); }
    } listening(board, &events);
    Mech("PunchMech", {3, 6});
    Pawn* unit = Place("TestPlanner", {3, 4});
    TargetScore({3, 6}, 8);  // worth shooting from (3, 5) only
    ai.BeginTurn(3);
    ai.aiSeed = 99;
    ai.Update();
    ASSERT_EQ(ai.aiUnit, unit);
    EXPECT_EQ(ai.aiState, 0);
    EXPECT_EQ(ai.aiDest, Point(3, 5));
    EXPECT_EQ(ai.aiTarget, Point(3, 6));
    EXPECT_EQ(ai.aiActionScore, 8);
    EXPECT_NE(ai.aiSeed, 99) << "the seed is replaced after every plan";
    EXPECT_TRUE(unit->IsSelected());
    // The save request of the plan step.
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 1);
    ASSERT_FALSE(ai.aiHistory.empty());
    EXPECT_EQ(ai.aiHistory.back(), unit->GetMechName() +
                                       " plan: move = Point( 3, 5 )/0, action = Point( 3, 6 )/8 from Point( 3, 4 ) \n");

    // 0.8 s at 1/16 s a frame: the plan's own frame counts, and the move comes 12 frames later.
    for (int i = 0; i < 11; ++i)
        ai.Update();
    EXPECT_EQ(ai.aiState, 0);
    ai.Update();
    EXPECT_EQ(ai.aiState, 1);
    EXPECT_EQ(ai.aiHistory.back(), "Attempted to move " + unit->GetMechName() + " from Point( 3, 4 ) to Point( 3, 5 ) \n");
    RunPhase();
    EXPECT_EQ(unit->GetSpace(), Point(3, 5));
    EXPECT_TRUE(unit->HasQueuedShot());
    EXPECT_EQ(unit->piQueuedShot, Point(3, 6));
    EXPECT_FALSE(unit->not_attacking);
    EXPECT_FALSE(unit->IsSelected());
    EXPECT_TRUE(ai.IsDone());
    EXPECT_EQ(GetActionContext().turn, 3);
}

TEST_F(EnemyAITest, SameSeedAndBoardGiveTheSamePlans)
{
    Mech("PunchMech", {2, 5});
    Mech("BoltMech", {5, 5});
    Run("function ScorePositioning(p, pawn) return 1 end");  // every space alike: ties everywhere
    auto plans = [&](int seed) {
        std::vector<std::string> lines;
        Pawn* a = Place("Scuttler", {2, 2});
        Pawn* b = Place("Scuttler", {5, 2});
        ai.aiHistory.clear();
        ai.BeginTurn(1);
        ai.aiSeed = seed;
        RunPhase();
        lines = ai.aiHistory;
        board.RemovePawn(a);
        board.RemovePawn(b);
        for (Pawn* mech : board.pawns)
            mech->ClearQueued();
        return lines;
    };
    std::vector<std::string> first = plans(1234);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(plans(1234), first);
    bool differs = false;
    for (int seed = 1; seed < 30 && !differs; ++seed)
        differs = plans(seed) != first;
    EXPECT_TRUE(differs) << "the tie between equal spaces follows the seed";
}

TEST_F(EnemyAITest, SnowmineFiresInItsPlanStepAndBurrowersComeUpAtOnce)
{
    Mech("PunchMech", {3, 6});
    Pawn* mine = Place("Snowmine1", {3, 5});
    TargetScore({3, 6}, 4);
    ai.BeginTurn(1);
    ai.Update();
    EXPECT_EQ(ai.aiUnit, mine);
    EXPECT_EQ(ai.aiState, 2) << "fired during the plan step";
    EXPECT_TRUE(mine->HasQueuedShot());
    UpdateGameEvents();
    EXPECT_EQ(GetGameEventCount(EVENT_SAVE), 0);
    RunPhase();
    board.RemovePawn(mine);
    ai.aiHistory.clear();

    // A burrower under ground moves in the very frame it planned, without the pause.
    Pawn* delver = Place("Delver", {5, 5});
    delver->SetSpace(-1, -1);
    ai.BeginTurn(2);
    ai.Update();
    ASSERT_EQ(ai.aiUnit, delver);
    EXPECT_EQ(ai.aiState, 1);
    ASSERT_EQ(ai.aiHistory.size(), 2u);
    EXPECT_NE(ai.aiHistory[0].find(" plan: "), std::string::npos);
    EXPECT_EQ(ai.aiHistory[1].rfind("Attempted to move", 0), 0u);
}

TEST_F(EnemyAITest, FrozenUnitsAreSkippedAndTheHistoryKeepsTwentyOneLines)
{
    Pawn* frozen = Place("TestPlanner", {1, 1});
    frozen->SetFrozen(true);
    Pawn* unit = Place("TestPlanner", {4, 4});
    ai.BeginTurn(1);
    ai.Update();
    EXPECT_EQ(ai.aiUnit, nullptr);
    EXPECT_FALSE(frozen->bActive);
    ai.Update();
    EXPECT_EQ(ai.aiUnit, unit);

    Logged([&] {
        for (int i = 0; i < 40; ++i)
            ai.RunStep(i % 2);
    });
    EXPECT_EQ(ai.aiHistory.size(), 21u);
    EXPECT_EQ(ai.GetLinesLogged(), 41);
    std::string printed = Logged([&] { ai.PrintHistory(); });
    EXPECT_EQ(printed.rfind(ai.aiHistory[0], 0), 0u) << "oldest first";
}

// ---------------------------------------------------------------- script calls

TEST_F(EnemyAITest, APlanAsksTheScriptsOnlyForItsHooks)
{
    // A plan costs one target-area call per candidate and one score call per target; besides those
    // it reads the unit type's weapon choice as it begins and the weapon's second click once in the
    // pass, however many spaces it weighs.
    Pawn* unit = Place("TestPlanner", {3, 3});
    Plan(unit, 1);
    ResetWeaponScriptCalls();
    Plan(unit, 1);
    size_t targets = 0;
    for (const EnemyPlan& plan : ai.planner.plans)
        targets += unit->GetTargetArea(1, plan.move).size();
    int expected = static_cast<int>(ai.planner.plans.size() + targets) + 2;
    ResetWeaponScriptCalls();
    Plan(unit, 1);
    EXPECT_EQ(GetWeaponScriptCalls(), expected);

    // Within a planning pass the squad's passive that makes enemies hurt each other is found
    // without asking the scripts again: after the first, an enemy's effect costs its one effect hook.
    Pawn* mortar = Mech("MortarMech", {0, 7});
    mortar->PowerAllWeapons();
    GetCurrentSquad().AddPawn(mortar);
    ASSERT_TRUE(IsPassiveSkill("Passive_FriendlyFire"));
    Place("TestPlanner", {3, 4});
    std::shared_ptr<Skill> claw = unit->GetSkill(1);
    PlanningReads pass(g_ActiveLua);
    claw->CalculateEffect({3, 3}, {3, 4});
    ResetWeaponScriptCalls();
    for (int i = 0; i < 10; ++i)
        claw->CalculateEffect({3, 3}, i % 2 ? Point(3, 4) : Point(3, 2));
    EXPECT_EQ(GetWeaponScriptCalls(), 10);
    ASSERT_EQ(claw->GetEffect().q_effect.size(), 1u);
    EXPECT_EQ(claw->GetEffect().q_effect[0].iDamage, 2) << "the passive's bonus on the enemy hit";
}

TEST_F(EnemyAITest, PlannedMoveMarksTheRangeDuringThePlanAndMoveSteps)
{
    Mech("PunchMech", {3, 6});
    Place("TestPlanner", {3, 4});
    TargetScore({3, 6}, 8);
    auto marked = [&](const Point& p) { return board.GetSpace(p).markColors[0].g != COLOR_WHITE.g; };
    auto unmark = [&] {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                board.GetSpace(x, y).markColors[0] = COLOR_WHITE;
    };
    ai.BeginTurn(1);
    ai.Update();
    ASSERT_EQ(ai.aiState, 0);
    unmark();
    ai.MarkPlannedMove();
    EXPECT_TRUE(marked({3, 5}));
    EXPECT_TRUE(marked({3, 3}));
    EXPECT_FALSE(marked({3, 4})) << "the unit's own space is not in its range";
    EXPECT_FALSE(marked({5, 5}));
    ai.RunStep(2);
    unmark();
    ai.MarkPlannedMove();
    EXPECT_FALSE(marked({3, 3})) << "nothing is marked in the fire step";
}

// ---------------------------------------------------------------- save and load

TEST_F(EnemyAITest, SavedPlanResumesWithTheMoveStep)
{
    Mech("PunchMech", {3, 6});
    Pawn* unit = Place("TestPlanner", {3, 4});
    TargetScore({3, 6}, 8);
    ai.BeginTurn(1);
    ai.Update();
    ASSERT_EQ(ai.aiState, 0);
    LuaWriter w;
    w.BeginTable("player");
    ai.Save(w);
    w.EndTable();
    EXPECT_NE(w.text.find("[\"aiPawn\"] = " + std::to_string(unit->GetId())), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("[\"aiDelay\"] = 0.062500"), std::string::npos) << w.text;
    std::string saved = test_support::ExpectSaveLoadSaveTexts(
        g_ActiveLua, [&](LuaWriter& out) { ai.Save(out); },
        [&](const LuaTable& table, LuaWriter& out) {
            EnemyAI again{g_ActiveLua};
            again.aiBoard = &board;
            again.clockSeed = &PlannerClock;
            again.aiActive = true;
            again.Load(table);
            again.Save(out);
        });
    EXPECT_EQ(saved, "RoundTripRecord = {[\"aiState\"] = 0, [\"aiDelay\"] = 0.062500, [\"aiSeed\"] = " +
                         std::to_string(ai.aiSeed) + ", [\"aiPawn\"] = " + std::to_string(unit->GetId()) +
                         ", [\"aiDest\"] = Point(3,5), [\"aiTarget\"] = Point(3,6), }\n");

    // Loads the saved table (with one key swapped, when given) into a new planner.
    auto load = [&](EnemyAI& loaded, const std::string& replace) {
        std::string text = w.text;
        size_t at = text.find("[\"aiPawn\"]");
        if (!replace.empty())
            text.replace(at, text.find(',', at) + 1 - at, replace);
        EXPECT_TRUE(g_ActiveLua.RunDataString(text, "battle save")) << text;
        loaded.aiBoard = &board;
        loaded.clockSeed = &PlannerClock;
        loaded.aiActive = true;
        unit->SetSelected(false);
        return Logged([&] { loaded.Load(LuaTable("player")); });
    };

    // The saved unit resumes with its move step and plans no second time.
    EnemyAI resumed{g_ActiveLua};
    load(resumed, "");
    EXPECT_EQ(resumed.aiSeed, ai.aiSeed);
    EXPECT_EQ(resumed.aiUnit, unit);
    EXPECT_TRUE(unit->IsSelected());
    EXPECT_EQ(resumed.aiDest, Point(3, 5));
    EXPECT_EQ(resumed.aiTarget, Point(3, 6));
    for (int i = 0; i < 14 && resumed.aiState == 0; ++i)
        resumed.Update();
    EXPECT_EQ(resumed.aiState, 1) << "no second plan";
    EXPECT_EQ(resumed.GetLinesLogged(), 1);

    // A unit no longer on the board is reported, and the phase goes on with the next unit.
    EnemyAI gone{g_ActiveLua};
    std::string log = load(gone, "[\"aiPawn\"] = 999,");
    EXPECT_EQ(gone.aiSeed, ai.aiSeed);
    EXPECT_EQ(gone.aiUnit, nullptr);
    EXPECT_NE(log.find("the saved acting enemy 999 is not on the board"), std::string::npos) << log;
    gone.Update();
    EXPECT_EQ(gone.aiUnit, unit) << "the phase goes on with the next unit";
    // Missing keys take their defaults.
    ASSERT_TRUE(g_ActiveLua.RunDataString("player = {}", "battle save"));
    EnemyAI empty{g_ActiveLua};
    empty.aiBoard = &board;
    empty.Load(LuaTable("player"));
    EXPECT_EQ(empty.aiState, 0);
    EXPECT_EQ(empty.aiUnit, nullptr);
    EXPECT_EQ(empty.aiDest, Point(-1, -1));
}

// ---------------------------------------------------------------- the developer overlay

TEST_F(EnemyAITest, DebugAiTogglesAnOverlayThatChangesNothing)
{
    Mech("PunchMech", {3, 6});
    Pawn* unit = Place("TestPlanner", {3, 4});
    Pawn* webbed = Place("TestPlanner", {6, 2});
    webbed->OnWebbed(true);
    auto command = [&](const std::string& line) {
        Console::Reset();
        if (!Console::IsOpen())
            Console::Toggle();
        Console::OnTextInput(line.c_str());
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        ai.DrawDebug(unit);
        Console::Reset();
    };
    command("debugai");
    EXPECT_TRUE(ai.planner.debugDraw);
    EXPECT_EQ(ai.planner.unit, unit);
    EXPECT_FALSE(ai.planner.plans.empty()) << "the overlay plans the unit it is given";
    SeedRandom(55);
    ai.DrawDebug(webbed);
    EXPECT_EQ(GetRandomState(), 55u) << "the overlay leaves the generator as it was";
    EXPECT_TRUE(webbed->IsGrappled());
    EXPECT_EQ(ai.planner.candidates, PointList{Point(6, 2)});
    command("debugai");
    EXPECT_FALSE(ai.planner.debugDraw);
}

// ---------------------------------------------------------------- the sample content's plans

// The sample's own enemies on a fixed board laid like the orchard, with the squad's three mechs
// whose turn is over: what each plans, and what a whole phase of six decides, are pinned here so
// that a change meant only to make planning cheaper cannot quietly make enemies plan otherwise.
class SamplePlansTest : public UnitFixture {
protected:
    void SetUp() override
    {
        UnitFixture::SetUp();
        ResetGameEvents();
        test_support::LaySampleBattlefield(board);
        ai.aiBoard = &board;
        ai.clockSeed = &PlannerClock;
    }
    void TearDown() override
    {
        test_support::ClearSampleBattlefield(board);
        UnitFixture::TearDown();
    }
    Pawn* Enemy(const std::string& type, const Point& p) { return test_support::AddSampleEnemy(board, type, p); }

    Board board{g_ActiveLua};
    EnemyAI ai{g_ActiveLua};
};

// What the sample's scores once worked out in script, walking the effect's entries, the squad's units
// and the lines of a target area point by point; the board, the effect and the point list now answer
// each in one call, and must answer as these loops do.
const char* kScriptReferences = R"(
local function RefIsTeam(unit, loc, team)
	if team == TEAM_ENEMY then return unit:GetTeam() >= TEAM_ENEMY end
	if team == TEAM_PLAYER then return unit:GetTeam() == TEAM_PLAYER end
	return Board:IsPawnTeam(loc, team)
end
local function RefDamageScore(se, team)
	local score = 0
	local function count(list)
		for i = 1, list:size() do
			local d = list:index(i)
			if d.iDamage > 0 then
				local unit = Board:GetPawn(d.loc)
				if unit ~= nil then
					if not unit:IsDead() then
						if RefIsTeam(unit, d.loc, TEAM_PLAYER) then score = score + 5 end
						if RefIsTeam(unit, d.loc, team) then score = score - 3 end
					end
				elseif Board:IsBuilding(d.loc) then
					score = score + 4
				end
			end
		end
	end
	count(se.effect)
	count(se.q_effect)
	return score
end
local function RefDistanceToLiving(p, team)
	local nearest = INT_MAX
	local ids = Board:GetPawns(team)
	for i = 1, ids:size() do
		local id = ids:index(i)
		if Board:IsPawnAlive(id) then nearest = math.min(nearest, p:Manhattan(Board:GetPawnSpace(id))) end
	end
	return nearest
end
local function RefLines(origin, first, last, w, h)
	local out, dx, dy = {}, { 0, 1, 0, -1 }, { -1, 0, 1, 0 }
	for i = 1, 4 do
		local x, y, n = origin.x + dx[i] * first, origin.y + dy[i] * first, first
		while x >= 0 and y >= 0 and x < w and y < h and n <= last do
			out[#out + 1] = x .. "," .. y
			x, y, n = x + dx[i], y + dy[i], n + 1
		end
	end
	return table.concat(out, " ")
end
local function RefHazard(p)
	return Board:IsFire(p) or Board:IsAcid(p) or Board:IsDangerous(p) or Board:IsEnvironmentDanger(p) or
		Board:IsSpawning(p)
end
local function Listed(list)
	local out = {}
	for i = 1, list:size() do out[i] = list:index(i).x .. "," .. list:index(i).y end
	return table.concat(out, " ")
end

HelpersCompared = 0
function CountHelpersCompared() return HelpersCompared end
-- Every space of the board as a target, a unit's space and a line's origin; the first answer that
-- differs from its loop, "" when none does.
function CompareHelpersWithLoops()
	local wrong = ""
	local function check(what, native, reference)
		HelpersCompared = HelpersCompared + 1
		if native ~= reference and wrong == "" then
			wrong = what .. ": " .. tostring(native) .. " where the loop says " .. tostring(reference)
		end
	end
	for x = 0, 7 do
		for y = 0, 7 do
			local p = Point(x, y)
			local at = " at " .. x .. "," .. y
			check("hazard" .. at, Board:IsHazard(p), RefHazard(p))
			for _, team in ipairs({ TEAM_PLAYER, TEAM_ENEMY, TEAM_ANY }) do
				check("distance for team " .. team .. at, Board:GetDistanceToLiving(p, team), RefDistanceToLiving(p, team))
				for damage = 0, 2 do
					-- The hit itself, and a queued hit on the next space (off the board past the edge).
					local se = SkillEffect()
					se:AddDamage(SpaceDamage(p, damage))
					se:AddQueuedDamage(SpaceDamage(p + Point(1, 0), 1))
					check("score of " .. damage .. " for team " .. team .. at, se:GetDamageScore(Board, team, 5, -3, 4),
						RefDamageScore(se, team))
					check("score without a board" .. at, se:GetDamageScore(nil, team, 5, -3, 4), 0)
				end
			end
			for _, span in ipairs({ { 1, 1 }, { 1, 3 }, { 2, 16 }, { 0, 0 } }) do
				for _, size in ipairs({ { 8, 8 }, { 6, 5 } }) do
					local list = PointList()
					list:AddLines(p, span[1], span[2], size[1], size[2])
					check("lines " .. span[1] .. "-" .. span[2] .. " on " .. size[1] .. "x" .. size[2] .. at, Listed(list),
						RefLines(p, span[1], span[2], size[1], size[2]))
				end
			end
		end
	end
	return wrong
end
)";

TEST_F(SamplePlansTest, NativeScoreHelpersAnswerAsTheScriptLoops)
{
    // A wreck, a unit of each side, a building and each hazard share the board: each branch of the
    // loops is met.
    Enemy("Scuttler", {6, 6});
    Enemy("Spitter", {1, 2});
    Pawn* wreck = Enemy("Scuttler", {0, 4});
    wreck->SetHealth(0);
    Pawn* neutral = Enemy("Scuttler", {5, 0});
    neutral->SetNeutral(true);
    board.GetPawn(Point(3, 4))->SetHealth(0);
    // One space of each hazard.
    board.GetSpace(Point(0, 0)).SetFire(true);
    board.GetSpace(Point(7, 0)).SetAcid(true);
    board.SetDangerous(Point(0, 7));
    board.GetSpace(Point(7, 7)).sMarkImage = "combat/tile_icon/tile_lightning.png";
    board.GetSpace(Point(5, 5)).bEmerging = true;
    Run(kScriptReferences);
    EXPECT_EQ(g_ActiveLua.CallFunction<std::string>("CompareHelpersWithLoops"), "");
    int compared = 64 * (1 + 3 * (1 + 3 * 2) + 4 * 2);
    EXPECT_EQ(g_ActiveLua.CallFunction<int>("CountHelpersCompared"), compared) << "every space of every case";
}

// A script's own numbers reach the helpers as it wrote them: "to the edge" as math.huge, a step count
// past any board, NaN, and a fractional weight.
TEST_F(SamplePlansTest, NativeScoreHelpersTakeAScriptsOwnNumbers)
{
    Run(R"(
        function LineCount(first, last)
            local list = PointList()
            list:AddLines(Point(3, 3), first, last, 8, 8)
            return list:size()
        end
        function FractionalScore()
            local se = SkillEffect()
            local d = SpaceDamage(Point(3, 4), 2)
            se.effect:push_back(d)
            se.q_effect:push_back(d)
            return se:GetDamageScore(Board, TEAM_ENEMY, 2.5, 0, 0)
        end
    )");
    struct Case {
        const char* name;
        double first, last;
        int points;
    };
    // From (3, 3) on 8 x 8: up 3, right 4, down 4, left 3 spaces beyond the origin, 4 lines of it.
    const Case cases[] = {
        {"to the edge", 1, 100, 14},   {"math.huge", 1, HUGE_VAL, 14}, {"1e300", 1, 1e300, 14},
        {"from the origin", 0, 1e300, 18}, {"NaN last", 1, NAN, 0},   {"first past the board", 1e300, 1e300, 0},
        {"first behind the board", -1e300, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_ActiveLua.CallFunction<int>("LineCount", c.first, c.last), c.points) << c.name;
    // The unit on (3, 4) is the squad's: hit by the shot and by the queued shot, 2.5 each.
    ASSERT_NE(board.GetPawn(Point(3, 4)), nullptr);
    EXPECT_DOUBLE_EQ(g_ActiveLua.CallFunction<double>("FractionalScore"), 5.0);
}

TEST_F(SamplePlansTest, EachKindOfEnemyPlansAsBefore)
{
    struct Case {
        const char* type;
        Point at;
        int seed;
        const char* plan;
    };
    const Case cases[] = {
        {"Scuttler", {6, 3}, 4321, "plan: move = Point( 3, 3 )/3, action = Point( 3, 4 )/6"},
        {"Gnatwing", {6, 2}, 4321, "plan: move = Point( 1, 2 )/3, action = Point( 2, 2 )/5"},
        {"Spitter", {6, 4}, 4321, "plan: move = Point( 5, 4 )/1, action = Point( 3, 4 )/5"},
        {"Scuttler", {6, 3}, 77, "plan: move = Point( 3, 3 )/3, action = Point( 3, 2 )/6"},
        {"Gnatwing", {6, 2}, 77, "plan: move = Point( 4, 2 )/3, action = Point( 3, 2 )/6"},
        {"Spitter", {6, 4}, 77, "plan: move = Point( 5, 4 )/1, action = Point( 3, 4 )/5"},
    };
    for (const Case& c : cases) {
        Pawn* unit = Enemy(c.type, c.at);
        Pawn* other = Enemy("Scuttler", {6, 6});
        ai.BeginTurn(1);
        SeedRandom(static_cast<uint32_t>(c.seed));
        unit->ReadWeaponType();
        ai.CollectMoves(unit);
        ai.EvaluateAll(false);
        EXPECT_EQ(EnemyAI::PlanToString(ai.ChoosePlan()), c.plan) << c.type << " seed " << c.seed;
        board.RemovePawn(unit);
        board.RemovePawn(other);
    }
}

TEST_F(SamplePlansTest, APhaseOfSixEnemiesDecidesAsBefore)
{
    Enemy("Scuttler", {6, 1});
    Enemy("Scuttler", {7, 4});
    Enemy("Gnatwing", {5, 6});
    Enemy("Spitter", {7, 6});
    Enemy("Delver", {5, 5});
    Enemy("Skipper", {7, 2});
    ai.aiSeed = 99;
    ai.BeginTurn(1);
    ai.NextUnit();
    std::vector<std::string> decided;
    while (ai.aiUnit) {
        decided.push_back(ai.aiHistory.back());
        if (board.IsValid(ai.aiDest) && ai.aiUnit->GetSpace() != ai.aiDest)
            ai.aiUnit->SetSpace(ai.aiDest);
        ai.RunStep(2);
        ai.RunStep(3);
    }
    const std::vector<std::string> expected = {
        "Scuttler plan: move = Point( 4, 2 )/3, action = Point( 3, 2 )/6 from Point( 6, 1 ) \n",
        "Scuttler plan: move = Point( 5, 3 )/2, action = Point( 5, 2 )/1 from Point( 7, 4 ) \n",
        "Gnatwing plan: move = Point( 1, 5 )/3, action = Point( 2, 5 )/5 from Point( 5, 6 ) \n",
        "Spitter plan: move = Point( 5, 6 )/3, action = Point( 2, 6 )/4 from Point( 7, 6 ) \n",
        "Delver plan: move = Point( 3, 5 )/3, action = Point( 3, 4 )/6 from Point( 5, 5 ) \n",
        "Skipper plan: move = Point( 4, 3 )/3, action = Point( -1, -1 )/0 from Point( 7, 2 ) \n",
    };
    EXPECT_EQ(decided, expected);
}

}  // namespace
