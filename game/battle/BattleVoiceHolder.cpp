#include "game/battle/BattleVoiceHolder.h"

#include <algorithm>

#include "game/battle/BoardPlayer.h"
#include "game/board/Board.h"

Pawn* BattleVoiceHolder::GetPawn(int id) { return battle && battle->board ? battle->board->GetPawn(id) : nullptr; }

Point BattleVoiceHolder::GetVoicePortrait(int id)
{
    Point at = PawnHolder::GetVoicePortrait(id);
    if (!battle)
        return at;
    // A unit panel moved down to clear the board (a mech with two weapons) stands where the
    // layout puts the speaker's portrait: the portrait then stands above the panel, which keeps
    // the weapons in view while the line is read.
    const std::vector<Rect2D>& panel = battle->pawnBox.drawnRects;
    auto meets = [&](const Point& p) {
        for (const Rect2D& r : panel)
            if (r.w > 0 && r.h > 0 && p.x < r.x + r.w + kPanelGap && r.x < p.x + kPortraitFrameW + kPanelGap &&
                p.y < r.y + r.h + kPanelGap && r.y < p.y + kPortraitFrameH + kPanelGap)
                return true;
        return false;
    };
    if (!meets(at))
        return at;
    int top = at.y;
    for (const Rect2D& r : panel)
        if (r.w > 0 && r.h > 0)
            top = std::min(top, r.y);
    return Point(at.x, std::max(0, top - kPanelGap - kPortraitFrameH));
}
