#pragma once
// The weapon list that every unit and every board space carries as its base: the owner's weapons
// in order (weapon 0 normally the move action), one special weapon reached through index 50 (the
// repair action, or what a pilot puts in its place), the armed weapon and the current aim, the
// owner's unit id and team, the selection flag, an enemy's queued shot and the planner's memory of
// the last shot and of a priority target.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "game/units/ActiveLua.h"

class LuaTable;
class LuaWriter;
class Skill;
class WeaponTarget;

// The fixed index of the special weapon.
constexpr int SPECIAL_WEAPON = 50;

// The "pitch" of the sound of a planned enemy shot: set to 1 when an enemy turn begins, raised
// after every planned shot up to 10. One value for all units.
int GetPlannedShotCounter();
void SetPlannedShotCounter(int value);

// Answers of SkillManager::UseWeapon.
enum { USE_NOTHING = 0, USE_FIRED = 1, USE_FIRST_CLICK = 2, USE_TWO_CLICK_ERROR = 3 };

class SkillManager {
public:
    // The list's weapons (its special weapon from the start) are made in the owner's script
    // environment: the unit's, or the board's for a space.
    SkillManager(ActiveLua& lua, int team);
    virtual ~SkillManager();
    SkillManager(const SkillManager&) = delete;
    // Board spaces live in a grid that is built in place and may move.
    SkillManager(SkillManager&&) = default;
    SkillManager& operator=(SkillManager&&) = default;

protected:
    // For the board's spare space, which copies a blank space over itself to forget what was
    // written to it; nothing else assigns weapon lists.
    SkillManager& operator=(const SkillManager&) = default;

public:

    // ---------------------------------------------------------------- virtual slots
    virtual bool IsAbility(const std::string& name) const;
    virtual void Reset();
    virtual void ShowAlert(const std::string& textId);
    virtual bool IsDead() const;
    virtual PointList GetExtraSpaces() const;
    virtual bool IsSelected() const { return bSelected; }
    virtual void SetSelected(bool selected);
    virtual std::string GetClass() const;
    virtual std::string GetSoundLocation() const;
    virtual Point GetSpace() const;

    // ---------------------------------------------------------------- building the list
    void AddSkill(const std::shared_ptr<Skill>& skill);
    void RemoveWeapon(const std::shared_ptr<Skill>& skill);
    void RemoveWeaponById(const std::string& id);
    // Every weapon, the move action included (the unit type is loaded again).
    void RemoveAllSkills();
    // Keeps only the move action (the removed weapons lose their owner) and adds the two weapons;
    // an empty one is skipped.
    void ReplaceWeapons(const std::shared_ptr<Skill>& primary, const std::shared_ptr<Skill>& secondary);
    void SetSpecialSkill(const std::string& id);
    const std::shared_ptr<Skill>& GetSpecialSkill() const { return specialSkill; }
    void SetBoard(WeaponTarget* board);
    WeaponTarget* GetWeaponTarget() const { return pBoard; }
    void SetOwnerId(int id);
    int GetTeam() const { return iTeam; }

    // ---------------------------------------------------------------- queries
    // The weapon at an index of the list, or the special weapon for 50; null for any other index.
    std::shared_ptr<Skill> GetSkill(int i) const;
    std::shared_ptr<Skill> GetWeapon(int i) const { return GetSkill(i); }
    int GetWeaponCount() const { return static_cast<int>(weapons.size()); }
    bool IsValidWeapon(int i) const { return i == SPECIAL_WEAPON || (i >= 0 && i < GetWeaponCount()); }
    std::vector<std::shared_ptr<Skill>> GetWeapons(bool poweredOnly) const;
    std::vector<std::string> GetWeaponIds() const;
    int GetArmedWeapon() const { return iArmed; }
    bool IsMoveArmed() const;
    bool HasArmedEffect() const;
    Point GetTarget() const;
    Point GetFirstClick() const;
    bool IsAimComplete() const;
    std::vector<Point> GetTargetArea(int i, const Point& from) const;
    bool HasArmedTargets() const;
    bool IsPassiveWeapon(int i) const;
    bool HasPoweredPassive(const std::string& name) const;
    bool HasCustomSpecial() const;
    int GetShotsRemaining() const;
    bool HasUsableWeapon() const;

    // ---------------------------------------------------------------- arming and aiming
    bool ArmWeapon(int i);
    bool ArmSkill(const std::shared_ptr<Skill>& skill);
    void ClearAim();
    void SetTarget(const Point& target);
    void SetTargetFrom(const Point& origin, const Point& target);
    bool CancelFirstClick();
    void MarkArmedWeapon();
    void MarkWeaponArea(int i, const Point& from);

    // ---------------------------------------------------------------- firing and uses
    int UseWeapon(int i, const Point& target);
    void ResetUses();
    void RefreshConservative();
    void RefreshAfterLanding();

    // ---------------------------------------------------------------- queued shot and score
    void SetQueuedShot(int i, const Point& target);
    bool HasQueuedShot() const;
    void ClearQueued();
    void FireQueuedShot();
    void MarkQueuedShot(bool live);
    bool IsQueuedShotHovered() const;
    bool IsQueuedTarget(const Point& space);
    void ShiftQueuedShot(int dx, int dy);
    void MirrorQueuedShot();
    void SetPriorityTarget(const Point& space) { priorityTarget = space; }
    int GetTargetScore(int i, const Point& target);
    void RepeatLastShot(const std::string& id);
    // Repeats the named action (a loop space's second go): the weapon fires again at its last
    // target, moved with the owner.
    void RepeatSkill(const std::string& id) { RepeatLastShot(id); }
    // The queued-shot keys of the unit's save table; the board-bound keys only while on a board.
    void SaveQueuedShot(LuaWriter& writer) const;
    void LoadQueuedShot(const LuaTable& table);

    // Not owned: the environment the owner runs in (a unit's is the unit factory's, a space's its
    // board's); the weapons the list makes are made in it.
    ActiveLua* lua;

    // Fields in the record's order.
    std::vector<std::shared_ptr<Skill>> weapons;
    Point piTarget{-1, -1};
    Point piOrigin{-1, -1};
    Point piQueuedShot{-1, -1};
    int iQueuedSkill = -1;
    bool bDeployBombArmed = false;
    WeaponTarget* pBoard = nullptr;
    int iArmed = -1;
    int iTeam;
    int iOwner = -1;
    bool bSelected = false;
    Point targetHistory{-1, -1};
    Point originHistory{-1, -1};
    Point priorityTarget{-1, -1};
    std::shared_ptr<Skill> specialSkill;

private:
    void DetachWeapon(const std::shared_ptr<Skill>& skill);
    void RecomputeQueued(int i, const Point& target);
};
