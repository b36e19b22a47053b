// Rules between the units and their board on the test content: the board waits while a death
// effect is pending, loop spaces give a second go, a building tells of a kill next to it, a move's
// undo takes back what a teleporter pad changed, the action remembers a hurt unit, drowning needs a
// unit that is still there, the squad is flown in one mech at a time, and the preview helpers.
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/FrameTimer.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "game/board/PowerBar.h"
#include "game/hud/TipWindow.h"
#include "game/profile/ProfileTable.h"
#include "engine/core/Screen.h"
#include "game/battle/BattleEvents.h"
#include "game/board/Board.h"
#include "game/hud/GridFeedback.h"
#include "game/hud/PowerBarView.h"
#include "game/board/BoardSpace.h"
#include "game/board/SkillEffect.h"
#include "game/board/GameEvents.h"
#include "game/units/ActiveLua.h"
#include "game/units/PawnLimits.h"
#include "tests/game/units/ScriptedBoardFixture.h"
#include "TestPaths.h"

namespace {

// Tests build a position by hand, name the action in progress with Act where a rule asks for it,
// and then drive the board or the unit directly. A rule that reads the action context sees
// whatever Act set last.
class UnitBoardRulesTest : public unit_test::ScriptedBoardFixture {
public:
    void TearDown() override
    {
        // The context is set through free functions and not held by the fixture, so what Act left
        // behind would carry over into the next test.
        ResetActionContext();
        ScriptedBoardFixture::TearDown();
    }

    Pawn* PlaceMech(const Point& p)
    {
        Pawn* mech = Place("PunchMech", p, TEAM_PLAYER);
        mech->SetMech();
        return mech;
    }
    // Performs nothing: it records who acts, with what and where, so that a later Update or
    // ApplyDamage is judged as part of that action. The old context is dropped first, so marks
    // from an earlier action don't leak in. The actor must not be null, since its id, type and
    // team are read here.
    void Act(const Pawn* actor, const std::string& action, const Point& target)
    {
        ResetActionContext();
        SetActionContext(ActionContext(actor->GetId(), action, target.x, target.y, actor->GetType(), actor->GetTeam()));
    }
};

TEST_F(UnitBoardRulesTest, BoardWaitsWhileADeathEffectIsPending)
{
    Pawn* enemy = Place("Scuttler", Point(3, 3), TEAM_ENEMY);
    EXPECT_EQ(board.GetBusyState(), 0);
    // Dead, its death processed, its death effect still to play.
    enemy->SetHealth(0);
    // Set by hand so that the pending effect is the one thing holding the board up.
    enemy->deathEffectPending = true;
    EXPECT_TRUE(enemy->IsWaiting());
    EXPECT_EQ(board.GetBusyState(), 9);
    EXPECT_TRUE(board.IsBusy());
    // A busy unit still comes first.
    Pawn* other = Place("Scuttler", Point(5, 5), TEAM_ENEMY);
    other->busyFrames = 5;
    // The first enemy's effect is still pending, so 1 instead of 9 shows which reason wins when
    // both apply.
    EXPECT_EQ(board.GetBusyState(), 1);
    other->busyFrames = 0;
    // A step still queued on the board runs first: the death effect waits for it.
    board.AddDelay(0.5f);
    // Fixes the global frame step, so the four updates below don't depend on a value left by an
    // earlier test.
    g_fFrameDelta = 1.0f;
    for (int frame = 0; frame < 4; ++frame) {
        board.Update();
        EXPECT_TRUE(enemy->IsWaiting()) << "frame " << frame;
    }
    Settle();
    EXPECT_FALSE(enemy->IsWaiting());
    EXPECT_EQ(board.GetBusyState(), 0);
}

TEST_F(UnitBoardRulesTest, LoopSpaceGivesAMechASecondGoAndRepeatsAnEnemysLastAction)
{
    Pawn* mech = PlaceMech(Point(2, 2));
    board.GetSpace(2, 2).iLooper = 1;
    // Spent beforehand, so that being active after the update can come from nothing but the loop
    // space.
    mech->bActive = false;
    Act(mech, "Move", Point(2, 2));
    board.Update();
    EXPECT_TRUE(mech->bActive);
    EXPECT_TRUE(mech->bBonusShot) << "the bonus action is a second shot";
    EXPECT_TRUE(mech->bMoved) << "and not a second move";
    // The loop is used up by the mech it served: the counter goes from 1 to 0.
    EXPECT_EQ(board.GetSpace(2, 2).iLooper, 0);

    // An enemy that moved onto a loop space repeats its last action, moved along with it.
    Pawn* enemy = Place("Scuttler", Point(5, 5), TEAM_ENEMY);
    // The last action went from (5,4) to (5,3). The unit now stands on (5,5), a displacement of
    // (0,1), so the repeated action must aim at (5,3) + (0,1) = (5,4).
    enemy->originHistory = Point(5, 4);
    enemy->targetHistory = Point(5, 3);
    board.GetSpace(5, 5).iLooper = 1;
    Act(enemy, "Move", Point(5, 5));
    board.Update();
    EXPECT_EQ(board.GetSpace(5, 5).iLooper, 0);
    EXPECT_EQ(enemy->targetHistory, Point(5, 4)) << "the old target shifted by the unit's displacement";
}

TEST_F(UnitBoardRulesTest, BuildingNextToAKilledEnemyTellsOfIt)
{
    board.GetSpace(4, 3).SetTerrain(TERRAIN_BUILDING);
    // The terrain was changed directly on the space, so the board has to count its buildings again
    // to know of this one.
    board.RecountBuildings();
    Pawn* mech = PlaceMech(Point(1, 1));
    Pawn* enemy = Place("Scuttler", Point(4, 4), TEAM_ENEMY);
    // Makes the mech the author of the damage that follows, so the kill happens during a player
    // action.
    Act(mech, "Prime_Ramfist", enemy->GetSpace());
    enemy->ApplyDamage(SpaceDamage(enemy->GetSpace(), 10), 0);
    Settle();
    EXPECT_TRUE(enemy->IsDead());
    // The running pop text is the building's remark; (4,3) is directly beside the victim's space
    // (4,4).
    EXPECT_TRUE(board.GetSpace(4, 3).look.popTextTracker.IsRunning());
}

TEST_F(UnitBoardRulesTest, UndoTakesBackWhatTheTeleporterPadChanged)
{
    Pawn* mech = PlaceMech(Point(1, 1));
    board.AddTeleport(Point(3, 3), Point(6, 6));
    mech->SetActive(true);
    // Called with the destination while the mech still stands on (1,1) and neither pad burns. It
    // has to come before SetSpace, because the undo below must lead back to that position and to
    // fire 0 on both pads.
    mech->SetUndoPoint(Point(3, 3));
    // The move lands on the pad and something burns there afterwards.
    mech->SetSpace(Point(3, 3));
    board.GetSpace(3, 3).state.fire = 1;
    // The mech never stood on this pad in the test, so its fire shows that the undo reaches beyond
    // the space moved to.
    board.GetSpace(6, 6).state.fire = 1;
    mech->UndoMove();
    EXPECT_EQ(mech->GetSpace(), Point(1, 1));
    EXPECT_EQ(board.GetSpace(3, 3).state.fire, 0);
    EXPECT_EQ(board.GetSpace(6, 6).state.fire, 0) << "the partner pad is restored too";
}

TEST_F(UnitBoardRulesTest, ActionRemembersThatItHurtALivingUnit)
{
    Pawn* mech = PlaceMech(Point(1, 1));
    Pawn* enemy = Place("Scuttler", Point(4, 4), TEAM_ENEMY);
    struct Case {
        int damage;
        // Zero damage is a hit that hurts nobody and must leave no mark; one point is enough to
        // set it.
        bool marked;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        // Renewed for each case, so the mark checked below belongs to this hit alone.
        Act(mech, "Prime_Ramfist", enemy->GetSpace());
        enemy->ApplyDamage(SpaceDamage(enemy->GetSpace(), c.damage), 0);
        // Whatever its name says, the flag is set here by a hurt unit: the test places no
        // building.
        EXPECT_EQ(GetActionContext().damagedBuilding, c.marked) << c.damage;
    }
}

TEST_F(UnitBoardRulesTest, OnlyAUnitStillThereSinksInWater)
{
    struct Case {
        bool dead;
        bool sinks;
    } cases[] = {{false, true}, {true, false}};
    int x = 1;
    for (const Case& c : cases) {
        // Each case gets its own space, (1,2) and then (2,2), so the splash of the living unit
        // can't be mistaken for one of the dead unit.
        Point p(x++, 2);
        board.GetSpace(p).SetTerrain(TERRAIN_WATER);
        Pawn* unit = Place("Scuttler", p, TEAM_ENEMY);
        if (c.dead) {
            unit->SetHealth(0);
            // With all three flags cleared, a deathPending found after EnterSpace can only have
            // been set by the drowning rule.
            unit->deathPending = unit->deathEffectPending = unit->deathEffectsQueued = false;
            // Its death animation and experience marker play out first.
            for (int frame = 0; frame < 2000 && !unit->IsDeathDone(); ++frame)
                unit->Update();
            // The loop above gives up after 2000 frames instead of hanging, so reaching its end
            // doesn't prove that the death is done.
            ASSERT_TRUE(unit->IsDeathDone());
        }
        board.EnterSpace(p.x, p.y);
        EXPECT_EQ(IsAnimationRunning(board.GetSpace(p).look.animSplash), c.sinks) << c.dead;
        // Drowning marks the living unit for death; the dead one must not be sent through its
        // death a second time.
        EXPECT_EQ(unit->deathPending, c.sinks) << c.dead;
    }
}

TEST_F(UnitBoardRulesTest, SquadFlownInLandsOneMechAtATime)
{
    std::vector<Pawn*> mechs = {PlaceMech(Point(1, 1)), PlaceMech(Point(2, 1)), PlaceMech(Point(3, 1))};
    board.StartMechLeave();
    // All three are marked as leaving at once, before any has landed; the landings come while the
    // board settles.
    for (Pawn* mech : mechs)
        EXPECT_TRUE(mech->bLeaving);
    Settle();
    for (Pawn* mech : mechs) {
        EXPECT_FALSE(mech->bLeaving);
        // Exactly one landing each: 0 would mean a mech was skipped, 2 that it was brought in
        // twice.
        EXPECT_EQ(mech->spawnAnimations, 1);
    }
    // Cancelled on the way: nobody stays hidden.
    board.StartMechLeave();
    // Cancelled without settling first, so the mechs are still marked as leaving and the cancel
    // itself has to clear that.
    board.CancelEffects();
    for (Pawn* mech : mechs)
        EXPECT_FALSE(mech->bLeaving);
}

TEST_F(UnitBoardRulesTest, PreviewHelpersFindMovesInBothListsAndPreviewTheUnitThere)
{
    SkillEffect effect;
    SpaceDamage hit(Point(2, 2), 1);
    SpaceDamage walk(Point(2, 4), 0);
    walk.movePath = {Point(2, 2), Point(2, 3), Point(2, 4)};
    SpaceDamage lunge(Point(2, 3), 1);
    lunge.movePath = {Point(2, 2), Point(2, 3)};
    // A path alone doesn't make a movement. The lunge has one too, but its melee type keeps it
    // out, which leaves the walk as the single movement of the list.
    lunge.iMoveType = MOVE_MELEE;
    effect.effect = {hit, walk, lunge};
    // The walk comes first here and second in the other list, so it must be found by its content
    // and not by its place.
    effect.q_effect = {walk, hit};
    ASSERT_EQ(effect.GetMovements().size(), 1u);
    EXPECT_EQ(effect.GetMovements()[0].loc, Point(2, 4));
    ASSERT_EQ(effect.GetQueuedMovements().size(), 1u);
    EXPECT_EQ(effect.GetQueuedMovements()[0].loc, Point(2, 4));

    Pawn* enemy = Place("Scuttler", Point(2, 2), TEAM_ENEMY);
    // The spaces are valid but empty, so the call must add nothing, not an entry without a unit.
    board.AddMovePreview(Point(5, 5), Point(6, 6));
    EXPECT_TRUE(board.previewMoves.empty()) << "no unit there";
    board.AddMovePreview(Point(2, 2), Point(2, 4));
    ASSERT_EQ(board.previewMoves.size(), 1u);
    EXPECT_EQ(board.previewMoves[0].pawn, enemy);
    EXPECT_EQ(board.previewMoves[0].to, Point(2, 4));
}

}  // namespace

// ---------------------------------------------------------------- tutorials the rules show

namespace {

// An id with a row in the English tables of the sample content.
bool SampleTextExists(const std::string& id)
{
    // Reads the files on disk, not the text tables in memory, and doesn't descend into subfolders.
    // A missing folder throws, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(test_paths::kContentDir) + "/scripts/localization")) {
        if (entry.path().extension() != ".csv")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(id + ",", 0) == 0)
                return true;
    }
    return false;
}

// Stands in for the screen: it keeps the ids in the order shown and drops the position. HasOpenTip
// answers false, so a tip already shown doesn't count as still open.
class RecordingTipHost : public TipHost {
public:
    void AddTutorialTip(const std::string& id, const Point&) override { shown.push_back(id); }
    bool HasOpenTip() const override { return false; }
    std::vector<std::string> shown;
};

// Gives each test a new profile with its tutorials unseen and a host that records them. Tests that
// compare what is shown first and later depend on this clean start.
class RuleTutorialsTest : public UnitBoardRulesTest {
public:
    void SetUp() override
    {
        UnitBoardRulesTest::SetUp();
        ResetSaveThread();
        GetSaveGameCache().Reset();
        InitSaveGameCache();
        ResetProfiles();
        // A failed assertion leaves SetUp here, so front() below isn't called on an empty list.
        ASSERT_TRUE(CreateProfile("Learner", true));
        SetCurrentProfile(GetProfileIds().front());
        SetTipHost(&host);
    }
    void TearDown() override
    {
        // The host is a member and dies with the fixture, so it is unregistered before anything
        // else is taken down.
        SetTipHost(nullptr);
        // Lets saving in progress finish before the profiles are reset.
        WaitForSaveThread();
        ResetProfiles();
        ResetSaveThread();
        UnitBoardRulesTest::TearDown();
    }
    bool Shown(const std::string& id) const
    {
        return std::find(host.shown.begin(), host.shown.end(), id) != host.shown.end();
    }
    RecordingTipHost host;
};

TEST_F(RuleTutorialsTest, UnitAndSpaceStatesTeachOnce)
{
    // Each cause is run twice, so it must be able to bring about its situation again on the same
    // board.
    struct Case {
        const char* id;
        std::function<void()> cause;
    };
    // The ground and building lessons each take a fresh space; the buildings ask their own grid.
    PowerBar resisting(7), yielding(7);
    resisting.baseDefense = 100;
    yielding.baseDefense = 0;
    PowerBar* const keptGrid = board.GetGrid();
    // Shared by four cases that run twice each, so x goes from 0 to 7: buildings on (0,6) to
    // (3,6), broken ground on (4,7) and (5,7), forest on (6,3) and (7,3). Another case using the
    // counter would start at x = 8.
    int fresh = 0;
    auto hitBuilding = [&](PowerBar& grid) {
        Point p(fresh++, 6);
        BoardSpace& s = board.GetSpace(p);
        s.SetTerrain(TERRAIN_BUILDING);
        s.bPopulated = true;
        s.health = ValueBar(2, 2);
        board.SetGrid(&grid);
        board.DamageSpace(SpaceDamage(p, 1));
        // The grids are locals of this test, so the board gets its own back at once and isn't left
        // pointing at one that is gone.
        board.SetGrid(keptGrid);
    };
    std::vector<Case> cases = {
        {"Tutorial_Spawning", [&] {
             board.spawnMarkers.push_back(Point(2, 5));
             board.ProcessEffects();
         }},
        {"Tutorial_Pod", [&] {
             board.podSpace = Point(0, 5);
             board.AddPod(0, 5);
         }},
        {"Tutorial_Cracked", [&] {
             board.GetSpace(5, 0).SetCracked(true);
             board.GetSpace(5, 0).Update();
         }},
        {"Tutorial_Shield", [&] {
             board.GetSpace(6, 0).SetTerrain(TERRAIN_BUILDING);
             board.GetSpace(6, 0).AddShield();
             board.GetSpace(6, 0).Update();
         }},
        {"Tutorial_Fire", [&] { PlaceMech(Point(0, 0))->SetFire(true); }},
        {"Tutorial_Acid", [&] { Place("Scuttler", Point(1, 0), TEAM_ENEMY)->SetAcid(true); }},
        {"Tutorial_Frozen", [&] {
             Pawn* u = Place("Scuttler", Point(2, 0), TEAM_ENEMY);
             u->SetFrozen(true);
             u->Update();
         }},
        {"Tutorial_DamagedMech", [&] {
             Pawn* m = PlaceMech(Point(3, 0));
             m->ApplyDamage(SpaceDamage(m->GetSpace(), 1), 0);
         }},
        {"Tutorial_Water", [&] {
             board.GetSpace(4, 0).SetTerrain(TERRAIN_WATER);
             PlaceMech(Point(4, 0))->Update();
         }},
        {"Tutorial_Drowning", [&] {
             board.GetSpace(7, 0).SetTerrain(TERRAIN_WATER);
             Place("Scuttler", Point(7, 0), TEAM_ENEMY);
             board.EnterSpace(7, 0);
         }},
        {"Tutorial_DeadPilot", [&] {
             Pawn* m = PlaceMech(Point(4, 5));
             m->ApplyDamage(SpaceDamage(m->GetSpace(), 10), 0);
             m->Update();
         }},
        // Last: a breaking floor or ground keeps the board busy for a moment.
        {"Tutorial_GridDefense", [&] { hitBuilding(resisting); }},
        {"Tutorial_BuildingDamage", [&] { hitBuilding(yielding); }},
        {"Tutorial_Shattered", [&] {
             Point p(fresh++, 7);
             board.GetSpace(p).SetCracked(true);
             board.DamageSpace(SpaceDamage(p, 1));
             // Inside a lambda the assertion returns from the lambda alone; the failure is
             // recorded and the loop over the cases goes on.
             ASSERT_EQ(board.GetTerrain(p), TERRAIN_HOLE);
         }},
        {"Tutorial_Forest", [&] {
             Point p(fresh++, 3);
             board.GetSpace(p).SetTerrain(TERRAIN_FOREST);
             board.DamageSpace(SpaceDamage(p, 1));
             ASSERT_EQ(board.GetSpace(p).state.fire, 2);
         }},
    };
    // The first run must show the tutorial and mark it seen, the second must stay silent. A cause
    // may show other tutorials as well, so Shown looks for one id. A new case must not teach the
    // lesson of a later one, or that later case fails on its first run.
    for (const Case& c : cases) {
        host.shown.clear();
        c.cause();
        EXPECT_TRUE(Shown(c.id)) << c.id;
        EXPECT_TRUE(IsTutorialSeen(c.id)) << c.id;
        host.shown.clear();
        c.cause();
        EXPECT_FALSE(Shown(c.id)) << c.id << " again";
    }
}

TEST_F(RuleTutorialsTest, GridOverpowerTeachesBeforeItAlerts)
{
    PowerBar grid(7);
    // Not used by name again, but it stays alive to the end of the test and so is present for each
    // power change.
    GridFeedback heard(grid);
    PowerBarView bar(g_ActiveLua, &grid);
    bar.Step();
    grid.ChangePower(1, false);
    EXPECT_TRUE(Shown("Tutorial_Overpower"));
    EXPECT_NE(bar.look.alert.GetId(), "Alert_Overflow") << "the first time teaches instead";
    // The lesson has been seen by now, so the same change of one point raises the alert.
    grid.ChangePower(1, false);
    EXPECT_EQ(bar.look.alert.GetId(), "Alert_Overflow");
    // Unlike the first overpower, reaching the full one shows its lesson and raises its alert in
    // the same change.
    grid.ChangePower(30, false);
    EXPECT_TRUE(Shown("Tutorial_FullOverpower"));
    EXPECT_EQ(bar.look.alert.GetId(), "Alert_FullOverflow");
}

TEST_F(RuleTutorialsTest, TutorialWithNowhereToShowOrInAPreviewStaysUnseen)
{
    SetTipHost(nullptr);
    // Without a host the lesson must not be used up: marking it seen here would lose it for the
    // player.
    ShowTutorial("Tutorial_Armor", Point(1, 1), false);
    EXPECT_FALSE(IsTutorialSeen("Tutorial_Armor")) << "kept for a screen that can show it";
    SetTipHost(&host);
    {
        // Silences the board until the closing brace, so the report made within this block must
        // neither show nor mark the tutorial.
        SilencedBoard preview(&board);
        board.Report(TutorialReport("Tutorial_Armor", Point(1, 1)));
    }
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(IsTutorialSeen("Tutorial_Armor"));
    ShowTutorial("Tutorial_Armor", Point(1, 1), false);
    // Comparing the whole list proves that it was shown exactly once, after both earlier attempts
    // came to nothing.
    EXPECT_EQ(host.shown, std::vector<std::string>{"Tutorial_Armor"});
}

// The tile box names a building by its state and by the tile set it stands in (a populated one on
// the volcanic sets is a pylon): the sample has the texts of every name.
TEST_F(RuleTutorialsTest, SampleTextsDescribeEveryBuildingTheTileBoxNames)
{
    // Each key needs two rows, for example Tile_pylon_Title and Tile_pylon_Text.
    for (const char* key : {"powered", "pylon", "evacuated", "frozen_powered"}) {
        EXPECT_TRUE(SampleTextExists(std::string("Tile_") + key + "_Title")) << key;
        EXPECT_TRUE(SampleTextExists(std::string("Tile_") + key + "_Text")) << key;
    }
}

TEST_F(RuleTutorialsTest, SampleTextsExplainEveryTutorialTheRulesShow)
{
    // Kept by hand and longer than the list of causes tested above; a tutorial missing here goes
    // unchecked for its title and text.
    for (const char* id :
         {"Tutorial_Spawning", "Tutorial_Shield", "Tutorial_Cracked", "Tutorial_Drowning", "Tutorial_Shattered",
          "Tutorial_GridDefense", "Tutorial_BuildingDamage", "Tutorial_Forest", "Tutorial_Pod",
          "Tutorial_PodDestroyed", "Tutorial_Overpower", "Tutorial_FullOverpower", "Tutorial_CombatPush",
          "Tutorial_TwoClick", "Tutorial_TouchAgain", "Tutorial_Water", "Tutorial_WaterUndo", "Tutorial_Frozen",
          "Tutorial_Frozen_Mech", "Tutorial_Armor", "Tutorial_DamagedMech", "Tutorial_DeadPilot",
          "Tutorial_PushDamage", "Tutorial_PushDeath", "Tutorial_Fire", "Tutorial_Acid", "Tutorial_Webbed"}) {
        EXPECT_TRUE(SampleTextExists(std::string(id) + "_Title")) << id;
        EXPECT_TRUE(SampleTextExists(std::string(id) + "_Text")) << id;
    }
}

}  // namespace

// A unit that comes down from a leap lets go of the neighbours it held, also when it leapt up and
// landed where it stood.
TEST_F(UnitBoardRulesTest, ALeapingHolderLetsGoWhenItLands)
{
    Pawn* mech = PlaceMech(Point(2, 1));
    Pawn* holder = Place("Scuttler", Point(2, 2), TEAM_ENEMY);
    // Up is towards smaller y, so the holder on (2,2) takes hold of the mech on (2,1).
    board.GetSpace(2, 2).Hold(DIR_UP, false);
    ASSERT_TRUE(mech->bWebbed);
    // Start and end are the same space, so the release can't come from a change of position and
    // must come from the landing.
    holder->LeapTo(Point(2, 2), Point(2, 2));
    // Makes sure there is a flight to land from; without it the checks after Settle would say
    // nothing about landing.
    ASSERT_TRUE(holder->flightAnim.IsActive());
    Settle();
    EXPECT_FALSE(holder->flightAnim.IsActive());
    EXPECT_FALSE(mech->bWebbed);
    // Both sides of the hold must go: the directions on the holder's space and the count on the
    // held one.
    EXPECT_TRUE(board.GetSpace(2, 2).holdDirs.empty());
    EXPECT_EQ(board.GetSpace(2, 1).iGrappled, 0);
}

// A unit that teleports vanishes from its space: a web on it breaks, and a unit that held its
// neighbours lets go, instead of the hold following it or staying on a space nobody is on.
TEST_F(UnitBoardRulesTest, ATeleportLeavesWebsAndHoldsBehind)
{
    Pawn* mech = PlaceMech(Point(2, 1));
    Pawn* holder = Place("Scuttler", Point(2, 2), TEAM_ENEMY);
    Pawn* other = PlaceMech(Point(3, 2));
    // Refers to the space and not the mech, so it still tells of (2,1) after the mech has gone.
    BoardSpace& held = board.GetSpace(2, 1);
    board.GetSpace(2, 2).Hold(DIR_UP, false);
    // A second hold, on (3,2) to the right, shows whether breaking one leaves the other alone.
    board.GetSpace(2, 2).Hold(DIR_RIGHT, false);
    ASSERT_TRUE(mech->bWebbed);
    ASSERT_TRUE(other->bWebbed);

    mech->TeleportTo(Point(6, 6));
    Settle();
    EXPECT_EQ(mech->GetSpace(), Point(6, 6));
    EXPECT_FALSE(mech->bWebbed) << "the web stays behind";
    EXPECT_EQ(held.iGrappled, 0);
    EXPECT_TRUE(other->bWebbed) << "the holder still holds the unit that stayed";

    // Now the holder itself goes: its remaining hold must end, and the space it left must keep no
    // directions.
    holder->TeleportTo(Point(5, 0));
    Settle();
    EXPECT_EQ(holder->GetSpace(), Point(5, 0));
    EXPECT_FALSE(other->bWebbed);
    EXPECT_TRUE(board.GetSpace(2, 2).holdDirs.empty());
}
