// Whole player turns driven by synthetic SDL events through the application and the game object
// into a headless battle: mouse, keys from the key bindings and controller buttons reach the same
// board actions (select, arm, move, fire, undo, end turn), and deployment places the mechs by
// their order.
#include <cstring>
#include <memory>

#include <SDL.h>

#include "game/battle/BattleTestSupport.h"
#include "engine/core/CApp.h"
#include "engine/core/Console.h"
#include "engine/core/GameOptions.h"
#include "engine/core/KeyBindings.h"
#include "engine/script/GlobalLuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "game/campaign/Game.h"
#include "game/board/PowerBar.h"

namespace {

SDL_Event Make(Uint32 type)
{
    SDL_Event ev;
    std::memset(&ev, 0, sizeof(ev));
    ev.type = type;
    return ev;
}

class BattleInputTest : public battle_test::BattleFixture {
protected:
    BattleInputTest() : BattleFixture(unit_test::Content::Test) {}

    void SetUp() override
    {
        BattleFixture::SetUp();
        ResetInputMode();
        ResetGamepadState();
        ResetHotkeys();
        SetMousePosition(Point(-1, -1));
        ClearLastLuaError();
        app.SetGame(std::make_unique<Game>());
    }
    void TearDown() override
    {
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

    void Send(SDL_Event ev)
    {
        // A script error screen would swallow the input; the missions' missing hooks are
        // logged errors that play goes on through.
        ClearLastLuaError();
        app.OnEvent(&ev);
    }
    // One frame as the application runs it: the battle's update, then the pointer.
    void Pump(BoardPlayer& b, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            Frame(b);
            Point pointer = IsGamepad() ? Point(-1, -1) : GetMousePosition();
            app.GetGame()->MouseMove(pointer.x, pointer.y);
        }
    }
    void MouseTo(BoardPlayer& b, const Point& space)
    {
        Point c = b.board->SpaceCenter(space.x, space.y);
        SDL_Event ev = Make(SDL_MOUSEMOTION);
        ev.motion.x = c.x;
        ev.motion.y = c.y;
        Send(ev);
        Pump(b);
    }
    void MouseToScreen(BoardPlayer& b, const Point& p)
    {
        SDL_Event ev = Make(SDL_MOUSEMOTION);
        ev.motion.x = p.x;
        ev.motion.y = p.y;
        Send(ev);
        Pump(b);
    }
    void Click(Uint8 button = SDL_BUTTON_LEFT)
    {
        SDL_Event down = Make(SDL_MOUSEBUTTONDOWN);
        down.button.button = button;
        Send(down);
        SDL_Event up = Make(SDL_MOUSEBUTTONUP);
        up.button.button = button;
        Send(up);
    }
    void Press(SDL_Keycode key)
    {
        SDL_Event down = Make(SDL_KEYDOWN);
        down.key.keysym.sym = key;
        Send(down);
        SDL_Event up = Make(SDL_KEYUP);
        up.key.keysym.sym = key;
        Send(up);
    }
    void Pad(Uint8 button)
    {
        SDL_Event down = Make(SDL_CONTROLLERBUTTONDOWN);
        down.cbutton.button = button;
        Send(down);
        SDL_Event up = Make(SDL_CONTROLLERBUTTONUP);
        up.cbutton.button = button;
        Send(up);
    }

    // The triggers are axes: pulled past the dead zone and let go.
    void Trigger(SDL_GameControllerAxis axis)
    {
        SDL_Event pull = Make(SDL_CONTROLLERAXISMOTION);
        pull.caxis.axis = axis;
        pull.caxis.value = 30000;
        Send(pull);
        pull.caxis.value = 0;
        Send(pull);
    }

    // A free space in the mech's move reach, and one of its weapons with an enemy in reach of
    // that weapon from where it stands.
    Point FreeMoveSpace(BoardPlayer& b, Pawn* mech)
    {
        for (const Point& p : mech->GetTargetArea(0, mech->GetSpace()))
            if (p != mech->GetSpace() && !b.board->IsPawnSpace(p) && b.board->IsValid(p))
                return p;
        return Point(-1, -1);
    }
    // Finds an enemy in reach of the first weapon, moving one there when none is.
    bool EnemyTarget(BoardPlayer& b, Pawn* mech, int& weapon, Point& target)
    {
        if (FindTarget(b, mech, weapon, target))
            return true;
        for (Pawn* enemy : b.board->pawns) {
            if (enemy->GetTeam() != TEAM_ENEMY || enemy->IsDead())
                continue;
            Point home = enemy->GetSpace();
            for (const Point& t : mech->GetTargetArea(1, mech->GetSpace())) {
                if (b.board->IsPawnSpace(t) || !b.board->IsValid(t) || b.board->GetTerrain(t) != 0)
                    continue;
                enemy->SetSpace(t);
                if (Hits(*b.board, mech, 1, t) > 0) {
                    mech->ArmWeapon(-1);
                    weapon = 1;
                    target = t;
                    return true;
                }
            }
            enemy->SetSpace(home);
        }
        mech->ArmWeapon(-1);
        return false;
    }
    bool FindTarget(BoardPlayer& b, Pawn* mech, int& weapon, Point& target)
    {
        for (weapon = 1; weapon < mech->GetWeaponCount(); ++weapon)
            for (const Point& t : mech->GetTargetArea(weapon, mech->GetSpace()))
                if (Hits(*b.board, mech, weapon, t) > 0) {
                    target = t;
                    mech->ArmWeapon(-1);
                    return true;
                }
        mech->ArmWeapon(-1);
        return false;
    }

    // Deployment by mouse: each click on a zone space places the mech whose turn it is; the
    // end-turn key then confirms.
    void DeployByMouse(BoardPlayer& b)
    {
        ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
        Pump(b);
        for (int placed = 0; placed < 3; ++placed) {
            Point spot(-1, -1);
            for (const Point& p : b.deployZone)
                if (!b.board->IsPawnSpace(p)) {
                    spot = p;
                    break;
                }
            ASSERT_TRUE(b.board->IsValid(spot));
            MouseTo(b, spot);
            ASSERT_EQ(b.hover, spot);
            Click();
            Pump(b);
            ASSERT_TRUE(b.board->IsPawnSpace(spot)) << spot.GetString();
        }
        EXPECT_TRUE(b.board->AllMechsPlaced());
        Press(SDLK_SPACE);
        ASSERT_TRUE(ReachPlayerTurn(b));
        ASSERT_EQ(b.iState, PHASE_PLAYER);
        Pump(b);
    }

    CApp app;
};

TEST_F(BattleInputTest, MouseAndKeysPlayAWholeTurn)
{
    BoardPlayer& b = Begin("Mission_Purge");
    DeployByMouse(b);
    Pawn* mech = b.board->GetPawn(0);
    ASSERT_TRUE(mech);

    // Select by clicking the mech; its move is armed.
    MouseTo(b, mech->GetSpace());
    EXPECT_EQ(b.hoverPawn, mech);
    Click();
    ASSERT_EQ(b.selectedPawn, mech);
    Pump(b);
    EXPECT_EQ(mech->GetArmedWeapon(), 0);

    // Move by clicking a free space in reach, then take it back with the Undo key.
    Point start = mech->GetSpace();
    Point to = FreeMoveSpace(b, mech);
    ASSERT_TRUE(b.board->IsValid(to));
    MouseTo(b, to);
    Click();
    Settle(b);
    EXPECT_EQ(mech->GetSpace(), to);
    ASSERT_EQ(b.undo_pawns, std::vector<int>{0});
    Press(SDLK_LSHIFT);
    Settle(b);
    EXPECT_EQ(mech->GetSpace(), start);
    EXPECT_TRUE(b.undo_pawns.empty());

    // A right click drops the selection; the SelectMech2 key picks mech 1.
    MouseTo(b, mech->GetSpace());
    Click();
    ASSERT_EQ(b.selectedPawn, mech);
    Click(SDL_BUTTON_RIGHT);
    EXPECT_EQ(b.selectedPawn, nullptr);
    Press(SDLK_s);
    EXPECT_EQ(b.selectedPawn, b.board->GetPawn(1));
    Press(SDLK_a);
    ASSERT_EQ(b.selectedPawn, mech);

    // Arm a weapon with its key and fire at an enemy with a click: one action, no undo left.
    int weapon = -1;
    Point target;
    ASSERT_TRUE(EnemyTarget(b, mech, weapon, target));
    {
        Press(weapon == 1 ? SDLK_1 : SDLK_2);
        EXPECT_EQ(mech->GetArmedWeapon(), weapon);
        MouseTo(b, target);
        Click();
        Settle(b);
        EXPECT_EQ(b.actions, 1);
        EXPECT_EQ(CountPrefix(b, "fire 0 " + std::to_string(weapon)), 1);
        EXPECT_FALSE(mech->IsActive());
    }

    // End the turn with its key: the enemies play and the next turn begins.
    int turn = b.iCurrentTurn;
    Press(SDLK_SPACE);
    EXPECT_NE(b.iState, PHASE_PLAYER);
    ASSERT_TRUE(ReachPlayerTurn(b));
    if (b.iState == PHASE_PLAYER) {
        EXPECT_EQ(b.iCurrentTurn, turn + 1);
    }
}

TEST_F(BattleInputTest, ControllerPlaysAWholeTurn)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    // The first controller button only switches the input mode.
    Pad(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(IsGamepad());
    Pump(b);

    // Down on the directional pad cycles to the first mech that can act and selects it; the
    // unit list's cycle hint flashes.
    EXPECT_FALSE(b.pawnList.cycleFlash.IsRunning());
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(b.pawnList.cycleFlash.IsRunning());
    Pawn* mech = b.selectedPawn;
    ASSERT_TRUE(mech);
    EXPECT_TRUE(mech->IsMech());
    EXPECT_EQ(b.hover, mech->GetSpace());
    Pump(b);
    EXPECT_EQ(mech->GetArmedWeapon(), 0);

    // Move with A on a free space (the cursor placed as the stick would), undo with the left trigger.
    Point start = mech->GetSpace();
    Point to = FreeMoveSpace(b, mech);
    ASSERT_TRUE(b.board->IsValid(to));
    b.SetPadSpace(to.x, to.y);
    Pump(b);
    ASSERT_EQ(b.hover, to);
    Pad(SDL_CONTROLLER_BUTTON_A);
    Settle(b);
    EXPECT_EQ(mech->GetSpace(), to);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    Settle(b);
    EXPECT_EQ(mech->GetSpace(), start);

    // Fire: the right trigger (the first weapon's glyph) arms it, the cursor goes to a target,
    // A fires.
    int weapon = -1;
    Point target;
    ASSERT_TRUE(EnemyTarget(b, mech, weapon, target));
    ASSERT_EQ(weapon, 1);
    {
        Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        EXPECT_EQ(mech->GetArmedWeapon(), 1);
        EXPECT_EQ(b.pawnBox.GetArmedButton(), GetWeaponButton(1));
        b.SetPadSpace(target.x, target.y);
        Pump(b);
        ASSERT_EQ(b.hover, target);
        Pad(SDL_CONTROLLER_BUTTON_A);
        Settle(b);
        EXPECT_EQ(b.actions, 1);
    }

    // B drops the selection; Y ends the turn.
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(b.selectedPawn, nullptr);
    Pad(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_NE(b.iState, PHASE_PLAYER);
}

// The buttons that act are the ones whose glyphs the unit panel shows: X the repair, the right
// shoulder the second weapon, the right trigger the first; B disarms before it deselects, and the
// armed weapon's own button fires it.
TEST_F(BattleInputTest, ControllerButtonsAreThePanelsGlyphs)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pad(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(IsGamepad());
    Pump(b);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Pawn* mech = b.selectedPawn;
    ASSERT_TRUE(mech && mech->IsMech());
    Pump(b);
    ASSERT_EQ(mech->GetArmedWeapon(), 0);

    Pad(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(mech->GetArmedWeapon(), 50);
    EXPECT_EQ(b.pawnBox.GetArmedButton(), GetWeaponButton(50));
    Pump(b);
    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(b.selectedPawn, mech) << "B with the repair armed only disarms";
    EXPECT_NE(mech->GetArmedWeapon(), 50);
    Pump(b);

    if (b.pawnBox.weapons.size() >= 2) {
        Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        EXPECT_EQ(mech->GetArmedWeapon(), 2);
        EXPECT_EQ(b.pawnBox.GetArmedButton(), GetWeaponButton(2));
        Pad(SDL_CONTROLLER_BUTTON_B);
        Pump(b);
    }

    int weapon = -1;
    Point target;
    ASSERT_TRUE(EnemyTarget(b, mech, weapon, target));
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    ASSERT_EQ(mech->GetArmedWeapon(), 1);
    b.SetPadSpace(target.x, target.y);
    Pump(b);
    ASSERT_EQ(b.hover, target);
    Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    Settle(b);
    EXPECT_EQ(b.actions, 1) << "the armed weapon's button fires it";

    Pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(b.selectedPawn, nullptr) << "B with nothing but the move armed deselects";
}

TEST_F(BattleInputTest, TheConfirmationBoxTakesEveryInputFirst)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    // A mech with its first weapon armed stands under the question.
    Pawn* armed = b.board->GetPawn(1);
    Press(SDLK_s);
    ASSERT_EQ(b.selectedPawn, armed);
    Press(SDLK_1);
    ASSERT_EQ(armed->GetArmedWeapon(), 1);
    b.confirmBox.Ask(false, true, "Reset_Turn");
    ASSERT_TRUE(b.IsConfirmOpen());
    // Escape is the box's too: the weapon stays armed.
    Press(SDLK_ESCAPE);
    EXPECT_EQ(armed->GetArmedWeapon(), 1);
    EXPECT_TRUE(b.IsConfirmOpen());
    Pawn* mech = b.board->GetPawn(0);
    MouseTo(b, mech->GetSpace());
    Click();
    Press(SDLK_a);
    Press(SDLK_SPACE);
    EXPECT_EQ(b.selectedPawn, armed);
    EXPECT_EQ(b.iState, PHASE_PLAYER);
}

TEST_F(BattleInputTest, HotkeyUnitListIsBounded)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    // Units deployed by mechs, and mechs, whose ids and owners lie far beyond the list.
    Pawn* far = b.board->GetPawn(2);
    far->SetId(40);
    b.board->GetPawn(1)->iOwner = 25;
    b.board->GetPawn(1)->mech = false;
    std::vector<Pawn*> list = b.BuildHotkeyUnitList();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0], b.board->GetPawn(0));
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_EQ(list[i], nullptr) << i;
    // A key for an empty entry selects nothing.
    Press(SDLK_d);
    EXPECT_EQ(b.selectedPawn, nullptr);
}

TEST_F(BattleInputTest, DeploymentFindsTheMechByItsOrder)
{
    BoardPlayer& b = Begin("Mission_Purge");
    ASSERT_TRUE(RunUntil(b, [&] { return b.iState == PHASE_DEPLOYMENT && !b.IsBannerShowing(); }));
    Pump(b);
    ASSERT_GE(b.deployZone.size(), 2u);
    // A step that names no mech on the board places nothing and does not crash.
    b.board->GetPawn(1)->SetId(7);
    b.iDeployStep = 1;
    b.hover = b.deployZone[0];
    EXPECT_FALSE(b.PlaceMechAtHovered());
    EXPECT_FALSE(b.board->IsPawnSpace(b.deployZone[0]));
    // The step's mech is the one placed, and a second mech placed on it swaps places.
    b.iDeployStep = 0;
    int saves = saveRequests;
    EXPECT_TRUE(b.PlaceMechAtHovered());
    EXPECT_EQ(b.board->GetPawn(b.deployZone[0]), b.board->GetPawn(0));
    b.board->GetPawn(7)->SetId(1);
    b.iDeployStep = 1;
    b.board->GetPawn(1)->SetSpace(b.deployZone[1]);
    b.hover = b.deployZone[0];
    EXPECT_TRUE(b.PlaceMechAtHovered());
    EXPECT_EQ(b.board->GetPawn(b.deployZone[0]), b.board->GetPawn(1));
    EXPECT_EQ(b.board->GetPawn(b.deployZone[1]), b.board->GetPawn(0));
    EXPECT_EQ(b.board->GetPawn(0)->deployState, 1);
    Pump(b);
    EXPECT_GT(saveRequests, saves);
}

TEST_F(BattleInputTest, HoverSoundsOnceAndCycleWraps)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    Pawn* mech = b.board->GetPawn(0);
    MouseTo(b, mech->GetSpace());
    Point first = b.hover;
    Pump(b, 3);
    EXPECT_EQ(b.hover, first);
    EXPECT_EQ(b.prevHover, first);  // the same space again: no new hover

    // Tab cycles through the mechs and wraps from the last to the first.
    Press(SDLK_TAB);
    Pawn* a = b.selectedPawn;
    ASSERT_TRUE(a);
    Press(SDLK_TAB);
    Press(SDLK_TAB);
    Press(SDLK_TAB);
    EXPECT_EQ(b.selectedPawn, a);
}

TEST_F(BattleInputTest, TouchSelectsAndASwipeArmsAWeapon)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    SetTouchInputMode();
    Pawn* mech = b.board->GetPawn(0);
    Point c = b.board->SpaceCenter(mech->GetSpace().x, mech->GetSpace().y);
    app.GetGame()->MouseEvent(1, c.x, c.y);
    EXPECT_EQ(b.selectedPawn, mech);
    EXPECT_TRUE(b.bTouchSelected);
    app.GetGame()->MouseEvent(2, c.x, c.y);
    // A drag that starts on the selected unit and goes right arms the first weapon.
    app.GetGame()->MouseEvent(1, c.x, c.y);
    ASSERT_TRUE(b.bSwipeMode);
    b.OnMouseMove(c.x + 60, c.y + 5);
    EXPECT_EQ(b.iSwipeDir, 1);
    app.GetGame()->MouseEvent(2, c.x + 60, c.y + 5);
    EXPECT_FALSE(b.bSwipeMode);
    EXPECT_EQ(mech->GetArmedWeapon(), 1);
}

}  // namespace

namespace {

// The campaign's grid handed to a battle: a hit that takes its last power loses the run.
TEST_F(BattleInputTest, CampaignGridAtZeroLosesTheRun)
{
    PowerBar campaignGrid(1, 7);
    campaignGrid.baseDefense = 0;
    battles.push_back(std::make_unique<BoardPlayer>(g_ActiveLua));
    BoardPlayer& b = *battles.back();
    Record(b);
    b.SetGrid(&campaignGrid);
    b.StartMission(0, 1, "Mission_Purge", "");
    b.AddSquad(MakeSquad());
    b.BeginBattle();
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    ASSERT_EQ(b.board->GetGrid(), &campaignGrid);
    EXPECT_TRUE(b.board->GetGrid()->RollResist(1));
    EXPECT_EQ(campaignGrid.GetValue(), 0);
    RunUntil(b, [&] { return b.board->gameOver; }, 200);
    EXPECT_TRUE(b.board->gameOver);
    EXPECT_EQ(Count(b, "/music/general/gameover"), 1);
    b.SetGrid(nullptr);
}

}  // namespace

namespace {

// The held stick glides the controller cursor over the board and the hovered space follows; on
// release the cursor snaps back to the hovered space's centre.
TEST_F(BattleInputTest, StickMovesTheControllerCursor)
{
    BoardPlayer& b = Begin("Mission_Purge");
    Deploy(b);
    ASSERT_TRUE(ReachPlayerTurn(b));
    SetGamepadInputMode();
    b.SetPadSpace(4, 4);
    Pump(b);
    ASSERT_EQ(b.hover, Point(4, 4));
    float startX = b.padCursor.x;
    GamepadStick[0] = 1.0f;
    GamepadStick[1] = 0.0f;
    Pump(b, 6);
    EXPECT_TRUE(b.bStickMoving);
    EXPECT_GT(b.padCursor.x, startX);
    EXPECT_NE(b.hover, Point(4, 4));
    EXPECT_TRUE(b.board->IsValid(b.hover));
    EXPECT_EQ(b.padSpace, b.hover);
    // Held against the edge, the cursor never leaves the board.
    Pump(b, 200);
    EXPECT_TRUE(b.board->IsValid(b.hover));
    GamepadStick[0] = 0.0f;
    Pump(b);
    EXPECT_FALSE(b.bStickMoving);
    Point c = b.board->SpaceCenter(b.hover.x, b.hover.y);
    EXPECT_FLOAT_EQ(b.padSnap.x, static_cast<float>(c.x));
    EXPECT_FLOAT_EQ(b.padSpeed, 7.0f);
}

}  // namespace
