/*
 * Holds one weapon or pilot in a slot of the upgrade screen and draws it with its power pips,
 * upgrade toggles, alerts and tooltips. Contents come in through SetEntry, which rebuilds the
 * toggles, and leave through TakeEntry; both move the entry instead of sharing it. Step advances
 * the alert timers and the scrolling of long names. Render works out the size and writes the hit
 * rectangles of the item and its shown toggles, so hovering, drop targets and tooltips rely on the
 * last Render.
 */
#include "game/hangar/InventoryItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "platform/os/Log.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/LuaWriter.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/board/BoardTypes.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"
#include "game/view/WeaponTooltip.h"

namespace {
const GL_Color kPlateFill(35, 42, 59, 1.0f);
const GL_Color kItemFill(34, 34, 42, 1.0f);
const GL_Color kDarkFill = COLOR_BLUE_DARK;
const GL_Color kDarkRed(156, 76, 76, 1.0f);

// Languages whose toggles and labels need no extra room: English and the non-Latin scripts.
bool IsCompactLanguage(int language)
{
    static const std::set<int> kCompact = {1, 2, 10, 11, 12, 15, 17};
    return kCompact.count(language) != 0;
}

// Languages with their own bitmap fonts get a multiple of 100 and the rest get 9. FitToggleFont
// tells the two kinds apart by that multiple, so a new font family has to keep to it.
int ToggleFont(int language)
{
    switch (language) {
    case 2: return 100;
    case 12: return 400;
    case 10: return 200;
    case 11: return 300;
    case 15: return 500;
    case 17: return 600;
    default: return 9;
    }
}

// The toggle's label font: the language's label size, or, for a script drawn from bitmap fonts,
// its next smaller size where the label would not fit on one line inside the toggle's inner frame
// (a Thai "+1 Damage" wrapped to two lines that left the toggle at the top and put the "+1" on the
// core under it). Latin languages that need it have wider toggles instead.
int FitToggleFont(int font, const std::string& text, int room)
{
    if (font < 100 || font % 100 != 0 || text.empty())
        return font;
    // Measured without a wrap width, so this is the length on a single line. A label 90 wide in a
    // room of 80 changes from font 100 to 101 only if 101 measures less than 90.
    const float width = GetTextSizeForStyle(font, INT_MAX, text).x;
    if (width <= static_cast<float>(room))
        return font;
    // The next slot ("10") is the smaller face where the label slot is made at the Latin size.
    return GetTextSizeForStyle(font + 1, INT_MAX, text).x < width ? font + 1 : font;
}


// The alert in red over a column while its timer runs (the owner's step advances the timer).
bool DrawAlert(const AnimTracker& timer, const std::string& text, int font, int cx, int cy, int width)
{
    // The result tells the caller whether the alert was drawn, so that the normal label can be
    // left out.
    if (!timer.running)
        return false;
    DrawTextCenteredAtScaled(font, cx, cy, width, text, COLOR_RED);
    return true;
}

// The font of an item's name on its plate.
int ItemNameFont() { return currentLanguage == 10 ? 201 : currentLanguage == 11 ? 301 : 10; }
}  // namespace

// --- layout lookups ---------------------------------------------------------------------------

Point SafeLayoutPoint(const Point& p)
{
    // A missing location becomes a point far off the screen, so callers can add offsets and draw
    // without a test of their own.
    if (!p.IsNone())
        return p;
    return Point(-10000, -10000);
}

// Render asks for locations every time it draws, so a missing name is logged only when it first
// enters the set.
Point UpgradeLoc(LuaEnv& lua, const std::string& name)
{
    Point p = LuaGetImageLoc(lua, name);
    if (p.IsNone()) {
        if (MissingUpgradeLocations().insert(name).second)
            Log("Upgrade screen: no layout location \"%s\"\n", name.c_str());
    }
    return SafeLayoutPoint(p);
}

// --- InventoryEntry ---------------------------------------------------------------------------

std::string InventoryEntry::GetName() const
{
    if (weapon)
        return weapon->GetName();
    if (IsRealPilot(pilot))
        return pilot->GetName();
    return std::string();
}

// Takes over the contents and leaves the other entry empty, so a weapon or pilot does not end up
// in two slots.
void InventoryEntry::MoveAssign(InventoryEntry& other)
{
    weapon = std::move(other.weapon);
    pilot = std::move(other.pilot);
    other.Clear();
}

// --- SkillToggle ------------------------------------------------------------------------------

SkillToggle::SkillToggle(const std::string& boxName) : box(boxName)
{
    // The box gives only a first rectangle; InventoryItem::Render sets the position and size again
    // before it draws a toggle.
    Rect2D r = box.GetRect();
    hitRect = Rect2D(r.x, r.y, r.w, r.h);
}

// Without a weapon the label is cleared and the old upgrade number stays. A number outside the
// weapon's upgrade names is kept, but leaves the label empty, and Render then draws no text.
void SkillToggle::SetUpgrade(int i, const std::shared_ptr<Skill>& w)
{
    weapon = w;
    label.clear();
    if (!w)
        return;
    upgrade = i;
    std::vector<std::string> names = Skill::GetUpgradeNames(w->GetId());
    if (i >= 0 && i < static_cast<int>(names.size()))
        label = names[static_cast<size_t>(i)];
}

void SkillToggle::ShowAlert(const std::string& text)
{
    alertText = text;
    alertTimer.Start(0.0f);
}

// Has to be called regularly, or an alert never runs out and keeps covering the label.
void SkillToggle::Step() { alertTimer.Update(); }

// A toggle with a weapon shows that weapon's slots for its upgrade; one without uses its own
// slots. IsOn makes the same choice.
PowerSlots SkillToggle::GetSlots() const { return weapon ? weapon->GetUpgradeSlots(upgrade) : ownSlots; }

bool SkillToggle::IsOn() const
{
    if (weapon)
        return weapon->IsUpgraded(upgrade);
    return ownSlots.IsPowered();
}

void SkillToggle::Render()
{
    const bool on = IsOn();
    const bool highlighted = IsHighlighted();
    GL_Color fill = on ? kPlateFill : kDarkFill;
    if (IsGamepad() && highlighted) {
        // For the gamepad the highlight also tints the fill: gold at half strength when on, at 15
        // percent when off.
        const float f = on ? 0.5f : 0.15f;
        fill = GL_Color(COLOR_GOLD.r * f, COLOR_GOLD.g * f, COLOR_GOLD.b * f, 1.0f);
    }
    GL_Color frame = highlighted ? COLOR_GOLD : COLOR_BLUE_LIGHT;
    if (weapon) {
        // An upgrade at or above the weapon's usable count is broken.
        const int usable = weapon->iAvailableUpgrades;
        // With two upgrades and one usable, toggle 0 is normal and toggle 1 is broken. A toggle
        // with upgrade -1 is broken as soon as the usable count is below the total. The red frame
        // replaces the gold of a highlight.
        const bool broken = upgrade == -1 ? usable < weapon->GetUpgradeCount() : upgrade >= usable;
        if (broken && usable < weapon->GetUpgradeCount())
            frame = on ? COLOR_RED : kDarkRed;
    }
    const Rect2D r = hitRect;
    DrawRectOutline(r.x, r.y, r.w, r.h, 1, frame, fill);
    if (IsEnabled())
        DrawRectOutline(r.x + 2, r.y + 2, r.w - 4, r.h - 4, 2, frame);
    const int font = ToggleFont(currentLanguage);
    const int cx = r.x + r.w / 2;
    const int cy = r.y + r.h / 2 - 10;
    // An alert may take two lines: it is centred in the room between the frame's inner line and the
    // pip row, where 10 above the middle its first line stood on the frame.
    const int alertY = (r.y + 4 + r.y + r.h - 19) / 2;
    // At r.y 100 and height 60 the alert is centred on 122, between the inner line at 104 and the
    // pips at 141. The label is drawn only when no alert was.
    if (!DrawAlert(alertTimer, alertText, font, cx, alertY, r.w) && !label.empty()) {
        const std::string text = GetText(label);
        // The 8 is 4 on each side, the 2 of gap and 2 of line that the inner frame takes.
        DrawTextCenteredAtScaled(FitToggleFont(font, text, r.w - 8), cx, cy, r.w, text, on ? COLOR_WHITE : COLOR_BLUE_LIGHT);
    }
    if (IsEnabled())
        GetSlots().DrawRow(false, cx, r.y + r.h - 9 - 10, frame);
}

// --- InventoryItem ----------------------------------------------------------------------------

InventoryItem::InventoryItem(ActiveLua& env) : Button("upgrade_skill"), lua(&env)
{}

// Replaces the contents and rebuilds the toggles to match. An artificial pilot is refused with
// false, and the item keeps what it had. An empty entry is accepted and empties the item.
bool InventoryItem::SetEntry(InventoryEntry e)
{
    if (e.pilot && e.pilot->artificial)
        return false;
    entry.MoveAssign(e);
    toggles.clear();
    if (entry.weapon) {
        for (int i = 0; i < entry.weapon->GetUpgradeCount(); ++i) {
            // All toggles start from the box of the first; Render looks up the place of each by
            // its number.
            auto toggle = std::make_unique<SkillToggle>("upgrade_upgrade_0");
            toggle->SetUpgrade(i, entry.weapon);
            toggles.push_back(std::move(toggle));
        }
    }
    return true;
}

// Empties the item and hands its contents to the caller. The toggles stay until the next SetEntry,
// but Render and GetHighlightedToggle pass over them while there is no weapon.
InventoryEntry InventoryItem::TakeEntry()
{
    InventoryEntry out;
    out.MoveAssign(entry);
    return out;
}

// The entry that TakeEntry returns is dropped here, so the item gives up its hold on it.
void InventoryItem::RemoveById(const std::string& id)
{
    if (GetId() == id)
        TakeEntry();
}

std::string InventoryItem::GetId() const
{
    if (entry.pilot)
        return entry.pilot->GetId();
    if (entry.weapon)
        return entry.weapon->GetId();
    return std::string();
}

// The contents decide the kind; only an item with neither weapon nor pilot falls back on the kind
// of the slot.
int InventoryItem::GetKind() const
{
    if (entry.weapon)
        return KIND_WEAPON;
    if (entry.pilot)
        return KIND_PILOT;
    return kind;
}

// A pilot that IsRealPilot rejects counts as empty, although GetKind still reports a pilot for it.
bool InventoryItem::IsEmpty() const { return !entry.weapon && !IsRealPilot(entry.pilot); }

// A weapon is written as its id alone. A pilot writes his fields into the same table next to the
// flag, which is where Load reads them. An empty item writes nothing.
void InventoryItem::Save(LuaWriter& w) const
{
    if (entry.weapon) {
        w.AddString("weapon", entry.weapon->GetId());
    } else if (IsRealPilot(entry.pilot)) {
        w.AddBool("pilot", true);
        entry.pilot->Save(w);
    }
}

// A table with neither key leaves the item as it is, so it should be empty beforehand if the saved
// state was empty.
void InventoryItem::Load(const LuaTable& t)
{
    const std::string weapon = t.GetString("weapon", "");
    if (!weapon.empty()) {
        SetEntry(InventoryEntry(MakeSkill(*lua, nullptr, weapon, TEAM_PLAYER)));
    } else if (t.GetBool("pilot", false)) {
        auto pilot = std::make_shared<Pilot>(*lua, t.GetString("id", "Pilot_Soldier"));
        pilot->Load(t);
        SetEntry(InventoryEntry(pilot));
    }
}

// The toggles are tested against the rectangles of the last Render, and only while the item is
// enabled.
void InventoryItem::UpdateHover(int x, int y)
{
    MouseMove(x, y, false);
    if (IsEnabled())
        for (auto& toggle : toggles)
            toggle->MouseMove(x, y, false);
}

// A number that matches no toggle, such as -1, deselects them all.
void InventoryItem::SelectToggle(int i)
{
    selectedToggle = i;
    for (size_t t = 0; t < toggles.size(); ++t)
        toggles[t]->SetSelected(static_cast<int>(t) == i);
}

int InventoryItem::GetHighlightedToggle()
{
    // Toggles are only shown for a weapon in a mech.
    if (!entry.weapon)
        return -1;
    for (size_t t = 0; t < toggles.size(); ++t)
        if (toggles[t]->IsHighlighted())
            return static_cast<int>(t);
    return -1;
}

void InventoryItem::ShowAlert(const std::string& text)
{
    alertText = text;
    alertTimer.Start(0.0f);
}

void InventoryItem::Step()
{
    alertTimer.Update();
    for (auto& toggle : toggles)
        toggle->Step();
    // A name too long for its plate scrolls at 50 pixels a second, whatever its length.
    const std::string name = entry.GetName();
    if (name.empty())
        return;
    const float textW = GetTextSizeForStyle(ItemNameFont(), INT_MAX, name).x;
    // The phase is a fraction of one full swing. A name 200 wide gains 50 / 200, or 0.25, for
    // every 16 units of frame delta; the lower limit of 1 prevents a division by zero. Taking off
    // the whole part keeps the phase from 0 up to 1.
    scrollPhase += g_fFrameDelta * 0.0625f * 50.0f / std::max(textW, 1.0f);
    scrollPhase -= std::floor(scrollPhase);
}

// Returns the rectangle to draw in and stores its size for hit tests. Pilots and empty pilot slots
// are squares of 125, or 64 when small; everything else takes its size from a layout box. Double
// size scales width and height, not the position.
Rect2D InventoryItem::Layout()
{
    const int s = doubleSize ? 2 : 1;
    const Point p = Point(hitRect.x, hitRect.y);
    Rect2D r;
    if (entry.pilot || (!entry.weapon && kind == KIND_PILOT)) {
        const int side = small ? 64 : 125;
        r = Rect2D(p.x, p.y, side, side);
    } else {
        Rect2D b = small ? smallBox.GetRect() : bigBox.GetRect();
        r = Rect2D(p.x + (small ? 2 : 0), p.y, b.w, b.h);
    }
    r.w *= s;
    r.h *= s;
    // The hit rectangle keeps the item's own position; only the size follows the contents.
    hitRect.w = r.w;
    // The 2 pixel shift of a small item stays out of hitRect.x; stored there, it would be added
    // again at every call and the item would drift to the right.
    hitRect.h = r.h;
    return r;
}

// The part selects what is drawn: the item alone, everything, or the single toggle with that
// number. xOffset is used only for the clipping of a scrolling name.
void InventoryItem::Render(int xOffset, int part)
{
    const int s = doubleSize ? 2 : 1;
    const std::string name = entry.GetName();
    const int nameFont = ItemNameFont();
    const float textW = GetTextSizeForStyle(nameFont, INT_MAX, name).x;
    const Point loc = UpgradeLoc(*lua, "upgrade_skillimage");
    // Needed even when a single toggle is drawn, because toggles are placed relative to this
    // rectangle.
    const Rect2D r = Layout();
    // A hidden item draws no name, so the plate goes back to the item's width in case a long name
    // had widened it.
    if (hidden)
        plate = Rect2D(0, 0, r.w, loc.y);

    const bool isItem = part == kItemOnly || part == kAllParts;
    const bool highlighted = IsHighlighted();
    const bool unitWeapon = entry.weapon && entry.weapon->GetOwnerId() != -1;
    if (isItem) {
        DrawRectOutline(r.x, r.y, r.w, r.h, s, highlighted ? COLOR_GOLD : COLOR_BLUE_LIGHT, kItemFill);
        if (!small && (kind == KIND_STORAGE || kind == KIND_PILOT))
            DrawPortraitBackground(2.0f * s, 0, r.x + 1, r.y + 1);
        if (IsEmpty() || hidden) {
            if (IsGamepad() && highlighted)
                DrawRectInt(r.x, r.y, r.w, r.h, COLOR_GOLD.WithAlpha(0.25f));
        } else {
            // From here to PopMatrix coordinates are relative to the item's corner.
            PushMatrix();
            TranslateInt(r.x, r.y);
            bool lit = true;
            // Only a large weapon that belongs to a unit and costs power can be unlit; its name,
            // icon and the notice below follow from this.
            if (!small && unitWeapon && entry.weapon->GetPowerCost() != 0 && !entry.weapon->GetPowerSlots().IsPowered())
                lit = false;
            if (entry.weapon && !small) {
                const int maxW = r.w - 6;
                TextSize wrapped = GetTextSizeForStyle(nameFont, maxW, name);
                // Names are drawn at 0.8 of their measured size, hence the factor. One that does
                // not fit widens the plate by 10: for an item 120 wide, it starts at -5 and is 130
                // wide, with a room of 125 for the second measurement.
                const int extra = (wrapped.x * 0.8f > maxW || wrapped.y * 0.8f > loc.y - 4) ? 10 : 0;
                int room = r.w - 5 + extra;
                TextSize measured = GetTextSizeForStyle(nameFont, room - 4, name);
                // Comes after the measurement, so these two languages get 5 more in the fit test
                // and the drawing without changing where the name was wrapped.
                if (currentLanguage == 2 || currentLanguage == 12)
                    room += 5;
                plate = Rect2D(-extra / 2, 0, r.w + extra, loc.y);
                DrawRectOutlineEx(plate, 1, highlighted ? COLOR_GOLD : COLOR_BLUE_LIGHT, kPlateFill);
                const GL_Color nameColour = lit ? COLOR_WHITE : COLOR_BLUE_LIGHT;
                if (measured.x * 0.8f <= room && measured.y * 0.8f <= loc.y - 4) {
                    DrawTextCenteredAtScaled(nameFont, r.w / 2, 16, room - 6, name, nameColour);
                } else {
                    // Too long for the plate: the name scrolls back and forth inside it.
                    const int d = static_cast<int>(
                        (textW - maxW) * std::sin(2.0f * 3.14159265f * scrollPhase) * 1.15f * 0.5f - 1.0f);
                    // Clipping works in screen coordinates and ignores the matrix, so the item's
                    // position and xOffset are added by hand. For a name 214 wide and a maxW of
                    // 114, the offset d swings between about -58 and 56.
                    PushScissor(r.x + xOffset + 3, r.y, r.w - 6, loc.y, true);
                    DrawTextCenteredAtScaled(nameFont, r.w / 2 + d, 16, INT_MAX, name, nameColour);
                    PopScissor();
                }
            }
            // A small weapon that is still in a unit shows the unequip text in place of its icon,
            // on a plate of its own when the text is wider than the item.
            if (entry.weapon && small && unitWeapon) {
                if (highlighted)
                    DrawRectOutline(-2, -2, r.w + 4, r.h + 4, 4, COLOR_GOLD, COLOR_GOLD.WithAlpha(0.1f));
                const std::string unequip = GetText("Upgrade_Unequip");
                if (GetTextSizeForStyle(FONT_TINY, INT_MAX, unequip).x > r.w)
                    DrawRectOutline(r.w / 2 - 54, r.h / 2 - 12, 108, 25, 1, highlighted ? COLOR_GOLD : COLOR_BLUE_LIGHT, kPlateFill);
                DrawTextOutlinedCentered(FONT_TINY, r.w / 2, r.h / 2 - 7, unequip, COLOR_YELLOW, COLOR_BLACK);
            } else if (entry.weapon) {
                const GL_Color tint = lit ? COLOR_WHITE : GL_Color(75, 75, 75, 1.0f);
                if (small)
                    entry.weapon->DrawIcon(s, 2 * s, s, tint);
                else
                    entry.weapon->DrawIcon(loc.x * s, loc.y * s, 2 * s, tint);
                if (IsGamepad() && highlighted) {
                    // A widened plate sticks out on both sides, so the tint follows its width to
                    // cover the name as well.
                    if (plate.w == r.w)
                        DrawRectInt(0, 0, r.w, r.h, COLOR_GOLD.WithAlpha(0.25f));
                    else
                        DrawRectInt(plate.x, plate.y, plate.w, r.h, COLOR_GOLD.WithAlpha(0.25f));
                    if (small)
                        DrawRectOutline(-2, -2, r.w + 4, r.h + 4, 4, COLOR_GOLD);
                }
                // A running alert takes the place of the notice about missing power, since both
                // stand in the middle of the icon.
                if (DrawAlert(alertTimer, alertText, 9, r.w / 2, r.h / 2, r.w - 8)) {
                } else if (!lit && !small) {
                    DrawTextCenteredAtScaled(FONT_TINY, r.w / 2, r.h / 2, r.w, GetText("Upgrade_NotPowered"), COLOR_YELLOW);
                }
                if (entry.weapon->GetPowerCost() > 0)
                    entry.weapon->GetPowerSlots().DrawRow(small && !doubleSize, r.w / 2, r.h - 9 - 20, COLOR_BLUE_LIGHT);
            } else if (entry.pilot) {
                if (small)
                    DrawRectInt(s, s, 62 * s, 62 * s, kPlateFill);
                // As with weapons, a small pilot who sits in a unit offers to be unequipped
                // instead of showing his portrait.
                if (small && entry.pilot->unitId != -1) {
                    DrawTextOutlinedCentered(FONT_TINY, r.w / 2, r.h / 2 - 7, GetText("Upgrade_Unequip"), COLOR_YELLOW, COLOR_BLACK);
                } else if (!small && !entry.pilot->artificial) {
                    entry.pilot->SetPortraitMode(0);
                    entry.pilot->DrawAnimatedPortrait(s, s, 2.0f * s);
                } else {
                    entry.pilot->DrawPortrait(s, s, small ? 1.0f * s : 2.0f * s);
                }
                if (IsGamepad() && highlighted) {
                    DrawRectInt(0, 0, r.w, r.h, COLOR_GOLD.WithAlpha(0.25f));
                    if (small)
                        DrawRectOutline(0, 0, r.w, r.h, 4, COLOR_GOLD);
                }
            }
            PopMatrix();
        }
    }
    // Toggles belong to a large weapon in a unit; in any other case their rectangles are left
    // untouched.
    if (part == kItemOnly || small || !unitWeapon || toggles.empty())
        return;
    // Languages that are not compact get toggles 24 wider. Moving them 12 to the left keeps them
    // centred on their layout place.
    const int pad = IsCompactLanguage(currentLanguage) ? 0 : 24;
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (part != kAllParts && part != static_cast<int>(i))
            continue;
        SkillToggle& toggle = *toggles[i];
        Rect2D size = toggle.GetBoxRect();
        size.w += pad;
        // Touch makes each toggle 32 taller, so the second moves down by the same amount to stay
        // clear of the first.
        if (IsTouch())
            size.h += 32;
        Point at = UpgradeLoc(*lua, "upgrade_upgrade_" + std::to_string(i));
        at.x += r.x - pad / 2;
        at.y += r.y + (IsTouch() && i == 1 ? 32 : 0);
        // Has to be set before the toggle draws itself, because its Render works from hitRect
        // alone.
        toggle.hitRect = Rect2D(at.x, at.y, size.w, size.h);
        toggle.Render();
    }
}

// Marks the slot while something is dragged, using hitRect and plate as the last Render left them.
// A valid target is filled green, stronger under the pointer; an invalid one gets only the yellow
// outline.
void InventoryItem::DrawDropTarget(bool valid)
{
    const bool hover = IsHovered();
    const GL_Color outline = valid && hover ? COLOR_GOLD : COLOR_YELLOW;
    const GL_Color fill = valid ? COLOR_GREEN.WithAlpha(hover ? 0.35f : 0.15f) : COLOR_NONE;
    const Rect2D r = hitRect;
    if (kind == KIND_PILOT) {
        DrawRectOutline(r.x, r.y, 125, 125, 2, outline, fill);
        return;
    }
    // When the plate is wider than the item, one rectangle cannot follow the shape. The plate gets
    // its own outline and three lines close the left, right and bottom of the body below it.
    if (plate.w > 0 && plate.w != r.w) {
        Rect2D p(plate.x + r.x, plate.y + r.y, plate.w, plate.h);
        DrawRectOutlineEx(p, 2, outline);
        DrawRectInt(r.x, r.y + plate.h, r.w, r.h - plate.h, fill);
        DrawLine(static_cast<float>(r.x), static_cast<float>(r.y + plate.h), static_cast<float>(r.x),
                 static_cast<float>(r.y + r.h), 2.0f, outline);
        DrawLine(static_cast<float>(r.x + r.w), static_cast<float>(r.y + plate.h), static_cast<float>(r.x + r.w),
                 static_cast<float>(r.y + r.h), 2.0f, outline);
        DrawLine(static_cast<float>(r.x), static_cast<float>(r.y + r.h), static_cast<float>(r.x + r.w),
                 static_cast<float>(r.y + r.h), 2.0f, outline);
    } else {
        if (plate.w > 0)
            DrawRectOutline(r.x + plate.x, r.y + plate.y, plate.w, plate.h, 2, outline);
        DrawRectOutline(r.x, r.y, r.w, r.h, 2, outline, fill);
    }
    // The fill has just covered the pips, so they are drawn again at the same place as in Render.
    if (entry.weapon && !hidden) {
        PowerSlots slots = entry.weapon->GetPowerSlots();
        slots.DrawRow(small, r.x + r.w / 2, r.y + r.h - 9 - 20, COLOR_BLUE_LIGHT);
        if (!small)
            slots.DrawOutlines(r.x + r.w / 2, r.y + r.h - 9 - 20, outline);
    }
}

// Both outlines start one pixel outside the picture: a 123 square gets a frame of 125, and a
// weapon's frame of 122 by 82 leaves 120 by 80 inside.
void InventoryItem::DrawDragged(int x, int y) const
{
    if (entry.pilot) {
        DrawRectInt(x, y, 123, 123, kPlateFill);
        entry.pilot->DrawPortrait(x, y, 2.0f);
        DrawRectOutline(x - 1, y - 1, 125, 125, 1, COLOR_BLUE_LIGHT);
    } else if (entry.weapon) {
        entry.weapon->DrawIcon(x, y, 2, COLOR_WHITE);
        DrawRectOutline(x - 1, y - 1, 122, 82, 1, COLOR_BLUE_LIGHT);
    }
}

void InventoryItem::DrawTooltip()
{
    const Point p(hitRect.x, hitRect.y);
    int x = p.x + 145;
    const int y = p.y - 65;
    // Where 250 pixels do not fit on the right, the tooltip goes to the left. On a screen 1280
    // wide, an item at 900 would start it at 1045 and reach 1295, so it starts at 675.
    if (x + 250 > ScreenSizeX())
        x = p.x - 225;
    DrawTooltipAt(x, y);
}

// Gives the width of what is under the pointer: the upgrade's tooltip over a toggle, otherwise the
// weapon's. Without a weapon it is 0.
int InventoryItem::GetTooltipWidth()
{
    if (entry.weapon)
        return GetHighlightedToggle() == -1 ? entry.weapon->GetTooltipRect(!small).w : UpgradeTooltipWidth();
    return 0;
}

// A pilot also gives a size of zero, even though DrawTooltipAt draws a panel for a small one, so
// callers cannot use this to reserve room for that panel.
Point InventoryItem::GetTooltipSize()
{
    if (!entry.weapon)
        return Point(0, 0);
    const int t = GetHighlightedToggle();
    if (t == -1) {
        const Rect2D r = entry.weapon->GetTooltipRectAt(tooltipContext, small);
        return Point(r.w, r.h);
    }
    return Point(UpgradeTooltipWidth(), UpgradeTooltipHeight(*lua, entry.weapon->GetId(), t));
}

// Chooses by the highlighted toggle as GetTooltipSize does, so the two agree for a weapon as long
// as the hover does not change between the calls. A large pilot draws nothing here.
void InventoryItem::DrawTooltipAt(int x, int y)
{
    if (entry.weapon) {
        const int t = GetHighlightedToggle();
        if (t == -1)
            entry.weapon->DrawTooltipAt(x, y, tooltipContext, small);
        else
            entry.weapon->RenderUpgradeTooltip(x, y, t);
    } else if (entry.pilot && small) {
        entry.pilot->RenderPanel(false, false, x, y);
    }
}
