#pragma once
// The upgrade screen of a run. Between missions the player opens it from the campaign map to work
// on the squad's three mechs, one tab per mech: install reactor cores from the squad's purse and
// spend their power on weapons, weapon upgrades, the move and health upgrades and the pilot's
// ability; move weapons and pilots between the mech and the squad's storage; rename the mech and
// its pilot; ask for a test battle with the mech. Cores installed during a visit stay removable
// until the campaign makes the upgrades final when a mission starts.
//
// The rules live in ResearchControl.cpp (storage and equipment) and UpgradeScreenPower.cpp (cores
// and power); the pointer and keyboard input in UpgradeScreenInput.cpp, the controller in
// UpgradeScreenGamepad.cpp, and the drawing in UpgradeScreenPanel.cpp and UpgradeScreenDraw.cpp.
#include <memory>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/core/GL_Color.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmBox.h"
#include "engine/ui/SlidingWindow.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/TextBox.h"
#include "engine/ui/TextData.h"
#include "game/hangar/InventoryItem.h"
#include "game/profile/OnScreenRename.h"
#include "game/hud/RadioWindow.h"
#include "game/hud/TipWindow.h"

class ActiveLua;
class BankMeter;
class LuaTable;
class LuaWriter;
class Pawn;
class Pilot;
class Skill;
class SquadControl;
struct Reactor;

// Gamepad focus ids of the upgrade screen.
enum UpgradeFocus {
    FOCUS_PILOT = 0,
    FOCUS_HEALTH = 2,
    FOCUS_MOVE = 3,
    FOCUS_WEAPON0 = 4,
    FOCUS_WEAPON1 = 5,
    FOCUS_ABILITY = 50,
    FOCUS_SKILL1 = 51,
    FOCUS_SKILL2 = 52,
    FOCUS_PICKER = 800,
    // Groups for IsGamepadFocus.
    FOCUS_GROUP_WEAPONS = 600,
    FOCUS_GROUP_STATS = 700,
    FOCUS_GROUP_PILOT = 900,
};

class ResearchControl : public SlidingWindow, public PawnHolder {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    // The drop target that puts a held item into the storage.
    static constexpr int kToStorage = 100;
    static constexpr int kMaxCores = 10;
    static constexpr int kFirstStored = 3;

    explicit ResearchControl(ActiveLua& lua);
    ~ResearchControl() override;
    ResearchControl(const ResearchControl&) = delete;
    ResearchControl& operator=(const ResearchControl&) = delete;

    // --- owner
    void SetSquad(SquadControl* owner) { squad = owner; }
    void SetBank(BankMeter* meter) { bank = meter; }
    void SetMechs(const std::vector<Pawn*>& list);
    // Empties every item (slots and storage) and closes the window without its own closing steps.
    void RefreshMechs();
    // The mech the player asked to test, taken (the owner starts the test battle).
    Pawn* TakeTestMech();
    // The on-screen keyboard when it is open. Its shade covers the whole screen, so its owner
    // draws it after everything else the map draws, the top bar included (not with the screen).
    void RenderKeyboard();

    // --- FocusWindow / SlidingWindow
    void Close() override;
    void Update() override;
    void Render() override;
    // The window in two parts, drawn one after the other by Render: what stands still while the
    // player reads it (the panel, the tabs, the title, the armory and the items), which the map
    // may keep in its picture, and what moves or comes and goes over it (the tooltips and their
    // weapon previews, a name being typed, the radio's line, the touch confirmation, the carried
    // item, the question and the tips), drawn live over it.
    void RenderStill();
    void RenderLive();
    void MouseMove(int x, int y) override;
    void MouseButton(int action, int button) override;
    void TouchEvent(int action, int x, int y) override;
    void ControllerButton(int action, int button) override;
    void Key(int action, int key) override;
    void OnTabStep(int target) override { Flash(target); }
    void OnTabChanged(int tab) override { SelectMech(tab); }
    void DrawGamepadTabs() override { DrawClosedView(); }
    Rect2D GetClosedViewRect() override;
    void DrawPanel() override;
    void DrawContents() override { DrawOverlays(); }
    void DrawTabFace(int index, int x, int y, GL_Color) override { DrawTab(index, x, y); }
    Point GetTabLabelOffset(int index, const Rect2D& r) override;
    void DrawTabPreview(int index, int x, int y) override { DrawTabHover(index, x, y); }
    std::string GetTextA() override { return GetTitle(); }
    std::string GetTextB() override { return GetSubtitle(); }
    int GetInitialTab() override;
    bool IsPointerOverContents() override { return IsMouseOverContent(); }

    void SelectMech(int tab);
    std::string GetTitle();
    std::string GetSubtitle();
    bool IsMouseOverContent();
    void UpdateHover(int x, int y);
    void HandleClick(int state, int button);
    bool IsDragging() const;
    void ClickButtons(bool tipTook);
    void StartRename();
    void FinishRename();
    // --- PawnHolder: the radio window finds the speaking mech and places its box by the pilot slot.
    Pawn* GetPawn(int id) override;
    Point GetVoicePortrait(int id) override;

    // --- cores and power
    bool InstallCore();
    bool RemoveCore();
    // Takes up to n cores installed during this visit out of the mechs in squad order; answers
    // how many it took (the rest of a price that no mech can pay back).
    int RemoveCores(int n);
    bool SetWeaponPowered(bool on, const std::shared_ptr<Skill>& weapon);
    void ClickPower();
    // The steps of ClickPower; each but the last is true when a touch only chose its toggle.
    bool ClickWeaponPower(bool touch);
    bool ClickHealthPower(bool touch);
    bool ClickMovePower(bool touch);
    void ClickPilotPower(bool touch);
    // The power toggle the pointer lights, as ClickPower would pick it (-1 none): a weapon slot d's
    // power 10 d, its upgrade w 10 d + 1 + w, the health 1001, the move 1002, the pilot 1003.
    int HighlightedPowerToggle();
    void PlayPilotVoice(const std::string& event);
    void DrawMechAlert(Pawn* mech, int x, int y, bool small);
    // The text id of the mech's alert ("Alert_Unused", ...), empty when it has none.
    std::string GetMechAlertId(Pawn* mech, GL_Color* colour = nullptr);
    void Flash(int target);
    int GetFreeCores() const;
    void SetFreeCores(int cores);

    // --- storage and equipment
    void InstallItem(int from, int to);
    bool AcceptsDrop(int target, int held) const;
    void AddToStorage(const std::shared_ptr<Skill>& weapon, const std::shared_ptr<Pilot>& pilot);
    void AddWeapon(const std::string& id);
    void AddPilot(const std::string& id);
    void RemoveFromStorage(const std::string& id);
    void RemoveItem(const std::shared_ptr<Skill>& weapon, const std::shared_ptr<Pilot>& pilot);
    std::vector<std::shared_ptr<Pilot>> GetStoredPilots(bool all) const;
    std::vector<std::shared_ptr<Skill>> GetAllWeapons() const;
    // What the store may buy back: the stored weapons, then each mech's weapons after its move.
    std::vector<std::shared_ptr<Skill>> GetSellableWeapons() const { return GetAllWeapons(); }
    std::vector<std::string> GetItemIds() const;
    bool HasStoredKind(int kind) const;
    void SaveStorage(LuaWriter& writer) const;
    void LoadStorage(const LuaTable& table);
    void CompactStorage();
    int FindFreeStorageSlot();
    void FixStoragePaging();
    int GetStoredCount() const { return static_cast<int>(items.size()) - kFirstStored; }

    // --- gamepad
    bool IsGamepadFocus(int id) const;
    bool IsValidFocus(int f) const;
    static void FocusToUpgrade(int f, int& slot, int& upgrade);
    void OpenPicker(int kind);
    void ClosePicker();
    void FinishOnScreenRename();
    void DrawGamepadHints();
    void DrawClosedView();
    // Whether the closed view shows its hint: its owner clears it while another window has the pad.
    bool closedViewHint = true;
    bool PilotHasAbility() const;

    // --- drawing
    void DrawReactorPanel();
    // Where the reactor's panel stands in the current arrangement (its buttons among it).
    Rect2D GetReactorPanelRect();
    // The pilot's column between its neighbours, in the pilot panel's own frame (which the
    // controller's arrangement draws 130 right of the screen's).
    struct PilotColumn {
        int left = 0;
        int right = 0;
    };
    PilotColumn GetPilotNameColumn();
    void DrawUpgradesPanel();
    void DrawHealthUpgrade();
    void DrawMoveUpgrade();
    void DrawPilotPanel();
    void LayoutSkillSlots();
    void DrawItem(InventoryItem& item, int offset);
    bool IsReactorHot();
    void DrawOverlays();
    void DrawLiveOverlays();
    void DrawTitleBar();
    // The controller's row over the title: trigger glyphs and the previous, current and next mech.
    void DrawGamepadMechBar(int x, int y, int w);
    void DrawArmory();
    void DrawTestMech();
    void DrawTooltips();
    void DrawTouchConfirm();
    // Where the tooltip of a tapped element (size: its width and height) stands over the touch
    // confirmation, its top at y where it stands beside the element's column: right of the
    // column where the screen has room, else left of it. Where neither side has room it stands
    // under the element's confirm button, else over the element (taken: the element with its
    // button). It never lies on the reactor's panel, whose buttons stay live over the dimming.
    static Point PlaceTappedTooltip(const Rect2D& column, const Rect2D& taken, const Point& size,
                                    const Rect2D& reactor, int y, int screenW, int screenH);
    // A mech's tab on the strip: its alert while the window is closed, then its sprite.
    void DrawTab(int index, int x, int y);
    // The box the mech's sprite covers on its tab (laid out as r; empty where none is drawn): over
    // the tab where it stands clear above it, else inside the tab under its top edge, over the
    // label, where the tab is tall enough (open, or by touch), else wholly above the tab.
    Rect2D GetTabSpriteRect(int index, const Rect2D& r);
    // The card of the mech whose tab is under the pointer while the window is closed.
    void DrawTabHover(int index, int x, int y);
    void PlaceTutorialTips();
    GL_Color GetClassHintColour();
    // The item states for the next draw: only valid targets can be hovered while dragging.
    void UpdateItemStates();

    // The mech's pilot when it has one of its own (not the fallback), else null.
    std::shared_ptr<Pilot> GetOwnPilot() const;
    Reactor* GetReactor() const { return reactor; }
    Pawn* GetSelectedMech() const { return selectedMech; }

    std::vector<std::unique_ptr<InventoryItem>> items;
    std::vector<int> pickerList;
    InventoryItem spareItem;
    Pawn* testMech = nullptr;
    SquadControl* squad = nullptr;
    BankMeter* bank = nullptr;
    Pawn* selectedMech = nullptr;
    std::vector<Pawn*> mechs;
    std::vector<Button*> hoverList;
    TamselButton testButton{"upgrade_test"};
    LayoutBox testBoxLayout{"upgrade_test"};
    Rect2D testBox{-1, -1, 0, 0};
    TextLabel testText{"upgrade_test_text"};
    TamselButton installButton{"upgrade_reactor"};
    TamselButton undoButton{"upgrade_undo"};
    SkillToggle pilotPowerToggle{"upgrade_health_button"};
    SkillToggle healthToggle{"upgrade_health_button"};
    SkillToggle moveToggle{"upgrade_movement_button"};
    LayoutBox armoryLayout{"upgrade_armory"};
    Rect2D armoryBox{-1, -1, 0, 0};
    Reactor* reactor = nullptr;
    int corePrice = 1;
    int heldItem = -1;
    // The power toggle the left press lit: a mouse click toggles only on a release over the same one.
    int pressedPowerToggle = -1;
    // Where the last left press (a finger's touch) was: a lift far from it ends a drag, not a tap.
    Point pressPoint;
    Point pickUpPoint;
    TamselButton mechNameButton{"upgrade_pilotName"};
    TextLabel moveText{"upgrade_move"};
    TextLabel healthText{"upgrade_health"};
    TextLabel healthNumber{"upgrade_health_num"};
    TamselButton pilotNameButton{"upgrade_pilotName"};
    TextLabel pilotNameText{"upgrade_pilotName"};
    TextLabel pilotRankText{"upgrade_pilotRank"};
    TamselButton skillButtons[3] = {TamselButton("upgrade_pilotskill1"), TamselButton("upgrade_pilotskill2"),
                                    TamselButton("upgrade_pilotskill3")};
    TextBox renameField{14};
    bool renamingPilot = false;
    LayoutBox reactorBox{"reactor_box"};
    Button healthTip{"upgrade_health"};
    Button xpTip;
    Button classTip;
    Button moveTip{"upgrade_move"};
    TextLabel newItemText{"inventory_new"};
    int pointerX = -1;
    int pointerY = -1;
    std::vector<std::unique_ptr<TipWindow>> tips;
    ConfirmBox confirmBox;
    RadioWindow radio;
    int storageView = kFirstStored;
    Button pageUp{"upgrade_storage_up"};
    Button pageDown{"upgrade_storage_down"};
    bool armoryHot = false;
    Rect2D titleRect{-1, -1, 0, 0};
    bool leftSlot = false;
    int classFit = 0;
    bool reactorHot = false;
    AnimTracker voiceTimer{5.0f, false, false};
    LayoutBox gamepadReactorBox{"reactor_box_gamepad"};
    int gamepadFocus = FOCUS_WEAPON0;
    int pickerSlot = -1;
    int pickerChoice = -1;
    int pickerScroll = 0;
    int flashTarget = -1;
    AnimTracker flashTimer{0.5f, false, false};
    OnScreenRename keyboard;
    int tutorialStep = -1;
    int touchChoice = -1;
    int touchSubChoice = -1;
    TamselButton touchConfirm{"Buy", Rect2D(-1, -1, 0, 0)};
    // How far under the frame's top line the controller's class line stands.
    static constexpr int kClassLineDrop = 4;
    // Set by every change the screen makes to the run (a core in or out, power, equipment, a name):
    // the campaign takes it and saves the run while the screen stays open.
    bool runChanged = false;
    // Nothing is half done: no item held by the pointer and no name being typed.
    bool IsSettled() const;

private:
    // Writes the slot items back into the selected mech.
    void WriteSlotsToMech();
    void DrawFlash(int target, const Rect2D& r, const GL_Color& colour);
    float FlashAlpha() const;
    void ShowTip(const std::string& textId, int style);
    void DeleteTips();
    bool leftShoulderHeld = false;
};

// Font of the screen's small labels in the current language.
int GetUpgradeFontId();
