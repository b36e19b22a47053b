#pragma once
// The corporate store of a secured island: the player spends reputation on weapons, a reactor
// core or grid power, and gives spare pilots and weapons back for reputation. Everything done since
// the stock was last rolled can be undone in one step, also after closing the window and after a
// save and load. The squad control owns it, gives it the storage and the bank, and rolls the stock
// when an island is secured.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/FocusWindow.h"
#include "engine/ui/TamselButton.h"
#include "game/events/StoreItem.h"

class ActiveLua;
class BankMeter;
class LuaTable;
class LuaWriter;
class ResearchControl;

class CorpStore : public FocusWindow {
public:
    ActiveLua* lua;

    // The store runs in the script environment it is handed (not owned).
    explicit CorpStore(ActiveLua& lua);
    ~CorpStore() override = default;
    CorpStore(const CorpStore&) = delete;
    CorpStore& operator=(const CorpStore&) = delete;

    void Open() override;
    void Close() override;
    void Update() override;
    void Render() override;
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void ControllerButton(int action, int button) override { GamepadInput(action, button); }
    // Escape or the back key: answers an open question "no", or else leaves the store as its
    // Continue button does (the keys reach an open window before the escape menu).
    void Key(int action, int key) override;
    float GetOpenProgress() override { return GetAlpha(); }

    void GamepadInput(int action, int button);
    float GetAlpha() const;

    // A new stock for the island count n (two weapons plus one per island, at most four); empties
    // the undo list.
    void RollStock(int n);
    // Rebuilds the sale rows from the storage and keeps the pages and the cursor valid.
    void Refresh();
    // Buys or sells the entry without asking.
    void Transact(StoreItem* item);
    void BuyItem(StoreItem* item);
    // Reverts every record since the roll, newest first.
    void Undo();
    void Confirm();
    StoreItem* GetGamepadItem();
    bool HasEntries(int list) const;
    void ClampGamepadCursor(int column);
    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);
    // The touch overlay and the tooltips, drawn after every other window.
    void TouchAction();
    // The open question (buy, sell) over the shade it lays on the whole screen. The map draws it
    // last, after its top bar and gear, so that the shade covers them too.
    void RenderQuestion();

    std::vector<StoreItem> stock;
    std::vector<StoreItem> pilotsForSale;
    std::vector<StoreItem> weaponsForSale;
    std::vector<StoreItem> undoList;
    TamselContinue leaveButton{"victory_done"};
    TamselContinue undoButton{"victory_done"};
    StoreItem* hoveredItem = nullptr;
    StoreItem* touchItem = nullptr;
    ResearchControl* research = nullptr;
    BankMeter* bank = nullptr;
    AnimTracker openTimer{0.35f, false, false};
    Rect2D buyPanel{-1, -1, 0, 0};
    Rect2D sellPanel{-1, -1, 0, 0};
    // The screen size the panels were laid out for: the drawing lays them out again when the
    // screen changed while no update ran (a window resized under the Escape menu).
    Point laidOutFor{0, 0};
    LayoutBox holderBox{"select_mission_holder"};
    Button weaponsLeft{"upgrade_armory_left"};
    Button weaponsRight{"upgrade_armory_right"};
    Button pilotsLeft{"upgrade_armory_left"};
    Button pilotsRight{"upgrade_armory_right"};
    std::vector<Button*> arrows;
    TamselButton touchActionButton{"Buy", Rect2D(0, 0, 100, 50)};
    TamselButton touchCancelButton{"Gamepad_Cancel", Rect2D(0, 0, 100, 70)};
    ConfirmBox confirmBox;
    int pilotPage = 0;
    int weaponPage = 0;
    int cursorIndex = 0;
    int cursorList = 0;
    bool infoHeld = false;
    Rect2D touchTooltipRect{-1, -1, 0, 0};
    int islandStoreCount = 0;
    // Set by every purchase, sale and undo: the run changed while the window stays open. The
    // campaign takes it and saves the run, so that a visit does not live only in memory until the
    // window closes.
    bool runChanged = false;

private:
    // The undo record of a purchase: the refund, the goods taken back, and the top-up and
    // overpower that the power gave, kept apart.
    StoreItem MakePurchaseRecord(const StoreItem& item) const;
    void RemoveBoughtGoods(const StoreItem& record);
    // How far the window has grown open (1 once open).
    float OpenedShare() const;
    // The panels as far as the window has grown, the entries, arrows and buttons in them (where
    // the pointer finds them); a frame's step, before the drawing.
    void LayOut();
    void PlaceSaleRow(std::vector<StoreItem>& row, int page, int x, int y);
    void DrawSaleRow(std::vector<StoreItem>& row, int page, int x, int y, int emptyKind);
};

// Advances the scroll phase of the store's "equipped" label once per frame.
void UpdateStoreMarquee();
float GetStoreMarqueePhase();
