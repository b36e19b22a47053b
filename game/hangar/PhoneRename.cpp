/*
 * Shows a grid of colour patches for a mech, with a continue button below. Opening builds the
 * patches once, from a count the scripts give, and stores the mech and the name. Render then
 * places the hit rectangles, MouseMove finds the hovered patch from them, and MouseButton acts on
 * that result, so a click depends on an earlier draw and move. A colour is applied to the mech at
 * once, while the name is written only on continue, which also raises a flag for the owner.
 */
#include "game/hangar/PhoneRename.h"

#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "engine/core/GameOptions.h"
#include "engine/core/InputCodes.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/TextUtil.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Animation.h"
#include "engine/ui/ButtonClicks.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiFrames.h"
#include "engine/ui/UiSound.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileTable.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pawn.h"
#include "game/units/UnitTypeImage.h"

PhoneRename::PhoneRename(ActiveLua& env) : lua(&env) {}

PhoneRename::~PhoneRename() = default;

bool PhoneRename::IsColourUnlocked(int colourIndex)
{
    Profile* profile = GetProfile("");
    // The indices part after 7: colour 7 asks for squad 7, but colour 8 asks for squad 10. Without
    // a profile the colour counts as locked.
    return profile && profile->IsSquadUnlocked(colourIndex > 7 ? colourIndex + 2 : colourIndex);
}

void PhoneRename::OpenWithName(Pawn* forMech, bool onlyColour, const std::string& text)
{
    if (colourButtons.empty()) {
        int n = CallLuaFunction<int>(*lua, "GetColorCount");
        for (int i = 0; i < n; ++i)
            colourButtons.emplace_back("hangar_color");
        if (!colourButtons.empty()) {
            // Read here, while the button still has its layout size; Render later overwrites
            // hitRect with twice these values.
            patchW = colourButtons[0].hitRect.w;
            patchH = colourButtons[0].hitRect.h;
        }
    }
    name = Utf8ToUtf32(text);
    mech = forMech;
    colourOnly = onlyColour;
    FocusWindow::Open();
}

void PhoneRename::OpenForMech(Pawn* forMech, bool onlyColour)
{
    OpenWithName(forMech, onlyColour, forMech ? forMech->GetMechName() : std::string());
    // Set after OpenWithName, which leaves colour alone, so that the mech's present patch is the
    // one marked.
    if (forMech)
        colour = forMech->GetImageOffset();
}

std::string PhoneRename::GetName() const { return Utf32ToUtf8(name); }

void PhoneRename::Close() { FocusWindow::Close(); }

void PhoneRename::Render()
{
    if (!mech)
        return;
    const int n = static_cast<int>(colourButtons.size());
    // The step from one patch to the next: its doubled width plus a gap of 8.
    const int p = colourButtons.empty() ? 0 : 2 * patchW + 8;
    // Rounds up to whole rows of eight, so 9 colours take 2 rows.
    const int rows = (n + 7) / 8;
    const int height = rows * p + 45;
    const int y0 = static_cast<int>((ScreenSizeY() - height) * 0.5f);
    const int x0 = static_cast<int>((ScreenSizeX() - 840) * 0.5f);
    // In this language the title and the mech move to the right-hand end; the patch grid stays
    // where it is.
    const bool rtl = currentLanguage == 17;
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.9f));
    DrawRectOutline(rtl ? x0 + 740 : x0, y0 - 38, 100, 40, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_PLATE);
    DrawUiWindow(0, 0, 85, Rect2D(rtl ? x0 + 85 : x0, y0, 755, height), GetText("Customize_Title"), "");
    DrawRectOutline(x0, y0, 840, height, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    // The mech stands on the header box; a picture tall enough to reach the first row of patches
    // is lifted to end 4 above their frames.
    const int patchTop = y0 + 30 - 4;
    // The smaller y is the higher position, and the lift starts once the picture is taller than
    // 42: at 60 it is drawn at y0 - 38 instead of y0 - 20.
    const int spriteY = std::min(y0 - 20, patchTop - 4 - UnitTypeImageSize(*mech->lua, mech->GetType()).y);
    mech->DrawSprite(rtl ? x0 + 798 : x0 + 42, spriteY, 2.0f, COLOR_BLUE_LIGHT, -2);
    // Four steps left of x0 + 430, so eight columns are centred on that point.
    const int startX = x0 + 430 - 4 * p;
    int x = startX, y = y0 + 30;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && i % 8 == 0) {
            y += p;
            x = startX;
        }
        TamselButton& b = colourButtons[static_cast<size_t>(i)];
        bool unlocked = IsColourUnlocked(i);
        b.hitRect = Rect2D(x - 4, y - 4, 2 * patchW, 2 * patchH);
        b.SetSelected(i == colour);
        // The colour in use is disabled like a locked one, as choosing it again would change
        // nothing.
        b.SetEnabled(unlocked && i != colour);
        b.Render();
        Animation patch("ColorPatch");
        patch.scale = 2.0f;
        patch.DrawFrameAt(i, x + 10, y + 10);
        if (!unlocked) {
            DrawRectOutline(b.hitRect.x, b.hitRect.y, b.hitRect.w, b.hitRect.h, 1, COLOR_BLUE_LIGHT, GL_Color(0, 0, 0, 0.5f));
            DrawImageScaled("main_menus/lock.png", b.hitRect.x + 28, b.hitRect.y + 22, COLOR_WHITE, 2.0f);
        }
        x += p;
    }
    continueButton.SetText("Button_Continue");
    Rect2D r = continueButton.GetRect();
    // The button keeps its own size and is aligned with the window's right edge, just under its
    // bottom border.
    continueButton.hitRect = Rect2D(x0 + 840 - r.w, y0 + height - 2, r.w, r.h);
    continueButton.Render();
}

void PhoneRename::MouseMove(int x, int y)
{
    if (IsGamepad())
        return;
    // Cleared on each move, so leaving the grid does not keep the last patch as the target of a
    // press.
    hoveredColour = -1;
    for (size_t i = 0; i < colourButtons.size(); ++i) {
        colourButtons[i].MouseMove(x, y, false);
        if (colourButtons[i].IsHovered())
            hoveredColour = static_cast<int>(i);
    }
    continueButton.MouseMove(x, y, false);
}

void PhoneRename::MouseButton(int action, int button)
{
    if (IsGamepad())
        return;
    // Continue acts on the release over it that was pressed there; a colour is taken on the press.
    if (FeedMouseButton(continueButton, action, button)) {
        // An untouched name stays the unit type's own (it follows the language).
        if (mech && GetName() != mech->GetMechName())
            mech->SetMechName(GetName());
        PlayUiSound("/ui/general/button_confirm");
        ResetMousePosition();
        accepted = true;
        return;
    }
    if (action != INPUT_PRESSED || button != MOUSE_LEFT)
        return;
    if (mech && hoveredColour != -1) {
        mech->SetImageOffset(hoveredColour);
        // Kept equal to the mech's offset so the next draw marks the new patch.
        colour = hoveredColour;
        PlayUiSound("/ui/general/button_confirm");
    }
}
