// The inside of the upgrade screen's panel: the slot items with their upgrade toggles, the health
// and move upgrades, the reactor with its install and undo controls, the pilot panel and the drop
// targets while an item is dragged. Every element is laid out here each frame from the scripts'
// layout, so the hit tests use the positions of the last drawn frame.
#include <algorithm>
#include <climits>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/ScriptLine.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/hud/SharedDrawing.h"
#include "game/hangar/ResearchControl.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/units/ActiveLua.h"

namespace {
const GL_Color kPanelDark(24, 28, 41, 1.0f);
// The pilot's rename icon: a square button beside the name.
constexpr int kRenameIconSize = 28;
// The width a pilot's name is wrapped to under the portrait.
constexpr int kPilotNameWrap = 160;

int TouchUp() { return IsTouch() ? 32 : 0; }
}  // namespace

int GetUpgradeFontId()
{
    switch (currentLanguage) {
    case 2: return 100;
    case 10: return 200;
    case 11: return 300;
    case 12: return 400;
    case 15: return 500;
    case 17: return 600;
    default: return 9;
    }
}

void ResearchControl::DrawFlash(int target, const Rect2D& r, const GL_Color& colour)
{
    if (flashTarget != target || !flashTimer.running)
        return;
    DrawRectInt(r.x, r.y, r.w, r.h, colour.WithAlpha(FlashAlpha()));
}

void ResearchControl::DrawPanel()
{
    if (!selectedMech)
        return;
    PushMatrix();
    ScriptLine divider1("upgrade_divider_1");
    if (IsGamepad()) {
        const Point p = SafeLayoutPoint(divider1.GetSecondPoint());
        const std::string classLine = GetText("Upgrade_Class", selectedMech->GetClassName());
        // At the line's end, inside the frame: raised above the line it stood under the title bar's
        // box of the next mech, and only its last letters showed. Right to left the frame's header
        // tag ends at that end of the line, so the class line takes the other end of the header's
        // row (where the header starts left to right), as the rest of the row is mirrored.
        // A few units under the frame's top line: the marks over Arabic letters and the top strokes of
        // the Chinese faces stood on the line itself.
        const int y = p.y + kClassLineDrop;
        if (currentLanguage == 17) {
            DrawText(FONT_BOLD, UpgradeLoc(*lua, "upgrades_header").x, y, classLine, COLOR_WHITE);
        } else {
            DrawTextRight(FONT_BOLD, p.x, y, classLine, COLOR_WHITE);
        }
    }
    // Every mark from last frame goes, the picker's mark on a stored item too: a stale one would
    // keep a gold frame and a tooltip on an item nobody points at.
    for (auto& item : items)
        item->SetSelected(false);
    spareItem.SetSelected(false);
    for (int i = 0; i < 3; ++i) {
        InventoryItem& item = *items[static_cast<size_t>(i)];
        Point at = UpgradeLoc(*lua, "upgrade_skillbutton" + std::to_string(i));
        if (i == 2) {
            at.y -= TouchUp();
            if (IsGamepad())
                at.x += 130;
        }
        item.SetPosition(at);
        const int focusFor = i == 0 ? FOCUS_WEAPON0 : i == 1 ? FOCUS_WEAPON1 : FOCUS_PILOT;
        item.SetSelected(gamepadFocus == focusFor || pickerSlot == i);
        int slot = -1, upgrade = -1;
        FocusToUpgrade(gamepadFocus, slot, upgrade);
        item.SelectToggle(slot == i ? upgrade : -1);
        DrawItem(item, IsGamepad() ? 15 : 0);
    }
    // The health and move toggles are drawn inside the upgrades panel, under their labels.
    DrawUpgradesPanel();
    DrawReactorPanel();
    DrawPilotPanel();
    static const char* const kDividers[] = {"upgrade_divider_weapons", "upgrade_divider_1", "upgrade_divider_2",
                                            "upgrade_divider_3", "upgrade_divider_4"};
    for (const char* name : kDividers) {
        const std::string id = name;
        if (id == "upgrade_divider_2" && IsGamepad())
            continue;
        ScriptLine line(id);
        PointList points = line.GetPoints();
        if (points.size() < 2 || points[0].IsNone() || points[1].IsNone())
            continue;
        Point a = points[0];
        Point b = points[1];
        if (IsTouch() && (id == "upgrade_divider_2" || id == "upgrade_divider_3")) {
            a.y -= 32;
            b.y += 64;
        }
        DrawLine(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y),
                 2.0f, COLOR_BLUE_LIGHT);
    }
    DrawGamepadHints();

    // Drop targets: where the held item (or the stored item under the pointer) may go.
    const bool dragging = IsDragging();
    InventoryItem* source = nullptr;
    if (dragging) {
        source = items[static_cast<size_t>(heldItem)].get();
    } else {
        for (size_t i = kFirstStored; i < items.size(); ++i)
            if (items[i]->IsHovered()) {
                source = items[i].get();
                break;
            }
    }
    if (source && !source->IsEmpty()) {
        const int kind = source->GetKind();
        for (int j = 0; j < 3; ++j) {
            InventoryItem& item = *items[static_cast<size_t>(j)];
            if (item.kind != InventoryItem::KIND_STORAGE && item.kind != kind)
                continue;
            if (selectedMech->IsTechnoVek() && item.GetPilot())
                continue;
            if (dragging && j == heldItem && !leftSlot)
                continue;
            item.DrawDropTarget(dragging);
        }
        if (kind == InventoryItem::KIND_PILOT)
            radio.Reset();
    }
    PopMatrix();
}

void ResearchControl::DrawItem(InventoryItem& item, int offset)
{
    item.hidden = IsDragging() && items[static_cast<size_t>(heldItem)].get() == &item;
    item.Render(offset, InventoryItem::kAllParts);
    if (IsGamepad() && item.IsEmpty() && &item != (pickerSlot >= 0 ? items[static_cast<size_t>(pickerSlot)].get() : nullptr)) {
        std::string text;
        if (item.GetKind() == InventoryItem::KIND_WEAPON && HasStoredKind(InventoryItem::KIND_WEAPON))
            text = GetText("Weapon_Available");
        else if (item.GetKind() == InventoryItem::KIND_PILOT && HasStoredKind(InventoryItem::KIND_PILOT))
            text = GetText("Pilot_Available");
        if (!text.empty()) {
            const Rect2D r = item.GetRect();
            DrawTextOutlinedCentered(FONT_BOLD, r.x + r.w / 2, r.y + r.h / 2 - 20, text, COLOR_YELLOW, COLOR_BLUE_DARK);
        }
    }
}

void ResearchControl::DrawUpgradesPanel()
{
    Rect2D size = LayoutBox("upgrade_upgrade_0").GetRect();
    size.h += TouchUp();
    Point move = UpgradeLoc(*lua, "upgrade_movement_loc");
    Point health = UpgradeLoc(*lua, "upgrade_health_loc");
    move.y -= TouchUp();
    health.y -= TouchUp();
    moveToggle.hitRect = Rect2D(move.x, move.y, size.w, size.h);
    healthToggle.hitRect = Rect2D(health.x, health.y, size.w, size.h);
    moveToggle.SetFont(GetUpgradeFontId());
    healthToggle.SetFont(GetUpgradeFontId());
    Point header = UpgradeLoc(*lua, "upgrades_header");
    header.y -= TouchUp();
    ScriptLine divider4("upgrade_divider_4");
    const Point a = SafeLayoutPoint(divider4.GetFirstPoint());
    const Point b = SafeLayoutPoint(divider4.GetSecondPoint());
    DrawHeaderTag(GetText("Upgrade_Stats"), header.x, header.y, 12, b.x - a.x + (IsGamepad() ? 15 : 0),
                  gamepadFocus == FOCUS_HEALTH || gamepadFocus == FOCUS_MOVE);
    moveToggle.SetSelected(gamepadFocus == FOCUS_MOVE);
    healthToggle.SetSelected(gamepadFocus == FOCUS_HEALTH);
    healthToggle.ownSlots = selectedMech->GetHealthPower();
    moveToggle.ownSlots = selectedMech->GetMovePower();
    healthToggle.label.clear();
    moveToggle.label.clear();
    healthToggle.Render();
    moveToggle.Render();
    DrawHealthUpgrade();
    DrawMoveUpgrade();
}

void ResearchControl::DrawHealthUpgrade()
{
    const std::string label = GetText("Upgrade_HealthLabel");
    const int w = static_cast<int>(GetTextSizeForStyle(GetUpgradeFontId(), INT_MAX, label).x);
    const Rect2D r = healthToggle.hitRect;
    int labelX = r.x + r.w / 2 - (w + 30) / 2;
    int iconX = labelX + w;
    if (currentLanguage == 17) {
        labelX = r.x + r.w / 2;
        iconX = labelX - 35;
    }
    const bool hover = healthToggle.IsHovered() || healthTip.IsHovered();
    healthTip.hitRect = Rect2D(labelX, r.y + 8, w + 30, 22);
    // The toggle's alert ("needs power") stands in the label's place while it shows, as on a
    // weapon's upgrade: drawn both, the two texts stood over each other.
    if (healthToggle.alertTimer.running)
        return;
    DrawText(GetUpgradeFontId(), labelX, r.y + 8, label, hover ? COLOR_YELLOW : COLOR_WHITE);
    selectedMech->DrawStatIcon(0, hover, iconX, r.y + 6);
}

void ResearchControl::DrawMoveUpgrade()
{
    const std::string label = GetText("Upgrade_MoveLabel");
    const int w = static_cast<int>(GetTextSizeForStyle(GetUpgradeFontId(), INT_MAX, label).x);
    const Rect2D r = moveToggle.hitRect;
    int labelX = r.x + r.w / 2 - (w + 30) / 2;
    int iconX = labelX + w + 5;
    if (currentLanguage == 17) {
        labelX = r.x + r.w / 2;
        iconX = labelX - 30;
    }
    const bool hover = moveToggle.IsHovered() || moveTip.IsHovered();
    moveTip.hitRect = Rect2D(labelX, r.y + 8, w + 30, 22);
    // The toggle's alert ("needs power") stands in the label's place while it shows, as on a
    // weapon's upgrade: drawn both, the two texts stood over each other.
    if (moveToggle.alertTimer.running)
        return;
    DrawText(GetUpgradeFontId(), labelX, r.y + 8, label, hover ? COLOR_YELLOW : COLOR_WHITE);
    selectedMech->DrawStatIcon(1, hover, iconX, r.y + 6);
}

bool ResearchControl::IsReactorHot()
{
    if (IsDragging())
        return false;
    const bool inBox = reactorBox.GetRect().Contains(pointerX, pointerY);
    if (IsTouch())
        return inBox || (installButton.IsHovered() && IsTouchHold()) || (installButton.clicked && !installButton.enabled);
    return inBox || installButton.IsHovered();
}

Rect2D ResearchControl::GetReactorPanelRect()
{
    if (IsGamepad()) {
        Rect2D panel = gamepadReactorBox.GetRect();
        panel.w += 15;
        return panel;
    }
    ScriptLine d2("upgrade_divider_2");
    ScriptLine d3("upgrade_divider_3");
    const Point a = SafeLayoutPoint(d2.GetFirstPoint());
    const Point b = SafeLayoutPoint(d3.GetSecondPoint());
    return Rect2D(a.x, a.y - TouchUp(), b.x - a.x, b.y + (IsTouch() ? 64 : 0) - (a.y - TouchUp()));
}

ResearchControl::PilotColumn ResearchControl::GetPilotNameColumn()
{
    PilotColumn column;
    if (IsGamepad()) {
        // Right of the reactor's box (on a narrow screen it stands left of the frame: from the
        // frame's edge), up to the frame's divider.
        const Rect2D reactorPanel = GetReactorPanelRect();
        column.left = std::max(reactorPanel.x + reactorPanel.w, GetTabRect().x) - 130;
        column.right = SafeLayoutPoint(ScriptLine("upgrade_divider_3").GetFirstPoint()).x - 130;
    } else {
        column.left = GetTabRect().x;
        column.right = SafeLayoutPoint(ScriptLine("upgrade_divider_2").GetFirstPoint()).x;
    }
    return column;
}

void ResearchControl::DrawReactorPanel()
{
    if (!reactor)
        return;
    const Rect2D panel = GetReactorPanelRect();
    if (IsGamepad() || touchChoice != -1)
        DrawRectOutline(panel.x, panel.y, panel.w, panel.h, 2, COLOR_BLUE_LIGHT, kPanelDark);
    Point pips = UpgradeLoc(*lua, "upgrade_reactor_bubbles");
    if (IsGamepad()) {
        pips.x -= 202;
        pips.y += 40;
    } else if (IsTouch()) {
        pips.y += 3;
    }
    Rect2D flash(panel.x + 3, panel.y + 3, panel.w - 6, panel.h - 6);
    if (IsGamepad()) {
        flash.h -= 94;
        flash.y += 20;
    }
    DrawFlash(6, flash, COLOR_RED_SOFT);
    Point header = UpgradeLoc(*lua, IsGamepad() ? "reactor_header_gamepad" : "reactor_header");
    header.y -= TouchUp();
    DrawHeaderTag(GetText("Upgrade_Reactor"), header.x, header.y, 12, panel.w - 20, false);
    reactor->DrawPips(*lua, pips.x, pips.y, IsReactorHot());

    const bool freeCore = GetFreeCores() >= corePrice;
    if (IsGamepad()) {
        const int x = panel.x, w = panel.w;
        const int top = panel.y + panel.h - 75;
        DrawRectInt(x, top, w, 38, freeCore ? COLOR_BLUE_PLATE : COLOR_BLUE_DARK);
        DrawFlash(2, Rect2D(x + 4, top + 3, w - 8, 32), COLOR_GOLD);
        DrawFlash(3, Rect2D(x + 4, top + 3, w - 8, 32), COLOR_RED_SOFT);
        DrawLine(static_cast<float>(x), static_cast<float>(top), static_cast<float>(x + w), static_cast<float>(top), 2.0f,
                 COLOR_BLUE_LIGHT);
        DrawGamepadHint(3, FontControl::GetFontStyle(currentLanguage, "ReactorFont"),
                        freeCore && reactor->GetCoreCount() < kMaxCores, 1000, x + 7, top + 8, GetText("Gamepad_Upgrade"));
        DrawRectInt(x, top + 38, w, 38, reactor->HasUndoPower() ? COLOR_BLUE_PLATE : COLOR_BLUE_DARK);
        DrawFlash(0, Rect2D(x + 4, top + 41, w - 8, 30), COLOR_GOLD);
        DrawFlash(1, Rect2D(x + 4, top + 41, w - 8, 30), COLOR_RED_SOFT);
        DrawLine(static_cast<float>(x), static_cast<float>(top + 38), static_cast<float>(x + w),
                 static_cast<float>(top + 38), 2.0f, COLOR_BLUE_LIGHT);
        DrawGamepadHint(10, 12, reactor->HasUndoPower(), 1000, x + 7, top + 46, GetText("Gamepad_Undo"));
        DrawRectOutline(panel.x, panel.y, panel.w, panel.h, 2, COLOR_BLUE_LIGHT);
        return;
    }
    undoButton.SetFont(currentLanguage == 8 ? 11 : 12);
    undoButton.SetText("Upgrade_Undo");
    undoButton.Render();
    DrawFlash(0, undoButton.hitRect, COLOR_GOLD);
    DrawFlash(1, undoButton.hitRect, COLOR_RED_SOFT);
    installButton.Render();
    DrawFlash(2, installButton.hitRect, COLOR_GOLD);
    DrawFlash(3, installButton.hitRect, COLOR_RED_SOFT);
    const Rect2D r = installButton.hitRect;
    if (reactor->GetCoreCount() < kMaxCores) {
        installButton.SetText("");
        installButton.SetEnabled(freeCore);
        const GL_Color colour = freeCore ? COLOR_WHITE : COLOR_LIGHT_GRAY;
        const int cx = r.x + r.w / 2;
        const int cy = r.y + r.h / 2;
        DrawTextCentered(FONT_BOLD, cx, cy - 17, GetText("Upgrade_Install"), colour);
        ResourceControl::GetImage("ui/strategy/icon_cores.png")->Render(cx - 10, cy, false, colour);
    } else {
        installButton.SetEnabled(false);
        installButton.SetText("Upgrade_Max");
    }
}

void ResearchControl::LayoutSkillSlots()
{
    Rect2D size = LayoutBox("upgrade_upgrade_0").GetRect();
    size.h += TouchUp();
    std::shared_ptr<Pilot> pilot = GetOwnPilot();
    const bool ability = PilotHasAbility();
    for (int i = 0; i < 3; ++i) {
        TamselButton& button = skillButtons[i];
        if (pilot) {
            // A level-up skill not earned yet has no name of its own.
            const std::string key = pilot->GetSkillShortName(i + 1);
            button.SetText(key == "??" ? "Upgrade_SkillLocked" : key);
            const bool earned = i < pilot->GetLevel() || i == 2;
            button.SetColors(button.IsHovered() || button.clicked ? COLOR_GOLD : COLOR_BLUE_LIGHT, earned ? COLOR_BLUE_PLATE : COLOR_BLUE_DARK);
        } else {
            button.SetText("");
            button.SetColors(COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        }
    }
    if (ability && pilot)
        pilotPowerToggle.SetText(pilot->GetSkillShortName(3));
    static const int kCompact[] = {1, 2, 10, 11, 12, 15, 17};
    const bool compact = std::find(std::begin(kCompact), std::end(kCompact), currentLanguage) != std::end(kCompact);
    const int b = compact ? 0 : 36;
    const int width = 122 + b;
    auto place = [&](Button& button, Point at) {
        button.hitRect = Rect2D(at.x - b / 2, at.y, width, size.h);
    };
    if (ability) {
        Point p1 = UpgradeLoc(*lua, "upgrade_pilotskill1_3");
        Point p2 = UpgradeLoc(*lua, "upgrade_pilotskill2_3");
        Point p3 = UpgradeLoc(*lua, "upgrade_pilotskill3_3");
        p2.y += TouchUp();
        p3.y -= TouchUp();
        place(skillButtons[0], p1);
        place(skillButtons[1], p2);
        place(skillButtons[2], p3);
        place(pilotPowerToggle, p3);
    } else {
        Point p1 = UpgradeLoc(*lua, "upgrade_pilotskill1_2");
        Point p2 = UpgradeLoc(*lua, "upgrade_pilotskill2_2");
        p1.y -= TouchUp();
        place(skillButtons[0], p1);
        place(skillButtons[1], p2);
        skillButtons[2].hitRect = Rect2D(-100, -100, 0, 0);
    }
}

void ResearchControl::DrawPilotPanel()
{
    PushMatrix();
    if (IsGamepad())
        TranslateInt(130, 0);
    LayoutSkillSlots();
    Point header = UpgradeLoc(*lua, "pilot_header");
    header.y -= TouchUp();
    const Rect2D box = GetTabRect();
    ScriptLine divider(IsGamepad() ? "upgrade_divider_3" : "upgrade_divider_2");
    const Point dp = SafeLayoutPoint(divider.GetFirstPoint());
    const int anchor = IsGamepad() ? dp.x - 160 + 13 - box.x : dp.x - 2 - box.x;
    DrawHeaderTag(GetText("Upgrade_Pilot"), header.x, header.y, 12, std::max(0, anchor - (header.x - box.x)),
                  gamepadFocus == FOCUS_PILOT || (gamepadFocus >= FOCUS_ABILITY && gamepadFocus <= FOCUS_SKILL2));
    std::shared_ptr<Pilot> pilot = GetOwnPilot();
    if (pilot) {
        const bool ability = PilotHasAbility();
        for (int i = 0; i < 3; ++i) {
            if (i == 2 && !ability)
                continue;
            skillButtons[i].SetFont(GetUpgradeFontId());
            const int focus = i == 0 ? FOCUS_SKILL1 : i == 1 ? FOCUS_SKILL2 : FOCUS_ABILITY;
            skillButtons[i].SetSelected(gamepadFocus == focus);
            skillButtons[i].Render();
        }
        if (ability && pilot->GetPowerCost() > 0) {
            pilotPowerToggle.ownSlots = pilot->GetPowerSlots();
            pilotPowerToggle.Render();
        }
    }
    TextData& nameData = pilotNameText.GetData();
    const Point namePos = SafeLayoutPoint(nameData.pos);
    if (renameField.IsActive() && renamingPilot) {
        pilotNameButton.SetEnabled(false);
    } else {
        int shift = (currentLanguage == 17 && !IsGamepad()) ? 20 : 0;
        int x = namePos.x + shift + (IsGamepad() ? 13 : 0);
        const int y = namePos.y - TouchUp();
        // The name and its rename icon share the pilot's column. With the mouse and by touch that
        // column runs from the panel's left edge to the reactor's divider; with the controller the
        // reactor stands at the panel's left edge and the pilot between the reactor's box and the
        // frame's divider (this panel is drawn 130 right of the screen's frame there). The name is
        // wrapped to 160 as everywhere (a name wider than that keeps its last word, or is cut); it
        // keeps its place while it fits there with its icon beside it, and a longer one moves
        // inside the column. Where the column is narrower than the name and its icon (the
        // controller's close arrangement), the name is drawn smaller rather than cut to one word:
        // cut to fit the icon's room, "Anneliese Marsh" showed as "Marsh".
        const bool iconLeft = currentLanguage == 17;
        const PilotColumn column = GetPilotNameColumn();
        const int left = column.left + 4;
        const int right = column.right - 4;
        const int iconRoom = pilot ? 5 + kRenameIconSize : 0;
        const std::string name =
            pilot ? pilot->WrapName(1, nameData.size, kPilotNameWrap) : GetText("Research_No_Pilot");
        const TextSize full = GetTextSizeForStyle(nameData.size, 1000, name);
        const int room = std::max(1, right - left - iconRoom);
        const float scale = full.x > static_cast<float>(room) ? static_cast<float>(room) / full.x : 1.0f;
        const int measured = static_cast<int>(full.x * scale);
        if (pilot) {
            const int half = measured / 2;
            const int lo = iconLeft ? left + iconRoom + half : left + half;
            const int hi = iconLeft ? right - half : right - (half + 5) - kRenameIconSize;
            x = lo <= hi ? std::clamp(x, lo, hi) : (lo + hi) / 2;
        }
        TextSize drawn;
        if (scale < 1.0f) {
            // Shrunk about its top centre, and lowered by half the height it loses: it keeps its line.
            PushMatrix();
            Translate(static_cast<float>(x), static_cast<float>(y) + full.y * (1.0f - scale) / 2.0f, 0.0f);
            ScaleUniform(scale);
            drawn = DrawTextCentered(nameData.size, 0, 0, name, COLOR_WHITE);
            PopMatrix();
            drawn.x *= scale;
            drawn.y *= scale;
        } else {
            drawn = DrawTextCentered(nameData.size, x, y, name, COLOR_WHITE);
        }
        const int W = static_cast<int>(std::ceil(drawn.x));
        if (pilot) {
            // Beside the name, however wide: a name cut to its room ends with a full stop that
            // may take it past its width, and held at 78 from the middle the icon covered the
            // end of a name wider than 146.
            int d = W / 2 + 5;
            if (iconLeft)
                d = -5 - W / 2 - kRenameIconSize;
            // y is already raised for touch.
            pilotNameButton.hitRect = Rect2D(x + d, y - 15, kRenameIconSize, kRenameIconSize);
        } else {
            pilotNameButton.hitRect = Rect2D(-100, -100, kRenameIconSize, kRenameIconSize);
        }
        pilotNameButton.SetEnabled(!IsGamepad());
        if (pilot) {
            pilotNameButton.Render();
            ResourceControl::GetImage("ui/rename_small.png")
                ->Render(pilotNameButton.hitRect.x + 6, pilotNameButton.hitRect.y + 5, false, COLOR_WHITE);
        }
    }
    // The experience hot spot, centred on its place.
    TextData& rankData = pilotRankText.GetData();
    const Point rankPos = SafeLayoutPoint(rankData.pos);
    std::shared_ptr<Pilot> shown = selectedMech->GetPilot();
    const GL_Color rankColour = xpTip.IsHovered() ? COLOR_YELLOW : COLOR_WHITE;
    const std::string rank = shown->GetXpText();
    if (!pilot) {
        // The mech's stand-in pilot: its rank in the small font, wrapped, a little lower.
        const int x = rankPos.x + 5;
        const int y = rankPos.y + 5 - TouchUp();
        const float scale = currentLanguage == 15 ? 1.2f : 1.0f;
        PushMatrix();
        TranslateInt(x, y);
        ScaleUniform(scale);
        TextSize drawn = DrawTextWrapped(FONT_SMALL, 0.0f, 0.0f, 175, rank, rankColour, TextStyle::Centred());
        PopMatrix();
        const int w = static_cast<int>(drawn.x * scale);
        xpTip.hitRect = Rect2D(x - w / 2, y, w, static_cast<int>(drawn.y * scale));
    } else {
        TextSize rankSize = GetTextSizeForStyle(rankData.size, 175, rank);
        xpTip.hitRect = Rect2D(rankPos.x - static_cast<int>(rankSize.x) / 2, rankPos.y - TouchUp(),
                               static_cast<int>(rankSize.x), static_cast<int>(rankSize.y));
        DrawTextCentered(rankData.size, rankPos.x, rankPos.y - TouchUp(), rank, rankColour);
    }
    PopMatrix();
}
