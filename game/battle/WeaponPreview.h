#pragma once
// The target areas the battle screen marks while a unit's weapon is armed or its slot hovered. The
// weapon's script computes them (a few hundred script calls for a move's reachable spaces), yet they
// change only with the unit, the weapon, its aim, and the board: they are kept between frames and
// asked of the script again only when one of those differs from the frame before.
#include <cstdint>
#include <memory>

#include "engine/core/Point.h"

class Board;
class Pawn;
class Skill;

// A digest of what the weapons' scripts read of a board: every space's terrain and state, the
// units standing on it, and each unit's place, team, health, conditions and movement. Two boards
// with the same digest give the same target areas.
uint64_t BoardFingerprint(const Board& board);

class WeaponPreview {
public:
    struct Areas {
        PointList area;
        PointList second;
        // The armed weapon has anything to aim at from the unit's aim origin.
        bool hasTargets = false;
    };
    // The areas of the unit's weapon `weapon` from `origin`, with `hasTargets` when `armed` (the
    // weapon is the armed one). Leaves the weapon's stored area and origin as the script would.
    const Areas& Get(const Board& board, Pawn& unit, int weapon, const Point& origin, bool armed);
    // Forgets the areas: the next Get asks the script.
    void Invalidate() { valid = false; }
    // How often the script was asked (the tests' and the benchmark's count).
    int Computations() const { return computations; }

private:
    struct Key {
        const Pawn* unit = nullptr;
        int unitId = -1;
        int weapon = -1;
        const Skill* skill = nullptr;
        Point origin;
        Point aimOrigin;
        Point target;
        Point firstClick;
        bool armed = false;
        uint64_t board = 0;
        bool operator==(const Key& o) const;
    };
    Key key;
    Areas areas;
    // The weapon's stored area and origin as the script left them.
    PointList storedArea;
    Point storedOrigin;
    bool valid = false;
    int computations = 0;
};
