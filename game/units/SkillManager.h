#pragma once
// STAND-IN: the weapon list of a unit or board space. Only what the board needs is here: the team,
// the owner id, the board link and the virtual slots the board space overrides. Weapons, arming,
// queued shots and the special repair skill are missing.
#include <string>

#include "engine/core/Point.h"

class WeaponTarget;

class SkillManager {
public:
    explicit SkillManager(int team) : team(team) {}
    virtual ~SkillManager() = default;

    virtual bool IsAbility(const std::string&) const { return false; }
    virtual void Reset() {}
    virtual void ShowAlert(const std::string&) {}
    virtual bool IsDead() const { return false; }
    virtual PointList GetExtraSpaces() const { return PointList(); }
    virtual bool IsSelected() const { return bSelected; }
    virtual void SetSelected(bool selected) { bSelected = selected; }
    virtual std::string GetMechName() const { return std::string(); }
    virtual std::string GetPilotName() const { return std::string(); }
    virtual Point GetSpace() const { return Point(-1, -1); }

    // Links the weapons to a board (null unlinks).
    void SetBoard(WeaponTarget* target) { weaponTarget = target; }
    WeaponTarget* GetWeaponTarget() const { return weaponTarget; }
    // No weapon can queue a shot yet.
    bool HasQueuedShot() const { return false; }
    // Uses left of the armed action: none without weapons.
    int GetShotsRemaining() const { return 0; }
    void ShiftQueuedShot(int, int) {}

    int team;
    int ownerId = -1;
    bool bSelected = false;

protected:
    WeaponTarget* weaponTarget = nullptr;
};
