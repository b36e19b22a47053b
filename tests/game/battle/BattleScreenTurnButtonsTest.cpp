// The battle screen's attack order, objective box and turn buttons: the numbers under the order
// button, the objectives and timer, ending the turn and its question, the reset and options buttons.
#include "BattleScreenFixture.h"
#include "engine/core/Console.h"

namespace {

using battle_test::BattleScreenTest;

TEST_F(BattleScreenTest, HoveringTheOrderButtonShowsTheNumbers)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Frame(b);
    Rect2D r = b.orderOverlay.GetRect();
    ASSERT_GT(r.w, 0);
    b.ScreenMouseMove(r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_TRUE(b.orderOverlay.IsHovered());
    Frame(b);
    EXPECT_EQ(b.board->turnOrderStart, b.orderOverlay.CountSteps());
    Record(b);
    EXPECT_TRUE(Drew("Enemy attacks"));
    EXPECT_TRUE(Drew("Burning units take damage"));
    EXPECT_GE(rec.Count("combat/icons/damage_0.png"), 1) << "rows that do not apply show 0";
    // The objective box gives way to the panel.
    EXPECT_FALSE(Drew("Objectives"));

    b.ScreenMouseMove(5, 5);
    Frame(b);
    EXPECT_EQ(b.board->turnOrderStart, -1);
}

TEST(OrderOverlayRowsTest, RowsNumberTheSteps)
{
    struct Case {
        const char* name;
        bool fire;
        int enemies;
        int others;
        bool emerging;
        bool temp;
        int steps;
        std::vector<std::pair<std::string, std::pair<int, int>>> rows;  // text, (number, last)
    };
    const Case cases[] = {
        {"nothing applies", false, 0, 0, false, false, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {0, -1}}, {"Order_Emerge", {0, -1}}}},
        {"a fire and three enemies", true, 3, 0, false, false, 2,
         {{"Order_Fire", {1, -1}}, {"Order_Actions", {2, 4}}, {"Order_Emerge", {0, -1}}}},
        {"twenty enemies and two others", false, 20, 2, false, false, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {1, -1}}, {"Order_NPC", {21, 22}}, {"Order_Emerge", {0, -1}}}},
        {"emerging then a temporary unit", false, 1, 0, true, true, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {1, -1}}, {"Order_Emerge", {2, -1}}, {"TurnOrder_TempUnit", {3, -1}}}},
        {"a temporary unit with nothing emerging", false, 1, 0, false, true, 1,
         {{"Order_Fire", {0, -1}}, {"Order_Actions", {1, -1}}, {"Order_Emerge", {0, -1}}, {"TurnOrder_TempUnit", {3, -1}}}},
    };
    for (const Case& c : cases) {
        OrderOverlay o("combat_order");
        o.fire = c.fire;
        o.enemies = c.enemies;
        o.others = c.others;
        o.emerging = c.emerging;
        o.tempUnit = c.temp;
        EXPECT_EQ(o.CountSteps(), c.steps) << c.name;
        std::vector<OrderOverlay::Row> rows = o.BuildRows();
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, c.rows[i].first) << c.name;
            EXPECT_EQ(rows[i].number, c.rows[i].second.first) << c.name << " " << rows[i].text;
            EXPECT_EQ(rows[i].last, c.rows[i].second.second) << c.name << " " << rows[i].text;
        }
    }
}

TEST_F(BattleScreenTest, ObjectiveBoxListsEntriesWithTheirIconsAndTurns)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 3, 1);
    b.AddObjective("Pod_Objective", 1, REWARD_POD, 1, 0);
    b.objectives.turnsLeft = 100;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.objectives.Render();
    }
    EXPECT_TRUE(Drew("99+"));
    EXPECT_TRUE(Drew("Objectives"));
    std::vector<const DrawCall*> stars;
    for (const DrawCall& c : rec.calls)
        if (c.image == "ui/star_off.png")
            stars.push_back(&c);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_NEAR(stars[0]->colour.g, 50 / 255.0f, 0.01f) << "the first of three, one lost, is red";
    EXPECT_NEAR(stars[1]->colour.g, 1.0f, 0.01f);
    const DrawCall* pod = rec.Find("ui/pod_off.png");
    ASSERT_NE(pod, nullptr);
    EXPECT_NEAR(pod->colour.g, 50 / 255.0f, 0.01f) << "a failed entry tints every icon";

    // One turn left: the singular text and the one-turn tooltip.
    b.objectives.turnsLeft = 1;
    b.objectives.turnBoxHovered = true;
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.objectives.Render();
        b.objectives.DrawTooltips();
    }
    EXPECT_TRUE(Drew("turn"));
    EXPECT_TRUE(Drew("Survive this turn and the enemies retreat."));

    // Collapsing and expanding; no entries keep it collapsed.
    b.objectives.boxHovered = true;
    EXPECT_TRUE(b.objectives.MouseButton(1, 1));
    EXPECT_TRUE(b.objectives.MouseButton(1, 2));
    EXPECT_TRUE(b.objectives.collapsed);
    b.objectives.Clear();
    b.objectives.expandButton.hovered = true;
    EXPECT_FALSE(b.objectives.MouseButton(1, 1));
    EXPECT_TRUE(b.objectives.collapsed);
}

TEST_F(BattleScreenTest, TheTimerBoxMovesTheObjectivesDownOnce)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    auto firstLine = [&](int timer) {
        SetSetting("timer_ui", timer);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.objectives.Render();
        }
        const DrawCall* icon = rec.Find("ui/star_off.png");
        return icon ? icon->sy : -1.0f;
    };
    float plain = firstLine(0);
    int boxTop = b.objectives.box.y;
    ASSERT_GE(plain, 0.0f);
    float timed = firstLine(1);
    // The timer box is 30 high with 10 below it; the box and its first line move by that once.
    EXPECT_EQ(b.objectives.box.y - boxTop, 40);
    EXPECT_FLOAT_EQ(timed - plain, 40.0f);
    SetSetting("timer_ui", 0);
}

TEST_F(BattleScreenTest, EndingTheTurnEarlyAsksUnlessNoConfirm)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("no_confirm", 0);
    ASSERT_TRUE(b.CanAnyUnitAct());
    b.EndTurnPressed();
    EXPECT_TRUE(b.confirmBox.IsOpen());
    EXPECT_EQ(b.confirmBox.text, "Skip_Units");
    EXPECT_EQ(b.iConfirmKind, 2);
    EXPECT_EQ(b.iState, PHASE_PLAYER);
    Record(b);
    EXPECT_TRUE(Drew("Can still act:"));
    b.confirmBox.answer = ConfirmBox::ANSWER_YES;
    Frame(b);
    EXPECT_EQ(b.iState, PHASE_END_TURN);

    BoardPlayer& quick = PlayerTurn("Mission_Purge");
    SetSetting("no_confirm", 1);
    quick.EndTurnPressed();
    EXPECT_FALSE(quick.confirmBox.IsOpen());
    EXPECT_EQ(quick.iState, PHASE_END_TURN);
}

// The question is answered by pointing at a button and clicking, as a player does, not only by
// its key: the open box takes the pointer's moves.
TEST_F(BattleScreenTest, TheEndTurnQuestionAnswersTheMouse)
{
    struct Case {
        const char* name;
        bool yes;
    };
    for (const Case& c : {Case{"Yes", true}, Case{"No", false}}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        SetSetting("no_confirm", 0);
        b.EndTurnPressed();
        ASSERT_TRUE(b.confirmBox.IsOpen()) << c.name;
        int turn = b.iCurrentTurn;
        b.confirmBox.Layout();
        Rect2D r = (c.yes ? b.confirmBox.yesButton : b.confirmBox.noButton).hitRect;
        MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
        ASSERT_TRUE((c.yes ? b.confirmBox.yesButton : b.confirmBox.noButton).IsHovered()) << c.name;
        Click(b);
        Frame(b);
        EXPECT_FALSE(b.confirmBox.IsOpen()) << c.name;
        bool ended = b.iState != PHASE_PLAYER || b.iCurrentTurn > turn;
        EXPECT_EQ(ended, c.yes) << c.name;
    }
}

TEST_F(BattleScreenTest, EndTurnButtonEndsTheTurnAndTheResetLabelFollowsTheResetsLeft)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.look.fUndoSlide = 1.0f;
    b.iUndoTurn = 0;
    Record(b);
    EXPECT_TRUE(Drew("End Turn"));
    EXPECT_EQ(b.undoTurnButton.textKey, "Button_UndoTurnUsed");
    EXPECT_NEAR(b.undoTurnButton.textColour.r, 127.5f, 0.01f);
    Rect2D r = b.endTurnButton.hitRect;
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    ASSERT_TRUE(b.endTurnButton.IsHovered());
    Click(b);
    EXPECT_EQ(b.iState, PHASE_END_TURN);
    // The enemy phase slides the buttons out at 1.5 per second.
    float before = b.look.fUndoSlide;
    Frame(b);
    EXPECT_NEAR(b.look.fUndoSlide, before - 4.0f * 0.0625f * 1.5f, 0.001f);
}

// The battle's buttons act on the release over the button that was pressed: a press alone does
// nothing, a press dragged off before the release does nothing, a press elsewhere released on the
// button does nothing, and a press and a release on it act; a tap (the same at one point) acts too.
TEST_F(BattleScreenTest, TheBattlesButtonsActOnTheReleaseOverTheButtonThatWasPressed)
{
    Pawn* mech = nullptr;
    Point start(-1, -1);
    struct Case {
        const char* name;
        std::function<BoardPlayer&()> open;  // a fresh battle showing the button
        std::function<Rect2D(BoardPlayer&)> rect;  // the button, in screen coordinates
        std::function<bool(BoardPlayer&)> fired;
        bool taps;  // a touch tap acts too (the unit list's and panel's slots take touch their own way)
    };
    auto inTurn = [&] () -> BoardPlayer& {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        b.look.fUndoSlide = 1.0f;
        Frame(b);
        Record(b);
        return b;
    };
    // A fresh battle's deployment, with every mech placed or none.
    auto inDeployment = [&](bool placed) -> BoardPlayer& {
        BoardPlayer& b = NewBattle("Mission_Purge");
        EXPECT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        if (placed)
            PlaceMechs(b);
        Frame(b);
        Record(b);
        return b;
    };
    const Case cases[] = {
        {"end turn", inTurn, [](BoardPlayer& b) { return b.endTurnButton.hitRect; },
         [](BoardPlayer& b) { return b.iState == PHASE_END_TURN || b.confirmBox.IsOpen(); }, true},
        {"undo move",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             mech = Mech(b, 0);
             start = mech->GetSpace();
             for (const Point& p : mech->GetTargetArea(0, start))
                 if (!b.board->IsPawnSpace(p) && p != start) {
                     mech->SetUndoPoint(p);
                     mech->UseWeapon(0, p);
                     b.OnPlayerAction(mech, 0);
                     Settle(b);
                     break;
                 }
             EXPECT_NE(mech->GetSpace(), start);
             Frame(b);
             Record(b);
             return b;
         },
         [](BoardPlayer& b) { return b.undoButton.hitRect; }, [&](BoardPlayer&) { return mech->GetSpace() == start; },
         true},
        {"options", inTurn, [](BoardPlayer& b) { return b.optionsButton.hitRect; },
         [](BoardPlayer&) {
             UpdateGameEvents();
             return GetGameEventCount(EVENT_OPEN_MENU) > 0;
         },
         true},
        {"attack order", inTurn, [](BoardPlayer& b) { return b.orderOverlay.GetRect(); },
         [](BoardPlayer& b) { return b.orderOverlay.pinned; }, true},
        {"unit list's fold", inTurn, [](BoardPlayer& b) { return b.pawnList.collapseButton.GetRect(); },
         [](BoardPlayer& b) { return b.pawnList.collapsed; }, false},
        {"objective box's fold",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = PlayerTurn("Mission_Hold");
             b.objectives.Clear();
             b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
             // The sample mission lists no objectives of its own: the list's refresh waits.
             b.objectivePulse.duration = 1000.0f;
             b.objectivePulse.Start(0.0f);
             Frame(b);
             Record(b);
             return b;
         },
         [](BoardPlayer& b) { return b.objectives.box; }, [](BoardPlayer& b) { return b.objectives.collapsed; }, true},
        {"unit panel's weapon",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             mech = Mech(b, 0);
             Select(b, mech);
             Record(b);
             return b;
         },
         [](BoardPlayer& b) {
             const Rect2D& r = b.pawnBox.slotRects[0];
             return Rect2D(b.pawnBox.anchor.x + r.x, b.pawnBox.anchor.y + r.y, r.w, r.h);
         },
         [&](BoardPlayer&) { return mech->GetArmedWeapon() == 1; }, false},
        {"deployment done", [&]() -> BoardPlayer& { return inDeployment(true); },
         [](BoardPlayer& b) { return b.deployDoneButton.hitRect; },
         [](BoardPlayer& b) { return b.iState != PHASE_DEPLOYMENT; }, true},
        {"deployment done with mechs still waiting (they are placed first)",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inDeployment(false);
             EXPECT_FALSE(b.deployDoneButton.IsEnabled());
             return b;
         },
         [](BoardPlayer& b) { return b.deployDoneButton.hitRect; },
         [](BoardPlayer& b) { return b.iState != PHASE_DEPLOYMENT && b.board->AllMechsPlaced(); }, false},
        {"victory banner's done",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             b.bHoldBanner = true;
             b.LayoutBattleButtons();
             return b;
         },
         [](BoardPlayer& b) { return b.victoryDoneButton.hitRect; }, [](BoardPlayer& b) { return !b.bHoldBanner; },
         true},
        {"leave the test",
         [&]() -> BoardPlayer& {
             BoardPlayer& b = inTurn();
             b.bEditorTest = true;
             b.UpdateExitButton();
             b.LayoutBattleButtons();
             return b;
         },
         [](BoardPlayer& b) { return b.exitBattleButton.hitRect; }, [](BoardPlayer& b) { return b.iState == PHASE_LEFT; },
         true},
    };
    const Point off(ScreenSizeX() / 2, 3);  // on no button, above the board
    enum { DRAGGED_OFF, PRESSED_ELSEWHERE, CLICKED, TAPPED };
    for (const Case& c : cases) {
        for (int way : {DRAGGED_OFF, PRESSED_ELSEWHERE, CLICKED, TAPPED}) {
            if (way == TAPPED && !c.taps)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(way));
            // In touch play some buttons stand elsewhere: the battle is laid out in the mode it is played in.
            if (way == TAPPED)
                SetTouchInputMode();
            BoardPlayer& b = c.open();
            ASSERT_FALSE(HasFatalFailure());
            UpdateGameEvents();
            b.LayoutBattleButtons();
            const Rect2D r = c.rect(b);
            ASSERT_GT(r.w, 0);
            const Point on(r.x + r.w / 2, r.y + r.h / 2);
            ASSERT_FALSE(c.fired(b));
            switch (way) {
            case DRAGGED_OFF:
                MoveTo(b, on.x, on.y);
                b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
                EXPECT_FALSE(c.fired(b)) << "the press alone acted";
                MoveTo(b, off.x, off.y);
                b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
                EXPECT_FALSE(c.fired(b)) << "dragged off, yet it acted";
                break;
            case PRESSED_ELSEWHERE:
                MoveTo(b, off.x, off.y);
                b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
                MoveTo(b, on.x, on.y);
                b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
                EXPECT_FALSE(c.fired(b)) << "pressed elsewhere, yet the release on it acted";
                break;
            case CLICKED:
                MoveTo(b, on.x, on.y);
                Click(b);
                EXPECT_TRUE(c.fired(b)) << "pressed and released on it";
                break;
            case TAPPED:
                Tap(b, on);
                EXPECT_TRUE(c.fired(b)) << "tapped";
                break;
            }
            ResetInputMode();
        }
    }
}

// With a pilot who travels in time the reset button says how many resets are left; on a stretched
// screen it carries the two-line touch label. Either label stands inside the button.
TEST_F(BattleScreenTest, TheResetButtonCountsATimeTravellersResetsAndTakesItsTouchLabel)
{
    struct RestoreSetting {
        ~RestoreSetting() { SetSetting("stretched", 0); }
    } restore;
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    ASSERT_EQ(g_ActiveLua.RunString("Pilot_TestTraveller = PilotType:new{ Skill = \"TimeTravel\" }"), "");
    Mech(b, 0)->SetPilot(std::make_shared<Pilot>(g_ActiveLua, "Pilot_TestTraveller"));
    ASSERT_TRUE(b.HasTimeTravel());
    struct Case {
        bool stretched;
        int resets;
        std::string label;
    };
    for (const Case& c : {Case{false, 2, GetText("Button_UndoTurn") + " (2)"},
                          Case{false, 0, GetText("Button_UndoTurnUsed") + " (0)"},
                          Case{true, 1, GetText("Button_UndoTurn_Touch_1") + "\n" + GetText("Button_UndoTurn_Touch_2")}}) {
        SetSetting("stretched", c.stretched ? 1 : 0);
        b.iUndoTurn = c.resets;
        b.look.fUndoSlide = 1.0f;
        Record(b);
        const DrawCall* label = rec.FindText(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        const Rect2D& r = b.undoTurnButton.hitRect;
        EXPECT_GE(label->bx, r.x) << c.label;
        EXPECT_LE(label->bx + label->w, r.x + r.w) << c.label;
        EXPECT_GE(label->by, r.y) << c.label;
        EXPECT_LE(label->by + label->h, r.y + r.h) << c.label;
    }
}

// A click on the reset button where it is drawn asks the reset question, in words, and the
// question stays up through the button's release and the frames after it until it is answered;
// Yes then starts the reset. Drawn beside the campaign's grid the button stands elsewhere than on
// the battle's own grid, and the click must find it there too.
TEST_F(BattleScreenTest, ClickingTheResetButtonAsksAndTheQuestionStaysUntilAnswered)
{
    std::filesystem::create_directories(GetUserFolder(false));
    Logged([] { InitSaveGameCache(); });
    Logged([] { CreateProfile("Resetter", false); });
    ASSERT_TRUE(HasCurrentProfile());
    ASSERT_TRUE(WriteUserFile(GetProfileFolder() + "undoSave.lua", "-- turn start\n"));
    for (bool campaignGrid : {false, true}) {
        SCOPED_TRACE(campaignGrid ? "campaign grid" : "own grid");
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        PowerBar campaign(5, 7);
        if (campaignGrid)
            b.grid = &campaign;
        b.actions = 1;
        b.look.fUndoSlide = 1.0f;
        ASSERT_TRUE(b.CanResetTurn());
        Record(b);
        const Rect2D r = b.undoTurnButton.hitRect;
        ASSERT_GT(r.w, 0);
        // It stands clear of the other two buttons.
        for (const Button* other : {&b.undoButton, &b.endTurnButton}) {
            const Rect2D& o = other->hitRect;
            EXPECT_TRUE(r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h)
                << "the reset button " << r.x << "," << r.y << " " << r.w << "x" << r.h << " over another at " << o.x
                << "," << o.y;
        }
        // Pointed at the middle of the part of the button that the undo button beside it leaves.
        const int left = std::max(r.x, b.undoButton.hitRect.x + b.undoButton.hitRect.w);
        ASSERT_LT(left, r.x + r.w);
        MoveTo(b, (left + r.x + r.w) / 2, r.y + r.h / 2);
        Frame(b);
        Record(b);
        // A person's click: pressed, held over a few frames, released.
        b.OnMouseButton(INPUT_PRESSED, MOUSE_LEFT);
        for (int i = 0; i < 3; ++i) {
            Frame(b);
            Record(b);
        }
        b.OnMouseButton(INPUT_RELEASED, MOUSE_LEFT);
        for (int i = 0; i < 5; ++i) {
            Frame(b);
            Record(b);
        }
        ASSERT_TRUE(b.confirmBox.IsOpen());
        EXPECT_EQ(b.confirmBox.text, "Reset_Turn");
        EXPECT_TRUE(IsText(b.confirmBox.text));
        // Its words are drawn (their first line at least), not the id.
        EXPECT_FALSE(Drew("Reset_Turn"));
        const std::string opening = GetText("Reset_Turn").substr(0, 12);
        bool wordsDrawn = false;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_TEXT && call.image.find(opening) != std::string::npos)
                wordsDrawn = true;
        EXPECT_TRUE(wordsDrawn) << opening;
        // Every language has words for it, never the id.
        for (const char* language : {"Arabic", "Thai", "Chinese_Simplified"}) {
            EXPECT_NE(GetLanguageText(language, "Reset_Turn"), "Reset_Turn") << language;
            EXPECT_FALSE(GetLanguageText(language, "Reset_Turn").empty()) << language;
        }
        EXPECT_EQ(b.iState, PHASE_PLAYER);
        EXPECT_FALSE(b.bResetPending);

        b.confirmBox.Layout();
        const Rect2D yes = b.confirmBox.yesButton.hitRect;
        MoveTo(b, yes.x + yes.w / 2, yes.y + yes.h / 2);
        Click(b);
        Frame(b);
        EXPECT_FALSE(b.confirmBox.IsOpen());
        EXPECT_TRUE(b.bResetPending);
        EXPECT_EQ(b.actions, 0);
        b.SetGrid(&b.ownGrid);
    }
}

// The keyboard's reset key and the controller's Back ask the same question as the button.
TEST_F(BattleScreenTest, TheResetKeyAndTheControllersBackAskTheResetQuestion)
{
    struct Case {
        const char* name;
        std::function<void(BoardPlayer&)> press;
    };
    const Case cases[] = {
        {"reset key", [](BoardPlayer& b) { b.OnKey(1, GetHotkey(HOTKEY_RESET).firstKey); }},
        {"controller Back",
         [](BoardPlayer& b) {
             SetGamepadInputMode();
             b.OnControllerButton(INPUT_PRESSED, SDL_CONTROLLER_BUTTON_BACK);
         }},
    };
    // A turn can be reset only when its start was saved.
    std::filesystem::create_directories(GetUserFolder(false));
    Logged([] { InitSaveGameCache(); });
    Logged([] { CreateProfile("Resetter", false); });
    ASSERT_TRUE(WriteUserFile(GetProfileFolder() + "undoSave.lua", "-- turn start\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        b.actions = 1;
        b.look.fUndoSlide = 1.0f;
        ASSERT_TRUE(b.CanResetTurn());
        c.press(b);
        Frame(b);
        ResetInputMode();
        ASSERT_TRUE(b.confirmBox.IsOpen());
        EXPECT_EQ(b.confirmBox.text, "Reset_Turn");
        b.confirmBox.Close();
    }
}

TEST_F(BattleScreenTest, HoveringEndTurnFlashesTheUnitsThatCanStillActOnce)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Record(b);
    Rect2D r = b.endTurnButton.hitRect;
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    Frame(b);
    Frame(b);
    EXPECT_EQ(Count(b, "/ui/battle/actions_available"), 1);
    EXPECT_EQ(Mech(b, 0)->look.alert.GetId(), "Alert_Action");
    // The flash is the mech's outline colour, and it lasts through the board's drawing.
    b.board->Render(0);
    EXPECT_EQ(Mech(b, 0)->look.tint.b, 52.0f);
    MoveTo(b, 5, 5);
    Frame(b);
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    Frame(b);
    EXPECT_EQ(Count(b, "/ui/battle/actions_available"), 2);
}

// The training battle draws none of the three buttons; the campaign's tutorial mission and the
// editor's test battle keep the end-turn and undo buttons and lose only the reset button.
TEST_F(BattleScreenTest, TheTutorialsHideTheirTurnButtons)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    struct Case {
        bool tutorial, tutorialMission, editorTest;
        bool endAndUndo, reset;
    };
    for (const Case& c : {Case{false, false, false, true, true}, Case{false, true, false, true, false},
                          Case{false, false, true, true, false}, Case{true, false, false, false, false}}) {
        b.bTutorial = c.tutorial;
        b.bTutorialMission = c.tutorialMission;
        b.bEditorTest = c.editorTest;
        b.look.fUndoSlide = 1.0f;
        Record(b);
        std::string where = std::to_string(c.tutorial) + std::to_string(c.tutorialMission) + std::to_string(c.editorTest);
        EXPECT_EQ(Drew(GetText("Button_EndTurn")), c.endAndUndo) << where;
        EXPECT_EQ(Drew(GetText("Button_Undo")), c.endAndUndo) << where;
        EXPECT_EQ(Drew(GetText("Button_UndoTurn")), c.reset) << where;
    }
    b.bTutorial = b.bTutorialMission = b.bEditorTest = false;
}

// A click on the attack order's button keeps the order open after the pointer has left; a second
// click on it, or a click anywhere else, lets it close.
TEST_F(BattleScreenTest, AClickKeepsTheAttackOrderOpen)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Frame(b);
    Rect2D r = b.orderOverlay.GetRect();
    ASSERT_GT(r.w, 0);
    Point empty(-1, -1);
    for (int x = 0; x < 8 && empty.x < 0; ++x)
        for (int y = 0; y < 8 && empty.x < 0; ++y)
            if (!b.board->GetPawn(Point(x, y)))
                empty = b.board->SpaceCenter(x, y);
    ASSERT_GE(empty.x, 0);
    auto shownAway = [&] {
        MoveTo(b, empty.x, empty.y);
        Frame(b);
        Record(b);
        return b.board->turnOrderStart == b.orderOverlay.CountSteps() && Drew("Enemy attacks");
    };
    struct Step {
        const char* what;
        bool onButton;
        bool shown;
    };
    for (const Step& s : {Step{"a click on the button keeps it", true, true}, Step{"a second click lets it go", true, false},
                          Step{"kept again", true, true}, Step{"a click elsewhere closes it", false, false}}) {
        if (s.onButton)
            MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
        else
            MoveTo(b, empty.x, empty.y);
        Click(b);
        EXPECT_EQ(shownAway(), s.shown) << s.what;
    }
    EXPECT_EQ(b.iState, PHASE_PLAYER);
}

// The tutorial battle has no attack order (its button is not drawn there): neither the held
// overlay key nor a pin left from before numbers the enemies or opens the panel.
TEST_F(BattleScreenTest, TheTutorialBattleShowsNoAttackOrder)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const int overlayKey = GetHotkey(HOTKEY_OVERLAY).firstKey;
    ASSERT_NE(overlayKey, -1);
    struct Case {
        const char* name;
        bool tutorial, held, pinned;
        bool shown;
    };
    for (const Case& c : {Case{"key held", false, true, false, true}, Case{"key held in the tutorial", true, true, false, false},
                          Case{"pinned", false, false, true, true}, Case{"pinned in the tutorial", true, false, true, false}}) {
        b.bTutorial = c.tutorial;
        b.orderOverlay.pinned = c.pinned;
        if (c.held)
            b.OnKey(1, overlayKey);
        Frame(b);
        Record(b);
        EXPECT_EQ(b.board->turnOrderStart, c.shown ? b.orderOverlay.CountSteps() : -1) << c.name;
        EXPECT_EQ(b.orderOverlay.clicked, c.shown) << c.name;
        EXPECT_EQ(Drew("Enemy attacks"), c.shown) << c.name;
        if (c.held)
            b.OnKey(0, overlayKey);
        b.orderOverlay.pinned = false;
        b.bTutorial = false;
        Frame(b);
    }
}

// The options button answers the pointer only where it is drawn, at its one layout place: in
// deployment with a mouse it is not drawn, and a click on that corner opens nothing.
TEST_F(BattleScreenTest, TheOptionsButtonAnswersOnlyWhereItIsDrawn)
{
    // A layout of the modder's own moves the whole button.
    ASSERT_EQ(g_ActiveLua.RunString("AddLayout(\"GetImageLoc\", { options_battle = function() return Point(900, 300) end })"),
              "");
    struct Case {
        const char* name;
        bool deployment, touch;
        bool answers;
    };
    for (const Case& c : {Case{"player's turn", false, false, true}, Case{"deployment", true, false, false},
                          Case{"deployment by touch", true, true, true}}) {
        BoardPlayer* b = nullptr;
        if (c.deployment) {
            b = &NewBattle("Mission_Purge");
            ASSERT_TRUE(RunUntil(*b, [&] { return b->iState == PHASE_DEPLOYMENT && !b->IsBannerShowing(); }));
        } else {
            b = &PlayerTurn("Mission_Purge");
        }
        if (c.touch)
            SetTouchInputMode();
        Record(*b);
        const DrawCall* drawn = nullptr;
        for (const DrawCall& call : rec.calls)
            if (call.kind == DRAWCALL_IMAGE && call.image == "ui/options.png")
                drawn = &call;
        EXPECT_EQ(drawn != nullptr, c.answers) << c.name;
        if (drawn) {
            EXPECT_EQ(Point(static_cast<int>(drawn->x), static_cast<int>(drawn->y)), Point(900, 300)) << c.name;
        }
        MoveTo(*b, 910, 310);
        EXPECT_EQ(b->optionsButton.IsHovered(), c.answers) << c.name;
        UpdateGameEvents();
        Click(*b);
        UpdateGameEvents();
        EXPECT_EQ(GetGameEventCount(EVENT_OPEN_MENU) > 0, c.answers) << c.name;
        ResetInputMode();
    }
}

// A right click in the tutorial battle ends every unit's turn (the selection stays, as it always
// does there); elsewhere it only drops the selection.
TEST_F(BattleScreenTest, ARightClickEndsTheTurnsInTheTutorialAndDeselectsElsewhere)
{
    for (bool tutorial : {true, false}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        Pawn* mech = Mech(b, 0);
        Select(b, mech);
        b.bTutorial = tutorial;
        b.OnMouseButton(1, 3);
        b.OnMouseButton(2, 3);
        EXPECT_EQ(b.selectedPawn == mech, tutorial) << tutorial;
        int active = 0;
        for (Pawn* p : b.board->GetTeamPawns(TEAM_MECH))
            active += p->bActive ? 1 : 0;
        EXPECT_EQ(active, tutorial ? 0 : 3) << tutorial;
        b.bTutorial = false;
    }
}

// Once the turn has seen an action and no unit can act any more, the end-turn button pulses
// with one notification; a unit able to act again stops it, and the next time it pulses it is
// heard again.
TEST_F(BattleScreenTest, TheEndTurnButtonPulsesWithOneNotificationOnceNothingCanAct)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.look.fUndoSlide = 1.0f;
    b.actions = 1;
    const std::vector<Pawn*> mechs = b.board->GetTeamPawns(TEAM_MECH);
    auto setActive = [&](bool active) {
        for (Pawn* mech : mechs)
            mech->bActive = active;
    };
    struct Step {
        const char* what;
        bool active;
        bool pulses;
        int heard;  // notifications so far
    };
    for (const Step& s : {Step{"units can act", true, false, 0}, Step{"nothing can act", false, true, 1},
                          Step{"still nothing", false, true, 1}, Step{"a unit can act again", true, false, 1},
                          Step{"nothing again", false, true, 2}}) {
        setActive(s.active);
        for (int i = 0; i < 3; ++i) {
            Frame(b);
            Record(b);
        }
        EXPECT_EQ(b.look.endTurnPulse.IsRunning(), s.pulses) << s.what;
        EXPECT_EQ(Count(b, "/ui/battle/end_turn_notification"), s.heard) << s.what;
    }
}

// The pulse goes by the end-turn button's state in the frame it steps in, drawn or not: the last
// unit's action as the tutorial picture closes starts it (with its sound) in that frame, and a
// battle won by the console in the frame its last unit acts never pulses nor sounds.
TEST_F(BattleScreenTest, TheEndTurnPulseFollowsThisFramesButtonState)
{
    for (int draws : {0, 1}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        b.look.fUndoSlide = 1.0f;
        b.actions = 1;
        auto frame = [&] {
            Frame(b);
            for (int d = 0; d < draws; ++d)
                Record(b);
        };
        // The picture stands over the turn, its button disabled; the last unit acts under it.
        b.tutorialAnim.Open(1);
        frame();
        b.EndUnitTurns();
        frame();
        EXPECT_FALSE(b.look.endTurnPulse.IsRunning()) << draws << " draws: under the picture";
        EXPECT_EQ(Count(b, "/ui/battle/end_turn_notification"), 0) << draws << " draws: under the picture";
        b.tutorialAnim.Close();
        frame();
        EXPECT_TRUE(b.look.endTurnPulse.IsRunning()) << draws << " draws: the frame the picture closes";
        EXPECT_EQ(Count(b, "/ui/battle/end_turn_notification"), 1) << draws << " draws: the frame the picture closes";

        // A unit able to act again, then in one frame it acts and the console wins the battle.
        Mech(b, 0)->bActive = true;
        frame();
        ASSERT_FALSE(b.look.endTurnPulse.IsRunning()) << draws << " draws";
        Console::Reset();
        Console::Toggle();
        Console::OnTextInput("win");
        Console::OnKey(SDLK_RETURN, 0);
        Console::Execute();
        b.EndUnitTurns();
        frame();
        Console::Reset();
        EXPECT_EQ(b.iState, PHASE_OVER) << draws << " draws";
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_FALSE(b.look.endTurnPulse.IsRunning()) << draws << " draws: the battle won";
        EXPECT_EQ(Count(b, "/ui/battle/end_turn_notification"), 1) << draws << " draws: the battle won";
    }
}

// A click on the objective box folds it, but not while a tip waits to be read (unless the tip is
// about the box) nor while the enemies act.
TEST_F(BattleScreenTest, TheObjectiveBoxTakesAClickOnlyWhenNothingElseWaits)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    // The sample mission lists no objectives of its own, so a refresh of the list on an idle board
    // would empty it: the refresh waits behind a long pulse while the box is clicked.
    b.objectivePulse.duration = 1000.0f;
    b.objectivePulse.Start(0.0f);
    Frame(b);
    Record(b);
    ASSERT_FALSE(b.objectives.collapsed);
    ASSERT_GT(b.objectives.box.w, 0);
    Point onBox(b.objectives.box.x + b.objectives.box.w / 2, b.objectives.box.y + b.objectives.box.h / 2);
    struct Case {
        const char* tip;
        int phase;
        bool folds;
    };
    const Case cases[] = {
        {"", PHASE_PLAYER, true},
        {"Tutorial_Pod", PHASE_PLAYER, false},
        {"Tutorial_CombatBonusTouch", PHASE_PLAYER, true},
        {"", PHASE_END_TURN, false},
        {"", PHASE_ENEMY, false},
    };
    for (const Case& c : cases) {
        b.tips.clear();
        if (*c.tip) {
            b.AddTip(c.tip, Point(-1, -1));
            b.tips.front().UpdatePosition();
            ASSERT_FALSE(b.tips.front().rect.Contains(onBox.x, onBox.y)) << c.tip << ": the tip covers the box";
        }
        b.objectives.collapsed = false;
        b.iState = c.phase;
        MoveTo(b, onBox.x, onBox.y);
        ASSERT_TRUE(b.objectives.boxHovered);
        Click(b);
        b.iState = PHASE_PLAYER;
        EXPECT_EQ(b.objectives.collapsed, c.folds) << "tip '" << c.tip << "', phase " << c.phase;
    }
    b.tips.clear();
    // Once a refresh leaves no entries, the box's last place is empty screen: no hover, no click.
    b.objectives.collapsed = false;
    b.objectives.Clear();
    Frame(b);
    Record(b);
    MoveTo(b, onBox.x, onBox.y);
    EXPECT_FALSE(b.objectives.boxHovered);
    Click(b);
    EXPECT_FALSE(b.objectives.collapsed);
}

}  // namespace
