/*
 * Keeps the last computed target areas of one weapon and recomputes them when its key changes. Get
 * builds the key from the unit, weapon, aim and BoardFingerprint, which folds the board into one
 * 64-bit number through Digest. A match returns the kept areas and puts the skill's own fields
 * back as the script left them; a mismatch runs the script and replaces the single entry.
 */
#include "game/battle/WeaponPreview.h"

#include "game/board/Board.h"
#include "game/board/BoardSpace.h"
#include "game/units/Pawn.h"
#include "game/units/Skill.h"
#include "game/units/SkillMarks.h"

namespace {
// FNV-1a over whole values: cheap, and a board of 64 spaces is a few hundred values.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Add(uint64_t v)
    {
        // The xor comes before the multiplication, so the order of the values counts; the product
        // wraps modulo 2^64, which is defined for unsigned types.
        h ^= v;
        h *= 1099511628211ull;
    }
    void Add(const Point& p)
    {
        Add(static_cast<uint64_t>(static_cast<uint32_t>(p.x)));
        Add(static_cast<uint64_t>(static_cast<uint32_t>(p.y)));
    }
    void Add(const std::string& s)
    {
        // The length goes in first to mark where a string ends: "ab" then "c" feeds different
        // values than "a" then "bc".
        Add(s.size());
        for (char c : s)
            Add(static_cast<uint64_t>(static_cast<unsigned char>(c)));
    }
};
}  // namespace

uint64_t BoardFingerprint(const Board& board)
{
    Digest d;
    d.Add(board.GetSize());
    for (const auto& column : board.spaces) {
        for (const BoardSpace& space : column) {
            const SpaceState& s = space.state;
            // Two values share one word, the first in the upper 32 bits: 1 and 2 give 4294967298.
            // The cast of the lower one to 32 bits keeps a negative value from overwriting the
            // upper half with ones.
            d.Add(static_cast<uint64_t>(s.terrain) << 32 | static_cast<uint32_t>(s.fire));
            d.Add(static_cast<uint64_t>(s.pod) << 32 | static_cast<uint32_t>(s.secret));
            // Each flag owns one bit, so any combination gives a distinct number; a further flag
            // needs a bit not used here, such as 8192.
            d.Add((s.spikes ? 1u : 0u) | (s.acid ? 2u : 0u) | (s.active ? 4u : 0u) | (s.smoke ? 8u : 0u) |
                  (s.cracked ? 16u : 0u) | (space.bFrozen ? 32u : 0u) | (space.bLava ? 64u : 0u) |
                  (space.bVines ? 128u : 0u) | (space.walls[0] ? 256u : 0u) | (space.walls[1] ? 512u : 0u) |
                  (space.walls[2] ? 1024u : 0u) | (space.walls[3] ? 2048u : 0u) | (space.bPopulated ? 4096u : 0u));
            d.Add(s.item);
            d.Add(static_cast<uint64_t>(space.health.GetValue()) << 32 | static_cast<uint32_t>(space.health.GetMax()));
            d.Add(static_cast<uint64_t>(space.iShield) << 32 | static_cast<uint32_t>(space.iTeleport));
            d.Add(static_cast<uint64_t>(space.iGrappled) << 32 | static_cast<uint32_t>(space.holdDirs.size()));
            d.Add(space.sUnique);
            d.Add(space.pawns.size());
            for (const Pawn* pawn : space.pawns)
                d.Add(static_cast<uint64_t>(pawn->GetId()));
        }
    }
    for (const Pawn* pawn : board.pawns) {
        d.Add(static_cast<uint64_t>(pawn->GetId()));
        d.Add(pawn->location);
        d.Add(static_cast<uint64_t>(pawn->GetTeam()) << 32 | static_cast<uint32_t>(pawn->GetHealth()));
        const PawnState& s = pawn->state;
        d.Add(static_cast<uint64_t>(s.health.GetMax()) << 32 | static_cast<uint32_t>(s.iStateBonus));
        d.Add((s.bOnFire ? 1u : 0u) | (s.bFrozen ? 2u : 0u) | (s.bGuard ? 4u : 0u) | (s.bAcid ? 8u : 0u) |
              (s.bForceField ? 16u : 0u) | (s.bBoosted ? 32u : 0u) | (s.bInjured ? 64u : 0u) |
              (s.bInfected ? 128u : 0u) | (pawn->bGrappled ? 256u : 0u) | (pawn->bPowered ? 512u : 0u) |
              (pawn->bActive ? 1024u : 0u) | (pawn->IsDead() ? 2048u : 0u));
        d.Add(static_cast<uint64_t>(static_cast<uint32_t>(pawn->iBonusShift)) << 32 |
              static_cast<uint32_t>(pawn->GetMoveSpeedProperty()));
    }
    return d.h;
}

// The id is compared besides the pointer because a new unit may be allocated at a freed one's
// address.
bool WeaponPreview::Key::operator==(const Key& o) const
{
    return unit == o.unit && unitId == o.unitId && weapon == o.weapon && skill == o.skill && origin == o.origin &&
           aimOrigin == o.aimOrigin && target == o.target && firstClick == o.firstClick && armed == o.armed &&
           board == o.board;
}

// The returned reference is to the member that the next recomputation overwrites, so a caller that
// needs the areas longer must copy them.
const WeaponPreview::Areas& WeaponPreview::Get(const Board& board, Pawn& unit, int weapon, const Point& origin,
                                               bool armed)
{
    std::shared_ptr<Skill> skill = unit.GetSkill(weapon);
    Key k;
    k.unit = &unit;
    k.unitId = unit.GetId();
    k.weapon = weapon;
    k.skill = skill.get();
    k.origin = origin;
    k.armed = armed;
    k.board = BoardFingerprint(board);
    if (skill) {
        // The aim reaches the areas only through a two-click weapon's second area.
        if (skill->IsTwoClick())
            k.target = skill->piTarget;
        k.firstClick = skill->piFirstClick;
    }
    // An unarmed preview leaves this at its default, so a change of the unit's aim origin does not
    // force a recomputation while hovering.
    if (armed)
        k.aimOrigin = unit.piOrigin;
    if (valid && k == key) {
        // The areas were not recomputed, but the skill's fields may have changed since; they are
        // restored so that a hit leaves the skill as a miss would.
        if (skill && (skill->piOrigin != storedOrigin || skill->targetArea != storedArea)) {
            skill->piOrigin = storedOrigin;
            skill->targetArea = storedArea;
        }
        return areas;
    }
    ++computations;
    key = k;
    valid = true;
    // Clears the previous weapon's results: without a skill the lists stay empty, and unarmed
    // hasTargets stays false.
    areas = Areas();
    if (skill) {
        areas.area = skill->GetTargetArea(origin);
        areas.second = GetSecondTargetArea(*skill, origin);
        if (armed)
            areas.hasTargets = unit.HasArmedTargets();
        // Copied after all the script calls, so that a later hit restores their final state.
        storedOrigin = skill->piOrigin;
        storedArea = skill->targetArea;
    }
    return areas;
}
