#include "game/hud/PawnBox.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/DrawAttached.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ImageRefsByKey.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/KeyBindings.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextInk.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/hud/PawnList.h"
#include "game/hud/UnitStatusPanel.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/view/WeaponTooltip.h"

namespace {
// Status pictures named by the unit's state, and the name plate, drawn every frame the box shows.
const ImageRefsByKey kStatusImages("", "");
const ImageRef kNamePlate("ui/combat/name_plate.png");
// A weapon's tooltip from its script table, with the pointer for its hover parts.
void RenderWeaponTooltip(const std::shared_ptr<Skill>& weapon, int x, int y)
{
    if (!weapon)
        return;
    Point mouse = GetMousePosition();
    weapon->RenderTooltip(false, x, y, mouse.x, mouse.y);
}

const GL_Color kArmed(255, 127, 0, 1.0f);
constexpr int kNoPoint = -2147483647;
// The gutter between the portrait and the repair button or first slot, and after the last slot.
constexpr int kStripPad = 10;
constexpr int kBackKey = 1073742094;

GL_Color Black(float a) { return GL_Color(0, 0, 0, a); }
float Wave(const AnimTracker& t) { return (0.5f - std::fabs(t.GetProgress() - 0.5f)) / 0.5f; }

// A small framed key badge in the lower right corner of a box.
void DrawKeyBadge(const Rect2D& box, const std::string& letter)
{
    Rect2D badge(box.x + box.w - 18, box.y + box.h - 18, 18, 18);
    DrawRectOutlineEx(badge, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawTextCentered(FONT_FIXED_SMALL, badge.x + 9, badge.y + 2, letter, COLOR_WHITE);
}
// A hint over a slot, fitted to the slot's width less 5 from size 12 down. Where even the smallest
// size is too wide (a long key name, a wide face) the hint wraps at that width instead, each line
// centred, its middle where the single line's would be, so that it never leaves the slot. The
// wrapped hint takes the largest size whose lines fit the slot's height: the smallest size (the
// digits face) steps its lines closer than its outlined glyphs are tall, and its two lines stood
// over each other; and the block is kept a unit inside the slot's frame lines, which it rose onto.
void DrawHintInSlot(const Rect2D& slot, const std::string& text, int top)
{
    const int width = slot.w - 5;
    const int font = FitFontSize(12, text, width);
    const int cx = slot.x + slot.w / 2;
    const TextSize line = GetTextSizeForStyle(font, kNoWrap, text);
    if (line.x <= static_cast<float>(width)) {
        DrawTextOutlinedCentered(font, cx, top, text, COLOR_WHITE, COLOR_BLUE_DARK);
        return;
    }
    // STAND-IN: in Arabic the space beside the key letter of the disarm hint lands on the wrong
    // side (the line's right-to-left ordering of a Latin letter between words); a hint too tall
    // even at size 9 runs out of the slot's bottom.
    // A unit inside the frame lines, and the outline pass's two beyond the glyphs measured.
    const float lowest = static_cast<float>(slot.y + slot.h - 5);
    const float highest = static_cast<float>(slot.y + 5);
    int wrapFont = FONT_TINY;
    for (int f : {12, 11, 10, 9}) {
        const TextInk ink = MeasureTextInk(f, text, width);
        if (GetTextSizeForStyle(f, width, text).x <= static_cast<float>(width) && ink.bottom - ink.top <= lowest - highest) {
            wrapFont = f;
            break;
        }
    }
    const TextSize single = GetTextSizeForStyle(wrapFont, kNoWrap, text);
    const TextSize wrapped = GetTextSizeForStyle(wrapFont, width, text);
    const TextInk ink = MeasureTextInk(wrapFont, text, width);
    float y = static_cast<float>(top) - (wrapped.y - single.y) / 2.0f;
    y = std::min(y, lowest - ink.bottom);
    y = std::max(y, highest - ink.top);
    y = std::round(y);
    TextStyle style = TextStyle::Centred();
    style.outline = true;
    DrawTextWrapped(wrapFont, static_cast<float>(cx), y, width, text, COLOR_BLUE_DARK, style);
    style.outline = false;
    DrawTextWrapped(wrapFont, static_cast<float>(cx), y, width, text, COLOR_WHITE, style);
}
}  // namespace

bool IsCompactLayout()
{
    int h = ScreenSizeY();
    float divisor = h < 720 ? h / 720.0f : 1.0f;
    int width = static_cast<int>(static_cast<int>(ScreenSizeX() / divisor) * GetScreenScale());
    return (width < 1280 && GetSetting("stretched", 0) != 1) || GetInputMode() == INPUT_TOUCH;
}

int GetWeaponButton(int weaponIndex)
{
    switch (weaponIndex) {
    case 1: return 16;
    case 2: return 10;
    case 50: return 2;
    default: return -1;
    }
}

PawnBox::PawnBox(ActiveLua& env) : lua(&env), slotRects(3, Rect2D(0, 0, kSlotW, kSlotH)), statusPanel(env) {}

bool PawnBox::IsUnitGone() const { return unit && !unit->board; }

int PawnBox::SlotGap() const
{
    // Asked several times a frame: the name is built once.
    static const std::string kGap("pawn_box_skill_gap");
    return 2 * static_cast<int>(LuaGetValue(*lua, kGap));
}

int PawnBox::RepairX() const { return compact ? 0 : 128 + kStripPad; }

void PawnBox::SetPawn(Pawn* u)
{
    if (u == unit && (!u || u->IsDead() == deadShown))
        return;
    if (u != unit)
        attackPulse.Stop();
    statusPanel.unit = u;
    if (unit && !notControllable) {
        if (unit->board)
            unit->ArmWeapon(-1);
        armedSlot = -1;
    }
    unit = u;
    moveSkill.reset();
    weapons.clear();
    if (!u)
        return;
    notControllable = !u->IsPlayerControlled();
    if (!notControllable) {
        weapons = u->GetWeapons(u->IsMech());
        if (!weapons.empty()) {
            moveSkill = weapons.front();
            weapons.erase(weapons.begin());
        }
    }
    if (u->IsDead()) {
        if (!IsCompactLayout())
            weapons.clear();
        deadShown = true;
    } else {
        deadShown = false;
    }
    armedSlot = -1;
}

void PawnBox::Update()
{
    if (!unit)
        return;
    if (IsUnitGone()) {
        unit = nullptr;
        weapons.clear();
        moveSkill.reset();
        statusPanel.unit = nullptr;
        armedSlot = -1;
        return;
    }
    if (!notControllable) {
        std::vector<std::shared_ptr<Skill>> now = unit->GetWeapons(unit->IsMech());
        int count = std::max(0, static_cast<int>(now.size()) - 1);
        if (count != SlotCount() && !unit->IsDead()) {
            Pawn* same = unit;
            unit = nullptr;
            SetPawn(same);
        }
    }
    if (phase == 3 || phase == 4 || notControllable || !unit->IsSelected())
        return;
    // The battle's input and its actions also arm, disarm and fire: the box takes over what the
    // unit holds now before it keeps the unit in step with itself.
    int held = unit->GetArmedWeapon();
    if (held != unitArmedSeen) {
        if (held == 50)
            armedSlot = 50;
        else if (held >= 1 && held - 1 < SlotCount())
            armedSlot = held - 1;
        else
            armedSlot = -1;
    }
    if (armedSlot != -1 && armedSlot != 50 && armedSlot >= SlotCount())
        armedSlot = -1;
    if (armedSlot == -1 && unit->GetArmedWeapon() == -1 && unit->CanMove())
        unit->ArmWeapon(0);
    else if (armedSlot == 50)
        unit->ArmWeapon(50);
    else if (armedSlot >= 0 && unit->GetArmedWeapon() != armedSlot + 1)
        unit->ArmSkill(weapons[static_cast<size_t>(armedSlot)]);
    if (armedSlot != -1 && armedSlot != 50 && unit->IsFrozen())
        ClearArmedWeapon();
    else if (unit->GetArmedWeapon() != -1 && !unit->CanAttack() && unit->GetArmedWeapon() != 0)
        ClearArmedWeapon();
    unitArmedSeen = unit->GetArmedWeapon();
}

void PawnBox::ArmSlot(int slot)
{
    if (!unit)
        return;
    if (slot >= 0 && slot < SlotCount()) {
        const std::shared_ptr<Skill>& w = weapons[static_cast<size_t>(slot)];
        if (w->IsPassive() || (w->IsLimited() && w->GetUses() <= 0))
            return;
        armedSlot = slot;
        unit->ArmSkill(w);
    } else if (slot == 50) {
        armedSlot = 50;
        unit->ArmWeapon(50);
    } else {
        return;
    }
    armedByGamepad = GetInputMode() == INPUT_GAMEPAD;
    if (unit->CanAttack() && (!unit->IsFrozen() || slot == 50))
        PlaySound("/ui/general/button_confirm");
}

void PawnBox::ClearArmedWeapon()
{
    armedSlot = -1;
    if (unit)
        unit->ArmWeapon(-1);
}

void PawnBox::CancelArm()
{
    if (unit && unit->CancelFirstClick())
        return;
    ClearArmedWeapon();
}

int PawnBox::GetArmedButton() const
{
    switch (armedSlot) {
    case 0: return 16;
    case 1: return 10;
    case 50: return 2;
    case -1: return 15;
    default: return -1;
    }
}

int PawnBox::HitTestSlot(bool force)
{
    if (GetInputMode() == INPUT_TOUCH && !IsTouchHold() && !force)
        return -1;
    for (int i = 0; i < SlotCount() && i < static_cast<int>(slotRects.size()); ++i)
        if (slotRects[static_cast<size_t>(i)].Contains(pointer.x, pointer.y))
            return i;
    return -1;
}

int PawnBox::GetHoveredWeapon()
{
    int slot = HitTestSlot(false);
    return slot == -1 ? -1 : slot + 1;
}

TileStatus PawnBox::GetTileStatus(int slot)
{
    TileStatus s;
    if (!unit || (slot == 50 && unit->IsFrozen()))
        return s;
    bool extraMove = unit->iBonusShift > 0;
    if (!unit->IsInWater() && !unit->IsInSmoke() && !unit->IsFrozen() && !extraMove)
        return s;
    if (unit->IsInWater() && unit->IsInLava())
        return TileStatus{"combat/icons/icon_lava.png", "Pawn_Box_Lava", 0, 0};
    if (unit->IsInWater() && unit->IsAcid())
        return TileStatus{"combat/icons/icon_acid_water.png", "Pawn_Box_Acid", 0, 0};
    if (unit->IsInWater())
        return TileStatus{"combat/icons/icon_water.png", "Pawn_Box_Water", 0, 0};
    if (unit->IsFrozen())
        return TileStatus{"combat/icons/icon_frozen.png", "Pawn_Box_Ice", 0, 0};
    if (extraMove)
        return TileStatus{"", "Pawn_Box_Shot", 0, 0};
    return TileStatus{"combat/icons/icon_smoke.png", "Pawn_Box_Smoke", 2, 1};
}

void PawnBox::BlockedAlert()
{
    if (unit->IsInSmoke())
        unit->ShowAlert("Alert_Smoke");
    else if (unit->IsInWater())
        unit->ShowAlert("Alert_Water");
}

bool PawnBox::Key(int state, int key)
{
    if (!unit || notControllable || state != INPUT_PRESSED)
        return false;
    if (key == SDLK_ESCAPE || key == kBackKey) {
        if (unit->GetArmedWeapon() != -1 && armedSlot != -1) {
            CancelArm();
            return true;
        }
        return false;
    }
    int target = -2;
    if (IsHotkey(HOTKEY_WEAPON1, key) && SlotCount() >= 1)
        target = 0;
    else if (IsHotkey(HOTKEY_WEAPON2, key) && SlotCount() >= 2)
        target = 1;
    else if (IsHotkey(HOTKEY_REPAIR, key) && unit->IsMech())
        target = 50;
    if (target == -2)
        return false;
    if (target == armedSlot) {
        ClearArmedWeapon();
        return true;
    }
    if (unit->CanAttack())
        ArmSlot(target);
    else
        BlockedAlert();
    return true;
}

int PawnBox::SlotUnderPointer()
{
    // A finger's tap arrives as a click once it has lifted: the hold that a slot's tooltip waits
    // for is never there for the click, which would leave touch play no way to arm a weapon.
    int slot = HitTestSlot(true);
    if (slot == -1 && unit->IsMech() && repairRect.Contains(pointer.x, pointer.y))
        slot = 50;
    return slot;
}

bool PawnBox::MouseButton(int state, int button)
{
    if (!unit || notControllable)
        return false;
    if (phase != 0 && phase != 3)
        return true;
    if (button == MOUSE_LEFT) {
        if (state != INPUT_PRESSED && state != INPUT_RELEASED)
            return false;
        // The weapon slots, the repair action and the touch buttons act on the release over the one
        // that was pressed, so a press dragged off does nothing; a press on one is the panel's.
        const bool touchArmed = GetInputMode() == INPUT_TOUCH && armedSlot != -1;
        const bool overConfirm = touchArmed && confirmButton.IsHovered();
        const bool overDisarm = touchArmed && disarmButton.IsHovered();
        const int touchHit = touchArmed ? FeedMouseButtons({&confirmButton, &disarmButton}, state, button) : -1;
        const int slot = SlotUnderPointer();
        if (state == INPUT_PRESSED) {
            // The status panel and the portrait take the press and do nothing with it.
            const bool onInfo = statusPanel.IsHovered() || (!compact && portraitRect.Contains(pointer.x, pointer.y));
            pressedSlot = onInfo ? -1 : slot;
            return onInfo || slot != -1 || overConfirm || overDisarm;
        }
        const int pressed = pressedSlot;
        pressedSlot = -1;
        if (touchHit == 0) {
            if (confirmEnabled)
                confirmRequested = true;
            ResetMousePosition();
            return true;
        }
        if (touchHit == 1) {
            ResetMousePosition();
            ClearArmedWeapon();
            return true;
        }
        if (pressed == -1 || pressed != slot)
            return false;
        if (slot == 50) {
            if (phase == 0 && armedSlot != 50)
                ArmSlot(50);
        } else if (phase == 0 && slot != armedSlot) {
            if (unit->CanAttack()) {
                ArmSlot(slot);
                ResetMousePosition();
            } else {
                BlockedAlert();
            }
        }
        return true;
    }
    if (button == MOUSE_RIGHT && state == INPUT_PRESSED && (armedSlot != -1 || unit->GetArmedWeapon() > 0)) {
        if (phase == 0)
            CancelArm();
        return true;
    }
    return false;
}

bool PawnBox::ControllerButton(int state, int button)
{
    if (!unit || notControllable || phase != 0 || state == INPUT_RELEASED)
        return false;
    if (button == 1 && armedSlot != -1) {
        ClearArmedWeapon();
        return true;
    }
    int target = button == 2 && unit->IsMech() ? 50 : button == 10 ? 1 : button == 16 ? 0 : -2;
    if (target == -2 || (target >= 0 && target < 50 && target >= SlotCount()))
        return false;
    // A target already armed is left to the battle: its button then fires.
    if (target == armedSlot || !unit->CanAttack())
        return false;
    ArmSlot(target);
    return armedSlot == target;
}

bool PawnBox::MouseMove(int x, int y)
{
    if (!unit)
        return false;
    if (GetInputMode() == INPUT_GAMEPAD)
        x = y = -1;
    statusPanel.MouseMove(x, y);
    statusPanel.portraitHovered =
        notControllable && portraitRect.Contains(pointer.x, pointer.y) && unit->HasPilot();
    // Before the box is first drawn its anchor is no point: nothing of it is under the mouse.
    Point rel = anchor.IsNone() ? Point(-1, -1) : Point(x - anchor.x, y - anchor.y);
    if (unit->IsMech())
        repairButton.MouseMove(rel.x, rel.y, true);
    bool armed = armedSlot != -1;
    disarmButton.MouseMove(armed ? rel.x : -1, armed ? rel.y : -1, true);
    confirmButton.MouseMove(armed ? rel.x : -1, armed ? rel.y : -1, true);
    int before = HitTestSlot(true);
    bool inPortrait = portraitRect.Contains(pointer.x, pointer.y);
    pointer = rel;
    int after = HitTestSlot(true);
    if ((before == -1 && after != -1) || (after == -1 && !inPortrait && portraitRect.Contains(rel.x, rel.y)))
        PlaySound("/ui/general/highlight_button");
    return false;
}

bool PawnBox::IsMouseOver(int x, int y)
{
    if (anchor.IsNone())
        return false;
    Point rel(x - anchor.x, y - anchor.y);
    if (armedSlot == 50 && repairRect.Contains(rel.x, rel.y))
        return true;
    if (armedSlot != -1 && GetInputMode() == INPUT_TOUCH) {
        confirmButton.MouseMove(rel.x, rel.y, true);
        if (confirmButton.hitRect.Contains(rel.x, rel.y))
            return true;
    }
    if (armedSlot >= 0 && armedSlot < static_cast<int>(slotRects.size()))
        return slotRects[static_cast<size_t>(armedSlot)].Contains(rel.x, rel.y);
    return false;
}

// ---------------------------------------------------------------- drawing

void PawnBox::DrawContents()
{
    compact = IsCompactLayout();
    statusPanel.compact = compact;
    blinkTracker.Update();
    portraitRect = Rect2D(0, 0, 128, 128);
    anchor = LuaGetImageLoc(*lua, "mech_box");
    bool portraitUnit = unit && unit->IsPortrait();
    if (!unit || (portraitUnit && (!compact || !notControllable)))
        anchor.y -= 128;
    else
        anchor.y += 10;
    if (compact) {
        anchor.y += 15;
        if (!unit || (notControllable && portraitUnit))
            anchor.y -= 20;
    }
    drawnRects.clear();
    // The layout point alone lets the full strip of a mech with two weapons reach x 480 at
    // 1280 x 720, over the board's left corner spaces (the corner stands near x 416), and the
    // compact strip reach the corner's lower spaces on a narrow window: the box moves down until
    // its strip clears the board's edge, as far as the room above the battle's buttons allows.
    if (unit && !IsUnitGone()) {
        const Rect2D strip = StripRect();
        anchor.y += BoardClearance(strip);
        if (strip.w > 0)
            drawnRects.push_back(Rect2D(anchor.x + strip.x, anchor.y + strip.y, strip.w, strip.h));
    }
    PushMatrix();
    TranslateInt(anchor.x, anchor.y);
    if (!unit) {
        // The empty frame keeps the box's place on the HUD while no unit is shown; it is meant to
        // stand empty, so the layout check is told so.
        const Rect2D frame = compact ? Rect2D(0, 45, kSlotW, kSlotH) : portraitRect;
        DrawUiFrame(true, frame.x, frame.y, frame.w, frame.h);
        MarkRestingFrame(static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.w),
                         static_cast<float>(frame.h));
        PopMatrix();
        return;
    }
    if (IsUnitGone()) {
        PopMatrix();
        SetPawn(nullptr);
        return;
    }
    bool pulse = unit->bBonusShot && unit->iBonusShift <= 0 && armedSlot == -1 && unit->IsSelected() &&
                 unit->CanAttack();
    if (pulse) {
        if (!attackPulse.IsRunning())
            attackPulse.Start(0.0f);
        attackPulse.Update();
    } else {
        attackPulse.Stop();
    }
    DrawUnitPanel((128 - kSlotH) / 2);
    bool commandedCompact = compact && unit->IsPlayerControlled();
    bool portraitNormal = !compact && portraitUnit;
    if (commandedCompact || portraitNormal) {
        int top = compact ? 45 : (128 - kSlotH) / 2;
        bool repairShown = unit->IsMech() && (GetInputMode() != INPUT_TOUCH || armedSlot == -1 || armedSlot == 50);
        const Rect2D strip = StripRect();
        DrawRectOutline(strip.x, strip.y, strip.w, strip.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
        bool stop = false;
        if (!compact) {
            DrawRectOutlineEx(portraitRect, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
            DrawPortrait(portraitRect, 2.0f, true);
            stop = unit->IsDead();
        }
        if (!stop) {
            int x = RepairX();
            if (repairShown) {
                DrawRepairButton(x, top);
                x += (compact ? 65 : 40) + SlotGap();
            } else {
                repairRect = Rect2D(-1, -1, 0, 0);
            }
            DrawSlots(x, top);
        }
    }
    PopMatrix();
    statusPanel.DrawIcons();
}

Rect2D PawnBox::StripRect() const
{
    const bool commandedCompact = compact && unit->IsPlayerControlled();
    const bool portraitNormal = !compact && unit->IsPortrait();
    if (!commandedCompact && !portraitNormal)
        return Rect2D(0, 0, 0, 0);
    const int top = compact ? 45 : (128 - kSlotH) / 2;
    const int gap = SlotGap();
    const bool repairShown =
        unit->IsMech() && (GetInputMode() != INPUT_TOUCH || armedSlot == -1 || armedSlot == 50);
    const int repairW = compact ? 65 : 40;
    const int slotsShown =
        GetInputMode() == INPUT_TOUCH && armedSlot >= 0 && armedSlot < SlotCount() ? 1 : SlotCount();
    // The strip holds the portrait, the repair button and the slots with one gutter between
    // each and after the last: no column of it stays empty.
    // A unit with nothing beside its portrait (an enemy) gets the strip around the portrait alone.
    const int right = RepairX() + (repairShown ? repairW + gap : 0) + slotsShown * (kSlotW + gap) - gap;
    const bool beside = repairShown || slotsShown > 0;
    const int stripW = beside ? right + kStripPad + 2 : (compact ? 0 : 128) + 4;
    return Rect2D(-2, compact ? top - 4 : 0, stripW, compact ? kSlotH + 8 : 128);
}

int PawnBox::BelowBoardEdge(int right, int top) const
{
    const Point& l = boardLeftCorner;
    const Point& b = boardBottomCorner;
    if (l == b || b.x <= l.x || right <= l.x)
        return 0;
    // The edge's height over the top right corner (past the bottom corner, its height there), a
    // margin of 4 for the frame lines.
    const int x = std::min(right, b.x);
    const int edge = l.y + (x - l.x) * (b.y - l.y) / (b.x - l.x) + 4;
    return std::max(0, edge - top);
}

int PawnBox::BoardClearance(const Rect2D& strip) const
{
    if (strip.w <= 0)
        return 0;
    const int top = anchor.y + strip.y;
    int down = BelowBoardEdge(anchor.x + strip.x + strip.w, top);
    if (lowestBottom > 0)
        down = std::min(down, std::max(0, lowestBottom - (top + strip.h)));
    return down;
}

void PawnBox::DrawRepairButton(int x, int top)
{
    int w = compact ? 65 : 40;
    repairRect = Rect2D(x, top, w, kSlotH);
    repairButton.hitRect = repairRect;
    bool hovered = repairButton.IsHovered();
    if (armedSlot == 50)
        DrawRectOutline(x - 4, top - 4, w + 8, kSlotH + 8, 2, kArmed);
    DrawRectOutlineEx(repairRect, 2, hovered ? COLOR_LIT_FRAME : COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    std::shared_ptr<Skill> repair = unit->GetSkill(50);
    bool standard = !repair || repair->GetId() == "Skill_Repair";
    static const ImageRef kRepair("weapons/repair.png");
    static const ImageRef kRepairSuper("weapons/repair_super.png");
    static const ImageRef kRepairFrozen("weapons/repair_frozen.png");
    static const ImageRef kRepairQuillan("weapons/repair_quillan.png");
    const ImageRef* image = standard ? &kRepair : &kRepairSuper;
    if (unit->IsFrozen() && standard)
        image = &kRepairFrozen;
    if (unit->IsAbility("Quillan_Skill"))
        image = &kRepairQuillan;
    // Twice its size when that fits the button, else at its own size: a wide picture never
    // spills over the portrait beside it.
    ImageData* img = image->Get();
    int scale = img->GetWidth() * 2 <= w && img->GetHeight() * 2 <= kSlotH ? 2 : 1;
    img->RenderScaled(x + (w - img->GetWidth() * scale) / 2, top + (kSlotH - img->GetHeight() * scale) / 2,
                      static_cast<float>(scale), COLOR_WHITE, false);
    if (unit->IsFrozen() && unit->IsActive())
        DrawRect(x, top, w, kSlotH, GL_Color(217, 199, 136, 0.5f * Wave(blinkTracker)));
    if (!unit->IsActive() && phase == 0)
        DrawRect(x, top, w, kSlotH, Black(0.55f));
    if (GetInputMode() == INPUT_MOUSE)
        DrawKeyBadge(repairRect, "R");
    TileStatus status = GetTileStatus(50);
    if (!status.IsEmpty()) {
        DrawRect(x, top, w, kSlotH, Black(0.55f));
        if (!status.image.empty()) {
            // Twice its size centred, as the picture under it: at its own size when twice would
            // spill past the button's frame.
            ImageData* s = kStatusImages.Get(status.image);
            int k = s->GetWidth() * 2 <= w && s->GetHeight() * 2 <= kSlotH ? 2 : 1;
            s->RenderScaled(x + (w - s->GetWidth() * k) / 2, top + (kSlotH - s->GetHeight() * k) / 2,
                            static_cast<float>(k), COLOR_WHITE, false);
        }
    }
    if (GetInputMode() == INPUT_GAMEPAD && unit->IsSelected() && armedSlot != 50) {
        ImageData* glyph = GetGamepadGlyph(2);
        if (glyph)
            glyph->Render(x + w - glyph->GetWidth(), top + kSlotH - glyph->GetHeight(), false,
                          status.IsEmpty() ? COLOR_WHITE : COLOR_GRAY);
    }
}

void PawnBox::DrawSlots(int x, int top)
{
    for (Rect2D& r : slotRects)
        r = Rect2D(-2147483647, -2147483647, 0, 0);
    bool touchArmed = GetInputMode() == INPUT_TOUCH && armedSlot != -1;
    TileStatus status = GetTileStatus(0);
    int textFont = GetStyleFont(statusLabel);
    for (int i = 0; i < SlotCount() && i < static_cast<int>(slotRects.size()); ++i) {
        if (touchArmed && i != armedSlot)
            continue;
        const std::shared_ptr<Skill>& w = weapons[static_cast<size_t>(i)];
        Rect2D r(x, top, kSlotW, kSlotH);
        slotRects[static_cast<size_t>(i)] = r;
        bool hovered = r.Contains(pointer.x, pointer.y);
        DrawRect(r.x, r.y, r.w, r.h, COLOR_BLUE_DARK);
        // The weapon draws itself: its icon at scale 2, centred, with a passive weapon's label.
        if (ImageData* icon = w->GetIcon())
            w->DrawIcon(r.x + (r.w - icon->GetWidth() * 2) / 2, r.y + (r.h - icon->GetHeight() * 2) / 2, 2, COLOR_WHITE);
        bool spent = w->IsLimited() && w->GetUses() <= 0;
        if (i == armedSlot) {
            DrawRectOutline(r.x, r.y, r.w, r.h, 2, kArmed);
            DrawRectOutline(r.x - 2, r.y - 2, r.w + 4, r.h + 4, 2, kArmed);
        } else if (spent) {
            DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT);
            DrawRect(r.x, r.y, r.w, r.h, Black(0.35f));
        } else {
            DrawRectOutline(r.x, r.y, r.w, r.h, 2, hovered ? COLOR_LIT_FRAME : COLOR_BLUE_LIGHT);
        }
        if (w->IsLimited()) {
            std::string uses = GetText("Pawn_Box_Uses") + ": " + std::to_string(w->GetUses());
            DrawTextOutlined(14, r.x + 5, r.y + r.h - 20, uses, COLOR_WHITE, COLOR_BLUE_PLATE);
        }
        if (GetInputMode() == INPUT_MOUSE)
            DrawKeyBadge(r, std::to_string(i + 1));
        if (!unit->IsActive() && phase == 0) {
            DrawRect(r.x, r.y, r.w, r.h, Black(0.55f));
        } else if (!status.IsEmpty()) {
            DrawRect(r.x, r.y, r.w, r.h, Black(0.55f));
            int tx = r.x + r.w / 2 + (status.image.empty() ? 0 : 5);
            int ty = r.y + r.h / 2 - 8 - (!status.image.empty() && GetInputMode() != INPUT_TOUCH ? 4 : 0);
            DrawTextOutlinedCentered(textFont, tx, ty, GetText(status.text), COLOR_WHITE, COLOR_BLUE_DARK);
            if (!status.image.empty()) {
                ImageData* s = kStatusImages.Get(status.image);
                s->RenderScaled(r.x + 2 * status.imageOffsetX - 6,
                                r.y + r.h + 1 + 2 * status.imageOffsetY - 2 * s->GetHeight(), 2.0f, COLOR_WHITE, false);
            }
        }
        if (attackPulse.IsRunning() && !w->IsPassive() && !spent)
            DrawRect(r.x, r.y, r.w, r.h, GL_Color(217, 199, 136, 0.45f * Wave(attackPulse)));
        if (i == armedSlot && GetInputMode() != INPUT_GAMEPAD) {
            DrawRect(r.x, r.y, r.w, r.h, Black(0.7f));
            bool touch = GetInputMode() == INPUT_TOUCH;
            std::string text = GetText(touch ? "Disarm_Info_Touch" : "Disarm_Info", GetKeyName(HOTKEY_DESELECT, -1));
            DrawHintInSlot(r, text, r.y + r.h / 2 - (touch ? 16 : 36));
        }
        // A passive weapon is never armed: no button glyph offers it (and the glyph's corner is
        // where the slot shows its passive label).
        if (GetInputMode() == INPUT_GAMEPAD && i != armedSlot && unit->IsSelected() && !w->IsPassive()) {
            ImageData* glyph = GetGamepadGlyph(GetWeaponButton(i + 1));
            if (glyph)
                glyph->RenderScaled(r.x + r.w - static_cast<int>(glyph->GetWidth() * 1.75f), r.y, 1.75f,
                                    status.IsEmpty() ? COLOR_WHITE : COLOR_GRAY, false);
        }
        x += kSlotW + SlotGap();
    }
    if (touchArmed) {
        // The labels at size 18 are fitted to the button's width less a margin on each side (the
        // large title face made "Disarm" wider than its button).
        const int labelRoom = kSlotW - 16;
        disarmButton.hitRect = Rect2D(x, top, kSlotW, kSlotH);
        disarmButton.SetText("Button_Disarm_Touch_Shot");
        disarmButton.SetFont(FitFontSize(FONT_TITLE, GetText("Button_Disarm_Touch_Shot"), labelRoom));
        disarmButton.Render();
        // The second button stands 15 right of the first; on a narrow window, where the board
        // comes near the box, it reached over the board's lower-left edge there and covered the
        // spaces a finger aims at: it then stands 15 under the first.
        confirmButton.hitRect = Rect2D(x + kSlotW + 15, top, kSlotW, kSlotH);
        if (BelowBoardEdge(anchor.x + x + 2 * kSlotW + 15, anchor.y + top) > 0)
            confirmButton.hitRect = Rect2D(x, top + kSlotH + 15, kSlotW, kSlotH);
        std::shared_ptr<Skill> armed = unit->GetSkill(unit->GetArmedWeapon());
        confirmButton.SetEnabled(confirmEnabled);
        if (confirmEnabled) {
            confirmButton.SetText("Button_Confirm_Touch_Shot");
            confirmButton.SetFont(FitFontSize(FONT_TITLE, GetText("Button_Confirm_Touch_Shot"), labelRoom));
        } else {
            confirmButton.SetText(armed && armed->IsTwoClick() && armed->HasFirstClick() ? "Button_Select2_Touch_Shot"
                                                                                         : "Button_Select_Touch_Shot");
            confirmButton.SetFont(FONT_BOLD);
        }
        confirmButton.Render();
    }
}

void PawnBox::DrawUnitPanel(int y)
{
    bool portraitUnit = unit->IsPortrait();
    int nameFont = GetStyleFont("PawnBox");
    std::string name = unit->GetMechName();
    TextSize nameSize = GetTextSizeForStyle(nameFont, kNoWrap, name);
    int spriteW = UnitSpriteWidth(unit);
    int height = compact ? 56 : 25;
    int top = y - 65 - std::max(0, height - 20) + (compact && portraitUnit ? 20 : 0);
    int width = spriteW + static_cast<int>(nameSize.x) + 35 + (compact ? (portraitUnit ? 68 : -10) : 0);
    int grow = !compact && (GetTextLanguage() == 15 || GetTextLanguage() == 17) ? 8 : 0;
    GL_Color outline = statusPanel.IsHovered() ? COLOR_GOLD : COLOR_BLUE_LIGHT;
    DrawRectOutline(-7, top - grow, width, height + 2 * grow, 2, outline, COLOR_BLUE_DARK);
    int shift = 0;
    if (compact && portraitUnit) {
        // The portrait is taller than the compact name bar and stands over its edges by design.
        ScopedDrawAttached onBar;
        DrawPortrait(Rect2D(2, top - 6, 68, 68), 1.0f, false);
        DrawRectOutline(5, top - 3, 62, 62, 1, outline);
        // The compact box has no pilot row of its own: the level and its experience stand beside
        // the portrait instead.
        if (unit->IsMech() && unit->HasPilot()) {
            DrawPilotLevel(unit, false, 0, top - 3, outline);
            DrawRectOutline(0, top - 3, 7, 62, 1, COLOR_BLUE_LIGHT);
        }
        shift = 72;
    }
    DrawText(nameFont, spriteW + 13 + shift, top + 5 + (shift ? 18 : 0), name, COLOR_WHITE);
    unit->DrawSprite(spriteW / 2 + 3 + shift, top + height / 2, 1.0f, outline, -2);
    Rect2D bar(anchor.x - 7, anchor.y + top, width, height);
    // What the box covers: the strip, the bar and the status icons' area beside or above it.
    drawnRects.push_back(Rect2D(bar.x, bar.y - grow, bar.w, bar.h + 2 * grow));
    if (statusPanel.hoverRect.w > 0 && statusPanel.hoverRect.h > 0)
        drawnRects.push_back(statusPanel.hoverRect);
    if (compact)
        statusPanel.hoverRect = Rect2D(bar.x, bar.y - 50, bar.w, bar.h + 50);
    else
        statusPanel.hoverRect = Rect2D(bar.x, bar.y, bar.w + 25 * static_cast<int>(statusPanel.statuses.size()) + 30,
                                       bar.h);
    if (compact)
        statusPanel.position = Point(anchor.x + 13, anchor.y + top - 20);
    else
        statusPanel.position = Point(bar.x + bar.w + 20, anchor.y + top + std::max(0, height - 20) / 2 + 10);
}

void PawnBox::DrawPortrait(const Rect2D& rect, float scale, bool showName)
{
    std::shared_ptr<Pilot> pilot = unit->GetPilot();
    if (unit->IsDead())
        pilot->DrawPortrait(rect.x + 3, rect.y + 3, scale);
    else
        pilot->DrawAnimatedPortrait(rect.x + 3, rect.y + 3, scale);
    if (unit->HasPilot() && showName) {
        kNamePlate.Get()->Render(rect.x, rect.y + rect.h - 22, false, COLOR_WHITE);
        int lang = GetTextLanguage();
        bool bigger = IsTallScriptLanguage(lang);
        // The plate holds about 105 units of text: a long name gives way to its last word.
        DrawText(bigger ? 12 : 10, rect.x + 8, rect.y + rect.h - 18, unit->GetPilotName(1), COLOR_WHITE);
    }
    if (unit->IsDead()) {
        DrawRect(rect.x, rect.y, rect.w, rect.h, Black(0.65f));
        std::string text = GetText(unit->GetTeam() == TEAM_ENEMY ? "Pilot_EnemyDead" : "Pilot_Disabled");
        DrawTextOutlinedCentered(FONT_BOLD, rect.x + rect.w / 2, rect.y + rect.h / 2 - 8, text, COLOR_RED, COLOR_BLUE_DARK);
    } else if (unit->IsPlayerControlled() && !unit->IsActive() && phase == 0) {
        DrawRect(rect.x, rect.y, rect.w, rect.h, Black(0.55f));
        std::string text = GetText("Pilot_TurnOver");
        int font = FitFontSize(12, text, rect.w - 10);
        DrawTextOutlinedCentered(font, rect.x + rect.w / 2, rect.y + rect.h / 2 - 8, text,
                                 GL_Color(73 * 1.5f, 92 * 1.5f, 121 * 1.5f, 1.0f), COLOR_BLUE_DARK);
    }
    DrawRectOutlineEx(rect, 2, COLOR_BLUE_LIGHT);
}

void PawnBox::DrawOverlays()
{
    if (!unit)
        return;
    if (notControllable && statusPanel.IsHovered() && unit->GetPrimaryWeapon()) {
        if (!compact && unit->IsPortrait())
            DrawRectOutlineEx(Rect2D(anchor.x, anchor.y, 128, 128), 2, COLOR_GOLD);
        statusPanel.LayoutTooltip(false, 1);
        const Rect2D& t = statusPanel.tooltipRect;
        RenderWeaponTooltip(unit->GetPrimaryWeapon(), t.x + t.w + 15, t.y + t.h);
    }
    statusPanel.DrawTooltip(false, 1);
    // The pilot's panel opens over the box like a tooltip, and like one it covers what stands
    // under it (the name bar, the slots) while it is pointed at: it is drawn as a layer of its own.
    if (compact && statusPanel.IsHovered() && unit->IsMech()) {
        Rect2D size = unit->GetPilot()->GetPanelRect(false, false);
        // Over the name bar, or under it where the bar stands too high for the panel to fit above.
        int py = statusPanel.hoverRect.y - 20 - size.h;
        if (py < 0)
            py = statusPanel.hoverRect.y + statusPanel.hoverRect.h + 20;
        ScopedDrawOverlay panel;
        unit->GetPilot()->RenderPanel(false, false, statusPanel.hoverRect.x, py);
    }
    if (!compact && portraitRect.Contains(pointer.x, pointer.y) && !notControllable && unit->IsMech() &&
        !hideTooltips) {
        {
            ScopedDrawOverlay panel;
            unit->GetPilot()->RenderPanel(false, false, anchor.x + 128 + 20, anchor.y + 64 - 92);
        }
        DrawRectOutlineEx(Rect2D(anchor.x, anchor.y, 128, 128), 2, COLOR_GOLD);
    }
    if (GetInputMode() == INPUT_TOUCH && armedSlot != -1) {
        if (!IsTouchHold())
            return;
        if (armedSlot == 50 && repairButton.IsHovered()) {
            DrawWeaponTooltip(50);
        } else if (HitTestSlot(true) == armedSlot) {
            DrawWeaponTooltip(armedSlot);
        }
        return;
    }
    if (unit->IsMech() && repairButton.IsHovered() && armedSlot != 50 && IsTouchHold())
        DrawWeaponTooltip(50);
    int slot = HitTestSlot(false);
    if (slot != -1)
        DrawWeaponTooltip(slot);
}

void PawnBox::DrawWeaponTooltip(int slot)
{
    if (!unit)
        return;
    if (slot == 50) {
        if (unit->IsMech())
            RenderWeaponTooltip(unit->GetSkill(50), anchor.x + repairRect.x + 65, anchor.y + repairRect.y);
        return;
    }
    if (slot < 0 || slot >= SlotCount() || hideTooltips)
        return;
    const Rect2D& r = slotRects[static_cast<size_t>(slot)];
    RenderWeaponTooltip(weapons[static_cast<size_t>(slot)], anchor.x + r.x + r.w + 20,
                        anchor.y + r.y + r.h - 130);
}

void PawnBox::DrawHoverInfo(Pawn* u, int x, int y)
{
    if (!u)
        return;
    statusPanel.unit = u;
    // While the hover info shows, a weapon tooltip centres itself on the point it is given.
    SetCenterWeaponTooltip(true);
    statusPanel.SetStatuses(u->GetStatusList());
    Point savedPosition = statusPanel.position;
    statusPanel.position = Point(x + 20, y + 10);
    Point space = u->GetSpace();
    statusPanel.DrawTooltip(true, space.y < space.x ? 3 : 1);
    const Rect2D& t = statusPanel.tooltipRect;
    if (u->IsPlayerControlled()) {
        if (u->HasPilot() && u->IsMech())
            u->GetPilot()->RenderPanel(false, true, t.x + t.w + 15, t.y);
    } else if (u->GetPrimaryWeapon()) {
        RenderWeaponTooltip(u->GetPrimaryWeapon(), t.x + t.w + 15, t.y + t.h / 2 - 12);
    }
    statusPanel.unit = unit;
    statusPanel.position = savedPosition;
    SetCenterWeaponTooltip(false);
}
