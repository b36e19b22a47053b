/*
 * Draws an achievement as a button, with its icon, state marks and tooltip, and groups a squad's
 * three into a panel with its island victories. A button copies its unlock and failure state from
 * the profile's tracker when constructed, so later tracker changes show only on a newly built
 * button. The panel depends on call order: Refresh builds the buttons, the render calls place them
 * and the victory box and write the victory text, and RenderTooltips then reads those places and
 * that text. MouseMove and SetSelection set the highlight that drawing and tooltips both test.
 * DrawSquadCoins borrows a temporary panel just for its victory table.
 */
#include "game/profile/AchButton.h"

#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/profile/Profile.h"

namespace {
const GL_Color kVictoryFill(35, 42, 59, 1.0f);

// A counter of a failed achievement carries the failure offset; the player sees the count.
std::string ShownCounter(int counter)
{
    // With the offset a stored ACH_FAILED + 3 is shown as "3", while a plain 3 is left alone.
    if (counter >= ACH_FAILED)
        counter -= ACH_FAILED;
    return std::to_string(counter);
}

// Rounds to the nearest whole number, halves away from zero: 101 over 2 gives 51, where integer
// division would give 50. The scale must not be zero, which Draw ensures by raising it to 1.
int RoundDiv(int value, int scale) { return static_cast<int>(std::lround(static_cast<double>(value) / scale)); }
}  // namespace

AchButton::AchButton(const std::string& achId) : Button("achievement"), id(achId)
{
    std::string base = "achievements/" + id;
    // An achievement without its own picture falls back to the shared one, so the existence test
    // has to come before the load.
    icon = ResourceControl::GetImage(ResourceControl::ImageExists(base + ".png") ? base + ".png"
                                                                                   : "achievements/No_Icon.png");
    grayIcon = ResourceControl::GetImage(base + "_gray.png");
    AchievementTracker& tracker = GetProfileAchievements();
    unlockDifficulty = tracker.GetUnlockDifficulty(id);
    // Failure is asked only for a locked achievement that has a text for it. A set flag therefore
    // means both that the button is locked and that GetTooltipBody has a failure line to show.
    if (unlockDifficulty == -2 && IsText("Ach_" + id + "_Failed"))
        failed = tracker.IsFailed(id);
    // An id without a title text is treated as no achievement at all: Draw and RenderTooltip both
    // return early on it, and the panel takes it as a sign that the squad has none.
    hasTitle = IsText("Ach_" + id + "_Title");
}

AchButton::~AchButton() = default;

void AchButton::Draw(int mode, int scale)
{
    if (!hasTitle)
        return;
    // The scale is a divisor below, so zero must not get through.
    if (scale < 1)
        scale = 1;
    const Rect2D r = GetRect();
    GL_Color outline = COLOR_BLUE_LIGHT;
    PushMatrix();
    // The matrix multiplies positions as well as sizes, so the position is divided first: at scale
    // 2 a button at x 200 renders its icon at 100, which lands on 200 again.
    Scale(static_cast<float>(scale), static_cast<float>(scale), 1.0f);
    if (!IsUnlocked()) {
        if (id == "Global_Pilot_Face")
            grayIcon->Render(r.x / scale, r.y / scale, false, COLOR_WHITE);
        else
            icon->RenderGrayScaled(1, r.x / scale, r.y / scale);
    } else {
        icon->Render(RoundDiv(r.x, scale), RoundDiv(r.y, scale), false, COLOR_WHITE);
    }
    PopMatrix();
    // The veil comes after PopMatrix because the rectangle is already in screen pixels; under the
    // matrix it would be scaled a second time.
    if (!IsUnlocked())
        DrawRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h),
                 GL_Color(0, 0, 0, 0.45f));
    else
        outline = COLOR_GOLD;
    // Drawn after the veil, so the failed mark stays bright on the darkened icon.
    if (failed && mode == ACH_MODE_PLAIN) {
        PushMatrix();
        Scale(static_cast<float>(scale), static_cast<float>(scale), 1.0f);
        ResourceControl::GetImage("achievements/failed.png")->Render(r.x / scale, r.y / scale, false, COLOR_WHITE);
        PopMatrix();
    }
    // The outline normally grows with the scale; a highlight replaces it with a fixed gold width,
    // wider for the controller.
    int width = scale;
    if (IsHighlighted()) {
        outline = COLOR_GOLD;
        width = IsGamepad() ? 6 : 4;
    }
    DrawRectOutline(r.x, r.y, r.w, r.h, width, outline);
    if (IsGamepad() && IsHighlighted())
        DrawRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h),
                 GL_Color(217, 199, 136, 0.5f));
    if (mode == ACH_MODE_HANGAR)
        DrawImage(IsUnlocked() ? "ui/hangar/coin_on.png" : "ui/hangar/coin_off.png", COLOR_WHITE, r.x / scale + 40,
                  r.y / scale + 40);
}

std::string AchButton::GetTooltipTitle() const { return GetText("Ach_" + id + "_Title"); }

// Plain mode adds one counter line, with failure taking precedence over progress. Overview mode
// gives the description alone, and the remaining mode adds the coin hint while the achievement is
// locked.
std::string AchButton::GetTooltipBody(int mode) const
{
    std::string body = GetText("Ach_" + id + "_Text");
    if (mode == ACH_MODE_PLAIN) {
        AchievementTracker& tracker = GetProfileAchievements();
        if (failed)
            body += " \n\n" + GetText("Ach_" + id + "_Failed", ShownCounter(tracker.GetCounter(id)));
        else if (!IsUnlocked() && IsText("Ach_" + id + "_Progress"))
            body += " \n\n" + GetText("Ach_" + id + "_Progress", ShownCounter(tracker.GetCounter(id)));
    } else if (mode != ACH_MODE_OVERVIEW) {
        if (!IsUnlocked())
            body += " \n\n" + GetText("Hangar_Ach_Coins");
    }
    return body;
}

void AchButton::RenderTooltip(int mode, int x, int y, bool atPoint)
{
    if (!IsHighlighted() || !hasTitle)
        return;
    std::string title = GetTooltipTitle();
    std::string body = GetTooltipBody(mode);
    Rect2D r = GetRect();
    // An x of -1 means no position was given, so the tooltip is placed from the button's own
    // rectangle; y and atPoint are then ignored.
    if (x == -1) {
        if (mode == ACH_MODE_HANGAR)
            DrawTooltip(0, r.x, r.y + r.h + 15, body, title, COLOR_WHITE);
        else
            DrawTooltipBesideRect(r, false, body, title);
    } else if (atPoint) {
        DrawTooltipAtPoint(x, y, body, title);
    } else {
        DrawTooltip(0, x, y, body, title, COLOR_WHITE);
    }
}

SquadAchievementPanel::SquadAchievementPanel(int mode) : displayMode(mode) {}

// Has to run again after the squad or its unlocks change, since the buttons keep what they read
// when built. Clearing first keeps a repeated call at three buttons.
void SquadAchievementPanel::Refresh()
{
    std::string prefix = GetProfileAchievements().GetSquadPrefix();
    buttons.clear();
    for (int n = 1; n <= 3; ++n)
        buttons.emplace_back(prefix + "_" + std::to_string(n));
}

void SquadAchievementPanel::Render(int x, int y, int spacing)
{
    // The first button speaks for all three: if it has no title, the panel shows the "no
    // achievements" text instead.
    bool content = !buttons.empty() && buttons[0].hasTitle;
    if (!(displayMode == 1 && content))
        DrawRectOutline(x - 5, y - 5, 208, 74, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    if (!content) {
        DrawTextCentered(FONT_BOLD, x + 99, y + 22, GetText("No_Achievements"), COLOR_BLUE_LIGHT);
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Steps by the spacing plus 64, so a spacing of 8 puts the buttons at x, x + 72 and x +
        // 144.
        buttons[i].SetPosition(x + static_cast<int>(i) * (spacing + 64), y);
        buttons[i].Draw(displayMode, 1);
    }
}

void SquadAchievementPanel::RenderVictories(int x, int y)
{
    Rect2D box = displayMode == 0 ? Rect2D(x - 5, y, 208, 25) : Rect2D(x + 25, y - 15, 135, 60);
    // Stored before the highlight is read, because MouseMove and RenderTooltips work on this
    // rectangle too.
    victoryBox.hitRect = box;
    bool lit = victoryBox.IsHighlighted();
    if (displayMode == 0)
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, lit ? COLOR_GOLD : COLOR_BLUE_LIGHT, kVictoryFill);
    DrawVictoryTable(x + 20, y - 20, GetProfileAchievements().GetSquadPrefix(), 2, lit ? COLOR_GOLD : COLOR_BLUE_LIGHT,
                     displayMode == 0 ? 55 : -1);
}

// Besides drawing, this rebuilds victoryText from scratch, and RenderTooltips shows that text. A
// step of -1 picks the distance between frames from the scale.
void SquadAchievementPanel::DrawVictoryTable(int x, int y, const std::string& prefix, int scale,
                                             const GL_Color& colour, int step)
{
    if (step == -1)
        step = scale == 2 ? 45 : 23;
    static const char* const kDifficulties[] = {"Toggle_Easy", "Toggle_Normal", "Toggle_Hard", "Toggle_Unfair"};
    AchievementTracker& tracker = GetProfileAchievements();
    victoryText = GetText("Hangar_Island_Victory");
    for (int n = 2; n <= 4; ++n) {
        int d = tracker.GetUnlockDifficulty(prefix + "_Victory_" + std::to_string(n));
        std::string difficulty = d >= 0 && d <= 3 ? GetText(kDifficulties[d]) : GetText("Hangar_None");
        if (!victoryText.empty())
            victoryText += " \n\n";
        victoryText += GetText("Hangar_Island_Victory_" + std::to_string(n), difficulty);
        // Frame 0 is the locked picture and the difficulties follow it: -2 gives 0, 0 gives 1 and
        // 3 gives 4.
        int frame = d == -2 ? 0 : d + 1;
        Animation anim("Victory_" + std::to_string(n));
        anim.scale = static_cast<float>(scale);
        anim.SetPosition(static_cast<float>(x), static_cast<float>(y));
        if (!colour.IsNone())
            anim.DrawFrameOutline(frame, colour);
        anim.DrawFrameAt(frame, x, y);
        x += step;
    }
}

void SquadAchievementPanel::RenderTooltips(int x, int y, bool atPoint)
{
    for (AchButton& button : buttons)
        button.RenderTooltip(displayMode, x, y, atPoint);
    if (!victoryBox.IsHighlighted())
        return;
    // Without a given position the tooltip hangs 75 below the top of the victory box, as
    // RenderVictories last placed it.
    if (x == -1) {
        x = victoryBox.hitRect.x;
        y = victoryBox.hitRect.y + 75;
    }
    std::string title = GetText("Hangar_Island_Victory_Title");
    if (atPoint)
        DrawTooltipAtPoint(x, y, victoryText, title);
    else
        DrawTooltip(0, x, y, victoryText, title, COLOR_WHITE);
}

void SquadAchievementPanel::MouseMove(int x, int y)
{
    for (AchButton& button : buttons)
        button.MouseMove(x, y, false);
    victoryBox.MouseMove(x, y, false);
}

void SquadAchievementPanel::SetSelection(int index)
{
    selection = index;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The index runs against the button order: 0 selects the third button, 1 the second and 2
        // the first. Values outside 0 to 2 select none of them.
        buttons[i].SetSelected(index >= 0 && index <= 2 && static_cast<int>(i) == std::abs(index - 2));
        // Panels set the selection every frame, between the pointer's update and the tooltips: a
        // pointer's hover must survive it, or no tooltip ever shows with the mouse. With the
        // controller the selection alone lights a coin, so a hover left from the mouse goes.
        if (IsGamepad())
            buttons[i].hovered = false;
    }
    victoryBox.SetSelected(index == 3);
}

void DrawSquadCoins(int squad, int x, int y)
{
    DrawUiFrame(false, x, y, 160, 11);
    // Needs no Refresh, because DrawVictoryTable takes the prefix as an argument and does not
    // touch the buttons.
    SquadAchievementPanel table(0);
    // Squad 10 gets its victory table alone, moved right to x + 45, and no coins.
    if (squad == 10) {
        table.DrawVictoryTable(x + 45, y - 10, GetSquadPrefix(squad), 1, COLOR_NONE);
        return;
    }
    Profile* profile = GetProfile("");
    for (int n = 1; n <= 3; ++n)
        DrawImage(profile->IsSquadAchievementDone(squad, n) ? "ui/hangar/coin_small_on.png"
                                                             : "ui/hangar/coin_small_off.png",
                  COLOR_WHITE, x + 75 + 25 * (n - 1), y - 9);
    table.DrawVictoryTable(x + 5, y - 10, GetSquadPrefix(squad), 1, COLOR_NONE);
}
