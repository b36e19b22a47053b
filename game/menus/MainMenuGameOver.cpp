// The game-over summary of the title screen: after a run the heading, the run's statistics and
// the run's pilots, of whom the player picks one to carry into the next run.
#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontSizing.h"
#include "Utilities/FontIds.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"
#include "game/menus/Ending.h"
#include "game/menus/MainMenu.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/Pilot.h"
#include "platform/os/Log.h"

namespace {

int TooltipFont() { return FontSizedBy(FontControl::GetFontStyle(0, "TooltipText"), 2); }

// The campaign music once the summary is left.
void RestoreMenuPlaylist() { SetBattlePlaylist("/music/general/main_menu", {"/music/grass/combat_delta"}); }

// Where a pilot's panel stands beside its slot: 400 further left near the right edge.
Point PanelPlace(const Rect2D& slot)
{
    Point p(slot.x + 155, slot.y - 20);
    if (p.x > ScreenSizeX() - 200)
        p.x -= 400;
    return p;
}
}  // namespace

void MainMenu::ShowGameOver(int result, int score, std::vector<std::shared_ptr<Pilot>> pilots)
{
    Reset(result == 1 ? 1 : 0);
    gameOverResult = result;
    hoveredPilot = -1;
    pickedPilot = -1;
    if (result == 1) {
        std::vector<std::string> names;
        for (const auto& p : pilots)
            if (p && (p->unitId != -1 || p->artificial))
                names.push_back(p->GetName());
        ending.Init(names, score);
    }
    pilotList.clear();
    for (const auto& p : pilots)
        if (p && !p->artificial && p->GetSex() != 3)
            pilotList.push_back(p);
    summaryShown = true;
    pilotChoice = true;
    // The choice waits in the profile until it is made: a player who quits at the summary is
    // asked again on the next start (the run itself is over and recorded once).
    if (HasCurrentProfile())
        if (Profile* profile = GetProfile(""))
            profile->SetPendingPilotChoice(result, pilotList);
    if (IsGamepad())
        hoveredPilot = 0;
    gameOverTimer.Start(0.0f);
    PlayUiSound("/ui/battle/timeline_lost");
    // No intro behind the summary: the title stands still under it and after it.
    introTimer.time = introTimer.duration;
    Log("Game over summary: %s, %d pilots to choose from\n", result == 1 ? "won" : "lost", static_cast<int>(pilotList.size()));
}

void MainMenu::AskPendingPilotChoice()
{
    if (IsGameOverShown() || hangar.open || selector.open || profileManager.open || confirm.open || !HasCurrentProfile())
        return;
    Profile* profile = GetProfile("");
    if (!profile || profile->pending_end == 0 || profile->pending_pilots.empty())
        return;
    Log("Game over summary: the last run's pilot choice was left open; it is asked again\n");
    const std::vector<std::shared_ptr<Pilot>> pilots = profile->pending_pilots;
    ShowGameOver(profile->pending_end, profile->PendingRunRecord().score, pilots);
    // The ending of a won run was seen already: the summary shows at once.
    ending.active = false;
}

void MainMenu::ClearGameOver()
{
    gameOverResult = 0;
    hoveredPilot = -1;
    pilotList.clear();
    // The slots belong to the summary that was drawn; the next one draws its own.
    slotRects.clear();
}

void MainMenu::RenderGameOver()
{
    // A won run plays its ending first; the summary opens when it is over.
    if (ending.active) {
        if (!ending.finished) {
            ending.Render();
            return;
        }
        ending.active = false;
    }
    const float p0 = std::clamp(gameOverTimer.GetProgress(), 0.0f, 1.0f);
    gameOverTimer.Update();
    const float p = std::clamp(gameOverTimer.GetProgress(), 0.0f, 1.0f);
    if (p > 0.05f && p0 <= 0.05f && gameOverResult == 1)
        PlayUiSound("/ui/map/window_open");
    const float sw = static_cast<float>(ScreenSizeX());
    // A won run's summary stands over the background its ending closed on (the stars of the
    // credits), dimmed like the map under a lost run's summary.
    if (gameOverResult == 1)
        DrawSpaceBackground(ending.state == 0);
    DrawRect(0.0f, 0.0f, sw, static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.65f * p));
    const bool withPilots = !pilotList.empty();
    const int T = ScreenSizeY() / 2 - 200;
    const int height = IsGamepad() && withPilots ? 450 : 400;
    DrawRectOutline(-1, T, static_cast<int>((sw + 2.0f) * p), height, 1, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    PushColor(GL_Color(1, 1, 1, p));
    const int cx = ScreenSizeX() / 2;
    const char* heading = gameOverResult == 1 ? "Gameover_Saved" : withPilots ? "Gameover_Timeline" : "Gameover_Over";
    DrawTextCentered(FONT_TITLE, cx, T + 34, GetText(heading), COLOR_WHITE);
    slotRects.clear();
    if (!withPilots) {
        DrawTextCentered(TooltipFont(), cx, T + 119, GetText("Gameover_NoPilots"), COLOR_WHITE);
        if (IsTouch())
            DrawTextCentered(FONT_SMALL, cx, T + 154, GetText("Gameover_ClickAnywhere_Touch"), COLOR_WHITE);
        else if (!IsGamepad())
            DrawTextCentered(FONT_SMALL, cx, T + 154, GetText("Gameover_ClickAnywhere"), COLOR_WHITE);
    } else {
        DrawTextCentered(TooltipFont(), cx, T + 219, GetText("Gameover_Instructions"), COLOR_WHITE);
    }
    const int count = static_cast<int>(pilotList.size());
    const int spacing = count > 5 ? 125 : 140;
    int x = cx - spacing * count / 2;
    for (int i = 0; i < count; ++i) {
        slotRects.push_back(Rect2D(x, T + 79, 122, 122));
        DrawPilotSlot(i);
        x += spacing;
    }
    int Y = T + 264;
    if (IsGamepad()) {
        if (withPilots) {
            GamepadHintList hints = {GamepadHint(0, GetText("Gamepad_Select")), GamepadHint(9, GetText("Gamepad_Info"))};
            DrawGamepadHints(true, 12, hints, cx, T + 264);
            Y += 50;
        } else {
            DrawGamepadHints(true, 12, {GamepadHint(0, GetText("Gamepad_Return_To_Main_Menu"))}, cx, T + 184);
        }
    }
    DrawLineInt(Vec2(static_cast<float>(cx - 100), static_cast<float>(Y)), Vec2(static_cast<float>(cx + 100), static_cast<float>(Y)), 2,
                COLOR_BLUE_LIGHT);
    Profile* profile = GetProfile("");
    // A choice asked again after a new start shows the figures kept with it.
    const ScoreRecord record = profile ? profile->PendingRunRecord() : ScoreRecord();
    DrawTextCentered(FONT_TITLE, cx, Y + 20, GetText("Gameover_Civilians", std::to_string(record.score)), COLOR_WHITE);
    DrawTextCentered(TooltipFont(), cx, Y + 70, GetText("Gameover_Time", FormatTimeString(record.time, true)), COLOR_WHITE);
    DrawTextCentered(TooltipFont(), cx, Y + 95, GetText("Gameover_Islands", std::to_string(record.islands)), COLOR_WHITE);

    if (pilotChoice) {
        if (pickedPilot >= 0 && pickedPilot < count) {
            DrawRect(0.0f, 0.0f, sw, static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.8f));
            DrawPilotSlot(pickedPilot);
            const Point place = PanelPlace(slotRects[pickedPilot]);
            const Rect2D panel = pilotList[pickedPilot]->RenderPanel(false, true, place.x, place.y);
            touchConfirm.hitRect = Rect2D(panel.x, panel.y + panel.h + 10, panel.w, 50);
            DrawTooltipBox(touchConfirm.hitRect);
            touchConfirm.SetText("Gamepad_Select");
            touchConfirm.SetFont(std::min(18, FitFontSize(18, GetText("Gamepad_Select"), panel.w - 10)));
            touchConfirm.Render();
        } else if (hoveredPilot >= 0 && hoveredPilot < count && (!IsGamepad() || IsLeftShoulderHeld())) {
            // The hovered pilot's panel is the slot's tooltip: it stands over the band and the
            // slots beside it, drawn over everything of the summary.
            ScopedDrawOverlay tooltip;
            const Point place = PanelPlace(slotRects[hoveredPilot]);
            pilotList[hoveredPilot]->RenderPanel(false, true, place.x, place.y);
        }
    }
    PopColor();
}

void MainMenu::DrawPilotSlot(int i)
{
    const Rect2D& r = slotRects[i];
    pilotList[i]->DrawPortrait(r.x, r.y, 2.0f);
    const bool lit = i == hoveredPilot || i == pickedPilot;
    const GL_Color& colour = lit ? COLOR_LIT_FRAME : COLOR_BLUE_LIGHT;
    DrawRectOutline(r.x, r.y, r.w, r.h, 5, COLOR_BLUE_DARK);
    DrawRectOutline(r.x, r.y, r.w, r.h, 1, colour);
    DrawRectOutline(r.x + 2, r.y + 2, r.w - 4, r.h - 4, 2, colour);
}

bool MainMenu::OnGameOverButton()
{
    if (!pilotChoice)
        return false;
    if (pilotList.empty()) {
        pilotChoice = false;
        RestoreMenuPlaylist();
        summaryShown = false;
        ClearGameOver();
        Reset(0);
        Log("Game over summary: back to the title screen\n");
        return true;
    }
    if (hoveredPilot == -1 && pickedPilot == -1)
        return true;
    int chosen = -1;
    if (IsTouch()) {
        if (pickedPilot == -1) {
            pickedPilot = hoveredPilot;
            return true;
        }
        if (confirmClicked) {
            chosen = pickedPilot;
        } else if (hoveredPilot != pickedPilot) {
            pickedPilot = -1;
            ResetMousePosition();
            return true;
        } else {
            return true;
        }
    } else {
        chosen = hoveredPilot;
    }
    if (chosen < 0 || chosen >= static_cast<int>(pilotList.size()))
        return true;
    pilotChoice = false;
    RestoreMenuPlaylist();
    summaryShown = false;
    std::shared_ptr<Pilot> pilot = pilotList[chosen];
    pilot->travel += 1;
    pilot->last_end = gameOverResult;
    if (Profile* profile = GetProfile("")) {
        // Saved with the chosen pilot just below, so the choice is made once: into the save cache,
        // on the disk at its next flush (a run's start, a quit); a program killed before that asks
        // the same choice again at the next start, and nothing else is lost.
        profile->ClearPendingPilotChoice();
        profile->SetPilot(pilot);
        profile->stat_tracker.OnPilotCarriedOn();
    }
    Log("Game over summary: %s carried into the next run\n", pilot->GetId().c_str());
    ClearGameOver();
    // Straight into the hangar, the chosen pilot first in its pilot list: the title's buttons are
    // already out of the way and the hangar does not slide in.
    slideOut = true;
    slideIndex = BUTTON_COUNT;
    fadeOutTimer.Start(fadeOutTimer.duration);
    for (auto& b : buttons) {
        b->slideTracker.Stop();
        b->slideTracker.time = 0.0f;
    }
    OpenHangar();
    hangar.openTimer.Start(hangar.openTimer.duration);
    return true;
}

bool MainMenu::GameOverMouseButton(int action, int button)
{
    confirmClicked = FeedMouseButton(touchConfirm, action, button);
    if (button != MOUSE_LEFT)
        return false;
    if (action == INPUT_PRESSED) {
        pressedPilot = hoveredPilot;
        return true;
    }
    if (action != INPUT_RELEASED)
        return false;
    // As with the buttons, dragging off the slot that was pressed takes nothing.
    const bool same = hoveredPilot == pressedPilot;
    pressedPilot = -1;
    if (same)
        OnGameOverButton();
    confirmClicked = false;
    return true;
}

bool MainMenu::GameOverMouseMove(int x, int y)
{
    if (!pilotChoice)
        return false;
    const int before = hoveredPilot;
    hoveredPilot = -1;
    if (pickedPilot != -1) {
        touchConfirm.MouseMove(x, y, false);
        return true;
    }
    touchConfirm.MouseMove(-1, -1, true);
    for (int i = 0; i < static_cast<int>(slotRects.size()); ++i) {
        const Rect2D& r = slotRects[i];
        if (x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h)
            hoveredPilot = i;
    }
    if (hoveredPilot != before && hoveredPilot != -1)
        PlayUiSound("/ui/general/highlight_button");
    return true;
}

bool MainMenu::GameOverControllerButton(int action, int button)
{
    if (ending.active && !ending.finished) {
        if (action == 1 && (button == 0 || button == 6))
            ending.Step();
        // As with the mouse and keys: the press that ends it is the last one it takes.
        ending.active = !ending.finished;
        return true;
    }
    // With no pilot to carry on, the controller goes the title's usual way, whose A confirms the
    // summary and returns to the title; the other buttons (Start for the options) stay the game's.
    if (!pilotChoice || pilotList.empty())
        return false;
    if (action != 1)
        return true;
    const int before = hoveredPilot;
    if (button == 21)
        --hoveredPilot;
    else if (button == 22)
        ++hoveredPilot;
    if (button >= 19 && button <= 22)
        hoveredPilot = std::clamp(hoveredPilot, 0, static_cast<int>(pilotList.size()) - 1);
    if (hoveredPilot != before)
        PlayUiSound("/ui/general/highlight_button");
    if (button == 0)
        OnGameOverButton();
    return true;
}
