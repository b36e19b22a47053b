#include "game/hud/PawnList.h"

#include <algorithm>
#include <cmath>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/hud/SharedDrawing.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"

namespace {
const GL_Color kListFill(24, 28, 41, 1.0f);
const GL_Color kRowFill(35 * 0.85f, 42 * 0.85f, 59 * 0.85f, 1.0f);
const GL_Color kInactive(24, 28, 41, 1.0f);
const GL_Color kSelectedActive(75, 78, 60, 1.0f);
const GL_Color kSelected(255, 250, 103, 1.0f);
const GL_Color kPointed(217, 199, 136, 1.0f);
const GL_Color kGreen(0, 255, 0, 1.0f);

bool IsMechOwner(const std::vector<Pawn*>& list, int ownerId)
{
    for (Pawn* p : list)
        if (p->IsMech() && p->GetId() == ownerId)
            return true;
    return false;
}

bool LowHealth(Pawn* u) { return u->GetHealth() <= 1 && u->state.health.GetMax() > 1 && !u->IsDead(); }
bool CanAct(Pawn* u) { return u->IsActive() && (u->CanMove() || u->CanAttack()); }
}  // namespace

PawnList::PawnList(ActiveLua& env) : lua(&env), gainTimers(kGainTimers, AnimTracker(3.0f, false, false)), gainTotals(kGainTotals, 0) {}

// The strip of small tiles belongs to narrow windows (under 1100 units) unless the player asked
// for the stretched display.
bool PawnList::IsCompact() const { return IsNarrowLayout(); }

int PawnList::GetRowLimit() const
{
    if (expanded || ScreenSizeX() >= 1280)
        return 2147483647;
    return shifted ? 4 : 5;
}

bool PawnList::ShowsOpenButton() const { return collapsed && GetInputMode() != INPUT_TOUCH; }

bool PawnList::IsPlusRow(int row) const
{
    return IsCompact() && row == GetRowLimit() - 1 && mechCount > GetRowLimit();
}

void PawnList::SetPawns(std::vector<Pawn*> list)
{
    units.clear();
    mechCount = ownedCount = unownedCount = 0;
    bool compact = IsCompact();
    int passes = compact ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        auto taken = [&](Pawn* p) { return !compact || (pass == 0) == p->IsActive(); };
        for (Pawn* p : list)
            if (p->IsMech() && taken(p)) {
                units.push_back(p);
                ++mechCount;
            }
        for (Pawn* p : list)
            if (!p->IsMech() && taken(p)) {
                units.push_back(p);
                if (p->owner != -1)
                    ++ownedCount;
                else
                    ++unownedCount;
            }
    }
    if (compact) {
        mechCount += ownedCount + unownedCount;
        ownedCount = unownedCount = 0;
    }
}

GL_Color PawnList::GetRowColor(int row) const
{
    Pawn* u = row >= 0 && row < static_cast<int>(units.size()) ? units[static_cast<size_t>(row)] : nullptr;
    GL_Color c = u && u->IsSelected() ? kSelected : COLOR_BLUE_LIGHT;
    if (u && u == battleHovered && !u->IsSelected() && row != GetRowLimit() - 1)
        c = kPointed;
    if (row == hoveredRow)
        c = kPointed;
    return c;
}

void PawnList::DrawContents()
{
    if (units.empty())
        return;
    bool gamepad = GetInputMode() == INPUT_GAMEPAD;
    bool touch = GetInputMode() == INPUT_TOUCH;
    if (gamepad) {
        battleHovered = nullptr;
        shifted = false;
    }
    cycleFlash.Update();
    pulse.Update();
    if (collapsed && !touch) {
        DrawOpenButton();
        return;
    }
    bool compact = IsCompact();
    Point origin = LuaGetImageLoc(*lua, "pawn_list");
    int x = origin.x, y = origin.y;
    if (compact && shifted)
        y += 72;
    if (gamepad)
        y -= 20;
    // The row limit belongs to the compact strip; the normal list always shows every row, also on
    // windows between 1100 and 1280 units wide.
    int limit = compact ? GetRowLimit() : 2147483647;
    DrawListBoxes(x, y, compact, limit);
    const int ry = DrawRows(x, y, compact, limit);
    collapseButton.SetEnabled(!compact);
    collapseButton.SetPosition(x + 1, ry);
    // Under a list of plain units only (no mech row) the button is as narrow as their column.
    const int narrow = 63 - 2;
    if (!compact && mechCount == 0 && unownedCount > 0)
        collapseButton.hitRect.w = narrow;
    else if (collapseButton.hitRect.w == narrow)
        collapseButton.LoadFromScript();
    if (gamepad && !compact && GetSetting("dpad_select", 0) == 0) {
        int font = FontControl::GetFontStyle(GetTextLanguage(), "EndTurn");
        std::string text = GetText("Gamepad_Cycle_Unit");
        TextSize size = GetTextSizeForStyle(font, 100, text);
        bool tall = size.y > 33;
        Rect2D box(x, ry + 11, std::max(static_cast<int>(size.x) + 45, 126), tall ? 48 : 33);
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, COLOR_BLUE_LIGHT, hintActive ? kListFill : COLOR_BLUE_DARK);
        if (cycleFlash.IsRunning()) {
            Rect2D f = box.Inset(3);
            DrawRect(f.x, f.y, f.w, f.h, GL_Color(217, 199, 136, 1.0f - std::fabs(cycleFlash.GetTime() - 0.25f) / 0.25f));
        }
        GL_Color c = hintActive ? COLOR_WHITE : COLOR_GRAY;
        static const ImageRefsByKey kDpad("gamepad/", "/button_dpad.png");
        kDpad.Get(GetGamepadImageSet(false))
            ->Render(x + 8, ry + (tall ? 24 : 16), false, c);
        DrawTextWrapped(font, static_cast<float>(x + 39), static_cast<float>(ry + 20), 100, text, c);
    } else if (!gamepad && !compact) {
        collapseButton.Render();
        Rect2D r = collapseButton.hitRect;
        float cx = static_cast<float>(r.x + r.w / 2), my = static_cast<float>(r.y + r.h / 2 - 3);
        DrawTriangle(cx - 7, my + 7, cx + 7, my + 7, cx, my, GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // The compact strip's caption is a tab label at the list's bottom-left corner. Mirrored in
    // Arabic it ends at the strip's right edge, or, when it is wider than a short strip, starts at
    // the strip's left edge: ending at the left edge it stood past the screen's.
    if (compact && units.size() > 1) {
        const std::string caption = GetText("PawnList_Units");
        DrawHeaderTag(caption, listBox.x, listBox.y + listBox.h, 12, std::max(listBox.w, HeaderTagWidth(caption, 12)),
                      false);
    }
}

// The collapsed list: only its open button, with an arrow before its label.
void PawnList::DrawOpenButton()
{
    std::string label = GetText(openButton.textKey.empty() ? "Button_PawnList" : openButton.textKey);
    int labelW = static_cast<int>(GetTextSizeForStyle(FONT_BOLD, kNoWrap, label).x);
    openButton.hitRect.w = std::max(169, labelW + 40);
    openButton.SetTextOffset(8, 0);
    openButton.Render();
    Rect2D r = openButton.hitRect;
    int sx = r.x + (r.w - labelW) / 2 - 2;
    float my = static_cast<float>(r.y + r.h / 2 + 4);
    DrawTriangle(static_cast<float>(sx - 14), my - 7, static_cast<float>(sx), my - 7, static_cast<float>(sx - 7),
                 my, GL_Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// The box of the mech rows and, under it, the column of units no mech owns.
void PawnList::DrawListBoxes(int x, int y, bool compact, int limit)
{
    if (!compact) {
        int n = std::min(mechCount, 3);
        int h = 67 * n + 2 + (units.size() == 1 ? 2 : units.size() == 2 ? 1 : 0);
        // Without a mech row (a map editor's test battle places plain units) the list box is only
        // the top edge of the second box, so it takes that box's width: a 126-wide bar over a
        // 63-wide column reads as a frame left half empty.
        listBox = Rect2D(x, y, n == 0 && unownedCount > 0 ? 63 : 126, h);
    } else {
        int m = std::min(limit, mechCount);
        listBox = Rect2D(x, y, 52 * m + 6, 58);
    }
    DrawRectOutline(listBox.x, listBox.y, listBox.w, listBox.h, 2, COLOR_BLUE_LIGHT, kListFill);
    if (unownedCount > 0) {
        secondBox = Rect2D(x, y + listBox.h - 2, 63, 67 * unownedCount);
        DrawRect(secondBox.x, secondBox.y, secondBox.w, secondBox.h, kListFill);
        float l = static_cast<float>(secondBox.x), r = static_cast<float>(secondBox.x + secondBox.w);
        float t = static_cast<float>(secondBox.y), b = static_cast<float>(secondBox.y + secondBox.h);
        DrawLine(l, t, l, b, 2.0f, COLOR_BLUE_LIGHT);
        DrawLine(l, b, r, b, 2.0f, COLOR_BLUE_LIGHT);
        DrawLine(r, t, r, b, 2.0f, COLOR_BLUE_LIGHT);
    }
}

// Lays out and draws every row; the height under the last one, where the button goes.
int PawnList::DrawRows(int x, int y, bool compact, int limit)
{
    rowRects.clear();
    int rx = x + 4, ry = y + 4;
    std::vector<int> ownedSeen(3, 0);
    for (int i = 0; i < static_cast<int>(units.size()); ++i) {
        if (i == limit)
            break;
        Pawn* u = units[static_cast<size_t>(i)];
        bool mech = u->IsMech();
        int ownerRow = -1;
        if (!compact && !mech && u->owner >= 0 && u->owner <= 2 && IsMechOwner(units, u->owner)) {
            for (int j = 0; j < static_cast<int>(rowRects.size()); ++j)
                if (units[static_cast<size_t>(j)]->IsMech() && units[static_cast<size_t>(j)]->GetId() == u->owner)
                    ownerRow = j;
        }
        Rect2D r;
        if (compact) {
            r = Rect2D(rx, ry, 50, 50);
        } else if (mech) {
            r = Rect2D(rx, ry, 118, 63);
        } else if (ownerRow != -1) {
            const Rect2D& m = rowRects[static_cast<size_t>(ownerRow)];
            int k = ownedSeen[static_cast<size_t>(u->owner)]++;
            r = Rect2D(m.x + m.w + 6 + 61 * k, m.y, 59, 63);
        } else {
            r = Rect2D(rx, ry, secondBox.w - 6, 63);
        }
        rowRects.push_back(r);
        DrawRow(i, r, compact, limit);
        if (compact)
            rx += 52;
        else if (u->owner == -1 || ownerRow == -1)
            ry += 66;
    }
    return ry;
}

// One row in its rectangle: frame and fill, the unit (or the count of those left out), health,
// experience and shades.
void PawnList::DrawRow(int i, const Rect2D& r, bool compact, int limit)
{
    Pawn* u = units[static_cast<size_t>(i)];
    bool plus = IsPlusRow(i);
    bool mech = u->IsMech();
    GL_Color frame = plus && i != hoveredRow ? COLOR_BLUE_LIGHT : GetRowColor(i);
    GL_Color fill = kRowFill;
    if (shadeInactive && !plus) {
        if (!CanAct(u))
            fill = kInactive;
        else if (u->IsSelected())
            fill = kSelectedActive;
    }
    DrawRect(r.x, r.y, r.w, r.h, frame);
    Rect2D in = r.Inset(1);
    DrawRect(in.x, in.y, in.w, in.h, fill);
    if (LowHealth(u)) {
        float p = 1.0f - std::fabs(pulse.GetTime() - 0.5f) / 0.5f;
        DrawRect(in.x, in.y, in.w, in.h, GL_Color(255, 50, 50, 0.35f * p));
    }
    Point anchor = compact ? r.GetCenter()
                           : mech ? Point(r.x + 91, r.y + 25) : Point(r.x + 28, r.y + 25);
    if (plus) {
        std::string text = "+" + std::to_string(mechCount - limit + 1);
        DrawTextCentered(FONT_LARGE, anchor.x, anchor.y + 7, text, COLOR_WHITE);
    } else {
        u->DrawSprite(anchor.x, anchor.y, 1.0f, frame, -2);
    }
    if (!compact) {
        u->DrawHealthBar(anchor.x - 17, anchor.y + 25, 0, LowHealth(u) ? COLOR_RED : kGreen);
        if (mech)
            DrawRowXp(r.x, r.y, i);
    }
    if (u->IsDead()) {
        DrawRect(r.x, r.y, r.w, r.h, GL_Color(0, 0, 0, 0.65f));
        if (!compact) {
            std::string text = GetText("Pilot_Disabled");
            int w = static_cast<int>(GetTextSizeForStyle(FONT_SMALL, kNoWrap, text).x);
            DrawTextOutlinedCentered(FONT_SMALL, r.x + r.w / 2, r.y + r.h / 2 - (w > 30 ? 15 : 5), text,
                                     GL_Color(127.5f, 127.5f, 127.5f, 1.0f), GL_Color(0, 0, 0, 1.0f));
        }
    } else if (!CanAct(u) && shadeInactive) {
        DrawRect(in.x, in.y, in.w, in.h, GL_Color(0, 0, 0, 0.45f));
    }
}

void PawnList::DrawRowXp(int x, int y, int row)
{
    Pawn* u = units[static_cast<size_t>(row)];
    int offset = 0;
    for (Pawn* p : units)
        if (!p->IsMech() && p->owner == u->GetId())
            offset += 63;
    std::shared_ptr<Pilot> pilot = u->GetPilot();
    // The list keeps gain timers for the first three mech rows (a squad has three mechs); a further
    // row's gain is taken from its pilot so that it does not pile up, and is not shown.
    bool timed = row < kGainTimers;
    if (pilot) {
        int gain = pilot->pendingXp;
        pilot->pendingXp = 0;
        if (gain != 0 && timed) {
            gainTimers[static_cast<size_t>(row)].Start(0.0f);
            gainTotals[static_cast<size_t>(row)] += gain;
        }
    }
    if (timed) {
        AnimTracker& timer = gainTimers[static_cast<size_t>(row)];
        timer.Update();
        int& total = gainTotals[static_cast<size_t>(row)];
        if (timer.IsRunning()) {
            // A unit without a pilot of its own answers with its artificial stand-in, which gains
            // nothing: its row's gain is greyed like a maxed pilot's.
            bool grey = !u->HasPilot() || pilot->IsXpMaxed() || pilot->GetLevel() == 2;
            GL_Color c = grey ? COLOR_GRAY : GL_Color(50, 255, 50, 1.0f);
            std::string text = total > 0 ? "+" + std::to_string(total) : "-" + std::to_string(std::abs(total));
            TextSize size = DrawTextOutlined(FONT_LARGE, x + 128 + offset, y + 25, text, c, GL_Color(0, 0, 0, 1.0f));
            DrawText(FONT_SMALL, x + 129 + offset + static_cast<int>(size.x), y + 27, GetText("PawnList_XP"), c);
        } else {
            total = 0;
        }
    }
    if (u->IsDead())
        pilot->DrawPortrait(x + 7, y, 1.0f);
    else
        pilot->DrawAnimatedPortrait(x + 7, y, 1.0f);
    GL_Color frame = GetRowColor(row);
    DrawRectOutline(x + 6, y, 63, 63, 1, frame);
    // Only a pilot of its own has a level to show; the stand-in's portrait stands alone.
    if (u->HasPilot())
        DrawPilotLevel(u, u->IsDead() || (!CanAct(u) && shadeInactive), x, y, frame);
}

void DrawPilotLevel(Pawn* unit, bool dim, int x, int y, const GL_Color& frame)
{
    std::shared_ptr<Pilot> pilot = unit ? unit->GetPilot() : nullptr;
    if (!pilot)
        return;
    DrawRect(x + 1, y + 1, 5, 61, frame);
    DrawRect(x + 1, y + 1, 5, 49, COLOR_BLUE_DARK);
    int level = std::max(0, std::min(2, pilot->GetLevel()));
    float f = level == 2 ? 1.0f
                         : pilot->GetXpMax() > 0 ? static_cast<float>(pilot->GetXp()) / pilot->GetXpMax() : 0.0f;
    int h = static_cast<int>(f * 47);
    DrawRect(x + 2, y + 49 - h, 3, h, level == 2 ? kGreen : GL_Color(255, 255, 100, 1.0f));
    static const ImageRefSet kPips("portraits/level_pip", ".png", 1, 3);
    static const ImageRefSet kPipOutlines("portraits/level_pip", "_ol.png", 1, 3);
    ImageData* outline = kPipOutlines.Get(level + 1);
    outline->Render(x - 2, y + 50, false, frame);
    kPips.Get(level + 1)->Render(x - 2, y + 50, false, COLOR_WHITE);
    if (dim)
        outline->Render(x - 2, y + 50, false, GL_Color(0, 0, 0, 0.65f));
}

Pawn* PawnList::HoverAt(int x, int y)
{
    Pawn* previous = listHovered;
    listHovered = nullptr;
    hoveredRow = -1;
    if (collapsed && GetInputMode() != INPUT_TOUCH)
        return nullptr;
    for (int i = 0; i < static_cast<int>(rowRects.size()) && i < static_cast<int>(units.size()); ++i) {
        if (!rowRects[static_cast<size_t>(i)].Contains(x, y))
            continue;
        hoveredRow = i;
        if (!IsPlusRow(i))
            listHovered = units[static_cast<size_t>(i)];
        break;
    }
    if (listHovered && listHovered != previous)
        PlaySound("/ui/general/highlight_button");
    return listHovered;
}

void PawnList::MouseMove(int x, int y)
{
    if (ShowsOpenButton())
        openButton.MouseMove(x, y, true);
    else
        collapseButton.MouseMove(x, y, true);
    pointerOverList = listBox.Contains(x, y);
}

bool PawnList::MouseButton(int button, int state)
{
    if (GetInputMode() != INPUT_TOUCH) {
        // The shown fold button acts on the release over it that was pressed there; a press on it
        // is the button's and goes no further.
        const bool opens = ShowsOpenButton();
        Button& fold = opens ? static_cast<Button&>(openButton) : static_cast<Button&>(collapseButton);
        if (opens || !collapsed) {
            const bool over = fold.IsHovered();
            if (FeedMouseButton(fold, state, button)) {
                PlaySound(opens ? "/ui/battle/bonus_objective_down" : "/ui/battle/bonus_objective_up");
                collapsed = !opens;
                return true;
            }
            if (over && state == INPUT_PRESSED && button == MOUSE_LEFT)
                return true;
        }
    }
    if (button != MOUSE_LEFT || state != INPUT_PRESSED)
        return false;
    if (hoveredRow != -1 && hoveredRow == GetRowLimit() - 1)
        expanded = true;
    else if (!pointerOverList)
        expanded = false;
    return false;
}

void PawnList::DrawPilotPanel()
{
    // Only a mech's row has a pilot: a deployed unit's row shows none.
    if (IsCompact() || !listHovered || listHovered != battleHovered || !listHovered->IsMech())
        return;
    Point origin = LuaGetImageLoc(*lua, "pawn_list");
    listHovered->GetPilot()->RenderPanel(false, false, origin.x + 150, origin.y + 20);
}
