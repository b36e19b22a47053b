#pragma once
// One entry of the corporate store's lists: a purchase (an Effect whose negative money is the
// price), a spare weapon offered for sale, or a spare pilot offered for sale. The undo list keeps
// entries too: a copy of the acted-on entry with the refund or the sale's value in its effect.
#include <array>
#include <memory>
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/StoreItemView.h"
#include "game/units/Effect.h"
#include "game/units/Reactor.h"

class ActiveLua;
class Pilot;
class Skill;

class StoreItem : public StoreItemView {
public:
    // An entry draws its gifts' icons with the scripts of the environment it is handed (not owned).
    StoreItem(ActiveLua& env, const Effect& e) : lua(&env), effect(e) {}
    StoreItem(ActiveLua& env, const std::shared_ptr<Pilot>& pilot) : lua(&env), soldPilot(pilot) {}
    StoreItem(ActiveLua& env, const std::shared_ptr<Skill>& weapon) : lua(&env), soldWeapon(weapon) {}

    bool IsPurchase() const { return !soldPilot && !soldWeapon; }
    // The price of a purchase (the absolute value of its money).
    int GetPrice() const { return effect.money < 0 ? -effect.money : effect.money; }
    // What a sale of this entry gives: 1 for a weapon, 4 for a popular pilot, else 1.
    int GetSaleValue() const;

    // The picture a confirmation shows: the sold pilot's portrait, else the weapon's icon.
    std::string GetPictureName() const override;
    Rect2D Render() override { return Render(false); }
    // Draws the entry at (x, y), stores its box as the hit box and answers it.
    Rect2D Render(bool large);
    // Draws the tooltip with its top-left at (left, top), kept on the screen (a window showing
    // the entry, such as the confirmation box, places it beside its picture).
    void RenderTooltip(int left, int top) override { RenderTooltipAt(left, top); }
    Rect2D RenderTooltipAt(int left, int top);
    int GetTooltipWidth() override { return TooltipSize().w; }
    Rect2D TooltipSize() const;
    // The store's rows: draws the tooltip beside the hit box and answers its rectangle.
    Rect2D RenderTooltipRect(int px, int py);
    // 1 pilot, 2 pilot in a mech, 3 weapon (or plain purchase), 4 weapon on a mech (or a purchase
    // with a caption).
    int GetBoxType(bool large) const;
    // Sets hovered and pointerOver from the point; answers hovered.
    bool UpdateHover(int px, int py);

    ActiveLua* lua;
    Effect effect;
    std::shared_ptr<Skill> soldWeapon;
    std::shared_ptr<Pilot> soldPilot;
    Rect2D hitBox{-1, -1, 0, 0};
    bool hovered = false;
    bool pointerOver = false;
    bool selected = false;
    // In a sale record: the squad's mech (its index in the upgrade screen's list) that held the sold
    // item and, for a weapon, its slot on that mech (0 or 1); -1 when it came from the storage.
    int soldFromMech = -1;
    int soldFromSlot = -1;
    // In the sale record of a pilot sold out of a mech's seat: the power its ability drew from that
    // mech's reactor (the sale refunds it there), so that an undo can draw it again.
    PowerSlotList soldPilotPower;
    // In the sale record of a weapon sold off a mech: the power the weapon drew (0) and each of its
    // two upgrades (1, 2), so that an undo can power it again as it was sold.
    std::array<PowerSlotList, 3> soldWeaponPower;
};

// The entry box of a kind at (x, y): frame, top strip and footer; dimmed when not available.
Rect2D GetStoreBoxRect(int kind, int x, int y, const GL_Color& colour, bool available, bool large);
// The size of a box kind as the touch overlay draws it (kind 0 the overlay's own panel).
Rect2D GetStoreTouchBoxRect(int kind);
// A caption centred on x: the text on a filled strip with a triangle at each end.
void DrawSectionCaption(const std::string& textId, int x, int y);
