// How the reactor and the power slots look: the reactor's column of pips (power on, bonus,
// undoable, spent, and the empty places below) and a weapon's or a stat's row of slots with their
// outlines. The pips read the reactor's counts; drawing changes none of them.
#include <string>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/GL_Color.h"
#include "engine/script/LuaCall.h"
#include "game/units/Reactor.h"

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
