#include "game/view/EffectPreview.h"

#include <cmath>
#include <vector>

#include "engine/core/GL_Color.h"
#include "engine/core/Screen.h"
#include "game/board/BattleFeedback.h"
#include "game/board/BoardTypes.h"
#include "game/board/WeaponTarget.h"
#include "game/board/GameEvents.h"
#include "game/units/Skill.h"

namespace {

// The board keeps arrow pieces in the same mark lists as the shot-line pieces, shifted by this.
constexpr int kArrowMarkOffset = 100;


bool IsValid(WeaponTarget* board, const Point& p) { return board->IsValid(p.x, p.y); }

void AddArrowMark(WeaponTarget* board, const Point& p, int code, int style)
{
    board->AddSpaceMark(p.x, p.y, code + kArrowMarkOffset, style);
}

// The first point of a path; (-1, 1) for an empty one, as the scripts have always seen it.
Point PathStart(const PointList& path) { return path.empty() ? Point(-1, 1) : path.front(); }

int DiagonalCode(const Point& d)
{
    if (d == Point(-1, -1))
        return 5;
    if (d == Point(-1, 1))
        return 6;
    if (d == Point(1, 1))
        return 7;
    if (d == Point(1, -1))
        return 8;
    return 4;
}

// The spaces of a straight shot from its origin towards its space, the direction taken once. The
// builders always place shots in line; a shot that is not in line is walked along its dominant
// axis and stops once it has gone as far as its space, so the walk always ends.
PointList ShotLine(const Point& from, const Point& to)
{
    PointList line;
    int dir = DIR_NONE;
    // Unset or off-board ends give no line (and no arithmetic on the no-point marker).
    if (!from.IsNone() && !to.IsNone() && std::abs(static_cast<long long>(to.x) - from.x) < 1000 &&
        std::abs(static_cast<long long>(to.y) - from.y) < 1000)
        dir = GetDirection(to - from);
    if (dir < 0 || dir > 3) {
        line.push_back(from);
        return line;
    }
    Point step = DIR_VECTORS[dir];
    int length = std::abs(to.x - from.x) + std::abs(to.y - from.y);
    Point p = from;
    line.push_back(p);
    for (int i = 0; i < length && p != to; ++i) {
        p += step;
        line.push_back(p);
    }
    return line;
}

}  // namespace

DamageList GetMovements(const DamageList& list)
{
    DamageList moves;
    for (const SpaceDamage& step : list)
        if (step.IsMovement())
            moves.push_back(step);
    return moves;
}

PointList GetLocations(const DamageList& list)
{
    PointList locations;
    locations.reserve(list.size());
    for (const SpaceDamage& step : list)
        locations.push_back(step.loc);
    return locations;
}

void MarkSkillEffect(const SkillEffect& effect, WeaponTarget* board, bool showQueued, bool queuedStyle)
{
    if (!board)
        return;

    const DamageList* list = &effect.effect;
    bool friendlyHit = false;
    if (!showQueued && !effect.effect.empty()) {
        list = &effect.effect;
    } else if (!effect.q_effect.empty()) {
        list = &effect.q_effect;
        for (const SpaceDamage& step : effect.q_effect)
            if (step.iDamage >= 1 && board->IsFriendlyOccupied(step.loc.x, step.loc.y))
                friendlyHit = true;
    }
    DamageList movements = list == &effect.q_effect ? effect.GetQueuedMovements() : effect.GetMovements();

    if (!queuedStyle) {
        // Raised for the battle's board only: a tip image draws its previews unheard.
        board->Report(GameEventReport(EVENT_PREVIEW_SHOWN));
        if (!list->empty() || !movements.empty())
            board->Report(
                GameEventReport(effect.iTeam == TEAM_ENEMY ? EVENT_PREVIEW_ENEMY_EFFECT : EVENT_PREVIEW_PLAYER_EFFECT));
    }
    int style = !queuedStyle ? MARK_LIVE : (friendlyHit ? MARK_QUEUED_FRIENDLY : MARK_QUEUED);

    std::vector<PointList> shotLines;
    for (const SpaceDamage& step : *list) {
        if (step.bHide)
            continue;
        SpaceDamage mark = step;
        mark.bSimpleMark = queuedStyle;
        board->MarkSpaceDamage(mark);

        int threat = step.iDamage > 0 && board->IsFriendlyOccupied(step.loc.x, step.loc.y) ? 2 : 1;

        // Enemies show where their blow comes from; the player's own weapons need no arrow.
        Point source(-1, -1);
        if (effect.iTeam != TEAM_PLAYER) {
            if (step.iMoveType == MOVE_MELEE) {
                source = PathStart(step.movePath);
            } else if (movements.empty() && step.iProjectileType == PROJECTILE_NONE) {
                if (IsValid(board, effect.piOrigin) && IsValid(board, step.loc) &&
                    std::abs(step.loc.x - effect.piOrigin.x) + std::abs(step.loc.y - effect.piOrigin.y) == 1)
                    source = effect.piOrigin;
            }
        }
        if (IsValid(board, source) && IsValid(board, step.loc) && effect.sSkill != "CrabAtkB")
            AddArrowMark(board, source, GetDirection(step.loc - source), threat);

        if (IsValid(board, step.loc) && IsValid(board, effect.piOrigin) &&
            effect.sSkill.find("StarfishAtk") != std::string::npos && step.iDamage > 0)
            AddArrowMark(board, effect.piOrigin, DiagonalCode(step.loc - effect.piOrigin), threat);

        if (!step.bHidePath) {
            if (step.iProjectileType == PROJECTILE_ARTILLERY) {
                GL_Color colour = effect.bAltColour ? GL_Color(125, 125, 125, 1) : GL_Color(255, 255, 50, 1);
                board->MarkArc(step.piProjectileOrigin, step.loc, colour, style);
            } else if (step.iProjectileType == PROJECTILE_SHOT) {
                shotLines.push_back(ShotLine(step.piProjectileOrigin, step.loc));
            } else if (step.iMoveType == MOVE_LEAP) {
                Point end = step.movePath.empty() ? Point(-1, -1) : step.movePath.back();
                board->MarkArc(PathStart(step.movePath), end, GL_Color(50, 255, 50, 1), queuedStyle ? 1 : 0);
            }
        }
    }

    for (const SpaceDamage& move : movements) {
        if (move.iMoveType == MOVE_TELEPORT || move.iMoveType == MOVE_LEAP || move.iMoveType == MOVE_BURROW) {
            Point from = PathStart(move.movePath);
            Point to = move.MoveEnd();
            board->AddPreviewMove(from.x, from.y, to.x, to.y);
        } else {
            board->MarkPath(move.movePath, queuedStyle, effect.iTeam);
        }
    }

    // The line pieces stay off spaces that the effect itself marks.
    PointList occupied = GetLocations(effect.effect);
    for (const PointList& line : shotLines) {
        if (line.size() < 2)
            continue;
        int dir = GetDirection(line[1] - line[0]);
        if (dir < 0 || dir > 3)
            continue;
        if (line.size() == 2) {
            if (dir == DIR_RIGHT || dir == DIR_DOWN)
                board->AddSpaceMark(line[1].x, line[1].y, dir + 5, style);
            else
                board->AddSpaceMark(line[0].x, line[0].y, (dir + 2) % 4 + 5, style);
            continue;
        }
        for (size_t i = 1; i + 1 < line.size(); ++i) {
            bool marked = false;
            for (const Point& p : occupied)
                if (p == line[i])
                    marked = true;
            if (!marked)
                board->AddSpaceMark(line[i].x, line[i].y, dir, style);
        }
    }
}

// A weapon marks the effect it would have: the first click's while it waits for the second.
void Skill::MarkEffect(bool queued, bool queuedStyle)
{
    if (skillEffect.effect.empty() && HasFirstClick())
        MarkSkillEffect(firstClickEffect, pBoard, queued, queuedStyle);
    else
        MarkSkillEffect(skillEffect, pBoard, queued, queuedStyle);
}
