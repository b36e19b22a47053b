/*
 * Builds and empties the board's grid, answers the path search's questions about it, converts
 * between spaces and screen pixels, and starts the motions of the whole board. A usable grid needs
 * three steps in order: SetSize makes the spaces, LinkNeighbours stores pointers between them, and
 * AttachSpaces resets each one as road on this board. ResetBoard runs that sequence after
 * ClearBoard. Rules and path queries reach the grid through GetSpace, which also answers for
 * points off the board. The motions share slideTracker and slideMode, and GetVisibility turns
 * these two into the board's opacity.
 */
#include "game/board/Board.h"
#include "game/board/MapSet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "Utilities/FileHelper.h"
#include "engine/core/GameOptions.h"
#include "engine/core/Language.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/Random.h"
#include "engine/ui/Tremble.h"
#include "game/units/Pawn.h"
#include "game/units/PawnFactory.h"
#include "game/units/PawnLimits.h"
#include "platform/os/Log.h"

Board::Board(ActiveLua& env, MapSet& set) : PawnHolder(env), lua(&env), maps(&set), language(currentLanguage)
{
    // The weather holds a plain pointer back to its board, which stays right because a Board
    // cannot be copied.
    weather.board = this;
}

Board::Board(ActiveLua& env) : Board(env, GetMapSet()) {}

Board::~Board() { ClearBoard(); }

// ---------------------------------------------------------------- grid

bool Board::IsValid(int x, int y) const
{
    // The grid itself decides as well as the size: a cleared board keeps no spaces to answer from.
    return x >= 0 && y >= 0 && x < width && y < height && x < static_cast<int>(spaces.size()) &&
           y < static_cast<int>(spaces[static_cast<size_t>(x)].size());
}

// All points off the board share one object, so a second such call also wipes what a reference
// from the first one still points to. Use the reference at once and do not keep it.
BoardSpace& Board::GetSpace(int x, int y)
{
    if (IsValid(x, y))
        return spaces[static_cast<size_t>(x)][static_cast<size_t>(y)];
    // A write off the board lands here harmlessly and is dropped when the spare space is handed out
    // again. The preview marks reach it every frame, so the renewal copies the blank space into
    // the spare's own buffers instead of building a new space. Reads take the const form.
    offBoardSpace.RenewAsSpare(offBoardEmpty);
    return offBoardSpace;
}

const BoardSpace& Board::GetSpace(int x, int y) const
{
    if (!IsValid(x, y))
        return offBoardEmpty;
    return spaces[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

void Board::SetSize(int w, int h)
{
    // Negative sizes from a damaged map make an empty board; absurd ones are cut to a size the
    // grid can hold rather than exhausting memory.
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w > kMaxBoardSide || h > kMaxBoardSide) {
        Log("Error: board size %d x %d is too large, using at most %d a side\n", w, h, kMaxBoardSide);
        w = std::min(w, kMaxBoardSide);
        h = std::min(h, kMaxBoardSide);
    }
    ClearCache();
    spaces.clear();
    // Spaces are built in place: they own animations and emitters and are never copied, and
    // nothing may point into the grid until it has its final size.
    spaces.resize(static_cast<size_t>(w));
    for (auto& column : spaces) {
        column.reserve(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            column.emplace_back(*lua);
    }
    width = w;
    height = h;
}

// Stores raw pointers into the grid, so it must run after SetSize has set the final size and again
// after every later SetSize. At the edges the link stays null: a space with x = 0 has no DIR_LEFT
// neighbour.
void Board::LinkNeighbours()
{
    for (size_t x = 0; x < spaces.size(); ++x) {
        for (size_t y = 0; y < spaces[x].size(); ++y) {
            BoardSpace& space = spaces[x][y];
            for (int d = 0; d < 4; ++d) {
                space.selectEdges[d] = false;
                space.neighbours[d] = nullptr;
            }
            int ix = static_cast<int>(x);
            int iy = static_cast<int>(y);
            if (ix > 0)
                space.neighbours[DIR_LEFT] = &GetSpace(ix - 1, iy);
            if (ix + 1 < width)
                space.neighbours[DIR_RIGHT] = &GetSpace(ix + 1, iy);
            if (iy > 0)
                space.neighbours[DIR_UP] = &GetSpace(ix, iy - 1);
            if (iy + 1 < height)
                space.neighbours[DIR_DOWN] = &GetSpace(ix, iy + 1);
            // A link that fell back to the spare space would make it a neighbour of the grid.
            for (int d = 0; d < 4; ++d)
                if (space.neighbours[d] == &offBoardSpace)
                    space.neighbours[d] = nullptr;
            space.SetLocation(ix, iy);
        }
    }
}

void Board::AttachSpaces()
{
    for (auto& column : spaces)
        for (BoardSpace& space : column)
            space.Reset(TERRAIN_ROAD, this);
}

void Board::ResetBoard()
{
    // ClearBoard sets the size to 0 x 0, so it has to be saved first or the new grid would have no
    // spaces.
    int w = width;
    int h = height;
    ClearBoard();
    SetSize(w, h);
    LinkNeighbours();
    AttachSpaces();
}

void Board::ClearBoard()
{
    // What counted per turn on the old board (endless chains) does not carry over to the new one.
    ForgetChainBudgets(this);
    DetachPawns();
    flyingAnimations.clear();
    spaces.clear();
    // A board without spaces is 0 x 0: nothing may read a size that the grid does not have.
    width = 0;
    height = 0;
    ClearCache();
    blockedSpawns.clear();
    // The 64 entries cover a fixed 8 x 8 area, whatever size the board had or gets next.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            blockedSpawns[Point(x, y)] = BLOCKED_NONE;
    dangerousSpaces.clear();
    teleports.clear();
    teleHistory.assign(4, -1);
    effectQueue.clear();
}

// Units are let go here, not deleted. Each one's board pointer is nulled before SetBoard(nullptr)
// runs, so that call already finds the unit without a board.
void Board::DetachPawns()
{
    for (Pawn* pawn : pawns) {
        if (pawn->board) {
            pawn->board = nullptr;
            pawn->SetBoard(nullptr);
        }
    }
    pawns.clear();
}

void Board::KillTeam(int team)
{
    // The loop walks a copy, so a death that changes the pawns list cannot invalidate the
    // iteration.
    std::vector<Pawn*> copy = pawns;
    for (Pawn* pawn : copy)
        if (pawn->IsTeam(team))
            pawn->Kill(false);
}

// Rebuilds the whole list from the grid, column by column, so it holds no duplicates and no stale
// points.
void Board::RecountBuildings()
{
    buildings.clear();
    for (size_t x = 0; x < spaces.size(); ++x)
        for (size_t y = 0; y < spaces[x].size(); ++y)
            if (spaces[x][y].GetTerrain() == TERRAIN_BUILDING)
                buildings.push_back(Point(static_cast<int>(x), static_cast<int>(y)));
}

// ---------------------------------------------------------------- path search

bool Board::IsBlocked(int x, int y, int pathType) const
{
    if (!IsValid(x, y))
        return true;
    const BoardSpace& space = GetSpace(x, y);
    if (space.BlocksPath(pathType))
        return true;
    // Units block every path type except PATH_PHASING, which is stopped only by a unit of team 6.
    // The whole pathType is compared here, not just its low four bits as in IsWall.
    if (IsPawnSpace(Point(x, y))) {
        if (pathType == PATH_PHASING)
            return GetPawnTeam(Point(x, y)) == 6;
        return true;
    }
    return false;
}

bool Board::IsWall(int x, int y, int dir, int pathType) const
{
    if (!GetSpace(x, y).HasWall(dir))
        return false;
    // Only the low four bits choose the kind of movement; higher bits are ignored. Kinds 1, 3, 5
    // and 6 pass through walls: a pathType of 22 gives 22 & 15 = 6, so no wall stops it.
    int t = pathType & 15;
    return !(t == 1 || t == 3 || t == 5 || t == 6);
}

bool Board::CanEnter(int x, int y, int pathType) const { return IsValid(x, y) && GetSpace(x, y).CanEnter(pathType); }

int Board::GetEnterCost(int x, int y, int pathType) const { return GetSpace(x, y).GetEnterCost(pathType); }

// A wall is stored on both spaces it separates, so it is found from either side. The opposite
// direction is (dir + 2) % 4: for dir 3 the neighbour's side is 1. At the board's edge the second
// write lands in the spare space and is lost.
void Board::SetWall(bool on, const Point& p, int dir)
{
    if (dir < 0 || dir > 3)
        return;
    GetSpace(p).walls[dir] = on;
    GetSpace(p + DIR_VECTORS[dir]).walls[(dir + 2) % 4] = on;
}

// Narrows what the search found to spaces where a move may end. Projectile results are returned
// unfiltered, so they can include blocked spaces. For kind 6, water is dropped even where
// IsBlocked allows it.
PointList Board::GetReachable(const Point& start, int range, int pathType)
{
    PointList found = GridSearchable::GetReachable(range, pathType, start);
    if (pathType == PATH_PROJECTILE)
        return found;
    PointList result;
    for (const Point& p : found) {
        if (IsBlocked(p, pathType))
            continue;
        if ((pathType & 15) == 6 && GetSpace(p).GetTerrain() == TERRAIN_WATER)
            continue;
        result.push_back(p);
    }
    return result;
}

PointList Board::GetPath(const Point& from, const Point& to, int pathType)
{
    if (from == to)
        return PointList();
    return FindPath(pathType, from, to);
}

bool Board::IsSpacePushBlocked(const Point& p, int side) const
{
    if (!IsValid(p))
        return false;
    return GetSpace(p).BlocksPush(side);
}

// ---------------------------------------------------------------- projection

Point Board::ToScreen(int x, int y) const { return Point((x - y) * 28 + 256, (x + y) * 21 + 22); }

// Gives unscaled coordinates, before GetOrigin and the scale are applied. A step in x moves 28
// right and 21 down, a step in y 28 left and 21 down: space (2, 1) is at (28 + 256, 63 + 22) =
// (284, 85).
void Board::ToScreenF(float x, float y, float& sx, float& sy) const
{
    sx = (x - y) * 28.0f + 256.0f;
    sy = (x + y) * 21.0f + 22.0f;
}

Point Board::ToScreenF(float x, float y) const
{
    float sx = 0.0f;
    float sy = 0.0f;
    ToScreenF(x, y, sx, sy);
    return Point(sx, sy);
}

Point Board::ToScreenDelta(int x, int y, int dx, int dy) const { return ToScreen(x + dx, y + dy) - ToScreen(x, y); }

// A positive scale set on the board wins over autoScale; with neither, the board is drawn at 1.
float Board::GetCurrentScale() const
{
    if (scale > 0.0f)
        return scale;
    if (autoScale)
        return GetScale();
    return 1.0f;
}

float Board::GetScale() const
{
    return static_cast<float>(std::min(GetSetting("max_scale", 5), GetDefaultScale()));
}

// Centres a 512 x 403 picture at scale s, then moves it 32 screen pixels down at any scale. A
// negative s means the current scale. On a 1280 x 720 screen at scale 2 the result is (128, -11),
// so the origin can lie off the screen.
Point Board::GetOrigin(float s) const
{
    if (s < 0.0f)
        s = GetCurrentScale();
    int x0 = static_cast<int>((static_cast<float>(ScreenSizeX()) - 512.0f * s) * 0.5f);
    int y0 = static_cast<int>((static_cast<float>(ScreenSizeY()) - 403.0f * s) * 0.5f + 32.0f);
    return Point(x0, y0);
}

// ToScreen gives the upper corner of a space's diamond. The diamond is 42 high, so the centre lies
// 21 scaled pixels below it.
Point Board::SpaceCenter(int x, int y) const
{
    float s = GetCurrentScale();
    Point o = GetOrigin(-1.0f);
    Point p = ToScreen(x, y);
    return Point(o.x + static_cast<int>(std::lround(static_cast<float>(p.x) * s)),
                 o.y + static_cast<int>(std::lround(static_cast<float>(p.y) * s)) + static_cast<int>(s * 21.0f));
}

// A cast truncates towards zero, which would put points just outside the board into row or column
// 0. Subtracting 1 first prevents that: -0.3 becomes -1.3 and then -1.
static int ToSpaceIndex(double v)
{
    if (v < 0.0)
        v -= 1.0;
    return static_cast<int>(v);
}

// Undoes the origin and scale, then solves the ToScreen equations for x and y. At scale 1, the
// centre of space (2, 1) is (284, 106) from the origin: a = 85 / 21 = 4.05 and b = 28 / 28 = 1, so
// u = 2.52 and v = 1.52, which give (2, 1). The result may be off the board, so callers check it
// with IsValid.
Point Board::ScreenToSpace(int mx, int my) const
{
    Point o = GetOrigin(-1.0f);
    float dx = static_cast<float>(mx - o.x);
    float dy = static_cast<float>(my - o.y);
    float s = GetCurrentScale();
    if (s >= 2.0f)
        dy -= 5.0f;
    long X = std::lround(dx / s);
    long Y = std::lround(dy / s);
    double a = (static_cast<double>(Y) - 21.0) / 21.0;
    double b = (static_cast<double>(X) - 256.0) / 28.0;
    double u = (a + b) * 0.5;
    double v = (a - b) * 0.5;
    return Point(ToSpaceIndex(u), ToSpaceIndex(v));
}

// ---------------------------------------------------------------- whole-board motion

void Board::Shake(float strength, float)
{
    Tremble(*this, strength);
    Report(ShakeReport(strength));
}

void Board::Slide(int in)
{
    slideTracker.duration = 0.5f;
    slideTracker.loop = false;
    slideTracker.eased = true;
    if (in != 0) {
        slideTracker.easeOut = 0.2f;
        slideTracker.easeIn = 0.0f;
        slideTracker.StartReverse(0.5f);
    } else {
        slideTracker.easeIn = 0.1f;
        slideTracker.easeOut = 0.0f;
        slideTracker.Start(0.0f);
    }
    // Mode 1 makes GetVisibility answer 1 throughout, so the board moves without fading.
    slideMode = 1;
}

void Board::Fade(int mode)
{
    // The explosion uses only bombTracker; a slide or fade already under way is left as it is.
    if (mode == FADE_EXPLODE) {
        Report(FeedbackEvent(FeedbackKind::BombExploded, bombSpace));
        bombTracker.duration = 1.5f;
        bombTracker.loop = false;
        bombTracker.Start(0.0f);
        return;
    }
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            if (!IsValid(x, y))
                continue;
            BoardSpace& space = GetSpace(x, y);
            // A space already in bounce mode 3, the one used for leaving, keeps its motion instead
            // of starting again.
            if (mode == FADE_OUT && space.bounce.mode == 3)
                continue;
            space.Bounce(0, mode == FADE_IN ? 2 : 3, 1.0f, 1.0f);
        }
    }
    slideTracker.duration = 2.0f;
    slideTracker.loop = false;
    slideTracker.eased = false;
    if (mode == FADE_IN)
        slideTracker.Start(0.0f);
    else
        slideTracker.StartReverse(2.0f);
    slideMode = 0;
}

// Staggers the spaces by their position k from 0 to 63, each starting 0.01 seconds after the one
// before. The duration shrinks by 5% for every eight: k = 0 takes 0.6 seconds, k = 7 takes 0.57,
// and k = 63 starts at 0.63 and takes about 0.4. k also advances over missing spaces, so the
// timing does not depend on the board's size.
void Board::StartDropIn(bool dropIn)
{
    int k = 0;
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y, ++k) {
            float duration = 0.6f * std::pow(0.95f, static_cast<float>((k + 1) / 8));
            float delay = 0.01f * static_cast<float>(k);
            if (IsValid(x, y))
                GetSpace(x, y).Bounce(-35, dropIn ? 2 : 3, duration, delay);
        }
    }
    slideTracker.loop = false;
    slideTracker.eased = false;
    if (dropIn) {
        slideTracker.duration = 2.0f;
        slideTracker.Start(0.0f);
    } else {
        slideTracker.duration = 1.0f;
        slideTracker.StartReverse(1.0f);
    }
    slideMode = 0;
    Report(FeedbackEvent(FeedbackKind::BoardSlid, Point(-1, -1), dropIn ? 1 : 0));
}

// Once the tracker has stopped, its direction decides: hidden after a reverse run, shown after a
// forward one. While running forward the board stays hidden for the first half, then rises:
// progress 0.75 gives 0.5.
float Board::GetVisibility() const
{
    if (slideMode == 1)
        return 1.0f;
    if (!slideTracker.running)
        return slideTracker.reverse ? 0.0f : 1.0f;
    float p = slideTracker.GetProgress();
    if (slideTracker.reverse)
        return p;
    return p < 0.5f ? 0.0f : (p - 0.5f) * 2.0f;
}

void Board::Ping(const Point& p, const GL_Color& colour)
{
    BoardSpace& space = GetSpace(p);
    space.look.flashTimer.Start(0.0f);
    space.look.flashColor = colour;
}

void Board::AddAnimation(const Point& p, const std::string& name, int mode) { GetSpace(p).AddAnimation(name, mode); }

void Board::AddBurst(const Point& p, const std::string& name, int dir) { GetSpace(p).AddBurst(dir, name); }

// Candidates are ice or mountain spaces with at least one neighbour open to ground movement. The
// break lists each space once however many open sides it has, so extra open sides do not raise its
// chance. Without candidates the result is (-1, -1) and no random number is drawn.
Point Board::FindSecretCandidate()
{
    std::vector<Point> candidates;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Point p(x, y);
            if (!IsTerrain(p, TERRAIN_ICE) && !IsTerrain(p, TERRAIN_MOUNTAIN))
                continue;
            for (int d = 0; d < 4; ++d) {
                if (!IsBlocked(p + DIR_VECTORS[d], PATH_GROUND)) {
                    candidates.push_back(p);
                    break;
                }
            }
        }
    }
    if (candidates.empty())
        return Point(-1, -1);
    return candidates[static_cast<size_t>(EngineRand()) % candidates.size()];
}

// Runs the full search, random draw included, so asking uses up a random number whenever a
// candidate exists. PlaceSecret searches again and may pick a different space.
bool Board::HasSecretCandidate() { return IsValid(FindSecretCandidate()); }

void Board::PlaceSecret()
{
    // With no candidate this is (-1, -1), and the writes below go to the spare space without
    // touching the grid.
    secretSpace = FindSecretCandidate();
    BoardSpace& space = GetSpace(secretSpace);
    space.state.secret = 1;
    // Leaves the space with 1 health, or 0 if its maximum is 0.
    space.health.value = std::min(space.health.max, 1);
}

void Board::SetTerrain(const Point& p, int terrain)
{
    GetSpace(p).SetTerrain(terrain);
    // The buildings list is a copy of what the grid says, so it is rebuilt in case this change
    // added or removed a building.
    RecountBuildings();
}

void Board::SetSpaceTerrain(int x, int y, int terrain) { SetTerrain(Point(x, y), terrain); }
