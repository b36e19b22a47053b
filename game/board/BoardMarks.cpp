// What the board shows about an action before it happens: previews, scripts and the combat screen
// mark spaces here, and the spaces draw and forget the marks. Every point off the board lands on the
// spare space, which is never drawn.
#include "engine/core/Screen.h"
#include "game/board/Board.h"
#include "game/board/GameEvents.h"
#include "game/units/Pawn.h"

void Board::MarkSpaceColor(const Point& p, const GL_Color& colour) { GetSpace(p).MarkSpaceColor(colour); }

void Board::AddSpaceMark(int x, int y, int value, int kind)
{
    BoardSpace& space = GetSpace(x, y);
    space.markValues.push_back(value);
    space.markKinds.push_back(kind);
    if (kind == 0)
        space.bDamageMarked = true;
}

// A melee code: the drawing tells it from a projectile arrow by the added hundred.
void Board::AddSpaceMarkHigh(int x, int y, int value, int kind) { AddSpaceMark(x, y, value + 100, kind); }

void Board::SetSpaceMarked(int x, int y) { GetSpace(x, y).drawFlags[DRAWFLAG_MARKED] = true; }

void Board::MarkPath(const PointList& path, bool threat, int kind)
{
    const size_t n = path.size();
    // A path whose unit is gone is drawn gray, whatever was asked.
    if (n > 0 && !IsPawnSpace(path[0]))
        kind = 2;
    for (size_t i = 0; i < n; ++i) {
        int entry = i == 0 ? DIR_NONE : GetDirection(path[i - 1] - path[i]);
        int exit = i + 1 == n ? DIR_NONE : GetDirection(path[i + 1] - path[i]);
        GetSpace(path[i]).MarkPath(Point(entry, exit), threat, kind);
    }
    if (threat || n < 2)
        return;
    // Once the enemies act the previews stop moving units; until then the other previews of this
    // frame see the unit at the end of its path.
    if (GameEventFired(EVENT_ENEMY_PHASE))
        return;
    if (Pawn* unit = GetPawn(path[0]))
        previewMoves.push_back(PreviewMove{unit, path[0], path[n - 1]});
}

bool Board::IsCursorSpace(int x, int y) const { return cursorSpace == Point(x, y); }

void Board::MarkThreatened(int x, int y)
{
    if (automatedMode)
        return;
    GetSpace(x, y).MarkThreatened();
}

void Board::MarkSpaceSimpleColor(const Point& p, const GL_Color& colour) { GetSpace(p).markColors[2] = colour; }

void Board::MarkFlashing(const Point& p, bool on) { GetSpace(p).bFlashing = on; }

void Board::MarkSpaceDesc(const Point& p, const std::string& key) { GetSpace(p).MarkSpaceDesc(key, false); }

void Board::MarkSpaceDesc(const Point& p, const std::string& key, bool warning)
{
    GetSpace(p).MarkSpaceDesc(key, warning);
}

void Board::MarkSpaceImage(const Point& p, const std::string& image, const GL_Color& colour)
{
    Report(TutorialReport("Tutorial_Environment", p));
    BoardSpace& space = GetSpace(p);
    space.sMarkImage = image;
    space.markImageColor = colour;
}

std::string Board::GetMarkDescription(int x, int y, int index) const
{
    return GetSpace(x, y).GetMarkDescription(index);
}

Pawn* Board::SetHoveredSpace(int x, int y)
{
    for (size_t cx = 0; cx < spaces.size(); ++cx)
        for (size_t cy = 0; cy < spaces[cx].size(); ++cy)
            spaces[cx][cy].bHovered = static_cast<int>(cx) == x && static_cast<int>(cy) == y;
    if (!IsValid(x, y))
        return nullptr;
    const BoardSpace& space = GetSpace(x, y);
    return space.HasPawn(true) ? space.GetFirstPawn() : nullptr;
}

void Board::SelectSpace(int x, int y)
{
    GetSpace(x, y).SetSelected(true);
    GetSpace(x, y + 1).selectEdges[DIR_UP] = true;
    GetSpace(x + 1, y).selectEdges[DIR_LEFT] = true;
}
