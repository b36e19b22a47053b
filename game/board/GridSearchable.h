#pragma once
// The grid-search half of the board. It knows nothing of tiles: it asks its derived class through
// the virtual cell queries whether a space is valid, blocked, walled or enterable for a path type
// and what entering it costs, and offers straight walks, reachable sets, distances from a per-start
// cache of Dijkstra searches, and shortest paths by A*.
#include <climits>
#include <map>
#include <vector>

#include "engine/core/Point.h"
#include "game/board/BoardTypes.h"

// Path types (BoardTypes.h): the low 4 bits choose the rule set, the bits above name a team for
// the space rules.
// Points ordered by x, then y: every whole-grid walk and every cache uses this order so that
// results do not depend on container details.
struct PointLess {
    bool operator()(const Point& a, const Point& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

using DistanceMap = std::map<Point, int, PointLess>;

// One Dijkstra search from a start. The grid is stored flat (column-major, the point order), sized
// by the grid as it was when the search ran; a point outside it reads as not found.
struct DijkstraResult {
    Point start;
    int width = 0;
    int height = 0;
    std::vector<int> distance;      // INT_MAX where the search did not find the space
    std::vector<Point> predecessor; // (-1, -1) for the start and spaces not found
    int limit = 0;
    int pathType = 0;

    int Index(const Point& p) const
    {
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return -1;
        return p.x * height + p.y;
    }
    int GetDistance(const Point& p) const;
    Point GetPredecessor(const Point& p) const;
};

class GridSearchable {
public:
    GridSearchable() = default;
    virtual ~GridSearchable() = default;

    virtual Point GetSize() const { return Point(0, 0); }
    virtual bool IsValid(int, int) const { return false; }
    virtual bool IsBlocked(int, int, int) const { return false; }
    virtual bool IsWall(int, int, int, int) const { return false; }
    virtual bool CanEnter(int, int, int) const { return false; }
    virtual int GetEnterCost(int, int, int) const { return 0; }
    virtual int GetLeaveCost(int, int, int) const { return 0; }

    // Makes sure the cache holds the search of start for this limit and path type.
    const DijkstraResult& FillDijkstra(int pathType, int limit, const Point& start);
    // The search distance; INT_MAX when the search did not find `to`. Any cached search of `from`
    // answers, whatever its limit and path type; otherwise a search of limit 5 is made.
    int GetDistance(const Point& from, const Point& to, int pathType);
    DistanceMap GetDistanceMap(const Point& start, int limit, int pathType);
    PointList GetReachable(int range, int pathType, const Point& start);
    PointList FindPath(int pathType, const Point& from, const Point& to);
    // A path with at most one turn through spaces a projectile can enter.
    PointList StraightWalk(const Point& from, const Point& to);
    PointList GetSimpleReachable(int range, bool bounce, const Point& start);
    void ClearCache() { cache.clear(); }
    size_t GetCacheSize() const { return cache.size(); }
    bool IsCached(const Point& start) const { return cache.count(start) != 0; }

private:
    bool CanStep(const Point& p, int pathType, const Point& goal) const;

    std::map<Point, DijkstraResult, PointLess> cache;
};
