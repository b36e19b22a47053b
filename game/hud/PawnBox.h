#pragma once
// The unit box in the lower corner of the battle screen: the shown unit's portrait or sprite with
// its name, its weapons as clickable slots, the repair action of a mech, what stops the unit from
// acting, and its status icons. For a unit the player commands it is also where weapons are armed
// and disarmed, by pointer, keys, touch and gamepad; the box keeps its armed slot in step with the
// unit's armed weapon every frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/NetworkedBox.h"
#include "game/hud/UnitStatusPanel.h"

class ActiveLua;
class Pawn;
class Skill;

// What keeps the unit from acting, for one slot.
struct TileStatus {
    std::string image;
    std::string text;
    int imageOffsetX = 0;
    int imageOffsetY = 0;
    bool IsEmpty() const { return image.empty() && text.empty(); }
};

// The box's layout switch: compact below a virtual width of 1280 (unless "stretched") and in touch.
bool IsCompactLayout();
// The gamepad button of a weapon index: 1 right trigger (16), 2 right shoulder (10), 50 X (2).
int GetWeaponButton(int weaponIndex);

class PawnBox : public NetworkedBox {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    explicit PawnBox(ActiveLua& lua);
    ~PawnBox() override = default;

    void SetPawn(Pawn* u);
    void Update();
    void DrawContents() override;
    void DrawOverlays();
    void DrawWeaponTooltip(int slot);
    void DrawHoverInfo(Pawn* u, int x, int y);
    bool MouseMove(int x, int y);
    bool MouseButton(int state, int button);
    bool Key(int state, int key);
    bool ControllerButton(int state, int button);
    bool IsMouseOver(int x, int y);
    int GetHoveredWeapon();
    void ClearArmedWeapon();
    void CancelArm();
    void ArmSlot(int slot);
    int GetArmedButton() const;
    int HitTestSlot(bool force);
    // The slot under the pointer that a click would take: a weapon slot, 50 for a mech's repair
    // action, -1 for none.
    int SlotUnderPointer();
    TileStatus GetTileStatus(int slot);

    static constexpr int kSlotW = 126;
    static constexpr int kSlotH = 86;

    std::vector<Rect2D> slotRects;
    std::vector<std::shared_ptr<Skill>> weapons;
    std::shared_ptr<Skill> moveSkill;
    Pawn* unit = nullptr;
    int phase = 4;
    int armedSlot = -1;
    Rect2D portraitRect{-1, -1, 0, 0};
    std::string statusLabel = "pawn_box_water";
    UnitStatusPanel statusPanel;
    bool compact = false;
    TamselButton repairButton{"repair_button"};
    // Set by the battle while a tip points at the interface, cleared when the last tip has gone:
    // the weapon tooltips and the pilot panel stay hidden so that they do not cover the tip.
    bool hideTooltips = false;
    bool notControllable = false;
    Point anchor;
    bool armedByGamepad = false;
    Point pointer{-2147483647, -2147483647};
    AnimTracker blinkTracker{1.0f, true, true};
    bool deadShown = false;
    AnimTracker attackPulse{1.5f, false, false};
    bool confirmEnabled = false;
    bool confirmRequested = false;
    TamselButton disarmButton{"Button_Disarm_Touch_Shot", Rect2D(0, 0, 126, 86)};
    TamselButton confirmButton{"Button_Confirm_Touch_Shot", Rect2D(0, 0, 126, 86)};
    // The board's lower-left edge on screen (its left corner, then its bottom corner), set by the
    // battle every frame; equal points: no board. The box's strip stays below that edge.
    Point boardLeftCorner;
    Point boardBottomCorner;
    // The lowest the box's strip may reach on screen (above the battle's buttons); 0: no limit.
    int lowestBottom = 0;
    // What the box covered on screen at its last draw: its strip, its name bar and the status
    // icons' area beside or above the bar; none when it showed no unit.
    std::vector<Rect2D> drawnRects;

private:
    void DrawUnitPanel(int y);
    void DrawPortrait(const Rect2D& rect, float scale, bool showName);
    void DrawRepairButton(int x, int top);
    void DrawSlots(int x, int top);
    int SlotCount() const { return static_cast<int>(weapons.size()); }
    bool IsUnitGone() const;
    int RepairX() const;
    int SlotGap() const;
    // The strip behind portrait, repair button and slots, relative to the anchor, as this frame
    // draws it (w 0: no strip).
    Rect2D StripRect() const;
    // How far a box whose top right corner is at (right, top) on screen must move down to clear
    // the board's lower-left edge (0: it stands clear).
    int BelowBoardEdge(int right, int top) const;
    // How far the box moves down so that its strip clears the board's lower-left edge.
    int BoardClearance(const Rect2D& strip) const;
    void BlockedAlert();
    // The unit's armed weapon as the last update left it.
    int unitArmedSeen = -2;
    // The slot (as SlotUnderPointer) the left button was pressed on, -1 for none.
    int pressedSlot = -1;
    // The repair button's box relative to the anchor, as last drawn.
    Rect2D repairRect{-1, -1, 0, 0};
};
