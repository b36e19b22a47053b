/*
 * Searches the board grid for distances, reachable spaces and paths, asking CanEnter, IsWall,
 * IsBlocked and the cost functions what a step allows. FillDijkstra searches outwards from one
 * start and keeps a single result per start in cache, which GetDistance, GetDistanceMap and
 * GetReachable read. A cache hit does not look at walls or costs again, so the cache must be
 * emptied when these change. FindPath runs its own search towards a goal, without the cache, while
 * StraightWalk and GetSimpleReachable only step along the four directions.
 */
#include "game/board/GridSearchable.h"

#include <cstdio>
#include <cstdlib>
#include <queue>
#include <set>
#include <tuple>

#include "engine/core/Screen.h"
#include "platform/os/Log.h"


int DijkstraResult::GetDistance(const Point& p) const
{
    int i = Index(p);
    // A start outside the grid has no cell of its own, yet is still 0 from itself; INT_MAX means
    // not reached.
    if (i < 0)
        return p == start ? 0 : INT_MAX;
    return distance[static_cast<size_t>(i)];
}

Point DijkstraResult::GetPredecessor(const Point& p) const
{
    int i = Index(p);
    return i < 0 ? Point(-1, -1) : predecessor[static_cast<size_t>(i)];
}

// The returned reference points into the cache, so a later call for the same start with another
// limit or path type overwrites the result behind it.
const DijkstraResult& GridSearchable::FillDijkstra(int pathType, int limit, const Point& start)
{
    auto found = cache.find(start);
    if (found != cache.end() && found->second.limit == limit && found->second.pathType == pathType)
        return found->second;

    DijkstraResult result;
    Point size = GetSize();
    result.start = start;
    result.width = size.x > 0 ? size.x : 0;
    result.height = size.y > 0 ? size.y : 0;
    result.limit = limit;
    result.pathType = pathType;
    size_t cells = static_cast<size_t>(result.width) * static_cast<size_t>(result.height);
    result.distance.assign(cells, INT_MAX);
    result.predecessor.assign(cells, Point(-1, -1));
    int startIndex = result.Index(start);
    if (startIndex >= 0)
        result.distance[static_cast<size_t>(startIndex)] = 0;

    // Ordered by (distance, x, y) so that equal distances expand in point order.
    std::set<std::tuple<int, int, int>> open;
    // The start is queued even when it lies outside the grid, so its neighbours inside can still
    // be reached.
    open.insert(std::make_tuple(0, start.x, start.y));
    while (!open.empty()) {
        auto first = *open.begin();
        open.erase(open.begin());
        int distC = std::get<0>(first);
        Point c(std::get<1>(first), std::get<2>(first));
        // The set is sorted, so whatever is left is at least this far. Spaces at the limit keep
        // their distance but are not expanded.
        if (distC >= limit)
            break;
        for (int d = 0; d < 4; ++d) {
            Point n = c + DIR_VECTORS[d];
            int ni = result.Index(n);
            if (ni < 0)
                continue;
            if (IsWall(c.x, c.y, d, pathType) || !CanEnter(n.x, n.y, pathType))
                continue;
            // Leaving the start always costs one step, whatever is entered.
            int cost = c == start ? 1 : GetLeaveCost(c.x, c.y, pathType) + GetEnterCost(n.x, n.y, pathType);
            int& distN = result.distance[static_cast<size_t>(ni)];
            // Adding in 64 bits keeps a large distance and cost from overflowing; only a sum below
            // distN is stored, so it fits an int again.
            long long candidate = static_cast<long long>(distC) + cost;
            if (candidate < distN) {
                // The queued entry carries the old distance in its key, so it is removed before
                // that distance changes; INT_MAX means that none was queued.
                if (distN != INT_MAX)
                    open.erase(std::make_tuple(distN, n.x, n.y));
                distN = static_cast<int>(candidate);
                result.predecessor[static_cast<size_t>(ni)] = c;
                open.insert(std::make_tuple(distN, n.x, n.y));
            }
        }
    }
    DijkstraResult& stored = cache[start];
    stored = std::move(result);
    return stored;
}

int GridSearchable::GetDistance(const Point& from, const Point& to, int pathType)
{
    auto found = cache.find(from);
    if (found != cache.end())
        return found->second.GetDistance(to);
    Log("Dijkstra cache didn't hit, adding\n");
    // With limit 5, a target that can only be reached through spaces at distance 5 or more comes
    // back as INT_MAX.
    return FillDijkstra(pathType, 5, from).GetDistance(to);
}

DistanceMap GridSearchable::GetDistanceMap(const Point& start, int limit, int pathType)
{
    const DijkstraResult& result = FillDijkstra(pathType, limit, start);
    DistanceMap map;
    for (int x = 0; x < result.width; ++x)
        for (int y = 0; y < result.height; ++y)
            map[Point(x, y)] = result.distance[static_cast<size_t>(x * result.height + y)];
    if (result.Index(start) < 0)
        map[start] = 0;
    return map;
}

PointList GridSearchable::GetReachable(int range, int pathType, const Point& start)
{
    PointList list;
    if (!IsValid(start.x, start.y))
        return list;
    const DijkstraResult& result = FillDijkstra(pathType, range, start);
    for (int x = 0; x < result.width; ++x) {
        for (int y = 0; y < result.height; ++y) {
            int dist = result.distance[static_cast<size_t>(x * result.height + y)];
            // The range is tested again because the search may store more than its limit: with
            // range 3, a step of cost 2 from distance 2 gives 4. IsBlocked then drops spaces that
            // can be passed but not stopped on.
            if (dist <= range && !IsBlocked(x, y, pathType))
                list.push_back(Point(x, y));
        }
    }
    return list;
}

// An A* search. The path holds both ends; it is empty when they are equal, one is invalid or no
// route is found.
PointList GridSearchable::FindPath(int pathType, const Point& from, const Point& to)
{
    PointList path;
    if (from == to || !IsValid(from.x, from.y) || !IsValid(to.x, to.y))
        return path;

    std::map<Point, int, PointLess> cost;
    std::map<Point, Point, PointLess> predecessor;
    std::set<Point, PointLess> closed;
    // Lowest priority first; ties go to the smaller x, then the smaller y.
    using Entry = std::tuple<float, int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    cost[from] = 0;
    heap.push(std::make_tuple(0.0f, from.x, from.y));
    bool reached = false;
    while (!heap.empty()) {
        Entry top = heap.top();
        heap.pop();
        Point c(std::get<1>(top), std::get<2>(top));
        // The goal counts only once it leaves the heap, as until then a cheaper way into it may
        // still turn up.
        if (c == to) {
            reached = true;
            break;
        }
        // A stale entry of a space already expanded would relax nothing new.
        if (!closed.insert(c).second)
            continue;
        int costC = cost[c];
        for (int d = 0; d < 4; ++d) {
            // There is no bounds test here, so CanEnter has to refuse points outside the grid.
            Point n = c + DIR_VECTORS[d];
            if (IsWall(c.x, c.y, d, pathType))
                continue;
            // The goal may be entered even when it is blocked.
            if (!CanEnter(n.x, n.y, pathType) && n != to)
                continue;
            if (closed.count(n))
                continue;
            int step = c == from ? 1 : GetEnterCost(n.x, n.y, pathType) + GetLeaveCost(c.x, c.y, pathType);
            auto known = cost.find(n);
            if (known == cost.end() || costC + step < known->second) {
                predecessor[n] = c;
                cost[n] = costC + step;
                // Among equal totals the factor 1.01 prefers the entry nearer the goal: 2 steps
                // done with 2 left gives 4.02, 1 done with 3 left gives 4.03.
                float priority = static_cast<float>(costC + step) +
                                 1.01f * static_cast<float>(std::abs(to.x - n.x) + std::abs(to.y - n.y));
                heap.push(std::make_tuple(priority, n.x, n.y));
            }
        }
    }
    if (!reached)
        return path;
    // Following predecessors can take at most one step per expanded space; the bound guards
    // against a broken chain rather than an expected case.
    Point p = to;
    size_t guard = cost.size() + 1;
    while (p != from && p.x >= 0 && p.y >= 0 && guard-- > 0) {
        path.push_back(p);
        auto prev = predecessor.find(p);
        if (prev == predecessor.end())
            break;
        p = prev->second;
    }
    path.push_back(from);
    return PointList(path.rbegin(), path.rend());
}

bool GridSearchable::CanStep(const Point& p, int pathType, const Point& goal) const
{
    return p == goal || CanEnter(p.x, p.y, pathType);
}

// Looks for a path with at most one turn, both ends included. From (0, 0) to (2, 3), a first leg
// along x stops at (2, 0), since (3, 0) would be farther away, and the second leg runs to (2, 3).
// If that way is blocked, the loop tries another first direction.
PointList GridSearchable::StraightWalk(const Point& from, const Point& to)
{
    if (from == to || !IsValid(to.x, to.y))
        return PointList();
    for (int d = 0; d < 4; ++d) {
        PointList path{from};
        Point p = from;
        auto walk = [&](int dir) {
            while (true) {
                Point next = p + DIR_VECTORS[dir];
                if (next.Manhattan(to) >= p.Manhattan(to) || !CanStep(next, PATH_PROJECTILE, to))
                    break;
                p = next;
                path.push_back(p);
            }
        };
        if ((p + DIR_VECTORS[d]).Manhattan(to) < p.Manhattan(to)) {
            walk(d);
            int d2 = GetDirection(to - p);
            if (d2 != DIR_NONE)
                walk(d2);
            if (p == to)
                return path;
        }
    }
    return PointList();
}

PointList GridSearchable::GetSimpleReachable(int range, bool bounce, const Point& start)
{
    PointList list;
    auto contains = [&list](const Point& p) {
        for (const Point& q : list)
            if (q == p)
                return true;
        return false;
    };
    for (int d = 0; d < 4; ++d) {
        int steps = 0;
        Point p = start;
        bool blocked = false;
        while (true) {
            Point next = p + DIR_VECTORS[d];
            if (!CanEnter(next.x, next.y, PATH_PROJECTILE)) {
                blocked = true;
                break;
            }
            p = next;
            // With range 2, the third move breaks off here before it is listed, because steps is
            // already 2.
            if (!IsValid(p.x, p.y) || steps >= range)
                break;
            if (!contains(p))
                list.push_back(p);
            ++steps;
            if (!bounce)
                continue;
            const int sides[2][2] = {{1, 3}, {2, 0}};
            const int* side = (d == 1 || d == 3) ? sides[1] : sides[0];
            for (int s = 0; s < 2; ++s) {
                int d2 = side[s];
                Point q = p;
                int count = steps;
                while (true) {
                    Point n = q + DIR_VECTORS[d2];
                    if (CanEnter(n.x, n.y, PATH_PROJECTILE) || !IsValid(n.x, n.y) || count >= range)
                        break;
                    q = n;
                    if (!contains(q))
                        list.push_back(q);
                    ++count;
                }
                Point after = q + DIR_VECTORS[d2];
                if (IsValid(after.x, after.y))
                    list.push_back(after);
            }
        }
        if (blocked) {
            Point stop = p + DIR_VECTORS[d];
            // The space that stopped the line is listed too if it is within range: with range 2,
            // one at distance 2 finds steps at 1 and counts, one at distance 3 finds steps at 2
            // and does not.
            if (IsValid(stop.x, stop.y) && !contains(stop) && steps < range)
                list.push_back(stop);
        }
    }
    return list;
}
