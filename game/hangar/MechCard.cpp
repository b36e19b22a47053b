/*
 * Draws a compact card for one mech and works out how wide it has to be. MechCardWidth measures
 * the name; DrawMechCard takes that width for the frame, the line under the name and the rectangle
 * it returns, so a caller can reserve room before drawing. The font style is looked up from the
 * current language on both paths, which keeps measured and drawn text in step.
 */
#include "game/hangar/MechCard.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "engine/core/Language.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"

int MechCardWidth(Pawn* mech)
{
    if (!mech)
        return 257;
    const int nameStyle = FontControl::GetFontStyle(currentLanguage, "HangarNames");
    // A name 300 wide gives a card of 320; one of 237 or less keeps the minimum of 257.
    return std::max(257, static_cast<int>(GetTextSizeForStyle(nameStyle, kNoWrap, mech->GetMechName()).x) + 20);
}

Rect2D DrawMechCard(Pawn* mech, int x, int y, const GL_Color& background)
{
    const GL_Color white(255, 255, 255, 1.0f);
    const GL_Color line = COLOR_BLUE_LIGHT;
    if (!mech)
        return Rect2D(x - 13, y - 13, 257, 95);
    const int nameStyle = FontControl::GetFontStyle(currentLanguage, "HangarNames");
    const std::string name = mech->GetMechName();
    const int width = MechCardWidth(mech);
    std::vector<std::shared_ptr<Skill>> weapons = mech->GetWeapons(true);
    DrawRectOutline(x - 13, y - 13, width, 95, 3, COLOR_BLUE_DARK, background);
    DrawTooltipBox(x - 13, y - 13, width, 95);
    DrawText(nameStyle, x + 2, y, name, white);
    DrawLine(static_cast<float>(x + 2), static_cast<float>(y + 22), static_cast<float>(x + width - 90),
             static_cast<float>(y + 22), 2.0f, line);
    if (weapons.size() <= 1) {
        DrawRectOutline(x + 2, y + 28, 64, 44, 2, line);
        DrawTextCenteredBoth(FONT_SMALL, x + 35, y + 51, GetText("No_Weapon"), white);
    } else {
        int sx = x + 4;
        // Entry 0 of the list is passed over, so a list of two shows one icon; entries past 2 are
        // not drawn.
        for (size_t i = 1; i <= 2 && i < weapons.size(); ++i) {
            weapons[i]->DrawIcon(sx, y + 30, 1, white);
            DrawRectOutline(sx - 2, y + 28, 64, 44, 2, line);
            sx += 67;
        }
    }
    // The stats follow the weapon boxes: two boxes take 4 + 2 * 67 = 138, one box or the
    // placeholder 4 + 67 = 71.
    const int s = weapons.size() >= 3 ? x + 138 : x + 71;
    mech->DrawHealthBar(s - 5, y + 44, 1, GL_Color(50, 255, 50, 1.0f), line);
    DrawTextOutlinedCentered(FONT_FIXED_BOLD, s + 13, y + 30, std::to_string(mech->GetMaxHealth()), white,
                             GL_Color(0, 0, 0, 1.0f));
    mech->DrawStatIcon(1, false, s + 25, y + 32);
    // Flying wins when a mech is both flying and armoured, as there is room for one icon.
    std::string icon = mech->IsFlying() ? "combat/icons/icon_flying.png"
                                        : (mech->IsArmored() ? "combat/icons/icon_armor.png" : "");
    if (!icon.empty()) {
        DrawRect(static_cast<float>(s + 53), static_cast<float>(y + 30), 20.0f, 20.0f, line);
        DrawImageAt(icon, s + 53, y + 30, white);
    }
    DrawText(FONT_SMALL, s + 2, y + 55, mech->GetClassName(), GL_Color(255, 255, 50, 1.0f));
    return Rect2D(x - 13, y - 13, width, 95);
}
