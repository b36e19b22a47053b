#pragma once
// The weapon list that every unit and every board tile carries as its base: the owner's weapons
// in order (weapon 0 the move action), one special weapon reached through index 50 (the repair
// action), the owner's team and unit id, and the selection flag.
// STAND-IN: the list, its owner and board, the special weapon and the "Conservative" refresh
// only; arming, aiming, firing, uses, queued shots (no weapon can queue one yet) and the
// planner's memory are missing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"

class Skill;
class WeaponTarget;

class SkillManager {
public:
    explicit SkillManager(int team);
    virtual ~SkillManager();
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;
    // Board spaces live in the board's list and move with it.
    SkillManager(SkillManager&&) noexcept = default;
    SkillManager& operator=(SkillManager&&) noexcept = default;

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

    // Appends a weapon (a null one is ignored) and fits it to the owner.
    void AddSkill(const std::shared_ptr<Skill>& skill);
    // Every weapon, the move action included.
    void RemoveAllSkills();
    void RemoveWeaponById(const std::string& id);
    void SetSpecialSkill(const std::string& id);
    const std::shared_ptr<Skill>& GetSpecialSkill() const { return specialSkill; }
    // Links the weapons to a board (null unlinks); another board disarms.
    void SetBoard(WeaponTarget* board);
    WeaponTarget* GetWeaponTarget() const { return pBoard; }
    bool HasQueuedShot() const { return false; }
    // Uses left of the armed action: none without weapons.
    int GetShotsRemaining() const { return 0; }
    void ShiftQueuedShot(int, int) {}
    void SetOwnerId(int id);
    void RefreshConservative();

    // The weapons without empty entries; with poweredOnly, without the switched-off ones that
    // cost power.
    std::vector<std::shared_ptr<Skill>> GetWeapons(bool poweredOnly) const;
    // Every weapon id but the move action's.
    std::vector<std::string> GetWeaponIds() const;
    int GetWeaponCount() const { return static_cast<int>(weapons.size()); }
    // The weapon at an index of the list, or the special weapon for 50; null for any other index.
    std::shared_ptr<Skill> GetWeapon(int index) const;
    int GetTeam() const { return iTeam; }

    std::vector<std::shared_ptr<Skill>> weapons;
    WeaponTarget* pBoard = nullptr;
    int iArmed = -1;
    int iTeam;
    int iOwner = -1;
    bool bSelected = false;
    std::shared_ptr<Skill> specialSkill;
};
