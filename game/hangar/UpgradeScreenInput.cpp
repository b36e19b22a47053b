// The upgrade screen's frame update and its pointer, touch and keyboard input: hover, drag and
// drop between the slots and the storage, clicks on the power toggles and the buttons, renaming.
#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL.h>

#include "Utilities/FontIds.h"
#include "engine/core/GameEventBus.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "platform/os/Log.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSound.h"
#include "game/hangar/InventoryItem.h"
#include "game/hangar/ResearchControl.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

namespace {

// A finger held this long shows information instead of clicking.
bool IsLongTouch() { return IsTouch() && IsTouchHold(); }
}  // namespace

void ResearchControl::Close()
{
    FinishRename();
    if (confirmBox.open)
        confirmBox.Close();
    SlidingWindow::Close();
    DeleteTips();
    tutorialStep = -1;
    heldItem = -1;
    radio.Reset();
}

void ResearchControl::Update()
{
    if (!open)
        return;
    // The items' red alerts and scrolling names, and the switches' alerts, run for their time.
    for (auto& item : items)
        item->Step();
    for (SkillToggle* toggle : {&pilotPowerToggle, &healthToggle, &moveToggle})
        toggle->Step();
    // The slide and the tabs step here, once a frame, as everything below: the drawing only draws
    // (the map may draw the screen twice in a frame, once recorded, to see whether its kept picture
    // still holds).
    if (!AdvanceSlide())
        return;
    // The controller shows no tabs while the window is open.
    if (!IsGamepad())
        StepTabs();
    // A name typed by the keyboard ends when the controller takes over: it renames with its own
    // on-screen keyboard.
    if (IsGamepad())
        FinishRename();
    if (GameEventFired(ENGINE_EVENT_GAMEPAD_MODE) && IsGamepad() && !tips.empty() && tips.front()->GetText() == "Tutorial_Cores3") {
        gamepadFocus = FOCUS_HEALTH;
        tutorialStep = 1;
    }
    if (tutorialStep == 0 && !flashTimer.running)
        Flash(2);
    if (flashTimer.running)
        flashTimer.Update();
    if (!IsGamepad()) {
        gamepadFocus = -1;
        pickerSlot = -1;
        if (keyboard.open)
            keyboard.Close();
    } else if (gamepadFocus == -1) {
        gamepadFocus = FOCUS_PILOT;
    }
    // The ability's focus marks its power toggle (gold, and what A powers).
    pilotPowerToggle.SetSelected(gamepadFocus == FOCUS_ABILITY);
    // No pilot line plays over a touch confirmation.
    if (touchChoice == -1) {
        voiceTimer.Update();
        radio.Update();
        // The line is said over the pilot slot, whose name already stands under the portrait: a
        // name plate under the box's portrait would cover it.
        radio.current.speakerName.clear();
    } else {
        radio.Reset();
    }
    renameField.Update();

    // The reactor's two buttons share one width, wide enough for the longer label.
    int w = std::max(undoButton.GetPreferredWidth(), 85);
    w = std::max(w, static_cast<int>(GetTextSizeForStyle(FONT_BOLD, 100000, GetText("Upgrade_Install")).x) + 25);
    w = std::min(w, 108);
    const Point at = UpgradeLoc(*lua, "upgrade_button");
    const int touchExtra = IsTouch() ? 32 : 0;
    installButton.hitRect = Rect2D(at.x - (w - 85) / 2, at.y, w, LayoutBox("upgrade_reactor_box").GetRect().h + touchExtra);
    undoButton.hitRect = Rect2D(at.x - (w - 85) / 2, at.y + (IsTouch() ? 97 : 65), w,
                                LayoutBox("upgrade_undo_box").GetRect().h + touchExtra);
    const bool undo = reactor && reactor->HasUndoPower();
    undoButton.SetEnabled(undo);
    undoButton.textColour = undo ? COLOR_WHITE : COLOR_LIGHT_GRAY;

    if (selectedMech && reactor) {
        const bool ismer = selectedMech->IsAbility("Ismer_Skill");
        if (ismer && selectedMech->GetHealthPower().IsPowered()) {
            reactor->Refund(selectedMech->GetHealthPower());
            selectedMech->ResetHealthPower();
        }
        healthToggle.SetEnabled(!ismer);
        // The health tip asks for the new core's power. Once none is left (it went to a weapon,
        // an upgrade or the pilot, or the core came out again) it asks for nothing the player
        // can do, and left standing it covers the stored items and their tooltips.
        if (tutorialStep == 1 && reactor->GetFreePower() < 1) {
            tutorialStep = -1;
            DeleteTips();
        }
    }

    if (!tips.empty()) {
        tips.front()->Update();
        if (tips.front()->IsClosed() && !tips.front()->IsClosingRunning()) {
            tips.erase(tips.begin());
            ResetMousePosition();
        }
    }
    if (GetFreeCores() >= 1 && reactor && reactor->GetCoreCount() < kMaxCores && tips.empty() &&
        !IsTutorialSeen("Tutorial_Cores2")) {
        MarkTutorialSeen("Tutorial_Cores");
        MarkTutorialSeen("Tutorial_Cores2");
        ShowTip("Tutorial_Cores2", 0);
        tutorialStep = 0;
    }
    if (HasStoredKind(InventoryItem::KIND_PILOT))
        MarkTutorialSeen("Tutorial_Pilot");
    if (HasStoredKind(InventoryItem::KIND_WEAPON))
        MarkTutorialSeen("Tutorial_Weapon");
    FixStoragePaging();
    // A weapon's tooltip judges it against the selected mech, and shows that mech when it does
    // not suit it.
    // Animation 8 is the unit's shadowless sprite, the one screens draw.
    Animation* mechSprite = selectedMech ? selectedMech->GetAnim(8) : nullptr;
    if (mechSprite && mechSprite->empty)
        mechSprite = nullptr;
    for (auto& item : items) {
        item->tooltipContext = mechSprite;
        if (std::shared_ptr<Skill> weapon = item->GetWeapon())
            if (selectedMech && weapon->GetOwnerId() == -1)
                weapon->SetMechClass(selectedMech->GetClass());
    }
    // The pilot's power tip, once ever, the first time the panel shows a pilot whose ability
    // takes power (the panel shows once the window has slid open). It points at the ability's
    // toggle, laid out here for the tip's first frame.
    if (selectedMech)
        LayoutSkillSlots();
    if (!slideTracker.running && !IsTutorialSeen("Tutorial_PoweredPilot")) {
        const std::shared_ptr<Pilot> pilot = GetOwnPilot();
        if (pilot && PilotHasAbility() && pilot->GetPowerCost() > 0) {
            ShowTip("Tutorial_PoweredPilot", 0);
            MarkTutorialSeen("Tutorial_PoweredPilot");
        }
    }
    PlaceTutorialTips();
    UpdateItemStates();
}

bool ResearchControl::IsMouseOverContent()
{
    if (!tips.empty() && tips.front()->IsHovered())
        return true;
    return armoryBox.Contains(pointerX, pointerY) || testBox.Contains(pointerX, pointerY) ||
           titleRect.Contains(pointerX, pointerY);
}

void ResearchControl::MouseMove(int x, int y)
{
    MouseMoveTabs(x, y);
    UpdateHover(x, y);
}

void ResearchControl::UpdateHover(int x, int y)
{
    if (touchChoice != -1) {
        touchConfirm.MouseMove(x, y, false);
        installButton.MouseMove(x, y, false);
        undoButton.MouseMove(x, y, false);
        return;
    }
    if (slideTracker.running) {
        x = -1;
        y = -1;
    }
    if (confirmBox.open) {
        confirmBox.MouseMove(x, y);
        x = -1;
        y = -1;
    }
    if (!tips.empty() && tips.front()->MouseMove(x, y)) {
        x = -1;
        y = -1;
    }
    const bool dragging = IsDragging();
    for (int i = 0; i < 3; ++i)
        items[static_cast<size_t>(i)]->UpdateHover(x, y);
    if (dragging && heldItem >= 0 && heldItem < kFirstStored && !items[static_cast<size_t>(heldItem)]->Contains(x, y))
        leftSlot = true;
    if (!dragging)
        for (int k = 0; k < 3; ++k) {
            const size_t i = static_cast<size_t>(storageView + k);
            if (i < items.size())
                items[i]->UpdateHover(x, y);
        }
    pointerX = x;
    pointerY = y;
    armoryHot = armoryBox.Contains(x, y);
    if (dragging && heldItem >= kFirstStored && !armoryHot)
        leftSlot = true;
    if (dragging) {
        x = -1;
        y = -1;
    }
    for (Button* button : hoverList)
        button->MouseMove(x, y, false);
    if (PilotHasAbility())
        pilotPowerToggle.MouseMove(x, y, false);
    mechNameButton.MouseMove(x, y, false);
    pilotNameButton.MouseMove(x, y, false);
    for (int i = 0; i < 3; ++i)
        if (i < 2 || PilotHasAbility())
            skillButtons[i].MouseMove(x, y, true);
    classTip.MouseMove(x, y, true);
    healthTip.MouseMove(x, y, true);
    moveTip.MouseMove(x, y, true);
    xpTip.MouseMove(x, y, true);
    const bool hot = IsReactorHot();
    if (hot && !reactorHot)
        PlayUiSound("/ui/general/highlight_button");
    reactorHot = hot;
}

bool ResearchControl::IsDragging() const
{
    if (heldItem < 0 || heldItem >= static_cast<int>(items.size()) || pickUpPoint.IsNone())
        return false;
    const double dx = static_cast<double>(pointerX) - pickUpPoint.x;
    const double dy = static_cast<double>(pointerY) - pickUpPoint.y;
    return std::sqrt(dx * dx + dy * dy) > (IsTouch() ? 10.0 : 5.0);
}

void ResearchControl::MouseButton(int action, int button)
{
    if (IsTouch())
        return;
    HandleClick(action, button);
}

void ResearchControl::TouchEvent(int action, int x, int y)
{
    MouseMove(x, y);
    HandleClick(action, 1);
}

namespace {
// The screen's buttons, in the order FeedResearchButtons answers them.
enum { CLICK_TEST, CLICK_INSTALL, CLICK_PAGE_UP, CLICK_PAGE_DOWN, CLICK_UNDO, CLICK_TOUCH_CONFIRM };

// Hands a press or release to the screen's buttons; answers the CLICK_ value of the one clicked,
// -1 for none. The buttons under an open question take nothing.
int FeedResearchButtons(ResearchControl& r, int state, int button)
{
    if (button != 1 || r.confirmBox.open)
        return -1;
    return FeedMouseButtons({&r.testButton, &r.installButton, &r.pageUp, &r.pageDown, &r.undoButton, &r.touchConfirm},
                            state, button);
}

void ActOnResearchButton(ResearchControl& r, int hit)
{
    if (IsLongTouch())
        return;
    switch (hit) {
    case CLICK_TEST: r.testMech = r.selectedMech; break;
    case CLICK_INSTALL:
        r.InstallCore();
        ResetMousePosition();
        break;
    case CLICK_PAGE_UP:
        r.storageView = std::max(ResearchControl::kFirstStored, r.storageView - 3);
        ResetMousePosition();
        break;
    case CLICK_PAGE_DOWN:
        r.storageView += 3;
        ResetMousePosition();
        break;
    case CLICK_UNDO:
        r.RemoveCore();
        ResetMousePosition();
        break;
    default: break;
    }
}
}  // namespace

void ResearchControl::HandleClick(int state, int button)
{
    // The buttons act on the release over the button that was pressed (a finger's lift over the
    // button it touched); items are picked up on the press and dropped on the release.
    const int hit = FeedResearchButtons(*this, state, button);
    // The first tip sees every press and release (it closes on the release over it) and takes
    // what lands on it.
    const bool tipTook = !tips.empty() && !IsLongTouch() && tips.front()->MouseButton(state, button);
    if (touchChoice != -1) {
        if (state != 2)
            return;
        if (hit == CLICK_TOUCH_CONFIRM) {
            ClickPower();
            // (The lift is over the chosen element's toggles: none keeps a tooltip up.)
            ResetMousePosition();
        } else if (hit == CLICK_INSTALL) {
            InstallCore();
            ResetMousePosition();
        } else if (hit == CLICK_UNDO) {
            RemoveCore();
            ResetMousePosition();
        } else {
            touchChoice = -1;
            touchSubChoice = -1;
            ResetMousePosition();
        }
        return;
    }
    if (state == 1 && button == 1) {
        SlidingWindow::HandleClick();
        if (!open || closing)
            return;
    }
    if (confirmBox.open) {
        confirmBox.MouseButton(state, button);
        return;
    }
    if (button == 2) {
        // The items under the pointer scroll away: nothing may stay hovered (a hovered stored
        // item off the page would keep its drop targets outlined).
        UpdateHover(-1, -1);
        if (state == 1 && storageView > kFirstStored)
            storageView = std::max(kFirstStored, storageView - 3);
        else if (state == 2 && storageView + 3 < static_cast<int>(items.size()))
            storageView += 3;
        return;
    }
    if (button == 1 && state == 2) {
        const int pressedToggle = std::exchange(pressedPowerToggle, -1);
        const bool dropped = heldItem != -1 && IsDragging();
        if (!dropped) {
            // A mouse click toggles power on the release over the toggle that was pressed: a press
            // elsewhere (on a tip that it closes, say) dragged onto a weapon changes nothing. Touch
            // picks its toggle first and confirms it with its own button; a finger lifted more than
            // 10 units from where it touched made a drag, which chooses nothing (a quick swipe that
            // ended on a toggle flipped it).
            const bool sameToggle =
                IsTouch() ? std::hypot(pointerX - pressPoint.x, pointerY - pressPoint.y) <= 10.0
                          : HighlightedPowerToggle() == pressedToggle;
            if (!IsLongTouch() && sameToggle)
                ClickPower();
        } else if (!armoryHot) {
            for (size_t j = 0; j < items.size(); ++j) {
                InventoryItem& item = *items[j];
                // Disabled items (not valid targets) are never hovered.
                if (static_cast<int>(j) != heldItem && item.Contains(pointerX, pointerY) &&
                    AcceptsDrop(static_cast<int>(j), heldItem)) {
                    const bool visible = j < kFirstStored ||
                                         (static_cast<int>(j) >= storageView && static_cast<int>(j) < storageView + 3);
                    if (!visible)
                        continue;
                    InstallItem(heldItem, static_cast<int>(j));
                    ResetMousePosition();
                    break;
                }
            }
        } else {
            InstallItem(heldItem, kToStorage);
        }
        if (IsTouch()) {
            StartRename();
            ClickButtons(tipTook);
        }
        ActOnResearchButton(*this, hit);
        heldItem = -1;
        pickUpPoint = Point();
        // A lifted finger leaves no pointer behind it: after a drag the item under the lift point
        // would stay hovered, its tooltip and the drop outlines drawn with no finger down; after a
        // tap the hot spot it landed on (the class line, the rank, a skill) kept its tooltip up
        // until the next touch. Information shows while the finger is down.
        if (IsTouch()) {
            ResetMousePosition();
            UpdateHover(-1, -1);
        }
        return;
    }
    if (button == 1 && state == 1) {
        pressedPowerToggle = HighlightedPowerToggle();
        pressPoint = Point(pointerX, pointerY);
        for (size_t j = 0; j < items.size(); ++j) {
            InventoryItem& item = *items[j];
            const bool visible =
                j < kFirstStored || (static_cast<int>(j) >= storageView && static_cast<int>(j) < storageView + 3);
            if (!visible || item.IsEmpty() || !item.Contains(pointerX, pointerY))
                continue;
            if (j == 2 && selectedMech && selectedMech->IsTechnoVek() && item.GetPilot())
                continue;
            heldItem = static_cast<int>(j);
        }
        if (heldItem != -1) {
            pickUpPoint = Point(pointerX, pointerY);
            leftSlot = false;
        }
        if (!IsTouch()) {
            StartRename();
            ClickButtons(tipTook);
        }
        return;
    }
    if (state == 1 && button != 1)
        Close();
}

// What a click does besides the buttons (ActOnResearchButton, on the release): the first tip
// takes it, or it ends a rename made elsewhere.
void ResearchControl::ClickButtons(bool tipTook)
{
    if (IsLongTouch() || tipTook)
        return;
    if (renameField.IsActive() && !mechNameButton.IsHovered() && !pilotNameButton.IsHovered())
        FinishRename();
}

void ResearchControl::StartRename()
{
    if (!selectedMech)
        return;
    if (mechNameButton.IsHovered()) {
        renameField.SetText(selectedMech->GetMechName());
        renameField.StartInput(mechNameButton.GetRect());
        renamingPilot = false;
    } else if (pilotNameButton.IsHovered() && GetOwnPilot()) {
        renamingPilot = true;
        renameField.SetText(GetOwnPilot()->GetName());
        renameField.StartInput(pilotNameButton.GetRect());
    }
}

void ResearchControl::FinishRename()
{
    if (!renameField.IsActive())
        return;
    if (selectedMech) {
        if (!renamingPilot)
            selectedMech->SetMechName(renameField.GetText());
        else if (std::shared_ptr<Pilot> pilot = GetOwnPilot())
            pilot->Rename(renameField.GetText());
        runChanged = true;
    }
    renameField.StopInput();
}

bool ResearchControl::IsSettled() const
{
    return heldItem == -1 && !renameField.IsActive() && !keyboard.open;
}

void ResearchControl::Key(int action, int key)
{
    if (!renameField.IsActive()) {
        SlidingWindow::Key(action, key);
        return;
    }
    if (key == 27 || key == 0x4000010E) {
        FinishRename();
    } else if (key == 13) {
        const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        if (!IsCJKLanguage() || ctrl)
            FinishRename();
    }
}

Pawn* ResearchControl::GetPawn(int id)
{
    for (Pawn* mech : mechs)
        if (mech && mech->GetId() == id)
            return mech;
    return nullptr;
}

Point ResearchControl::GetVoicePortrait(int)
{
    // A bark's portrait stands over the pilot's own. Its speaker's name plate hangs under the
    // portrait (145 high in all); the box is raised as far as needed for the plate to end above
    // the pilot's name line under the item, which it covered when both started at the item's top.
    constexpr int kRadioBoxHeight = 145;
    const Point p = items[2]->GetPosition();
    const int nameTop = SafeLayoutPoint(pilotNameText.GetData().pos).y - (IsTouch() ? 32 : 0);
    if (nameTop <= p.y)
        return Point(p.x + 1, p.y);
    return Point(p.x + 1, std::min(p.y, nameTop - kRadioBoxHeight - 2));
}

void ResearchControl::UpdateItemStates()
{
    const bool dragging = IsDragging();
    for (size_t j = 0; j < items.size(); ++j) {
        InventoryItem& item = *items[j];
        if (!dragging)
            item.SetEnabled(!item.IsEmpty());
        else
            item.SetEnabled(AcceptsDrop(static_cast<int>(j), heldItem));
        item.hidden = dragging && static_cast<int>(j) == heldItem;
    }
}
