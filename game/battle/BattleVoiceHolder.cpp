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
    // The controller's end-turn hints stand 47 above the end-turn button, across the bottom left
    // where the layout puts the speaker: the portrait and its line (to the portrait's right) go
    // above the row, which stays readable while the line is read. Moved above the row, the
    // portrait may meet the panel, hence the second pass.
    const Rect2D& row = battle->endTurnHintsRect;
    auto meetsRow = [&](const Point& p) {
        const int lineRight = p.x + kPortraitFrameW + GetVoiceBoxWidth(id) + kPanelGap;
        return row.w > 0 && row.h > 0 && p.x < row.x + row.w + kPanelGap && row.x < lineRight &&
               p.y < row.y + row.h + kPanelGap && row.y < p.y + kPortraitFrameH + kPanelGap;
    };
    for (int pass = 0; pass < 2; ++pass) {
        if (meets(at)) {
            int top = at.y;
            for (const Rect2D& r : panel)
                if (r.w > 0 && r.h > 0)
                    top = std::min(top, r.y);
            at.y = std::max(0, top - kPanelGap - kPortraitFrameH);
        }
        if (!meetsRow(at))
            break;
        at.y = std::max(0, row.y - kPanelGap - kPortraitFrameH);
    }
    return at;
}
