// The battle's input: what the cursor is over and how it sounds, selection, the primary action on
// a board space (move, fire, the first click of a two-click weapon, touch targeting), placing a
// mech during deployment, and the mouse, keyboard, touch and controller handlers that lead there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include <luabind/luabind.hpp>

#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/ConfirmKey.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/board/SpaceDamage.h"
#include "game/units/ActiveLua.h"
#include "game/board/GameEvents.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

namespace {

// Controller buttons in the program's numbering.
enum {
    PAD_FACE_DOWN = 0,
    PAD_FACE_RIGHT = 1,
    PAD_FACE_LEFT = 2,
    PAD_FACE_UP = 3,
    PAD_BACK = 4,
    PAD_START = 6,
    PAD_RIGHT_STICK = 8,
    PAD_RIGHT_SHOULDER = 10,
    PAD_UP = 11,
    PAD_DOWN = 12,
    PAD_LEFT = 13,
    PAD_RIGHT = 14,
    PAD_LEFT_TRIGGER = 17,
};

constexpr int kHotkeyUnitSlots = 11;
constexpr int kTerrainRoad = 0;
constexpr int kRepairChoice = 50;

bool Contains(const std::vector<Point>& list, const Point& p) { return std::find(list.begin(), list.end(), p) != list.end(); }

bool IsPlayerUnit(const Pawn* pawn) { return pawn && pawn->GetTeam() == TEAM_PLAYER && !pawn->IsNeutral(); }

bool OverButton(Button& button)
{
    Point mouse = GetMousePosition();
    return button.GetRect().w > 0 && button.Contains(mouse.x, mouse.y);
}

// Hands a mouse button event to one of the battle's buttons at the pointer (the hover drawing may
// not have given the button the pointer since it last moved) and answers whether it clicked: the
// release over the button that was pressed. `over` is set when the pointer is on the button.
bool FeedAt(Button& button, const Point& mouse, int state, int mouseButton, bool* over = nullptr)
{
    button.MouseMove(mouse.x, mouse.y, true);
    if (over)
        *over = button.GetRect().w > 0 && button.Contains(mouse.x, mouse.y);
    return FeedMouseButton(button, state, mouseButton);
}

// The unit panel's choice and the weapon index it arms.
int WeaponOfChoice(int choice) { return choice == kRepairChoice ? kRepairChoice : choice + 1; }

// A unit that is not a mech, whose only action is the move and that cannot move, stays done.
bool StaysUnableToAct(const Pawn* pawn)
{
    return !pawn->IsMech() && pawn->GetWeaponCount() <= 1 && pawn->GetMoveSpeedProperty() == 0;
}

}  // namespace

// ---------------------------------------------------------------- layout of the battle's buttons

void BoardPlayer::LayoutBattleButtons()
{
    // The battle screen's drawing lays the buttons out in full each frame; the input needs their
    // hit rectangles even when nothing is drawn (a headless battle, the first frame).
    auto place = [](Button& button, const Point& at, int w, int h) {
        if (at.x < 0 && at.y < 0)
            return;
        button.hitRect = Rect2D(at.x, at.y, w, h);
    };
    // The turn's three buttons stand where they are drawn (beside the campaign's grid, under the
    // end-turn button on a stretched screen): the same layout as the drawing's.
    LayoutUndoButtons();
    // The options button is hit where it is drawn, and not at all where it is not drawn: a click
    // on the empty corner must not open the menu, nor a hover there show its tooltip.
    place(optionsButton, LuaGetImageLoc(*lua, "options_battle"), IsOptionsButtonShown() ? kOptionsButtonWidth : 0,
          30);
    // Where the deployment draws it (moved right with the panels in touch play): a tap on the
    // button drawn must be a tap on the button.
    if (Point at = LuaGetImageLoc(*lua, "deployment_done"); at.x >= 0 || at.y >= 0)
        deployDoneButton.hitRect = DeployDoneRect();
    place(victoryDoneButton, LuaGetImageLoc(*lua, "victory_done"), 210, 50);
    place(exitBattleButton, LuaGetImageLoc(*lua, exitButton.empty() ? "editor_exit" : exitButton), 150, 40);
}

// ---------------------------------------------------------------- hover and selection

void BoardPlayer::UpdateHover(bool)
{
    if (bTouchDown && bSwipeMode)
        return;
    if (!board)
        return;
    Point mouse = GetMousePosition();
    LayoutBattleButtons();
    if (confirmBox.IsOpen() || tutorialAnim.IsOpen()) {
        BoardManager::UpdateCursor(true);
        return;
    }
    if (bHoldBanner) {
        victoryDoneButton.MouseMove(mouse.x, mouse.y, false);
        BoardManager::UpdateCursor(true);
        return;
    }
    optionsButton.MouseMove(mouse.x, mouse.y, false);
    if (grid && grid != &ownGrid)
        gridBox.MouseMove(mouse.x, mouse.y);
    // A tip takes the pointer over its box; a controller's cursor is taken by any tip the player
    // can dismiss, wherever it stands. The tip follows the pointer while the board is still busy
    // too (a tip opens over the turn's start): it closes on a click that lands on it.
    bool tipHit = false;
    if (!tips.empty()) {
        TipWindow& tip = tips.front();
        tipHit = IsGamepad() ? !tip.bStays : tip.MouseMove(mouse.x, mouse.y);
    }
    if (IsBoardBusy()) {
        board->SetHoveredSpace(-1, -1);
        return;
    }
    if (bAutoTurns)
        return;
    if (iState == PHASE_DEPLOYMENT)
        deployDoneButton.MouseMove(mouse.x, mouse.y, false);
    if (bTutorial || bEditorTest)
        exitBattleButton.MouseMove(mouse.x, mouse.y, false);
    if (iState == PHASE_PLAYER && !bTutorial) {
        endTurnButton.MouseMove(mouse.x, mouse.y, false);
        undoTurnButton.MouseMove(mouse.x, mouse.y, false);
        undoButton.MouseMove(mouse.x, mouse.y, false);
    }
    // A controller's cursor never stands on the panels; only a real pointer is tested against them.
    const bool realPointer = !IsGamepad();
    bool overInterface = tipHit || (realPointer && pawnBox.IsMouseOver(mouse.x, mouse.y)) || iState == PHASE_END_TURN ||
                         iState == PHASE_ENEMY || IsBannerShowing();
    // A pointer on one of the battle's own enabled buttons is off the board too: the options and
    // reset buttons let their click go on, and with the space under them still hovered that click
    // would also move or fire the selected unit there (and the board would mark a space the player
    // is not pointing at).
    if (!overInterface && IsGamepad() == false) {
        for (Button* b : {&endTurnButton, &undoButton, &undoTurnButton, &deployDoneButton, &optionsButton})
            if (OverButton(*b) && b->IsEnabled())
                overInterface = true;
    }
    BoardManager::UpdateCursor(overInterface);

    if (iState == PHASE_END_TURN || iState == PHASE_ENEMY || iState == PHASE_SETUP || iState == PHASE_OVER) {
        hoverPawn = nullptr;
        return;
    }
    hoverPawn = board->SetHoveredSpace(hover.x, hover.y);
    if (!hoverPawn && realPointer) {
        if (Pawn* listed = pawnList.HoverAt(mouse.x, mouse.y)) {
            hoverPawn = listed;
            board->SelectSpace(listed->GetSpace().x, listed->GetSpace().y);
        }
    }
    // Every change of the hovered space is heard, leaving the board too (with the plain sound).
    if (hover != prevHover) {
        if (hoverPawn)
            PlaySound("/ui/battle/highlight_character_unit");
        else if (board->IsValid(hover) && board->GetTerrain(hover) != kTerrainRoad)
            PlaySound("/ui/battle/highlight_terrain_unit");
        else
            PlaySound("/ui/battle/highlight_map_unit");
    }
    if (selectedPawn) {
        selectedPawn->SetTarget(hover);
        if (!Contains(highlightSpaces, hover))
            ClearTouchTargetZone();
    }
}

void BoardPlayer::ShowArmedTargetArea()
{
    if (selectedPawn && selectedPawn->GetArmedWeapon() != -1 && selectedPawn->GetArmedWeapon() != 0) {
        std::vector<Point> area = selectedPawn->GetTargetArea(selectedPawn->GetArmedWeapon(), selectedPawn->GetSpace());
        area.push_back(selectedPawn->GetSpace());
        SetAllowedSpaces(area);
    } else {
        // Nothing aimed: the cursor may go anywhere again.
        SetAllowedSpaces({});
    }
    BoardManager::SnapHoverToAllowed();
}

void BoardPlayer::SelectHoveredUnit()
{
    if (bInfoHeld && !IsGamepad())
        return;
    if (!hoverPawn || hoverPawn == selectedPawn || hoverPawn->IsDead())
        return;
    if (bTutorial && (hoverPawn->GetTeam() != TEAM_PLAYER || hoverPawn->IsNeutral()))
        return;
    for (auto& column : board->spaces)
        for (BoardSpace& space : column) {
            space.SetSelected(false);
            std::fill(std::begin(space.selectEdges), std::end(space.selectEdges), false);
        }
    if (selectedPawn)
        selectedPawn->SetSelected(false);
    selectedPawn = hoverPawn;
    selectedPawn->SetSelected(true);
    PlaySound("/ui/battle/character_select");
    Event("select " + std::to_string(selectedPawn->GetId()));
    // What the player's input did, as the player sees it, for a tester reading the log.
    Log("Battle: unit %d selected\n", selectedPawn->GetId());
    // A mech picked in play names its pilot over itself (while the squad is placed, the name
    // would only cover the landing marks).
    if (selectedPawn->IsMech() && iState != PHASE_DEPLOYMENT)
        selectedPawn->ShowPilotName();
    RefreshDeployZone();
    if (iState == PHASE_DEPLOYMENT)
        UpdateDeployment();
    ArmDefaultMove();
}

void BoardPlayer::ActOnHoveredSpace()
{
    bool touch = IsTouch();
    if (!selectedPawn || selectedPawn->GetArmedWeapon() == -1) {
        if (hoverPawn)
            SelectHoveredUnit();
        else if (touch && board->IsValid(hover))
            DeselectPawn();
        return;
    }
    Pawn* unit = selectedPawn;
    int armed = unit->GetArmedWeapon();
    Point target = unit->GetTarget();
    if (armed == 0) {
        unit->SetUndoPoint(target);
    } else if (unit->priorityTarget != target && board->IsValid(unit->priorityTarget)) {
        DisarmSelected();
        return;
    }
    bool reselect = false;
    if (unit->HasArmedEffect()) {
        std::shared_ptr<Skill> skill = unit->GetSkill(armed);
        if (touch && !Contains(highlightSpaces, hover)) {
            bool markOnly = armed != 0 && unit->IsAimComplete();
            if (!markOnly && skill && skill->IsTwoClick() && skill->HasEffect() && !skill->HasFirstClick() &&
                !skill->NeedsSecondClick())
                markOnly = true;
            if (markOnly) {
                SetTouchTargetZone(hover);
                return;
            }
        }
        if (!unit->IsAimComplete()) {
            Sound("/ui/battle/select_twoclick");
            ShowTutorial("Tutorial_TwoClick", hover, false);
        }
        int result = unit->FireWeapon(Point(-1, -1), -1);
        SetTouchTargetZone(Point(-1, -1));
        if (result == USE_FIRED) {
            Event("fire " + std::to_string(unit->GetId()) + " " + std::to_string(armed));
            Log("Battle: unit %d used weapon %d at %d, %d\n", unit->GetId(), armed, target.x, target.y);
            OnPlayerAction(unit, armed);
            if (touch && armed != 0)
                hover = unit->GetSpace();
            if (!unit->IsActive())
                DeselectPawn();
            return;
        }
        if (result == USE_TWO_CLICK_ERROR) {
            unit->ClearAim();
            return;
        }
        if (result != USE_NOTHING)
            return;
        reselect = true;
    } else {
        if (touch && unit->IsAimComplete())
            unit->CancelFirstClick();
        reselect = true;
    }
    if (reselect && hoverPawn != selectedPawn && (touch ? hoverPawn != nullptr : true)) {
        DeselectPawn();
        SelectHoveredUnit();
    }
}

void BoardPlayer::SetTouchTargetZone(const Point& p)
{
    if (board->IsValid(p)) {
        ShowTutorial("Tutorial_TouchAgain", p, false);
        Log("Battle: the touch marks %d, %d\n", p.x, p.y);
    }
    board->ClearTargetZone();
    highlightSpaces.clear();
    if (selectedPawn) {
        std::shared_ptr<Skill> skill = selectedPawn->GetSkill(selectedPawn->GetArmedWeapon());
        bool zone = false;
        if (skill && lua->GetState()) {
            luabind::object table = lua->GetGlobal(skill->GetTable());
            zone = luabind::type(table) == LUA_TTABLE && luabind::type(table["ZoneTargeting"]) != LUA_TNIL;
        }
        if (zone)
            highlightSpaces = skill->GetTargetZone(p);
    }
    if (highlightSpaces.empty())
        highlightSpaces.push_back(p);
    for (const Point& s : highlightSpaces)
        if (board->IsValid(s))
            board->GetSpace(s).bTargetZone = true;
}

void BoardPlayer::ClearTouchTargetZone()
{
    board->ClearTargetZone();
    highlightSpaces.clear();
}

namespace {
// A lifted finger leaves no cursor behind, neither the battle's nor the board's: the board's cursor
// is what the next mech to place follows, and left on the mech just placed it would draw that mech
// there with the swap.
void LiftFingerFromBoard(Point& hover, Board& board)
{
    hover = Point(-1, -1);
    board.cursorSpace = hover;
}
}  // namespace

bool BoardPlayer::PlaceMechAtHovered()
{
    if (iState != PHASE_DEPLOYMENT)
        return false;
    bool touch = IsTouch();
    if (OverButton(deployDoneButton)) {
        if (!board->AllMechsPlaced())
            board->PlaceMissingMechs(deployZone);
        ConfirmDeployment();
        return true;
    }
    if (!board->IsValid(hover)) {
        if (selectedPawn)
            DeselectPawn();
        return false;
    }
    if (iDeployStep >= 3) {
        if (selectedPawn && selectedPawn->GetSpace() == hover) {
            DeselectPawn();
            return true;
        }
        return false;
    }
    // The mech being placed is found by its deployment order (its id); a step without such a
    // mech on the board (a squad short of three) places nothing.
    Pawn* mech = board->GetPawn(iDeployStep);
    if (!mech || !mech->IsMech()) {
        Log("Error: no mech with id %d to deploy\n", iDeployStep);
        return false;
    }
    if (touch && mech->GetSpace() == hover) {
        if (!bTouchDown)
            LiftFingerFromBoard(hover, *board);
        DeselectPawn();
        return true;
    }
    if (!Contains(deployZone, hover) && mech->GetSpace() != hover)
        return false;
    Point old = mech->GetSpace();
    Pawn* other = board->GetPawn(hover);
    mech->SetSpace(hover);
    mech->deployState = 1;
    if (other && other != mech) {
        other->SetSpace(old);
        other->deployState = 1;
    }
    const bool wasSelected = selectedPawn == mech;
    if (wasSelected)
        DeselectPawn();
    Sound("/ui/battle/preplan_place_mech");
    Log("Battle: mech %d placed at %d, %d\n", mech->GetId(), mech->GetSpace().x, mech->GetSpace().y);
    iDeployStep = 3;
    RefreshDeployZone();
    AddGameEvent(EVENT_SAVE, GAME_EVENT_NO_VALUE);
    if (touch && (wasSelected || !board->AllMechsPlaced()))
        LiftFingerFromBoard(hover, *board);
    return true;
}

void BoardPlayer::UpdateSpaceInfo()
{
    bool show = look.fInterfaceAlpha >= 1.0f && iState != PHASE_END_TURN && iState != PHASE_ENEMY &&
                iState != PHASE_SETUP && iState != PHASE_OVER && highlightSpaces.size() <= 1;
    look.spaceInfo = show ? hover : Point(-1, -1);
}

bool BoardPlayer::IsOverlayForced()
{
    return bOverlayHeld && !confirmBox.IsOpen() && iState != PHASE_OVER && iState != PHASE_LEFT && !grid_ptr_down();
}

// ---------------------------------------------------------------- queries and small actions

bool BoardPlayer::HasArmedWeapon() { return selectedPawn && selectedPawn->GetArmedWeapon() != -1; }

void BoardPlayer::DisarmSelected()
{
    if (!HasArmedWeapon())
        return;
    if (pawnBox.unit == selectedPawn)
        pawnBox.CancelArm();
    else
        selectedPawn->ArmWeapon(-1);
}

bool BoardPlayer::ArmPanelChoice(int choice)
{
    // The unit box arms and disarms; the battle's hotkeys, controller buttons and swipes choose.
    if (!selectedPawn || iState != PHASE_PLAYER || !IsPlayerUnit(selectedPawn) || !selectedPawn->IsActive())
        return false;
    int weapon = WeaponOfChoice(choice);
    if (!selectedPawn->IsValidWeapon(weapon) || !selectedPawn->GetSkill(weapon))
        return false;
    pawnBox.phase = iState;
    pawnBox.SetPawn(selectedPawn);
    if (selectedPawn->GetArmedWeapon() == weapon) {
        pawnBox.ClearArmedWeapon();
        return true;
    }
    pawnBox.ArmSlot(choice);
    if (selectedPawn->GetArmedWeapon() != weapon)
        return false;
    AnnounceArmed(weapon);
    return true;
}

void BoardPlayer::AnnounceArmed(int weapon)
{
    PlaySound("/ui/battle/select_weapon");
    Event("arm " + std::to_string(selectedPawn->GetId()) + " " + std::to_string(weapon));
    selectedPawn->SetTarget(hover);
}

void BoardPlayer::ArmDefaultMove()
{
    // A newly selected unit of the player has its move armed at once, as the unit box keeps it
    // armed every frame while nothing else is.
    Pawn* unit = selectedPawn;
    if (!unit || iState != PHASE_PLAYER || !IsPlayerUnit(unit) || unit->GetArmedWeapon() != -1 || !unit->IsActive())
        return;
    if (unit->bMoved && unit->iBonusShift <= 0)
        return;
    if (unit->GetMoveSpeed() <= 0 || unit->IsFrozen())
        return;
    pawnBox.phase = iState;
    pawnBox.SetPawn(unit);
    pawnBox.Update();
    unit->SetTarget(hover);
}

bool BoardPlayer::CanAnyUnitAct()
{
    for (Pawn* pawn : board->pawns) {
        if (!IsPlayerUnit(pawn) || pawn->IsDead())
            continue;
        bool canFire = pawn->IsActive() && !pawn->IsSmoked() && !pawn->IsInWater() && pawn->iBonusShift <= 0 &&
                       (pawn->HasUsableWeapon() || pawn->IsMech());
        bool canMove = !pawn->IsFrozen() && pawn->IsActive() && !pawn->IsGrappled() &&
                       (!pawn->bMoved || pawn->iBonusShift > 0) && pawn->GetMoveSpeed() > 0;
        if (canFire || canMove)
            return true;
    }
    return false;
}

int BoardPlayer::GetSwipeDirection(int x, int y) const
{
    int dx = x - touchStart.x;
    int dy = y - touchStart.y;
    if (std::abs(dx) > std::abs(dy))
        return x > touchStart.x ? 1 : 3;
    return y > touchStart.y ? 2 : 0;
}

std::vector<Pawn*> BoardPlayer::BuildHotkeyUnitList()
{
    std::vector<Pawn*> list(kHotkeyUnitSlots, nullptr);
    if (!board)
        return list;
    size_t next = 0;
    for (Pawn* pawn : board->pawns) {
        if (!IsPlayerUnit(pawn))
            continue;
        if (bTutorialMission) {
            if (next < list.size())
                list[next++] = pawn;
            continue;
        }
        // Ids and owners come from the board and its saves; an entry outside the list is ignored
        // rather than written past its end.
        int entry;
        if (pawn->IsMech())
            entry = pawn->GetId();
        else if (pawn->iOwner >= 0)
            entry = pawn->iOwner + 3;
        else
            entry = 9;
        if (entry < 0 || entry >= kHotkeyUnitSlots)
            continue;
        if (list[static_cast<size_t>(entry)] && !pawn->IsMech()) {
            ++entry;
            if (entry >= kHotkeyUnitSlots || list[static_cast<size_t>(entry)])
                continue;
        }
        if (!list[static_cast<size_t>(entry)])
            list[static_cast<size_t>(entry)] = pawn;
    }
    return list;
}

void BoardPlayer::CycleUnits(int team, int step)
{
    std::vector<Pawn*> list;
    if (team == TEAM_PLAYER)
        list = BuildHotkeyUnitList();
    else if (!bTutorial)
        list = board->pawns;
    if (list.empty())
        return;
    int n = static_cast<int>(list.size());
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (!list[static_cast<size_t>(i)])
            continue;
        if (list[static_cast<size_t>(i)] == selectedPawn ||
            (list[static_cast<size_t>(i)]->GetSpace() == hover && !IsPlayerUnit(list[static_cast<size_t>(i)]))) {
            current = i;
            break;
        }
    }
    if (team == TEAM_ENEMY && selectedPawn && !IsPlayerUnit(selectedPawn))
        DeselectPawn();
    if (current == -1)
        current = step > 0 ? -1 : n;
    for (int k = 0; k < n; ++k) {
        current = ((current + step) % n + n) % n;
        Pawn* pawn = list[static_cast<size_t>(current)];
        if (!pawn || pawn->IsDead())
            continue;
        bool fits = team == TEAM_PLAYER ? IsPlayerUnit(pawn) && pawn->IsActive() : !IsPlayerUnit(pawn);
        if (!fits)
            continue;
        if (IsPlayerUnit(pawn)) {
            hoverPawn = pawn;
            SelectHoveredUnit();
        }
        hover = pawn->GetSpace();
        SetPadSpace(hover.x, hover.y);
        board->cursorSpace = hover;
        return;
    }
}

void BoardPlayer::TutorialRefresh(std::vector<Pawn*> units)
{
    if (selectedPawn)
        selectedPawn->bMoved = false;
    for (Pawn* pawn : units) {
        pawn->ResetUses();
        pawn->undo_point = pawn->GetSpace();
        pawn->undo_ready = false;
        if (!pawn->bActive && pawn->IsPowered() && !StaysUnableToAct(pawn))
            pawn->bActive = true;
    }
    while (units.size() > 3) {
        board->RemovePawn(units[1]);
        units.clear();
        for (Pawn* pawn : board->pawns)
            if (IsPlayerUnit(pawn))
                units.push_back(pawn);
    }
    if (tutorialPawn && tutorialPawn->IsDead())
        tutorialPawn->SetHealth(tutorialPawn->GetMaxHealth());
    if (!selectedPawn && tutorialPawn) {
        hoverPawn = tutorialPawn;
        SelectHoveredUnit();
    }
}

// ---------------------------------------------------------------- mouse

void BoardPlayer::OnMouseButton(int state, int button)
{
    if (!board)
        return;
    Point mouse = GetMousePosition();
    LayoutBattleButtons();
    const bool leftPress = state == INPUT_PRESSED && button == MOUSE_LEFT;
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.MouseButton(state, button);
        return;
    }
    if (confirmBox.IsOpen()) {
        confirmBox.MouseButton(state, button);
        return;
    }
    // The unit list and the objective box.
    if (ScreenMouseButton(state, button))
        return;
    // The battle's buttons act on the release over the button that was pressed, so a press dragged
    // off one does nothing; a press on one is that button's and does not reach the board under it.
    if (FeedAt(optionsButton, mouse, state, button) &&
        !((IsBattleType(BATTLE_FIRST_PART) || IsBattleType(BATTLE_SECOND_PART)) && iState >= PHASE_OVER))
        AddGameEvent(EVENT_OPEN_MENU, GAME_EVENT_NO_VALUE);
    if (bTutorial || bEditorTest) {
        bool overExit = false;
        if (FeedAt(exitBattleButton, mouse, state, button, &overExit)) {
            if (bTutorial) {
                // Leaving the training battle hands the music back to the island: the battle track
                // fades and the island's playlist follows.
                PlayEndMusic(4);
                Event("end_music 4");
            }
            SetPhase(PHASE_LEFT);
            ResetMousePosition();
            return;
        }
        if (leftPress && overExit)
            return;
    }
    // The first tip sees the press and the release (it closes on a release over it that was
    // pressed there); the click goes on to what lies under it.
    if (!tips.empty())
        tips.front().MouseButton(state, button);
    if (bHoldBanner) {
        if (FeedAt(victoryDoneButton, mouse, state, button)) {
            bHoldBanner = false;
            OnBannerDone();
        }
        return;
    }
    if (IsBoardBusy() || IsBannerShowing())
        return;
    if (selectedPawn && pawnBox.MouseButton(state, button))
        return;
    if (button == MOUSE_LEFT) {
        if (ClickBattleButtons(state, button) || state != INPUT_PRESSED)
            return;
        bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        if (GetSetting("debug", 0) == 1 && ctrl && board->IsValid(hover)) {
            if (selectedPawn)
                selectedPawn->SetRift(hover.x, hover.y);
            else
                board->DamageSpace(SpaceDamage(hover, 1));
            return;
        }
        ActOnHoveredSpace();
    } else if (button == MOUSE_RIGHT && state == INPUT_PRESSED) {
        if (bTutorial)
            EndUnitTurns();
        else if (selectedPawn)
            DeselectPawn();
    }
}

// The left button's press and release over the battle's own buttons. A button acts on the release
// over it that was pressed there (true: the release was used); a press on a button is used, so the
// board under it does not take it, except the reset button's, which the board still sees.
bool BoardPlayer::ClickBattleButtons(int state, int button)
{
    const bool press = state == INPUT_PRESSED;
    const Point mouse = GetMousePosition();
    if (!bTutorial) {
        // A click on the attack order's button keeps the order open (or lets it close again); a
        // press anywhere else closes a kept order and goes on to what it was meant for.
        bool overOrder = false;
        if (FeedAt(orderOverlay, mouse, state, button, &overOrder)) {
            orderOverlay.pinned = !orderOverlay.pinned;
            return true;
        }
        if (press && overOrder)
            return true;
        if (press)
            orderOverlay.pinned = false;
    }
    if (iState == PHASE_DEPLOYMENT) {
        // The done button is drawn disabled until every mech stands, yet a click on it still places
        // the ones left waiting in the zone and confirms.
        bool overDone = false;
        const bool doneEnabled = deployDoneButton.IsEnabled();
        deployDoneButton.SetEnabled(true);
        const bool done = FeedAt(deployDoneButton, mouse, state, button, &overDone);
        deployDoneButton.SetEnabled(doneEnabled);
        if (done) {
            if (!board->AllMechsPlaced())
                board->PlaceMissingMechs(deployZone);
            ConfirmDeployment();
            return true;
        }
        if (!press)
            return false;
        return overDone || PlaceMechAtHovered();
    }
    if (iState != PHASE_PLAYER)
        return false;
    // Every button sees the press and the release, whichever of them it clicks.
    bool overEnd = false, overUndo = false, overTile = false;
    const bool endTurn = !bTutorial && FeedAt(endTurnButton, mouse, state, button, &overEnd);
    const bool undo = FeedAt(undoButton, mouse, state, button, &overUndo);
    const bool reset = FeedAt(undoTurnButton, mouse, state, button);
    // The tile panel's button (the hovered space's information) is the player's in its turn.
    const bool tile = FeedAt(spaceInfoBox, mouse, state, button, &overTile) && board->IsValid(look.spaceInfo);
    if (endTurn) {
        DeselectPawn();
        ResetMousePosition();
        endTurnButton.ResetState();
        EndTurnPressed();
        return true;
    }
    if (undo) {
        ResetMousePosition();
        UndoMove();
        return true;
    }
    if (reset) {
        AskResetTurn();
        ResetMousePosition();
        undoTurnButton.ResetState();
        return false;
    }
    if (tile) {
        // The release left the button unhovered; the panel pins only while the pointer is on it.
        spaceInfoBox.MouseMove(mouse.x, mouse.y, true);
        spaceInfoBox.Click(*board, look.spaceInfo.x, look.spaceInfo.y);
        return true;
    }
    return press && ((!bTutorial && overEnd) || overUndo || (overTile && board->IsValid(look.spaceInfo)));
}

void BoardPlayer::OnMouseMove(int x, int y)
{
    if (!board)
        return;
    // The open box takes the pointer: its buttons answer a click only while they are hovered.
    if (confirmBox.IsOpen()) {
        confirmBox.MouseMove(x, y);
        return;
    }
    if (bSwipeMode) {
        iSwipeDir = GetSwipeDirection(x, y);
        hover = Point(-1, -1);
        return;
    }
    // The open slideshow keeps the pointer to itself: the board keeps no cursor under it (as each
    // frame's update has it), and the marks of a touched target stay for when it closes.
    if (tutorialAnim.IsOpen()) {
        ScreenMouseMove(x, y);
        if (!IsGamepad())
            UpdateHover(false);
        return;
    }
    // In gamepad mode the battle's update moves the cursor itself every frame.
    if (!IsGamepad())
        UpdateHover(false);
    ScreenMouseMove(x, y);
    if (!highlightSpaces.empty() && selectedPawn && !Contains(highlightSpaces, hover)) {
        ClearTouchTargetZone();
        selectedPawn->SetTarget(Point(-1, -1));
    }
    if (selectedPawn && selectedPawn->GetArmedWeapon() != -1 && selectedPawn->HasArmedEffect())
        touchStart = Point(-1, -1);
}

// ---------------------------------------------------------------- touch

void BoardPlayer::OnTouch(bool, int kind, int x, int y)
{
    if (!board)
        return;
    if (bSwipeMode) {
        if (kind == 2) {
            switch (iSwipeDir) {
            case 0: ArmPanelChoice(1); break;
            case 1: ArmPanelChoice(0); break;
            case 2: ArmPanelChoice(kRepairChoice); break;
            case 3: DisarmSelected(); break;
            default: break;
            }
            bSwipeMode = false;
            iSwipeDir = -1;
        }
        return;
    }
    // The tile panel's button sees the touch first; the panel keeps describing the space the
    // cursor stood on before it.
    spaceInfoBox.MouseMove(x, y, true);
    touchStart = Point(-1, -1);
    if (kind == 1)
        UpdateSpaceInfo();
    // A lift always ends the press, even over the panel: a press left standing would make the next
    // finger's first motion a second touch down.
    if (kind != 1)
        bMouseDown = bTouchDown = false;
    // A touch on the panel's button is for the panel (its press arrives as a click), not for the
    // board under it. The button keeps its last rectangle while no box is shown.
    if (spaceInfoBox.rect.w > 0 && spaceInfoBox.IsHovered())
        return;
    if (kind == 1)
        bMouseDown = bTouchDown = true;
    // The unit panel stands over the board: a touch on it keeps the cursor, and no unit is touched.
    bool overPanel = pawnBox.IsMouseOver(x, y);
    if (kind == 1) {
        if (confirmBox.IsOpen() || tutorialAnim.IsOpen() || bHoldBanner) {
            hover = Point(-1, -1);
        } else if (!overPanel) {
            hover = board->ScreenToSpace(x, y);
            if (!board->IsValid(hover))
                hover = Point(-1, -1);
        }
        board->cursorSpace = hover;
    }
    hoverPawn = board->SetHoveredSpace(hover.x, hover.y);
    if (kind == 1) {
        Pawn* touched = overPanel ? nullptr : hoverPawn;
        bool otherArmed = selectedPawn && selectedPawn->GetArmedWeapon() != -1 && selectedPawn->GetArmedWeapon() != 0;
        if (IsPlayerUnit(touched) && touched != selectedPawn && !otherArmed) {
            SelectHoveredUnit();
            bTouchSelected = true;
        } else if (IsPlayerUnit(selectedPawn)) {
            touchStart = Point(x, y);
            Log("New touch event, touch = %d,%d\n", x, y);
            if (touched == selectedPawn)
                bSwipeMode = true;
        }
    }
}

// ---------------------------------------------------------------- keys

void BoardPlayer::OnKey(int state, int key)
{
    if (!board)
        return;
    bool pressed = state == 1;
    if (pressed && key == SDLK_t) {
        // T flips the tile box's pin and nothing else: the box stays on screen, and its 0.15 s
        // resize from where it stood is the flash that shows the key was taken.
        spaceInfoBox.TogglePinned();
    }
    if (IsHotkey(HOTKEY_OVERLAY, key)) {
        bOverlayHeld = pressed;
    } else if (IsHotkey(HOTKEY_INFO, key)) {
        bInfoHeld = pressed;
        if (iState == PHASE_PLAYER || iState == PHASE_DEPLOYMENT)
            DeselectPawn();
    }
    // Return or Space close an open slideshow as the controller's A does, and do nothing more (the
    // question that a key may have raised under it is answered once it can be read). Every other
    // key goes on: the player may undo, reset, cycle, deselect and pick units with the keys while
    // the slideshow shows, and only the end of the turn waits for it (IsInputBlocked).
    if (tutorialAnim.IsOpen() && IsConfirmKey(key)) {
        if (pressed)
            tutorialAnim.ControllerButton(INPUT_PRESSED, 0);
        return;
    }
    // An open question takes the key before any panel: Escape must not disarm a weapon under it.
    if (confirmBox.IsOpen()) {
        confirmBox.Key(state, key);
        return;
    }
    // Return or Space close the tip the player may dismiss, as the controller's A does, also in the
    // enemy turn that waits for it; with Space as the end-turn key the same press ends nothing.
    if (IsConfirmKey(key) && !tips.empty() && tips.front().Dismiss(state, false))
        return;
    if (ScreenKey(state, key))
        return;
    if (IsBoardBusy() || iState == PHASE_END_TURN || iState == PHASE_ENEMY) {
        if (iState != PHASE_SETUP && iState != PHASE_OVER)
            return;
    }
    if (iState == PHASE_PLAYER && pressed && selectedPawn) {
        // The unit panel's weapon hotkeys.
        int choice = IsHotkey(HOTKEY_WEAPON1, key) ? 0
                     : IsHotkey(HOTKEY_WEAPON2, key) ? 1
                     : IsHotkey(HOTKEY_REPAIR, key)  ? kRepairChoice
                                                      : -1;
        if (choice != -1 && ArmPanelChoice(choice))
            return;
    }
    if (!pressed)
        return;
    if (IsHotkey(HOTKEY_END_TURN, key)) {
        if (IsInputBlocked() || IsBannerShowing() || IsBoardBusy())
            return;
        if (iState == PHASE_PLAYER) {
            DeselectPawn();
            if (bTutorial)
                EndUnitTurns();
            else
                EndTurnPressed();
        } else if (iState == PHASE_DEPLOYMENT) {
            ConfirmDeployment();
        }
        return;
    }
    if (iState == PHASE_PLAYER) {
        if (IsHotkey(HOTKEY_UNDO, key)) {
            UndoMove();
            return;
        }
        if (IsHotkey(HOTKEY_RESET, key)) {
            AskResetTurn();
            return;
        }
    }
    if (iState != PHASE_PLAYER && iState != PHASE_DEPLOYMENT)
        return;
    if (IsHotkey(HOTKEY_CYCLE, key)) {
        CycleUnits(TEAM_PLAYER, 1);
    } else if (IsHotkey(HOTKEY_DESELECT, key)) {
        if (HasArmedWeapon())
            DisarmSelected();
        else
            DeselectPawn();
    } else {
        for (int slot = HOTKEY_SELECT_FIRST; slot <= HOTKEY_SELECT_LAST; ++slot) {
            if (!IsHotkey(slot, key))
                continue;
            std::vector<Pawn*> list = BuildHotkeyUnitList();
            size_t entry = static_cast<size_t>(slot - HOTKEY_SELECT_FIRST);
            if (entry < list.size() && list[entry]) {
                hoverPawn = list[entry];
                SelectHoveredUnit();
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- controller

void BoardPlayer::OnControllerButton(int action, int button)
{
    if (!board || button == PAD_RIGHT_STICK || action != INPUT_PRESSED)
        return;
    if (confirmBox.IsOpen()) {
        confirmBox.ControllerButton(action, button);
        return;
    }
    if (ScreenControllerButton(action, button))
        return;
    if ((bTutorial || bEditorTest) && button == PAD_FACE_UP && exitBattleButton.IsHovered()) {
        if (bTutorial)
            Sound("/ui/battle/done_testing");
        SetPhase(PHASE_LEFT);
        return;
    }
    // Only A closes the first tip, and not before its dismiss delay has run: a tip that just
    // opened under a held button must be read first.
    if (!tips.empty() && tips.front().Dismiss(action, button != PAD_FACE_DOWN))
        return;
    if (IsBoardBusy() || IsBannerShowing())
        return;
    if (selectedPawn) {
        // The unit panel arms and disarms with the buttons whose glyphs it draws; B there first
        // disarms, and only reaches the deselect below when nothing is armed.
        int armedBefore = selectedPawn->GetArmedWeapon();
        pawnBox.phase = iState;
        pawnBox.SetPawn(selectedPawn);
        if (pawnBox.ControllerButton(action, button)) {
            int armed = selectedPawn->GetArmedWeapon();
            if (armed > 0 && armed != armedBefore)
                AnnounceArmed(armed);
            return;
        }
    }
    switch (button) {
    case PAD_FACE_RIGHT: DeselectPawn(); return;
    case PAD_FACE_UP:
        if (IsInputBlocked())
            return;
        if (bTutorial)
            SetPhase(PHASE_LEFT);
        else if (iState == PHASE_DEPLOYMENT && board->AllMechsPlaced())
            ConfirmDeployment();
        else if (iState == PHASE_PLAYER)
            EndTurnPressed();
        return;
    case PAD_LEFT_TRIGGER: UndoMove(); return;
    case PAD_FACE_DOWN:
        if (!PlaceMechAtHovered())
            ActOnHoveredSpace();
        return;
    case PAD_BACK: AskResetTurn(); return;
    case PAD_START:
        if (!((IsBattleType(BATTLE_FIRST_PART) || IsBattleType(BATTLE_SECOND_PART)) && iState >= PHASE_OVER))
            AddGameEvent(EVENT_OPEN_MENU, GAME_EVENT_NO_VALUE);
        return;
    default: break;
    }
    // Pressing the armed weapon's button again fires it at the cursor.
    if (HasArmedWeapon() && pawnBox.unit == selectedPawn && button == pawnBox.GetArmedButton()) {
        ActOnHoveredSpace();
        return;
    }
    if (button >= PAD_UP && button <= PAD_RIGHT && (iState == PHASE_PLAYER || iState == PHASE_DEPLOYMENT)) {
        if (GetSetting("dpad_select", 0) != 0) {
            MoveByDpad(button);
            board->cursorSpace = hover;
            UpdateHover(false);
            // Where a press of the d-pad left the board's cursor: a tester reads it as the player
            // sees it.
            Log("Battle: the cursor stands on %d, %d\n", hover.x, hover.y);
        } else {
            int team = button == PAD_UP || button == PAD_DOWN ? TEAM_PLAYER : TEAM_ENEMY;
            int step = button == PAD_DOWN || button == PAD_RIGHT ? 1 : -1;
            CycleUnits(team, step);
            // The unit list's cycle hint lights up to show which button did it.
            pawnList.FlashCycleHint();
        }
    }
}
