#include "game/units/Reactor.h"

#include <algorithm>
#include <utility>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/GL_Color.h"
#include "engine/script/LuaCall.h"
#include "engine/script/LuaTable.h"
#include "engine/script/SaveBounds.h"
#include "engine/script/SaveFields.h"
#include "game/units/ActiveLua.h"

void PowerSlotList::Clear() { std::fill(slots.begin(), slots.end(), POWER_OFF); }

void PowerSlotList::Commit()
{
    for (int& slot : slots)
        if (slot == POWER_UNDO)
            slot = POWER_NORMAL;
}

PowerSlotList ZeroIntList(int n)
{
    PowerSlotList list;
    list.slots.assign(static_cast<size_t>(std::max(n, 0)), POWER_OFF);
    return list;
}

bool Reactor::CanAfford(const PowerSlotList& list)
{
    if (!list.IsPowered())
        return false;
    int normal = 0, bonus = 0, undo = 0;
    for (int slot : list.slots) {
        if (slot == POWER_NORMAL)
            ++normal;
        else if (slot == POWER_BONUS)
            ++bonus;
        else if (slot == POWER_UNDO)
            ++undo;
    }
    if (normal > iNormalPower || bonus > iBonusPower || undo > iUndoPower)
        return false;
    iNormalPower -= normal;
    iUsedPower += normal;
    iBonusPower -= bonus;
    iUsedBonus += bonus;
    iUndoPower -= undo;
    iUsedUndo += undo;
    return true;
}

std::vector<int> Reactor::Spend(int n)
{
    std::vector<int> kinds;
    for (int i = 0; i < n; ++i) {
        if (iNormalPower > 0) {
            --iNormalPower;
            ++iUsedPower;
            kinds.push_back(POWER_NORMAL);
        } else if (iUndoPower > 0) {
            --iUndoPower;
            ++iUsedUndo;
            kinds.push_back(POWER_UNDO);
        } else if (iBonusPower > 0) {
            --iBonusPower;
            ++iUsedBonus;
            kinds.push_back(POWER_BONUS);
        } else {
            kinds.push_back(POWER_OFF);
        }
    }
    return kinds;
}

void Reactor::Refund(const PowerSlotList& power)
{
    // A slot only goes back when the pool had counted it as spent, so a refund of power that was
    // never paid cannot create power.
    for (int slot : power.slots) {
        if (slot == POWER_NORMAL && iUsedPower > 0) {
            --iUsedPower;
            ++iNormalPower;
        } else if (slot == POWER_BONUS && iUsedBonus > 0) {
            --iUsedBonus;
            ++iBonusPower;
        } else if (slot == POWER_UNDO && iUsedUndo > 0) {
            --iUsedUndo;
            ++iUndoPower;
        }
    }
}

void Reactor::Save(LuaWriter& writer) const { savefields::SaveFields(*this, writer); }

void Reactor::Load(const LuaTable& table)
{
    savefields::LoadFields(*this, table);
    // Spending and refunding walk the power one by one: a reactor never holds more than the grid
    // (a count below none reads back as it was written).
    for (auto [key, field] : {std::pair<const char*, int*>{"iNormalPower", &iNormalPower}, {"iUsedPower", &iUsedPower},
                              {"iBonusPower", &iBonusPower}, {"iUsedBonus", &iUsedBonus},
                              {"iUndoPower", &iUndoPower}, {"iUsedUndo", &iUsedUndo}})
        *field = savebounds::Clamp(*field, -savebounds::kMaxPower, savebounds::kMaxPower, key, "saved reactor");
}

void Reactor::Respend(const PowerSlotList& power)
{
    for (int slot : power.slots) {
        if (slot == POWER_NORMAL) {
            --iNormalPower;
            ++iUsedPower;
        } else if (slot == POWER_BONUS) {
            --iBonusPower;
            ++iUsedBonus;
        } else if (slot == POWER_UNDO) {
            --iUndoPower;
            ++iUsedUndo;
        }
    }
}

int Reactor::RemoveUndo(int n)
{
    int taken = 0;
    while (taken < n) {
        if (iUndoPower > 0)
            --iUndoPower;
        else if (iUsedUndo > 0)
            --iUsedUndo;
        else
            break;
        ++taken;
    }
    return taken;
}

namespace {
const GL_Color kPipWhite(255, 255, 255, 1.0f);
const GL_Color kPipBlue = COLOR_BLUE_LIGHT;
const GL_Color kPipGold(217, 199, 136, 1.0f);

void DrawUpgradeImage(const std::string& name, int x, int y, const GL_Color& colour)
{
    ResourceControl::GetImage(name)->Render(x, y, false, colour);
}
}  // namespace

void Reactor::DrawPips(LuaEnv& lua, int x, int y, bool selected) const
{
    Point gap = LuaGetImageLoc(lua, "upgrade_reactor_gap");
    // A missing location must not move the pips by the no-point marker's value.
    int step = (gap.IsNone() ? 0 : gap.y) + 1;
    if (IsTouch() || IsGamepad())
        step -= 3;
    const int count = iBonusPower > 0 || iUsedBonus > 0 ? 11 : 10;
    const int freePower = GetFreePower();
    const int all = iNormalPower + iUsedPower + iBonusPower + iUsedBonus + iUndoPower + iUsedUndo;
    for (int i = 0; i < count; ++i) {
        const int row = y + i * step;
        if (i < freePower) {
            std::string image;
            if (i < iNormalPower)
                image = selected ? "ui/upgrade/power_on_select.png" : "ui/upgrade/power_on.png";
            else if (i < iNormalPower + iBonusPower)
                image = "ui/upgrade/power_on_bonus.png";
            else
                image = "ui/upgrade/powertemp_on.png";
            DrawUpgradeImage(image, x, row, kPipWhite);
        } else if (i < all) {
            DrawUpgradeImage(selected ? "ui/upgrade/power_off_select.png" : "ui/upgrade/power_off.png", x, row, kPipBlue);
        } else {
            DrawLine(static_cast<float>(x + 8), static_cast<float>(row + 8), static_cast<float>(x + 20),
                     static_cast<float>(row + 8), 3.0f, selected ? kPipGold : kPipBlue);
        }
    }
}

void PowerSlots::DrawRow(bool small, int x, int y, const GL_Color& tint) const
{
    const int n = static_cast<int>(slots.size());
    const std::string suffix = small ? "_small" : "";
    int first = small ? x - 9 * n + 2 : x - 18 * n + 3;
    const int spacing = small ? 18 : 36;
    const int top = small ? y + 4 : y;
    for (int i = 0; i < n; ++i) {
        const std::string base = flag && i == n - 1 ? "power2" : "power";
        const int state = small ? POWER_OFF : slots[static_cast<size_t>(i)];
        const int px = first + spacing * i;
        switch (state) {
        case POWER_NORMAL:
            DrawUpgradeImage("ui/upgrade/" + base + "_on.png", px, top, kPipWhite);
            break;
        case POWER_BONUS:
            DrawUpgradeImage("ui/upgrade/" + base + "_on_bonus.png", px, top, kPipWhite);
            break;
        case POWER_UNDO:
            DrawUpgradeImage("ui/upgrade/" + base + "temp_on.png", px, top, kPipWhite);
            break;
        default:
            DrawUpgradeImage("ui/upgrade/power_off_bg" + suffix + ".png", px, top, kPipWhite);
            // The extra slot of a weapon of the wrong class keeps its own colour.
            DrawUpgradeImage("ui/upgrade/" + base + "_off" + suffix + ".png", px, top,
                             base == "power2" ? kPipWhite : tint);
            break;
        }
    }
}

void PowerSlots::DrawOutlines(int x, int y, const GL_Color& colour) const
{
    const int n = static_cast<int>(slots.size());
    for (int i = 0; i < n; ++i)
        DrawUpgradeImage("ui/upgrade/power_outline.png", x - 18 * n + 3 + 36 * i, y, colour);
}
