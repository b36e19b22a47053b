// The battle screen's weapons and aiming: the armed weapon's preview, firing by touch, the
// controller's cursor and hints, the pointer and fingers over the board and the panels.
#include "BattleScreenFixture.h"

namespace {

using battle_test::BattleScreenTest;

// A released stick leaves the controller's cursor between spaces: each frame it glides 7/16 of the
// way per 1/16 s back to the hovered space's centre and its dot fades, by the same amount whether
// the frame is drawn once, twice or not at all; the drawing shows the dot where the frame left it.
TEST_F(BattleScreenTest, TheControllerDotGlidesOnceAFrameHoweverOftenItIsDrawn)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    struct Restore {
        float delta = g_fFrameDelta;
        ~Restore() { g_fFrameDelta = delta; }
    } restore;
    g_fFrameDelta = 1.0f;
    const Point c = b.board->SpaceCenter(3, 3);
    const float cx = static_cast<float>(c.x);
    for (int draws : {0, 1, 2}) {
        b.hover = Point(3, 3);
        b.padCursor = b.padSnap = FloatPoint{cx + 100.0f, static_cast<float>(c.y)};
        b.dotAlpha = 1.0f;
        Frame(b);
        for (int d = 0; d < draws; ++d) {
            rec.Clear();
            ScopedDrawRecording recording(rec);
            b.DrawGrid();
        }
        EXPECT_FLOAT_EQ(b.padSnap.x, cx) << draws << " draws a frame";
        EXPECT_NEAR(b.padCursor.x, cx + 100.0f - 100.0f * 7.0f / 16.0f, 0.01f) << draws << " draws a frame";
        EXPECT_NEAR(b.dotAlpha, 13.0f / 16.0f, 0.01f) << draws << " draws a frame";
        if (draws > 0) {
            const DrawCall* dot = rec.Find("combat/artillery_dot.png");
            ASSERT_NE(dot, nullptr);
            EXPECT_NEAR(dot->colour.a, 13.0f / 16.0f, 0.01f);
            EXPECT_FLOAT_EQ(dot->x, static_cast<float>(static_cast<int>(b.padCursor.x) - std::lround(8.0f * b.GetScale())))
                << "the dot stands where the frame left the cursor";
        }
    }
    EXPECT_EQ(b.outline.size(), 4u);
    // On its snap point the cursor stays.
    b.padCursor = b.padSnap;
    Frame(b);
    EXPECT_FLOAT_EQ(b.padCursor.x, cx);
    // An open question hides the dot.
    b.confirmBox.Ask(false, true, "Skip_Units");
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.DrawGrid();
    }
    EXPECT_EQ(rec.Find("combat/artillery_dot.png"), nullptr);
    b.confirmBox.Close();
}

// The armed weapon's target area is kept between frames and asked of the weapon's script again only
// when the board, the unit or the aim changes: an unchanged board asks nothing, and a space turned
// to mountain under the armed move leaves the marked area at once, as does the unit moved.
TEST_F(BattleScreenTest, TheArmedWeaponsPreviewFollowsEveryBoardChange)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    ASSERT_NE(mech, nullptr);
    Select(b, mech);
    mech->ArmWeapon(0);
    b.hover = Point(-1, -1);
    b.board->cursorSpace = Point(-1, -1);
    const GL_Color moveColour(50, 255, 50, 0.25f);
    auto marked = [&] {
        std::set<std::pair<int, int>> spaces;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                const GL_Color& c = b.board->GetSpace(x, y).markColors[0];
                if (c.r == moveColour.r && c.g == moveColour.g && c.b == moveColour.b)
                    spaces.insert({x, y});
            }
        return spaces;
    };
    Frame(b);
    const auto before = marked();
    ASSERT_FALSE(before.empty()) << "the armed move marks its reachable spaces";

    // Unchanged frames reuse the area.
    int asked = b.weaponPreview.Computations();
    for (int i = 0; i < 5; ++i)
        Frame(b);
    EXPECT_EQ(b.weaponPreview.Computations(), asked) << "nothing changed, nothing is asked again";
    EXPECT_EQ(marked(), before);

    // A marked space becomes a mountain: it leaves the area on the next frame.
    Point changed(-1, -1);
    for (const auto& p : before)
        if (Point(p.first, p.second) != mech->GetSpace() && !b.board->IsPawnSpace(Point(p.first, p.second))) {
            changed = Point(p.first, p.second);
            break;
        }
    ASSERT_TRUE(b.board->IsValid(changed));
    const int terrain = b.board->GetTerrain(changed);
    b.board->SetTerrain(changed, TERRAIN_MOUNTAIN);
    Frame(b);
    auto after = marked();
    EXPECT_EQ(after.count({changed.x, changed.y}), 0u) << "the mountain at " << changed.GetString() << " is not reachable";
    EXPECT_EQ(mech->GetSkill(0)->GetStoredArea(), mech->GetTargetArea(0, mech->GetSpace()))
        << "the weapon's stored area is the script's";

    // Back to its terrain, the space is marked again.
    b.board->SetTerrain(changed, terrain);
    Frame(b);
    EXPECT_EQ(marked(), before);

    // The unit itself moved: the area is the one around its new space.
    Point to(-1, -1);
    for (const auto& p : before)
        if (!b.board->IsPawnSpace(Point(p.first, p.second)))
            to = Point(p.first, p.second);
    ASSERT_TRUE(b.board->IsValid(to));
    mech->SetSpace(to);
    Frame(b);
    std::set<std::pair<int, int>> expected;
    for (const Point& p : mech->GetTargetArea(0, to))
        expected.insert({p.x, p.y});
    EXPECT_EQ(marked(), expected);
}

// The first touch on a target only marks it; the unit box then offers its fire button, and a tap on
// the button fires at the marked space.
TEST_F(BattleScreenTest, ATouchedTargetIsFiredAtFromTheUnitBoxsButton)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    const Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    Pawn* enemy = b.board->GetPawn(target);
    ASSERT_NE(enemy, nullptr);
    MarkTutorialSeen("Tutorial_TouchAgain");
    SetTouchInputMode();
    Tap(b, b.board->SpaceCenter(mech->GetSpace().x, mech->GetSpace().y));
    Frame(b);
    ASSERT_EQ(b.selectedPawn, mech);
    b.pawnBox.ArmSlot(0);
    ASSERT_EQ(mech->GetArmedWeapon(), 1);
    Frame(b);
    EXPECT_FALSE(b.pawnBox.confirmEnabled) << "no target is marked yet";

    const int health = enemy->GetHealth();
    Tap(b, b.board->SpaceCenter(target.x, target.y));
    Frame(b);
    EXPECT_EQ(enemy->GetHealth(), health) << "the first touch only marks";
    EXPECT_EQ(b.highlightSpaces, std::vector<Point>{target});
    EXPECT_TRUE(b.board->GetSpace(target).bTargetZone);
    ASSERT_TRUE(b.pawnBox.confirmEnabled);
    const int predicted = enemy->predictedDamage;
    ASSERT_GT(predicted, 0);
    Record(b);
    EXPECT_TRUE(Drew(GetText("Button_Confirm_Touch_Shot")));

    const Rect2D& r = b.pawnBox.confirmButton.hitRect;
    Tap(b, Point(b.pawnBox.anchor.x + r.x + r.w / 2, b.pawnBox.anchor.y + r.y + r.h / 2));
    EXPECT_EQ(b.hover, target) << "a touch on the unit box keeps the marked space";
    EXPECT_TRUE(b.pawnBox.confirmRequested);
    Frame(b);
    EXPECT_FALSE(b.pawnBox.confirmRequested) << "the press is consumed";
    EXPECT_EQ(b.actions, 1);
    EXPECT_TRUE(b.highlightSpaces.empty() || !b.board->IsValid(b.highlightSpaces.front()));
    Settle(b);
    EXPECT_EQ(enemy->GetHealth(), std::max(0, health - predicted));
}

// A finger on the open tutorial slideshow is for the slideshow: the pointer's move that comes with
// it leaves the target the player touched before marked, and the unit aimed at it.
TEST_F(BattleScreenTest, AFingerOnTheSlideshowLeavesTheTouchedTargetMarked)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    const Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    MarkTutorialSeen("Tutorial_TouchAgain");
    SetTouchInputMode();
    Tap(b, b.board->SpaceCenter(mech->GetSpace().x, mech->GetSpace().y));
    Frame(b);
    ASSERT_EQ(b.selectedPawn, mech);
    b.pawnBox.ArmSlot(0);
    Frame(b);
    const Point onTarget = b.board->SpaceCenter(target.x, target.y);
    Tap(b, onTarget);
    Frame(b);
    ASSERT_EQ(b.highlightSpaces, std::vector<Point>{target});
    ASSERT_EQ(mech->GetTarget(), target);

    b.tutorialAnim.Open(0);
    g_FingersDown = 1;
    MoveTo(b, onTarget.x + 200, onTarget.y);
    b.OnTouch(false, 1, onTarget.x + 200, onTarget.y);
    MoveTo(b, onTarget.x + 210, onTarget.y);
    g_FingersDown = 0;
    b.OnTouch(false, 2, onTarget.x + 210, onTarget.y);
    EXPECT_EQ(b.highlightSpaces, std::vector<Point>{target});
    EXPECT_TRUE(b.board->GetSpace(target).bTargetZone);
    EXPECT_EQ(mech->GetTarget(), target);
    b.tutorialAnim.Close();
}

// A press of the fire button that is no longer offered (the mark went away) fires nothing.
TEST_F(BattleScreenTest, APressOfTheFireButtonNoLongerOfferedIsDropped)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    const Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    SetTouchInputMode();
    Select(b, mech);
    b.pawnBox.ArmSlot(0);
    b.hover = target;
    mech->SetTarget(target);
    b.pawnBox.confirmRequested = true;
    Frame(b);
    EXPECT_FALSE(b.pawnBox.confirmRequested);
    EXPECT_TRUE(b.highlightSpaces.empty()) << "the press did not act on the hovered space";
    EXPECT_EQ(b.actions, 0);
}

// Every frame the battle reads the fingers: two make a gesture the board is told of, none ends a
// drag, and outside touch play no touched target stays marked.
TEST_F(BattleScreenTest, TheBattleFollowsTheFingersAndDropsTouchMarksOutsideTouchPlay)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const Point marked(3, 3);
    const Point dragStart(400, 300);
    struct Case {
        const char* what;
        int mode;
        int fingers;
        bool twoFingers;
        bool marksKept;
        bool dragKept;
    };
    for (const Case& c : {Case{"touch, two fingers", INPUT_TOUCH, 2, true, true, true},
                          Case{"touch, one finger", INPUT_TOUCH, 1, false, true, true},
                          Case{"touch, none", INPUT_TOUCH, 0, false, true, false},
                          Case{"mouse, two fingers", INPUT_MOUSE, 2, false, false, true},
                          Case{"controller, none", INPUT_GAMEPAD, 0, false, false, false}}) {
        if (c.mode == INPUT_TOUCH)
            SetTouchInputMode();
        else if (c.mode == INPUT_GAMEPAD)
            SetGamepadInputMode();
        else
            SetMouseInputMode();
        g_FingersDown = c.fingers;
        b.highlightSpaces = {marked};
        b.board->GetSpace(marked).bTargetZone = true;
        b.touchStart = dragStart;
        Frame(b);
        EXPECT_EQ(b.board->bTwoFingers, c.twoFingers) << c.what;
        EXPECT_EQ(b.board->GetSpace(marked).bTargetZone, c.marksKept) << c.what;
        EXPECT_EQ(b.highlightSpaces.empty(), !c.marksKept) << c.what;
        EXPECT_EQ(b.touchStart, c.dragKept ? dragStart : Point(-1, -1)) << c.what;
    }
}

// Each change of side puts a touch player's pointer off the board; a mouse keeps its place.
TEST_F(BattleScreenTest, TheTurnPhasesLiftATouchPointer)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const Point pointer(500, 400);
    for (bool touch : {true, false}) {
        if (touch)
            SetTouchInputMode();
        else
            SetMouseInputMode();
        for (int phase : {PHASE_END_TURN, PHASE_ENEMY, PHASE_PLAYER}) {
            SetMousePosition(pointer);
            b.SetPhase(phase);
            ASSERT_EQ(b.iState, phase);
            EXPECT_EQ(GetMousePosition(), touch ? Point(-1, -1) : pointer) << "phase " << phase << " touch " << touch;
        }
    }
}

// The board keeps no hover under a tip's box, under the unit panel or while the tutorial slideshow
// is open, so that an armed weapon never aims at a space the player cannot see; a unit hovered in
// the unit list marks its own space.
TEST_F(BattleScreenTest, TheBoardHasNoHoverUnderTheInterface)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Select(b, Mech(b, 0));
    Record(b);
    // A pointer spot over the board, under a tip pointing at a board space (the first whose tip box
    // stands over the board at this screen size), and one under the unit panel, when the panel
    // reaches over the board.
    Point tipSpace(-1, -1), underTip(-1, -1);
    for (int y = 0; y < 8 && tipSpace.x < 0; ++y)
        for (int x = 0; x < 8 && tipSpace.x < 0; ++x) {
            b.tips.clear();
            b.AddTip("Tutorial_Pod", Point(x, y));
            TipWindow& tip = b.tips.front();
            tip.UpdatePosition();
            Point centre(tip.rect.x + tip.rect.w / 2, tip.rect.y + tip.rect.h / 2);
            if (b.board->IsValid(b.board->ScreenToSpace(centre.x, centre.y))) {
                tipSpace = Point(x, y);
                underTip = centre;
            }
        }
    ASSERT_GE(tipSpace.x, 0) << "some tip stands over the board";
    Point underPanel(-1, -1);
    for (int y = 0; y < ScreenSizeY() && underPanel.x < 0; y += 4)
        for (int x = 0; x < ScreenSizeX() && underPanel.x < 0; x += 4)
            if (b.pawnBox.IsMouseOver(x, y) && b.board->IsValid(b.board->ScreenToSpace(x, y)))
                underPanel = Point(x, y);
    b.tips.clear();

    struct Case {
        const char* what;
        std::function<void()> open, close;
        Point at;
    };
    std::vector<Case> cases = {
        {"a tip", [&] { b.AddTip("Tutorial_Pod", tipSpace); b.tips.front().UpdatePosition(); },
         [&] { b.tips.clear(); }, underTip},
        {"the slideshow", [&] { b.tutorialAnim.Open(0); }, [&] { b.tutorialAnim.Close(); }, underTip},
    };
    if (underPanel.x >= 0)
        cases.push_back({"the unit panel", [] {}, [] {}, underPanel});
    for (const Case& c : cases) {
        if (std::string(c.what) != "the unit panel") {
            MoveTo(b, c.at.x, c.at.y);
            EXPECT_TRUE(b.board->IsValid(b.hover)) << c.what << ": the spot is on the board when nothing covers it";
        }
        c.open();
        MoveTo(b, c.at.x, c.at.y);
        EXPECT_EQ(b.hover, Point(-1, -1)) << c.what;
        c.close();
    }

    Frame(b);
    Record(b);
    ASSERT_FALSE(b.pawnList.rowRects.empty());
    const Rect2D& row = b.pawnList.rowRects[2];
    Pawn* listed = b.pawnList.units[2];
    b.board->GetSpace(listed->GetSpace().x, listed->GetSpace().y).SetSelected(false);
    MoveTo(b, row.x + 10, row.y + 10);
    EXPECT_EQ(b.hoverPawn, listed);
    EXPECT_TRUE(b.board->GetSpace(listed->GetSpace().x, listed->GetSpace().y).IsSelected());
}

// In the developer mode a left click with Ctrl held is the developer's: it sends the selected
// unit through a rift to the space, or with nothing selected hits the space for 1. Without the
// developer mode it is an ordinary click.
TEST_F(BattleScreenTest, TheDevelopersCtrlClickRiftsTheSelectedUnitOrHitsTheSpace)
{
    struct Case {
        const char* name;
        int debug;
        bool selected;
        bool rift, hit;
    };
    for (const Case& c : {Case{"a unit selected", 1, true, true, false}, Case{"nothing selected", 1, false, false, true},
                          Case{"not the developer", 0, false, false, false}}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        SetSetting("debug", c.debug);
        Pawn* mech = Mech(b, 0);
        Pawn* target = nullptr;
        for (Pawn* p : b.board->pawns)
            if (p->GetTeam() == TEAM_ENEMY && !p->IsDead() && !p->IsArmored() && !p->IsShield())
                target = p;
        ASSERT_NE(target, nullptr) << c.name;
        if (c.selected)
            Select(b, mech);
        // The rift goes to an empty space; the hit is on the enemy.
        Point space = target->GetSpace();
        if (c.selected)
            for (int x = 0; x < 8; ++x)
                for (int y = 0; y < 8; ++y)
                    if (space == target->GetSpace() && !b.board->IsPawnSpace(Point(x, y)) &&
                        !b.board->IsBlocked(Point(x, y), mech->GetPathProf()))
                        space = Point(x, y);
        const int health = target->GetHealth();
        Point at = b.board->SpaceCenter(space.x, space.y);
        MoveTo(b, at.x, at.y);
        ASSERT_EQ(b.hover, space) << c.name;
        SDL_SetModState(KMOD_LCTRL);
        Click(b);
        SDL_SetModState(KMOD_NONE);
        EXPECT_EQ(mech->riftPoint == space, c.rift) << c.name;
        Settle(b);
        EXPECT_EQ(target->GetHealth(), c.hit ? health - 1 : health) << c.name;
        SetSetting("debug", 0);
    }
}

// With a controller the context row names what the buttons would do on the cursor's space.
TEST_F(BattleScreenTest, TheControllerHintsNameWhatTheCursorWouldDo)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    Pawn* mech = Mech(b, 0);
    Pawn* other = Mech(b, 1);
    auto texts = [&] {
        std::vector<std::string> list;
        for (const auto& hint : b.GamepadHintList())
            list.push_back(hint.first);
        return list;
    };
    // Another unit under the cursor: select it.
    b.hoverPawn = other;
    EXPECT_EQ(texts(), std::vector<std::string>{GetText("Gamepad_SelectUnit")});
    // The selected unit's move armed on a space it can reach: move there.
    b.selectedPawn = mech;
    b.hoverPawn = nullptr;
    Point reach(-1, -1);
    for (const Point& p : mech->GetTargetArea(0, mech->GetSpace()))
        if (!b.board->IsValid(reach) && !b.board->IsPawnSpace(p) && p != mech->GetSpace())
            reach = p;
    ASSERT_TRUE(b.board->IsValid(reach));
    mech->ArmWeapon(0);
    mech->SetTarget(reach);
    EXPECT_EQ(texts(), std::vector<std::string>{GetText("Gamepad_MoveUnit")});
    // A weapon armed on an enemy it hits: fire, or cancel the shot.
    Point target = EnemyTargetFor(b, mech);
    ASSERT_TRUE(b.board->IsValid(target));
    mech->ArmWeapon(1);
    mech->SetTarget(target);
    EXPECT_EQ(texts(), (std::vector<std::string>{GetText("Gamepad_FireWeapon"), GetText("Gamepad_Cancel_Shot")}));
    // Nothing left to do after an action: end the turn.
    mech->ArmWeapon(-1);
    b.selectedPawn = nullptr;
    b.actions = 1;
    for (Pawn* m : b.board->GetTeamPawns(TEAM_MECH))
        m->bActive = false;
    Record(b);
    EXPECT_EQ(texts(), std::vector<std::string>{GetText("Gamepad_End_Turn")});
}

// What takes the pad takes the controller's marks under it: the battle's own question hides the
// context row and the cursor dot, the tutorial picture the row, and the escape menu (the game's
// windows over the battle) the row, the dot and the end-turn hint boxes.
TEST_F(BattleScreenTest, TheControllerHintsGiveWayToWhatTakesThePad)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    b.tips.clear();
    const float saved = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    struct Case {
        const char* name;
        std::function<void()> open, close;
        bool row, boxes, dot;
    };
    const Case cases[] = {
        {"nothing over the battle", [] {}, [] {}, true, true, true},
        {"the battle's question", [&] { b.confirmBox.Ask(false, true, "Skip_Units"); },
         [&] { b.confirmBox.Close(); }, false, true, false},
        {"the tutorial picture", [&] { b.tutorialAnim.Open(1); }, [&] { b.tutorialAnim.Close(); }, false, true, true},
        {"the escape menu", [&] { b.padHintsCovered = true; }, [&] { b.padHintsCovered = false; }, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.hoverPawn = Mech(b, 1);
        b.bStickMoving = true;
        c.open();
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.DrawGrid();
            b.Draw();
        }
        ASSERT_EQ(b.GamepadHintList().size(), 1u);
        EXPECT_EQ(Drew(GetText("Gamepad_SelectUnit")), c.row);
        EXPECT_EQ(Drew(GetText("Gamepad_Undo_Move")), c.boxes);
        EXPECT_EQ(rec.Find("combat/artillery_dot.png") != nullptr, c.dot);
        c.close();
    }
    g_fFrameDelta = saved;
}

// Every change of the hovered space is heard once, with the sound of what is there: a unit, a
// terrain other than road, else the plain one, which also marks the pointer leaving the board.
TEST_F(BattleScreenTest, EachNewHoverIsHeardOnceWithTheSoundOfWhatIsThere)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SoundControl::Reset();
    {
        test_support::LogCapture logged;
        SoundControl::Init();
        logged.Take();
    }
    SoundRuntime::System* runtime = SoundControl::GetRuntime();
    ASSERT_NE(runtime, nullptr);
    auto find = [&](const std::function<bool(const Point&)>& fits) {
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (!b.board->GetPawn(Point(x, y)) && fits(Point(x, y)))
                    return Point(x, y);
        return Point(-1, -1);
    };
    const Point unit = Mech(b, 0)->GetSpace();
    const Point road = find([&](const Point& p) { return b.board->GetTerrain(p) == TERRAIN_ROAD; });
    const Point other = find([&](const Point& p) { return b.board->GetTerrain(p) != TERRAIN_ROAD; });
    ASSERT_TRUE(b.board->IsValid(road));
    ASSERT_TRUE(b.board->IsValid(other));
    struct Step {
        const char* what;
        Point space;  // (-1, -1): a point off the board
        std::string sound;  // empty: none
    };
    const Step steps[] = {{"a unit", unit, "highlight_character_unit"},
                          {"the same space again", unit, ""},
                          {"road", road, "highlight_map_unit"},
                          {"other terrain", other, "highlight_terrain_unit"},
                          {"off the board", Point(-1, -1), "highlight_map_unit"},
                          {"still off the board", Point(-1, -1), ""}};
    int offBoardX = ScreenSizeX() - 3;
    for (const Step& step : steps) {
        size_t before = runtime->GetCalls().size();
        if (b.board->IsValid(step.space)) {
            Point c = b.board->SpaceCenter(step.space.x, step.space.y);
            MoveTo(b, c.x, c.y);
        } else {
            MoveTo(b, offBoardX--, ScreenSizeY() / 2);
        }
        ASSERT_EQ(b.hover, step.space) << step.what;
        // Sounds asked for in a frame start with the sound module's update.
        SoundControl::Update();
        std::vector<std::string> heard;
        const std::vector<SoundRuntime::RuntimeCall>& calls = runtime->GetCalls();
        for (size_t i = before; i < calls.size(); ++i)
            if (calls[i].kind == SoundRuntime::RuntimeCall::START && calls[i].path.find("/highlight_") != std::string::npos)
                heard.push_back(calls[i].path);
        std::vector<std::string> expected;
        if (!step.sound.empty())
            expected.push_back("event:/ui/battle/" + step.sound);
        EXPECT_EQ(heard, expected) << step.what;
    }
    SoundControl::Reset();
}

// A weapon armed on the unit panel with a controller moves the cursor into the weapon's target
// area; armed with the mouse, the pointer stays where the player put it.
TEST_F(BattleScreenTest, AWeaponArmedWithAControllerSnapsTheCursorIntoItsArea)
{
    struct Case {
        bool gamepad;
        bool snaps;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        if (c.gamepad)
            SetGamepadInputMode();
        Pawn* mech = Mech(b, 0);
        Select(b, mech);
        ASSERT_EQ(b.pawnBox.unit, mech);
        std::vector<Point> area = mech->GetTargetArea(1, mech->GetSpace());
        area.push_back(mech->GetSpace());
        ASSERT_GT(area.size(), 1u);
        Point far(-1, -1);
        int best = -1;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                int d = std::abs(x - mech->GetSpace().x) + std::abs(y - mech->GetSpace().y);
                if (d > best && std::find(area.begin(), area.end(), Point(x, y)) == area.end()) {
                    best = d;
                    far = Point(x, y);
                }
            }
        ASSERT_GE(far.x, 0);
        Point c0 = b.board->SpaceCenter(far.x, far.y);
        b.hover = far;
        b.padSpace = far;
        b.padCursor = b.padSnap = FloatPoint{static_cast<float>(c0.x), static_cast<float>(c0.y)};
        b.pawnBox.ArmSlot(0);
        ASSERT_EQ(mech->GetArmedWeapon(), 1);
        EXPECT_EQ(b.pawnBox.armedByGamepad, c.gamepad);
        Frame(b);
        EXPECT_FALSE(b.pawnBox.armedByGamepad) << "the flag is consumed";
        bool inArea = std::find(area.begin(), area.end(), b.hover) != area.end();
        EXPECT_EQ(inArea, c.snaps) << "gamepad " << c.gamepad;
        ResetInputMode();
    }
}

// A touch on the tile panel's button is the panel's alone; the question, the slideshow and a held
// banner keep a touch off the board; on the unit panel the cursor stays where it was and nothing
// under the panel is selected or dragged. A lift always ends the press.
TEST_F(BattleScreenTest, ATouchOnAPanelOrUnderAModalWindowLeavesTheBoardAlone)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetTouchInputMode();
    Pawn* mech = Mech(b, 0);
    Pawn* other = Mech(b, 1);
    Point home = mech->GetSpace();
    Point onMech = b.board->SpaceCenter(home.x, home.y);
    Point onOther = b.board->SpaceCenter(other->GetSpace().x, other->GetSpace().y);
    b.OnTouch(false, 1, onMech.x, onMech.y);
    b.OnTouch(false, 2, onMech.x, onMech.y);
    ASSERT_EQ(b.selectedPawn, mech);
    Frame(b);
    Record(b);
    const Rect2D& tile = b.spaceInfoBox.rect;
    ASSERT_GT(tile.w, 0) << "the tile panel describes the touched space";
    Point onTileButton(tile.x + tile.w / 2, tile.y + tile.h / 2);

    struct Case {
        const char* what;
        std::function<void()> open, close;
        Point at;
        bool keepsCursor;  // else the board has no cursor
        bool pressed;      // the touch is a press on the board
    };
    auto touch = [&](const Case& c) {
        b.hover = home;
        c.open();
        b.OnTouch(false, 1, c.at.x, c.at.y);
        EXPECT_EQ(b.hover, c.keepsCursor ? home : Point(-1, -1)) << c.what;
        EXPECT_EQ(b.bTouchDown, c.pressed) << c.what;
        EXPECT_EQ(b.selectedPawn, mech) << c.what;
        EXPECT_FALSE(b.bSwipeMode) << c.what << ": a drag began on the selected unit";
        b.OnTouch(false, 2, c.at.x, c.at.y);
        EXPECT_FALSE(b.bTouchDown) << c.what;
        c.close();
    };
    const Case cases[] = {
        {"the tile panel's button", [] {}, [] {}, onTileButton, true, false},
        {"the question", [&] { b.confirmBox.Ask(false, true, "Reset_Turn"); }, [&] { b.confirmBox.Close(); }, onOther,
         false, true},
        {"the slideshow", [&] { b.tutorialAnim.Open(0); }, [&] { b.tutorialAnim.Close(); }, onOther, false, true},
        {"the held banner", [&] { b.bHoldBanner = true; }, [&] { b.bHoldBanner = false; }, onOther, false, true},
    };
    for (const Case& c : cases)
        touch(c);

    // A press that began on the board and is lifted over the tile panel's button ends there too.
    Point empty(-1, -1);
    for (int x = 0; x < 8 && empty.x < 0; ++x)
        for (int y = 0; y < 8 && empty.x < 0; ++y)
            if (!b.board->IsPawnSpace(Point(x, y)))
                empty = Point(x, y);
    Point onEmpty = b.board->SpaceCenter(empty.x, empty.y);
    b.OnTouch(false, 1, onEmpty.x, onEmpty.y);
    ASSERT_TRUE(b.bTouchDown);
    b.OnTouch(false, 2, onTileButton.x, onTileButton.y);
    EXPECT_FALSE(b.bTouchDown);

    // The unit panel answers for the armed weapon's slot (and the touch confirm button).
    b.pawnBox.ArmSlot(0);
    ASSERT_EQ(mech->GetArmedWeapon(), 1);
    Record(b);
    Point onUnitPanel(-1, -1);
    for (int y = 0; y < ScreenSizeY() && onUnitPanel.x < 0; y += 4)
        for (int x = 0; x < ScreenSizeX() && onUnitPanel.x < 0; x += 4)
            if (b.pawnBox.IsMouseOver(x, y))
                onUnitPanel = Point(x, y);
    ASSERT_GE(onUnitPanel.x, 0);
    touch({"the unit panel", [] {}, [] {}, onUnitPanel, true, true});

}

}  // namespace
