// The end-turn and undo buttons of the player's turn, their gamepad version, the context hint row
// and the tooltip that lists who could still act when the player ends the turn early.
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "platform/os/Log.h"

namespace {
const GL_Color kGreyButton(100, 100, 100, 1.0f);
const GL_Color kRedButton(127.5f, 25, 25, 1.0f);
const GL_Color kHintFill(24, 28, 41, 1.0f);

// The pulse of the end-turn invitation: 0 to 1 and back once per cycle.
float PulseOf(const AnimTracker& t)
{
    float d = t.duration / 2.0f;
    return d <= 0.0f ? 0.0f : 1.0f - std::fabs(t.GetTime() - d) / d;
}
}  // namespace

void BoardPlayer::EndTurnPressed()
{
    if (CanAnyUnitAct() && GetSetting("no_confirm", 0) != 1) {
        confirmBox.Ask(true, true, "Skip_Units");
        iConfirmKind = 2;
        Sound("/ui/battle/end_turn_moves_remain");
    } else if (iState == PHASE_PLAYER) {
        EndUnitTurns();
        SetPhase(PHASE_END_TURN);
    }
    ClearTips();
}

void BoardPlayer::UpdateEndTurnEnabled()
{
    endTurnButton.SetEnabled(iState == PHASE_PLAYER && !bInputBlocked && !tutorialAnim.IsOpen());
}

bool BoardPlayer::ShouldPulseEndTurn()
{
    return iState != PHASE_END_TURN && iState != PHASE_ENEMY && actions >= 1 && !CanAnyUnitAct() &&
           endTurnButton.IsEnabled() && !endTurnButton.IsHovered() && !IsBoardBusy();
}

// Where the end-turn, undo and reset buttons stand this frame. The drawing and the mouse both go
// by it, so that a click lands on the button that is drawn under the pointer.
void BoardPlayer::LayoutUndoButtons()
{
    bool gamepad = IsGamepad();
    bool stretched = GetSetting("stretched", 0) == 1;
    Point endAt = LuaGetImageLoc(*lua, "action_end");
    endTurnButton.hitRect = Rect2D(endAt.x, endAt.y, 210, std::max(endTurnButton.hitRect.h, 50));
    undoButton.SetText("Button_Undo");
    undoButton.SetFont(FONT_BOLD);
    int undoW = std::max(undoButton.GetPreferredWidth(), stretched ? 75 : 105);
    Point undoAt = LuaGetImageLoc(*lua, "undo_loc");
    undoButton.hitRect = Rect2D(undoAt.x + (gamepad ? 65 : 40), undoAt.y, undoW, std::max(undoButton.hitRect.h, 40));
    std::string resetLabel;
    if (stretched) {
        std::string id = iUndoTurn >= 1 ? "Button_UndoTurn_Touch" : "Button_UndoTurnUsed_Touch";
        resetLabel = GetText(id + "_1") + "\n" + GetText(id + "_2");
    } else {
        resetLabel = GetText(iUndoTurn >= 1 ? "Button_UndoTurn" : "Button_UndoTurnUsed");
        if (HasTimeTravel())
            resetLabel += " (" + std::to_string(iUndoTurn) + ")";
    }
    Rect2D resetBox = GetBox(stretched ? "undo_turn_rect_touch" : "undo_turn_rect");
    Point resetAt = LuaGetImageLoc(*lua, "undo_turn");
    if (stretched)
        resetAt.x = undoButton.hitRect.x + undoButton.hitRect.w + 10;
    if (gamepad)
        resetAt.x -= 47;
    undoTurnButton.hitRect = Rect2D(resetAt.x, resetAt.y, resetBox.w, resetBox.h);
    undoTurnButton.SetText(iUndoTurn >= 1 ? "Button_UndoTurn" : "Button_UndoTurnUsed");
    // The button shows the label put together above: the resets left, the touch label's two lines.
    undoTurnButton.labelText = resetLabel;
    // The touch label's two lines stand one above the other, centred in the taller box.
    undoTurnButton.SetTextWidth(stretched ? resetBox.w : -1);
    int resetFont = 12;
    if (!stretched && static_cast<int>(GetTextSizeForStyle(FONT_BOLD, kNoWrap, resetLabel).x) + 25 > 120)
        resetFont = 10;
    undoTurnButton.SetFont(resetFont);
    // A label still wider than the box at the smaller size (Japanese) would run past the button's
    // frame: the button grows to the label and its padding instead, as the undo button beside it
    // does; nothing stands to its right on that row.
    if (!stretched)
        undoTurnButton.hitRect.w = std::max(
            undoTurnButton.hitRect.w, static_cast<int>(GetTextSizeForStyle(resetFont, kNoWrap, resetLabel).x) + 25);
    // Beside the grid bar's right end, at the bar's height (the whole bar as last drawn: its box,
    // else its power pips). Kept at the bottom's height it stood over the undo button once the
    // campaign's grid was drawn in its own box at the top. Before the bar's first drawing the
    // button keeps its layout place.
    Rect2D bar = gridBox.powerRect;
    for (const Rect2D& r : gridBox.rects)
        if (r.x + r.w > bar.x + bar.w)
            bar = r;
    if (!stretched && !bTutorial && grid && grid != &ownGrid && bar.w > 0 && bar.h > 0) {
        undoTurnButton.hitRect.x = bar.x + bar.w + 5;
        undoTurnButton.hitRect.y = bar.y + (bar.h - undoTurnButton.hitRect.h) / 2;
        undoTurnButton.hitRect.w = static_cast<int>(GetTextSizeForStyle(resetFont, kNoWrap, resetLabel).x) + 25;
    }
    // On a stretched screen two wide buttons go under the end-turn button.
    Rect2D endRect = endTurnButton.hitRect;
    if (!gamepad && !bTutorial && stretched && !bTutorialMission && !bEditorTest &&
        undoTurnButton.hitRect.w + undoButton.hitRect.w > 185) {
        int dx = -(endRect.w + 7), dy = endRect.h + 10;
        undoButton.hitRect.x += dx;
        undoButton.hitRect.y += dy;
        undoTurnButton.hitRect.x += dx;
        undoTurnButton.hitRect.y += dy;
        endTurnButton.hitRect.w = undoButton.GetPreferredWidth() + undoTurnButton.GetPreferredWidth() + 10;
    }
}

void BoardPlayer::DrawUndoButtons()
{
    bool gamepad = IsGamepad();
    // 1. The slide and the end-turn pulse are the look step's (StepLook); the drawing reads them.
    // 2. Layout, the one the input finds the buttons by.
    LayoutUndoButtons();

    // 3. Enabled states.
    UpdateEndTurnEnabled();
    undoButton.SetEnabled(CanUndoMove());
    undoTurnButton.SetEnabled(CanResetTurn());

    if (look.fUndoSlide <= 0.0f)
        return;
    // 4. Drawing.
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, look.fInterfaceAlpha * look.fUndoSlide));
    const bool pulse = ShouldPulseEndTurn() && look.endTurnPulse.IsRunning();
    if (gamepad) {
        // Under the escape menu the pad works the menu: the boxes would name buttons that do
        // something else there.
        if (!padHintsCovered)
            ShowEndTurnHints();
    } else if (!bTutorial) {
        undoButton.textColour = undoButton.IsEnabled() ? COLOR_WHITE : kGreyButton;
        undoTurnButton.textColour =
            iUndoTurn <= 0 ? kRedButton : undoTurnButton.IsEnabled() ? COLOR_WHITE : kGreyButton;
        undoButton.Render();
        if (!bTutorialMission && !bEditorTest) {
            undoTurnButton.Render();
            // Where the reset button is, once per place, so that a whole-program run can point at it.
            if (!(undoTurnButton.hitRect == loggedResetRect)) {
                loggedResetRect = undoTurnButton.hitRect;
                Log("Battle: reset button at %d %d %d %d\n", loggedResetRect.x, loggedResetRect.y, loggedResetRect.w,
                    loggedResetRect.h);
            }
        }
        std::string label = GetText("Button_EndTurn");
        int size = GetTextSizeForStyle(FONT_TITLE, kNoWrap, label).x >= endTurnButton.hitRect.w - 10 ? 15 : 18;
        endTurnButton.SetText("Button_EndTurn");
        endTurnButton.SetFont(size);
        endTurnButton.Render();
        if (pulse) {
            float p = PulseOf(look.endTurnPulse);
            Rect2D r = endTurnButton.hitRect.Inset(5);
            DrawRect(r.x, r.y, r.w, r.h, GL_Color(217, 199, 136, 0.75f * p));
            DrawTextOutlinedCentered(size, r.x + r.w / 2, r.y + r.h / 2 - size / 2 - 2, label, GL_Color(35, 42, 59, p),
                                     GL_Color(255, 255, 255, p));
        }
    }
    PopColor();
}

void BoardPlayer::ShowEndTurnHints()
{
    int font = FontControl::GetFontStyle(GetTextLanguage(), "EndTurn");
    Point at(endTurnButton.hitRect.x, endTurnButton.hitRect.y - 47);
    struct Hint {
        std::string text;
        std::string image;
        bool enabled;
        bool highlighted;
        bool pulsing;
    };
    std::vector<Hint> hints;
    bool endEnabled = iState == PHASE_PLAYER && !bTutorial && look.fEnemyWarningAlpha <= 0.0f && !bInputBlocked &&
                      !tutorialAnim.IsOpen() && !IsBannerShowing();
    hints.push_back({GetText("Gamepad_End_Turn"), "button_y.png", endEnabled, false, ShouldPulseEndTurn()});
    hints.push_back({GetText("Gamepad_Undo_Move"), "button_lt.png", CanUndoMove(), false, false});
    std::string reset = GetText("Gamepad_Reset_Turn");
    if (iUndoTurn <= 0)
        reset = GetText("Gamepad_Reset_Used");
    else if (HasTimeTravel())
        reset = GetText("Gamepad_Reset_Turn_X", std::to_string(iUndoTurn));
    hints.push_back({reset, "button_back.png", CanResetTurn(), false, false});
    hints.push_back({GetText("Gamepad_Unit_Order"), "button_rs.png", true, false, false});
    hints.push_back({GetText("Gamepad_Info"), "button_lb.png", true, bInfoHeld && endEnabled, false});
    int x = at.x;
    int previousStart = x;
    for (size_t i = 0; i < hints.size(); ++i) {
        const Hint& h = hints[i];
        // On a stretched screen the info box gives way when the unit-order box before it already
        // starts in the middle of the screen, where the context hints stand.
        if (i == 4 && GetSetting("stretched", 0) == 1 && previousStart > ScreenSizeX() / 2 - 50)
            break;
        previousStart = x;
        int w = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, h.text).x) + 40;
        Rect2D box(x, at.y, w, 34);
        DrawRectOutlineEx(box, 2, COLOR_BLUE_LIGHT, h.enabled ? kHintFill : COLOR_BLUE_DARK);
        Rect2D in = box.Inset(3);
        if (h.highlighted)
            DrawRect(in.x, in.y, in.w, in.h, GL_Color(217, 199, 136, 0.75f));
        if (h.pulsing)
            DrawRect(in.x, in.y, in.w, in.h, GL_Color(217, 199, 136, 0.75f * PulseOf(look.endTurnPulse)));
        DrawImageAt("gamepad/" + h.image, box.x + 6, box.y + 6, COLOR_WHITE);
        DrawText(font, box.x + 34, box.y + 8, h.text, h.enabled ? COLOR_WHITE : COLOR_GRAY);
        x = box.x + box.w - 2;
    }
    endTurnHintsRect = Rect2D(at.x, at.y, x + 2 - at.x, 34);
}

void BoardPlayer::DrawGamepadHintBox(const std::string& text, int button, int x, int y)
{
    int font = FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle");
    int w = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, text).x) + 50;
    ImageData* left = ResourceControl::GetImage("gamepad/button_shadow_left.png");
    ImageData* middle = ResourceControl::GetImage("gamepad/button_shadow_middle.png");
    ImageData* right = ResourceControl::GetImage("gamepad/button_shadow_right.png");
    left->Render(x, y, false, COLOR_WHITE);
    middle->RenderSmooth(x + left->GetWidth(), y, w, std::max(middle->GetHeight(), 34), COLOR_WHITE);
    right->Render(x + left->GetWidth() + w, y, false, COLOR_WHITE);
    ImageData* glyph = GetGamepadGlyph(button);
    if (glyph)
        glyph->Render(x + left->GetWidth(), y + 2, false, COLOR_WHITE);
    DrawText(font, x + left->GetWidth() + 40, y + 6, text, COLOR_WHITE);
}

std::vector<std::pair<std::string, int>> BoardPlayer::GamepadHintList()
{
    std::vector<std::pair<std::string, int>> hints;
    Pawn* armedUnit = selectedPawn;
    int armed = armedUnit ? armedUnit->GetArmedWeapon() : -1;
    bool effectHere = armedUnit && armed != -1 && armedUnit->HasArmedEffect();
    if (!effectHere && hoverPawn && hoverPawn != selectedPawn) {
        bool swap = hoverPawn->IsMech() && iState == PHASE_DEPLOYMENT && selectedPawn;
        hints.emplace_back(GetText(swap ? "Gamepad_SwapUnit" : "Gamepad_SelectUnit"), 0);
    } else if (iState == PHASE_DEPLOYMENT) {
        bool inZone = std::find(deployZone.begin(), deployZone.end(), hover) != deployZone.end();
        int placed = 0;
        for (int id = 0; id < 3; ++id)
            if (Pawn* m = board->GetPawn(id))
                placed += board->IsValid(m->GetSpace()) ? 1 : 0;
        if (inZone && (selectedPawn || placed < 3))
            hints.emplace_back(GetText("Gamepad_PlaceUnit"), 0);
    } else if (iState == PHASE_PLAYER && armedUnit && armed != -1) {
        if (armed == 0 && effectHere) {
            hints.emplace_back(GetText("Gamepad_MoveUnit"), 0);
        } else if (effectHere) {
            std::string fire = GetText("Gamepad_FireWeapon");
            if (armed == 50)
                fire = GetText(armedUnit->IsAbility("Quillan_Skill") ? "Gamepad_Slice" : "Gamepad_Repair");
            hints.emplace_back(fire, pawnBox.GetArmedButton());
        }
        if (armed != 0)
            hints.emplace_back(GetText("Gamepad_Cancel_Shot"), 1);
    }
    if (iState == PHASE_DEPLOYMENT && hoverPawn)
        hints.emplace_back(GetText("Gamepad_Info"), 9);
    if (ShouldPulseEndTurn())
        hints.emplace_back(GetText("Gamepad_End_Turn"), 3);
    return hints;
}

void BoardPlayer::DrawGamepadHints()
{
    // The battle's own question (units left to act, the turn's reset) and the tutorial picture take
    // the pad while they stand, as the escape menu does: the row would offer what A does on the
    // cursor's space where A answers them.
    if (!IsGamepad() || (iState != PHASE_PLAYER && iState != PHASE_DEPLOYMENT) || IsBoardBusy() || padHintsCovered ||
        confirmBox.IsOpen() || tutorialAnim.IsOpen())
        return;
    if (!tips.empty() && !tips.front().bStays)
        return;
    Rect2D area = GetBox("gamepad_context");
    int x = area.x;
    int font = FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle");
    for (const auto& hint : GamepadHintList()) {
        DrawGamepadHintBox(hint.first, hint.second, x, area.y);
        x += static_cast<int>(GetTextSizeForStyle(font, kNoWrap, hint.first).x) + 90;
    }
}

void BoardPlayer::DrawActiveUnitsTooltip()
{
    std::vector<Pawn*> able;
    for (Pawn* p : PlayerControllable())
        if (!p->IsDead() && (p->CanAttack() || p->CanMove()))
            able.push_back(p);
    int font = FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle");
    std::string title = GetText("Active_Units");
    int tw = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, title).x);
    int n = static_cast<int>(able.size());
    Rect2D cb = confirmBox.boxRect;
    Rect2D box(cb.x + cb.w / 2 - (tw + 40 + 47 * n) / 2, cb.y + cb.h + 25, tw + 40 + 47 * n, 60);
    DrawRectOutlineEx(box, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawText(font, box.x + 20, box.y + 20, title, COLOR_WHITE);
    int x = box.x + 20 + tw + 40;
    for (Pawn* p : able) {
        p->DrawSprite(x, box.y + 30, 1.0f, GL_Color(255, 255, 52, 1.0f), -2);
        x += 47;
    }
}
