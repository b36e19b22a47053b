/*
 * Sizes, draws and hit-tests one store entry, and places its tooltip. GetBoxType reduces what the
 * entry holds to a box kind, SizeOf turns that kind into measurements, and GetStoreBoxRect draws
 * the frame that Render then fills with icons, a portrait or a weapon, and with a value. Render
 * also stores the box as the hit box, which UpdateHover and RenderTooltipRect read, so an entry
 * has to be drawn before it can be hovered or place its row tooltip. The free functions at
 * namespace scope serve other store panels with the same box measurements and a caption strip.
 */
#include "game/events/StoreItem.h"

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
#include "engine/ui/Localization.h"
#include "engine/ui/TextInk.h"
#include "engine/ui/TextLayout.h"
#include "game/units/EffectApplier.h"
#include "game/events/StencilClip.h"
#include "game/events/Store.h"
#include "game/units/ActiveLua.h"
#include "game/units/Pilot.h"
#include "game/units/Skill.h"

namespace {

const GL_Color kSlot(24, 28, 41, 1.0f);

// Alpha is left out, so a gold frame is recognised whatever its opacity.
bool SameRgb(const GL_Color& a, const GL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Heights and offsets run from the box's top edge. A footer of 0 means the kind has none;
// otherwise footerTop + footer equals h, as in 87 + 23 = 110.
struct BoxSize {
    int w, h, strip, footerTop, footer;
};

// Kind 3 and unknown kinds keep the plain 64 by 68 box. The large form doubles everything but
// takes 4 off the doubled width, so 64 becomes 124 and 65 becomes 126.
BoxSize SizeOf(int kind, bool large)
{
    BoxSize s{64, 68, 26, 0, 0};
    switch (kind) {
    case 1: s = {65, 89, 26, 0, 0}; break;
    case 2: s = {65, 110, 26, 87, 23}; break;
    case 4: s = {64, 89, 26, 66, 23}; break;
    default: break;
    }
    if (large) {
        s.w = s.w * 2 - 4;
        s.h *= 2;
        s.strip *= 2;
        s.footerTop *= 2;
        s.footer *= 2;
    }
    return s;
}

// The applier's overpower gain for a purchase's power (the grid doubles gains at the hardest
// difficulty).
int OverflowFor(const Effect& e)
{
    EffectApplier* applier = GetCurrentApplier();
    if (!applier || e.power == 0)
        return 0;
    return applier->GetPowerOverflow(GetDifficulty() == 3 ? e.power * 2 : e.power);
}

// A purchase's caption in the footer of its small box. The box is 64 wide and our caption font is
// wider than the one the box was made for ("+2 Defense" is about 90 wide): a caption wider than the
// footer's room (the box less 4 on each side) is drawn smaller, about its own centre, so that it
// stays between the side frames and reads whole.
void DrawFooterCaption(const std::string& caption, const Rect2D& box)
{
    const TextSize size = GetTextSize(FontControl::GetFont(FONT_NORMAL), kNoWrap, FONT_NORMAL, caption);
    const float room = static_cast<float>(box.w - 8);
    // A caption 90 wide in a 64 wide box has 56 of room and is drawn at about 0.62. One that fits
    // keeps scale 1, and the second test keeps a zero width out of the division.
    const float fit = size.x > room && size.x > 0.0f ? room / size.x : 1.0f;
    PushMatrix();
    // The origin moves to the caption's centre before scaling, and the text is then drawn half its
    // height above that origin. Scaling first would shrink the offset too and pull the caption out
    // of the footer.
    Translate(static_cast<float>(box.x + box.w / 2 - 1), box.y + box.h - 22 + size.y / 2.0f, 0.0f);
    ScaleUniform(fit);
    DrawTextCentered(FONT_NORMAL, 0, static_cast<int>(-size.y / 2.0f), caption, COLOR_YELLOW);
    PopMatrix();
}

}  // namespace

int StoreItem::GetSaleValue() const
{
    if (soldPilot)
        return soldPilot->HasSkill("Popular") ? 4 : 1;
    return 1;
}

std::string StoreItem::GetPictureName() const
{
    // A sold pilot comes before the purchase's own pilot, and either comes before a weapon. A
    // purchase with neither gives an empty name.
    std::shared_ptr<Pilot> pilot = soldPilot ? soldPilot : effect.pilotObject;
    if (pilot)
        return pilot->GetPortraitImage();
    std::shared_ptr<Skill> weapon = soldWeapon ? soldWeapon : effect.weaponObject;
    if (weapon)
        return weapon->LoadIcon();
    return std::string();
}

int StoreItem::GetBoxType(bool large) const
{
    // A purchase stays at 3 unless its small box needs a footer. That takes stock left and either
    // an overflow gain or wasted power, the same conditions under which Render finds a caption to
    // write there.
    int kind = 3;
    if (soldPilot)
        kind = soldPilot->unitId != -1 ? 2 : 1;
    else if (soldWeapon)
        kind = soldWeapon->GetOwnerId() != -1 ? 4 : 3;
    else if (!large && effect.stock != 0 && (OverflowFor(effect) != 0 || effect.IsPowerWasted()))
        kind = 4;
    // The touch overlay's large boxes carry no footer.
    if (large && IsTouch() && (kind == 2 || kind == 4))
        --kind;
    return kind;
}

bool StoreItem::UpdateHover(int px, int py)
{
    // The edges themselves do not count. The starting hit box of zero size therefore contains no
    // point, and an entry not yet drawn cannot be hovered.
    pointerOver = px > hitBox.x && px < hitBox.x + hitBox.w && py > hitBox.y && py < hitBox.y + hitBox.h;
    // A sold-out purchase still reports the pointer over it through pointerOver, but does not
    // count as hovered.
    hovered = pointerOver && (soldWeapon || soldPilot || effect.stock != 0);
    return hovered;
}

Rect2D GetStoreBoxRect(int kind, int x, int y, const GL_Color& colour, bool available, bool large)
{
    BoxSize s = SizeOf(kind, large);
    if (large)
        x -= 2;
    // The rectangle carries the shifted x of a large box, so contents are best placed from it
    // rather than from the x passed in.
    Rect2D box(x, y, s.w, s.h);
    // A gold frame gets a half-transparent gold strip and footer; other frame colours get the dark
    // slot fill.
    const GL_Color stripFill = SameRgb(colour, COLOR_GOLD) ? GL_Color(COLOR_GOLD.r, COLOR_GOLD.g, COLOR_GOLD.b, 0.5f) : kSlot;
    DrawRectOutline(x, y, s.w, s.h, 2, colour, COLOR_BLUE_DARK);
    DrawRectOutline(x, y, s.w, s.strip, 2, colour, stripFill);
    if (s.footer > 0)
        DrawRectOutline(x, y + s.footerTop, s.w, s.footer, 2, colour, stripFill);
    // This thin outer frame lies 3 outside the box and is not part of the returned rectangle, so
    // it does not widen the hit area.
    if (!large)
        DrawRectOutline(x - 3, y - 3, s.w + 6, s.h + 6, 1, colour);
    // The shade goes over the frame, strip and footer drawn so far. Whatever the caller draws
    // afterwards, such as icons and price, keeps its full brightness.
    if (!available)
        DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(s.w), static_cast<float>(s.h),
                 GL_Color(0, 0, 0, 0.5f));
    return box;
}

Rect2D GetStoreTouchBoxRect(int kind)
{
    if (kind == 0)
        return Rect2D(0, 0, 256, 242);
    BoxSize s = SizeOf(kind, true);
    return Rect2D(0, 0, s.w, s.h);
}

void DrawSectionCaption(const std::string& textId, int x, int y)
{
    const std::string text = GetText(textId);
    const int w = static_cast<int>(GetTextSize(FontControl::GetFont(FONT_BOLD_13), 1000, FONT_BOLD_13, text).x);
    // The background holds the caption's glyphs: an Arabic caption's letters rise a few rows above
    // the 18 rows a Latin one fills, and would stand over the panel above the background. The
    // background grows up by as much and its ends grow with it.
    const TextInk ink = MeasureTextInk(FONT_BOLD_13, text);
    // The text is drawn at y + 1, so the ink's top is measured from there, with one row of margin.
    // With y = 100 and ink.top = -4 the strip starts at 96; with ink.top = 2 the minimum keeps it
    // at 100.
    const float top = std::min(static_cast<float>(y), std::floor(static_cast<float>(y + 1) + ink.top) - 1.0f);
    // The bottom stays at y + 18 however far the top rises, so the two cases above give heights of
    // 22 and 18.
    const float h = static_cast<float>(y + 18) - top;
    const float left = static_cast<float>(x - w / 2);
    const float right = static_cast<float>(x + w / 2);
    DrawRect(left, top, static_cast<float>(w), h, COLOR_BLUE_LIGHT);
    // The triangles take their colour in the 0..1 range, where the rectangle takes the palette's.
    DrawTriangle(left, top, left - h / 2.0f, top + h / 2.0f, left, top + h, COLOR_BLUE_LIGHT.Normalize());
    DrawTriangle(right, top, right + h / 2.0f, top + h / 2.0f, right, top + h, COLOR_BLUE_LIGHT.Normalize());
    DrawTextOutlinedCentered(FONT_BOLD_13, x, y + 1, text, COLOR_WHITE, GL_Color(35, 42, 59, 1.0f));
}

Rect2D StoreItem::Render(bool large)
{
    PushMatrix();
    // Gold is assigned afterwards and so replaces the lit colour, both for large boxes and for the
    // entry selected with a gamepad.
    GL_Color colour = (hovered || selected) ? COLOR_LIT_FRAME : COLOR_BLUE_LIGHT;
    if (large || (selected && IsGamepad()))
        colour = COLOR_GOLD;
    const int scale = large ? 2 : 1;
    const int kind = GetBoxType(large);
    Rect2D box;
    if (IsPurchase()) {
        EffectApplier* applier = GetCurrentApplier();
        const int gain = OverflowFor(effect);
        const bool wasted = effect.IsPowerWasted();
        box = GetStoreBoxRect(kind, x, y, colour, effect.stock != 0 && !wasted, large);
        if (effect.stock != 0) {
            std::string caption;
            if (!large) {
                // A gain takes precedence over the wasted-power caption when both hold.
                if (gain != 0)
                    caption = GetText("Store_GridBonus", std::to_string(gain));
                else if (wasted)
                    caption = GetText("Store_MaxPower");
            }
            if (!caption.empty())
                DrawFooterCaption(caption, box);
            // The icons show only inside the box, below its top strip (through the matrix: the touch
            // overlay draws the entry moved).
            stencil_clip::BeginClip(static_cast<float>(box.x + 5), static_cast<float>(box.y + 28),
                                    static_cast<float>(box.w - 10), static_cast<float>(box.h - 4 - 28),
                                    stencil_clip::kStoreEntry);
            effect.DrawIcons(*lua, scale, x - 2, y + (large ? 49 : 22));
            // The clip has to end here: the price and star below sit in the top strip, above the
            // clipped area, and would be cut away.
            stencil_clip::EndClip();
            // Without an applier there is no reputation to compare, and the price stays white.
            const GL_Color price = applier && applier->GetReputation() < GetPrice() ? COLOR_RED_SOFT : COLOR_WHITE;
            const std::string value = std::to_string(GetPrice());
            const int px = box.x + (large ? 80 : 40);
            const int py = box.y + (large ? 16 : 8);
            DrawText(large ? FONT_FIXED_TITLE : FONT_FIXED_BOLD, px, py, value, price);
            ResourceControl::GetImage("ui/star_white.png")->Render(px - (large ? 46 : 23), py - (large ? 10 : 5), false, COLOR_WHITE);
        }
    } else if (soldPilot) {
        box = GetStoreBoxRect(kind, x, y, colour, true, large);
        ResourceControl::GetImage("portraits/pilots/back_1.png")
            ->RenderScaled(box.x + 2, box.y + (large ? 52 : 26), static_cast<float>(scale), COLOR_WHITE, false);
        soldPilot->DrawPortrait(box.x + 2, box.y + (large ? 52 : 26), static_cast<float>(scale));
        if (soldPilot->HasSkill("Popular"))
            ResourceControl::GetImage("advanced/combat/icons/icon_Pilot_Popular_glow.png")
                ->Render(box.x + 6, box.y + (large ? 116 : 58), false, COLOR_WHITE);
    } else {
        // A weapon from storage has its mech class cleared before it is drawn. The entry holds a
        // shared pointer, so this changes the weapon itself, not a copy for drawing.
        if (soldWeapon->GetOwnerId() == -1)
            soldWeapon->SetMechClass("");
        box = GetStoreBoxRect(kind, x, y, colour, true, large);
        soldWeapon->DrawPassiveBox(box.x + 2, box.y + (large ? 52 : 26), scale, COLOR_WHITE);
    }
    // Both kinds of sale share this value and star, placed as a purchase's price is. The value
    // stays white because a sale costs nothing.
    if (!IsPurchase()) {
        const std::string value = std::to_string(GetSaleValue());
        const int px = box.x + (large ? 80 : 40);
        const int py = box.y + (large ? 16 : 8);
        DrawText(large ? FONT_FIXED_TITLE : FONT_FIXED_BOLD, px, py, value, COLOR_WHITE);
        ResourceControl::GetImage("ui/star_white.png")->Render(px - (large ? 46 : 23), py - (large ? 10 : 5), false, COLOR_WHITE);
        // The kind was already lowered for large touch boxes, so those skip the label along with
        // the footer.
        if (kind == 2 || kind == 4) {
            BoxSize s = SizeOf(kind, large);
            const int font = large ? FONT_BOLD : FONT_NORMAL;
            const std::string label = GetText("Store_Equipped");
            const int tw = static_cast<int>(GetTextSize(FontControl::GetFont(font), 1000, font, label).x);
            int cx = box.x + box.w / 2;
            const int room = box.w - 8;
            if (tw > room) {
                const int tail = !IsTouch() && currentLanguage == 14 ? 3 : 1;
                // A label wider than its room swings from side to side, one full swing for each 1
                // the phase advances. With tw = 76 and room = 57 the excess is 19 and the swing
                // about 10 each way, slightly more than the 9.5 needed to bring either end into
                // view.
                cx += static_cast<int>((tw - room) * std::sin(6.2831853f * GetStoreMarqueePhase()) * 1.15f * 0.5f) - tail;
                // The scissor keeps the swinging label off the side frames, 4 in from each side of
                // the box.
                PushScissor(box.x + 4, box.y + s.footerTop, room, s.footer, true);
                DrawTextCentered(font, cx, box.y + s.footerTop + 4, label, COLOR_YELLOW);
                PopScissor();
            } else {
                DrawTextCentered(font, cx, box.y + s.footerTop + 4, label, COLOR_YELLOW);
            }
        }
    }
    PopMatrix();
    // The box is in the entry's own coordinates. A translation the caller has on the matrix moves
    // the picture but is not included here.
    hitBox = box;
    return box;
}

Rect2D StoreItem::TooltipSize() const
{
    // The order matches RenderTooltipAt, so the size measured belongs to the tooltip that gets
    // drawn.
    return soldWeapon  ? soldWeapon->GetTooltipRect(false)
           : soldPilot ? soldPilot->GetPanelRect(false, false)
                       : effect.GetTooltipRect();
}

Rect2D StoreItem::RenderTooltipAt(int left, int top)
{
    const Rect2D size = TooltipSize();
    // A tall weapon tooltip beside a picture low on the screen would run off its bottom or right
    // edge: it moves up and left just as far as keeps it whole.
    const int tx = std::max(0, std::min(left, ScreenSizeX() - size.w));
    // The limit leaves 15 free at the bottom: on a screen 720 high, a tooltip 300 high asked for
    // at 500 moves to 405. The outer maximum wins when the tooltip is taller than the screen, so
    // its top stays visible.
    const int ty = std::max(0, std::min(top, ScreenSizeY() - 15 - size.h));
    if (soldWeapon)
        return soldWeapon->RenderTooltip(false, tx, ty, -1, -1);
    if (soldPilot)
        return soldPilot->RenderPanel(false, false, tx, ty);
    if (effect.pilotObject)
        return effect.pilotObject->RenderPanel(false, false, tx, ty);
    if (effect.weaponObject) {
        Rect2D r = effect.weaponObject->RenderTooltip(true, tx, ty, -1, -1);
        // A weapon tooltip that answers no width is replaced by the measured size at the same
        // place, so the caller still gets a usable rectangle.
        return r.w > 0 ? r : Rect2D(tx, ty, size.w, size.h);
    }
    return effect.GetTooltip(tx, ty, size.w, size.h);
}

Rect2D StoreItem::RenderTooltipRect(int, int)
{
    const Rect2D& r = hitBox;
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    // The tooltip stands 15 to the right of the box, or 15 to its left when it would cross the
    // screen's right edge. On a screen 1280 wide, a box at 1000 of width 64 and a tooltip of 250
    // would reach 1329, so it goes to 735.
    auto placeX = [&](int w) { return r.x + r.w + 15 + w > W ? r.x - w - 15 : r.x + r.w + 15; };
    if (soldWeapon) {
        Rect2D size = soldWeapon->GetTooltipRect(false);
        int ty = r.y - (IsTouch() ? 50 : 150);
        ty = std::min(ty, H - 40 - size.h);
        return soldWeapon->RenderTooltip(false, placeX(size.w), ty, -1, -1);
    }
    if (soldPilot) {
        Rect2D size = soldPilot->GetPanelRect(false, false);
        // Half the height difference centres the panel on the box: a panel of 300 beside a box of
        // 89 starts 105 above it. The next step lifts it if it would end less than 40 above the
        // screen's bottom.
        int ty = r.y - (size.h - r.h) / 2;
        ty = std::min(ty, H - 40 - size.h);
        return soldPilot->RenderPanel(false, false, placeX(size.w), ty);
    }
    Rect2D size = effect.GetTooltipRect();
    int ty = effect.weaponObject ? r.y + 125 : effect.pilotObject ? r.y + 25 : r.y;
    // The test uses a margin of 40 but the move keeps 15. With H = 720 and a height of 200, a top
    // of 490 passes the test yet stays put, while 520 is lifted to 505.
    if (ty + size.h > H - 40)
        ty = std::min(ty, H - 15 - size.h);
    return effect.GetTooltip(placeX(size.w), ty, size.w, size.h);
}
