// The battle's interface in the states a player reaches, recorded without a window and checked with
// the layout rules of every screen: nothing past the screen's edges, every text and icon inside the
// box it is drawn in, no box over its neighbour. The states: deployment; the player's turn with
// nothing selected and with a mech selected, for mechs with pilots and without; each mech with a
// weapon armed, aiming it, and with the pointer on its slot (its tooltip); a map editor's test
// battle, whose units are no mechs; and the same with a game controller's hints on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "support/HeadlessResources.h"
#include "support/HudLayoutCheck.h"
#include "BattleTestSupport.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/DrawRecorderLines.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/CApp.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BattleVoiceHolder.h"
#include "game/board/VoiceEvents.h"
#include "game/units/PawnFactory.h"
#include "game/units/Pilot.h"
#include "game/view/TipImage.h"
#include "support/LogCapture.h"

namespace {

using battle_test::BattleFixture;

// Whether the rectangle covers part of a space's diamond (its corners 28 x scale to the sides and
// 21 x scale up and down from its centre c); edges that only touch do not count.
bool CoversSpace(const Rect2D& r, const Point& c, float s)
{
    const float dx = std::abs(static_cast<float>(std::clamp(c.x, r.x, r.x + r.w) - c.x)) / (28.0f * s);
    const float dy = std::abs(static_cast<float>(std::clamp(c.y, r.y, r.y + r.h) - c.y)) / (21.0f * s);
    return dx + dy < 0.95f;
}

class BattleHudLayoutTest : public BattleFixture {
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        ASSERT_TRUE(PreloadHeadlessResourcesQuietly(nextTexture));
        rec.texts = true;
        // A unit's sprite stands over its name bar and its list row by design.
        options.mayStandOut = [](const DrawCall& c) { return c.image.rfind("units/", 0) == 0; };
        options.screenW = static_cast<float>(ScreenSizeX());
        options.screenH = static_cast<float>(ScreenSizeY());
    }
    void TearDown() override
    {
        StopDrawRecording();
        // The tooltip state built weapon tip pictures, whose boards hold units of this battle.
        ClearTipImages();
        ResetInputMode();
        ResourceControl::Reset();
        BattleFixture::TearDown();
    }

    // One interface layer of the battle after a frame, checked.
    // A missing picture or text is logged once by name; none may be.
    void Check(BoardPlayer& b, const std::string& state)
    {
        test_support::LogCapture logged;
        Frame(b);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.Draw();
        }
        std::string log = logged.Take();
        // A tooltip is its own layer: it lies over the interface and the board by design, and what
        // it holds is judged against its own boxes.
        std::vector<LayoutFault> faults = HudLayoutFaults(rec, options);
        EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, state);
        EXPECT_EQ(log.find("Image not found"), std::string::npos) << state << ": " << log;
        EXPECT_EQ(log.find("Text not found"), std::string::npos) << state << ": " << log;
        ++checked;
    }

    void Select(BoardPlayer& b, Pawn* unit)
    {
        if (b.selectedPawn)
            b.selectedPawn->SetSelected(false);
        b.selectedPawn = unit;
        if (unit)
            unit->SetSelected(true);
        b.hover = Point(-1, -1);
        b.hoverPawn = nullptr;
        Frame(b);
    }

    // The player's turn, nothing selected and a unit selected, with the mouse and with a game
    // controller.
    void CheckTurn(BoardPlayer& b, Pawn* unit, const std::string& what)
    {
        Select(b, nullptr);
        Check(b, what + ", nothing selected");
        Select(b, unit);
        Check(b, what + ", a unit selected");
        SetGamepadInputMode();
        Check(b, what + ", a unit selected, controller hints");
        ResetInputMode();
        Select(b, nullptr);
    }

    // A mech selected with its first weapon armed; then aiming it at a space in reach; then, with
    // nothing armed, the pointer on its first slot (the weapon's tooltip).
    void CheckWeapon(BoardPlayer& b, Pawn* unit, const std::string& what)
    {
        Select(b, unit);
        b.pawnBox.ArmSlot(0);
        ASSERT_EQ(b.pawnBox.armedSlot, 0) << what;
        Frame(b);
        Check(b, what + ", first weapon armed");
        std::vector<Point> area = unit->GetTargetArea(unit->GetArmedWeapon(), unit->GetSpace());
        ASSERT_FALSE(area.empty()) << what;
        b.hover = area.front();
        b.board->cursorSpace = area.front();
        unit->SetTarget(area.front());
        Check(b, what + ", aiming");
        b.DisarmSelected();
        b.hover = Point(-1, -1);
        b.board->cursorSpace = Point(-1, -1);
        Frame(b);
        const Rect2D& slot = b.pawnBox.slotRects[0];
        b.OnMouseMove(b.pawnBox.anchor.x + slot.x + slot.w / 2, b.pawnBox.anchor.y + slot.y + slot.h / 2);
        ASSERT_EQ(b.pawnBox.GetHoveredWeapon(), 1) << what << ": the pointer is on the first slot";
        Check(b, what + ", weapon tooltip");
        b.OnMouseMove(-1, -1);
        Select(b, nullptr);
    }

    // The map editor's test battle: units placed as the editor places them (no mechs, no pilots),
    // straight into the player's turn.
    BoardPlayer& EditorBattle()
    {
        BoardPlayer& b = EmptyBattle();
        b.bEditorTest = true;
        test_support::LogCapture logged;
        b.board->LoadMap("orchard_1");
        logged.Take();
        const char* types[] = {"PunchMech", "BoltMech", "MortarMech", "Scuttler", "Spitter"};
        const int teams[] = {TEAM_PLAYER, TEAM_PLAYER, TEAM_PLAYER, TEAM_ENEMY, TEAM_ENEMY};
        int placed = 0;
        for (int x = 1; x < 7 && placed < 5; ++x)
            for (int y = 1; y < 7 && placed < 5; ++y) {
                Point p(x, y);
                if (b.board->IsBlocked(p, PATH_GROUND) || b.board->GetTerrain(p) == TERRAIN_WATER)
                    continue;
                Pawn* unit = GetPawnFactory().CreatePawn(types[placed], teams[placed]);
                if (unit && b.board->AddPawn(unit, p) == p)
                    ++placed;
            }
        EXPECT_EQ(placed, 5);
        b.BeginBattle();
        EXPECT_TRUE(ReachPlayerTurn(b));
        return b;
    }

    unsigned int nextTexture = 0;
    DrawRecorder rec;
    HudLayoutOptions options;
    int checked = 0;
};

TEST_F(BattleHudLayoutTest, EveryBoxAndTextStaysOnScreenInItsFrameAndOffItsNeighbours)
{
    // Mechs with pilots, from deployment on.
    {
        BoardPlayer& b = NewBattle("Mission_Purge");
        const char* pilots[] = {"Pilot_Soldier", "Pilot_Welder", "Pilot_Courier"};
        for (int id = 0; id < 3; ++id)
            b.board->GetPawn(id)->SetPilot(MakePilot(g_ActiveLua, pilots[id]));
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        // Deployment, before the pointer has moved over the battle.
        Check(b, "deployment");
        // Every mech placed, the confirmation waiting, with the controller's hint over its button.
        Frame(b);
        PlaceMechs(b);
        ASSERT_FALSE(HasFatalFailure());
        SetGamepadInputMode();
        Frame(b);
        Check(b, "deployment complete, controller hints");
        ResetInputMode();
        b.ConfirmDeployment();
        ASSERT_TRUE(ReachPlayerTurn(b));
        ASSERT_TRUE(b.board->GetPawn(0)->HasPilot());
        CheckTurn(b, b.board->GetPawn(0), "mechs with pilots");
        for (int id = 0; id < 3; ++id)
            CheckWeapon(b, b.board->GetPawn(id), "mech " + std::to_string(id) + " with a pilot");
    }
    // Mechs without pilots.
    {
        BoardPlayer& b = NewBattle("Mission_Purge");
        Deploy(b);
        ASSERT_TRUE(ReachPlayerTurn(b));
        CheckTurn(b, b.board->GetPawn(1), "mechs without pilots");
    }
    // The editor's test battle: player units that are no mechs.
    {
        BoardPlayer& b = EditorBattle();
        Pawn* unit = nullptr;
        for (Pawn* p : b.board->pawns)
            if (p->GetTeam() == TEAM_PLAYER && !unit)
                unit = p;
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->IsMech());
        CheckTurn(b, unit, "editor test battle");
    }
    EXPECT_EQ(checked, 20);
}

// The battle as a player sees it in English and each language the sample ships, at each window size
// the options offer, with Large text off and on: deployment with the environment notice up (and
// with the CEO's briefing open beside the deployment panel and the placed mech's panel), a mech
// with its weapon armed (the slot's hint), and the objective box unfolded with the CEO's briefing
// open. Every finding fails the test. Each frame is judged by the screens' check (texts over texts too); the fold arrow under the
// objective box stands beside its title, on the side the title's reading ends, never on its word.
TEST_F(BattleHudLayoutTest, TheBattleKeepsItsLayoutInEveryLanguageWindowSizeAndTextSize)
{
    struct Language {
        int id;
        const char* name;
    };
    const Language languages[] = {
        {1, "English"},   {LANGUAGE_CHINESE_SIMPLIFIED, "Chinese"}, {LANGUAGE_CHINESE_TRADITIONAL, "Chinese (traditional)"},
        {LANGUAGE_JAPANESE, "Japanese"}, {LANGUAGE_KOREAN, "Korean"}, {LANGUAGE_THAI, "Thai"},
        {LANGUAGE_ARABIC, "Arabic"},
    };
    const Point sizes[] = {{1280, 720}, {1024, 720}, {1920, 1080}};
    CApp app;
    std::string found;
    auto judge = [&](BoardPlayer& b, const std::string& state) {
        // The battle draws every frame: a panel placed by what was drawn before it has its place.
        {
            DrawRecorder before;
            ScopedDrawRecording recording(before);
            b.Draw();
        }
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.Draw();
        }
        for (const LayoutFault& f : ScreenLayoutFaults(rec, ScreenLayoutOptions()))
            found += state + ": " + f.what + ": " + f.detail + "\n";
    };
    // The objective box unfolded as the pointer unfolds it: the briefing opens beside it. The
    // sample mission lists no objectives of its own: one is added, and the list's refresh (which
    // would clear it) waits.
    auto unfold = [&](BoardPlayer& b, const std::string& where) {
        ObjectiveList& list = b.objectives;
        list.Clear();
        b.AddObjective("Mission_Hold_Obj", 0, REWARD_REP, 1, 0);
        b.objectivePulse.duration = 1000.0f;
        b.objectivePulse.Start(0.0f);
        list.collapsed = true;
        Frame(b);
        judge(b, where + ", objectives folded");
        rec.Clear();
        const Rect2D expand = list.expandButton.hitRect;
        ASSERT_GT(expand.w, 0) << where;
        b.OnMouseMove(expand.x + expand.w / 2, expand.y + expand.h / 2);
        ASSERT_TRUE(list.MouseButton(1, 1)) << where;
        list.MouseButton(1, 2);
        ASSERT_FALSE(list.collapsed) << where;
        ASSERT_TRUE(list.radio.IsBusy()) << where << ": the briefing opens";
        b.OnMouseMove(-1, -1);
        for (int i = 0; i < 8; ++i)
            Frame(b);
        judge(b, where + ", objectives unfolded with the briefing");
    };
    for (const Point& size : sizes) {
        {
            test_support::LogCapture logged;
            app.OnWindowResize(size.x, size.y);
            ReloadLayoutData();
            logged.Take();
        }
        for (int large = 0; large <= 1; ++large) {
            for (const Language& language : languages) {
                SetSetting("large_font", large);
                SetLanguage(language.id);
                const std::string where = std::string(language.name) + ", " + std::to_string(size.x) + "x" +
                                          std::to_string(size.y) + (large ? ", Large text" : "");
                BoardPlayer& b = NewBattle("Mission_Hold");
                ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); })) << where;
                Frame(b);
                ASSERT_TRUE(b.envWarning.iconImage) << where << ": the mission shows its environment";
                judge(b, where + ", deployment");
                // The briefing during deployment, beside the deployment panel.
                unfold(b, where + ", deployment");
                ASSERT_FALSE(HasFatalFailure());
                b.objectives.radio.Reset();
                b.objectives.collapsed = false;
                Deploy(b);
                ASSERT_FALSE(HasFatalFailure());
                ASSERT_TRUE(ReachPlayerTurn(b)) << where;
                // The interface tips would stand over the panels; a returning player has read them.
                b.tips.clear();
                Pawn* mech = b.board->GetPawn(0);
                Select(b, mech);
                b.pawnBox.ArmSlot(0);
                ASSERT_EQ(b.pawnBox.armedSlot, 0) << where;
                Frame(b);
                judge(b, where + ", a weapon armed");
                b.DisarmSelected();
                Select(b, nullptr);

                unfold(b, where);
                ASSERT_FALSE(HasFatalFailure());
                ObjectiveList& list = b.objectives;

                // The fold arrow against the title's own glyphs (the label holds the title and
                // the room for the arrow after it).
                const std::string title = GetText(list.entries.size() == 1 ? "Objective_Title_One" : "Objective_Title");
                const DrawCall* label = rec.FindText(title + "     ");
                if (!label) {
                    std::string all;
                    for (const std::string& t : rec.Texts())
                        all += "[" + t + "] ";
                    ASSERT_NE(label, nullptr) << where << all;
                }
                const float titleW = GetTextSizeForStyle(list.collapseButton.textSize, kNoWrap, title).x;
                const float titleLeft = IsRightToLeftLanguage(language.id) ? label->bx + label->w - titleW : label->bx;
                const DrawCall* arrow = nullptr;
                for (const DrawCall& c : rec.calls)
                    if (c.kind == DRAWCALL_TRIANGLE && std::abs(std::abs(c.ex - c.sx) - 14.0f) < 1.0f &&
                        std::abs(std::abs(c.ey - c.sy) - 7.0f) < 1.0f && c.sy >= label->by - 10 &&
                        c.sy <= label->by + label->h + 10 && c.sx >= label->bx - 60 && c.sx <= label->bx + label->w + 60)
                        arrow = &c;
                ASSERT_NE(arrow, nullptr) << where << ": the fold arrow";
                const float arrowLeft = std::min(arrow->sx, arrow->ex), arrowRight = std::max(arrow->sx, arrow->ex);
                if (arrowRight > titleLeft && arrowLeft < titleLeft + titleW)
                    found += where + ": the fold arrow " + std::to_string(static_cast<int>(arrowLeft)) + ".." +
                             std::to_string(static_cast<int>(arrowRight)) + " stands on its title " +
                             std::to_string(static_cast<int>(titleLeft)) + ".." +
                             std::to_string(static_cast<int>(titleLeft + titleW)) + "\n";
                battles.pop_back();
            }
        }
    }
    SetSetting("large_font", 0);
    SetLanguage(1);
    EXPECT_TRUE(found.empty()) << found;
}

// The unit panel of each mech (the third carries two weapons: the widest strip) at each window size
// the options offer and a common laptop's: its strip and name bar cover none of the board's spaces,
// stay above the battle's buttons, and the radio's speaker portrait stands clear of the panel.
TEST_F(BattleHudLayoutTest, TheUnitPanelLeavesTheBoardAndTheSpeakersPortraitInView)
{
    const Point sizes[] = {{1280, 720}, {1024, 720}, {1366, 768}, {1920, 1080}};
    CApp app;
    for (const Point& size : sizes) {
        {
            test_support::LogCapture logged;
            app.OnWindowResize(size.x, size.y);
            ReloadLayoutData();
            logged.Take();
        }
        const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y);
        BoardPlayer& b = NewBattle("Mission_Hold");
        Deploy(b);
        ASSERT_TRUE(ReachPlayerTurn(b)) << where;
        b.tips.clear();
        ASSERT_EQ(b.board->GetPawn(2)->GetWeaponCount(), 3) << "the third mech has two weapons";
        const float s = b.board->GetCurrentScale();
        for (int id = 0; id < 3; ++id) {
            const std::string what = where + ", mech " + std::to_string(id);
            Select(b, b.board->GetPawn(id));
            rec.Clear();
            {
                ScopedDrawRecording recording(rec);
                b.Draw();
            }
            const PawnBox& box = b.pawnBox;
            std::vector<Rect2D> panel = box.drawnRects;
            for (const Rect2D& slot : box.slotRects)
                if (slot.w > 0)
                    panel.push_back(Rect2D(box.anchor.x + slot.x, box.anchor.y + slot.y, slot.w, slot.h));
            ASSERT_GT(panel.size(), 1u) << what << ": the slots are drawn";
            for (const Rect2D& r : panel) {
                const std::string rect = std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
                                         "x" + std::to_string(r.h);
                for (int x = 0; x < b.board->width; ++x)
                    for (int y = 0; y < b.board->height; ++y)
                        EXPECT_FALSE(CoversSpace(r, b.board->SpaceCenter(x, y), s))
                            << what << ": the panel " << rect << " covers the space " << x << "," << y;
                EXPECT_LE(r.y + r.h, b.endTurnButton.hitRect.y) << what << ": the panel " << rect << " reaches the buttons";
                EXPECT_GE(r.y, 0) << what << ": the panel " << rect;
            }
            const Point face = b.voiceHolder.GetVoicePortrait(id);
            const Rect2D frame(face.x, face.y, BattleVoiceHolder::kPortraitFrameW, BattleVoiceHolder::kPortraitFrameH);
            for (const Rect2D& p : box.drawnRects)
                EXPECT_FALSE(frame.x < p.x + p.w && p.x < frame.x + frame.w && frame.y < p.y + p.h && p.y < frame.y + frame.h)
                    << what << ": the speaker's portrait at " << face.x << "," << face.y << " stands on the unit panel";
            EXPECT_GE(frame.y, 0) << what;
        }
        Select(b, nullptr);
        battles.pop_back();
    }
}

// By controller the end-turn hints stand over the bottom left where the layout puts the speaker:
// a pilot's line (portrait and box) stands clear of every hint's words and glyph.
TEST_F(BattleHudLayoutTest, APilotsLineByControllerKeepsClearOfTheEndTurnHints)
{
    struct Restore {
        ~Restore() { ResetInputMode(); }
    } restore;
    g_fFrameDelta = 4.0f;
    BoardPlayer& b = NewBattle("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    b.tips.clear();
    SetGamepadInputMode();
    ClearVoicePopupQueue();
    SetSetting("hidebarks", 0);
    VoicePopup line;
    line.pawn = 1;
    line.text = line.nativeText = "Hold the line.";
    AddVoicePopup(line);
    ASSERT_TRUE(RunUntil(b, [&] { return b.radio.IsShowing() && !b.radio.slideTimer.IsRunning(); }, 50));
    rec.Clear();
    {
        ScopedDrawRecording recording(rec);
        b.Draw();
    }
    const Rect2D shown = b.radio.shownRect;
    ASSERT_GT(shown.w, 0) << "the line is drawn";
    auto covers = [&](float x0, float y0, float x1, float y1) {
        return x0 < static_cast<float>(shown.x + shown.w) && x1 >= static_cast<float>(shown.x) &&
               y0 < static_cast<float>(shown.y + shown.h) && y1 >= static_cast<float>(shown.y);
    };
    for (const char* id : {"Gamepad_End_Turn", "Gamepad_Undo_Move", "Gamepad_Unit_Order", "Gamepad_Info"}) {
        const DrawCall* word = rec.FindText(GetText(id));
        ASSERT_NE(word, nullptr) << id;
        EXPECT_FALSE(covers(word->bx, word->by, word->bx + word->w, word->by + word->h))
            << id << " at " << word->bx << "," << word->by << " under the line " << shown.x << "," << shown.y << " "
            << shown.w << "x" << shown.h;
    }
    for (const DrawCall& c : rec.calls) {
        if (c.kind == DRAWCALL_IMAGE && c.image.rfind("gamepad/", 0) == 0) {
            EXPECT_FALSE(covers(c.sx, c.sy, c.ex, c.ey)) << c.image << " at " << c.sx << "," << c.sy << " under the line";
        }
    }
}

// By touch an armed weapon's two buttons (Disarm, and Fire or the call to pick a target) stand 15
// apart right of the armed slot where the window leaves room; on a narrow window the second reached
// over the board's lower-left edge and covered its spaces. At each window size the options offer
// and a common laptop's: neither covers a space, both stay above the battle's buttons.
TEST_F(BattleHudLayoutTest, TheTouchShotButtonsLeaveTheBoardInView)
{
    const Point sizes[] = {{1280, 720}, {1024, 720}, {1024, 768}, {1152, 720}, {1366, 768}, {1920, 1080}};
    CApp app;
    for (const Point& size : sizes) {
        {
            test_support::LogCapture logged;
            app.OnWindowResize(size.x, size.y);
            SetTouchInputMode();
            ReloadLayoutData();
            logged.Take();
        }
        const std::string where = std::to_string(size.x) + "x" + std::to_string(size.y);
        BoardPlayer& b = NewBattle("Mission_Hold");
        Deploy(b);
        ASSERT_TRUE(ReachPlayerTurn(b)) << where;
        b.tips.clear();
        const float s = b.board->GetCurrentScale();
        for (int id = 0; id < 3; ++id) {
            const std::string what = where + ", mech " + std::to_string(id);
            Select(b, b.board->GetPawn(id));
            b.pawnBox.ArmSlot(0);
            ASSERT_EQ(b.pawnBox.armedSlot, 0) << what;
            Frame(b);
            rec.Clear();
            {
                ScopedDrawRecording recording(rec);
                b.Draw();
            }
            const PawnBox& box = b.pawnBox;
            ASSERT_TRUE(rec.FindText(GetText("Button_Disarm_Touch_Shot"))) << what;
            const Rect2D disarm = box.disarmButton.hitRect;
            const Rect2D confirm = box.confirmButton.hitRect;
            if (size.x == 1280) {
                EXPECT_EQ(confirm.x, disarm.x + disarm.w + 15) << what << ": the second button 15 right of the first";
                EXPECT_EQ(confirm.y, disarm.y) << what;
            }
            for (const Rect2D& local : {disarm, confirm}) {
                const Rect2D r(box.anchor.x + local.x, box.anchor.y + local.y, local.w, local.h);
                const std::string rect = std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
                                         "x" + std::to_string(r.h);
                for (int x = 0; x < b.board->width; ++x)
                    for (int y = 0; y < b.board->height; ++y)
                        EXPECT_FALSE(CoversSpace(r, b.board->SpaceCenter(x, y), s))
                            << what << ": the button " << rect << " covers the space " << x << "," << y;
                EXPECT_LE(r.y + r.h, b.endTurnButton.hitRect.y) << what << ": the button " << rect << " reaches the buttons";
                EXPECT_LE(r.y + r.h, b.undoButton.hitRect.y) << what << ": the button " << rect << " reaches the buttons";
            }
            b.DisarmSelected();
        }
        Select(b, nullptr);
        battles.pop_back();
    }
    ResetInputMode();
    {
        test_support::LogCapture logged;
        app.OnWindowResize(1280, 720);
        ReloadLayoutData();
        logged.Take();
    }
}

// By touch (and with the mouse on a window between 1100 and 1280 wide) the unit panel takes its
// compact form beside the unit list's full one: the mech's move stat stood on the list's collapse
// strip, and an armed weapon's touch buttons carry their labels. Each mech selected, then with its
// weapon armed (the slot, the disarm and the fire buttons), at each window size the options offer
// and a common laptop's: the layout check finds nothing.
TEST_F(BattleHudLayoutTest, TheTouchLayoutKeepsTheUnitPanelsStatsAndButtonLabelsInPlace)
{
    struct Case {
        int w, h;
        bool touch;
    } cases[] = {{1280, 720, true}, {1152, 720, true}, {1024, 720, true}, {1920, 1080, true}, {1152, 720, false}};
    CApp app;
    std::string found;
    auto judge = [&](BoardPlayer& b, const std::string& state) {
        Frame(b);
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.Draw();
        }
        for (const LayoutFault& f : ScreenLayoutFaults(rec, ScreenLayoutOptions()))
            found += state + ": " + f.what + ": " + f.detail + "\n";
    };
    for (const Case& c : cases) {
        {
            test_support::LogCapture logged;
            app.OnWindowResize(c.w, c.h);
            if (c.touch)
                SetTouchInputMode();
            else
                ResetInputMode();
            ReloadLayoutData();
            logged.Take();
        }
        const std::string where =
            std::string(c.touch ? "touch, " : "mouse, ") + std::to_string(c.w) + "x" + std::to_string(c.h);
        BoardPlayer& b = NewBattle("Mission_Purge");
        const char* pilots[] = {"Pilot_Soldier", "Pilot_Welder", "Pilot_Courier"};
        for (int id = 0; id < 3; ++id)
            b.board->GetPawn(id)->SetPilot(MakePilot(g_ActiveLua, pilots[id]));
        Deploy(b);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ReachPlayerTurn(b)) << where;
        b.tips.clear();
        for (int id = 0; id < 3; ++id) {
            const std::string what = where + ", mech " + std::to_string(id);
            Select(b, b.board->GetPawn(id));
            judge(b, what + " selected");
            b.pawnBox.ArmSlot(0);
            ASSERT_EQ(b.pawnBox.armedSlot, 0) << what;
            judge(b, what + ", its weapon armed");
            b.DisarmSelected();
        }
        Select(b, nullptr);
        battles.pop_back();
    }
    ResetInputMode();
    {
        test_support::LogCapture logged;
        app.OnWindowResize(1280, 720);
        ReloadLayoutData();
        logged.Take();
    }
    EXPECT_TRUE(found.empty()) << found;
}

// The deployment panel beside the turn box, by mouse, by finger (the panels drawn further right,
// past the options button) and by pad, in the narrowest window the options offer and the usual one,
// with Large text off and on: the layout check finds nothing, and the panel keeps 20 clear of the
// turn box.
TEST_F(BattleHudLayoutTest, TheDeploymentPanelKeepsClearOfTheTurnBoxInEveryInputMode)
{
    CApp app;
    std::string found;
    auto resize = [&](int w, int h) {
        test_support::LogCapture logged;
        app.OnWindowResize(w, h);
        ReloadLayoutData();
        logged.Take();
    };
    const char* modes[] = {"mouse", "touch", "pad"};
    for (const Point& size : {Point(1024, 768), Point(1280, 720)}) {
        resize(size.x, size.y);
        for (int large = 0; large <= 1; ++large)
            for (int mode = 0; mode < 3; ++mode) {
                SetSetting("large_font", large);
                if (mode == 1)
                    SetTouchInputMode();
                else if (mode == 2)
                    SetGamepadInputMode();
                else
                    ResetInputMode();
                ReloadLayoutData();
                const std::string where = std::string(modes[mode]) + ", " + std::to_string(size.x) + "x" +
                                          std::to_string(size.y) + (large ? ", Large text" : "");
                BoardPlayer& b = NewBattle("Mission_Purge");
                ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); })) << where;
                Frame(b);
                rec.Clear();
                {
                    ScopedDrawRecording recording(rec);
                    b.Draw();
                }
                for (const LayoutFault& f : ScreenLayoutFaults(rec, ScreenLayoutOptions()))
                    found += where + ": " + f.what + ": " + f.detail + "\n";
                Rect2D panel = b.deployBoxRect.GetRect();
                panel.x += b.TouchPanelShift();
                const Rect2D& turn = b.objectives.turnBox;
                ASSERT_GT(turn.w, 0) << where << ": the turn box is drawn";
                if (panel.x + panel.w + 20 > turn.x)
                    found += where + ": the deployment panel ends at " + std::to_string(panel.x + panel.w) +
                             ", the turn box begins at " + std::to_string(turn.x) + "\n";
                battles.pop_back();
            }
    }
    SetSetting("large_font", 0);
    ResetInputMode();
    resize(1280, 720);
    EXPECT_TRUE(found.empty()) << found;
}

// The board's marks over its spaces (the aiming arrows of a shot, the units' turn icons, the
// attack-order numbers, a forest's glow) are drawn in the battle's interface pass, but they belong
// to the board under the interface: the recording marks them as scenery, which the layout check
// leaves alone, while the panels around them stay interface that it judges.
TEST_F(BattleHudLayoutTest, TheBoardsMarksAreToldFromTheInterface)
{
    BoardPlayer& b = NewBattle("Mission_Hold");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    b.tips.clear();
    const char* const marks[] = {"combat/artillery_icon_", "combat/turn_icon_", "combat/icons/damage_",
                                 "combat/icons/icon_forest_glow"};
    std::vector<std::string> seen;
    auto judge = [&](const std::string& state) {
        rec.Clear();
        {
            ScopedDrawRecording recording(rec);
            b.Draw();
        }
        bool panel = false;
        for (const DrawCall& c : rec.calls) {
            for (const char* mark : marks)
                if (c.image.rfind(mark, 0) == 0) {
                    EXPECT_TRUE(c.scenery) << state << ": " << c.image << " is judged as interface";
                    if (std::find(seen.begin(), seen.end(), mark) == seen.end())
                        seen.push_back(mark);
                }
            if (c.kind == DRAWCALL_OUTLINE && !c.scenery)
                panel = true;
        }
        EXPECT_TRUE(panel) << state << ": the interface's frames are judged";
    };
    // Nothing selected: the mechs' turn icons; the order button hovered: the attack-order numbers.
    Select(b, nullptr);
    judge("nothing selected");
    b.board->SetTurnOrderStart(1);
    judge("the attack order shown");
    b.board->SetTurnOrderStart(-1);
    // Each mech aiming its first weapon at the first space in reach.
    for (int id = 0; id < 3; ++id) {
        Pawn* mech = b.board->GetPawn(id);
        Select(b, mech);
        b.pawnBox.ArmSlot(0);
        Frame(b);
        std::vector<Point> area = mech->GetTargetArea(mech->GetArmedWeapon(), mech->GetSpace());
        ASSERT_FALSE(area.empty());
        b.hover = area.front();
        b.board->cursorSpace = area.front();
        mech->SetTarget(area.front());
        Frame(b);
        judge("mech " + std::to_string(id) + " aiming");
        b.DisarmSelected();
        b.hover = Point(-1, -1);
        b.board->cursorSpace = Point(-1, -1);
    }
    Select(b, nullptr);
    for (const char* mark : {"combat/artillery_icon_", "combat/turn_icon_", "combat/icons/damage_"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), mark), seen.end()) << mark << " was never drawn";
}

// The rules themselves, on a made-up frame: a text and a triangle past the screen's edge, two frames
// side by side that overlap, an icon spilling out of its frame; a frame inside another and the dim behind a
// question (a new layer) are no faults.
TEST(HudLayoutCheckTest, FindsWhatLeavesTheScreenItsFrameOrOverlapsItsNeighbour)
{
    DrawRecorder rec;
    rec.texts = true;
    ScopedDrawRecording recording(rec);
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    HudLayoutOptions options;
    DrawRectOutline(20, 20, 200, 100, 2, white);
    DrawRectOutline(30, 30, 80, 40, 2, white);
    RecordDrawText("Inside", 40, 40, white, 40, 40, 50, 14);
    // A tab's end that stops at the edge, within the frame lines' tolerance.
    DrawTriangle(1, 300, 21, 300, 21, 320, white);
    EXPECT_TRUE(HudLayoutFaults(rec, options).empty());

    RecordDrawText("Confirm", -5, 650, white, -5, 650, 50, 14);
    // A tab's slanted end reaching 4 past the left edge; its points given in any order.
    DrawTriangle(20, 300, 20, 324, -4, 300, white);
    DrawRectOutline(100, 30, 80, 40, 2, white);
    DrawRect(150, 80, 60, 60, white);
    SetPendingDrawImage("weapons/repair.png");
    RecordDrawCall(DRAWCALL_IMAGE, 35, 35, 100, 20, white);
    std::vector<LayoutFault> faults = HudLayoutFaults(rec, options);
    ASSERT_EQ(faults.size(), 5u) << DescribeLayoutFaults(faults, "made up");
    EXPECT_EQ(faults[0].what, "off screen");
    EXPECT_NE(faults[0].detail.find("Confirm"), std::string::npos);
    EXPECT_EQ(faults[1].what, "off screen");
    EXPECT_EQ(faults[1].detail, "triangle -4,300 24x24");
    EXPECT_EQ(faults[2].what, "boxes overlap");
    EXPECT_EQ(faults[2].detail, "frame 20,20 200x100 and box 150,80 60x60");
    EXPECT_EQ(faults[3].what, "boxes overlap");
    EXPECT_EQ(faults[3].detail, "frame 30,30 80x40 and frame 100,30 80x40");
    EXPECT_EQ(faults[4].what, "out of its box");
    EXPECT_EQ(faults[4].detail, "image weapons/repair.png 35,35 100x20 in frame 30,30 80x40");

    // Behind a question everything before it is another layer.
    rec.Clear();
    DrawRectOutline(30, 30, 80, 40, 2, white);
    DrawRect(0, 0, 1280, 720, GL_Color(0, 0, 0, 0.6f));
    DrawRectOutline(60, 40, 80, 40, 2, white);
    EXPECT_TRUE(HudLayoutFaults(rec, options).empty());
}

// A wrapped text is recorded as one text over the box of all its lines: two of its own lines drawn
// over each other show only in its lines' boxes. Lines a step apart are no fault; lines closer
// than their glyphs are tall are.
TEST(HudLayoutCheckTest, TwoLinesOfOneTextOverEachOtherAreFound)
{
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    for (const float step : {14.0f, 6.0f}) {
        DrawRecorder rec;
        rec.texts = true;
        ScopedDrawRecording recording(rec);
        DrawRectOutline(0, 0, 300, 100, 2, white);
        RecordDrawText("Right click or Q to disarm", 20, 20, white, 20, 20, 120, 14 + step);
        RecordDrawTextLines({{20, 20, 140, 34}, {40, 20 + step, 120, 34 + step}});
        const std::vector<LayoutFault> faults = ScreenLayoutFaults(rec, HudLayoutOptions());
        if (step == 14.0f) {
            EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, "a step apart");
        } else {
            ASSERT_EQ(faults.size(), 1u) << DescribeLayoutFaults(faults, "over each other");
            EXPECT_EQ(faults[0].what, "texts overlap");
            EXPECT_EQ(faults[0].detail, "lines 1 and 2 of \"Right click or Q to disarm\"");
        }
    }
}

// A box's drop shadow hangs past its box's edges into whatever lies beside it: set on the box's
// edge it is part of that box; the same picture drawn loose spills out of the box it falls in.
TEST(HudLayoutCheckTest, AShadowSetOnItsBoxsEdgeIsPartOfThatBox)
{
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    HudLayoutOptions options;
    for (const bool attached : {true, false}) {
        DrawRecorder rec;
        rec.texts = true;
        ScopedDrawRecording recording(rec);
        DrawRectOutline(100, 100, 400, 300, 2, white);
        DrawRectOutline(120, 120, 370, 260, 2, white);
        // The inner box's right shadow, 18 wide from its right edge: its centre in the outer box,
        // its strip past the outer box's right edge.
        {
            std::unique_ptr<ScopedDrawAttached> onEdge(attached ? new ScopedDrawAttached : nullptr);
            SetPendingDrawImage("ui/tooltipshadow_3.png");
            RecordDrawCall(DRAWCALL_IMAGE, 490, 143, 18, 237, white);
        }
        const std::vector<LayoutFault> faults = HudLayoutFaults(rec, options);
        if (attached) {
            EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults, "shadow on the edge");
        } else {
            ASSERT_EQ(faults.size(), 1u) << DescribeLayoutFaults(faults, "loose picture");
            EXPECT_EQ(faults[0].what, "out of its box");
            EXPECT_EQ(faults[0].detail, "image ui/tooltipshadow_3.png 490,143 18x237 in frame 100,100 400x300");
        }
    }
}

// A tooltip is a layer of its own: it may lie over frames and texts drawn before it, but what it
// holds must stay in its boxes and off its neighbours; after it, the interface under it goes on.
TEST(HudLayoutCheckTest, ATooltipIsItsOwnLayer)
{
    DrawRecorder rec;
    rec.texts = true;
    ScopedDrawRecording recording(rec);
    const GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    HudLayoutOptions options;
    DrawRectOutline(20, 20, 200, 100, 2, white);
    RecordDrawText("Under", 30, 30, white, 30, 30, 50, 14);
    {
        ScopedDrawOverlay tooltip;
        DrawRectOutline(100, 60, 200, 150, 2, white);
        // Inside the tooltip, a window and a label below it.
        DrawRectOutline(120, 70, 160, 100, 1, white);
        RecordDrawText("Damage:", 120, 180, white, 120, 180, 60, 14);
    }
    EXPECT_TRUE(HudLayoutFaults(rec, options).empty()) << DescribeLayoutFaults(HudLayoutFaults(rec, options), "clean");

    struct Case {
        const char* what;
        float labelTop;     // the label inside the tooltip
        float afterLeft;    // a frame drawn after the tooltip, beside the first frame
        const char* fault;  // "" none
        const char* detail;
    };
    const Case cases[] = {
        {"the label over the window's lower edge", 160, 300, "out of its box",
         "text \"Damage:\" 120,160 60x14 in frame 120,70 160x100"},
        {"a frame after the tooltip over one under it", 180, 150, "boxes overlap",
         "frame 20,20 200x100 and frame 150,20 100x30"},
    };
    for (const Case& c : cases) {
        rec.Clear();
        DrawRectOutline(20, 20, 200, 100, 2, white);
        {
            ScopedDrawOverlay tooltip;
            DrawRectOutline(100, 60, 200, 150, 2, white);
            DrawRectOutline(120, 70, 160, 100, 1, white);
            RecordDrawText("Damage:", 120, c.labelTop, white, 120, c.labelTop, 60, 14);
        }
        DrawRectOutline(c.afterLeft, 20, 100, 30, 2, white);
        std::vector<LayoutFault> faults = HudLayoutFaults(rec, options);
        ASSERT_EQ(faults.size(), 1u) << c.what << "\n" << DescribeLayoutFaults(faults, c.what);
        EXPECT_EQ(faults[0].what, c.fault) << c.what;
        EXPECT_EQ(faults[0].detail, c.detail) << c.what;
    }
}

}  // namespace
