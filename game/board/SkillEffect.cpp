/*
 * Reads, resets, compares and filters the two entry lists of a weapon use; the immediate and the
 * queued list go through the same helpers, so both obey one range check and one movement test.
 */
#include "game/board/SkillEffect.h"

#include <cstdio>
#include <stdexcept>
#include "platform/os/Log.h"

SpaceDamage& DamageListAt(DamageList& list, int i)
{
    if (i < 1 || i > static_cast<int>(list.size())) {
        Log("Error: list position %d is outside 1 to %d\n", i, static_cast<int>(list.size()));
        throw std::out_of_range("list position " + std::to_string(i) + " is outside 1 to " +
                                std::to_string(list.size()));
    }
    // In a list of three, 1 gives index 0 and 3 gives index 2, while 0 and 4 have thrown above.
    // The reference dangles once the list reallocates.
    return list[static_cast<size_t>(i - 1)];
}

void SkillEffect::Clear()
{
    // Both sounds and the target stay as well.
    effect.clear();
    q_effect.clear();
    iOwner = -1;
    sSkill.clear();
}

SpaceDamage& SkillEffect::GetDamage(int i) { return DamageListAt(effect, i); }
SpaceDamage& SkillEffect::GetQueuedDamage(int i) { return DamageListAt(q_effect, i); }

bool SkillEffect::operator==(const SkillEffect& o) const
{
    return effect == o.effect && q_effect == o.q_effect && launch_sound == o.launch_sound &&
           impact_sound == o.impact_sound && piOrigin == o.piOrigin && piTarget == o.piTarget && iTeam == o.iTeam &&
           iOwner == o.iOwner && sSkill == o.sSkill && bNoContext == o.bNoContext && bAltColour == o.bAltColour;
}

namespace {
// Copies in list order, so changing a result leaves the effect untouched.
DamageList MovementsOf(const DamageList& list)
{
    DamageList moves;
    for (const SpaceDamage& step : list)
        if (step.IsMovement())
            moves.push_back(step);
    return moves;
}
}  // namespace

DamageList SkillEffect::GetMovements() const { return MovementsOf(effect); }
DamageList SkillEffect::GetQueuedMovements() const { return MovementsOf(q_effect); }
