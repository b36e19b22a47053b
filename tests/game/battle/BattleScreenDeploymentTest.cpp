// The battle screen's deployment: the confirm button and its hint, and the panels' texts and the
// waiting mechs in each direction of writing.
#include "BattleScreenFixture.h"

namespace {

using battle_test::BattleScreenTest;

// With a controller, the deployment's confirm hint stands once every mech is placed and shows the
// glyph of the button that confirms: pressing the button of the drawn glyph ends the deployment.
// It gives way to the escape menu.
TEST_F(BattleScreenTest, TheDeploymentConfirmHintShowsTheGlyphOfTheButtonThatConfirms)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    SetGamepadInputMode();
    const std::string hint = GetText("Gamepad_Confirm_Deployment");
    Frame(b);
    Record(b);
    EXPECT_FALSE(Drew(hint)) << "no hint before the mechs are placed";

    PlaceMechs(b);
    ASSERT_FALSE(HasFatalFailure());
    Frame(b);
    Record(b);
    const DrawCall* text = rec.FindText(hint);
    ASSERT_NE(text, nullptr);
    // The glyph: a controller picture just before the text, on its row.
    const DrawCall* glyph = nullptr;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0 && c.ex <= text->bx + 1 &&
            text->bx - c.ex < 30 && c.sy < text->by + text->h && c.ey > text->by)
            glyph = &c;
    ASSERT_NE(glyph, nullptr) << "the hint has no button glyph";
    int button = -1;
    for (int candidate = 0; candidate < 20 && button < 0; ++candidate)
        if (GetGamepadGlyphName(candidate) == glyph->image)
            button = candidate;
    ASSERT_GE(button, 0) << glyph->image;
    // Under the escape menu the pad works the menu: the hint gives way.
    b.padHintsCovered = true;
    Record(b);
    EXPECT_FALSE(Drew(hint)) << "the hint under the escape menu";
    b.padHintsCovered = false;

    b.OnControllerButton(INPUT_PRESSED, button);
    EXPECT_NE(b.iState, PHASE_DEPLOYMENT) << "the button of the glyph " << glyph->image << " confirms";
}

// In touch play the deployment's confirm button stands right of the options button, with the
// panels: a tap on any part of the button drawn confirms, a tap on the empty screen beside it does not.
TEST_F(BattleScreenTest, ATapOnTheDrawnDeploymentButtonConfirmsAndBesideItNot)
{
    struct Case {
        const char* name;
        int dx;  // from the drawn button's left edge
        bool confirms;
    };
    for (const Case& c : {Case{"its right end", 200, true}, Case{"its left end", 5, true},
                          Case{"beside it, to the left", -40, false}}) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = NewBattle("Mission_Purge");
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        PlaceMechs(b);
        ASSERT_FALSE(HasFatalFailure());
        MarkTutorialSeen("Tutorial_TouchAgain");
        SetTouchInputMode();
        Frame(b);
        Record(b);
        const Rect2D drawn = b.deployDoneButton.hitRect;
        const DrawCall* label = rec.FindText(GetText("Button_Deployment_Done"));
        ASSERT_NE(label, nullptr);
        ASSERT_GE(label->bx, drawn.x) << "the label is drawn on the button";
        ASSERT_LE(label->bx + label->w, drawn.x + drawn.w);
        Tap(b, Point(drawn.x + c.dx, drawn.y + drawn.h / 2));
        Frame(b);
        EXPECT_EQ(b.iState != PHASE_DEPLOYMENT, c.confirms);
        ResetInputMode();
    }
}

// A finger's tap places the mech being deployed there and the log tells the space it stands on.
// The finger is gone: the next mech waits off the board, not drawn over the one just placed with
// the swap as if a finger still stood there.
TEST_F(BattleScreenTest, AFingersPlacementLeavesNoCursorOnThePlacedMech)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    SetTouchInputMode();
    Frame(b);
    ASSERT_EQ(b.iDeployStep, 0);
    Point space(-1, -1);
    for (const Point& p : b.deployZone)
        if (!b.board->IsValid(space) && !b.board->IsPawnSpace(p))
            space = p;
    ASSERT_TRUE(b.board->IsValid(space));
    std::string log;
    {
        test_support::LogCapture logged;
        Tap(b, b.board->SpaceCenter(space.x, space.y));
        log = logged.Take();
    }
    ASSERT_EQ(Mech(b, 0)->GetSpace(), space) << log;
    EXPECT_NE(log.find("Battle: mech 0 placed at " + std::to_string(space.x) + ", " + std::to_string(space.y) + "\n"),
              std::string::npos)
        << log;
    for (int i = 0; i < 3; ++i)
        Frame(b);
    Record(b);
    ASSERT_EQ(b.iDeployStep, 1);
    EXPECT_NE(Mech(b, 0)->deployState, 4) << "the placed mech is shown swapping";
    EXPECT_NE(Mech(b, 1)->deployState, 4) << "the next mech is shown swapping";
    int swap = 0;
    for (const DrawCall& c : rec.calls)
        swap += c.image == "combat/deployment_swap.png";
    EXPECT_EQ(swap, 0);

    // The placed mech picked up again (as from the unit list); a tap on another free space of the
    // zone sets it down there, and the log names that space.
    Select(b, Mech(b, 0));
    ASSERT_EQ(b.iDeployStep, 0);
    Point other(-1, -1);
    for (const Point& p : b.deployZone)
        if (!b.board->IsValid(other) && !b.board->IsPawnSpace(p))
            other = p;
    ASSERT_TRUE(b.board->IsValid(other));
    {
        test_support::LogCapture logged;
        Tap(b, b.board->SpaceCenter(other.x, other.y));
        log = logged.Take();
    }
    ASSERT_EQ(Mech(b, 0)->GetSpace(), other) << log;
    EXPECT_NE(log.find("Battle: mech 0 placed at " + std::to_string(other.x) + ", " + std::to_string(other.y) + "\n"),
              std::string::npos)
        << log;
    for (int i = 0; i < 3; ++i)
        Frame(b);
    EXPECT_NE(Mech(b, 0)->deployState, 4) << "the moved mech is shown swapping";
}

// With every mech placed the deployment's confirm label is drawn once, pulsing over the button's
// pulsing fill: the button's own label under it would show as a second one.
TEST_F(BattleScreenTest, ThePlacedDeploymentsConfirmLabelIsDrawnOnce)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    PlaceMechs(b);
    ASSERT_FALSE(HasFatalFailure());
    Frame(b);
    Record(b);
    ASSERT_TRUE(b.deployDoneButton.IsEnabled());
    std::vector<const DrawCall*> labels;
    for (const DrawCall& c : rec.calls)
        if (c.kind == DRAWCALL_TEXT && c.image == GetText("Button_Deployment_Done"))
            labels.push_back(&c);
    // An outlined text is recorded as its outline and then its fill, at one place.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[0]->bx, labels[1]->bx, 2.0f);
    EXPECT_NEAR(labels[0]->by, labels[1]->by, 2.0f);
}

// The deployment panel's texts stand against its left edge, and in Arabic against its right edge,
// both while a mech is placed and once every mech is.
TEST_F(BattleScreenTest, TheDeploymentPanelsTextsFollowTheDirectionOfWriting)
{
    struct Restore {
        ~Restore() { SetLanguage(1); }
    } restore;
    for (int language : {1, LANGUAGE_ARABIC}) {
        SetLanguage(language);
        BoardPlayer& b = NewBattle("Mission_Purge");
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        Frame(b);
        for (bool placed : {false, true}) {
            SCOPED_TRACE("language " + std::to_string(language) + (placed ? ", every mech placed" : ""));
            if (placed) {
                PlaceMechs(b);
                ASSERT_FALSE(HasFatalFailure());
                Frame(b);
            }
            Record(b);
            const Rect2D box = b.deployBoxRect.GetRect();
            Pawn* mech = b.board->GetPawn(0);
            ASSERT_TRUE(mech);
            std::vector<std::string> texts = {GetText("Deploying_Mech", mech->GetMechName()),
                                              GetText("Deploying_Instructions")};
            if (placed)
                texts = {GetText("Deploying_Complete"), GetText("Deploying_Confirm")};
            for (const std::string& text : texts) {
                const DrawCall* drawn = rec.FindText(text);
                ASSERT_TRUE(drawn) << text;
                if (language == LANGUAGE_ARABIC)
                    EXPECT_LT(box.x + box.w - (drawn->bx + drawn->w), 20.0f) << text << " stands away from the right edge";
                else
                    EXPECT_LT(drawn->bx - box.x, 85.0f) << text;
                EXPECT_GE(drawn->bx, static_cast<float>(box.x)) << text;
                EXPECT_LE(drawn->bx + drawn->w, static_cast<float>(box.x + box.w)) << text;
            }
        }
    }
}

// The row of mechs still waiting to be placed: its text stands where its text placement puts it
// (the sample's inside its panel, a modder's where the modder wants it, by its alignment), and the
// waiting mechs follow the text's end.
TEST_F(BattleScreenTest, TheWaitingMechsFollowTheTextOfTheirTextPlacement)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    Frame(b);
    ASSERT_EQ(b.iDeployStep, 0);
    const std::string text = GetText("Deploy_Remaining");
    struct Case {
        const char* what;
        const char* placement;  // the script's placement of "deploy_remaining"; empty: the sample's
        int left;               // where the text's left edge must stand (-1: inside the panel)
        int right;              // where its right edge must stand (-1: anywhere)
    };
    for (const Case& c : {Case{"the sample layout", "", -1, -1},
                          Case{"left-aligned at 700", "Text('Deploy_Remaining', Point(700, 400), 12, ALIGN_LEFT)", 700, -1},
                          Case{"right-aligned at 700", "Text('Deploy_Remaining', Point(700, 400), 12, ALIGN_RIGHT)", -1, 700}}) {
        if (*c.placement) {
            ASSERT_EQ(g_ActiveLua.RunString(std::string("local before = GetTextData\n"
                                                        "function GetTextData(name)\n"
                                                        "  if name == 'deploy_remaining' then return ") +
                                            c.placement + " end\n  return before(name)\nend"),
                      "");
            ReloadLayoutData();
        }
        Record(b);
        int index = TextIndex(text);
        ASSERT_GE(index, 0) << c.what;
        const DrawCall& t = rec.calls[static_cast<size_t>(index)];
        if (c.left >= 0) {
            EXPECT_NEAR(t.bx, c.left, 3.0f) << c.what;
        }
        if (c.right >= 0) {
            EXPECT_NEAR(t.bx + t.w, c.right, 3.0f) << c.what;
        }
        if (c.left < 0 && c.right < 0) {
            Rect2D panel = GetBox("deploy_remaining");
            EXPECT_GE(t.bx, panel.x - 2.0f) << c.what;
            EXPECT_LT(t.bx + t.w, static_cast<float>(panel.x + panel.w)) << c.what;
            EXPECT_GE(t.by, panel.y - 2.0f) << c.what;
            EXPECT_LT(t.by, static_cast<float>(panel.y + panel.h)) << c.what;
        }
        if (*c.placement) {
            EXPECT_NEAR(t.by, 400.0f, 12.0f) << c.what;
        }
        // The two waiting mechs, found by their own pictures among what is drawn after the text.
        float end = t.bx + t.w;
        std::vector<DrawCall> calls = rec.calls;
        for (int id = 1; id <= 2; ++id) {
            const std::string picture = SpriteImage(*Mech(b, id));
            ASSERT_FALSE(picture.empty());
            const DrawCall* shown = nullptr;
            for (size_t i = static_cast<size_t>(index) + 1; i < calls.size() && !shown; ++i)
                if (calls[i].kind == DRAWCALL_IMAGE && calls[i].image == picture)
                    shown = &calls[i];
            ASSERT_NE(shown, nullptr) << c.what << ": mech " << id;
            EXPECT_GT((shown->sx + shown->ex) / 2.0f, end) << c.what << ": mech " << id << " stands before the text's end";
            EXPECT_LT((shown->sx + shown->ex) / 2.0f, end + 120.0f) << c.what << ": mech " << id << " is far from the text";
        }
    }
}


// With the pad's cursor on a building outside the deployment zone, the mech being deployed (not
// yet on the board, so drawn only where it would go) is shown there marked as not placeable: its
// X, not the arrow of a placeable space, and nothing to swap. (The building's two yellow power
// pips under the cursor are its own.)
TEST_F(BattleScreenTest, TheDeployingMechOverABuildingOutsideTheZoneShowsItsXAndNoSwap)
{
    BoardPlayer& b = NewBattle("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    SetGamepadInputMode();
    Frame(b);
    Point building(-1, -1);
    for (int x = 0; x < 8 && building.x < 0; ++x)
        for (int y = 0; y < 8; ++y)
            if (b.board->IsBuilding(Point(x, y)) &&
                std::find(b.deployZone.begin(), b.deployZone.end(), Point(x, y)) == b.deployZone.end()) {
                building = Point(x, y);
                break;
            }
    ASSERT_GE(building.x, 0);
    for (int i = 0; i < 2; ++i) {
        b.hover = building;
        b.board->cursorSpace = building;
        Frame(b);
    }
    Record(b);
    int x = 0, swap = 0, arrow = 0;
    for (const DrawCall& c : rec.calls) {
        x += c.image == "combat/deployment_x.png";
        swap += c.image == "combat/deployment_swap.png";
        arrow += c.image == "combat/deployment_arrow.png";
    }
    EXPECT_EQ(Mech(b, 0)->deployState, 3);
    EXPECT_GE(x, 1) << "the mech's X where it cannot be placed";
    EXPECT_EQ(arrow, 0) << "the arrow of a placeable space";
    EXPECT_EQ(swap, 0) << "nothing is swapped";
}

}  // namespace

namespace {

using battle_test::BattleScreenTest;

// By finger nothing is hovered between the touches of the deployment: the tile box and the unit
// panel with nothing to show are left out, not drawn as empty frames; a finger on a space fills
// the tile box, a picked-up mech the panel. The mouse keeps the frames where the boxes open.
TEST_F(BattleScreenTest, ByFingerTheDeploymentLeavesOutTheEmptyBoxes)
{
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "by finger" : "by mouse");
        BoardPlayer& b = NewBattle("Mission_Purge");
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        PlaceMechs(b);
        ASSERT_FALSE(HasFatalFailure());
        if (touch)
            SetTouchInputMode();
        b.hover = Point(-1, -1);
        b.board->cursorSpace = b.hover;
        Frame(b);
        Record(b);
        ASSERT_EQ(b.pawnBox.unit, nullptr);
        EXPECT_EQ(rec.restingFrames.size(), touch ? 0u : 1u) << "the unit panel's empty frame";
        EXPECT_EQ(b.spaceInfoBox.rect.w > 0, !touch) << "the tile box's empty frame";
        for (const LayoutFault& f : rec.LayoutFaults())
            if (touch || !b.IsTileBoxRestingFrame(f))
                ADD_FAILURE() << f.what << " " << f.detail;
        // A finger held on a free space of the zone: the tile box describes it.
        Point free(-1, -1);
        for (const Point& p : b.deployZone)
            if (!b.board->IsValid(free) && !b.board->IsPawnSpace(p))
                free = p;
        ASSERT_TRUE(b.board->IsValid(free));
        b.hover = free;
        b.board->cursorSpace = free;
        Frame(b);
        Record(b);
        EXPECT_GT(b.spaceInfoBox.rect.w, 0) << "a held space is described";
        // A mech picked up: the panel shows it.
        b.hover = Point(-1, -1);
        b.board->cursorSpace = b.hover;
        Select(b, Mech(b, 0));
        Record(b);
        EXPECT_TRUE(Drew(Mech(b, 0)->GetMechName()));
        ResetInputMode();
    }
}

}  // namespace
