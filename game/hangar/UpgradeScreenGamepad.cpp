// The upgrade screen with a controller: a focus moves over the panel's elements with the d-pad,
// A and X act on the focused element, a picker of stored items replaces drag and drop, and the
// on-screen keyboard replaces the text field. With the window closed the campaign map shows the
// three mechs with their alerts.
#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Screen.h"
#include "engine/script/ScriptLine.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AlertText.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSound.h"
#include "game/hangar/ResearchControl.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

namespace {

bool InPilotArea(int f) { return f == FOCUS_PILOT || (f >= FOCUS_ABILITY && f <= FOCUS_SKILL2); }
bool InWeaponArea(int f) { return f > FOCUS_MOVE && f != FOCUS_PICKER && !InPilotArea(f); }
}  // namespace

bool ResearchControl::PilotHasAbility() const
{
    std::shared_ptr<Pilot> pilot = GetOwnPilot();
    return pilot && !pilot->GetAbility().empty();
}

bool ResearchControl::IsGamepadFocus(int id) const
{
    if (!IsGamepad())
        return false;
    const int f = gamepadFocus;
    switch (id) {
    case FOCUS_GROUP_WEAPONS: return InWeaponArea(f);
    case FOCUS_GROUP_STATS: return f == FOCUS_HEALTH || f == FOCUS_MOVE;
    case FOCUS_GROUP_PILOT: return InPilotArea(f);
    default: return f == id;
    }
}

void ResearchControl::FocusToUpgrade(int f, int& slot, int& upgrade)
{
    if (f < 6 || f >= FOCUS_ABILITY) {
        slot = -1;
        upgrade = -1;
        return;
    }
    slot = f % 2;
    upgrade = (f - slot - 4) / 2 - 1;
}

bool ResearchControl::IsValidFocus(int f) const
{
    if (f == FOCUS_ABILITY)
        return PilotHasAbility();
    if (f == FOCUS_SKILL1 || f == FOCUS_SKILL2 || (f >= 0 && f <= 5))
        return true;
    if (f >= 6 && f <= 9) {
        int slot = -1, upgrade = -1;
        FocusToUpgrade(f, slot, upgrade);
        std::shared_ptr<Skill> weapon = items[static_cast<size_t>(slot)]->GetWeapon();
        return weapon && upgrade >= 0 && upgrade < weapon->GetUpgradeCount();
    }
    return false;
}

void ResearchControl::OpenPicker(int kind)
{
    gamepadFocus = FOCUS_PICKER;
    pickerChoice = 0;
    pickerScroll = 0;
    pickerList.clear();
    if (pickerSlot >= 0 && pickerSlot < kFirstStored && !items[static_cast<size_t>(pickerSlot)]->IsEmpty())
        pickerList.push_back(pickerSlot);
    for (size_t i = kFirstStored; i < items.size(); ++i) {
        const int k = items[i]->GetKind();
        if ((kind == FOCUS_GROUP_WEAPONS && k == InventoryItem::KIND_WEAPON && items[i]->GetWeapon()) ||
            (kind == 0 && k == InventoryItem::KIND_PILOT && !items[i]->IsEmpty()))
            pickerList.push_back(static_cast<int>(i));
    }
    PlayUiSound("ui/map/window_open");
    // Choosing a pilot cuts the line the current one is saying.
    if (kind == 0)
        radio.Reset();
}

void ResearchControl::ClosePicker()
{
    gamepadFocus = pickerSlot == 2 ? FOCUS_PILOT : pickerSlot + 4;
    pickerSlot = -1;
    pickerScroll = 0;
    pickerChoice = -1;
    PlayUiSound("ui/map/window_close");
}

void ResearchControl::FinishOnScreenRename()
{
    if (!keyboard.open || !keyboard.accepted)
        return;
    keyboard.accepted = false;
    if (selectedMech) {
        if (renamingPilot) {
            if (std::shared_ptr<Pilot> pilot = GetOwnPilot())
                pilot->Rename(keyboard.GetName());
        } else {
            selectedMech->SetMechName(keyboard.GetName());
        }
        runChanged = true;
    }
    keyboard.FocusWindow::Close();
}

void ResearchControl::ControllerButton(int action, int button)
{
    if (!tips.empty()) {
        // Only A closes a tip; a d-pad press must not throw away a tutorial tip unread.
        if (button == 0 && tips.front()->Dismiss(action, false))
            return;
        if (tutorialStep == 0 && button != 3)
            return;
        if (tutorialStep == 1 && button != 0)
            return;
    }
    if (keyboard.open) {
        keyboard.ControllerButton(action, button);
        FinishOnScreenRename();
        return;
    }
    if (button == 9)
        leftShoulderHeld = action == INPUT_PRESSED;
    if (action != INPUT_PRESSED || !open) {
        SlidingWindow::ControllerButton(action, button);
        return;
    }
    const int f = gamepadFocus;
    if (f == FOCUS_PICKER) {
        const int n = static_cast<int>(pickerList.size());
        if ((button == 19 || button == 20) && n > 0) {
            pickerChoice = std::max(0, std::min(n - 1, pickerChoice + (button == 20 ? 1 : -1)));
            if (pickerChoice >= pickerScroll + 3)
                ++pickerScroll;
            if (pickerChoice < pickerScroll)
                --pickerScroll;
        } else if (button == 0) {
            if (n > 0 && pickerChoice >= 0 && pickerChoice < n) {
                const int candidate = pickerList[static_cast<size_t>(pickerChoice)];
                if (candidate == pickerSlot)
                    InstallItem(pickerSlot, kToStorage);
                else
                    InstallItem(candidate, pickerSlot);
            }
            ClosePicker();
        } else if (button == 1) {
            ClosePicker();
        } else if (button == 16 || button == 17) {
            ClosePicker();
            SlidingWindow::ControllerButton(action, button);
        }
        return;
    }
    int next = f;
    bool moved = false;
    // A weapon's two upgrades stand side by side under it, the first at the left (in every
    // language): left and right step along that row, first to the weapon's other upgrade, then to
    // the other weapon's nearest one. (Stepped as a column, the second upgrade was only reached
    // by down, which the player never tries for a box at the right.)
    const auto upgradeFocus = [](int slot, int upgrade) { return 4 + 2 * (upgrade + 1) + slot; };
    int rowSlot = -1, rowUpgrade = -1;
    FocusToUpgrade(f, rowSlot, rowUpgrade);
    if (button == 22) {
        moved = true;
        if (InPilotArea(f))
            next = FOCUS_WEAPON0;
        else if (rowUpgrade == 0 && IsValidFocus(upgradeFocus(rowSlot, 1)))
            next = upgradeFocus(rowSlot, 1);
        else if (rowUpgrade >= 0)
            next = rowSlot == 0 ? upgradeFocus(1, 0) : f;
        else if (InWeaponArea(f))
            next = f % 2 == 1 ? f : f + 1;
        else
            next = f == FOCUS_MOVE ? f : f + 1;
    } else if (button == 21) {
        moved = true;
        if (rowUpgrade == 1)
            next = upgradeFocus(rowSlot, 0);
        else if (rowUpgrade == 0 && rowSlot == 1)
            next = IsValidFocus(upgradeFocus(0, 1)) ? upgradeFocus(0, 1) : upgradeFocus(0, 0);
        else if (InWeaponArea(f))
            next = f % 2 == 0 ? FOCUS_PILOT : f - 1;
        else
            next = f == FOCUS_HEALTH ? FOCUS_PILOT : f - 1;
    } else if (button == 19) {
        moved = true;
        const int firstSkill = PilotHasAbility() ? FOCUS_ABILITY : FOCUS_SKILL1;
        if (InPilotArea(f))
            next = f == firstSkill ? FOCUS_PILOT : f == FOCUS_PILOT ? f : f - 1;
        else if (rowUpgrade >= 0)
            next = FOCUS_WEAPON0 + rowSlot;  // from either upgrade of the row, up to its weapon
        else
            next = f >= 4 ? f - 2 : f;
    } else if (button == 20) {
        moved = true;
        const int firstSkill = PilotHasAbility() ? FOCUS_ABILITY : FOCUS_SKILL1;
        if (InPilotArea(f)) {
            if (GetOwnPilot())
                next = f == FOCUS_PILOT ? firstSkill : f == FOCUS_SKILL2 ? f : f + 1;
        } else if (rowUpgrade < 0) {
            next = f >= 2 ? f + 2 : f;
        }  // nothing stands below a weapon's upgrades
    }
    if (moved) {
        if (IsValidFocus(next) && next != f) {
            gamepadFocus = next;
            PlayUiSound("/ui/general/highlight_button");
        }
    } else if (button == 0 || button == 2) {
        if ((f >= 0 && f <= 3) || InPilotArea(f)) {
            if (f == FOCUS_PILOT && selectedMech && !selectedMech->IsTechnoVek()) {
                pickerSlot = 2;
                OpenPicker(0);
            }
        } else if (InWeaponArea(f)) {
            const int slot = f % 2;
            if (button == 2 || items[static_cast<size_t>(slot)]->IsEmpty()) {
                pickerSlot = slot;
                OpenPicker(FOCUS_GROUP_WEAPONS);
            }
        }
        if (button == 0 && gamepadFocus != FOCUS_PICKER) {
            // A acts on what is marked: the focus marks the pilot's power toggle on the ability's
            // row (kept by the input, not by the drawing, so that A finds it right after a move).
            pilotPowerToggle.SetSelected(gamepadFocus == FOCUS_ABILITY);
            ClickPower();
        }
    } else if (button == 7 && f == FOCUS_PILOT && GetOwnPilot()) {
        renamingPilot = true;
        keyboard.Open(GetOwnPilot()->GetName(), 0);
        FinishOnScreenRename();
    } else if (button == 8 && selectedMech) {
        // The mech's keyboard: its name, and the colour patches that LB and RB step through.
        renamingPilot = false;
        keyboard.OpenForMech(selectedMech);
        FinishOnScreenRename();
    } else if (button == 3) {
        Flash(InstallCore() ? 2 : 3);
    } else if (button == 4) {
        testMech = selectedMech;
    } else if (button == 10) {
        Flash(RemoveCore() ? 0 : 1);
    }
    SlidingWindow::ControllerButton(action, button);
}

void ResearchControl::DrawGamepadHints()
{
    if (!IsGamepad())
        return;
    const Rect2D r = GetTabRect();
    const int f = gamepadFocus;
    GamepadHintList hints;
    std::shared_ptr<Pilot> pilot = GetOwnPilot();
    const bool vek = selectedMech && selectedMech->IsTechnoVek();
    if (tutorialStep == 0) {
    } else if (tutorialStep == 1) {
        hints.Add(0, GetText("Gamepad_Toggle_Power"));
    } else if (f == FOCUS_PILOT) {
        if (!pilot || !vek)
            hints.Add(2, GetText("Gamepad_Equip"));
        if (pilot)
            hints.Add(7, GetText("Gamepad_Rename"));
    } else if (f == FOCUS_ABILITY || f == FOCUS_SKILL1 || f == FOCUS_SKILL2) {
        if (f == FOCUS_ABILITY && pilot && pilot->GetPowerCost() > 0)
            hints.Add(0, GetText("Gamepad_Power"));
        hints.Add(9, GetText("Gamepad_Info"));
    } else if (f == FOCUS_HEALTH || f == FOCUS_MOVE || (f >= 6 && f <= 9)) {
        hints.Add(0, GetText("Gamepad_Toggle_Power"));
        hints.Add(9, GetText("Gamepad_Info"));
    } else if (f == FOCUS_WEAPON0 || f == FOCUS_WEAPON1) {
        if (items[static_cast<size_t>(f % 2)]->GetWeapon()) {
            hints.Add(0, GetText("Gamepad_Toggle_Power"));
            hints.Add(9, GetText("Gamepad_Info"));
        }
        hints.Add(2, GetText("Gamepad_Equip"));
    } else if (f == FOCUS_PICKER) {
        if (!pickerList.empty()) {
            hints.Add(0, GetText("Gamepad_Select"));
            hints.Add(9, GetText("Gamepad_Info"));
        }
        hints.Add(1, GetText("Gamepad_Cancel"));
    }
    // The on-screen keyboard and the question take the controller over the screen and draw their
    // own hint rows where this screen's stand: under them only the row of what the buttons now
    // work is shown.
    const bool covered = keyboard.open || confirmBox.open;
    if (covered)
        hints.clear();
    int hx = f == FOCUS_PICKER ? r.x + r.w : r.x + r.w / 2;
    // The picker's row starts at the frame's right edge; on a screen that leaves it less room than
    // it needs, it starts as far left as keeps its end on the screen.
    if (f == FOCUS_PICKER)
        hx = std::min(hx, ScreenSizeX() - 10 - GetGamepadHintsWidth(hints, 12));
    if (!hints.empty())
        ::DrawGamepadHints(true, 12, hints, hx, r.y + r.h + 25);
    ScriptLine divider3("upgrade_divider_3");
    ScriptLine divider4("upgrade_divider_4");
    const Point d3 = SafeLayoutPoint(divider3.GetFirstPoint());
    const Point d4 = SafeLayoutPoint(divider4.GetFirstPoint());
    const Point d4b = SafeLayoutPoint(divider4.GetSecondPoint());
    // The pilot area's frame starts at the window's own left edge: 15 left of it, it stood out of
    // the window.
    if (InPilotArea(f))
        DrawRectOutline(r.x, r.y, d3.x + 1 - r.x, r.h, 2, COLOR_GOLD);
    else if (f == FOCUS_HEALTH || f == FOCUS_MOVE)
        DrawRectOutline(d3.x, d3.y, r.x + r.w - 15 - d3.x, d4.y - r.y, 2, COLOR_GOLD);
    else if (InWeaponArea(f))
        DrawRectOutline(d4.x, d4.y, d4b.x + 15 - d4.x, r.y + r.h - d4.y, 2, COLOR_GOLD);
    if (f != FOCUS_PICKER && tutorialStep == -1 && !covered) {
        // Right of the frame: the layout leaves the column free there at every screen size.
        const GamepadHint column[] = {GamepadHint(1, GetText("Gamepad_Close")), GamepadHint(4, GetText("Gamepad_Test_Mech")),
                                      GamepadHint(8, GetText("Customize_Title"))};
        const int x = r.x + r.w + 10;
        const int y = r.y + r.h - 25;
        for (int i = 0; i < 3; ++i)
            DrawGamepadHint(column[i].button, 1, true, 1000, x, y - 30 * i, column[i].text);
    }
}

// Where the closed view stands its three mechs, from the stand's left edge and top.
const Point kClosedViewMechAt[3] = {Point(142, -7), Point(85, 38), Point(199, 38)};

Rect2D ResearchControl::GetClosedViewRect()
{
    // The stand with its three mechs (the middle one 7 above it), the hint under them and the
    // mechs' alerts: a radio portrait placed right of the stand alone stood on the middle mech's
    // alert, which reaches further right at double size.
    const int y0 = ScreenSizeY() - 225;
    ImageData* stand = ResourceControl::GetImage("strategy/corp/default_mechstand.png");
    const GamepadHint hint(2, GetText("Gamepad_Upgrades"));
    int right = std::max(25 + stand->GetWidth(), 80 + GetGamepadHintWidth(hint, 1));
    const size_t count = std::min<size_t>(mechs.size(), 3);
    for (size_t i = 0; i < count; ++i) {
        const std::string alert = GetMechAlertId(mechs[i]);
        if (!alert.empty())
            right = std::max(right, kClosedViewMechAt[i].x + 2 * GetAlertBoxRight(1, false, alert));
    }
    const int bottom = std::max(y0 + stand->GetHeight(), y0 + 150 + 30);
    return Rect2D(25, y0 - 7, right - 25, bottom - (y0 - 7));
}

void ResearchControl::DrawClosedView()
{
    const int y0 = ScreenSizeY() - 225;
    ResourceControl::GetImage("strategy/corp/default_mechstand.png")->Render(25, y0, false, COLOR_WHITE);
    const Point* kAt = kClosedViewMechAt;
    const size_t count = std::min<size_t>(mechs.size(), 3);
    // The mechs' heads: the alerts stand above the highest of them.
    int heads = y0 + kAt[0].y;
    for (size_t i = 0; i < count; ++i) {
        if (!mechs[i])
            continue;
        PushMatrix();
        TranslateInt(kAt[i].x, y0 + kAt[i].y);
        ScaleUniform(2.0f);
        mechs[i]->DrawSprite(0, 0, 1.0f, COLOR_WHITE, -2);
        PopMatrix();
        const Animation* sprite = mechs[i]->GetAnim(8);
        const int half = sprite && !sprite->empty ? sprite->definition.frameHeight : 0;
        heads = std::min(heads, y0 + kAt[i].y - half);
    }
    // Each alert stands at double size with its mech, starting over its mech, in a column above
    // the mechs' heads (the middle mech's lowest): at their places in the mechs' own units the left
    // mech's alert lay across the middle and right mechs, and the right mech's across itself. An
    // alert's box stands 14 to 32 of its units above its point.
    for (size_t i = 0; i < count; ++i) {
        if (!mechs[i])
            continue;
        const int bottom = heads - 2 - 38 * static_cast<int>(i);
        PushMatrix();
        TranslateInt(kAt[i].x, bottom + 28);
        ScaleUniform(2.0f);
        DrawMechAlert(mechs[i], 0, 0, true);
        PopMatrix();
    }
    // While another of the squad's windows (the store, a reward) takes the pad, X does not open
    // this screen: its hint would stand beside that window's own.
    if (closedViewHint)
        DrawGamepadHint(2, 1, true, 1000, 80, y0 + 150, GetText("Gamepad_Upgrades"));
}
