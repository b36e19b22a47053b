// A weapon drawn as its icon, with the label of a passive weapon and an optional tint.
#include <algorithm>
#include <cmath>

#include "Utilities/ImageRef.h"
#include "Utilities/CSurface.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/Language.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextInk.h"
#include "engine/ui/TextLayout.h"
#include "game/units/Skill.h"

namespace {

// The label's font: the scripts whose glyphs need the plain font take font 5, the others 705.
int PassiveLabelFont(int language)
{
    switch (language) {
    case 2:
    case 10:
    case 11:
    case 12:
    case 15:
    case 17: return 5;
    default: return 705;
    }
}

}  // namespace

void Skill::DrawIcon(int x, int y, int scale, const GL_Color& tint) const
{
    if (pIcon)
        pIcon->RenderScaled(x, y, static_cast<float>(scale), COLOR_WHITE, false);
    DrawPassiveLabel(scale, x, y);
    // Only a tint of another colour shows; one that differs from white in alpha alone does not.
    if (tint.r == COLOR_WHITE.r && tint.g == COLOR_WHITE.g && tint.b == COLOR_WHITE.b)
        return;
    int w = pIcon ? static_cast<int>(std::lround(static_cast<float>(pIcon->GetWidth()) * static_cast<float>(scale))) : 0;
    int h = pIcon ? static_cast<int>(std::lround(static_cast<float>(pIcon->GetHeight()) * static_cast<float>(scale))) : 0;
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
             GL_Color(tint.r, tint.g, tint.b, 0.7f));
}

void Skill::DrawPassiveBox(int x, int y, int scale, const GL_Color& colour) const { DrawIcon(x, y, scale, colour); }

void Skill::DrawPassiveLabel(int scale, int x, int y) const
{
    if (!IsPassive())
        return;
    const int top = y - 1;
    const int font = PassiveLabelFont(currentLanguage);
    const int iconWidth = pIcon ? pIcon->GetWidth() : 0;
    const std::string text = GetText("Skill_Passive");
    if (scale == 1) {
        int strip = currentLanguage == 2 || currentLanguage == 12 ? 12 : 10;
        // The strip holds the whole label: the Japanese, Korean, Thai and Chinese labels reach a
        // row or three below the strip's given height, and their lower half would stand on the
        // icon under the strip's line; Thai marks over the letters rise above the line's top,
        // where the label then starts lower. The strip's line stands under the label's last row.
        // A label the given strip holds (the Latin ones) keeps the strip as it is.
        const TextInk ink = MeasureTextInk(font, text);
        const bool outgrows = ink.bottom > ink.top && static_cast<int>(std::ceil(ink.bottom)) > strip;
        const int rise = outgrows ? std::max(0, static_cast<int>(std::ceil(-ink.top))) : 0;
        if (outgrows)
            strip = rise + static_cast<int>(std::ceil(ink.bottom)) + 1;
        DrawRect(static_cast<float>(x), static_cast<float>(top), static_cast<float>(iconWidth), static_cast<float>(strip),
                 GL_Color(35, 42, 59, 1.0f));
        DrawLine(static_cast<float>(x), static_cast<float>(top + strip), static_cast<float>(x + iconWidth),
                 static_cast<float>(top + strip), 1.0f, COLOR_BLUE_LIGHT);
        DrawTextCentered(font, x + iconWidth / 2, top + rise, text, COLOR_WHITE);
        return;
    }
    static const ImageRef kTitleBox("ui/upgrade/passive_titlebox.png");
    ImageData* box = kTitleBox.Get();
    int scaledWidth = iconWidth * scale;
    int boxX = x + (scaledWidth - (box ? box->GetWidth() : 0)) / 2;
    if (box)
        box->Render(boxX, top, false, COLOR_WHITE);
    DrawTextCentered(font, x + scaledWidth / 2, top, text, COLOR_WHITE);
}
