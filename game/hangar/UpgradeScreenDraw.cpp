// The upgrade screen around its panel: one frame's drawing, the mech tabs, the title bar with the
// mech's name and class, the storage ("armory") with its pages or the controller's picker, the
// test mech box, the tooltips, the dragged item, the tips and the touch confirmation.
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
#include "engine/core/Settings.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/hud/SharedDrawing.h"
#include "game/hangar/MechCard.h"
#include "game/hangar/ResearchControl.h"
#include "game/hangar/UpgradeTestBox.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

// A mech standing inside its tall tab: its frame's distance from the tab's top edge, and the room
// its tab's label keeps under it.
constexpr int kTabSpriteInset = 4;
constexpr int kTabLabelRoom = 26;

// Whether a weapon of that class suits a mech of that class.
static bool WeaponFitsMech(const std::string& weaponClass, const std::string& mechClass)
{
    if (mechClass == "TechnoVek")
        return weaponClass == "TechnoVek";
    return mechClass.empty() || weaponClass.empty() || weaponClass == "Any" || weaponClass == "Passive" ||
           weaponClass == mechClass;
}

void ResearchControl::Render()
{
    RenderStill();
    RenderLive();
}

void ResearchControl::RenderStill()
{
    if (open)
        Draw();
}

void ResearchControl::RenderLive()
{
    if (!open)
        return;
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, GetContentsAlpha()));
    DrawLiveOverlays();
    PopColor();
    if (IsDragging())
        items[static_cast<size_t>(heldItem)]->DrawDragged(pointerX - 35, pointerY - 35);
    if (confirmBox.open) {
        confirmBox.Render();
        return;
    }
    if (!tips.empty())
        tips.front()->Render();
}

void ResearchControl::DrawOverlays()
{
    if (!selectedMech)
        return;
    DrawTitleBar();
    if (!IsGamepad() || gamepadFocus == FOCUS_PICKER)
        DrawArmory();
    if (!IsGamepad())
        DrawTestMech();
}

void ResearchControl::DrawLiveOverlays()
{
    if (!selectedMech)
        return;
    if (renameField.IsActive()) {
        if (!renamingPilot) {
            const Rect2D r = GetTabRect();
            if (currentLanguage == 17)
                renameField.RenderRight(r.x + r.w - 15, r.y - 45, COLOR_WHITE);
            else
                renameField.Render(18, r.x + 15, r.y - 45, COLOR_WHITE);
        } else {
            const TextData& data = pilotNameText.GetData();
            const Point p = SafeLayoutPoint(data.pos);
            renameField.Render(13, p.x - 60 + (currentLanguage == 17 && !IsGamepad() ? 20 : 0), p.y - (IsTouch() ? 32 : 0),
                               COLOR_WHITE);
        }
    }
    classFit = 0;
    if (!IsDragging() && touchChoice == -1) {
        const bool shoulder = !IsGamepad() || IsLeftShoulderHeld();
        for (size_t i = 0; i < items.size() && shoulder; ++i) {
            InventoryItem& item = *items[i];
            if (gamepadFocus == FOCUS_PICKER && i < kFirstStored)
                continue;
            // What the armory shows: the storage page, or the picker's window of candidates,
            // which may lie on any page.
            bool visible = i < kFirstStored || (static_cast<int>(i) >= storageView && static_cast<int>(i) < storageView + 3);
            if (gamepadFocus == FOCUS_PICKER) {
                const auto at = std::find(pickerList.begin(), pickerList.end(), static_cast<int>(i));
                const int c = static_cast<int>(at - pickerList.begin());
                visible = at != pickerList.end() && c >= pickerScroll && c < pickerScroll + 3;
            }
            if (!visible || item.IsEmpty())
                continue;
            if (item.IsHighlighted() || item.GetHighlightedToggle() != -1) {
                item.DrawTooltip();
                if (std::shared_ptr<Skill> weapon = item.GetWeapon())
                    classFit = WeaponFitsMech(weapon->GetClass(), selectedMech->GetClass()) ? 1 : 2;
            }
        }
    }
    DrawTooltips();
    if (touchChoice == -1) {
        PushMatrix();
        if (IsGamepad())
            Translate(15.0f, 0.0f, 0.0f);
        radio.Render();
        PopMatrix();
    }
    DrawTouchConfirm();
}

void ResearchControl::RenderKeyboard()
{
    if (open && keyboard.open)
        keyboard.Render();
}

GL_Color ResearchControl::GetClassHintColour()
{
    if (classFit == 2)
        return COLOR_RED;
    if (classFit == 1)
        return COLOR_GREEN;
    return classTip.IsHovered() ? COLOR_YELLOW : COLOR_WHITE;
}

void ResearchControl::DrawTitleBar()
{
    Rect2D r = panelBox.GetRect();
    if (IsGamepad()) {
        r.x += 15;
        r.w += 15;
    } else if (IsTouch()) {
        r.y -= 32;
        r.h += 96;
    }
    int x = r.x, y = r.y, w = r.w;
    if (IsGamepad()) {
        DrawRectOutline(x, y - 48, 70, 40, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_PLATE);
        // The current mech's box ends where the title's frame begins (165 right): 100 wide it
        // reached 15 into the title's tab.
        DrawRectOutline(x + 80, y - 48, 85, 40, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_PLATE);
        DrawRectOutline(x + w - 70, y - 48, 70, 40, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_PLATE);
        DrawFlash(5, Rect2D(x + 3, y - 45, 64, 34), COLOR_GOLD);
        DrawFlash(4, Rect2D(x + w - 67, y - 45, 64, 34), COLOR_GOLD);
        x += 165;
        w -= 245;
    }
    const std::string title = GetTitle();
    // While the mech is renamed the tab is sized by the typed name, but the rename field draws it
    // (with its caret): drawing it in the tab too would show the name twice. The tab is then
    // drawn empty and widened by the name's width, measured as the tab measures its text.
    const Rect2D frame(x, y - 10, w, r.h + 10);
    const int extra = IsGamepad() ? 0 : 60;
    Point tab;
    if (renameField.IsActive() && !renamingPilot) {
        const int nameW = static_cast<int>(GetTextSizeForStyle(FitFontSize(FONT_TITLE, title, w), 1000, title).x);
        tab = DrawUiWindow(0, extra + nameW, 15, frame, "", "");
    } else {
        tab = DrawUiWindow(0, extra, 15, frame, title, "");
    }
    // The answer's x is the drawn title tab's width.
    const int T = std::max(0, tab.x);
    const bool rightToLeft = currentLanguage == 17;
    titleRect = Rect2D(x, y - 40, w, 40);
    // The class line has the bar beside the tab; right to left the tab stands at the right end,
    // so the line, its hot spot and the rename button are mirrored about the bar.
    const int classSpace = std::max(0, w - T - 24);
    classTip.hitRect = Rect2D(rightToLeft ? x : x + T + 24, y - 47, classSpace, 40);
    // The rename button is a 28 square, as the pilot's is.
    const int buttonW = 28;
    mechNameButton.hitRect = Rect2D(rightToLeft ? x + w + buttonW - T - 40 : x + T - 40, y - 50, buttonW, buttonW);
    // The line is fitted to its hot spot, which ends short of the rename button.
    const int classX = x + T + 10 + (w - T) / 2;
    const std::string subtitle = GetSubtitle();
    DrawTextCentered(FitFontSize(FONT_NORMAL_12, subtitle, classSpace), rightToLeft ? 2 * x + w - classX : classX,
                     y - 35, subtitle, GetClassHintColour());
    if (IsGamepad())
        DrawGamepadMechBar(r.x, r.y, r.w);
    if (!IsGamepad()) {
        const Rect2D b = mechNameButton.hitRect;
        DrawRectInt(b.x - 1, b.y - 1, b.w + 2, b.h + 2, COLOR_BLUE_DARK);
        if (renameField.IsActive()) {
            mechNameButton.SetEnabled(false);
        } else {
            mechNameButton.SetEnabled(true);
            mechNameButton.Render();
            ResourceControl::GetImage("ui/rename_small.png")->Render(b.x + 6, b.y + 5, false, COLOR_WHITE);
        }
    }
}

void ResearchControl::DrawGamepadMechBar(int x, int y, int w)
{
    // The triggers step through the mechs: their glyphs at the bar's ends, the mechs they reach
    // beside them and the current mech, larger, in the middle plate.
    const int style = GetSetting("gamepad_image", 0);
    const std::string folder = "gamepad/" + GetGamepadImageSet(false) + "/";
    const int left = x + (style == 2 ? 8 : 5);
    ImageData* rt = ResourceControl::GetImage(folder + "button_rt.png");
    // A glyph wider than 20 (the set's own are 28) stays inside the right box, 4 from its edge.
    const int right = std::min(x + w - (style == 1 ? 32 : style == 2 ? 28 : 20), x + w - 4 - rt->GetWidth());
    ResourceControl::GetImage(folder + "button_lt.png")->Render(left, y - 37, false, COLOR_WHITE);
    rt->Render(right, y - 37, false, COLOR_WHITE);
    const int count = static_cast<int>(mechs.size());
    const int current = static_cast<int>(std::find(mechs.begin(), mechs.end(), selectedMech) - mechs.begin());
    if (count == 0 || current >= count)
        return;
    const int s = style == 1 || style == 2 ? 5 : 0;
    Pawn* previous = mechs[static_cast<size_t>((current + count - 1) % count)];
    Pawn* next = mechs[static_cast<size_t>((current + 1) % count)];
    if (previous)
        previous->DrawSprite(x + 45 + s, y - 27, 1.0f, COLOR_BLUE_LIGHT, -2);
    if (next)
        next->DrawSprite(x + w - 45 - s, y - 27, 1.0f, COLOR_BLUE_LIGHT, -2);
    selectedMech->DrawSprite(x + 120, y - 37, 2.0f, COLOR_BLUE_LIGHT, -2);
}

void ResearchControl::DrawArmory()
{
    Rect2D r = armoryLayout.GetRect();
    if (IsGamepad())
        r.x += 30;
    const std::string title = GetText(pickerSlot == 2 ? "Upgrade_Armory_Pilots" : "Upgrade_Armory");
    const int needed = static_cast<int>(GetTextSizeForStyle(FONT_BOLD, INT_MAX, GetText("Upgrade_Armory")).x) + 40;
    if (r.w < needed) {
        r.x -= (needed - r.w) / 2;
        r.w = needed;
    }
    armoryBox = r;
    PushMatrix();
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, IsGamepad() ? COLOR_GOLD : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK.WithAlpha(0.95f));
    DrawTooltipBox(r);
    DrawHeaderTag(title, r.x, r.y + 2, 12, r.w, IsGamepad());
    if (!IsGamepad()) {
        const int stored = std::max(0, GetStoredCount());
        const int page = storageView / 3;
        const int pages = std::max(1, (stored + 2) / 3);
        DrawTextCentered(FONT_DIGITS, r.x + r.w / 2, r.y + r.h - 23 - 8, GetText("Upgrade_Page", std::to_string(page), std::to_string(pages)),
                         COLOR_WHITE);
    }
    for (int k = 0; k < 3; ++k) {
        InventoryItem* item = nullptr;
        if (gamepadFocus == FOCUS_PICKER) {
            const int c = pickerScroll + k;
            if (c < static_cast<int>(pickerList.size()))
                item = items[static_cast<size_t>(pickerList[static_cast<size_t>(c)])].get();
            if (item)
                item->SetSelected(c == pickerChoice);
        } else if (storageView + k < static_cast<int>(items.size())) {
            item = items[static_cast<size_t>(storageView + k)].get();
        }
        if (!item)
            item = &spareItem;
        Point at = UpgradeLoc(*lua, "upgrade_armory" + std::to_string(k));
        if (IsGamepad())
            at.x += 30;
        // A slot item shown in the picker keeps its own place in the panel.
        if (item != &spareItem && gamepadFocus == FOCUS_PICKER && item->kind != InventoryItem::KIND_STORAGE) {
            const bool wasSmall = item->small;
            const Point old = item->GetPosition();
            item->small = true;
            item->SetPosition(at);
            DrawItem(*item, 0);
            item->small = wasSmall;
            item->SetPosition(old);
            continue;
        }
        item->small = true;
        item->SetPosition(at);
        DrawItem(*item, 0);
    }
    const Point up = UpgradeLoc(*lua, "upgrade_storage_up");
    const Point down = UpgradeLoc(*lua, "upgrade_storage_down");
    pageUp.SetPosition(up);
    pageDown.SetPosition(down);
    if (!IsGamepad() || pageUp.IsEnabled()) {
        pageUp.Render();
        DrawArrow(pageUp.hitRect.x + pageUp.hitRect.w / 2 - 6, pageUp.hitRect.y + 8, 12, 12, 0,
                  pageUp.IsEnabled() ? COLOR_WHITE : COLOR_BLUE_LIGHT);
    }
    if (!IsGamepad() || pageDown.IsEnabled()) {
        pageDown.Render();
        DrawArrow(pageDown.hitRect.x + pageDown.hitRect.w / 2 - 6, pageDown.hitRect.y + 8, 12, 12, 2,
                  pageDown.IsEnabled() ? COLOR_WHITE : COLOR_BLUE_LIGHT);
    }
    const bool slotDragged = IsDragging() && (heldItem < kFirstStored || leftSlot);
    if (slotDragged) {
        if (armoryHot)
            DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_GOLD, COLOR_GREEN.WithAlpha(0.35f));
        else
            DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_YELLOW, COLOR_GREEN.WithAlpha(0.15f));
    }
    PopMatrix();
}

int FitTestTextWrap(int wrap, int unwrappedWidth, int boxHeight, const std::function<int(int)>& heightAt)
{
    // While the text is too tall the column widens by 10, but never past the text's unwrapped
    // width: there it is one line and cannot get any shorter (one long word would otherwise
    // widen it for ever).
    int height = heightAt(wrap);
    while ((height > boxHeight || height > 65) && wrap < unwrappedWidth) {
        wrap += 10;
        height = heightAt(wrap);
    }
    return wrap;
}

void ResearchControl::DrawTestMech()
{
    Rect2D box = testBoxLayout.GetRect();
    box.x -= 5;
    box.w += 5;
    Rect2D b = LayoutBox("upgrade_test_button").GetRect();
    const int dy = IsTouch() ? 54 : -10;
    box.y += dy;
    b.y += dy;
    if (IsTouch()) {
        box.h += 32;
        b.h += 32;
    }
    int centre = b.x + 90;
    const int preferred = testButton.GetPreferredWidth();
    if (preferred > b.w) {
        const int diff = preferred - b.w;
        b.w = preferred;
        box.x -= diff;
        box.w += diff;
        b.x -= diff;
        centre -= diff;
    }
    const std::string text = GetText("Upgrade_Test");
    const int unwrapped = static_cast<int>(GetTextSizeForStyle(FONT_NORMAL, INT_MAX, text).x) + 1;
    const int wrap = FitTestTextWrap(175, unwrapped, box.h, [&text](int width) {
        return static_cast<int>(GetTextSizeForStyle(FONT_NORMAL, width, text).y);
    });
    box.x -= wrap - 175;
    box.w += wrap - 175;
    centre -= (wrap - 175) / 2;
    testBox = box;
    testButton.hitRect = b;
    DrawRectOutline(box.x, box.y, box.w, box.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTooltipBox(box);
    testButton.Render();
    DrawTextCenteredAtScaled(FONT_NORMAL, centre, box.y + 3 + box.h / 2, wrap, text, COLOR_WHITE);
}

void ResearchControl::DrawTooltips()
{
    if (IsDragging() || !tips.empty() || !selectedMech)
        return;
    auto at = [this](const std::string& name) { return UpgradeLoc(*lua, name); };
    if (IsReactorHot()) {
        Point p = at("reactor_tooltip");
        if (IsGamepad()) {
            p.x += 20;
            p.y -= 50;
        }
        DrawTooltipByKey(p.x, p.y, "UpgradeReactor");
    } else if (undoButton.IsHovered()) {
        const Point p = at("reactor_undoTip");
        DrawTooltipByKey(p.x, p.y, "UndoCore");
    } else if (healthTip.IsHovered() || healthToggle.IsShoulderHeldWhileHighlighted()) {
        const Point p = at("upgrade_healthTip");
        DrawTooltipAtPoint(p.x, p.y, selectedMech->BuildHealthTooltip(), GetText("TipTitle_Health"));
    } else if (moveTip.IsHovered() || moveToggle.IsShoulderHeldWhileHighlighted()) {
        const Point p = at("upgrade_moveTip");
        DrawTooltipAtPoint(p.x, p.y, selectedMech->BuildMoveTooltip(), GetText("TipTitle_Move"));
    } else if (classTip.IsHovered()) {
        const Point p = at("upgrade_classTip");
        DrawTooltipByKey(p.x, p.y, selectedMech->IsTechnoVek() ? "Cyborg" : "MechClass");
    } else if (xpTip.IsHovered()) {
        const Point p = at("upgrade_xpTip");
        selectedMech->GetPilot()->DrawXpTooltip(p.x, p.y);
    } else if (pilotNameButton.IsHovered()) {
        DrawTooltipByKey(pilotNameButton.hitRect.x + 45, pilotNameButton.hitRect.y, "RenamePilot");
    } else if (mechNameButton.IsHovered()) {
        DrawTooltipByKey(mechNameButton.hitRect.x + 45, mechNameButton.hitRect.y, "RenameMech");
    } else if (selectedMech->IsAbility("Ismer_Skill") && healthToggle.hitRect.Contains(pointerX, pointerY)) {
        DrawTooltipByKey(healthToggle.hitRect.x + 145, healthToggle.hitRect.y, "IsmerHealth");
    }
    std::shared_ptr<Pilot> pilot = GetOwnPilot();
    if (!pilot)
        return;
    // Info on the pilot slot itself shows every skill at once, stacked beside the panel: the big
    // slot has no tooltip of its own.
    const bool stacked =
        IsGamepad() && gamepadFocus == FOCUS_PILOT && IsLeftShoulderHeld() && tutorialStep == -1;
    Point next(skillButtons[0].hitRect.x + 315,
               skillButtons[0].hitRect.y - (PilotHasAbility() && pilot->GetPowerCost() <= 0 ? 175 : 250));
    for (int i = 2; i >= 0; --i) {
        TamselButton& button = skillButtons[i];
        if (i == 2 && !PilotHasAbility())
            continue;
        if (i == 2 && IsTouch() && pilot->GetPowerCost() > 0 && !IsTouchHold())
            continue;
        button.SetEnabled(false);
        const int focus = i == 0 ? FOCUS_SKILL1 : i == 1 ? FOCUS_SKILL2 : FOCUS_ABILITY;
        const bool shown = button.hitRect.Contains(pointerX, pointerY) ||
                           (gamepadFocus == focus && IsLeftShoulderHeld() && tutorialStep == -1);
        if (stacked) {
            const Rect2D drawn = pilot->GetSkillTooltip(next.x, next.y, i + 1);
            if (drawn.h > 0)
                next.y += drawn.h + 20;
        } else if (shown) {
            int x = button.hitRect.x + 185 + (IsGamepad() ? 130 : 0);
            // Beside the pilot column the box would lie on the reactor's Install and Take out
            // buttons while the pointer rests on the ability it is about to power: it starts
            // right of them. (In gamepad mode the reactor shows its rows elsewhere.)
            if (!IsGamepad())
                x = std::max(x, std::max(installButton.hitRect.x + installButton.hitRect.w,
                                         undoButton.hitRect.x + undoButton.hitRect.w) + 10);
            pilot->GetSkillTooltip(x, button.hitRect.y - 25, i + 1);
        }
    }
}

void ResearchControl::DrawTouchConfirm()
{
    if (touchChoice == -1)
        return;
    DrawRectInt(0, 0, ScreenSizeX(), ScreenSizeY(), GL_Color(0, 0, 0, 0.85f));
    DrawReactorPanel();
    Rect2D element(-1, -1, 0, 0);
    bool freeWeapon = false;
    if (touchChoice >= 0 && touchChoice < kFirstStored) {
        InventoryItem& item = *items[static_cast<size_t>(touchChoice)];
        item.SetSelected(true);
        Rect2D column = item.GetRect();
        if (touchSubChoice == -1) {
            item.Render(0, InventoryItem::kItemOnly);
            element = item.GetRect();
            freeWeapon = item.GetWeapon() && item.GetWeapon()->GetPowerCost() == 0;
        } else if (touchSubChoice < static_cast<int>(item.toggles.size())) {
            item.Render(0, touchSubChoice);
            element = item.toggles[static_cast<size_t>(touchSubChoice)]->hitRect;
            column = element;
            element.y += 15;
        }
        // At its usual place the tooltip lies over the item's right part, and the confirm button
        // under the chosen element covered its lower rows (the damage among them): here it stands
        // beside the element and its button, right of them where the screen leaves it room, else
        // left of them. Left of the first weapon on a narrow window it lay on the reactor's
        // Install and Take out, which stay live over the dimming: the reactor's side is taken
        // only where the box ends before the reactor.
        const Point size = item.GetTooltipSize();
        const Rect2D confirm(element.x, element.y + element.h, element.w, 80);
        const int top = std::min(column.y, element.y);
        const Rect2D taken(column.x, top, column.w, confirm.y + confirm.h - top);
        const Point at = PlaceTappedTooltip(column, taken, size, GetReactorPanelRect(), item.GetRect().y - 65,
                                            ScreenSizeX(), ScreenSizeY());
        item.DrawTooltipAt(at.x, at.y);
    } else if (touchChoice == 1001) {
        // The toggle's face carries no label of its own: its label and stat icon go over it again.
        healthToggle.Render();
        DrawHealthUpgrade();
        element = healthToggle.hitRect;
        element.y += 15;
        const Point p = UpgradeLoc(*lua, "upgrade_healthTip");
        DrawTooltipAtPoint(p.x, p.y, selectedMech->BuildHealthTooltip(), GetText("TipTitle_Health"));
    } else if (touchChoice == 1002) {
        moveToggle.Render();
        DrawMoveUpgrade();
        element = moveToggle.hitRect;
        element.y += 15;
        const Point p = UpgradeLoc(*lua, "upgrade_moveTip");
        DrawTooltipAtPoint(p.x, p.y, selectedMech->BuildMoveTooltip(), GetText("TipTitle_Move"));
    } else if (touchChoice == 1000) {
        pilotPowerToggle.Render();
        element = pilotPowerToggle.hitRect;
        element.y += 15;
        if (std::shared_ptr<Pilot> pilot = GetOwnPilot())
            pilot->GetSkillTooltip(pilotPowerToggle.hitRect.x + 350, pilotPowerToggle.hitRect.y - 25, 3);
    }
    touchConfirm.hitRect = Rect2D(element.x, element.y + element.h, element.w, 80);
    // A weapon that needs no power has nothing to switch: its disabled button carries the note
    // that says so instead of its own label, which the note stood over.
    touchConfirm.SetText(freeWeapon ? "" : "Upgrade_Toggle_Power");
    touchConfirm.SetEnabled(!freeWeapon);
    // As wide as the tapped element: under an upgrade's small box "Switch power" ran past both of
    // the button's sides, so the label wraps inside it.
    touchConfirm.SetTextWidth(std::max(40, element.w - 12));
    touchConfirm.Render();
    if (freeWeapon)
        DrawTextCentered(FONT_BOLD, element.x + element.w / 2, element.y + element.h + 30, GetText("Upgrade_No_Power_Required"),
                         COLOR_WHITE);
}

Point ResearchControl::PlaceTappedTooltip(const Rect2D& column, const Rect2D& taken, const Point& size,
                                          const Rect2D& reactor, int y, int screenW, int screenH)
{
    const auto offReactor = [&](int x) { return x + size.x + 5 <= reactor.x || x >= reactor.x + reactor.w + 5; };
    const auto clear = [&](int x) { return x >= 0 && x + size.x <= screenW && offReactor(x); };
    const int right = column.x + column.w + 15;
    const int left = column.x - 15 - size.x;
    if (clear(right))
        return Point(right, y);
    if (clear(left))
        return Point(left, y);
    // Neither side: under or over the element, centred on its column as far as the screen lets
    // it, and moved beside the reactor where it would lie on it. (At the screen's right edge, the
    // last place it once took, it stood on a card at the right of the panel.)
    int x = std::clamp(column.x + column.w / 2 - size.x / 2, 0, std::max(0, screenW - size.x));
    if (!offReactor(x)) {
        const int pastReactor = reactor.x + reactor.w + 5;
        const int beforeReactor = reactor.x - 5 - size.x;
        if (pastReactor + size.x <= screenW)
            x = pastReactor;
        else if (beforeReactor >= 0)
            x = beforeReactor;
    }
    const int below = taken.y + taken.h + 5;
    const int above = taken.y - 5 - size.y;
    if (x >= 0 && x + size.x <= screenW && offReactor(x)) {
        if (below + size.y <= screenH)
            return Point(x, below);
        if (above >= 0)
            return Point(x, above);
    }
    // Too tall for either: beside the element still, on the reactor's panel rather than on the
    // element it tells of.
    if (right + size.x <= screenW)
        return Point(right, y);
    if (left >= 0)
        return Point(left, y);
    return Point(std::max(0, screenW - size.x), y);
}

void ResearchControl::PlaceTutorialTips()
{
    for (auto& tip : tips) {
        Point anchor(-1, -1);
        const std::string text = tip->GetText();
        if (text == "Tutorial_Cores2") {
            if (IsGamepad()) {
                const Rect2D r = gamepadReactorBox.GetRect();
                anchor = Point(r.x + r.w, r.y + r.h - 45);
            } else {
                anchor = Point(installButton.hitRect.x + 75, installButton.hitRect.y + 12);
            }
        } else if (text == "Tutorial_Cores3") {
            // Left of the hull upgrade, its arrow pointing right at it, over the pilot's and the
            // reactor's columns (the core is in by now): right of it the box stood on the stride
            // upgrade and the weapons, and where the screen left no room there it went left of the
            // anchor onto the hull upgrade itself. Above the toggle the title bar leaves no room
            // by touch, and under it stand the weapons.
            const Rect2D hull = healthToggle.hitRect;
            tip->arrowKind = 3;
            anchor = Point(hull.x - 5, hull.y + hull.h / 2);
        } else if (text == "Tutorial_PoweredPilot") {
            // A box right of the toggle would lie on the reactor's Install and Take out buttons,
            // which the tip asks the player to use: it stands under the toggle and points up at it,
            // raised where the screen's bottom edge leaves too little room under the toggle.
            // The toggle as drawn: the controller's arrangement draws the pilot panel 130 right of
            // its hit boxes' frame.
            Rect2D t = pilotPowerToggle.hitRect;
            if (IsGamepad())
                t.x += 130;
            const int tipHeight = tip->rect.h > 0 ? tip->rect.h : tip->layout.GetRect().h;
            tip->arrowKind = 1;
            anchor = Point(t.x + t.w / 2, std::min(t.y + t.h, ScreenSizeY() - 20 - tipHeight - 45));
        }
        if (anchor != tip->anchor && anchor != Point(-1, -1))
            tip->SetAnchor(anchor.x, anchor.y);
    }
}

void ResearchControl::DrawTab(int index, int x, int y)
{
    if (index < 0 || index >= static_cast<int>(mechs.size()) || !mechs[static_cast<size_t>(index)])
        return;
    Pawn* mech = mechs[static_cast<size_t>(index)];
    if (!open)
        DrawMechAlert(mech, x + 30, y - 30, false);
    if (static_cast<size_t>(index) >= tabs.size())
        return;
    const Rect2D sprite = GetTabSpriteRect(index, tabs[static_cast<size_t>(index)].hitRect);
    if (sprite.w <= 0)
        return;
    mech->DrawSprite(sprite.x + sprite.w / 2, sprite.y + sprite.h / 2, 1.0f, COLOR_WHITE, -2);
}

Rect2D ResearchControl::GetTabSpriteRect(int index, const Rect2D& r)
{
    // While the window is open the current tab is tall and reaches up to the mech of the tab
    // below it; only the current mech stands over its tab then.
    if (index < 0 || index >= static_cast<int>(mechs.size()) || !mechs[static_cast<size_t>(index)] ||
        (open && index != currentTab))
        return Rect2D(0, 0, 0, 0);
    Animation* anim = mechs[static_cast<size_t>(index)]->GetAnim(8);
    if (!anim || anim->empty)
        return Rect2D(0, 0, 0, 0);
    const int w = anim->definition.frameWidth;
    const int h = anim->definition.frameHeight;
    // The layout's place, from the point the tab strip draws a tab's face at (its middle, 5 lower).
    const Point at = UpgradeLoc(*lua, "upgrade_platform_unit");
    const int cx = r.x + static_cast<int>(std::round(r.w / 2.0f)) + at.x;
    int top = r.y + static_cast<int>(std::round(r.h / 2.0f)) + 5 + at.y - h / 2;
    // Grown tall (the open tab, and every tab by touch) the tab reaches up round its mech: there
    // the mech stood on the tab's top edge, across its frame. It then stands inside the tab, the
    // label moved under it (GetTabLabelOffset); a tab still too short for that (growing) keeps it
    // wholly above its edge.
    if (top < r.y && top + h > r.y) {
        if (r.h - kTabSpriteInset - h >= kTabLabelRoom)
            top = r.y + kTabSpriteInset;
        else
            top = r.y - h;
    }
    return Rect2D(cx - w / 2, top, w, h);
}

Point ResearchControl::GetTabLabelOffset(int index, const Rect2D& r)
{
    const Rect2D sprite = GetTabSpriteRect(index, r);
    if (sprite.w <= 0 || sprite.y < r.y)
        return Point(0, 0);
    // The label's middle halfway between the mech's feet and the tab's bottom edge.
    const int middle = (sprite.y + sprite.h + r.y + r.h) / 2;
    return Point(0, middle - (r.y + r.h / 2));
}

void ResearchControl::DrawTabHover(int index, int x, int y)
{
    if (index < 0 || index >= static_cast<int>(mechs.size()) || !mechs[static_cast<size_t>(index)])
        return;
    // The card takes the dark fill of the hangar's cards: on a gold fill its white name and yellow
    // class could hardly be read. The gold stays as the frame that marks the hovered tab's card.
    const Rect2D card = DrawMechCard(mechs[static_cast<size_t>(index)], x, y, COLOR_BLUE_DARK);
    DrawRectOutline(card.x, card.y, card.w, card.h, 2, COLOR_GOLD);
}
