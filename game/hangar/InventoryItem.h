#pragma once
// The item buttons of the upgrade screen: a mech's two weapon slots and its pilot slot, and the
// squad's stored weapons and pilots. An item holds an entry (a weapon or a pilot); a weapon in a
// mech's slot shows one toggle per upgrade under it. The screen's pilot-power, health and move
// switches are toggles too.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Utilities/LayoutBox.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Button.h"
#include "game/units/Reactor.h"

class ActiveLua;
class LuaEnv;
class Animation;
class LuaTable;
class LuaWriter;
class Pilot;
class Skill;

// A weapon or a pilot (at most one of them); both empty is an empty entry.
struct InventoryEntry {
    std::shared_ptr<Skill> weapon;
    std::shared_ptr<Pilot> pilot;

    InventoryEntry() = default;
    explicit InventoryEntry(std::shared_ptr<Skill> w) : weapon(std::move(w)) {}
    explicit InventoryEntry(std::shared_ptr<Pilot> p) : pilot(std::move(p)) {}

    void Clear()
    {
        weapon.reset();
        pilot.reset();
    }
    bool IsEmpty() const { return !weapon && !pilot; }
    // The weapon's display name, else a real pilot's, else empty.
    std::string GetName() const;
    // Takes both pointers of the other entry (which is empty afterwards).
    void MoveAssign(InventoryEntry& other);
};

class SkillToggle : public Button {
public:
    explicit SkillToggle(const std::string& boxName);
    ~SkillToggle() override = default;

    void Render() override;
    void SetText(const std::string& textId) override { label = textId; }

    void SetUpgrade(int i, const std::shared_ptr<Skill>& w);
    void ShowAlert(const std::string& text);
    // One frame of its alert (the owner's step; drawing only draws).
    void Step();
    // The upgrade's slot list, or the own slots of a plain toggle.
    PowerSlots GetSlots() const;
    bool IsOn() const;
    // Positions the hit rectangle at the layout box's size (the owner moves it each frame).
    Rect2D GetBoxRect() const { return box.GetRect(); }

    std::shared_ptr<Skill> weapon;
    int upgrade = 0;
    std::string label;
    AnimTracker alertTimer{1.0f, false, false};
    std::string alertText;
    PowerSlots ownSlots;

private:
    LayoutBox box;
};

class InventoryItem : public Button {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    enum { KIND_STORAGE = 0, KIND_WEAPON = 1, KIND_PILOT = 2 };
    // Render's part: the item alone, or the item and every toggle.
    static constexpr int kItemOnly = -1;
    static constexpr int kAllParts = 2147483647;

    explicit InventoryItem(ActiveLua& lua);
    ~InventoryItem() override = default;

    // Puts an entry in; an artificial pilot is refused (false, the item keeps what it held).
    bool SetEntry(InventoryEntry entry);
    InventoryEntry TakeEntry();
    void RemoveById(const std::string& id);
    std::string GetId() const;
    std::shared_ptr<Skill> GetWeapon() const { return entry.weapon; }
    std::shared_ptr<Pilot> GetPilot() const { return entry.pilot; }
    // 1 a weapon, 2 a pilot, else the slot kind.
    int GetKind() const;
    // No weapon and no real pilot.
    bool IsEmpty() const;

    void Save(LuaWriter& writer) const;
    void Load(const LuaTable& table);

    void UpdateHover(int x, int y);
    void SelectToggle(int i);
    int GetHighlightedToggle();
    void ShowAlert(const std::string& text);
    // One frame of its alert, its toggles' alerts and its scrolling name (the owner's step;
    // drawing only draws).
    void Step();

    // Lays the item out at its position and draws it (and the toggles that part names).
    void Render(int xOffset, int part);
    void Render() override { Render(0, kAllParts); }
    void DrawDropTarget(bool valid);
    void DrawDragged(int x, int y) const;
    void DrawTooltip();
    // The same tooltip with its box's top-left corner at (x, y).
    void DrawTooltipAt(int x, int y);
    // The width of the tooltip DrawTooltipAt draws now (0 when it draws none).
    int GetTooltipWidth();
    // Its width and height (0, 0 when it draws none).
    Point GetTooltipSize();
    // The item's rectangle as the next draw lays it out (tests and hit tests use the same).
    Rect2D Layout();

    InventoryEntry entry;
    std::vector<std::unique_ptr<SkillToggle>> toggles;
    int kind = KIND_STORAGE;
    bool hidden = false;
    AnimTracker alertTimer{1.0f, false, false};
    std::string alertText;
    bool small = false;
    bool doubleSize = false;
    LayoutBox bigBox{"upgrade_skill_big"};
    LayoutBox smallBox{"upgrade_skill_small"};
    // What the owner hands the weapon tooltip each frame: its wrong-class warning animation, or null.
    Animation* tooltipContext = nullptr;
    int selectedToggle = -1;
    float scrollPhase = 0.0f;
    Rect2D plate{-1, -1, 0, 0};
};

// The upgrade screen's layout lookups: a missing location gives a safe position far off the
// screen instead of the no-point marker, so offsets added to it never overflow.
Point UpgradeLoc(LuaEnv& lua, const std::string& name);
Point SafeLayoutPoint(const Point& p);
// The layout names UpgradeLoc found missing, each logged once (the run context holds them).
std::set<std::string>& MissingUpgradeLocations();
