// STAND-IN: see PanelArt.h.
#include "game/hud/PanelArt.h"

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/ResourceControl.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/units/Pawn.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

// Tests each flag on its own, so several ids can be listed together; the order of the tests is the
// order of the result. A null unit gives an empty list.
std::vector<std::string> UnitStatusList(Pawn* unit)
{
    std::vector<std::string> list;
    if (!unit)
        return list;
    if (unit->IsBoosted())
        list.push_back("boosted");
    if (unit->IsFrozen())
        list.push_back("frozen");
    if (unit->IsFire())
        list.push_back("fire");
    if (unit->IsAcid())
        list.push_back("acid");
    if (unit->state.bForceField)
        list.push_back("shield");
    if (unit->IsArmored())
        list.push_back("armor");
    if (unit->IsFlying())
        list.push_back("flying");
    if (unit->IsInSmoke())
        list.push_back("smoke");
    if (unit->IsMassive())
        list.push_back("massive");
    return list;
}

// The icon and the speed number share one colour, yellow when lit and white otherwise, so they
// always change together.
void DrawUnitStatIcon(Pawn* unit, int x, int y, bool lit)
{
    if (!unit)
        return;
    GL_Color colour = lit ? GL_Color(255, 255, 50, 1.0f) : GL_Color(255, 255, 255, 1.0f);
    ResourceControl::GetImage("combat/icons/icon_move.png")->Render(x, y, false, colour);
    DrawText(10, x + 14, y, std::to_string(unit->GetMoveSpeed()), colour);
}

void DrawPilotPortrait(const Pilot* pilot, int x, int y, float scale, bool)
{
    // An empty portrait path is caught here because the image name is built from it.
    if (!pilot || pilot->GetPortraitPath().empty())
        return;
    ResourceControl::GetImage("portraits/" + pilot->GetPortraitPath() + ".png")
        ->RenderScaled(x, y, scale, GL_Color(255, 255, 255, 1.0f), false);
}

// The size is fixed and must stay equal to the frame RenderPilotPanel draws, or callers would
// place the panel by wrong bounds. No pilot measures as zero.
Rect2D MeasurePilotPanel(const Pilot* pilot)
{
    if (!pilot)
        return Rect2D(0, 0, 0, 0);
    return Rect2D(0, 0, 220, 92);
}

void RenderPilotPanel(const Pilot* pilot, int x, int y)
{
    if (!pilot)
        return;
    DrawRectOutline(x, y, 220, 92, 2, GL_Color(73, 92, 121, 1.0f), GL_Color(13, 15, 23, 1.0f));
    DrawText(FontControl::GetFontStyle(GetTextLanguage(), "TooltipTitle"), x + 10, y + 10, pilot->GetName(),
             GL_Color(255, 255, 255, 1.0f));
}

void RenderWeaponTooltip(Skill* weapon, int x, int y)
{
    if (!weapon)
        return;
    // The description is looked up under the weapon's id with a suffix, while the title is the
    // name the weapon itself returns.
    DrawTooltip(0, x, y, GetText(weapon->GetId() + "_Description"), weapon->GetName());
}

// Animation 8 exists only when the count is at least 9, hence the check before it is read. Width
// and height fall back separately: a frame width of 72 with a height of 0 gives 72 by 60.
int UnitSpriteWidth(Pawn* unit)
{
    if (unit && unit->GetAnimCount() > 8 && unit->GetAnim(8)->definition.frameWidth > 0)
        return unit->GetAnim(8)->definition.frameWidth;
    return 60;
}

int UnitSpriteHeight(Pawn* unit)
{
    if (unit && unit->GetAnimCount() > 8 && unit->GetAnim(8)->definition.frameHeight > 0)
        return unit->GetAnim(8)->definition.frameHeight;
    return 60;
}

// The weapon id names a script table; when its Icon entry comes back empty, nothing is drawn.
void DrawWeaponTipImage(const std::string& weaponId, int x, int y, float scale)
{
    std::string icon = GetLuaTableString(weaponId, "Icon");
    if (!icon.empty())
        ResourceControl::GetImage(icon)->RenderScaled(x, y, scale, GL_Color(255, 255, 255, 1.0f), false);
}
