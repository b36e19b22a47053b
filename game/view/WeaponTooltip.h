#pragma once
// The weapon tooltip: name, class, description, the tip picture, damage figures, limits, the on-kill
// effect and the power and upgrade core rows, built from the weapon's script table. One set of
// content rules serves a measuring pass (screens place the box first) and a drawing pass.
#include <string>
#include <vector>

#include "engine/core/Rect2D.h"
#include "game/units/Reactor.h"

class ActiveLua;
class Animation;
class LuaEnv;

// What the tooltip shows of a weapon, from its script table T and the mech class M.
struct WeaponTooltipContent {
    std::string classText;  // the class after "" -> "Any" and the classless classes -> ""
    bool classless = false;
    bool wrongClass = false;
    bool repair = false;
    std::string name;
    std::string description;
    std::string classLine;
    std::string damageLabel;
    std::string damageValue;
    std::string selfDamageLabel;
    std::string selfDamageValue;
    std::string limitedLabel;
    int limited = 0;
    std::string onKill;
    std::string warning;
    int powerCost = 0;
    int upgrades = 0;
};

WeaponTooltipContent GetWeaponTooltipContent(ActiveLua& lua, const std::string& table, const std::string& mechClass);
// How many times the tooltips read their content from a script (tests read it): the tooltip on
// screen reads it once while it stays up and nothing it shows of changes.
int GetWeaponTooltipContentReads();
// Forgets the content held and the count (the program state as at its start).
void ForgetWeaponTooltipContent();

Rect2D MeasureWeaponTooltip(ActiveLua& lua, bool rows, Animation* animation, const std::vector<PowerSlotList>& slots,
                            const std::string& table, const std::string& mechClass);
Rect2D DrawWeaponTooltip(ActiveLua& lua, bool rows, Animation* animation, const std::vector<PowerSlotList>& slots, int x, int y,
                         const std::string& table, const std::string& mechClass, int mouseX, int mouseY);
// The upgrade tooltip of one upgrade table of a weapon, and its width.
int UpgradeTooltipWidth();
// The height of that tooltip for the weapon's upgrade (0 the first, 1 the second).
int UpgradeTooltipHeight(ActiveLua& lua, const std::string& weaponId, int upgrade);
void DrawUpgradeTooltip(ActiveLua& lua, int x, int y, const std::string& weaponId, int upgrade, bool installed);

// The global script table's list field as ints, in order; missing ones are logged and read empty.
std::vector<int> ReadScriptIntList(LuaEnv& lua, const std::string& table, const std::string& key);

// Set by the unit panel while it draws: its tooltips are centred vertically on their y.
void SetCenterWeaponTooltip(bool centre);
bool IsWeaponTooltipCentered();
