// The battle screen's interface layer as a whole: its drawing order and fade, the panels a battle
// hides, overlapping texts and empty frames, and the layout check's cost and judgement.
#include "BattleScreenFixture.h"
#include "Utilities/LayoutCheck.h"

namespace {

using battle_test::BattleScreenTest;

// Only the tutorial battle hides the grid, the environment and the objectives; a campaign mission
// that teaches keeps them.
TEST_F(BattleScreenTest, OnlyTheTutorialBattleHidesThePanels)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    b.AddObjective("Pod_Objective", 0, REWARD_POD, 1, 0);
    struct Case {
        bool tutorial, tutorialMission, shown;
    };
    for (const Case& c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, false}}) {
        b.bTutorial = c.tutorial;
        b.bTutorialMission = c.tutorialMission;
        Record(b);
        EXPECT_EQ(Drew("Rockfall"), c.shown) << c.tutorial << c.tutorialMission;
        EXPECT_EQ(Drew("Objectives"), c.shown) << c.tutorial << c.tutorialMission;
    }
}

// In the battle's main states the interface draws no text over another and no frame with nothing
// in it: the player's turn with nothing selected and the pointer off the board, a hovered space,
// a selected mech, and the enemies' turn with its warning.
TEST_F(BattleScreenTest, NoTextOverAnotherAndNoEmptyFrameInTheMainStates)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    auto check = [&](const char* state) {
        for (const LayoutFault& f : rec.LayoutFaults())
            if (!b.IsTileBoxRestingFrame(f))
                ADD_FAILURE() << state << ": " << f.what << " " << f.detail;
    };
    b.hover = Point(-1, -1);
    b.hoverPawn = nullptr;
    b.selectedPawn = nullptr;
    Frame(b);
    Record(b);
    EXPECT_EQ(b.pawnBox.unit, nullptr);
    check("nothing selected, pointer off the board");

    b.hover = Point(3, 3);
    b.board->cursorSpace = b.hover;
    Frame(b);
    Record(b);
    EXPECT_GT(b.spaceInfoBox.rect.w, 0) << "a hovered space is described";
    check("a space hovered");

    Select(b, Mech(b, 0));
    b.hover = Point(-1, -1);
    Frame(b);
    Record(b);
    EXPECT_TRUE(Drew(Mech(b, 0)->GetMechName()));
    check("a mech selected");

    b.selectedPawn->SetSelected(false);
    b.selectedPawn = nullptr;
    SetSetting("no_confirm", 1);
    b.EndTurnPressed();
    bool warned = false;
    for (int i = 0; i < 400 && !warned; ++i) {
        Frame(b);
        Record(b);
        warned = b.look.fEnemyWarningAlpha >= 1.0f && Drew("Enemy Activity") && Drew("Watch the board");
    }
    ASSERT_TRUE(warned) << "the enemies' turn shows its warning";
    check("the enemies' turn");
}

TEST_F(BattleScreenTest, InterfaceLayerDrawsInItsOrderAndFadesIn)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.look.fInterfaceAlpha = 0.0f;
    b.look.fUndoSlide = 1.0f;
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    b.tips.front().openAnim.Stop();
    b.tips.front().opened = true;
    Frame(b);
    Record(b);
    EXPECT_NEAR(b.look.fInterfaceAlpha, 4.0f * 0.0625f * 1.5f, 0.001f);
    int undo = TextIndex("Undo Move");
    int env = TextIndex("Rockfall");
    int order = TextIndex("ATTACK");
    int tip = TextIndex("Environment");
    ASSERT_GE(undo, 0);
    ASSERT_GE(env, 0);
    ASSERT_GE(order, 0);
    ASSERT_GE(tip, 0);
    EXPECT_LT(undo, env);
    EXPECT_LT(env, order);
    EXPECT_LT(order, tip) << "tips come over the panels";

    b.bHideInterface = true;
    Record(b);
    EXPECT_TRUE(rec.calls.empty());
}

// With the debug setting every 30th frame also draws the interface into a layout check; the
// undo buttons' slide, the end-turn pulse and the enemy-activity warning still move once a frame
// (here the screen's look step alone, without the turn flow), and the warning's sound plays once.
TEST_F(BattleScreenTest, TheLayoutCheckTakesNoTimeFromTheInterface)
{
    struct Restore {
        float delta = g_fFrameDelta;
        ~Restore()
        {
            g_fFrameDelta = delta;
            SetSetting("debug", 0);
        }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("debug", 1);
    // A short frame, so that nothing reaches its end within the frames drawn.
    g_fFrameDelta = 0.1f;
    const float seconds = 0.1f * 0.0625f;
    const int frames = 31;
    // The player's turn after an action with every unit done: the buttons slide in and end turn pulses.
    b.actions = 1;
    b.EndUnitTurns();
    struct Case {
        const char* what;
        int phase;
    };
    for (const Case& c : {Case{"player turn", PHASE_PLAYER}, Case{"enemy turn", PHASE_ENEMY}}) {
        b.iState = c.phase;
        b.look.fInterfaceAlpha = 1.0f;
        b.look.fUndoSlide = 0.0f;
        b.look.fEnemyWarningAlpha = 0.0f;
        b.look.endTurnPulse.Stop();
        b.iLayoutCheckFrames = 0;
        const int warnings = Count(b, "/ui/battle/enemy_activity_warning");
        for (int i = 0; i < frames; ++i) {
            b.StepLook();
            Record(b);
        }
        // The 30th and 31st frames were recorded and found moving (the sliding buttons, the
        // warning fading in): the check goes on trying the next frames.
        EXPECT_EQ(b.iLayoutCheckFrames, frames) << c.what << ": the check ran from the 30th frame";
        const bool player = c.phase == PHASE_PLAYER;
        EXPECT_NEAR(b.look.fUndoSlide, player ? frames * seconds * 1.5f : 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(b.look.endTurnPulse.GetTime(), player ? frames * seconds : 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(b.look.fEnemyWarningAlpha, player ? 0.0f : frames * seconds * 1.5f, 1e-4f) << c.what;
        EXPECT_EQ(Count(b, "/ui/battle/enemy_activity_warning") - warnings, player ? 0 : 1) << c.what;
    }
    b.iState = PHASE_PLAYER;
}

// A battle frame moves the screen's look by that frame's time once, whether the screen is drawn
// in it once, twice or not at all (a headless battle): the interface's fade-in, the undo buttons'
// slide, the end-turn pulse and the screen's one-second loop. With the debug setting the last
// frames also draw the interface into the layout check.
TEST_F(BattleScreenTest, AFrameStepsTheLookOnceHoweverOftenTheScreenIsDrawn)
{
    struct Restore {
        float delta = g_fFrameDelta;
        ~Restore()
        {
            g_fFrameDelta = delta;
            SetSetting("debug", 0);
        }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("debug", 1);
    // A short frame, so that nothing reaches its end within the frames run.
    g_fFrameDelta = 0.1f;
    const float seconds = 0.1f * 0.0625f;
    const int frames = 35;
    // Every unit done after an action: the end-turn button invites the player on.
    b.actions = 1;
    b.EndUnitTurns();
    for (int draws : {0, 1, 2}) {
        b.look.fInterfaceAlpha = 0.0f;
        b.look.fUndoSlide = 0.0f;
        b.look.endTurnPulse.Stop();
        b.look.fadeAnim.time = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frame(b);
            for (int d = 0; d < draws; ++d)
                Record(b);
        }
        ASSERT_EQ(b.iState, PHASE_PLAYER);
        const float moved = frames * seconds;
        EXPECT_NEAR(b.look.fInterfaceAlpha, moved * 1.5f, 1e-4f) << draws << " draws a frame";
        EXPECT_NEAR(b.look.fUndoSlide, moved * 1.5f, 1e-4f) << draws << " draws a frame";
        EXPECT_NEAR(b.look.endTurnPulse.GetTime(), moved, 1e-4f) << draws << " draws a frame";
        EXPECT_NEAR(b.look.fadeAnim.GetTime(), moved, 1e-4f) << draws << " draws a frame";
    }
    // Automated turns and a hidden interface draw none of the interface: its warning (and its
    // sound), its fades and its invitation stand still.
    for (bool autoTurns : {false, true}) {
        b.bHideInterface = !autoTurns;
        b.bAutoTurns = autoTurns;
        b.iState = PHASE_ENEMY;
        b.look.fEnemyWarningAlpha = 0.0f;
        b.look.fUndoSlide = 0.5f;
        const int warnings = Count(b, "/ui/battle/enemy_activity_warning");
        for (int i = 0; i < 5; ++i)
            b.StepLook();
        EXPECT_EQ(Count(b, "/ui/battle/enemy_activity_warning"), warnings) << (autoTurns ? "automated" : "hidden");
        EXPECT_EQ(b.look.fEnemyWarningAlpha, 0.0f);
        EXPECT_EQ(b.look.fUndoSlide, 0.5f);
    }
    b.bHideInterface = b.bAutoTurns = false;
    b.iState = PHASE_PLAYER;
}

// A tip unfolds over a few frames as a frame with nothing in it yet: the check, tried on every one
// of them, judges none (a run's timing decides which of them it would meet), and judges the frame
// once the tip stands with its text, finding nothing.
TEST_F(BattleScreenTest, TheLayoutCheckJudgesATipOnlyOnceItStands)
{
    struct Restore {
        ~Restore() { SetSetting("debug", 0); }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("debug", 1);
    b.look.fInterfaceAlpha = 1.0f;
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    TipWindow& tip = b.tips.front();
    test_support::LogCapture logged;
    int emptyWhileOpening = 0;
    for (int i = 0; i < 200 && tip.openAnim.IsRunning(); ++i) {
        tip.Update();
        b.iLayoutCheckFrames = 29;
        Record(b);
        for (const LayoutFault& f : rec.LayoutFaults())
            emptyWhileOpening += f.what == "empty frame" ? 1 : 0;
        EXPECT_EQ(b.iLayoutCheckFrames, 30) << "frame " << i << " of the tip's flight was judged";
    }
    ASSERT_FALSE(tip.openAnim.IsRunning());
    ASSERT_GT(emptyWhileOpening, 0) << "the unfolding tip shows an empty frame";
    // Standing: the first frame is compared with the last of the flight, the next is judged.
    for (int i = 0; i < 3 && b.iLayoutCheckFrames != 0; ++i) {
        tip.Update();
        Record(b);
    }
    EXPECT_EQ(b.iLayoutCheckFrames, 0) << "the standing tip's frame was judged";
    ASSERT_TRUE(Drew("Environment"));
    EXPECT_EQ(logged.Take().find("Layout fault"), std::string::npos);
}

// With the controller the turn's buttons become a row of hint boxes; on a stretched screen the last
// one (the info box) gives way only when the unit-order box before it starts in the middle of the
// screen, whatever the unit-order box's own width.
TEST_F(BattleScreenTest, OnAStretchedScreenTheInfoHintGivesWayByWhereTheUnitOrderHintStarts)
{
    struct RestoreScreen {
        ~RestoreScreen()
        {
            ResetScreen();
            SetSetting("stretched", 0);
        }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    // The glyph of a box of the row, drawn 6 units in from the box's corner; null when not drawn.
    auto rowGlyph = [&](const std::string& image) -> const DrawCall* {
        for (const DrawCall* call : rec.FindAll("gamepad/" + image))
            if (call->y == static_cast<float>(b.endTurnButton.hitRect.y - 47 + 6))
                return call;
        return nullptr;
    };
    Record(b);
    const DrawCall* order = rowGlyph("button_rs.png");
    ASSERT_NE(order, nullptr);
    ASSERT_NE(rowGlyph("button_lb.png"), nullptr);
    const int orderStart = static_cast<int>(order->x) - 6;
    SetSetting("stretched", 1);
    struct Case {
        int middleLessFifty;  // the screen's middle less 50, against the unit-order box's start
        bool infoShown;
    };
    for (const Case& c : {Case{orderStart + 2, true}, Case{orderStart - 2, false}}) {
        const int width = 2 * (c.middleLessFifty + 50);
        g_RenderWidth = width;
        g_RenderAspect = static_cast<float>(width) / 720.0f;
        Record(b);
        ASSERT_NE(rowGlyph("button_rs.png"), nullptr) << width;
        EXPECT_EQ(rowGlyph("button_lb.png") != nullptr, c.infoShown) << width;
    }
}

// The console's "layout" records a frame in which the battle's own check (debug setting) may run
// too: the battle's recording must not take the marks the console's recording keeps beside its
// calls (the objective box's title tab stands on the box's edge by design), or the tab is judged
// a box over the box.
TEST_F(BattleScreenTest, TheConsolesCheckKeepsItsMarksWhenTheBattlesOwnCheckRuns)
{
    struct Restore {
        ~Restore() { SetSetting("debug", 0); }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.tips.clear();
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    b.objectives.collapsed = false;
    b.look.fInterfaceAlpha = 1.0f;
    SetSetting("debug", 1);
    for (int judged : {0, 29}) {
        b.iLayoutCheckFrames = judged;
        test_support::LogCapture logged;
        const std::vector<LayoutFault> faults = CheckFrameLayout([&b] { b.Draw(); });
        logged.Take();
        EXPECT_TRUE(faults.empty()) << "the battle's check " << (judged ? "ran" : "waited") << "\n"
                                    << DescribeLayoutFaults(faults, "objective box");
    }
}

}  // namespace
