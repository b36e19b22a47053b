/*
 * Runs the window in which a corporation's CEO speaks a line and then offers rewards, of which one
 * can be claimed. The rewards must be set up or loaded before the window opens; the first step
 * shows the line, the second the rewards. Render does more than draw: it advances the timer,
 * finishes the closing and stores the rectangles that the mouse handlers test later input against.
 * Mouse, touch and gamepad end in the same claim, which works on the hovered reward; leaving
 * without one keeps the claimed flag as it was.
 */
#include "game/profile/AchievementRules.h"
#include "game/profile/AchievementTracker.h"
#include "game/events/CorpReward.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/units/EffectApplier.h"
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

namespace {

// The CEO's portrait on screen (the picture at twice its size) and the room around it.
const int kPortraitSize = 122;
const int kPortraitMargin = 15;
const int kHintGap = 10;
// How far the window's title tab rises above the panel's top, and the gap kept under the
// campaign's top bar.
const int kTitleRise = 48;
const int kTopBarGap = 6;

}  // namespace

CorpReward::CorpReward(ActiveLua& env) : lua(&env)
{
    openTimer.eased = true;
    openTimer.easeIn = 0.25f;
    openTimer.easeOut = 0.15f;
}

void CorpReward::SetupRewards()
{
    rewards.clear();
    rewardRects.clear();
    Effect weapon;
    weapon.weapon = "random";
    AchievementRules achievements;
    // Resolved before the push, because the list stores a copy: resolving the local effect
    // afterwards would leave the stored reward still set to "random".
    weapon.ResolveDrops(*lua, 0, achievements);
    rewards.push_back(weapon);
    Effect pilot;
    pilot.pilot = "random";
    pilot.ResolveDrops(*lua, 0, achievements);
    rewards.push_back(pilot);
    Effect power;
    power.power = 2;
    rewards.push_back(power);
    claimed = false;
    // The step is reset here and not in Open, so a window that was put off at the rewards opens at
    // the rewards again.
    state = 0;
}

void CorpReward::SetupDialog()
{
    FocusWindow::Open();
    corporation = GetCurrentCorporation();
    // The script returns a text key, not the text itself; Render looks it up with GetText. It is
    // asked for again on each opening.
    ceoLine = CallLuaFunction<std::string>(*lua, "GetPilotDialog", corporation.ceo_personality, std::string("Island_Perfect"));
    corpImage = ResourceControl::GetImage("ui/corps/" + corporation.office + "_small.png");
    hoveredReward = -1;
}

void CorpReward::Open()
{
    SetupDialog();
    // A gamepad has no pointer to hover with, so the first reward starts out selected.
    if (IsGamepad())
        hoveredReward = 0;
    openTimer.Start(0.0f);
    PlaySound("/ui/map/window_open");
    // Matches neither step, which makes Render log the places again after each opening.
    loggedState = -1;
    Log("Reward window: opened\n");
}

void CorpReward::Close()
{
    PlaySound("/ui/map/window_close");
    // Only starts the fade-out. The window stays open until Render sees the reversed timer stop,
    // and only then does the base window close.
    openTimer.StartReverse(-1.0f);
}

float CorpReward::GetAlpha() const
{
    // A timer at rest means fully open here, since Render has already returned by the time a
    // finished closing would ask for the alpha.
    if (!openTimer.IsRunning())
        return 1.0f;
    return std::clamp(openTimer.GetTime() / openTimer.duration, 0.0f, 1.0f);
}

void CorpReward::ClaimReward()
{
    if (hoveredReward < 0 || hoveredReward >= static_cast<int>(rewards.size()))
        return;
    Effect& reward = rewards[static_cast<size_t>(hoveredReward)];
    // A refused reward leaves the window open for another pick. A stock of 1 drops to 0 and cannot
    // be claimed again, while a negative stock passes this test and is not counted down.
    if (reward.stock == 0 || reward.IsPowerWasted())
        return;
    if (reward.stock > 0)
        --reward.stock;
    if (EffectApplier* applier = GetCurrentApplier())
        applier->ApplyEffect(reward);
    Close();
    claimed = true;
    PlaySound("/ui/map/buy");
    Log("Reward window: reward %d claimed\n", hoveredReward);
}

void CorpReward::Save(LuaWriter& w) const
{
    w.BeginTable("CorpReward");
    // The entries are written without names, in list order; the claimed flag stands beside the
    // table, not in it.
    for (const Effect& e : rewards)
        w.AddField("", e.Serialize());
    w.EndTable();
    w.AddBool("RewardClaimed", claimed);
}

void CorpReward::Load(const LuaTable& t)
{
    rewards.clear();
    // Rewards naming content that is not known are left out, so the list can come back shorter
    // than the three that were set up. Code that indexes it has to check the size.
    for (Effect& e : t.GetEffectList("CorpReward"))
        if (e.NamesKnownContent(*lua, "reward"))
            rewards.push_back(e);
    AchievementRules achievements;
    for (Effect& e : rewards)
        e.ResolveDrops(*lua, 0, achievements);
    rewardRects.clear();
    claimed = t.GetBool("RewardClaimed", false);
}

// ---------------------------------------------------------------- input

void CorpReward::MouseMove(int x, int y)
{
    if (!open)
        return;
    claimButton.MouseMove(x, y, false);
    hoveredReward = -1;
    // With a reward picked by touch, only the claim button follows the pointer; the other rewards
    // and Continue lie under the dimmed screen.
    if (touchReward != -1)
        return;
    continueButton.MouseMove(x, y, false);
    for (size_t i = 0; i < rewardRects.size() && i < rewards.size(); ++i) {
        const Rect2D& r = rewardRects[i];
        // The borders do not count as inside, and a reward with no stock left cannot be hovered.
        // The rectangles appear only once Render has drawn the rewards, so nothing is hovered
        // during the CEO's line after a new setup.
        if (x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h && rewards[i].stock != 0)
            hoveredReward = static_cast<int>(i);
    }
}

void CorpReward::MouseButton(int action, int button)
{
    if (!open || openTimer.IsRunning())
        return;
    // Continue and Claim act on the release over the button that was pressed; the rewards and a
    // press beside the panel act on the press.
    const bool next = FeedMouseButton(continueButton, action, button);
    // Both buttons are fed before either result is used, so an early return for one cannot make
    // the other miss a press or release.
    const bool claim = FeedMouseButton(claimButton, action, button);
    if (next) {
        if (state == 0) {
            state = 1;
            PlaySound("/ui/general/button_confirm");
        } else {
            Close();
        }
        return;
    }
    if (button != MOUSE_LEFT)
        return;
    if (action == INPUT_RELEASED) {
        if (IsTouch() && touchReward != -1 && claim) {
            // ClaimReward reads the hovered reward, which MouseMove keeps at -1 while a touch pick
            // is active, so the pick is copied over first.
            hoveredReward = touchReward;
            ClaimReward();
        }
        return;
    }
    // Continue hangs below the panel, outside its rectangle. Without the hover test, pressing it
    // would count as a press beside the panel and close the window before the release.
    if (action != INPUT_PRESSED || continueButton.IsHovered())
        return;
    Point p = GetMousePosition();
    const bool inPanel = p.x > panelRect.x && p.x < panelRect.x + panelRect.w && p.y > panelRect.y &&
                         p.y < panelRect.y + panelRect.h;
    // The CEO's line cannot be dismissed this way, and while a reward is picked by touch an
    // outside press puts the reward back instead.
    if (!inPanel && state == 1 && touchReward == -1) {
        Close();
        return;
    }
    // Touch takes two presses: the first picks the reward under the finger, the next either lands
    // on the claim button or, outside the tooltip, drops the pick. A press inside the tooltip
    // changes nothing.
    if (IsTouch()) {
        if (touchReward == -1) {
            touchReward = hoveredReward;
        } else if (claimButton.IsHovered()) {
            // Claimed on the release.
        } else {
            const Rect2D& t = tooltipRect;
            if (!(p.x > t.x && p.x < t.x + t.w && p.y > t.y && p.y < t.y + t.h)) {
                touchReward = -1;
                ResetMousePosition();
            }
        }
        return;
    }
    if (state == 1)
        ClaimReward();
}

void CorpReward::GamepadInput(int action, int button)
{
    // Handled before the filter on action 1, because letting go of the button has to clear the
    // flag as well.
    if (button == 9)
        gamepadInfoHeld = action == 1;
    if (action != 1)
        return;
    // The selection stops at the ends and does not wrap: from 1, button 22 goes to 2 and then
    // stays there. The bounds 0 to 2 match the three rewards of SetupRewards.
    if (state == 1 && (button == 21 || button == 22))
        hoveredReward = std::clamp(hoveredReward + (button == 22 ? 1 : -1), 0, 2);
    if (button == 0) {
        if (state == 0) {
            state = 1;
            PlaySound("/ui/general/button_confirm");
        } else {
            ClaimReward();
        }
    } else if (button == 1 && state == 1) {
        Close();
    }
}

// ---------------------------------------------------------------- drawing

int CorpReward::GetPanelTop() const
{
    // The panel's top stands 285 above the screen's middle; on a short screen that puts the
    // title tab under the campaign's top bar, so there it comes down just far enough to clear it.
    const Rect2D bar = LayoutBox("top_bar").GetRect();
    const int barBottom = bar.h > 0 ? bar.y - 2 + bar.h : 0;
    // With a bar bottom of 60, a screen 1080 high gives max(255, 114) = 255, while one 600 high
    // gives max(15, 114) = 114. A bar without height counts as 0, which still keeps 54 free for
    // the tab and gap.
    int top = std::max(ScreenSizeY() / 2 - 285, barBottom + kTopBarGap + kTitleRise);
    // An achievement unlocked with the island (its notice stands in the screen's top right
    // corner) covered the window's top right end and the subheading in its title strip where the
    // panel reaches under the notice (the narrower screens): there the window starts under it.
    const Rect2D notice = AchievementTracker::PopupRectFor(0);
    const int imageW = corpImage ? corpImage->GetWidth() : 560;
    if (ScreenSizeX() / 2 + imageW / 2 + kTopBarGap > notice.x)
        top = std::max(top, notice.y + notice.h + kTopBarGap + kTitleRise);
    return top;
}

void CorpReward::Render()
{
    // The release or second touch that would end these states may not come once the player has
    // switched to another input device, so they are dropped here.
    if (!IsGamepad())
        gamepadInfoHeld = false;
    if (!IsTouch())
        touchReward = -1;
    openTimer.Update();
    // Clearing the reverse flag makes this end of the closing run once; a stopped timer that still
    // counted as reversed would close the window on every frame.
    if (openTimer.reverse && !openTimer.IsRunning()) {
        openTimer.reverse = false;
        FocusWindow::Close();
        return;
    }
    const float alpha = GetAlpha();
    const bool large = GetSetting("large_font", 0) == 1;
    const int dialogue = large ? 100 : 85;
    const int imageW = corpImage ? corpImage->GetWidth() : 560;
    const int imageH = corpImage ? corpImage->GetHeight() : 160;
    // Without a corporation image the fallback size gives a panel 560 wide and 160 + 75 + 85 = 320
    // high, or 335 with the large font.
    panelRect = Rect2D(ScreenSizeX() / 2 - imageW / 2, GetPanelTop(), imageW, imageH + 75 + dialogue);
    const Rect2D& p = panelRect;
    DrawRectOutline(p.x, p.y, p.w, p.h, 2, COLOR_BLUE_LIGHT, GL_Color(13, 15, 23, alpha));
    if (corpImage)
        corpImage->Render(p.x, p.y, false, GL_Color(255, 255, 255, alpha));
    DrawRectOutline(p.x, p.y, imageW, imageH, 2, COLOR_BLUE_LIGHT);
    DrawUiWindow(0, 0, 0, p, GetText("Reward_Title"), openTimer.IsRunning() ? "" : GetText("Reward_Subheading"));
    const int boxY = p.y + imageH;
    if (state == 0) {
        DrawRectOutline(p.x, boxY, p.w, p.h - imageH, 2, COLOR_BLUE_LIGHT);
        // The portrait stands in its frame at the box's left, centred in its height; the line
        // fills the room right of it.
        const int boxH = p.h - imageH;
        const Rect2D face(p.x + kPortraitMargin, boxY + (boxH - kPortraitSize) / 2, kPortraitSize, kPortraitSize);
        ImageData* portrait = ResourceControl::GetImage("portraits/" + corporation.ceo_image + ".png");
        portrait->RenderScaled(face.x, face.y, 2.0f, GL_Color(255, 255, 255, alpha), false);
        DrawRectOutline(face.x, face.y, face.w, face.h, 2, COLOR_BLUE_LIGHT);
        const int textX = face.x + face.w + kPortraitMargin;
        // At a width of 560 the text starts 15 + 122 + 15 = 152 from the panel's left, which
        // leaves 560 - 15 - 152 = 393 for it.
        const int textW = std::min(imageW - 100, p.x + p.w - kPortraitMargin - textX);
        const std::string line = GetText(ceoLine);
        int font = FontControl::GetFontStyle(GetTextLanguage(), "CeoBriefing");
        // Goes down by at most three styles until the line is no taller than 85; after that it is
        // drawn whatever its height.
        for (int step = 0; step < 3 && GetTextSizeForStyle(font, textW, line).y > 85; ++step)
            --font;
        const int textH = static_cast<int>(GetTextSizeForStyle(font, textW, line).y);
        DrawTextWrapped(font, static_cast<float>(textX), static_cast<float>(boxY + (large ? 10 : 0) + (boxH - textH) / 2),
                        textW, line, COLOR_WHITE);
        continueButton.SetText("Button_Continue");
    } else if (!openTimer.IsRunning()) {
        DrawRectOutline(p.x, boxY, p.w, 159, 2, COLOR_BLUE_LIGHT);
        // Rebuilt on each frame so that the hit areas follow the panel when the screen size or a
        // notice moves it.
        rewardRects.clear();
        // Covers a change to the gamepad after opening, when the pointer had left no reward
        // hovered.
        if (IsGamepad() && hoveredReward == -1)
            hoveredReward = 2;
        for (size_t i = 0; i < rewards.size(); ++i) {
            const bool lit = static_cast<int>(i) == hoveredReward;
            rewardRects.push_back(rewards[i].DrawBox(*lua, p.x + 100 + 180 * static_cast<int>(i), boxY + 30, lit ? COLOR_GOLD : COLOR_BLUE_LIGHT));
        }
        continueButton.SetText("Button_Wait");
        if (IsGamepad()) {
            GamepadHintList hints{GamepadHint(0, GetText("Gamepad_Select_Reward")), GamepadHint(9, GetText("Gamepad_Info")),
                                  GamepadHint(1, GetText("Gamepad_Pick_Later"))};
            // The row is centred under the panel, where the "Pick later" button hangs at the
            // panel's right foot: a row that would reach the button moves left beside it, and one
            // too wide even for that (long translations, large text) goes below the button.
            const Rect2D button = continueButton.GetRect();
            const int rowW = GetGamepadHintsWidth(hints, FONT_TITLE);
            // With a panel 560 wide and a button 160 wide, room is 390. A row of 200 ends at 380
            // and stays centred, one of 300 would end at 430 and is centred at 240 instead, and
            // one of 400 goes below the button.
            const int room = p.w - button.w - kHintGap;
            int centre = p.x + p.w / 2;
            int rowY = p.y + p.h + 20;
            if (centre + rowW / 2 > p.x + room) {
                if (rowW <= room)
                    centre = p.x + room - rowW / 2;
                else
                    rowY = p.y + p.h - 1 + button.h + kHintGap;
            }
            DrawGamepadHints(true, FONT_TITLE, hints, centre, rowY);
        }
    }
    Rect2D cont = continueButton.GetRect();
    // One pixel up from the panel's foot, so the button overlaps the border and looks attached to
    // it.
    continueButton.SetPosition(p.x + p.w - cont.w, p.y + p.h - 1);
    continueButton.Render();
    // Each step's places are logged once they stand (the rewards once the opening has ended).
    if (loggedState != state && (state == 0 || !rewardRects.empty())) {
        loggedState = state;
        Log("Reward window: step %d, Continue at %d %d\n", state, p.x + p.w - cont.w / 2, p.y + p.h - 1 + cont.h / 2);
        for (size_t i = 0; state == 1 && i < rewardRects.size(); ++i)
            Log("Reward window: reward %d at %d %d\n", static_cast<int>(i), rewardRects[i].x + rewardRects[i].w / 2,
                rewardRects[i].y + rewardRects[i].h / 2);
    }

    // A mouse shows the tooltip on hover, a gamepad only while the info button is held, since
    // there a reward is selected nearly all the time.
    if (touchReward == -1) {
        if (hoveredReward >= 0 && hoveredReward < static_cast<int>(rewardRects.size()) &&
            (!IsGamepad() || gamepadInfoHeld)) {
            const Rect2D& r = rewardRects[static_cast<size_t>(hoveredReward)];
            const Effect& e = rewards[static_cast<size_t>(hoveredReward)];
            Rect2D size = e.GetTooltipRect();
            tooltipRect = e.GetTooltip(r.x + r.w + 10, r.y, size.w, size.h);
        }
    } else if (touchReward < static_cast<int>(rewardRects.size())) {
        // The order matters: the dimming covers everything drawn so far, then the picked reward is
        // drawn again on top with its claim button and tooltip. MouseButton uses the stored
        // tooltip rectangle to tell whether the next press drops the pick.
        DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.8f));
        const Rect2D& r = rewardRects[static_cast<size_t>(touchReward)];
        const Effect& e = rewards[static_cast<size_t>(touchReward)];
        e.DrawBox(*lua, r.x, r.y, COLOR_GOLD);
        claimButton.SetTextAndRect("Gamepad_Select", Rect2D(r.x, r.y + r.h + 10, r.w, 50));
        claimButton.Render();
        Rect2D size = e.GetTooltipRect();
        tooltipRect = e.GetTooltip(r.x + r.w + 10, r.y, size.w, size.h);
    }
}
