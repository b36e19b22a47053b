#include "game/hud/ObjectiveList.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Settings.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TranslatedText.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/TextLayout.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"

namespace {
const GL_Color kComplete(100, 221, 78, 1.0f);
const GL_Color kFailed(156, 76, 76, 1.0f);
const GL_Color kLost(255, 50, 50, 1.0f);

// A looked-up text equal to its id in square brackets counts as empty.
std::string TextOrEmpty(const std::string& id)
{
    std::string text = GetText(id);
    return text == "[" + id + "]" ? "" : text;
}

void Triangle(float cx, float cy, bool up)
{
    GL_Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (up)
        DrawTriangle(cx - 7, cy + 3.5f, cx + 7, cy + 3.5f, cx, cy - 3.5f, white);
    else
        DrawTriangle(cx - 7, cy - 3.5f, cx + 7, cy - 3.5f, cx, cy + 3.5f, white);
}

}  // namespace

// The box is its radio window's owner: no units of its own, the box at the layout point
// "voice_portrait" at the usual width (the holder's defaults).
ObjectiveList::ObjectiveList(ActiveLua& env) : PawnHolder(env), lua(&env) { radio.owner = this; }

std::string ObjectiveList::EntryText(const ObjectiveEntry& e)
{
    std::string text = e.text;
    if (IsText(e.text))
        text = GetText(e.text, e.param1.empty() ? "" : GetText(e.param1), e.param2.empty() ? "" : GetText(e.param2));
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string ObjectiveList::TurnsText(int turns) { return turns >= 100 ? "99+" : std::to_string(turns); }

std::vector<Rect2D> ObjectiveList::ShownRects() const
{
    std::vector<Rect2D> shown = rectangles;
    for (const Rect2D& r : {titleTab, collapseRect})
        if (r.w > 0 && r.h > 0)
            shown.push_back(r);
    return shown;
}

void ObjectiveList::Render()
{
    rectangles.clear();
    titleTab = collapseRect = Rect2D(-1, -1, 0, 0);
    bool gamepad = GetInputMode() == INPUT_GAMEPAD;
    int language = GetTextLanguage();
    int entryFont = GetHudFontStyle("BattleObjective");
    turnBox = turnLayout.GetRect();
    turnBox.y -= 4;
    if (GetSetting("large_font", 0) == 1) {
        turnBox.x -= 20;
        turnBox.w += 20;
    }
    if (gamepad)
        turnBox.h += 12;
    int timerOffset = 0;
    bool timer = GetSetting("timer_ui", 0) == 1 && !timerHidden;
    if (timer) {
        timerOffset = DrawTimerBox(language);
        turnBox.y += timerOffset;
    }
    // A hidden counter (a battle without a turn limit, such as the editor's test battle) leaves
    // the turn box out rather than showing an empty frame all battle.
    if (turnsLeft != -1) {
        DrawRectOutlineEx(turnBox, 2, turnBoxHovered ? COLOR_GOLD : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        rectangles.push_back(turnBox);
    }
    if (timer)
        rectangles.push_back(timerBox);

    if (turnsLeft != -1)
        DrawTurnsLeft(gamepad, language);

    if (entries.empty()) {
        rectangles.push_back(box);
        return;
    }
    if (collapsed) {
        DrawExpandButton(timerOffset);
        return;
    }
    int wrap = turnBox.w - 100;
    int sum = 0;
    int column = 0;
    TextStyle bracketed;
    bracketed.bracket = true;
    std::vector<TextSize> sizes;
    for (const ObjectiveEntry& e : entries) {
        TextSize size = GetTextSizeForStyle(entryFont, wrap, EntryText(e), bracketed);
        sizes.push_back(size);
        sum += static_cast<int>(size.y) + 15;
        int iconW = GetRewardIcon(e.category, true, false)->GetWidth();
        column = std::max(column, (iconW * e.count + 10) / 2 + turnBox.w / 2);
    }
    box = Rect2D(turnBox.x, infoBox.GetPosition().y - 4 + timerOffset + (gamepad ? 6 : 0), turnBox.w,
                 10 + sum + 37 - (IsNarrowLayout() ? 37 : 0));
    int columnX = box.x + column;
    DrawRectOutlineEx(box, 2, boxHovered ? COLOR_LIT_FRAME : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    rectangles.push_back(box);
    const char* titleId = finalLook || finalLookSecond ? "Objective_Title_Final"
                          : entries.size() == 1       ? "Objective_Title_One"
                                                      : "Objective_Title";
    std::string title = GetText(titleId);
    collapseButton.SetText(title + "     ");
    if (!IsNarrowLayout())
        DrawTitleTab(title, language);
    // The first line hangs from the title placement, not from the box (whose top already holds
    // the timer offset): the offset counts once.
    int y = titleLabel.GetData().pos.y + 30 + timerOffset + (gamepad ? 6 : 0) - (IsNarrowLayout() ? 25 : 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const ObjectiveEntry& e = entries[i];
        GL_Color colour = e.state == 2 ? kComplete : e.state == 1 ? kFailed : COLOR_WHITE;
        std::string text = EntryText(e);
        // Complete and failed entries are struck through in their own colour.
        TextStyle style = bracketed;
        style.centred = true;
        style.strike = e.state != 0;
        style.markColour = colour;
        DrawTextWrapped(entryFont, static_cast<float>(columnX - 4), static_cast<float>(y), wrap, text, colour, style);
        ImageData* icon = GetRewardIcon(e.category, e.state == 2, false);
        int ix = columnX - static_cast<int>(sizes[i].x) / 2 - icon->GetWidth() * e.count - 10;
        for (int k = 0; k < e.count; ++k) {
            bool red = e.state == 1 || k < e.lost;
            icon->Render(ix + 20 * k, y + static_cast<int>(sizes[i].y) / 2 - icon->GetHeight() / 2 - 2, false,
                         red ? kLost : COLOR_WHITE);
        }
        y += static_cast<int>(sizes[i].y) + 15;
    }
    if (!gamepad)
        DrawCollapseButton(title, titleId, language);
}

// The run timer's box over the turn box; the room it takes above the rest.
int ObjectiveList::DrawTimerBox(int language)
{
    timerBox = Rect2D(turnBox.x, turnBox.y, turnBox.w, 30);
    DrawRectOutlineEx(timerBox, 2, timerBoxHovered ? COLOR_GOLD : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    int font = GetHudFontStyle("TooltipTitle") - 2;
    std::string label = GetText("Stats_ScoreTimer");
    Profile* profile = HasCurrentProfile() ? GetProfile("") : nullptr;
    std::string time = FormatTimeString(profile ? profile->timer : 0.0f, true);
    // Right to left, the label stands to the right of the time; an English fallback label
    // still reads left to right.
    if (language == 17 && IsTranslatedText("Stats_ScoreTimer"))
        std::swap(label, time);
    int lw = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, label).x);
    int tw = static_cast<int>(GetTextSizeForStyle(font, kNoWrap, time).x);
    int sx = timerBox.x + (timerBox.w - lw - tw - 10) / 2;
    DrawText(font, sx, timerBox.y + 6, label, COLOR_WHITE);
    DrawText(font, sx + lw + 10, timerBox.y + 6, time, COLOR_WHITE);
    return timerBox.h + 10;
}

// The turns left until the enemy retreats, as one sentence around the number.
void ObjectiveList::DrawTurnsLeft(bool gamepad, int language)
{
    int textFont = GetHudFontStyle("TooltipText");
    std::string first = TextOrEmpty("Objective_EnemyRetreat");
    std::string last = TextOrEmpty(turnsLeft == 1 ? "Objective_EnemyRetreat3" : "Objective_EnemyRetreat2");
    if (language == 8)
        last.clear();
    // An Arabic sentence runs from the right, so its first half is drawn last; halves that
    // fell back to English keep the English order.
    if (language == 17 && IsTranslatedText("Objective_EnemyRetreat"))
        std::swap(first, last);
    std::string number = TurnsText(turnsLeft);
    int a = static_cast<int>(GetTextSizeForStyle(textFont, 1000, first).x);
    int n = static_cast<int>(GetTextSizeForStyle(FONT_FIXED_TITLE, 1000, number).x);
    int b = static_cast<int>(GetTextSizeForStyle(textFont, 1000, last).x);
    int cx = turnBox.x + turnBox.w / 2;
    int y = turnBox.y + 22 + (gamepad ? 5 : 0) - 8;
    int start = cx - (a + n + b + 25) / 2 + 5;
    DrawText(textFont, start, y, first, COLOR_WHITE);
    DrawText(FONT_FIXED_TITLE, start + a + 10, y - 5, number, COLOR_WHITE);
    DrawText(textFont, start + a + 15 + n, y, last, COLOR_WHITE);
}

// The collapsed list: only the button that opens it.
void ObjectiveList::DrawExpandButton(int timerOffset)
{
    Point loc = LuaGetImageLoc(*lua, "button_objectives");
    expandButton.hitRect = Rect2D(turnBox.x, loc.y + timerOffset, turnBox.w, 35);
    expandButton.SetFont(FONT_BOLD);
    expandButton.SetText("Button_Button_Objectives");
    expandButton.Render();
    Rect2D r = expandButton.hitRect;
    Triangle(static_cast<float>(r.x + r.w - 22), static_cast<float>(r.y + r.h / 2), false);
    rectangles.push_back(r);
}

void ObjectiveList::DrawTitleTab(const std::string& title, int language)
{
    TextSize ts = GetTextSizeForStyle(FONT_BOLD, kNoWrap, title);
    int tw = static_cast<int>(ts.x), th = static_cast<int>(ts.y) + 2;
    int tx = box.x + (box.w - tw) / 2;
    titleTab = Rect2D(tx - th, box.y - th / 2, tw + 2 * th, th);
    GL_Color tab(73 / 255.0f, 92 / 255.0f, 121 / 255.0f, 1.0f);
    // The tab stands on the box's top edge by design, half over it.
    ScopedDrawAttached onBox;
    DrawRect(tx, box.y - th / 2, tw, th, COLOR_BLUE_LIGHT);
    DrawTriangle(static_cast<float>(tx), static_cast<float>(box.y - th / 2), static_cast<float>(tx - th),
                 static_cast<float>(box.y - th / 2), static_cast<float>(tx), static_cast<float>(box.y + th / 2), tab);
    DrawTriangle(static_cast<float>(tx + tw), static_cast<float>(box.y - th / 2),
                 static_cast<float>(tx + tw + th), static_cast<float>(box.y - th / 2),
                 static_cast<float>(tx + tw), static_cast<float>(box.y + th / 2), tab);
    // Thai marks over the letters reach above the line's top: the title stands lower to keep
    // them on the tab.
    DrawTextOutlinedCentered(FONT_BOLD, box.x + box.w / 2,
                             box.y - th / 2 - (language == 17 ? 3 : 0) + (language == 15 ? 4 : 0), title, COLOR_WHITE,
                             COLOR_BLUE_DARK);
}

void ObjectiveList::DrawCollapseButton(const std::string& title, const char* titleId, int language)
{
    Rect2D c = collapseButton.GetRect();
    collapseButton.SetPosition(box.x + box.w - c.w, box.y + box.h - 1);
    collapseButton.SetSelected(boxHovered);
    // The same marks would stand above the low button's top edge.
    collapseButton.SetTextOffset(0, language == 15 ? 3 : 0);
    collapseButton.Render();
    Rect2D r = collapseButton.GetRect();
    collapseRect = r;
    // The label is the title and the room after it, centred on the button as a whole: the
    // arrow stands in that room, past the title's end, not on the button's centre (which is
    // inside the title's word). A right-to-left title ends at its left: its room, and the
    // arrow, are left of it (an English fallback title still reads left to right).
    const int size = collapseButton.textSize;
    const float labelW = GetTextSizeForStyle(size, kNoWrap, title + "     ").x;
    const float titleW = GetTextSizeForStyle(size, kNoWrap, title).x;
    const float labelLeft = static_cast<float>(GetLabelAnchor(size, r, Point(0, 0)).x) - labelW / 2.0f;
    const float gap = std::max(12.0f, (labelW - titleW) / 2.0f);
    float arrowX;
    if (language == 17 && IsTranslatedText(titleId))
        arrowX = std::max(labelLeft + labelW - titleW - gap, static_cast<float>(r.x + 9));
    else
        arrowX = std::min(labelLeft + titleW + gap, static_cast<float>(r.x + r.w - 9));
    Triangle(arrowX, static_cast<float>(r.y + r.h / 2), true);
}

void ObjectiveList::MouseMove(int x, int y)
{
    if (GetInputMode() == INPUT_GAMEPAD)
        x = y = -1;
    collapseButton.SetEnabled(true);
    if (collapsed) {
        expandButton.MouseMove(x, y, true);
        boxHovered = false;
    } else {
        collapseButton.MouseMove(x, y, true);
        // With no entries nothing is drawn in the box's last rectangle: it takes no hover (and so
        // no click) there.
        boxHovered = !entries.empty() && (collapseButton.IsHovered() || box.Contains(x, y));
    }
    turnBoxHovered = turnsLeft != -1 && turnBox.Contains(x, y);
    timerBoxHovered = timerBox.Contains(x, y) && GetSetting("timer_ui", 0) == 1 && !timerHidden;
    int part = timerBoxHovered ? 3 : turnBoxHovered ? 2 : boxHovered ? 1 : -1;
    if (part != lastHover && part != -1)
        PlaySound("/ui/general/highlight_button");
    lastHover = part;
}

bool ObjectiveList::MouseButton(int button, int action)
{
    // The box folds and unfolds on the release over what was pressed (the expand button, or the open
    // box with its collapse button), so a press dragged off does nothing; the press is the box's.
    const bool leftPress = button == MOUSE_LEFT && action == INPUT_PRESSED;
    const bool leftRelease = button == MOUSE_LEFT && action == INPUT_RELEASED;
    const bool boxWasPressed = boxPressed;
    if (leftPress || leftRelease)
        boxPressed = leftPress && !collapsed && boxHovered;
    bool used = false;
    if (collapsed) {
        const bool over = expandButton.IsHovered() && !entries.empty();
        if (FeedMouseButton(expandButton, action, button) && !entries.empty()) {
            collapsed = false;
            if (!briefing.empty()) {
                // The briefing opens to the left of its point, so the point is beside the box (at the
                // screen's right), not at the left edge, where the window would open off the screen.
                const Rect2D r = expandButton.hitRect;
                radio.ShowObjectiveBriefing(briefing, r.x - 20, r.y + r.h + 30);
            }
            PlaySound("/ui/battle/bonus_objective_down");
            used = true;
        } else if (leftPress && over) {
            return true;
        }
    } else if (leftPress && boxHovered) {
        return true;
    } else if (leftRelease && boxWasPressed && boxHovered) {
        collapsed = true;
        // A briefing stays until its window is reset, and nothing else in the battle resets this
        // one: without this the briefing, once opened, would cover the board until the battle ends.
        radio.Reset();
        PlaySound("/ui/battle/bonus_objective_up");
        used = true;
    }
    if (used)
        ResetMousePosition();
    return used;
}

void ObjectiveList::DrawTooltips()
{
    std::string suffix = finalLook ? "_Final" : "";
    if (turnBoxHovered) {
        std::string title = GetText("TipTitle_BattleVictory" + suffix);
        std::string text = turnsLeft == 1 ? GetText("TipText_BattleVictory_One" + suffix)
                                          : GetText("TipText_BattleVictory" + suffix, std::to_string(turnsLeft));
        DrawTooltipBesideRect(turnBox, false, text, title);
    }
    if (timerBoxHovered)
        DrawTooltipByKeyBesideRect(timerBox, false, "TimerBattle");
}
