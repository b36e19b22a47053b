#include "game/hud/EnvWarning.h"

#include <algorithm>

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
#include "game/units/ActiveLua.h"
#include "platform/os/Log.h"

void EnvWarning::SetEnvironment(const std::string& name)
{
    sEnvironment = name == "Env_BeltRandom" ? "Env_BeltLine" : name;
    iconImage = nullptr;
    iconRect = Rect2D(-1, -1, 0, 0);
    sNameId = sTextId = sStratTextId = sCombatNameId = "";
    if (sEnvironment.empty()) {
        bInQueue = false;
        return;
    }
    std::string icon = CallLuaMethod<std::string>(*lua, sEnvironment, "GetCombatIcon");
    bInQueue = LuaFunctionExists(*lua, sEnvironment, "GetInQueue") && CallLuaMethod<bool>(*lua, sEnvironment, "GetInQueue");
    if (IsText(sEnvironment + "_Name")) {
        sNameId = sEnvironment + "_Name";
        sTextId = sEnvironment + "_Text";
        sStratTextId = sEnvironment + "_StratText";
        sCombatNameId = sEnvironment + "_CombatName";
    } else {
        // The current language lacks the name: the environment's own methods say which texts to
        // show. A method the script does not define would fail on every battle set-up and load, with
        // the error screen and a nameless panel; its text id by the naming rule (shown in English
        // when the language has no line) stands in for it.
        const auto text = [&](const char* method, const char* suffix) {
            if (LuaFunctionExists(*lua, sEnvironment, method))
                return CallLuaMethod<std::string>(*lua, sEnvironment, method);
            Log("Error: environment %s has no method %s; its text is %s%s\n", sEnvironment.c_str(), method,
                sEnvironment.c_str(), suffix);
            return sEnvironment + suffix;
        };
        sNameId = text("GetName", "_Name");
        sTextId = text("GetText", "_Text");
        sStratTextId = text("GetStratText", "_StratText");
        sCombatNameId = text("GetCombatName", "_CombatName");
    }
    if (!icon.empty()) {
        iconImage = ResourceControl::GetImage(icon);
        iconRect = Rect2D(0, 0, iconImage->GetWidth(), iconImage->GetHeight() + 20);
    }
}

void EnvWarning::DrawContents()
{
    shownRect = Rect2D(-1, -1, 0, 0);
    shownShift = Point(0, 0);
    if (!iconImage || GetInputMode() != INPUT_MOUSE)
        return;
    const Point usual = LuaGetImageLoc(*lua, "environment_info");
    Point at = usual;
    // Large text, long names and a narrow screen's right column (its turn box and attack order
    // moved left) would stand over the panel: it then moves left until its widest line clears them.
    const std::string header = GetText("Warn_Header");
    const std::string name = GetText(sCombatNameId);
    const int half = std::max({iconRect.w, static_cast<int>(GetTextSizeForStyle(FONT_BOLD, kNoWrap, header).x),
                               static_cast<int>(GetTextSizeForStyle(FONT_BOLD, kNoWrap, name).x)}) / 2 + 2;
    // A panel standing left of the notice's place (the deployment panel, drawn over it) cannot be
    // cleared that way: the notice steps down under it instead, and again clears what is right of it.
    const int above = iconRect.h / 2 + 10 + 25, below = iconRect.h - iconRect.h / 2 - 10 + 22;
    for (int pass = 0; pass < 6; ++pass) {
        bool moved = false;
        for (const Rect2D& box : keepClearOf) {
            if (box.w <= 0 || box.y >= at.y + below || box.y + box.h <= at.y - above || box.x + box.w + 10 <= at.x - half ||
                box.x - 10 >= at.x + half)
                continue;
            if (box.x + box.w / 2 > at.x)
                at.x = box.x - 10 - half;
            else
                at.y = box.y + box.h + 10 + above;
            moved = true;
        }
        if (!moved)
            break;
    }
    iconRect.y = at.y - iconRect.h / 2 - 10;
    iconRect.x = at.x - iconRect.w / 2;
    int cx = iconRect.x + iconRect.w / 2;
    static const ImageRef kSquare("combat/square.png");
    ImageData* square = kSquare.Get();
    square->Render(cx - square->GetWidth() / 2, iconRect.y + 10, false, GL_Color(255, 255, 255, 1.0f));
    iconImage->Render(iconRect.x, iconRect.y + 10, false,
                      bHovered ? GL_Color(255, 255, 50, 1.0f) : GL_Color(255, 255, 255, 1.0f));
    DrawTextOutlinedCentered(FONT_BOLD, cx, iconRect.y - 10, header, GL_Color(255, 255, 255, 1.0f),
                             GL_Color(0, 0, 0, 1.0f));
    const TextSize nameSize = DrawTextOutlinedCentered(FONT_BOLD, cx, iconRect.y + iconRect.h + 2, name,
                                                    GL_Color(255, 255, 255, 1.0f), GL_Color(0, 0, 0, 1.0f));
    // The header's room as the clearing above reckons it.
    const int top = at.y - above;
    shownShift = at - usual;
    shownRect = Rect2D(cx - half, top, 2 * half, iconRect.y + iconRect.h + 2 + static_cast<int>(nameSize.y) - top);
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
    if (bHovered && !was)
        PlaySound("/ui/general/highlight_button");
}
