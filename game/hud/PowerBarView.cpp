/*
 * Draws the power grid as a labelled row of cells with a defence percentage beside it, and plays
 * the short effects that follow its changes. Step advances the timers and registers the view with
 * the grid, Report starts flashes and messages from what the grid sends back, and Render turns the
 * grid's numbers and the running timers into a picture. Render also leaves behind the anchor and
 * the two hit rectangles, which MouseMove, GetTooltip and the overflow messages read, so these
 * work from the layout last drawn.
 */
#include "game/hud/PowerBarView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/script/LuaCall.h"
#include "engine/script/SaveBounds.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/board/PowerBar.h"
#include "game/hud/TipWindow.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"

namespace {

const GL_Color kPipFill = COLOR_BLUE_DARK.WithAlpha(0.95f);
const GL_Color kPowerOrange(242, 140, 78, 1.0f);
const GL_Color kLostRed(255, 50, 50, 1.0f);
const GL_Color kResistGreen(64, 255, 64, 1.0f);

void Track(int value, const std::string& name)
{
    if (Profile* profile = GetProfile(""))
        profile->UpdateTracker(value, 0, name);
}

// Second lines count only when they say something in this language.
bool HasSecondLine(const std::string& textId)
{
    // A text of nothing but whitespace trims to empty: the first erase then removes it whole, and
    // the second starts at npos + 1, which is 0. A text equal to its own id in brackets counts as
    // absent too, and language 8 is always given one line.
    std::string text = GetText(textId);
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    return !trimmed.empty() && text != "[" + textId + "]" && currentLanguage != 8;
}

int TextWidth(int font, const std::string& text) { return static_cast<int>(GetTextSizeForStyle(font, 1000, text).x); }

// Centres a label on cx, as two lines at y + 1 and y + 16 or one at y + 8. The lift moves the two
// lines apart, one up and one down, and has no effect on a single line.
void DrawLabel(int cx, int y, const std::string& first, const std::string& second, bool two, int lift,
               const GL_Color& colour)
{
    if (two) {
        DrawTextCentered(FONT_BOLD, cx, y + 1 - lift, GetText(first), colour);
        DrawTextCentered(FONT_BOLD, cx, y + 16 + lift, GetText(second), colour);
    } else {
        DrawTextCentered(FONT_BOLD, cx, y + 8, GetText(first), colour);
    }
}

}  // namespace

void PowerBarView::Render(int focus)
{
    // Leaves before PushMatrix, so the push and pop stay paired.
    if (!grid)
        return;
    PowerBar& g = *grid;
    PushMatrix();
    bool gamepad = GetInputMode() == INPUT_GAMEPAD;
    // A gamepad in battle gets its own layout: a shifted anchor, a box with a fixed base width,
    // cells 22 apart instead of 20 and a wider gap before the defence label.
    bool battlePad = gamepad && !onMap;
    // Drawn every frame: the names are built once.
    static const std::string kMapBar("morale_bar");
    static const std::string kCombatBar("combat_morale_bar");
    // A reference, so the gamepad shift below is kept in the look and carries over to the tips and
    // alerts placed from it.
    Point& anchor = look.anchor;
    anchor = LuaGetImageLoc(*lua, onMap ? kMapBar : kCombatBar);
    if (battlePad)
        anchor = anchor + Point(-47, 45);
    int lang = currentLanguage;
    // As every bar: never more cells than kMostBarCells, whatever the maximum.
    const int cells = std::clamp(g.GetMax(), 0, savebounds::kMostBarCells);
    int lift = IsTallScriptLanguage(lang) ? 1 : 0;

    bool powerTwo = HasSecondLine("Top_PowerGrid_2");
    bool defenseTwo = HasSecondLine("Top_GridDefense_2");
    int powerWidth = TextWidth(12, GetText("Top_PowerGrid_1"));
    if (powerTwo)
        powerWidth = std::max(powerWidth, TextWidth(12, GetText("Top_PowerGrid_2")));
    int defenseWidth = TextWidth(12, GetText("Top_GridDefense_1"));
    if (defenseTwo)
        defenseWidth = std::max(defenseWidth, TextWidth(12, GetText("Top_GridDefense_2")));
    // Room for labels wider than the layout's 55 and 66. With a power label 75 wide the extra is
    // 20: on the map x moves 10 left and the label centre 10 right of that, so the label stays
    // centred at anchor.x + 40 while the cells start 10 further right.
    int powerExtra = std::max(0, powerWidth - 55);
    int defenseExtra = onMap ? 0 : std::max(0, defenseWidth - 66);

    int x = anchor.x;
    int y = anchor.y;
    if (onMap) {
        x = anchor.x - powerExtra / 2;
    } else {
        int barWidth = battlePad ? 440 : (cells + 12) * 20;
        Rect2D box(x, anchor.y - 5, defenseExtra / 2 + barWidth + powerExtra, 40);
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, kHudFrameColor, COLOR_BLUE_DARK);
        rects = {box};
    }

    bool powerLit = hoverPower || focus == 2;
    bool defenseLit = hoverDefense || focus == 3;
    DrawLabel(x + 40 + powerExtra / 2, y, "Top_PowerGrid_1", "Top_PowerGrid_2", powerTwo, lift,
              powerLit ? COLOR_YELLOW : COLOR_WHITE);

    int px = x + powerExtra + 75;
    powerRect = Rect2D(px, y, 20 * cells + 30, 30);
    static const ImageRef kPowerLit("combat/icons/icon_power_yellow.png");
    static const ImageRef kPower("combat/icons/icon_power.png");
    ImageData* icon = (powerLit ? kPowerLit : kPower).Get();
    icon->Render(px, y + 15 - icon->GetHeight() / 2, false, COLOR_WHITE);

    int pitch = battlePad ? 22 : 20;
    // A positive sum is power lost and a negative one power gained; opposite changes that are
    // still listed cancel out.
    int sum = 0;
    for (int c : g.changes)
        sum += c;
    for (int i = 0; i < cells; ++i) {
        int cx = px + 35 + pitch * i + 2;
        GL_Color outline = powerLit ? COLOR_YELLOW : (i == g.value - 1 ? COLOR_WHITE : kHudFrameColor);
        DrawRectOutline(cx, y, 16, 30, 1, outline, kPipFill);
        GL_Color inner;
        bool fill = false;
        bool frame = false;
        // The first matching case wins: lost, pending, resisted, then plain. With value 4 and sum
        // 2, cells 4 and 5, just past the remaining power, fade in red. With value 5 and pending
        // 2, cells 3 and 4 pulse, even while a resist flash covers them.
        if (sum > 0 && i >= g.value && i < g.value + sum && g.HasFades()) {
            inner = kLostRed.WithAlpha(g.GetFadeAlpha(i));
            fill = frame = true;
        } else if (i < g.value && g.pending > 0 && i >= g.value - g.pending) {
            float t = g_PulseTracker.GetProgress();
            // The opacity rises from 0.2 to 0.8 at half the pulse and falls back; at t = 0.25 it
            // is 0.5.
            inner = kPowerOrange.WithAlpha(0.2f + 0.6f * (0.5f - std::fabs(t - 0.5f)) / 0.5f);
            fill = true;
        } else if (i < g.value && look.resistFlash.IsRunning() && i >= g.value - look.resistedShown) {
            inner = kResistGreen;
            fill = frame = true;
        } else if (i < g.value) {
            inner = kPowerOrange;
            fill = true;
        }
        if (fill)
            DrawRectInt(cx + 2, y + 2, 12, 26, inner);
        if (frame)
            DrawRectOutline(cx - 1, y - 1, 18, 32, 2, inner);
        // Gained cells already count in the value, so they are the last ones below it: value 4 and
        // sum -2 flash cells 2 and 3. The white square grows from the cell's centre as it fades,
        // 18 by 33.75 at half opacity midway.
        if (look.gainFlash.IsRunning() && sum < 0 && i >= g.value + sum && i < g.value && g.HasFades()) {
            float p = look.gainFlash.GetProgress();
            float w = 36.0f * p;
            float h = 67.5f * p;
            DrawRect(static_cast<float>(cx) + 8.0f - w / 2.0f, static_cast<float>(y) + 15.0f - h / 2.0f, w, h,
                     COLOR_WHITE.WithAlpha(1.0f - p));
        }
    }

    int dx = px + 35 + pitch * cells + 10 + (battlePad ? 30 : 0);
    defenseRect = Rect2D(dx, y - 2, 120, 32);
    int cx = dx + 32 + defenseExtra / 2 + (onMap ? 8 : 0);
    // A showing alert lends its colour to the defence label and number, ahead of the hover
    // highlight.
    GL_Color defenseColour = look.alert.IsShowing() ? look.alert.colour : (defenseLit ? COLOR_YELLOW : COLOR_WHITE);
    DrawLabel(cx, y, "Top_GridDefense_1", "Top_GridDefense_2", defenseTwo, lift, defenseColour);
    DrawTextCentered(FONT_FIXED_LARGE, cx + 65 + (battlePad ? 5 : 0), y + 7, std::to_string(g.GetDefense()) + "%", defenseColour);

    // The battle asks for the alert and the tip itself, at its own place above its later boxes; a
    // second call here drew the alert twice a frame, at double strength through its fades (and the
    // tip twice). The campaign's top bar has no such call and keeps them here.
    if (onMap)
        GetTooltip(focus);
    // Runs on each draw while the defence is at least 30, not once on reaching it.
    if (g.GetDefense() >= 30)
        Track(1, "Random_3");
    PopMatrix();
}

void PowerBarView::GetTooltip(int focus)
{
    if (!grid)
        return;
    PowerBar& g = *grid;
    // Comes before the hover test, so the alert shows with no area marked.
    look.alert.Draw();
    bool powerTip = hoverPower || focus == 2;
    bool defenseTip = hoverDefense || focus == 3;
    if (!powerTip && !defenseTip)
        return;
    static const std::string kMapText("morale_text");
    static const std::string kCombatText("morale_combat_text");
    Point tip = onMap ? LuaGetImageLoc(*lua, kMapText) + look.anchor + Point(0, 11)
                      : LuaGetImageLoc(*lua, kCombatText) + look.anchor;
    // Defence goes first and returns, so one tip at most is drawn. It takes its x from the defence
    // area and only its height from the script's location.
    if (defenseTip) {
        std::string text = GetText("TipText_GridDefense") + " \n\n" +
                           GetText("Stats_Base_Defense", std::to_string(g.baseDefense)) + "\n" +
                           GetText("Stats_Overpower_Bonus", std::to_string(g.overflow),
                                   std::to_string(PowerBar::OverflowStep(g.overflow))) +
                           "\n" + GetText("Stats_Pilot_Bonus", std::to_string(g.pilotBonus));
        DrawTooltip(0, defenseRect.x, tip.y, text, GetText("TipTitle_GridDefense"), COLOR_WHITE);
        return;
    }
    DrawTooltip(0, tip.x, tip.y, GetText("TipText_PowerGrid"), GetText("TipTitle_PowerGrid"), COLOR_WHITE);
}

void PowerBarView::MouseMove(int x, int y)
{
    if (GetInputMode() == INPUT_GAMEPAD)
        return;
    // The edges are excluded, so the empty starting rectangles contain no point and nothing is
    // hovered before the first draw.
    auto inside = [x, y](const Rect2D& r) { return x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h; };
    bool power = inside(powerRect);
    bool defense = inside(defenseRect);
    // Compares with the old flags before they are overwritten, so the sound plays on entering an
    // area and not while moving within it.
    if ((power && !hoverPower) || (defense && !hoverDefense))
        PlaySound("/ui/general/highlight_button");
    hoverPower = power;
    hoverDefense = defense;
}

// Unregisters only if the grid still reports to this view, since another view may have taken over
// by stepping it. The grid is read here, so it must outlive the view or the pointer be cleared
// first.
PowerBarView::~PowerBarView()
{
    if (grid && grid->GetShownBy() == this)
        grid->SetShownBy(nullptr);
}

// The timers run even without a grid, so effects already started still end. Each count is cleared
// once its flash stops, so the next flash starts from zero.
void PowerBarView::Step()
{
    look.alert.Update();
    look.gainFlash.Update();
    if (!look.gainFlash.IsRunning())
        look.gainedShown = 0;
    look.resistFlash.Update();
    if (!look.resistFlash.IsRunning())
        look.resistedShown = 0;
    if (!grid)
        return;
    // Registered anew on each step, so when several views share a grid the last one stepped
    // receives its reports.
    grid->SetShownBy(this);
    grid->UpdateFades();
}

// A new event restarts its flash from the beginning but adds to the count: a hit resisting 1 and
// another resisting 2 before the flash ends mark 3 cells.
void PowerBarView::Report(const FeedbackEvent& e)
{
    switch (e.kind) {
    case FeedbackKind::PowerGained:
        look.gainFlash.Start(0.0f);
        look.gainedShown += e.value;
        break;
    case FeedbackKind::GridResisted:
        look.resistFlash.Start(0.0f);
        look.resistedShown += e.value;
        break;
    case FeedbackKind::PowerOverflowed: Overflowed(e); break;
    default: break;
    }
}

void PowerBarView::Overflowed(const FeedbackEvent& e)
{
    // Full overpower says so each time a gain reaches or passes it; below it the first surplus
    // teaches the overpower, later ones only flash the alert.
    const Point& at = look.anchor;
    // Messages follow the bar sideways only; their heights are fixed at 105 for tutorials and 85
    // for alerts.
    if (e.id >= MAX_OVERFLOW) {
        ShowTutorial("Tutorial_FullOverpower", Point(at.x + 320, 105), false);
        look.alert.Show(false, "Alert_FullOverflow", Point(at.x + 320, 85));
    }
    if (e.id < MAX_OVERFLOW) {
        Profile* profile = GetProfile("");
        // Without a profile nothing can count as seen, so the tutorial is chosen over the alert.
        if (profile && profile->IsTutorialSeen("Tutorial_Overpower"))
            look.alert.Show(false, "Alert_Overflow", Point(at.x + 350, 85));
        else
            ShowTutorial("Tutorial_Overpower", Point(at.x + 320, 105), false);
    }
}
