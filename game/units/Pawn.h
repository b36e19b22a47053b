#pragma once
// STAND-IN: a unit with the least the board's rules need. Unit types are read from plain fields
// of their script table (Health, DefaultTeam, Flying, Massive, Armor, Corpse, Pushable,
// MoveSpeed, ImpactMaterial, Mech); pilots, weapons, animations, sounds, trackers, previews of
// health, status icons, the move and push motions (here they complete at once), kill rewards and
// saving are missing.
#include <string>

#include "engine/core/GL_Color.h"
#include "engine/core/Point.h"
#include "game/board/BoardTypes.h"
#include "game/units/SkillManager.h"

class Board;
struct SpaceDamage;

enum {
    IMPACT_NULL = 0,
    IMPACT_METAL = 1,
    IMPACT_ROCK = 2,
    IMPACT_FLESH = 3,
    IMPACT_INSECT = 4,
    IMPACT_BLOB = 5,
    IMPACT_SHIELD = 6,
    IMPACT_WATER = 7,
};

class Pawn : public SkillManager {
public:
    Pawn(int team, const std::string& type);
    ~Pawn() override = default;

    // Reads the type's fields from its script table (missing ones keep their defaults).
    void LoadType();

    const std::string& GetType() const { return type; }
    int GetId() const { return id; }
    void SetId(int newId) { id = newId; }
    Point GetSpace() const override { return Point(x, y); }
    PointList GetExtraSpaces() const override { return extraSpaces; }
    bool IsDead() const override { return health < 1; }
    bool IsAbility(const std::string& name) const override { return name == ability; }

    bool IsTeam(int category) const;
    bool IsMech() const { return bMech; }
    bool IsFlying() const { return bFlying; }
    bool IsMassive() const { return bMassive; }
    bool IsArmored() const { return bArmored; }
    bool IsBoosted() const { return bBoosted; }
    bool IsFrozen() const { return bFrozen; }
    bool IsShield() const { return bShield; }
    bool IsFire() const { return bFire; }
    bool IsAcid() const { return bAcid; }
    bool IsInfected() const { return bInfected; }
    bool IsInjured() const { return bInjured; }
    bool IsTechnoVek() const { return false; }
    bool IsNonGridStructure() const { return false; }
    bool IsCorpse() const { return bCorpse || bMech; }
    // Dying takes no time without the death animations.
    bool IsDeathDone() const { return IsDead(); }
    bool IsBusy() const { return busyFrames > 0; }
    bool IsActive() const { return bActive && !IsDead(); }
    void SetActive(bool active) { bActive = active; }
    bool IsPowered() const { return bPowered; }
    bool IsPushable() const { return bPushable; }
    int GetPathProf() const { return team * 16 + (bFlying ? 1 : (bMassive ? 2 : 0)); }
    int GetMoveSpeed() const { return IsDead() ? 0 : moveSpeed; }
    int GetHealth() const { return health; }
    int GetMaxHealth() const { return maxHealth; }
    bool HasTurnShield() const { return false; }
    bool IsCoveredByTurnShield() const { return false; }
    int GetImpactMaterial() const { return impactMaterial; }

    bool IsPushBlocked(int dir) const;
    bool BlocksPush() const { return !IsDead() || IsCorpse(); }

    // Moves the unit (and its extra spaces) and lists it on the spaces it enters.
    void SetSpace(int px, int py, bool temporary = false);
    void SetSpace(const Point& p) { SetSpace(p.x, p.y, false); }
    void SpawnAnimation() { spawnAnimations++; }
    void SetFallState(int state) { fallState = state; }
    void OnTurnStart(bool) {}
    void Kill(bool skipAnimation);
    void Vanish() { Kill(true); }
    void Fall(int) { Kill(true); }
    void Retreat();

    void SetFire(bool on) { bFire = on && !bShield && !bFrozen; }
    void SetAcid(bool on) { bAcid = on; }
    void SetFrozen(bool on) { bFrozen = on; if (on) bFire = false; }
    void SetShield(bool on) { bShield = on; }
    void SetBoosted(bool on) { bBoosted = on; }
    void SetInfected(bool on) { bInfected = on; }
    void SetInjured(bool on) { bInjured = on; }
    void OnWebbed(bool on) { bWebbed = on; }

    Board* board = nullptr;
    std::string type;
    int id = -1;
    int faction = 0;
    int x = -1;
    int y = -1;
    bool bMech = false;
    bool bMinor = false;
    bool bNeutral = false;
    bool bPowered = true;
    bool bActive = false;
    bool bPushable = true;
    bool bFlying = false;
    bool bMassive = false;
    bool bArmored = false;
    bool bCorpse = false;
    bool bShield = false;
    bool bFrozen = false;
    bool bFire = false;
    bool bAcid = false;
    bool bInfected = false;
    bool bInjured = false;
    bool bBoosted = false;
    bool bWebbed = false;
    bool bKillPending = false;
    bool bRetreated = false;
    bool moveFlags[2] = {false, false};
    int health = 3;
    int maxHealth = 3;
    int moveSpeed = 3;
    int impactMaterial = IMPACT_METAL;
    int fallState = 0;
    int vines = 0;
    int screenState = 0;
    int spawnAnimations = 0;
    // Frames the unit still counts as busy (tests set it to hold the board).
    int busyFrames = 0;
    std::string ability;
    GL_Color flashColor = COLOR_NONE;
    PointList extraSpaces;
};
