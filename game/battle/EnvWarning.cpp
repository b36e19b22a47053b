/*
 * Shows the battle's environment hazard as a clickless icon with a header, a name and a hover
 * tooltip, in mouse mode only. SetEnvironment asks the script for the icon and settles the text
 * ids, which the draw methods resolve later. DrawContents places iconRect anew on each draw;
 * MouseMove tests the pointer against that rectangle, and DrawTooltip hangs the tooltip beside it.
 */
#include "game/battle/EnvWarning.h"

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageRef.h"
#include "Utilities/ResourceControl.h"
#include "Utilities/SoundControl.h"
#include "engine/core/GameOptions.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "game/scriptapi/ActiveLua.h"

void EnvWarning::SetEnvironment(const std::string& name)
{
    // The alias is applied before any lookup, so both names share one set of texts and script
    // methods.
    sEnvironment = name == "Env_BeltRandom" ? "Env_BeltLine" : name;
    iconImage = nullptr;
    // With zero width no x satisfies both x > -1 and x < -1, so an environment without an icon
    // can't be hovered.
    iconRect = Rect2D(-1, -1, 0, 0);
    sNameId = sTextId = sStratTextId = sCombatNameId = "";
    if (sEnvironment.empty()) {
        bInQueue = false;
        return;
    }
    std::string icon = CallLuaMethod<std::string>(g_ActiveLua, sEnvironment, "GetCombatIcon");
    // GetInQueue is optional in the script: its existence is tested first, and a missing one means
    // false.
    bInQueue = LuaFunctionExists(g_ActiveLua, sEnvironment, "GetInQueue") && CallLuaMethod<bool>(g_ActiveLua, sEnvironment, "GetInQueue");
    // Only the _Name text is probed; finding it commits all four ids to the naming pattern.
    if (IsText(sEnvironment + "_Name")) {
        sNameId = sEnvironment + "_Name";
        sTextId = sEnvironment + "_Text";
        sStratTextId = sEnvironment + "_StratText";
        sCombatNameId = sEnvironment + "_CombatName";
    } else {
        sNameId = CallLuaMethod<std::string>(g_ActiveLua, sEnvironment, "GetName");
        sTextId = CallLuaMethod<std::string>(g_ActiveLua, sEnvironment, "GetText");
        sStratTextId = CallLuaMethod<std::string>(g_ActiveLua, sEnvironment, "GetStratText");
        sCombatNameId = CallLuaMethod<std::string>(g_ActiveLua, sEnvironment, "GetCombatName");
    }
    if (!icon.empty()) {
        iconImage = ResourceControl::GetImage(icon);
        // The extra 20 leaves 10 pixels above and below the image, which is drawn at y + 10: a 40
        // pixel image gets a rectangle 60 high.
        iconRect = Rect2D(0, 0, iconImage->GetWidth(), iconImage->GetHeight() + 20);
    }
}

void EnvWarning::DrawContents()
{
    if (!iconImage || GetInputMode() != INPUT_MOUSE)
        return;
    Point at = LuaGetImageLoc(g_ActiveLua, "environment_info");
    iconRect.x = at.x - iconRect.w / 2;
    iconRect.y = at.y - iconRect.h / 2 - 10;
    int cx = iconRect.x + iconRect.w / 2;
    static const ImageRef kSquare("combat/square.png");
    ImageData* square = kSquare.Get();
    square->Render(cx - square->GetWidth() / 2, iconRect.y + 10, false, GL_Color(255, 255, 255, 1.0f));
    iconImage->Render(iconRect.x, iconRect.y + 10, false,
                      bHovered ? GL_Color(255, 255, 50, 1.0f) : GL_Color(255, 255, 255, 1.0f));
    DrawTextOutlinedCentered(FONT_BOLD, cx, iconRect.y - 10, GetText("Warn_Header"), GL_Color(255, 255, 255, 1.0f),
                             GL_Color(0, 0, 0, 1.0f));
    DrawTextOutlinedCentered(FONT_BOLD, cx, iconRect.y + iconRect.h + 2, GetText(sCombatNameId),
                             GL_Color(255, 255, 255, 1.0f), GL_Color(0, 0, 0, 1.0f));
}

void EnvWarning::DrawTooltip()
{
    if (GetInputMode() != INPUT_MOUSE || !bHovered)
        return;
    DrawTooltipBesideRect(iconRect, false, GetText(sTextId), GetText(sNameId));
}

void EnvWarning::MouseMove(int x, int y)
{
    if (GetInputMode() != INPUT_MOUSE) {
        bHovered = false;
        return;
    }
    bool was = bHovered;
    bHovered = x > iconRect.x && x < iconRect.x + iconRect.w && y > iconRect.y && y < iconRect.y + iconRect.h;
    // Sounds on entering only, not on each move within the icon.
    if (bHovered && !was)
        PlaySound("/ui/general/highlight_button");
}
