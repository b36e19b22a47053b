// The battle screen over the board: the interface layer drawn every frame in its fixed order, the
// per-frame marking of the board (move ranges, deployment zone, weapon target areas, the cursor's
// state), the feeds of the HUD panels, and the panels' share of the pointer input.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/LayoutCheck.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextData.h"
#include "engine/ui/TextLayout.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "game/units/SkillMarks.h"
#include "platform/os/Log.h"

namespace {
// The controller button the battle ends a turn and confirms the deployment with (Y).
constexpr int kEndTurnPadButton = 3;
// Pictures drawn every frame, looked up once.
const ImageRef kOptionsImage("ui/options.png");
const ImageRef kTurnBandImage("ui/combat/turn_box.png");

float FrameSeconds() { return g_fFrameDelta * 0.0625f; }

// Every HUD box is drawn through one place, so the shared shake and the resist flash reach them all.
void DrawBox(NetworkedBox& box) { box.Draw(); }

bool IsNonLatin(int language)
{
    return IsTallScriptLanguage(language);
}
}  // namespace

// ---------------------------------------------------------------- per-frame feeds

void BoardPlayer::UpdateScreen()
{
    std::vector<Pawn*> controllable = PlayerControllable();
    pawnList.battleHovered = hoverPawn;
    pawnList.SetPawns(controllable);
    pawnList.shadeInactive = iState == PHASE_PLAYER;
    pawnList.hintActive = iState == PHASE_PLAYER || iState == PHASE_DEPLOYMENT;
    UpdateOrderOverlay();
    // Holding the info key shows every unit's health bar: the player is reading the board.
    board->bShowAllBars = bInfoHeld && !IsBannerShowing() && iState != PHASE_OVER && iState != PHASE_LEFT;
    UpdateUnitPanel();
    MarkBoard();
    // In touch play a first touch on a target only marks it; the panel's fire button then fires at
    // the marked space. A press left over from an offer withdrawn since is dropped.
    pawnBox.confirmEnabled = IsTouch() && !highlightSpaces.empty() && selectedPawn &&
                               selectedPawn->GetArmedWeapon() != -1 && selectedPawn->HasArmedEffect();
    if (!pawnBox.confirmEnabled)
        pawnBox.confirmRequested = false;
    pawnBox.Update();
    if (pawnBox.confirmRequested) {
        pawnBox.confirmRequested = false;
        ActOnHoveredSpace();
    }
    // A weapon armed on the panel with a controller puts the cursor into its target area at once.
    if (pawnBox.armedByGamepad) {
        pawnBox.armedByGamepad = false;
        if (selectedPawn)
            ShowArmedTargetArea();
    }
    if (!IsGamepad() && !IsTouch() && envWarning.iconImage && !IsTutorialSeen("Tutorial_Environment")) {
        MarkTutorialSeen("Tutorial_Environment");
        AddInterfaceTip("Tutorial_Environment", Point(-1, -1), 1, false);
    }
}

void BoardPlayer::UpdateOrderOverlay()
{
    orderOverlay.Update(*board, envWarning);
    // The tutorial battle has no attack order: its button is not drawn there, so neither the held
    // key or stick nor a pin left from before may number the enemies or open the panel.
    bool showable = !bTutorial && iState != PHASE_OVER && iState != PHASE_LEFT && !confirmBox.IsOpen() &&
                    !grid_ptr_down();
    bool forced = !bTutorial && IsOverlayForced();
    bool shown = forced || (showable && orderOverlay.pinned);
    if ((!bTutorial && orderOverlay.IsHovered()) || shown) {
        board->SetTurnOrderStart(orderOverlay.CountSteps());
    } else {
        board->SetTurnOrderStart(-1);
        orderOverlay.SetSelected(false);
    }
    orderOverlay.clicked = shown;
}

bool BoardPlayer::grid_ptr_down() const { return grid && grid != &ownGrid && grid->GetValue() <= 0; }

void BoardPlayer::UpdateUnitPanel()
{
    pawnBox.phase = iState;
    Pawn* shown = nullptr;
    if (iState == PHASE_END_TURN)
        shown = queuedShooter;
    else if (iState == PHASE_ENEMY)
        shown = ai.aiUnit;
    else if (iState == PHASE_DEPLOYMENT && !selectedPawn && !hoverPawn)
        shown = iDeployStep < 3 ? board->GetPawn(iDeployStep) : nullptr;
    else
        shown = selectedPawn ? selectedPawn : hoverPawn;
    pawnBox.SetPawn(shown);
}

void BoardPlayer::ActionsAvailableAlert(const std::vector<Pawn*>& units)
{
    if (endTurnButton.IsHovered() && iState == PHASE_PLAYER && !bTutorial && !IsTouch()) {
        for (Pawn* p : units) {
            if (p->IsDead() || !(p->CanAttack() || p->CanMove()))
                continue;
            p->SetTint(GL_Color(255, 255, 52, 1.0f));
            p->ShowAlert("Alert_Action");
        }
        if (!look.bActionsAlerted) {
            Sound("/ui/battle/actions_available");
            look.bActionsAlerted = true;
        }
    } else {
        look.bActionsAlerted = false;
    }
}

void BoardPlayer::StepLook()
{
    const float step = FrameSeconds() * 1.5f;
    const bool deployment = iState == PHASE_DEPLOYMENT;
    look.fadeAnim.Update();
    // Automated turns and a hidden interface draw none of it: its fades, the enemy-activity
    // warning and the invitation to go on (and their sounds) stand still meanwhile.
    if (!bAutoTurns && !bHideInterface) {
        // The interface fades in after a load and out when the battle ends; a busy board holds a
        // faded-out interface back.
        if (look.fInterfaceAlpha < 1.0f || look.bFinished) {
            if (look.bFinished)
                look.fInterfaceAlpha = std::max(0.0f, look.fInterfaceAlpha - step);
            else if (!(IsBoardBusy() && look.fInterfaceAlpha <= 0.0f))
                look.fInterfaceAlpha = std::min(1.0f, look.fInterfaceAlpha + step);
        }
        // The undo buttons slide in during the player's turn once the enemy-activity warning has gone
        // (as the frame before left it), out otherwise; a controller shows them at once.
        if (iState == PHASE_PLAYER && !bTutorial && look.fEnemyWarningAlpha <= 0.0f)
            look.fUndoSlide += step;
        else
            look.fUndoSlide -= step;
        if (bHoldBanner)
            look.fUndoSlide = 0.0f;
        look.fUndoSlide = std::max(0.0f, std::min(1.0f, look.fUndoSlide));
        if (IsGamepad())
            look.fUndoSlide = bTutorial ? 0.0f : 1.0f;
        // The enemy-activity warning shows while the enemies act, with its sound as it appears.
        const bool enemyPhase = iState == PHASE_END_TURN || iState == PHASE_ENEMY;
        if (!IsBannerShowing() && enemyPhase) {
            if (look.fEnemyWarningAlpha <= 0.0f)
                Sound("/ui/battle/enemy_activity_warning");
            look.fEnemyWarningAlpha = std::min(1.0f, look.fEnemyWarningAlpha + step);
        } else {
            look.fEnemyWarningAlpha = std::max(0.0f, look.fEnemyWarningAlpha - step);
        }
        // The invitation to go on: in deployment once every mech is placed, else on the end-turn
        // button while it is shown. It sounds as it begins. The button's state is this frame's: the
        // drawing's, set after this step, would start the pulse a frame late (never in a frame not
        // drawn) and let a battle just won pulse and sound once.
        UpdateEndTurnEnabled();
        AnimTracker& pulse = look.endTurnPulse;
        auto invite = [&] {
            if (!pulse.IsRunning()) {
                pulse.Start(0.0f);
                Sound("/ui/battle/end_turn_notification");
            }
            pulse.Update();
        };
        if (deployment) {
            if (board->AllMechsPlaced())
                invite();
            else
                pulse.Stop();
        } else if (look.fUndoSlide > 0.0f) {
            if (ShouldPulseEndTurn()) {
                invite();
            } else if (!endTurnButton.IsHovered()) {
                // Out of the deployment only the end-turn button counts: the deployment's keeps the
                // state it last had, and would keep the pulse from ever stopping.
                pulse.Stop();
            }
        }
    }
    // The deployment zone's marks fade in while the squad is placed.
    if (deployment && !IsBoardBusy())
        look.fDeployZoneAlpha = std::min(0.5f, look.fDeployZoneAlpha + FrameSeconds());
    ActionsAvailableAlert(PlayerControllable());
    UpdateSpaceInfo();
    // The controller cursor glides after this frame's hover set where it snaps to.
    StepPadDot();
}

void BoardPlayer::MarkBoard()
{
    bool busy = IsBoardBusy();
    bool enemyPhase = iState == PHASE_END_TURN || iState == PHASE_ENEMY;
    bool cursorValid = board->IsValid(hover);
    // 1. Move range.
    if (selectedPawn && !selectedPawn->IsPlayerControlled()) {
        selectedPawn->MarkMoveRange(-1, -1);
    } else if (!selectedPawn || selectedPawn->GetArmedWeapon() == -1) {
        Pawn* h = hoverPawn;
        bool showRange = h && h->IsPlayerControlled() && h->CanMove() && !enemyPhase;
        if (showRange && iState == PHASE_DEPLOYMENT)
            showRange = !selectedPawn && board->AllMechsPlaced() && !IsTouch();
        if (showRange && IsTouch())
            showRange = !busy;
        if (showRange)
            h->MarkMoveRange(-1, -1);
    }
    // 2. Deployment zone.
    if (iState == PHASE_DEPLOYMENT && !busy) {
        for (const Point& p : deployZone)
            board->MarkSpaceColor(p, GL_Color(217, 199, 136, look.fDeployZoneAlpha));
    }
    // 3. Weapon areas.
    bool armedEffect = false;
    if (selectedPawn && !busy && iState != PHASE_DEPLOYMENT) {
        int hovered = pawnBox.unit == selectedPawn ? pawnBox.GetHoveredWeapon() : -1;
        int armed = selectedPawn->GetArmedWeapon();
        const Point space = selectedPawn->GetSpace();
        if (hovered != -1 && !cursorValid && !selectedPawn->IsPassiveWeapon(hovered)) {
            // The areas come from the preview kept since the last change, not from the script.
            if (std::shared_ptr<Skill> weapon = selectedPawn->GetSkill(hovered)) {
                const WeaponPreview::Areas& areas = weaponPreview.Get(*board, *selectedPawn, hovered, space, false);
                MarkTargetAreas(*weapon, areas.area, areas.second, hovered == armed);
            }
        } else if (armed != -1) {
            if (cursorValid) {
                armedEffect = selectedPawn->HasArmedEffect();
                bool move = armed == 0;
                g_CursorKind = armedEffect ? (move ? 2 : 1) : (move ? 5 : 4);
            }
            bool hasTargets = false;
            previewAllowed.clear();
            if (std::shared_ptr<Skill> weapon = selectedPawn->GetSkill(armed)) {
                const WeaponPreview::Areas& areas = weaponPreview.Get(*board, *selectedPawn, armed, space, true);
                MarkTargetAreas(*weapon, areas.area, areas.second, true);
                weapon->MarkEffect(false, false);
                previewAllowed.assign(areas.area.begin(), areas.area.end());
                hasTargets = areas.hasTargets;
            }
            previewAllowed.push_back(space);
            if (armed != 0)
                SetAllowedSpaces(previewAllowed);
            if (armed != 0 && !hasTargets)
                board->AddAlert(space, "Alert_NoTarget");
        }
    }
    // 4. The cursor's space.
    if (cursorValid && !enemyPhase && (!armedEffect || IsGamepad() || IsTouch()))
        board->SelectSpace(hover.x, hover.y);
    // 5. The hovered unit.
    if (!enemyPhase && hoverPawn) {
        if (!cursorValid)
            board->SelectSpace(hoverPawn->GetSpace().x, hoverPawn->GetSpace().y);
        bool deployInside = iState == PHASE_DEPLOYMENT && selectedPawn &&
                            std::find(deployZone.begin(), deployZone.end(), hover) != deployZone.end();
        if (hoverPawn != selectedPawn && !armedEffect && !busy && !deployInside)
            g_CursorKind = 3;
    }
    // 6. Info, confirmation, queued shots and the planned move.
    if (bInfoHeld)
        g_CursorKind = 6;
    if (confirmBox.IsOpen())
        g_CursorKind = 0;
    board->MarkQueuedShots();
    ai.MarkPlannedMove();
}

// ---------------------------------------------------------------- drawing

void BoardPlayer::Draw()
{
    if (bAutoTurns) {
        radio.bInBattle = true;
        return;
    }
    if (bHideInterface)
        return;
    // 2. The interface at its fade (stepped by StepLook).
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, look.fInterfaceAlpha));
    DrawInterface();
    PopColor();
    // After the frame's own pass, so that whatever the drawing sets up as it draws (the buttons'
    // places) has been set there and the check only looks. From the 30th frame on, each frame is
    // recorded until one shows the interface as the frame before it did (judged), or for at most
    // 30 frames while something keeps moving.
    // Not while the console's check records this frame: its recording would lose what it keeps.
    if (GetSetting("debug", 0) == 1 && !IsCheckingFrameLayout() && ++iLayoutCheckFrames >= 30) {
        if (CheckLayout() || iLayoutCheckFrames >= 60) {
            iLayoutCheckFrames = 0;
            lastLayoutFrame.Clear();
        }
    }
}

bool BoardPlayer::CheckLayout()
{
    // Only a fully faded-in interface is judged; nothing of this pass reaches the screen. A turn's
    // banner passes over the board for a moment and covers what stands there (a space's alert)
    // on purpose: the frames it shows are not judged either.
    if (look.fInterfaceAlpha < 1.0f || IsBannerShowing()) {
        lastLayoutFrame.Clear();
        return false;
    }
    DrawRecorder recorder;
    recorder.texts = true;
    {
        // The screen's own fades, slides and pulses step in StepLook, not here; this second pass
        // of the same frame still takes no time, so that nothing a panel's drawing might step
        // runs faster on every checked frame.
        struct FrozenFrame {
            float delta = g_fFrameDelta;
            DrawRecorder* outer = GetDrawRecorder();
            ~FrozenFrame()
            {
                g_fFrameDelta = delta;
                StartDrawRecording(outer);
            }
        } frozen;
        g_fFrameDelta = 0.0f;
        StartDrawRecording(&recorder);
        DrawInterface();
    }
    // A frame in motion (a tip flying in, a window sliding or fading, the panels shaking) shows
    // its boxes between their places, and what it shows differs from run to run: only a frame
    // that stands as the one before it is judged.
    const bool settled = !lastLayoutFrame.calls.empty() && SameLayout(recorder, lastLayoutFrame);
    lastLayoutFrame = std::move(recorder);
    if (!settled)
        return false;
    for (const LayoutFault& fault : lastLayoutFrame.LayoutFaults()) {
        if (IsTileBoxRestingFrame(fault))
            continue;
        std::string line = fault.what + " " + fault.detail;
        if (std::find(loggedLayoutFaults.begin(), loggedLayoutFaults.end(), line) != loggedLayoutFaults.end())
            continue;
        loggedLayoutFaults.push_back(line);
        Log("Layout fault: %s\n", line.c_str());
    }
    return true;
}

bool BoardPlayer::IsTileBoxRestingFrame(const LayoutFault& fault) const
{
    if (fault.what != "empty frame" || (board && board->IsValid(look.spaceInfo)))
        return false;
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(fault.detail.c_str(), "%d,%d %dx%d", &x, &y, &w, &h) != 4)
        return false;
    // The HUD shake may have moved the frame a little from where the box keeps it.
    const Rect2D& r = spaceInfoBox.rect;
    return w == r.w && h == r.h && std::abs(x - r.x) <= 12 && std::abs(y - r.y) <= 12;
}

void BoardPlayer::DrawInterface()
{
    endTurnHintsRect = Rect2D(-1, -1, 0, 0);
    bool deployment = iState == PHASE_DEPLOYMENT;
    bool gamepad = IsGamepad();
    // The tutorial battle, not a campaign mission that merely teaches: only it hides the grid,
    // environment, objectives and the rest.
    bool tutorialBattle = bTutorial;
    // 3. The options button.
    if (IsOptionsButtonShown()) {
        Point at = LuaGetImageLoc(*lua, "options_battle");
        optionsButton.SetPosition(at.x, at.y);
        kOptionsImage.Get()->Render(at.x, at.y, false, COLOR_WHITE);
    }
    // 4. Grid, undo buttons and the unit list.
    if (!deployment) {
        if (grid && !tutorialBattle)
            DrawBox(gridBox);
        DrawUndoButtons();
        DrawBox(pawnList);
    }
    // 5. The enemy-activity warning (faded by StepLook).
    bool enemyPhase = iState == PHASE_END_TURN || iState == PHASE_ENEMY;
    const float warning = look.fEnemyWarningAlpha;
    int language = GetTextLanguage();
    if (warning > 0.0f && (!gamepad || language == 1 || language == 5 || IsNonLatin(language))) {
        Point at = LuaGetImageLoc(*lua, "enemy_warning");
        GL_Color c(255, 255, 255, warning);
        // The icon, the title under it and the line under the title, each placed by the measured
        // height of the one above, so that a larger font or another language cannot stack them.
        static const ImageRef kWarningSmall("combat/icons/warn_enemy_activity_small.png");
        static const ImageRef kWarning("combat/icons/warn_enemy_activity.png");
        ImageData* icon = (gamepad ? kWarningSmall : kWarning).Get();
        icon->Render(at.x - icon->GetWidth() / 2, at.y, false, c);
        GL_Color edge(0, 0, 0, warning);
        int y = at.y + icon->GetHeight() + 4;
        TextSize title = DrawTextOutlinedCentered(FONT_TITLE, at.x, y, GetText("Enemy_Activity_1"), c, edge);
        y += static_cast<int>(title.y) + 4;
        DrawTextOutlinedCentered(FONT_BOLD, at.x, y, GetText("Enemy_Activity_2"), c, edge);
    }
    // 6. The environment, left of the attack order and the turn box (as last drawn).
    if (!tutorialBattle)
        DrawEnvironmentNotice(deployment, gamepad);
    // 7. Deployment panels.
    if (deployment)
        DrawDeployment();
    // 8. The exit button of the tutorial and the editor test.
    DrawExitButton(gamepad);
    // 9. and 10. Overlay marks, the tile box, the unit panel, the order button and the objectives,
    // then the gamepad hints.
    DrawBoardPanels(deployment, tutorialBattle);
    DrawGamepadHints();
    if (tutorialBattle) {
        pawnBox.DrawOverlays();
        return;
    }
    // The interface fades out once the battle is over, but a fallen campaign grid ends the whole
    // run: its bar, the banner saying so and the radio's last words keep full strength over the
    // fade, or the player never sees why the run was lost.
    const bool gridDown = IsCampaignGridDown();
    if (gridDown)
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    // 11. The banner.
    DrawBanner();
    if (gridDown)
        PopColor();
    // 12. The touch swipe menu.
    DrawSwipeMenu();
    if (bSwipeMode)
        return;
    // 13. A fallen grid stays readable over everything else, and the radio speaks over the board but
    // under the tips, tooltips, the question and the slideshow, which must stay answerable.
    DrawRadios(deployment, gridDown);
    // 14. The first open tip, held back while the radio speaks so the two are not read at once.
    bool enemyBusy = enemyPhase && !IsBannerShowing();
    if (!tips.empty() && !radio.IsBusy() && !tutorialAnim.IsOpen() && !TipWaitsForBanner() &&
        (!enemyBusy || !IsBoardBusy())) {
        // A tip beside a unit near the objective box would hide what the mission asks for.
        tips.front().keepClearOf = objectives.ShownRects();
        // The environment's own tip points under the notice where it stands: stepped down under
        // the deployment panel, the notice stood under the tip pointing at its usual place.
        if (tips.front().GetText() == "Tutorial_Environment" && tips.front().GetPoint() == Point(-1, -1))
            tips.front().offset = envWarning.shownShift;
        tips.front().Render();
    }
    // 15. Info mode.
    DrawInfoMode(deployment);
    // 16. to 18. Tooltips of the buttons and panels.
    DrawInterfaceTooltips();
    // 19. The confirmation box.
    if (confirmBox.IsOpen()) {
        confirmBox.Render();
        if (iConfirmKind == 2)
            DrawActiveUnitsTooltip();
    }
    // 20. The tutorial slideshow.
    if (tutorialAnim.IsOpen())
        tutorialAnim.Render();
}

// The environment notice, left of the attack order and the turn box (as last drawn).
void BoardPlayer::DrawEnvironmentNotice(bool deployment, bool gamepad)
{
    envWarning.keepClearOf = {objectives.turnBox};
    if (!gamepad)
        envWarning.keepClearOf.push_back(orderOverlay.GetRect());
    // The deployment panel and its row of waiting mechs stand at the top of the screen too,
    // drawn over the notice: a long or large name, or a narrow window, would put it under them.
    if (deployment) {
        for (Rect2D r : {deployBoxRect.GetRect(), deployRemainingBox.GetRect()}) {
            r.x += TouchPanelShift();
            envWarning.keepClearOf.push_back(r);
        }
    }
    envWarning.shownRect = Rect2D(-1, -1, 0, 0);
    envWarning.shownShift = Point(0, 0);
    DrawBox(envWarning);
}

// The exit button of the tutorial and the editor test, when this battle has one.
void BoardPlayer::DrawExitButton(bool gamepad)
{
    if (exitButton.empty())
        return;
    // Placed with its size here too: before the pointer first moves over the battle it had none.
    Point exitAt = LuaGetImageLoc(*lua, exitButton);
    if (exitAt.x >= 0 || exitAt.y >= 0)
        exitBattleButton.hitRect = Rect2D(exitAt.x, exitAt.y, 150, 40);
    exitBattleButton.Render();
    if (gamepad)
        DrawTextOutlined(FONT_BOLD, exitBattleButton.hitRect.x, exitBattleButton.hitRect.y + exitBattleButton.hitRect.h + 4,
                         GetText("Gamepad_Done_Testing"), COLOR_WHITE, COLOR_BLACK);
}

void BoardPlayer::DrawBoardPanels(bool deployment, bool tutorialBattle)
{
    // 9. Overlay marks, the tile box and the unit panel.
    PushMatrix();
    Point origin = GetOrigin();
    TranslateInt(origin.x, origin.y);
    board->RenderOverlay();
    PopMatrix();
    // A finger placing the squad hovers nothing between its touches: the tile box and the unit
    // panel, with no space and no unit to show, would stand as empty frames beside the board for
    // the whole deployment. They are left out until they have something to show; the tile box's
    // button then has no rectangle, and a touch there goes to the board.
    const bool leaveOutEmpty = deployment && IsTouch();
    if (leaveOutEmpty && !board->IsValid(look.spaceInfo)) {
        spaceInfoBox.rect = Rect2D(-1, -1, 0, 0);
        spaceInfoBox.hitRect = spaceInfoBox.rect;
    } else {
        // The box draws its own contents for the hovered space; the HUD box base then adds the
        // resist flash over its rectangle, moved with the HUD shake like every other box. The
        // stretched display draws it a second time.
        for (int pass = 0; pass < (IsStretched() ? 2 : 1); ++pass) {
            spaceInfoBox.Draw(*board, look.spaceInfo.x, look.spaceInfo.y);
            DrawBox(spaceInfoBox);
        }
    }
    // The unit panel keeps its strip off the board's lower-left edge and above the buttons.
    {
        const float s = board->GetCurrentScale();
        const Point left = board->SpaceCenter(0, board->height - 1);
        const Point bottom = board->SpaceCenter(board->width - 1, board->height - 1);
        pawnBox.boardLeftCorner = Point(left.x - static_cast<int>(28.0f * s), left.y);
        pawnBox.boardBottomCorner = Point(bottom.x, bottom.y + static_cast<int>(21.0f * s));
        pawnBox.lowestBottom = std::min(endTurnButton.hitRect.y, undoButton.hitRect.y) - 10;
    }
    if (leaveOutEmpty && !pawnBox.unit)
        pawnBox.drawnRects.clear();
    else
        DrawBox(pawnBox);
    if (bHoldBanner && grid && !tutorialBattle && !deployment)
        gridBox.GetTooltip(-1);
    // 10. The order button and the objectives.
    if (!tutorialBattle) {
        orderOverlay.Render();
        if (!orderOverlay.IsHovered() && !orderOverlay.clicked) {
            float alpha = 1.0f;
            if (bHoldBanner && bannerAnim.IsRunning())
                alpha = std::min(1.0f, bannerAnim.GetProgress() / 0.2f);
            // A pushed colour replaces the one below it: the box keeps the interface's fade, so
            // that it leaves with the rest of the interface when the battle ends.
            PushColor(GL_Color(1.0f, 1.0f, 1.0f, alpha * GetDrawColor().a));
            DrawBox(objectives);
            PopColor();
        }
        if (!bHoldBanner && grid && !deployment)
            gridBox.GetTooltip(-1);
    }
}

// The turn banner and, while it is held, the button that starts the turn.
void BoardPlayer::DrawBanner()
{
    if (look.sBannerText.empty() || !(bannerAnim.IsRunning() || bHoldBanner))
        return;
    float p = bannerAnim.GetProgress();
    float a = p < 0.2f ? p / 0.2f : p > 0.9f ? 1.0f - (p - 0.9f) / 0.1f : 1.0f;
    if (bHoldBanner)
        a = 1.0f;
    GL_Color c(255, 255, 255, a);
    ImageData* band = kTurnBandImage.Get();
    int y = ScreenSizeY() / 2 - 60;
    band->RenderSmooth(0, y, ScreenSizeX(), std::max(120, band->GetHeight()), c);
    // The title stands higher when a line goes under it.
    const TextData& title = (look.sBannerSubText.empty() ? turnBoxAltText : turnBoxText).GetData();
    DrawTextOutlinedCentered(title.size, title.pos.x, title.pos.y, GetText(look.sBannerText), c, GL_Color(0, 0, 0, a));
    if (!look.sBannerSubText.empty()) {
        const TextData& line = subTurnBoxText.GetData();
        DrawTextOutlinedCentered(line.size, line.pos.x, line.pos.y, look.sBannerSubText, c, GL_Color(0, 0, 0, a));
    }
    if (bHoldBanner) {
        victoryDoneButton.SetText("Button_Start_Turn");
        victoryDoneButton.Render();
    }
}

void BoardPlayer::DrawRadios(bool deployment, bool gridDown)
{
    if (gridDown) {
        PushColor(GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
        DrawBox(gridBox);
    }
    if (!bEditorTest) {
        radio.bInBattle = true;
        radio.Render();
    }
    if (gridDown)
        PopColor();
    // The objective box's briefing opens leftwards across the top of the board: it keeps the unit
    // list, drawn outside deployment, in view, and the unit panel and the deployment boxes where
    // they stand at its height (on a narrow window it reached the panel of a mech being placed).
    objectives.radio.leftBound = deployment ? 0 : PawnListRight() + 10;
    objectives.radio.keepClearOf = pawnBox.drawnRects;
    if (deployment)
        for (Rect2D r : {deployBoxRect.GetRect(), deployRemainingBox.GetRect()}) {
            r.x += TouchPanelShift();
            objectives.radio.keepClearOf.push_back(r);
        }
    objectives.radio.Render();
}

// Info mode: the armed weapon's tooltip, else what stands on the hovered space.
void BoardPlayer::DrawInfoMode(bool deployment)
{
    if (!bInfoHeld || IsBannerShowing() || !(iState == PHASE_PLAYER || deployment))
        return;
    int armed = selectedPawn ? selectedPawn->GetArmedWeapon() : -1;
    if (armed > 0 && armed != 50)
        pawnBox.DrawWeaponTooltip(armed - 1);
    else if (armed == 50)
        pawnBox.DrawWeaponTooltip(50);
    else if (board->IsValid(hover)) {
        Pawn* there = board->GetPawn(hover);
        Point c = board->SpaceCenter(hover.x, hover.y);
        if (there)
            pawnBox.DrawHoverInfo(there, c.x, c.y);
        else
            DrawTextOutlinedCentered(FONT_LARGE, c.x, c.y, GetText("No_Unit_On_Tile"), COLOR_WHITE, COLOR_BLACK);
    }
}

void BoardPlayer::DrawInterfaceTooltips()
{
    // 16. The options button's tooltip.
    if (!IsTouch() && optionsButton.IsHovered())
        DrawTooltipByKey(optionsButton.hitRect.x, optionsButton.hitRect.y + 60, "Menu");
    // 17. The reset button's tooltip.
    if (undoTurnButton.IsHovered() && !bEditorTest && !bTutorial && !bTutorialMission) {
        std::string key = iUndoTurn == 0 ? "ResetTurnUsed" : "ResetTurn";
        std::string arg;
        if (HasTimeTravel()) {
            key = iUndoTurn > 1 ? "ResetTurnExtra" : "ResetTurnFinal";
            arg = std::to_string(iUndoTurn);
        }
        DrawTooltipBesideRect(undoTurnButton.hitRect, false, GetText("TipText_" + key, arg),
                              GetText("TipTitle_" + key, arg));
    }
    // 18. Tooltips of the panels.
    pawnList.DrawPilotPanel();
    pawnBox.DrawOverlays();
    envWarning.DrawTooltip();
    objectives.DrawTooltips();
    orderOverlay.DrawPanel();
}

void BoardPlayer::DrawSwipeMenu()
{
    if (!bSwipeMode)
        return;
    GL_Color frame(73, 92, 121, 1.0f);
    int x = touchStart.x - 200, y = touchStart.y - 200;
    DrawRectOutline(x, y, 400, 400, 2, frame);
    DrawLine(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 400), static_cast<float>(y + 400),
             2.0f, frame);
    DrawLine(static_cast<float>(x + 400), static_cast<float>(y), static_cast<float>(x), static_cast<float>(y + 400),
             2.0f, frame);
    const char* labels[] = {"WEAPON #2", "WEAPON #1", "REPAIR", "DISARM"};
    Point at[] = {Point(touchStart.x, y + 40), Point(x + 340, touchStart.y), Point(touchStart.x, y + 340),
                  Point(x + 60, touchStart.y)};
    for (int d = 0; d < 4; ++d)
        DrawTextOutlinedCentered(FONT_LARGE, at[d].x, at[d].y, labels[d],
                                 d == iSwipeDir ? GL_Color(255, 255, 50, 1.0f) : COLOR_WHITE, COLOR_BLACK);
}

int BoardPlayer::PawnListRight() const
{
    if (pawnList.collapsed && !IsTouch())
        return pawnList.openButton.hitRect.x + pawnList.openButton.hitRect.w;
    int right = 0;
    for (const Rect2D& r : {pawnList.listBox, pawnList.secondBox})
        if (r.w > 0)
            right = std::max(right, r.x + r.w);
    for (const Rect2D& r : pawnList.rowRects)
        right = std::max(right, r.x + r.w);
    return right;
}

Rect2D BoardPlayer::DeployDoneRect() const
{
    Point at = LuaGetImageLoc(*lua, "deployment_done");
    return Rect2D(at.x + TouchPanelShift(), at.y, 210, 50);
}

bool BoardPlayer::IsOptionsButtonShown() const { return !IsGamepad() && (iState != PHASE_DEPLOYMENT || IsTouch()); }

int BoardPlayer::TouchPanelShift() const
{
    // The button's laid-out width, not whatever width the button holds this frame: it has none
    // until the first input lays it out, and the panels must not move when that happens.
    return IsTouch() ? kOptionsButtonWidth + 20 : 0;
}

void BoardPlayer::DrawDeployment()
{
    int style = FontControl::GetFontStyle(GetTextLanguage(), "TooltipText");
    int shift = TouchPanelShift();
    Rect2D box = deployBoxRect.GetRect();
    box.x += shift;
    // Right-to-left texts stand against the panel's right edge, as in the other panels; their
    // wrapped lines are aligned here, so the text layer's own per-line adjustment is off.
    const bool rtl = IsRightToLeftLanguage(GetTextLanguage());
    TextStyle unmirrored;
    unmirrored.arabicMirroring = false;
    auto line = [&](int left, int y, const std::string& text) {
        if (rtl)
            DrawTextRight(style, box.x + box.w - 15, y, text, COLOR_WHITE);
        else
            DrawText(style, left, y, text, COLOR_WHITE);
    };
    auto wrapped = [&](int left, int y, int width, const std::string& text) {
        if (rtl)
            DrawTextWrappedRight(style, static_cast<float>(left + width), static_cast<float>(y), width, text, COLOR_WHITE,
                                 unmirrored);
        else
            DrawTextWrapped(style, static_cast<float>(left), static_cast<float>(y), width, text, COLOR_WHITE);
    };
    if (iDeployStep < 3) {
        DrawRectOutlineEx(box, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK.WithAlpha(0.85f));
        Pawn* mech = board->GetPawn(iDeployStep);
        if (mech) {
            mech->DrawSprite(box.x + 40, box.y + box.h / 2, 1.0f, COLOR_BLUE_LIGHT, -2);
            line(box.x + 80, box.y + 12, GetText("Deploying_Mech", mech->GetMechName()));
        }
        wrapped(box.x + 80, box.y + 38, box.w - 90, GetText("Deploying_Instructions"));
    } else {
        DrawRectOutlineEx(box, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK.WithAlpha(0.85f));
        line(box.x + 15, box.y + 12, GetText("Deploying_Complete"));
        wrapped(box.x + 15, box.y + 38, box.w - 30, GetText("Deploying_Confirm"));
    }
    std::vector<Pawn*> waiting;
    for (int id = 0; id < 3; ++id) {
        Pawn* mech = board->GetPawn(id);
        if (mech && id != iDeployStep && mech->GetSpace().x < 0)
            waiting.push_back(mech);
    }
    if (!waiting.empty()) {
        Rect2D r = deployRemainingBox.GetRect();
        r.x += shift;
        // The text stands where its placement puts it; the waiting mechs follow its end.
        const TextData& place = deployRemainingText.GetData();
        Point at(place.pos.x + shift, place.pos.y);
        Point drawn = place.DrawAligned(style, GetText("Deploy_Remaining"), at.x, at.y, COLOR_WHITE);
        int end = at.x + drawn.x;
        if (place.align == ALIGN_RIGHT)
            end = at.x;
        else if (place.align == ALIGN_CENTER && place.width > 0 && place.width != INT_MAX)
            end = at.x + place.width / 2 + drawn.x / 2;
        else if (place.align == ALIGN_CENTER || place.align == ALIGN_CENTER_ALL)
            end = at.x + drawn.x / 2;
        int x = end + 25;
        for (Pawn* mech : waiting) {
            mech->DrawSprite(x, r.y + 10, 0.75f, COLOR_BLUE_LIGHT, -2);
            x += 35;
        }
    }
    // Placed with its size: drawn before the pointer first moves over the battle (which lays out
    // the other buttons), a button of no size showed its label cut at the screen's edge.
    deployDoneButton.hitRect = DeployDoneRect();
    bool placed = board->AllMechsPlaced();
    // Enabled, the label is drawn once, over the pulsing fill and pulsing with it: the button then
    // draws only its box, or its own label would show under the pulsing one.
    deployDoneButton.SetText(placed ? "" : "Button_Deployment_Done");
    deployDoneButton.SetEnabled(placed);
    deployDoneButton.Render();
    if (placed) {
        Rect2D r = deployDoneButton.hitRect.Inset(5);
        // The pulse as the look step advanced it.
        float p = look.endTurnPulse.GetPulse();
        DrawRect(r.x, r.y, r.w, r.h, GL_Color(217, 199, 136, 0.75f * p));
        DrawTextOutlinedCentered(FONT_TITLE, r.x + r.w / 2, r.y + r.h / 2 - 10, GetText("Button_Deployment_Done"),
                                 GL_Color(35, 42, 59, p), COLOR_WHITE);
        // A controller confirms with its end-turn button: the hint shows that button's glyph
        // (not under the escape menu, which then has the pad).
        if (IsGamepad() && !padHintsCovered)
            DrawGamepadHint(kEndTurnPadButton, style, true, 0, deployDoneButton.hitRect.x,
                            deployDoneButton.hitRect.y - 28, GetText("Gamepad_Confirm_Deployment"));
    }
}

// ---------------------------------------------------------------- the panels' share of the input

bool BoardPlayer::ScreenMouseMove(int x, int y)
{
    // The open slideshow keeps the pointer to itself; under a held banner only its done button
    // answers (the battle's hover gives it the pointer).
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.MouseMove(x, y);
        return false;
    }
    if (bHoldBanner)
        return false;
    // The unit list answers once the interface is fully shown; the attack order's button is not
    // there in the tutorial, so it must not light the order on the board either.
    Pawn* listed = nullptr;
    if (look.fInterfaceAlpha >= 1.0f) {
        pawnList.MouseMove(x, y);
        listed = pawnList.HoverAt(x, y);
    }
    pawnBox.MouseMove(x, y);
    objectives.MouseMove(x, y);
    if (!bTutorial)
        orderOverlay.MouseMove(x, y, false);
    // While the board is busy or the turns play themselves, the tip, the tile panel's button and the
    // environment panel keep the hover they had.
    bool overTip = false;
    if (!IsBoardBusy() && !bAutoTurns) {
        envWarning.MouseMove(x, y);
        spaceInfoBox.MouseMove(x, y, true);
        overTip = !tips.empty() && tips.front().MouseMove(x, y);
    }
    // A unit pointed at in the list is the hovered one only where the board has a hover at all.
    if (listed && (iState == PHASE_PLAYER || iState == PHASE_DEPLOYMENT) && !IsBoardBusy() && !bAutoTurns)
        hoverPawn = listed;
    return overTip || listed != nullptr || pawnBox.IsMouseOver(x, y) || pawnList.pointerOverList ||
           objectives.boxHovered || orderOverlay.IsHovered();
}

bool BoardPlayer::ScreenMouseButton(int state, int button)
{
    // The slideshow takes every click while it is open.
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.MouseButton(state, button);
        return true;
    }
    if (pawnList.MouseButton(button, state))
        return true;
    // The objective box stays as it is while a tip waits to be read (unless the tip is about the
    // box), while the banner is held and while the enemies act.
    bool objectivesFree = (tips.empty() || tips.front().GetText() == "Tutorial_CombatBonusTouch") && !bHoldBanner &&
                          iState != PHASE_END_TURN && iState != PHASE_ENEMY;
    return objectivesFree && objectives.MouseButton(button, state);
}

bool BoardPlayer::ScreenKey(int state, int key)
{
    // Escape cancels the armed weapon (or its first click) through the unit box; the weapon
    // hotkeys reach it through the battle's own key handling.
    if (state == 1 && key == SDLK_ESCAPE)
        return pawnBox.Key(state, key);
    return false;
}

bool BoardPlayer::ScreenControllerButton(int state, int button)
{
    if (tutorialAnim.IsOpen()) {
        tutorialAnim.ControllerButton(state, button);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- tips through ShowTutorial

void BoardPlayer::AddTutorialTip(const std::string& textId, const Point& anchor) { AddTip(textId, anchor); }

bool BoardPlayer::HasOpenTip() const { return !tips.empty(); }
