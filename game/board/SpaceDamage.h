#pragma once
// The value records through which everything that happens to the board is described: one
// SpaceDamage per effect on one space, and the lists the weapons and the board pass around.
// They are copied by value everywhere (into the effect queue, flying weapon animations, a space's
// preview), so none of them points to another record or to a unit.
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "game/board/BoardTypes.h"

// A hit that counts as a hit but removes no health.
constexpr int DAMAGE_ZERO = 500;
// Kills whatever it reaches; shields and ice break but do not stop it.
constexpr int DAMAGE_DEATH = 1000;

// Status changes (fire, ice, smoke, acid, shield, injury, crack): above 0 adds, below 0 removes.
constexpr int EFFECT_NONE = 0;
constexpr int EFFECT_CREATE = 1;
constexpr int EFFECT_REMOVE = 2;

// Delays after an entry.
constexpr int NO_DELAY = 0;
constexpr int FULL_DELAY = -1;  // until nothing on the board is busy
constexpr int PROJ_DELAY = -2;  // until no projectile flies

// Push direction that turns a unit's queued attack around instead of pushing it.
constexpr int DIR_FLIP = 6;

// Animation playing flags on a space.
constexpr int ANIM_NO_DELAY_FLAG = 1;
constexpr int ANIM_DELAY_FLAG = 2;
constexpr int ANIM_REVERSE_FLAG = 4;

// Projectile kinds that carry an entry to its space.
enum ProjectileType {
    PROJECTILE_NONE = 0,
    PROJECTILE_ARTILLERY = 1,
    PROJECTILE_SHOT = 2,
    PROJECTILE_AIRSTRIKE = 3,
    PROJECTILE_DROPPER = 4,
    PROJECTILE_LASER = 5,
    PROJECTILE_REVERSE_AIRSTRIKE = 6,
};

// Kinds of movement entries.
enum MoveType {
    MOVE_NORMAL = 0,
    MOVE_LEAP = 1,
    MOVE_CHARGE = 2,
    MOVE_MELEE = 3,
    MOVE_TELEPORT = 4,
    MOVE_BURROW = 5,
};

struct SpaceDamage {
    Point loc{-1, -1};
    int iDamage = 0;
    int iPush = 4;  // DIR_NONE
    int iShield = 0;
    bool bSimpleMark = false;
    int iFire = 0;
    int iFrozen = 0;
    int iInjure = 0;
    int iSmoke = 0;
    int iAcid = 0;
    int iCrack = 0;
    bool bKO_Effect = false;
    bool bBoosted = false;
    int iAnimFlags = ANIM_DELAY_FLAG;
    std::string sAnimation;
    std::string sSound;
    std::string sProjectileImage;
    std::string sImageMark;
    int iProjectileType = PROJECTILE_NONE;
    Point piProjectileOrigin{-1, -1};
    std::string sPawn;
    int iPawnTeam = TEAM_NONE;
    int iSourceTeam = TEAM_NONE;
    bool bHide = false;
    bool bHidePath = false;
    bool bHideIcon = false;
    bool bEvacuate = false;
    float fDelay = 0.0f;
    PointList movePath;
    int iMoveType = MOVE_NORMAL;
    int iTerrain = 10;  // TERRAIN_NONE: the terrain stays
    std::string sScript;
    std::string sGrappleName;
    Point piGrappleSource{-1, -1};
    std::string sItem;
    int iDamageKind = 3;

    SpaceDamage() = default;
    explicit SpaceDamage(int damage) : iDamage(damage) {}
    explicit SpaceDamage(const Point& p) : loc(p) {}
    SpaceDamage(const Point& p, int damage) : loc(p), iDamage(damage) {}
    SpaceDamage(const Point& p, int damage, int push) : loc(p), iDamage(damage), iPush(push) {}
    // The air-strike builders' entry: it waits for its projectile before the next one runs.
    SpaceDamage(const Point& p, const std::string& projectileImage, int projectileType)
        : sProjectileImage(projectileImage), iProjectileType(projectileType)
    {
        loc = p;
        fDelay = static_cast<float>(PROJ_DELAY);
    }

    SpaceDamage(const SpaceDamage&) = default;
    SpaceDamage(SpaceDamage&&) = default;
    SpaceDamage& operator=(const SpaceDamage&) = default;
    SpaceDamage& operator=(SpaceDamage&&) = default;

    // The unit on the first point of the path strikes loc.
    bool IsMelee() const { return iMoveType == MOVE_MELEE; }
    // A weapon animation carries the entry and applies it on arrival.
    bool IsProjectile() const { return iProjectileType != PROJECTILE_NONE && !IsMelee(); }
    // The entry moves the unit standing on the first point of its path.
    bool IsMovement() const { return !movePath.empty() && iMoveType != MOVE_MELEE && iProjectileType == PROJECTILE_NONE; }
    // The first point of the path; (-1, 1) for an entry without one, as the scripts have always
    // been given.
    Point MoveStart() const;
    // The last point of the path; (-1, -1) for an entry without one.
    Point MoveEnd() const;
    // The damage in health points: a hit of zero removes none.
    int GetDamage() const { return iDamage == DAMAGE_ZERO ? 0 : iDamage; }

    bool operator==(const SpaceDamage& o) const;
    bool operator!=(const SpaceDamage& o) const { return !(*this == o); }
};

// The ordered steps of one use of a weapon.
using DamageList = std::vector<SpaceDamage>;
using IntList = std::vector<int>;
using UIntList = std::vector<unsigned int>;
