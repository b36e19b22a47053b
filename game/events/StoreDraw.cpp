// How the corporate store looks: two panels that grow out of the island window, the stock row,
// the sale rows with their pages, the leave and undo buttons, tooltips and the touch overlay.
#include <algorithm>

#include "Utilities/CSurface.h"
#include "Utilities/FontIds.h"
#include "Utilities/ImageData.h"
#include "Utilities/ResourceControl.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/Gamepad.h"
#include "engine/ui/Localization.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFrames.h"
#include "game/units/EffectApplier.h"
#include "game/events/Store.h"

namespace {

// Blends position and size field by field: f = 0 gives a and f = 1 gives b. The cast drops the
// fraction of the change, so 100 to 205 at f = 0.5 gives 152. f is not clamped here; the caller
// has to keep it within 0 to 1.
Rect2D Lerp(const Rect2D& a, const Rect2D& b, float f)
{
    auto mix = [f](int p, int q) { return p + static_cast<int>((q - p) * f); };
    return Rect2D(mix(a.x, b.x), mix(a.y, b.y), mix(a.w, b.w), mix(a.h, b.h));
}

void DrawPanel(const Rect2D& r, const std::string& title)
{
    DrawRectOutline(r.x, r.y, r.w, r.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawUiWindow(0, 0, 0, r, GetText(title), "");
}

// The caption with the reputation star after it and a divider to the panel's right edge.
void DrawStarCaption(const std::string& textId, int font, int x, int y, int right)
{
    TextSize size = DrawText(font, x, y, GetText(textId), COLOR_WHITE);
    ImageData* star = ResourceControl::GetImage("ui/star.png");
    // Placed by the measured width of the drawn text, so the star and the divider move along with
    // longer or shorter translations.
    const int sx = x + static_cast<int>(size.x) + 6;
    star->Render(sx, y - 2, false, COLOR_WHITE);
    DrawLine(static_cast<float>(sx + star->GetWidth() + 8), static_cast<float>(y + 10), static_cast<float>(right - 20),
             static_cast<float>(y + 10), 2.0f, COLOR_BLUE_LIGHT);
}

}  // namespace

// page is the index of the first visible entry, not a page number: with page = 2 the slots show
// entries 2 to 7. Entries outside these six slots keep their earlier position and selected flag.
void CorpStore::PlaceSaleRow(std::vector<StoreItem>& row, int page, int x, int y)
{
    StoreItem* cursor = GetGamepadItem();
    for (int i = 0; i < 6; ++i) {
        const int index = page + i;
        if (index >= static_cast<int>(row.size()))
            break;
        StoreItem& item = row[static_cast<size_t>(index)];
        // Compared by address, so touchItem has to point into the live list. The touched entry is
        // skipped because TouchAction moves and draws it; placing it here would overwrite that
        // position.
        if (&item == touchItem)
            continue;
        item.selected = &item == cursor;
        item.x = x + 95 * i;
        item.y = y;
    }
}

// Entries draw at the position PlaceSaleRow stored in them; x and y serve only the empty boxes
// that fill a short page. Both methods must therefore get the same page and origin. The touched
// entry's slot stays blank.
void CorpStore::DrawSaleRow(std::vector<StoreItem>& row, int page, int x, int y, int emptyKind)
{
    for (int i = 0; i < 6; ++i) {
        const int index = page + i;
        if (index < static_cast<int>(row.size())) {
            StoreItem& item = row[static_cast<size_t>(index)];
            if (&item != touchItem)
                item.Render(false);
        } else {
            GetStoreBoxRect(emptyKind, x + 95 * i, y, COLOR_BLUE_LIGHT, false, false);
        }
    }
}

float CorpStore::OpenedShare() const
{
    // A stopped timer counts as fully open unless it is set to reverse; then its own progress
    // still applies, so a window that has finished closing does not jump back to 1.
    return openTimer.IsRunning() || openTimer.reverse ? openTimer.GetProgress() : 1.0f;
}

void CorpStore::LayOut()
{
    const int W = ScreenSizeX();
    const int H = ScreenSizeY();
    laidOutFor = Point(W, H);
    const Rect2D buyTarget(W / 2 - 350, H / 2 - 245, 700, 140);
    const Rect2D sellTarget(W / 2 - 350, H / 2 - 25, 700, 300);
    if (openTimer.IsRunning()) {
        // The panels use the first 65% of the opening to grow and Render fades the contents in
        // over the rest. A share of 0.325 gives f = 0.5, and from 0.65 on f stays 1.
        const float f = std::min(OpenedShare() / 0.65f, 1.0f);
        buyPanel = Lerp(holderBox.GetRect(), buyTarget, f);
        // The sale panel hangs 80 below the growing stock panel and has its full height from the
        // start. The two targets are also 80 apart (H/2 - 105 to H/2 - 25), so nothing jumps when
        // the timer stops.
        sellPanel = Rect2D(buyPanel.x, buyPanel.y + buyPanel.h + 80, buyPanel.w, sellTarget.h);
    } else {
        buyPanel = buyTarget;
        sellPanel = sellTarget;
    }
    StoreItem* cursor = GetGamepadItem();
    for (size_t i = 0; i < stock.size(); ++i) {
        StoreItem& item = stock[i];
        if (&item == touchItem)
            continue;
        item.selected = &item == cursor;
        // Slots are 95 apart, with an extra 60 after the fourth to separate the two captioned
        // groups: index 3 lies at 55 + 285 = 340, index 4 at 55 + 380 + 60 = 495.
        item.x = buyPanel.x + 55 + 95 * static_cast<int>(i) + (i > 3 ? 60 : 0);
        item.y = buyPanel.y + (item.GetBoxType(false) == 4 ? 78 : 85) - 30;
    }
    // Render computes the same row origins for its empty boxes and captions, so these offsets must
    // change in both places.
    const int rowX = sellPanel.x + 85;
    const int weaponY = sellPanel.y + 60;
    const int pilotY = weaponY + 120;
    weaponsLeft.SetPosition(sellPanel.x + 20, weaponY + 20);
    weaponsRight.SetPosition(sellPanel.x + sellPanel.w - 50, weaponY + 20);
    pilotsLeft.SetPosition(sellPanel.x + 20, pilotY + 30);
    pilotsRight.SetPosition(sellPanel.x + sellPanel.w - 50, pilotY + 30);
    PlaceSaleRow(weaponsForSale, weaponPage, rowX, weaponY);
    PlaceSaleRow(pilotsForSale, pilotPage, rowX, pilotY);
    if (!IsGamepad()) {
        // Below the sale panel, but never past the screen's bottom edge (on a 720-line screen the
        // panel's bottom + 39 would put part of a 50-high button below it).
        const int buttonY = std::min(sellPanel.y + sellPanel.h + 39, H - leaveButton.GetRect().h - 1);
        // On a 720-line screen the panel ends at 635, so a 50-high button gets min(674, 669) = 669
        // and leaves one line free below it.
        leaveButton.SetPosition(sellPanel.x + sellPanel.w - leaveButton.GetRect().w, buttonY);
        undoButton.SetText("Gamepad_Undo_Store");
        undoButton.SetPosition(sellPanel.x + 1, std::min(sellPanel.y + sellPanel.h + 40, H - undoButton.GetRect().h - 1));
        undoButton.SetEnabled(!undoList.empty());
    }
}

void CorpStore::Render()
{
    if (laidOutFor != Point(ScreenSizeX(), ScreenSizeY()))
        LayOut();
    const float p = OpenedShare();
    DrawRectOutline(buyPanel.x, buyPanel.y, buyPanel.w, buyPanel.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    DrawRectOutline(sellPanel.x, sellPanel.y, sellPanel.w, sellPanel.h, 2, COLOR_BLUE_LIGHT, COLOR_BLUE_DARK);
    if (IsGamepad()) {
        GamepadHintList hints{GamepadHint(0, GetText(cursorList == 0 ? "Gamepad_Buy" : "Gamepad_Donate")),
                              GamepadHint(10, GetText("Gamepad_Undo_Store"), !undoList.empty()),
                              GamepadHint(9, GetText("Gamepad_Info")), GamepadHint(1, GetText("Gamepad_Back"))};
        DrawGamepadHints(true, FONT_TITLE, hints, sellPanel.x + sellPanel.w / 2, sellPanel.y + sellPanel.h + 25);
    }
    // While the panels are still growing, only their outlines and the controller hints are drawn.
    // Leaving here, before PushColor, also keeps the colour stack balanced.
    if (p < 0.65f)
        return;
    // The fade covers the last 35% of the opening: p = 0.825 gives an alpha of about 0.5.
    // Everything up to PopColor is drawn with it.
    PushColor(GL_Color(1.0f, 1.0f, 1.0f, openTimer.IsRunning() ? (p - 0.65f) / 0.35f : 1.0f));

    // The stock.
    DrawPanel(buyPanel, "Store_BuyTitle");
    DrawStarCaption("Store_Purchase", FONT_NORMAL_12, buyPanel.x + 20, buyPanel.y + 14, buyPanel.x + buyPanel.w);
    DrawSectionCaption("Store_Weapons", buyPanel.x + 232, buyPanel.y + 33);
    DrawSectionCaption("Store_Supplies", buyPanel.x + 575, buyPanel.y + 33);
    for (StoreItem& item : stock)
        if (&item != touchItem)
            item.Render(false);

    // The sale rows.
    DrawPanel(sellPanel, "Store_SellTitle");
    DrawStarCaption("Store_Sell", currentLanguage == 3 ? FONT_SMALL : FONT_NORMAL_12, sellPanel.x + 20,
                    sellPanel.y + 14, sellPanel.x + sellPanel.w);
    const int rowX = sellPanel.x + 85;
    const int weaponY = sellPanel.y + 60;
    DrawSectionCaption("Store_Weapons", sellPanel.x + sellPanel.w / 2, weaponY - 24);
    DrawSaleRow(weaponsForSale, weaponPage, rowX, weaponY, 3);
    if (!IsGamepad()) {
        leaveButton.Render();
        undoButton.Render();
    }
    const int pilotY = weaponY + 120;
    DrawLine(static_cast<float>(sellPanel.x + 20), static_cast<float>(pilotY - 30),
             static_cast<float>(sellPanel.x + sellPanel.w - 20), static_cast<float>(pilotY - 30), 2.0f, COLOR_BLUE_LIGHT);
    DrawSectionCaption("Store_Pilots", sellPanel.x + sellPanel.w / 2, pilotY - 24);
    DrawSaleRow(pilotsForSale, pilotPage, rowX, pilotY, 1);
    for (Button* arrow : arrows)
        arrow->Render();
    PopColor();
}

void CorpStore::RenderQuestion()
{
    if (!open || !confirmBox.open)
        return;
    // The shade goes down first so that the question stays bright on top of it.
    DrawRect(0.0f, 0.0f, static_cast<float>(ScreenSizeX()), static_cast<float>(ScreenSizeY()), GL_Color(0, 0, 0, 0.45f));
    confirmBox.Render();
}

void CorpStore::TouchAction()
{
    if (!open)
        return;
    Point mouse = GetMousePosition();
    if (touchItem && IsTouch()) {
        const int W = ScreenSizeX();
        const int H = ScreenSizeY();
        DrawRect(0.0f, 100.0f, static_cast<float>(W), static_cast<float>(H - 100), GL_Color(0, 0, 0, 0.8f));
        Rect2D size = GetStoreTouchBoxRect(touchItem->GetBoxType(true));
        // Only ever moves the entry up, to leave 210 below the enlarged box for the two buttons,
        // the lower of which ends 150 below it. With H = 720 and a box 200 high, y is at most 310.
        touchItem->y = std::min(touchItem->y, H - size.h - 210);
        Rect2D box = touchItem->Render(true);
        touchTooltipRect = touchItem->RenderTooltipRect(mouse.x, mouse.y);
        const bool purchase = touchItem->IsPurchase();
        std::string label = purchase ? "Touch_Store_Buy" : "Touch_Store_Sell";
        bool enabled = true;
        EffectApplier* applier = GetCurrentApplier();
        // A price equal to the reputation is still affordable; only a higher one disables the
        // button. Sales skip this check.
        if (purchase && applier && touchItem->GetPrice() > applier->GetReputation()) {
            label = "Store_Not_Enough_Reputation";
            enabled = false;
        }
        // Both buttons hang from the box just drawn, so they are placed here on each draw and not
        // in LayOut.
        touchActionButton.SetTextAndRect(label, Rect2D(box.x, box.y + box.h + 15, box.w, 50));
        touchActionButton.SetEnabled(enabled);
        touchActionButton.Render();
        touchCancelButton.SetTextAndRect("Gamepad_Cancel", Rect2D(box.x, box.y + box.h + 80, box.w, 70));
        touchCancelButton.Render();
        return;
    }
    // The pointer's tooltip in mouse input, and in touch input while the finger is held; with a
    // controller the info button shows the focused entry's instead.
    if (!confirmBox.open && hoveredItem && (GetInputMode() == INPUT_MOUSE || (IsTouch() && IsTouchHold())))
        hoveredItem->RenderTooltipRect(mouse.x, mouse.y);
    // The focused entry can be null, so it is tested before its tooltip is drawn.
    if (IsGamepad() && infoHeld)
        if (StoreItem* item = GetGamepadItem())
            item->RenderTooltipRect(mouse.x, mouse.y);
}
