#include "game/units/ActiveLua.h"
#include "game/view/WeaponTooltip.h"

#include <algorithm>
#include <cstdio>

#include "Utilities/CSurface.h"
#include "Utilities/DrawRecorder.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/FrameNumber.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/Skill.h"
#include "game/view/TipImage.h"
#include "platform/os/Log.h"

namespace {

constexpr int kLanguageEnglish = 1;
constexpr int kLanguageRightToLeft = 17;

const GL_Color kBorder = COLOR_BLUE_LIGHT;
const GL_Color kClassGood(50, 255, 50, 1.0f);
const GL_Color kWarning(232, 85, 61, 1.0f);
const GL_Color kPoweredRow(35, 42, 59, 1.0f);
const GL_Color kInstalled(255, 255, 50, 1.0f);

// A property read through its getter, or the default when the table has no such getter (the
// tooltip also serves tables that never declared every field).
int IntProp(LuaEnv& lua, const std::string& table, const std::string& name, int def)
{
    if (table.empty() || !LuaFunctionExists(lua, table, "Get" + name))
        return def;
    return CallLuaGetter<int>(lua, table, name);
}

std::string TextProp(LuaEnv& lua, const std::string& table, const std::string& name)
{
    if (table.empty() || !LuaFunctionExists(lua, table, "Get" + name))
        return "";
    return CallLuaGetter<std::string>(lua, table, name);
}


int TextHeight(int style, int width, const std::string& text)
{
    if (text.empty())
        return 0;
    return static_cast<int>(GetTextSizeForStyle(style, width, text).y);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p))
        s.replace(p, from.size(), to);
}

// A row of core pictures: count slots, filled from the given list where it has entries; the
// last one is the extra slot of a weapon of the wrong class when extra is set.
int DrawCoreRow(int centreX, int y, int count, const PowerSlotList* slots, bool extra = false)
{
    PowerSlots row = ZeroIntList(count);
    if (slots)
        for (size_t i = 0; i < row.slots.size() && i < slots->slots.size(); ++i)
            row.slots[i] = slots->slots[i];
    row.flag = extra && count > 0;
    row.DrawRow(false, centreX, y, kBorder);
    return 12;
}

// A text whose lines are centred on cx, its top at y, wrapped at the width in the language's line
// spacing (the spacing the measuring pass uses); answers its height. Texts drawn one under the
// other this way never overlap, however many lines each wraps to.
int DrawColumn(int style, int cx, int y, int width, const std::string& text, const GL_Color& colour)
{
    if (text.empty())
        return 0;
    return static_cast<int>(DrawTextColumnCentered(style, static_cast<float>(cx), static_cast<float>(y), width,
                                                   GetTextSpacing(), text, colour)
                                .y);
}

// The lines under the preview start 5 below its window. (A step of 125 put the damage line over
// the window's lower edge, 10 units into it.) The box is as much taller as the step is longer.
constexpr int kPreviewStep = TipImage::kWindowH + 5;
constexpr int kPreviewExtra = kPreviewStep - 125;

// An upgrade row: its core boxes (20 high) 3 below the row's top and the name right under them,
// where the space above its letters keeps them apart. (The name centred over the lower half of the
// row lay under the boxes' lower edge, the tops of its letters covered, and more so in the taller
// scripts.) The row is 45 high, or as much taller as a taller script's name needs to stay inside.
constexpr int kRowCoresTop = 3;
constexpr int kRowNameTop = kRowCoresTop + 20 + 1;

int UpgradeRowHeight(const std::string& name, int width)
{
    return std::max(45, kRowNameTop + TextHeight(GetInterfaceStyleFont("Tooltip_UpgradeText"), width - 20, name) + 1);
}

// The upgrade names a tooltip shows, in its language.
std::vector<std::string> UpgradeRowNames(const std::string& table, int upgrades)
{
    std::vector<std::string> ids = Skill::GetUpgradeNames(StripUpgradeSuffix(table));
    std::vector<std::string> names;
    for (int i = 0; i < std::min(upgrades, 2); ++i)
        names.push_back(i < static_cast<int>(ids.size()) ? GetText(ids[static_cast<size_t>(i)]) : "");
    return names;
}

struct Layout {
    int width = 0;
    int textWidth = 0;
    int height = 0;
    bool warningRow = false;
};

// The box's height by the content rules; shared by both passes so they always agree.
Layout Size(const WeaponTooltipContent& c, bool rows, Animation* animation, const std::string& mechClass, int width,
            const std::vector<std::string>& upgradeNames)
{
    Layout l;
    l.width = width;
    l.textWidth = width - 25;
    int text = GetInterfaceStyleFont("TooltipText");
    int small = text - 2;
    l.height = 185 + kPreviewExtra;
    if (!c.classText.empty())
        l.height += TextHeight(text, l.textWidth, c.classText);
    l.height += TextHeight(text, l.textWidth, c.description);
    l.height += TextHeight(GetInterfaceStyleFont("TooltipTitle"), l.textWidth, c.name);
    if (c.repair)
        l.height -= 25;
    if (c.wrongClass && !animation && mechClass.empty() && !c.repair) {
        l.warningRow = true;
        l.height += TextHeight(text - 1, width - 15, c.warning) + 30;
    }
    l.height += TextHeight(text, l.textWidth, c.classLine) + 5;
    l.height += TextHeight(small, l.textWidth, c.damageLabel) + 5;
    l.height += TextHeight(small, l.textWidth, c.selfDamageLabel) + 5;
    l.height += TextHeight(small, l.textWidth, c.limitedLabel) + 5;
    if (!c.onKill.empty())
        l.height += TextHeight(small - 1, l.textWidth, c.onKill) * 2 + 10;
    if (rows && c.upgrades > 0) {
        l.height += 50 * c.upgrades + 30;
        for (const std::string& name : upgradeNames)
            l.height += UpgradeRowHeight(name, width) - 45;
    }
    return l;
}

int BaseWidth() { return 210 + 10 * FontControl::GetFontStyleSizeOffset(currentLanguage, "TooltipText"); }

// The drawn width: wider for right-to-left text and for a weapon with an effect on a kill.
int DrawnWidth(const WeaponTooltipContent& c)
{
    int width = BaseWidth();
    if (currentLanguage == kLanguageRightToLeft)
        width += 20;
    if (!c.onKill.empty())
        width += 40;
    return width;
}

// The content of the tooltip on screen, read from the weapon's script once while it stays up: a
// tooltip is measured and drawn every frame, and each read asks the script some fifty questions
// whose answers change only with the weapon, the mech's class, the squad's classes, the language
// or the script state. The content is read again when one of those changes, and when the tooltip
// was not drawn in the frame before (a tooltip shown anew reads the weapon as it is then).
struct ContentMemo {
    std::string table;
    std::string mechClass;
    std::vector<std::string> squadClasses;
    int language = -1;
    lua_State* state = nullptr;
    unsigned stateGeneration = 0;
    unsigned frame = 0;
    bool held = false;
    WeaponTooltipContent content;
    std::vector<std::string> upgradeNames;
};
ContentMemo s_contentMemo;
int s_contentReads = 0;

const ContentMemo& HeldContent(ActiveLua& lua, const std::string& table, const std::string& mechClass)
{
    ContentMemo& m = s_contentMemo;
    lua_State* L = lua.GetState();
    const unsigned frame = GetFrameNumber();
    const bool recent = m.held && (frame == m.frame || frame == m.frame + 1);
    if (!recent || m.table != table || m.mechClass != mechClass || m.language != currentLanguage || m.state != L ||
        m.stateGeneration != LuaEnv::GetStateGeneration(L) || m.squadClasses != GetTipImageState().previewNames) {
        m.content = GetWeaponTooltipContent(lua, table, mechClass);
        m.upgradeNames = UpgradeRowNames(table, m.content.upgrades);
        m.table = table;
        m.mechClass = mechClass;
        m.squadClasses = GetTipImageState().previewNames;
        m.language = currentLanguage;
        m.state = L;
        m.stateGeneration = LuaEnv::GetStateGeneration(L);
        m.held = true;
        ++s_contentReads;
    }
    m.frame = frame;
    return m;
}

}  // namespace

int GetWeaponTooltipContentReads() { return s_contentReads; }

void ForgetWeaponTooltipContent()
{
    s_contentMemo = ContentMemo();
    s_contentReads = 0;
}

std::vector<int> ReadScriptIntList(LuaEnv& lua, const std::string& table, const std::string& key)
{
    std::vector<int> list;
    lua_State* L = lua.GetState();
    if (!L)
        return list;
    luabind::object global = luabind::globals(L)[table];
    if (!global || luabind::type(global) != LUA_TTABLE) {
        Log("Error: %s is not a valid Lua Object. Bailing now", table.c_str());
        return list;
    }
    luabind::object field = global[key];
    if (!field || luabind::type(field) != LUA_TTABLE) {
        Log("Error: %s has no list called %s\n", table.c_str(), key.c_str());
        return list;
    }
    for (luabind::iterator it(field), end; it != end; ++it)
        if (luabind::type(*it) == LUA_TNUMBER)
            list.push_back(luabind::object_cast<int>(*it));
    return list;
}

WeaponTooltipContent GetWeaponTooltipContent(ActiveLua& lua, const std::string& table, const std::string& mechClass)
{
    WeaponTooltipContent c;
    std::string base = StripUpgradeSuffix(table);
    c.name = GetWeaponText(lua, base, "Name");
    c.description = GetWeaponText(lua, base, "Description");
    std::string cls = TextProp(lua, table, "Class");
    std::string passive = TextProp(lua, table, "Passive");
    c.classText = cls.empty() ? "Any" : cls;
    if (cls == "Unique" || cls == "Enemy" || cls == "Death") {
        c.classText.clear();
        c.classless = true;
    }
    const std::string& C = c.classText;
    if (!C.empty() && !mechClass.empty() && C != "Any" && C != "Passive")
        c.wrongClass = cls != mechClass;
    if (!c.classless && mechClass == "TechnoVek" && C != "TechnoVek")
        c.wrongClass = true;
    if (mechClass.empty() && !c.classless)
        c.wrongClass = !SquadHasClass(C) && C != "Passive" && C != "Class";
    c.repair = table == "Skill_Repair" || table == "Skill_Repair_Power" || table == "Skill_Repair_Punch";

    int damage = IntProp(lua, table, "Damage", 0);
    int tipDamage = IntProp(lua, table, "TipDamage", -1);
    std::string tipCustom = TextProp(lua, table, "TipDamageCustom");
    int minDamage = IntProp(lua, table, "MinDamage", -1);
    int maxDamage = IntProp(lua, table, "MaxDamage", -1);
    int selfDamage = IntProp(lua, table, "SelfDamage", 0);
    c.limited = IntProp(lua, table, "Limited", 0);
    std::string onKill = TextProp(lua, table, "OnKill");
    c.powerCost = IntProp(lua, table, "PowerCost", 0);
    c.upgrades = IntProp(lua, table, "Upgrades", 0);

    if (damage != 0 || tipDamage != -1 || !tipCustom.empty())
        c.damageLabel = GetText("Skill_Damage");
    if (selfDamage != 0)
        c.selfDamageLabel = GetText("Skill_SelfDamage");
    if (c.limited != 0)
        c.limitedLabel = GetText("Skill_Limited");
    if (!onKill.empty())
        c.onKill = GetLanguageText(GetCurrentLanguageName(), onKill);

    c.warning = GetText("Skill_WrongClass");
    if (currentLanguage != kLanguageEnglish) {
        size_t lf = c.warning.find('\n');
        if (lf != std::string::npos)
            c.warning[lf] = ' ';
        ReplaceAll(c.warning, "  ", " ");
    }

    if (c.wrongClass && (IsTechnoVekSquad() || mechClass == "TechnoVek"))
        c.classLine = GetText("Skill_CyborgOnly");
    else if (C == "Passive" || !passive.empty())
        c.classLine = GetText("Skill_ClassPassString");
    else if (!C.empty())
        c.classLine = GetText("Skill_ClassString", GetText("Skill_Class" + C));

    std::string value = std::to_string(damage);
    if (tipDamage != -1)
        value = std::to_string(tipDamage);
    if (!tipCustom.empty())
        value = GetLocalizedText(tipCustom);
    if (minDamage != -1)
        value = std::to_string(minDamage) + "-" + (maxDamage != -1 ? std::to_string(maxDamage) : value);
    if (damage == DAMAGE_DEATH)
        value = GetText("Damage_Kill");
    c.damageValue = value;
    c.selfDamageValue = selfDamage == DAMAGE_DEATH ? GetText("Damage_Kill") : std::to_string(selfDamage);
    return c;
}

Rect2D MeasureWeaponTooltip(ActiveLua& lua, bool rows, Animation* animation, const std::vector<PowerSlotList>&,
                            const std::string& table, const std::string& mechClass)
{
    const ContentMemo& held = HeldContent(lua, table, mechClass);
    const WeaponTooltipContent& c = held.content;
    // Measured as it is drawn, so that a caller placing the box beside something knows its width.
    const int width = DrawnWidth(c);
    Layout l = Size(c, rows, animation, mechClass, width, held.upgradeNames);
    return Rect2D(0, 0, l.width, l.height);
}

Rect2D DrawWeaponTooltip(ActiveLua& lua, bool rows, Animation* animation, const std::vector<PowerSlotList>& slots, int x, int y,
                         const std::string& table, const std::string& mechClass, int, int)
{
    ScopedDrawOverlay overlay;
    const ContentMemo& held = HeldContent(lua, table, mechClass);
    const WeaponTooltipContent& c = held.content;
    const int width = DrawnWidth(c);
    const std::vector<std::string>& upgradeNames = held.upgradeNames;
    Layout l = Size(c, rows, animation, mechClass, width, upgradeNames);
    if (IsWeaponTooltipCentered())
        y -= l.height / 2;
    Rect2D box = GetLayoutBox("ui_box");
    if (box.h > 0 && y + l.height > box.h)
        y = box.h - l.height - 15;
    // A tooltip taller than the room left above that bottom would be lifted under the screen's top
    // bar (the campaign draws its bar over the windows), hiding the weapon's name: it never starts
    // above the interface box; a very tall one runs down past the bottom limit instead.
    if (box.h > 0 && y < box.y)
        y = box.y;

    int text = GetInterfaceStyleFont("TooltipText");
    int small = text - 2;
    int centre = x + width / 2;
    DrawRectOutline(x, y, width, l.height, 1, kBorder, COLOR_BLUE_DARK);
    int cy = y + 20;
    cy += DrawColumn(GetInterfaceStyleFont("TooltipTitle"), centre, cy, l.textWidth, c.name, COLOR_WHITE);
    DrawLine(static_cast<float>(centre - 50), static_cast<float>(cy + 5), static_cast<float>(centre + 50),
             static_cast<float>(cy + 5), 2.0f, kBorder);
    cy += 20;
    if (!c.repair && !c.classLine.empty()) {
        cy += DrawColumn(text, centre, cy, l.textWidth, c.classLine, c.wrongClass ? kWarning : kClassGood);
        cy += 10;
    }
    cy += DrawColumn(text, centre, cy, l.textWidth, c.description, COLOR_WHITE) + 10;

    int previewX = centre - 80;
    if (TipImage* image = GetTipImage(lua, table))
        image->Draw(previewX, cy);
    if (c.wrongClass && animation) {
        DrawRect(static_cast<float>(previewX), static_cast<float>(cy), 158.0f, 133.0f, GL_Color(0, 0, 0, 0.75f));
        std::string wrong = GetText("Wrong_Class");
        int top = TextHeight(GetInterfaceStyleFont("WrongClass"), 115, wrong) > 25 ? 10 : 20;
        if (currentLanguage == kLanguageRightToLeft)
            DrawTextWrappedRight(GetInterfaceStyleFont("WrongClass"), static_cast<float>(previewX + 150), static_cast<float>(cy + top),
                                 115, wrong, kWarning);
        else
            DrawTextWrapped(GetInterfaceStyleFont("WrongClass"), static_cast<float>(previewX + 8), static_cast<float>(cy + top), 115,
                            wrong, kWarning);
        std::string cost = GetText("Wrong_Cost");
        size_t lf = cost.find('\n');
        if (lf != std::string::npos)
            cost.erase(lf, 1);
        DrawTextWrapped(GetInterfaceStyleFont("WrongCost"), static_cast<float>(previewX + 4), static_cast<float>(cy + 80), 150, cost,
                        kWarning);
        // The mech the weapon does not suit, as a small warning-coloured outline in the corner
        // the class text leaves free (the left one when the text is right-aligned); the animation
        // is the mech's own, so its place is put back.
        const int keptX = animation->posX, keptY = animation->posY;
        const float keptScale = animation->scale;
        const bool keptCentred = animation->centred;
        animation->posX = previewX + (currentLanguage == kLanguageRightToLeft ? 158 - 139 : 139);
        animation->posY = cy + 40;
        animation->scale = 0.6f;
        animation->centred = true;
        animation->Draw(kWarning, true);
        animation->posX = keptX;
        animation->posY = keptY;
        animation->scale = keptScale;
        animation->centred = keptCentred;
    }
    cy += kPreviewStep;

    if (rows) {
        cy += DrawCoreRow(centre, cy, c.powerCost + (c.wrongClass ? 1 : 0), slots.empty() ? nullptr : &slots[0],
                          c.wrongClass);
        cy += 25;
    }
    auto labelLine = [&](const std::string& label, const std::string& value) {
        if (label.empty())
            return;
        if (currentLanguage == kLanguageRightToLeft) {
            DrawTextRight(small, x + width - 20, cy, label, COLOR_WHITE);
            DrawText(small, x + 20, cy, value, COLOR_WHITE);
        } else {
            TextSize size = DrawText(small, x + 20, cy, label, COLOR_WHITE);
            DrawText(small, x + 25 + static_cast<int>(size.x), cy, value, COLOR_WHITE);
        }
        cy += 20;
    };
    labelLine(c.damageLabel, c.damageValue);
    labelLine(c.selfDamageLabel, c.selfDamageValue);
    labelLine(c.limitedLabel, std::to_string(c.limited));
    if (!c.onKill.empty()) {
        DrawText(small, x + 20, cy, GetLocalizedText("Skill_OnKill"), COLOR_WHITE);
        DrawTextWrapped(small - 1, static_cast<float>(x + 20), static_cast<float>(cy + 15), 120, c.onKill, COLOR_WHITE);
        cy += 45;
    }

    if (rows && c.upgrades > 0) {
        DrawLine(static_cast<float>(x + 10), static_cast<float>(cy), static_cast<float>(x + width - 10),
                 static_cast<float>(cy), 2.0f, kBorder);
        cy += 10;
        std::vector<int> costs = ReadScriptIntList(lua, table, "UpgradeCost");
        for (size_t i = 0; i < upgradeNames.size(); ++i) {
            const PowerSlotList* list = i + 1 < slots.size() ? &slots[i + 1] : nullptr;
            bool powered = list && list->IsPowered();
            const int rowHeight = UpgradeRowHeight(upgradeNames[i], width);
            DrawRectOutline(x + 10, cy, width - 20, rowHeight, 1, kBorder, powered ? kPoweredRow : COLOR_BLUE_DARK);
            int cost = i < costs.size() ? costs[i] : 0;
            DrawCoreRow(centre, cy + kRowCoresTop, cost, list);
            DrawColumn(GetInterfaceStyleFont("Tooltip_UpgradeText"), centre, cy + kRowNameTop, width - 20, upgradeNames[i], COLOR_WHITE);
            cy += rowHeight + 5;
        }
    }
    if (l.warningRow) {
        DrawLine(static_cast<float>(x + 10), static_cast<float>(cy), static_cast<float>(x + width - 10),
                 static_cast<float>(cy), 2.0f, kBorder);
        DrawColumn(text - 1, centre, cy + 10, width - 15, c.warning, kWarning);
    }
    Rect2D rect(x, y, width, l.height);
    DrawRectOutline(x, y, width, l.height, 3, COLOR_GOLD);
    DrawTooltipBox(rect);
    return rect;
}

int UpgradeTooltipWidth() { return 210 + 12 * FontControl::GetFontStyleSizeOffset(currentLanguage, "TooltipText"); }

// The upgrade tooltip's box is as high as its rows: the weapon's name, the "Upgrade" plate, the
// upgrade's name, its description (wrapped) and its picture.
static int UpgradeTooltipHeightFor(int nameBox, int descHeight)
{
    return 20 + 30 + 30 + nameBox + 10 + descHeight + 8 + 135 + 10;
}

static int UpgradeTooltipNameBox() { return GetSetting("large_font", 0) == 1 ? 32 : 25; }

static std::string UpgradeTooltipTable(const std::string& weaponId, int upgrade)
{
    return StripUpgradeSuffix(weaponId) + "_" + (upgrade == 0 ? "A" : "B");
}

int UpgradeTooltipHeight(ActiveLua& lua, const std::string& weaponId, int upgrade)
{
    const std::string description = GetWeaponText(lua, UpgradeTooltipTable(weaponId, upgrade), "UpgradeDescription");
    const int descHeight = TextHeight(GetInterfaceStyleFont("TooltipText"), UpgradeTooltipWidth() - 25, description);
    return UpgradeTooltipHeightFor(UpgradeTooltipNameBox(), descHeight);
}

void DrawUpgradeTooltip(ActiveLua& lua, int x, int y, const std::string& weaponId, int upgrade, bool installed)
{
    ScopedDrawOverlay overlay;
    std::string base = StripUpgradeSuffix(weaponId);
    std::string table = UpgradeTooltipTable(weaponId, upgrade);
    const int width = UpgradeTooltipWidth();
    int text = GetInterfaceStyleFont("TooltipText");
    bool large = GetSetting("large_font", 0) == 1;
    int nameBox = UpgradeTooltipNameBox();
    std::vector<std::string> names = Skill::GetUpgradeNames(base);
    std::string upgradeName =
        upgrade >= 0 && upgrade < static_cast<int>(names.size()) ? GetText(names[static_cast<size_t>(upgrade)]) : "";
    std::string description = GetWeaponText(lua, table, "UpgradeDescription");
    int descHeight = TextHeight(text, width - 25, description);
    int height = UpgradeTooltipHeightFor(nameBox, descHeight);

    DrawRectOutline(x, y, width, height, 1, kBorder, COLOR_BLUE_DARK);
    const int centre = x + width / 2;
    int cy = y + 10;
    cy += DrawColumn(GetInterfaceStyleFont("TooltipTitle"), centre, cy, width - 25, GetWeaponText(lua, base, "Name"), COLOR_WHITE) + 5;
    DrawRectOutline(x + 40, cy, width - 80, 22, 1, kBorder, COLOR_BLUE_DARK);
    DrawColumn(text, centre, cy + 3, width - 80, GetText("Inventory_Upgrade"), COLOR_WHITE);
    cy += 30 - (large ? 5 : 0);
    DrawRectOutline(x + 20, cy, width - 40, nameBox, 1, kBorder, installed ? kPoweredRow : COLOR_BLUE_DARK);
    DrawColumn(text, centre, cy + 4, width - 40, upgradeName, installed ? kInstalled : kBorder);
    cy += nameBox + 10;
    // The line spacing follows the language (taller lines for Thai), as the measure above does.
    DrawColumn(text, centre, cy, width - 25, description, COLOR_WHITE);
    cy += descHeight + 8;
    if (TipImage* image = GetTipImage(lua, table))
        image->Draw(x + width / 2 - 80, cy);
    Rect2D rect(x, y, width, height);
    DrawRectOutline(x, y, width, height, 3, COLOR_GOLD);
    DrawTooltipBox(rect);
}

// ------------------------------------------------------------------ the weapon's own entry points

Rect2D Skill::GetTooltipRect(bool rows)
{
    std::vector<PowerSlotList> slots;
    if (iOwner != -1) {
        slots.push_back(powerSlots);
        for (int i = 0; i < iUpgrades && i < 2; ++i)
            slots.push_back(upgradeSlots[i]);
    }
    return MeasureWeaponTooltip(*lua, rows, nullptr, slots, sTable, sMechClass);
}

Rect2D Skill::RenderTooltip(bool rows, int x, int y, int mouseX, int mouseY)
{
    std::vector<PowerSlotList> slots;
    if (iOwner != -1) {
        slots.push_back(powerSlots);
        for (int i = 0; i < iUpgrades && i < 2; ++i)
            slots.push_back(upgradeSlots[i]);
    }
    return DrawWeaponTooltip(*lua, rows, nullptr, slots, x, y, sTable, sMechClass, mouseX, mouseY);
}

void Skill::RenderTooltipAllRows(int x, int y, int mouseX, int mouseY) { RenderTooltip(true, x, y, mouseX, mouseY); }

// The context's picture shows only over a weapon that wants power and has none.
Animation* Skill::TooltipCore(Animation* animation)
{
    const bool unpowered = GetPowerCost() > 0 && (powerSlots.slots.empty() || powerSlots.slots.front() == 0);
    return unpowered ? animation : nullptr;
}

void Skill::RenderTooltipWithCore(int x, int y, Animation* animation, bool rows)
{
    DrawWeaponTooltip(*lua, rows, TooltipCore(animation), {}, x, y, sTable, sMechClass, -1, -1);
}

void Skill::DrawTooltipAt(int x, int y, Animation* context, bool small) { RenderTooltipWithCore(x, y, context, !small); }

Rect2D Skill::GetTooltipWithCoreRect(Animation* animation, bool rows)
{
    return MeasureWeaponTooltip(*lua, rows, TooltipCore(animation), {}, sTable, sMechClass);
}

void Skill::RenderUpgradeTooltip(int x, int y, int upgrade) { DrawUpgradeTooltip(*lua, x, y, sId, upgrade, IsUpgraded(upgrade)); }
