// The battle screen's tips, radio and banners: when a tip shows and closes, the fallen grid's flash
// and banner, and what stands over what between them.
#include "BattleScreenFixture.h"
#include "engine/core/CApp.h"
#include "engine/core/KeyBindings.h"
#include "support/LogCapture.h"

namespace {

using battle_test::BattleScreenTest;

// A fallen grid is drawn twice a frame (under the interface and again on top of it); its flashes
// and alert still advance once a frame, in the battle's update.
TEST_F(BattleScreenTest, AFallenGridFlashesOncePerFrameThoughDrawnTwice)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    const float frameDelta = g_fFrameDelta;
    g_fFrameDelta = 1.0f;
    PowerBar campaign(0, 7);
    b.grid = &campaign;
    ASSERT_TRUE(b.IsCampaignGridDown());
    PowerBarLook& look = b.gridBox.look;
    look.gainFlash.Start(0.0f);
    look.resistFlash.Start(0.0f);
    look.alert.Show(false, "Alert_FullOverflow", Point(400, 85));
    const float gain = look.gainFlash.GetTime();
    const float resist = look.resistFlash.GetTime();
    const float alert = look.alert.GetTime();
    Record(b);
    EXPECT_EQ(rec.Count("combat/icons/icon_power.png"), 2) << "the fallen grid is drawn twice";
    EXPECT_FLOAT_EQ(look.gainFlash.GetTime(), gain) << "drawing leaves the gain flash where it was";
    EXPECT_FLOAT_EQ(look.resistFlash.GetTime(), resist);
    EXPECT_FLOAT_EQ(look.alert.GetTime(), alert);
    Frame(b);
    const float step = g_fFrameDelta / 16.0f;
    EXPECT_NEAR(look.gainFlash.GetTime(), gain + step, 1e-5f) << "a frame advances it once";
    EXPECT_NEAR(look.resistFlash.GetTime(), resist + step, 1e-5f);
    EXPECT_NEAR(look.alert.GetTime(), alert + step, 1e-5f);
    b.grid = &b.ownGrid;
    g_fFrameDelta = frameDelta;
    // The fallen grid ended the run, which silences the voice lines of the tests that follow.
    s_bPopupsDisabled = false;
}

// A fallen campaign grid ends the run, and the battle's interface fades out as any finished
// battle's does; the grid itself, the banner saying the run is lost and the radio's last line
// stay at full strength through the fade, while the rest of the interface is gone.
TEST_F(BattleScreenTest, AFallenGridItsBannerAndTheRadioOutlastTheInterfacesFade)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    PowerBar campaign(0, 7);
    b.grid = &campaign;
    ASSERT_TRUE(b.IsCampaignGridDown());
    b.GameOver();
    ASSERT_TRUE(b.look.bFinished);
    b.radio.AddLine("The grid is dark over the board", "", 100, 100, 100, 100, "");
    for (int i = 0; i < 3; ++i)
        b.radio.Update();
    // Half way through the banner, and the interface faded out as the drawing fades it.
    b.bannerAnim.time = 0.85f;
    b.look.fInterfaceAlpha = 0.0f;
    Record(b);
    // A text's call keeps the text's own colour; its glyphs, drawn next, show what reaches the
    // screen through the interface's fade.
    auto alphaOf = [&](const std::string& text) {
        float a = -1.0f;
        for (size_t i = 0; i + 1 < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image.find(text) != std::string::npos &&
                rec.calls[i + 1].kind != DRAWCALL_TEXT)
                a = std::max(a, rec.calls[i + 1].colour.a);
        return a;
    };
    EXPECT_GT(alphaOf(GetText("State_Gameover")), 0.99f) << "the banner";
    EXPECT_GT(alphaOf(std::to_string(campaign.GetDefense()) + "%"), 0.99f) << "the fallen grid";
    EXPECT_GT(alphaOf("The grid is dark"), 0.99f) << "the radio";
    const DrawCall* options = rec.Find("ui/options.png");
    ASSERT_TRUE(options);
    EXPECT_LT(options->colour.a, 0.01f) << "the rest of the interface fades";
    b.grid = &b.ownGrid;
    // The fallen grid ended the run, which silences the voice lines of the tests that follow.
    s_bPopupsDisabled = false;
}

// A tip pointing at the space where the pod comes down goes when it lands; others stay.
TEST_F(BattleScreenTest, APodLandingTakesAwayTheTipsAtItsSpace)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    std::vector<Point> free;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (b.board->GetTerrain(Point(x, y)) == TERRAIN_ROAD && !b.board->IsPawnSpace(Point(x, y)))
                free.push_back(Point(x, y));
    ASSERT_GE(free.size(), 2u);
    b.tips.clear();
    b.AddTip("Tip_Here", free[0]);
    b.AddTip("Tip_There", free[1]);
    b.board->podSpace = free[0];
    b.board->AddPod(free[0].x, free[0].y);
    std::vector<std::string> left;
    for (const TipWindow& t : b.tips)
        left.push_back(t.GetText() + "@" + t.GetPoint().GetString());
    EXPECT_EQ(left, std::vector<std::string>{"Tip_There@" + free[1].GetString()});
}

// A pilot's line on the radio stands clear of the battle's turn buttons: its portrait and the name
// plate under it would otherwise hide Undo Move just when the player wants to take a move back.
TEST_F(BattleScreenTest, TheRadioPortraitLeavesTheTurnButtonsClear)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.actions = 1;
    b.look.fUndoSlide = 1.0f;
    Frame(b);
    Record(b);
    const Point at = b.board->GetVoicePortrait(Mech(b, 0)->GetId());
    // The portrait's frame (122 square) with the name plate under it: 145 high.
    const Rect2D portrait(at, 122, 145);
    const std::pair<const char*, const Button*> buttons[] = {
        {"undo move", &b.undoButton}, {"end turn", &b.endTurnButton}, {"reset turn", &b.undoTurnButton}};
    for (const auto& [name, button] : buttons) {
        const Rect2D& o = button->hitRect;
        if (o.w <= 0)
            continue;
        EXPECT_TRUE(portrait.x >= o.x + o.w || o.x >= portrait.x + portrait.w || portrait.y >= o.y + o.h ||
                    o.y >= portrait.y + portrait.h)
            << name << " at " << o.x << "," << o.y << " " << o.w << "x" << o.h << " lies under the portrait at " << at.x
            << "," << at.y;
    }
    EXPECT_GT(b.undoButton.hitRect.w, 0) << "the undo button has its place";
}

// A keyboard player closes the battle's tip with Return or Space, as the controller's A does, also
// in the enemy turn that waits for it; the Space that closes a tip ends no turn, and a tip that must
// stay leaves Space to end the turn. The slideshow closes on the same keys.
TEST_F(BattleScreenTest, ReturnOrSpaceCloseTheTipAndTheSlideshow)
{
    struct Case {
        const char* name;
        SDL_Keycode key;
        bool stays;
        int phase;
        bool closed;
        int after;
    };
    const Case cases[] = {
        {"Return", SDLK_RETURN, false, PHASE_PLAYER, true, PHASE_PLAYER},
        {"Space, the end-turn key", SDLK_SPACE, false, PHASE_PLAYER, true, PHASE_PLAYER},
        {"Return in the enemy turn", SDLK_RETURN, false, PHASE_ENEMY, true, PHASE_ENEMY},
        // (The turn's end then takes the tip away.)
        {"Space over a tip that stays", SDLK_SPACE, true, PHASE_PLAYER, true, PHASE_END_TURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardPlayer& b = PlayerTurn("Mission_Purge");
        SetSetting("no_confirm", 1);
        b.tips.clear();
        if (c.stays)
            b.AddPermaTip("Tutorial_Pod", Point(2, 2));
        else
            b.AddTip("Tutorial_Pod", Point(2, 2));
        ASSERT_EQ(b.tips.size(), 1u);
        b.iState = c.phase;
        b.OnKey(INPUT_PRESSED, c.key);
        b.OnKey(INPUT_RELEASED, c.key);
        EXPECT_EQ(b.tips.front().IsClosed(), c.closed);
        EXPECT_EQ(b.iState, c.after);
        b.tips.clear();
        b.iState = PHASE_PLAYER;
        b.tutorialAnim.Open(1);
        b.OnKey(INPUT_PRESSED, c.key);
        b.OnKey(INPUT_RELEASED, c.key);
        EXPECT_FALSE(b.tutorialAnim.IsOpen());
    }
    SetSetting("no_confirm", 0);
}

// The radio speaks over the board and the panels but under the question about units that could
// still act, and not at all in the editor's test battle; a fallen campaign grid's panel is drawn a
// second time over the banner. Under automatic turns the battle draws nothing but still marks its
// radio as in battle.
TEST_F(BattleScreenTest, TheRadioAndAFallenGridStandBetweenTheBannerAndTheQuestion)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetSetting("no_confirm", 0);
    b.EndTurnPressed();
    ASSERT_TRUE(b.confirmBox.IsOpen());
    b.radio.AddLine("Radio check over the board", "", 100, 100, 100, 100, "");
    for (int i = 0; i < 3; ++i)
        b.radio.Update();
    ASSERT_TRUE(b.radio.IsBusy());
    auto radioIndex = [&] {
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image.find("Radio check") != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    Record(b);
    int radio = radioIndex();
    int question = TextIndex("Can still act:");
    ASSERT_GE(radio, 0);
    ASSERT_GE(question, 0);
    EXPECT_LT(radio, question) << "the radio covered the question";
    EXPECT_LT(TextIndex(GetText("Button_EndTurn")), radio);
    EXPECT_TRUE(b.radio.bInBattle);

    b.bEditorTest = true;
    Record(b);
    EXPECT_LT(radioIndex(), 0) << "the editor's test battle has no radio";
    b.bEditorTest = false;

    struct Case {
        int power;
        int panels;
    };
    for (const Case& c : {Case{3, 1}, Case{0, 2}}) {
        PowerBar campaign(c.power, 7);
        b.grid = &campaign;
        Record(b);
        std::string defence = std::to_string(campaign.GetDefense()) + "%";
        int drawn = 0, last = -1;
        for (size_t i = 0; i < rec.calls.size(); ++i)
            if (rec.calls[i].kind == DRAWCALL_TEXT && rec.calls[i].image == defence) {
                ++drawn;
                last = static_cast<int>(i);
            }
        EXPECT_EQ(drawn, c.panels) << "power " << c.power;
        if (c.power == 0) {
            EXPECT_GT(last, TextIndex(GetText("Button_EndTurn"))) << "the fallen grid is drawn on top";
        }
        b.grid = &b.ownGrid;
    }

    b.radio.bInBattle = false;
    b.bAutoTurns = true;
    Record(b);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_TRUE(b.radio.bInBattle);
    b.bAutoTurns = false;
}

// A held key let go while the tutorial slideshow is open is let go: the info cursor, every health
// bar and the attack order do not stay on after it closes. The unit keys reach the board under the
// slideshow; the end of the turn waits for it to close.
TEST_F(BattleScreenTest, AKeyLetGoUnderTheSlideshowIsLetGo)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    struct Case {
        const char* name;
        int slot;
        bool BoardPlayer::*held;
    };
    for (const Case& c : {Case{"info", HOTKEY_INFO, &BoardPlayer::bInfoHeld},
                          Case{"overlay", HOTKEY_OVERLAY, &BoardPlayer::bOverlayHeld}}) {
        const int key = GetHotkey(c.slot).firstKey;
        ASSERT_NE(key, -1) << c.name;
        b.OnKey(1, key);
        EXPECT_TRUE(b.*c.held) << c.name;
        b.tutorialAnim.Open(1);
        b.OnKey(0, key);
        b.tutorialAnim.Close();
        EXPECT_FALSE(b.*c.held) << c.name;
        Frame(b);
        EXPECT_FALSE(b.board->bShowAllBars) << c.name;
        EXPECT_EQ(b.board->turnOrderStart, -1) << c.name;
    }
    b.DeselectPawn();
    b.tutorialAnim.Open(1);
    struct KeyCase {
        const char* name;
        int slot;
        Pawn* selected;  // the selection after the key (null none)
    };
    // (A selected mech has its move armed: the first deselect disarms it, the second deselects.)
    for (const KeyCase& c : {KeyCase{"cycle", HOTKEY_CYCLE, Mech(b, 0)},
                             KeyCase{"select the second mech", HOTKEY_SELECT_MECH1 + 1, Mech(b, 1)},
                             KeyCase{"deselect, disarming", HOTKEY_DESELECT, Mech(b, 1)},
                             KeyCase{"deselect", HOTKEY_DESELECT, nullptr}}) {
        const int key = GetHotkey(c.slot).firstKey;
        ASSERT_NE(key, -1) << c.name;
        b.OnKey(1, key);
        b.OnKey(0, key);
        EXPECT_EQ(b.selectedPawn, c.selected) << c.name;
        EXPECT_TRUE(b.tutorialAnim.IsOpen()) << c.name;
    }
    ASSERT_EQ(b.selectedPawn, nullptr);
    // The end-turn key bound to a key that does not close the slideshow: the turn goes on.
    BindHotkey(HOTKEY_END_TURN, SDLK_e, 0);
    b.OnKey(1, SDLK_e);
    b.OnKey(0, SDLK_e);
    EXPECT_EQ(b.iState, PHASE_PLAYER);
    EXPECT_TRUE(b.tutorialAnim.IsOpen());
    ResetHotkeys();
    b.tutorialAnim.Close();
}

// The player turn banner counts the turns left under its title, and says nothing of turns where the
// mission has no limit (it said "-1 turns left" in every battle without one).
TEST_F(BattleScreenTest, ThePlayerTurnBannerCountsTurnsOnlyWhereTheMissionHasALimit)
{
    const std::pair<const char*, const char*> cases[] = {{"Mission_Hold", "3 turns left"}, {"Mission_Purge", ""}};
    for (const auto& [mission, line] : cases) {
        BoardPlayer& b = PlayerTurn(mission);
        EXPECT_EQ(b.TurnsLeftLine(), line) << mission;
    }
}

// The training's turn banner slides on under its tips (elsewhere an open tip stops the banner): a tip
// the training adds at the turn's start waits, unopened, until the banner has passed, and then shows.
TEST_F(BattleScreenTest, TheTrainingsTipWaitsForTheTurnBannerToPass)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.bTutorialMission = true;
    b.StartBanner();
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    Frame(b);
    Record(b);
    EXPECT_LT(TextIndex("Environment"), 0) << "the tip opened over the sliding banner";
    EXPECT_FALSE(b.tips.front().opened);
    ASSERT_TRUE(RunUntil(b, [&b] { return !b.IsBannerShowing(); }, 600)) << "the banner slid on under the tip";
    ASSERT_TRUE(RunUntil(b, [&b] { return b.tips.front().opened; }, 120));
    b.tips.front().openAnim.Stop();
    Record(b);
    EXPECT_GE(TextIndex("Environment"), 0);
}

// A tip shown while the board is still busy (the turn's start plays out under it) follows the
// pointer all the same: the first click on it closes it (it took a second click).
TEST_F(BattleScreenTest, ATipShownOverABusyBoardClosesAtTheFirstClick)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.tips.clear();
    b.AddTip("Tutorial_Pod", Point(-1, -1));
    ASSERT_TRUE(RunUntil(b, [&b] { return b.tips.front().opened; }, 120));
    b.tips.front().openAnim.Stop();
    Frame(b);
    Record(b);
    b.board->emergingIndex = 0;
    ASSERT_TRUE(b.IsBoardBusy());
    const Rect2D r = b.tips.front().rect;
    ASSERT_GT(r.w, 0);
    MoveTo(b, r.x + r.w / 2, r.y + r.h / 2);
    Click(b);
    EXPECT_TRUE(b.tips.front().IsClosed());
    b.board->emergingIndex = -1;
}

// The first tip is not shown while the radio speaks; once the line is over, it is.
TEST_F(BattleScreenTest, TheFirstTipWaitsForTheRadio)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    b.AddTip("Tutorial_Environment", Point(-1, -1));
    b.tips.front().openAnim.Stop();
    b.tips.front().opened = true;
    Record(b);
    ASSERT_GE(TextIndex("Environment"), 0) << "the tip shows over a quiet radio";

    b.radio.AddLine("Radio check over the tip", "", 100, 100, 100, 100, "");
    b.radio.Update();
    ASSERT_TRUE(b.radio.IsBusy());
    Record(b);
    EXPECT_LT(TextIndex("Environment"), 0) << "the tip showed while the radio spoke";
    ASSERT_FALSE(b.tips.empty());

    for (int i = 0; i < 200 && b.radio.IsBusy(); ++i)
        b.radio.Update();
    ASSERT_FALSE(b.radio.IsBusy());
    Record(b);
    EXPECT_GE(TextIndex("Environment"), 0);
}

// With a controller only A closes the first tip, and only once the tip's dismiss delay has run.
TEST_F(BattleScreenTest, AClosesTheFirstTipOnlyAfterItsDelay)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    struct Case {
        int button;
        bool delayOver;
        bool closes;
    };
    const Case cases[] = {
        {0, false, false},  // A while the delay sweeps
        {1, true, false},   // B
        {0, true, true},    // A after the delay
    };
    for (const Case& c : cases) {
        b.tips.clear();
        b.AddTip("Tutorial_Pod", Point(-1, -1));
        ASSERT_TRUE(b.tips.front().gamepadDelay.IsRunning());
        // The delay runs in the battle's frames once the tip has opened.
        for (int i = 0; c.delayOver && i < 80 && b.tips.front().gamepadDelay.IsRunning(); ++i) {
            Frame(b);
            Record(b);
        }
        ASSERT_EQ(b.tips.front().gamepadDelay.IsRunning(), !c.delayOver);
        b.OnControllerButton(1, c.button);
        ASSERT_FALSE(b.tips.empty());
        EXPECT_EQ(b.tips.front().IsClosed(), c.closes) << "button " << c.button << ", delay over " << c.delayOver;
    }
    b.tips.clear();
}

// Once its delay is over, a tip's dismiss hint shows the controller button's own picture where the
// text names the button, not the button's name.
TEST_F(BattleScreenTest, ATipsDismissHintShowsTheButtonsPicture)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    SetGamepadInputMode();
    b.tips.clear();
    b.AddTip("Tutorial_Pod", Point(-1, -1));
    for (int i = 0; i < 80 && b.tips.front().gamepadDelay.IsRunning(); ++i) {
        Frame(b);
        Record(b);
    }
    ASSERT_FALSE(b.tips.front().gamepadDelay.IsRunning());
    Frame(b);
    Record(b);
    const Rect2D box = b.tips.front().rect;
    bool glyph = false;
    for (const DrawCall& c : rec.calls) {
        if (c.kind == DRAWCALL_IMAGE && c.image == GetGamepadGlyphName(0) && c.sy > box.y + box.h / 2 &&
            c.sy < box.y + box.h)
            glyph = true;
        if (c.kind == DRAWCALL_TEXT) {
            EXPECT_EQ(c.image.find(GetGamepadButtonName(0)), std::string::npos) << c.image;
        }
    }
    EXPECT_TRUE(glyph) << "no button picture in the lower half of the tip";
    EXPECT_FALSE(GetGamepadButtonName(0).empty());
    b.tips.clear();
    ResetInputMode();
}

// The turn banner shows its band picture: nothing is filled over the band before its texts.
TEST_F(BattleScreenTest, TheBannerBandIsNotCoveredBeforeItsTexts)
{
    BoardPlayer& b = PlayerTurn("Mission_Purge");
    b.look.sBannerText = "State_Enemy";
    b.bHoldBanner = true;
    Record(b);
    b.bHoldBanner = false;
    int band = -1;
    for (size_t i = 0; i < rec.calls.size() && band < 0; ++i)
        if (rec.calls[i].kind == DRAWCALL_IMAGE && rec.calls[i].image.find("ui/combat/turn_box.png") != std::string::npos)
            band = static_cast<int>(i);
    int title = TextIndex(GetText("State_Enemy"));
    ASSERT_GE(band, 0);
    ASSERT_GT(title, band);
    const DrawCall& picture = rec.calls[static_cast<size_t>(band)];
    EXPECT_GT(picture.colour.a, 0.99f);
    for (int i = band + 1; i < title; ++i) {
        const DrawCall& c = rec.calls[static_cast<size_t>(i)];
        bool overBand = c.sy < picture.ey && c.ey > picture.sy && c.ex - c.sx > (picture.ex - picture.sx) / 2;
        EXPECT_FALSE((c.kind == DRAWCALL_RECT || c.kind == DRAWCALL_IMAGE) && overBand && c.colour.a > 0.0f)
            << "call " << i << " (" << c.image << ") covers the band";
    }
}

// A tip beside a unit keeps clear of the objective box wherever the unit stands: beside a mech on
// the board's upper right it stood over the box's corner (the training's first tip), and nearer
// the box it would hide the mission's objectives. It slides along the side its arrow points from,
// and the arrow still stands on its frame, at the unit's height.
TEST_F(BattleScreenTest, ATipBesideAUnitLeavesTheObjectiveBoxInView)
{
    BoardPlayer& b = PlayerTurn("Mission_Hold");
    // The sample mission lists no objective of its own: one is added, as the training lists one.
    b.objectives.Clear();
    b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
    b.objectives.collapsed = false;
    std::string found;
    auto text = [](const Rect2D& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    for (int x = 0; x < b.board->width; ++x)
        for (int y = 0; y < b.board->height; ++y) {
            const std::string space = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            b.tips.clear();
            b.AddTip("Tutorial_CombatMove", Point(x, y));
            b.tips.front().openAnim.Stop();
            b.tips.front().opened = true;
            Record(b);
            const Rect2D r = b.tips.front().rect;
            ASSERT_GT(r.w, 0) << space;
            const Rect2D frame(r.x - 7, r.y - 7, r.w + 14, r.h + 14);
            for (const Rect2D& p : b.objectives.ShownRects())
                if (frame.x < p.x + p.w && p.x < frame.x + frame.w && frame.y < p.y + p.h && p.y < frame.y + frame.h)
                    found += space + ": the tip " + text(frame) + " over the objectives' " + text(p) + "\n";
            const DrawCall* arrow = rec.Find("ui/tip_arrow.png");
            ASSERT_NE(arrow, nullptr) << space;
            const float top = std::min(arrow->sy, arrow->ey), bottom = std::max(arrow->sy, arrow->ey);
            const float left = std::min(arrow->sx, arrow->ex), right = std::max(arrow->sx, arrow->ex);
            const int unitY = b.board->SpaceCenter(x, y).y;
            if (top < frame.y || bottom > frame.y + frame.h || top > unitY || bottom < unitY)
                found += space + ": the arrow " + std::to_string(static_cast<int>(top)) + ".." +
                         std::to_string(static_cast<int>(bottom)) + " off the frame's side or the unit's height\n";
            if (std::abs(right - static_cast<float>(frame.x)) > 1.0f &&
                std::abs(left - static_cast<float>(frame.x + frame.w)) > 1.0f)
                found += space + ": the arrow stands apart from the frame\n";
        }
    EXPECT_TRUE(found.empty()) << found;
}

// The environment's tip points at the notice from under it and leaves it in view, in deployment
// and in the player's turn, at the smallest windows and the common one, with Large text off and
// on: stepped down under the deployment panel, the notice stood under the tip, which pointed at the
// notice's usual place.
TEST_F(BattleScreenTest, ATipLeavesTheEnvironmentsNoticeInView)
{
    CApp app;
    std::string found;
    auto text = [](const Rect2D& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    for (const Point& size : {Point(1024, 720), Point(1024, 768), Point(1280, 720)}) {
        {
            test_support::LogCapture logged;
            app.OnWindowResize(size.x, size.y);
            ReloadLayoutData();
            logged.Take();
        }
        for (int large = 0; large <= 1; ++large) {
            SetSetting("large_font", large);
            const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y) + (large ? ", Large text" : "");
            // During deployment (the notice steps down under the deployment panel) and in the
            // player's turn.
            for (int turn = 0; turn <= 1; ++turn) {
                BoardPlayer& b = NewBattle("Mission_Hold");
                if (turn) {
                    Deploy(b);
                    ASSERT_TRUE(ReachPlayerTurn(b)) << where;
                } else {
                    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }))
                        << where;
                }
                ASSERT_TRUE(b.envWarning.iconImage) << where;
                const std::string state = where + (turn ? ", player's turn" : ", deployment");
                b.tips.clear();
                b.AddInterfaceTip("Tutorial_Environment", Point(-1, -1), 1, false);
                b.tips.front().openAnim.Stop();
                b.tips.front().opened = true;
                Record(b);
                Record(b);
                const Rect2D notice = b.envWarning.shownRect;
                ASSERT_GT(notice.w, 0) << state;
                const Rect2D r = b.tips.front().rect;
                const Rect2D frame(r.x - 7, r.y - 7, r.w + 14, r.h + 14);
                if (frame.x < notice.x + notice.w && notice.x < frame.x + frame.w && frame.y < notice.y + notice.h &&
                    notice.y < frame.y + frame.h)
                    found += state + ": the tip " + text(frame) + " over the notice " + text(notice) + "\n";
                // Its arrow points at the notice from under it.
                const Point a = b.tips.front().anchor + b.tips.front().offset;
                if (a.x < notice.x || a.x > notice.x + notice.w || a.y < notice.y + notice.h || a.y > notice.y + notice.h + 10)
                    found += state + ": the tip points at " + std::to_string(a.x) + "," + std::to_string(a.y) +
                             ", not under the notice " + text(notice) + "\n";
            }
        }
    }
    SetSetting("large_font", 0);
    {
        test_support::LogCapture logged;
        app.OnWindowResize(1280, 720);
        ReloadLayoutData();
        logged.Take();
    }
    EXPECT_TRUE(found.empty()) << found;
}

}  // namespace
