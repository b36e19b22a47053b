#pragma once
// The preview of a weapon's effect on the board: the marks of every step (damage, statuses), the
// arrows from an attacker into its targets, artillery arcs, straight-shot lines, leap arcs, move
// paths and the landing spaces of jumps and teleports. The board keeps the marks until it clears
// them for the next frame.
#include "game/board/SkillEffect.h"

class WeaponTarget;

// Style of the marks: the live preview of the weapon being aimed, a standing enemy shot, or a
// standing enemy shot that hits a friendly space.
enum { MARK_LIVE = 0, MARK_QUEUED = 1, MARK_QUEUED_FRIENDLY = 2 };

// Game events the live preview raises: an effect is shown; a player's or an enemy's effect with
// steps is shown.
constexpr int EVENT_PREVIEW_SHOWN = 11;
constexpr int EVENT_PREVIEW_PLAYER_EFFECT = 78;
constexpr int EVENT_PREVIEW_ENEMY_EFFECT = 79;

// The movement steps of a list: a path, not a melee strike, no projectile.
DamageList GetMovements(const DamageList& list);
// The space of every step, in order.
PointList GetLocations(const DamageList& list);

// Marks one effect. showQueued shows the queued list even when the immediate one has steps;
// queuedStyle marks in the style of a standing enemy shot (and raises no game event).
void MarkSkillEffect(const SkillEffect& effect, WeaponTarget* board, bool showQueued, bool queuedStyle);
