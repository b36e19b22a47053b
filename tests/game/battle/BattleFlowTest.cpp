// The battle's flow around its phases on the test content: the mech being deployed follows the
// cursor and shows swaps and its landing blast, the squad is flown in after the confirmation, the
// controller's held buttons, the tutorial battle's refresh, the slideshows, the board's drawing
// when the battle is left, and the mission's start and end bookkeeping.
#include <cstring>
#include <memory>

#include <SDL.h>

#include "Utilities/DrawRecorder.h"
#include "support/HeadlessResources.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/SaveGameCache.h"
#include "engine/core/SaveThread.h"
#include "game/profile/ProfileTable.h"
#include "engine/ui/Gamepad.h"
#include "game/battle/BattleTestSupport.h"
#include "game/board/BoardSpace.h"
#include "game/campaign/Game.h"
#include "game/profile/Profile.h"
#include "game/units/Pilot.h"

namespace {

class BattleFlowTest : public battle_test::BattleFixture {
protected:
    BattleFlowTest() : BattleFixture(unit_test::Content::Test) {}

    void SetUp() override
    {
        BattleFixture::SetUp();
        ResetInputMode();
        ResetGamepadState();
        app.SetGame(std::make_unique<Game>());
    }
    void TearDown() override
    {
        StopDrawRecording();
        app.GetGame()->boardScreen = nullptr;
        app.SetGame(nullptr);
        ResetInputMode();
        ResetGamepadState();
        BattleFixture::TearDown();
    }

    BoardPlayer& Begin(const std::string& mission)
    {
        BoardPlayer& b = NewBattle(mission);
        app.GetGame()->boardScreen = &b;
        return b;
    }
    // The battle in deployment with no banner left and nothing placed.
    BoardPlayer& Deploying(const std::string& mission = "Mission_Purge")
    {
        BoardPlayer& b = Begin(mission);
        EXPECT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        Frame(b);
        return b;
    }
    // The board cursor on a space, then one frame (the preview of the frame before is applied
    // by the board's own step of the next frame, so two frames show it on the spaces).
    void CursorTo(BoardPlayer& b, const Point& p)
    {
        b.hover = p;
        b.board->cursorSpace = p;
        Frame(b);
        b.board->cursorSpace = p;
        Frame(b);
    }
    static bool Contains(const std::vector<Point>& list, const Point& p)
    {
        return std::find(list.begin(), list.end(), p) != list.end();
    }
    // A valid space that is neither in the zone nor holds a unit.
    static Point OutsideZone(BoardPlayer& b)
    {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                Point p(x, y);
                if (!Contains(b.deployZone, p) && !b.board->IsPawnSpace(p) && !b.board->IsBuilding(p))
                    return p;
            }
        return Point(-1, -1);
    }
    void Send(SDL_Event ev) { app.OnEvent(&ev); }
    void PadButton(Uint32 type, Uint8 button)
    {
        SDL_Event ev;
        std::memset(&ev, 0, sizeof(ev));
        ev.type = type;
        ev.cbutton.button = button;
        Send(ev);
    }

    CApp app;
};

// ---------------------------------------------------------------- deployment

TEST_F(BattleFlowTest, MechBeingDeployedFollowsTheCursor)
{
    BoardPlayer& b = Deploying();
    ASSERT_GE(b.deployZone.size(), 3u);
    Pawn* first = b.board->GetPawn(0);
    ASSERT_EQ(b.iDeployStep, 0);

    // Inside the zone: the mech is shown on the cursor's space, not yet placed.
    Point inside = b.deployZone[0];
    CursorTo(b, inside);
    EXPECT_EQ(b.board->GetSpace(inside).previewPawn, first);
    EXPECT_EQ(first->deployState, 1);
    EXPECT_FALSE(b.board->IsValid(first->GetSpace())) << "following is not landing";

    // Outside the zone on an empty space: shown there too, marked as not placeable.
    Point outside = OutsideZone(b);
    ASSERT_TRUE(b.board->IsValid(outside));
    CursorTo(b, outside);
    EXPECT_EQ(b.board->GetSpace(outside).previewPawn, first);
    EXPECT_EQ(first->deployState, 3);
}

// The mech that follows the cursor stands straight over its space's arrow, not beside it.
TEST_F(BattleFlowTest, TheMechBeingDeployedStandsOverItsSpacesArrow)
{
    struct Release {
        ~Release() { ResourceControl::Reset(); }
    } release;
    unsigned int nextTexture = 0;
    ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
    BoardPlayer& b = Deploying();
    ASSERT_FALSE(b.deployZone.empty());
    Pawn* first = b.board->GetPawn(0);
    CursorTo(b, b.deployZone[0]);
    ASSERT_EQ(first->deployState, 1);
    DrawRecorder rec;
    {
        ScopedDrawRecording recording(rec);
        first->RenderOverlay(false, 0, 0);
    }
    const DrawCall* arrow = rec.Find("combat/deployment_arrow.png");
    ASSERT_NE(arrow, nullptr);
    const DrawCall* sprite = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_IMAGE && c.image.rfind("units/", 0) == 0 && !sprite)
            sprite = &c;
    ASSERT_NE(sprite, nullptr) << "the mech is drawn";
    EXPECT_NEAR((sprite->sx + sprite->ex) / 2.0f, (arrow->sx + arrow->ex) / 2.0f, 3.0f)
        << "the mech stands beside its arrow";
    EXPECT_LT(sprite->sy, arrow->sy) << "the mech hovers above the arrow";
}

TEST_F(BattleFlowTest, PickedUpMechShowsTheSwapWithTheMechUnderTheCursor)
{
    BoardPlayer& b = Deploying();
    ASSERT_GE(b.deployZone.size(), 3u);
    Pawn* a = b.board->GetPawn(0);
    Pawn* c = b.board->GetPawn(1);
    a->SetSpace(b.deployZone[0]);
    c->SetSpace(b.deployZone[1]);
    Frame(b);
    b.hoverPawn = a;
    b.SelectHoveredUnit();
    ASSERT_EQ(b.selectedPawn, a);

    CursorTo(b, b.deployZone[1]);
    EXPECT_EQ(b.iDeployStep, 0);
    EXPECT_EQ(a->deployState, 4);
    EXPECT_EQ(c->deployState, 4);
    EXPECT_EQ(b.board->GetSpace(b.deployZone[1]).previewPawn, a);
    EXPECT_EQ(b.board->GetSpace(b.deployZone[0]).previewPawn, c);
    // Only shown: both still stand where they were.
    EXPECT_EQ(a->GetSpace(), b.deployZone[0]);
    EXPECT_EQ(c->GetSpace(), b.deployZone[1]);
}

// Picking a mech in play names its pilot over it for a second; picking one while the squad is
// placed, or picking an enemy, names nobody.
TEST_F(BattleFlowTest, APickedMechNamesItsPilotOutsideDeployment)
{
    BoardPlayer& b = Deploying();
    Pawn* mech = b.board->GetPawn(0);
    mech->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"));
    b.hoverPawn = mech;
    b.SelectHoveredUnit();
    ASSERT_EQ(b.selectedPawn, mech);
    EXPECT_FALSE(mech->look.alert.IsShowing()) << "deployment";

    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    b.DeselectPawn();
    b.hoverPawn = mech;
    b.SelectHoveredUnit();
    ASSERT_EQ(b.selectedPawn, mech);
    ASSERT_TRUE(mech->look.alert.IsShowing());
    EXPECT_EQ(mech->look.alert.GetId(), mech->GetPilotName(2));
    EXPECT_FALSE(mech->GetPilotName(2).empty());
    EXPECT_FLOAT_EQ(mech->look.alert.duration, 1.0f);

    Pawn* enemy = nullptr;
    for (Pawn* p : b.board->pawns)
        if (p->GetTeam() == TEAM_ENEMY && !p->IsDead() && !enemy)
            enemy = p;
    ASSERT_NE(enemy, nullptr);
    b.hoverPawn = enemy;
    b.SelectHoveredUnit();
    ASSERT_EQ(b.selectedPawn, enemy);
    EXPECT_FALSE(enemy->look.alert.IsShowing());
}

// The battle's frame steps the look of every unit on its board once: the idle hover moves on by
// exactly one frame, neither standing still nor running at twice the pace.
TEST_F(BattleFlowTest, EveryUnitsLookStepsOnceABattleFrame)
{
    BoardPlayer& b = Deploying();
    ASSERT_FALSE(b.board->pawns.empty());
    std::vector<float> expected;
    for (Pawn* unit : b.board->pawns) {
        AnimTracker once = unit->look.idleTracker;
        once.Advance(g_fFrameDelta);
        expected.push_back(once.GetTime());
    }
    Frame(b);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(b.board->pawns[i]->look.idleTracker.GetTime(), expected[i]) << b.board->pawns[i]->GetType();
}

TEST_F(BattleFlowTest, DropAnywhereMechPreviewsItsLandingBlast)
{
    BoardPlayer& b = Deploying();
    Pawn* dropper = b.board->GetPawn(0);
    dropper->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Dropper"));
    ASSERT_TRUE(dropper->IsAbility("Deploy_Anywhere"));
    size_t plainZone = b.deployZone.size();
    b.RefreshDeployZone();
    EXPECT_GT(b.deployZone.size(), plainZone) << "the zone is every placeable space";

    // A landing space with a building, a mech of the squad and open ground around it.
    Point at(-1, -1);
    for (const Point& p : b.deployZone) {
        bool building = false, open = false;
        for (const Point& d : DIR_VECTORS) {
            Point n = p + d;
            building = building || b.board->IsBuilding(n);
            open = open || (b.board->IsValid(n) && !b.board->IsBuilding(n) && !b.board->IsPawnSpace(n));
        }
        if (building && open) {
            at = p;
            break;
        }
    }
    ASSERT_TRUE(b.board->IsValid(at));
    Point friendSpace(-1, -1);
    for (const Point& d : DIR_VECTORS)
        if (b.board->IsValid(at + d) && !b.board->IsBuilding(at + d) && !b.board->IsPawnSpace(at + d))
            friendSpace = at + d;
    b.board->GetPawn(1)->SetSpace(friendSpace);

    CursorTo(b, at);
    UpdateGameEvents();
    EXPECT_GT(GetGameEventCount(EVENT_DEPLOYMENT_CHANGED), 0);
    for (const Point& d : DIR_VECTORS) {
        Point n = at + d;
        if (!b.board->IsValid(n))
            continue;
        bool spared = b.board->IsBuilding(n) || n == friendSpace;
        EXPECT_EQ(b.board->GetSpace(n).GetMarkedDamage().iDamage, spared ? 0 : 1) << n.GetString();
    }

    // A mech without the ability previews nothing.
    Pawn* plain = b.board->GetPawn(2);
    b.hoverPawn = plain;
    plain->SetSpace(b.deployZone.back());
    dropper->SetSpace(Point(-1, -1));
    dropper->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_Soldier"));
    b.RefreshDeployZone();
    CursorTo(b, at);
    for (const Point& d : DIR_VECTORS) {
        if (b.board->IsValid(at + d)) {
            EXPECT_EQ(b.board->GetSpace(at + d).GetMarkedDamage().iDamage, 0) << (at + d).GetString();
        }
    }
}

TEST_F(BattleFlowTest, ConfirmedSquadIsFlownInOneMechAtATime)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_EQ(b.iState, PHASE_END_TURN);
    // The mechs wait hidden to be flown in; the turn effects are not started by the landing.
    EXPECT_EQ(b.board->leavingMechs.size(), 3u);
    EXPECT_TRUE(b.board->pawnSteps.empty());
    for (Pawn* mech : b.board->GetTeamPawns(TEAM_MECH)) {
        EXPECT_TRUE(mech->bLeaving);
        EXPECT_FALSE(mech->HasSpaceColor());
        EXPECT_EQ(mech->deployState, 0);
    }
    ASSERT_TRUE(RunUntil(b, [&] { return b.board->leavingMechs.empty(); }, 400));
    for (Pawn* mech : b.board->GetTeamPawns(TEAM_MECH)) {
        EXPECT_FALSE(mech->bLeaving);
        EXPECT_EQ(mech->spawnAnimations, 1) << "each mech lands once";
    }
    EXPECT_TRUE(ReachPlayerTurn(b));
    EXPECT_EQ(b.iState, PHASE_PLAYER);
}

// ---------------------------------------------------------------- flow

TEST_F(BattleFlowTest, ControllerShoulderAndStickHoldInfoAndOverlay)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    struct Case {
        Uint8 button;
        bool BoardPlayer::*held;
    } cases[] = {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &BoardPlayer::bInfoHeld},
                 {SDL_CONTROLLER_BUTTON_RIGHTSTICK, &BoardPlayer::bOverlayHeld}};
    // The first controller button only switches the input mode.
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    ASSERT_TRUE(IsGamepad());
    for (const Case& c : cases) {
        PadButton(SDL_CONTROLLERBUTTONDOWN, c.button);
        Frame(b);
        EXPECT_TRUE(b.*c.held) << int(c.button);
        PadButton(SDL_CONTROLLERBUTTONUP, c.button);
        Frame(b);
        EXPECT_FALSE(b.*c.held) << int(c.button);
    }
}

TEST_F(BattleFlowTest, TutorialBattleRefreshesItsUnitEveryFrame)
{
    BoardPlayer& b = EmptyBattle();
    b.StartMission(0, 1, "Mission_Purge", "");
    b.AddSquad(MakeSquad());
    b.StartTutorial();
    ASSERT_TRUE(b.tutorialPawn);
    Pawn* unit = b.tutorialPawn;
    unit->bMoved = true;
    unit->bActive = false;
    unit->undo_ready = true;
    b.selectedPawn = nullptr;
    Frame(b);
    EXPECT_TRUE(unit->bActive);
    EXPECT_FALSE(unit->undo_ready);
    EXPECT_EQ(unit->undo_point, unit->GetSpace());
    EXPECT_EQ(b.selectedPawn, unit) << "the tutorial's unit is selected again";
    // The selected unit never counts as moved.
    Frame(b);
    EXPECT_FALSE(unit->bMoved);
}

// The tutorial slideshow stands over the battle: while it is open the enemies' turn does not hand
// over to the player; closed, the player's turn comes.
TEST_F(BattleFlowTest, TheEnemyTurnWaitsForTheSlideshowToClose)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_ENEMY; }));
    b.tutorialAnim.Open(1);
    EXPECT_FALSE(RunUntil(b, [&] { return b.iState == PHASE_PLAYER; }, 1500)) << "the turn went on under the slideshow";
    EXPECT_EQ(b.iState, PHASE_ENEMY);
    b.tutorialAnim.Close();
    EXPECT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_PLAYER; }));
}

TEST_F(BattleFlowTest, TutorialMissionOpensTheArtSlideshowOnItsThirdTurn)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    for (int turn : {2, 3}) {
        b.bTutorialMission = true;
        b.iCurrentTurn = turn;
        b.tutorialAnim.Close();
        b.OnBannerDone();
        EXPECT_EQ(b.tutorialAnim.IsOpen(), turn == 3) << turn;
    }
    EXPECT_EQ(b.tutorialAnim.page, 1);
}

TEST_F(BattleFlowTest, LeftBattleDrawsOnlyItsResultWindow)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    DrawRecorder rec;
    auto record = [&] {
        rec.Clear();
        ScopedDrawRecording recording(rec);
        b.DrawGrid();
        return rec.calls.size();
    };
    EXPECT_GT(record(), 0u) << "a running battle draws its board";
    EXPECT_FALSE(b.victoryScreen.IsShown());

    b.iState = PHASE_LEFT;
    b.victoryScreen.Open();
    const size_t drawn = record();
    EXPECT_GT(drawn, 0u) << "the result window draws";
    // Drawing steps no timer of the window, so the window alone draws the same calls: nothing of
    // the battle lies under it.
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.victoryScreen.Render();
    }
    EXPECT_EQ(rec.calls.size(), drawn);
}

TEST_F(BattleFlowTest, EnemyPlannerMarksThePlannedMove)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pawn* enemy = nullptr;
    for (Pawn* p : b.board->pawns)
        if (p->GetTeam() == TEAM_ENEMY && !p->IsDead() && p->GetMoveSpeed() > 0)
            enemy = p;
    ASSERT_TRUE(enemy);
    Point start = enemy->GetSpace();
    Point moved(-1, -1);
    for (const Point& p : enemy->GetTargetArea(0, start))
        if (p != start && !b.board->IsPawnSpace(p))
            moved = p;
    ASSERT_TRUE(b.board->IsValid(moved));
    b.ai.aiActive = true;
    b.ai.aiUnit = enemy;
    b.ai.aiState = 1;
    b.ai.aiStart = start;
    enemy->SetSpace(moved);
    b.MarkBoard();
    GL_Color mark = b.board->GetSpace(start).markColors[0];
    EXPECT_EQ(mark.g, 220) << "the space the unit left is marked";
    b.ai.aiActive = false;
    b.ai.aiUnit = nullptr;
}

TEST_F(BattleFlowTest, TouchTipIsShownOnceAndThePushTipLeadsToTheSlideshow)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    // A profile that has seen nothing yet.
    ResetSaveThread();
    GetSaveGameCache().Reset();
    InitSaveGameCache();
    ResetProfiles();
    ASSERT_TRUE(CreateProfile("Learner", true));
    SetCurrentProfile(GetProfileIds().front());
    b.tips.clear();

    Point p = b.board->GetPawn(0)->GetSpace();
    for (int time = 0; time < 2; ++time) {
        b.SetTouchTargetZone(p);
        EXPECT_EQ(b.tips.size(), time == 0 ? 1u : 0u) << time;
        if (!b.tips.empty()) {
            EXPECT_EQ(b.tips.front().GetText(), "Tutorial_TouchAgain");
        }
        b.tips.clear();
    }

    // The push demonstration ends with the push tip, and the weapons page follows it with its
    // demonstrations made afresh.
    b.tutorialAnim.Open(0);
    b.tutorialAnim.Close();
    ASSERT_NE(b.tutorialAnim.pushDemo, nullptr);
    b.AddTip("Tutorial_CombatPush", p);
    Frame(b);
    ASSERT_FALSE(b.tips.empty());
    b.tips.front().Close();
    ASSERT_TRUE(RunUntil(b, [&] { return b.tips.empty(); }, 200));
    EXPECT_TRUE(b.tutorialAnim.IsOpen());
    EXPECT_EQ(b.tutorialAnim.page, 0);
    EXPECT_NE(b.tutorialAnim.pushDemo, nullptr) << "the push demonstration plays again on the page";
    EXPECT_TRUE(b.IsInputBlocked()) << "the page holds the battle's input until it is closed";
    b.tutorialAnim.ControllerButton(1, 0);
    EXPECT_FALSE(b.tutorialAnim.IsOpen());
    WaitForSaveThread();
    ResetProfiles();
    ResetSaveThread();
}

// ---------------------------------------------------------------- mission bookkeeping

TEST_F(BattleFlowTest, MissionStartAndEndKeepTheProfileAndThePopulation)
{
    Profile* profile = GetProfile("");
    ASSERT_TRUE(profile);
    // "Archive_A_1" lives for one mission (the tracker's own list).
    profile->achievement_tracker.SetCounter(5, 1, "Archive_A_1");
    BoardPlayer& b = Begin("Mission_Purge");
    int people = 0;
    for (const Point& p : b.board->GetBuildings())
        people += b.board->GetSpace(p).iPeople;
    EXPECT_GT(people, 0) << "the set-up spreads people over the buildings";
    EXPECT_EQ(profile->GetTrackerValue("Archive_A_1"), 0) << "a new mission starts its counters";

    profile->achievement_tracker.SetCounter(4, 1, "Archive_A_1");
    b.SetPhase(PHASE_OVER);
    EXPECT_EQ(profile->GetTrackerValue("Archive_A_1"), 0) << "the end of the battle resets them";
}

TEST_F(BattleFlowTest, SecretPodCarriesTheProfilesCrossoverPilot)
{
    BoardPlayer& b = Begin("Mission_Purge");
    b.AddSecretPod();
    EXPECT_TRUE(b.secret);
    EXPECT_EQ(b.podReward.cores, 1);
    // The test content offers one pilot from other times.
    EXPECT_EQ(b.podReward.pilot, "Pilot_Veteran");
}

}  // namespace
