// How an Effect looks: its icons, the reward box that frames them, and its tooltip.
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "Utilities/FontControl.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/script/LuaCall.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/units/Effect.h"
#include "game/units/EffectApplier.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

namespace {

// Draws what an effect gives, in three steps a caller can use apart: the bare icons, the framed
// box around them, and the tooltip. The box draws its frame, then calls the icon drawing at scale
// 2 from its own corner. The tooltip goes to the pilot or the weapon if the effect holds such an
// object, and otherwise to a title and text looked up by the effect's store key. Drawing and
// measuring that text tooltip share one helper, so their heights agree.
bool IsGold(const GL_Color& c) { return c.r == COLOR_GOLD.r && c.g == COLOR_GOLD.g && c.b == COLOR_GOLD.b; }


// The passive label's font: the languages whose glyphs do not fit the small digits font.
int PassiveFont()
{
    int lang = currentLanguage;
    return IsTallScriptLanguage(lang) ? FONT_DIGITS : FONT_FIXED_DIGITS;
}

struct TextTip {
    std::string title;
    std::string text;
    int titleHeight = 0;
    int textHeight = 0;
};

// Measures at a wrap width of 200, the same width the tooltip draws with; changing one without the
// other would make the box too tall or too short for its text.
TextTip MeasureTextTip(const Effect& e)
{
    TextTip t;
    std::string key = e.GetStoreKey();
    t.title = GetText("TipTitle_" + key);
    t.text = GetText("TipText_" + key);
    t.titleHeight = static_cast<int>(GetTextSizeForStyle(GetStyleFont("TooltipTitle"), 200, t.title).y);
    t.textHeight = static_cast<int>(GetTextSizeForStyle(GetStyleFont("TooltipText"), 200, t.text).y);
    return t;
}

}  // namespace

// The position becomes the origin, so the offsets inside are relative to it. The blocks are not
// exclusive: an effect with several fields set draws them over each other, in the order below.
void Effect::DrawIcons(LuaEnv& env, int scale, int x, int y) const
{
    PushMatrix();
    TranslateInt(x, y);
    if (pilotObject)
        pilotObject->DrawPortrait(1, 1, static_cast<float>(scale));
    if (!weapon.empty()) {
        // The icon name is asked of the weapon's script table on each draw. An empty name or an
        // image that is not found skips the passive label too, since the label is placed by the
        // image's width.
        std::string icon = CallLuaMethod<std::string>(env, weapon, "GetIcon");
        if (ImageData* image = icon.empty() ? nullptr : ResourceControl::GetImage(icon)) {
            image->RenderScaled(4, 4, static_cast<float>(scale), COLOR_WHITE, false);
            if (!CallLuaMethod<std::string>(env, weapon, "GetPassive").empty()) {
                const int w = image->GetWidth() * scale;
                if (scale == 1) {
                    DrawRectOutline(4, 4, w, 12, 1, COLOR_BLUE_LIGHT, GL_Color(35, 42, 59, 1.0f));
                    DrawTextCentered(PassiveFont(), 4 + w / 2, 5, GetText("Skill_Passive"), COLOR_WHITE);
                } else {
                    ImageData* box = ResourceControl::GetImage("ui/upgrade/passive_titlebox.png");
                    box->Render(4 + w / 2 - box->GetWidth() / 2, 4, false, COLOR_WHITE);
                    DrawTextCentered(PassiveFont(), 4 + w / 2, 6, GetText("Skill_Passive"), COLOR_WHITE);
                }
            }
        }
    }
    if (cores > 0) {
        ResourceControl::GetImage("weapons/reactor_core.png")->RenderScaled(4, 4, static_cast<float>(scale), COLOR_WHITE, false);
        if (cores > 1)
            DrawTextOutlined(FONT_BOLD, 80, 50, "x" + std::to_string(cores), COLOR_WHITE, COLOR_BLUE_DARK);
        if (scale == 2)
            DrawTextColumnCentered(FONT_NORMAL, 65.0f, 8.0f, 120, currentLanguage == 15 ? 1.2f : 1.0f,
                                   GetText("Store_Core"), COLOR_WHITE);
    }
    if (money > 0 || power > 0 || repair > 0) {
        if (power > 0) {
            ImageData* icon = ResourceControl::GetImage("combat/icons/icon_power.png");
            EffectApplier* applier = GetCurrentApplier();
            int amount = power;
            if (scale == 2) {
                // Without a current applier the overflow counts as 0, so no bonus label is shown.
                int gain = applier ? applier->GetPowerOverflow(power) : 0;
                if (GetDifficulty() == 3) {
                    amount = power * 2;
                    // The overflow has to be asked again for the doubled amount, or the bonus
                    // label would not match the number drawn: a power of 2 shows "+4" here.
                    gain = applier ? applier->GetPowerOverflow(amount) : 0;
                }
                std::string label;
                if (gain != 0)
                    label = GetText("Effect_GridBonus", std::to_string(gain));
                else if (IsPowerWasted())
                    label = GetText("Effect_MaxPower");
                int row = 30;
                if (!label.empty()) {
                    // A drawn label height of 9.2 rounds up to 10 and gives row 4 + 10 + 14 = 28;
                    // the picture then starts at 14, just where the label ends. Without a label
                    // the row stays at 30.
                    const TextSize drawn = DrawTextCentered(FONT_SMALL, 64, 4, label, COLOR_YELLOW);
                    // The power picture stands 14 above the row. Our label font is taller than the
                    // one the box was made for, so the row goes as far down as the picture needs
                    // to clear the label's line.
                    row = std::max(22, 4 + static_cast<int>(std::ceil(drawn.y)) + 14);
                }
                DrawTextOutlined(FONT_FIXED_TITLE, 25, row, "+" + std::to_string(amount), COLOR_WHITE, COLOR_BLUE_DARK);
                icon->Render(65, row - 14, false, COLOR_WHITE);
            } else {
                if (GetDifficulty() == 3)
                    amount *= 2;
                DrawText(FONT_FIXED_BOLD, 10, 12, "+" + std::to_string(amount), COLOR_WHITE);
                icon->Render(38, 10, false, COLOR_WHITE);
            }
        }
        if (repair > 0) {
            DrawTextCenteredAt(FONT_NORMAL, 40, 45, 65, 1.0f, "Repair Kit", COLOR_WHITE);
            ResourceControl::GetImage("ui/icon_repair.png")->Render(65, 17, false, COLOR_WHITE);
        }
    }
    PopMatrix();
}

// Returns the rectangle it framed, which for a pilot is not at the given corner: x 10, y 20 gives
// a box at 11, 5, taller than the usual one. Callers should place things by the result.
Rect2D Effect::DrawBox(LuaEnv& env, int x, int y, const GL_Color& colour) const
{
    Rect2D box = pilotObject ? Rect2D(x + 1, y - 15, 126, 125) : Rect2D(x, y, 128, 88);
    const bool wasted = IsPowerWasted();
    // Wasted power loses the filled frame here and its repeat after the icons, but keeps the thin
    // outer one.
    if (!wasted)
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, colour, COLOR_BLUE_DARK);
    if (IsGold(colour) && IsGamepad())
        DrawRect(static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                 static_cast<float>(box.h), GL_Color(COLOR_GOLD.r, COLOR_GOLD.g, COLOR_GOLD.b, 0.5f));
    DrawTooltipBox(box);
    // A stock of exactly 0 leaves an empty box, with no icons and no outer frame.
    if (stock == 0)
        return box;
    DrawIcons(env, 2, box.x, box.y);
    // Repeated after the icons so that the frame lies over anything that reaches the edge.
    if (!wasted)
        DrawRectOutline(box.x, box.y, box.w, box.h, 2, colour);
    DrawRectOutline(box.x - 2, box.y - 2, box.w + 4, box.h + 4, 1, colour);
    return box;
}

// Draws the tooltip as well as returning its rectangle; use GetTooltipRect to measure without
// drawing the text tooltip. The pilot is tried before the weapon, and w and h serve only as a
// fallback size for the weapon.
Rect2D Effect::GetTooltip(int x, int y, int w, int h) const
{
    if (pilotObject)
        return pilotObject->RenderPanel(false, false, x, y - 25);
    if (weaponObject) {
        // Without touch the tooltip is raised by 175 but never above 55: y 300 gives 125, while y
        // 200 gives 55.
        int top = IsTouch() ? y : std::max(y - 175, 55);
        // A weapon on offer shows what powering and upgrading it would take: all its rows.
        Rect2D r = weaponObject->RenderTooltip(true, x, top, -1, -1);
        if (r.w <= 0) {
            r.w = w;
            r.h = h;
        }
        return r;
    }
    TextTip t = MeasureTextTip(*this);
    // The 30 is three gaps of 10: above the title, between title and text, and below the text.
    const int height = t.titleHeight + t.textHeight + 30;
    // Moved up when it would run off the bottom: height 100 on a screen 720 high turns y 700 into
    // 605, leaving 15 free below.
    if (y + height - 15 > ScreenSizeY())
        y = ScreenSizeY() - height - 15;
    Rect2D box(x, y, 230, height);
    DrawRectOutline(box.x, box.y, box.w, box.h, 3, COLOR_GOLD, COLOR_BLUE_DARK);
    if (currentLanguage == 15)
        DrawTextColumnCenteredScaled(GetStyleFont("TooltipTitle"), static_cast<float>(x + 115), static_cast<float>(y + 10),
                                     200, t.title, COLOR_WHITE);
    else
        DrawTextColumnCentered(GetStyleFont("TooltipTitle"), static_cast<float>(x + 115), static_cast<float>(y + 10), 200,
                               1.0f, t.title, COLOR_WHITE);
    DrawTooltipBox(box);
    DrawTextWrapped(GetStyleFont("TooltipText"), static_cast<float>(x + 15), static_cast<float>(y + 20 + t.titleHeight), 200,
                    t.text, COLOR_WHITE);
    return box;
}

// Tests pilot, weapon and text in the same order as GetTooltip, and must keep doing so to measure
// the tooltip that gets drawn. For the text kind only the size is meaningful, as the corner is
// always 0, 0.
Rect2D Effect::GetTooltipRect() const
{
    if (pilotObject)
        return pilotObject->GetPanelRect(false, false);
    if (weaponObject)
        return weaponObject->GetTooltipRect(true);
    TextTip t = MeasureTextTip(*this);
    return Rect2D(0, 0, 230, t.titleHeight + t.textHeight + 30);
}
