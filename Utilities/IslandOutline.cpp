#include "Utilities/IslandOutline.h"

#include <climits>
#include <cstdlib>

namespace {
// Eight neighbour steps clockwise from up, y growing downwards.
const int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Turns tried at each step, relative to the current direction: straight on first, then ever wider.
const int kTurns[8] = {0, 1, -1, 2, -2, 3, -3, -4};

bool IsBoundary(const PixelBuffer& image, int x, int y)
{
    if (!image.IsShadedPixel(x, y))
        return false;
    return !image.IsShadedPixel(x + 1, y) || !image.IsShadedPixel(x - 1, y) || !image.IsShadedPixel(x, y + 1) ||
           !image.IsShadedPixel(x, y - 1);
}
}  // namespace

namespace {
// What decides the walk's next step. The same state twice means the walk goes round in a circle
// that never brings it back to its start (a thin line walked back and forth, for one).
struct WalkState {
    Point current;
    Point previous;
    Point beforePrevious;
    int direction = 0;
    bool operator==(const WalkState& o) const
    {
        return current == o.current && previous == o.previous && beforePrevious == o.beforePrevious &&
               direction == o.direction;
    }
};
}  // namespace

std::vector<Point> TraceOutlinePoints(const PixelBuffer& image, long long* stepsTaken)
{
    if (stepsTaken)
        *stepsTaken = 0;
    std::vector<Point> outline;
    if (!image.pixels || image.width <= 0 || image.height <= 0)
        return outline;

    // The start: the leftmost boundary pixel of the bottom-most row that has one.
    Point start;
    bool found = false;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (IsBoundary(image, x, y)) {
                start = Point(x, y);
                found = true;
                break;
            }
    if (!found)
        return outline;

    Point current = start;
    Point previous = start;                 // A
    Point beforePrevious(INT_MAX, INT_MAX);  // B
    int direction = 2;
    int vertices = 0;
    int stepsSinceVertex = 3;
    bool closed = false;
    outline.reserve(kIslandOutlineMaxPoints);

    // Every boundary pixel is passed a bounded number of times on a walk that goes around once; a
    // walk that needs more than this never comes back to its start.
    const long long maxSteps = 8LL * image.width * image.height + 64;
    // Brent's cycle test: the state kept at each power of two of steps is compared with every later
    // one, so a walk that repeats itself ends within twice its period instead of at the step cap.
    WalkState kept{current, previous, beforePrevious, direction};
    long long keptPower = 1, sinceKept = 0;
    for (long long step = 0; step < maxSteps; ++step) {
        if (stepsTaken)
            *stepsTaken = step;
        if (vertices >= 3 && current.Manhattan(start) <= 2) {
            closed = true;
            break;
        }
        if (vertices >= kIslandOutlineMaxPoints - 1) {
            closed = true;  // the polygon is full: close it where the walk stands
            break;
        }
        const WalkState now{current, previous, beforePrevious, direction};
        if (step > 0 && now == kept)
            break;
        if (++sinceKept == keptPower) {
            kept = now;
            keptPower *= 2;
            sinceKept = 0;
        }
        int taken = -1;
        Point candidate;
        for (int turn : kTurns) {
            int d = ((direction + turn) % 8 + 8) % 8;
            candidate = Point(current.x + kStepX[d], current.y + kStepY[d]);
            if (IsBoundary(image, candidate.x, candidate.y) && candidate != previous && candidate != beforePrevious) {
                taken = d;
                break;
            }
        }
        if (taken < 0) {
            // Dead end: step back to where the walk came from and try again from there.
            std::swap(current, previous);
            continue;
        }
        beforePrevious = previous;
        previous = current;
        if ((stepsSinceVertex >= 1 && taken != direction) || vertices == 0) {
            bool inside = image.IsShadedPixel(candidate.x + 1, candidate.y) &&
                          image.IsShadedPixel(candidate.x, candidate.y + 1) &&
                          image.IsShadedPixel(candidate.x + 1, candidate.y + 1);
            int offset = inside ? 0 : 1;
            outline.push_back(Point(current.x + offset, current.y + offset));
            ++vertices;
            stepsSinceVertex = 0;
        } else {
            ++stepsSinceVertex;
        }
        current = candidate;
        direction = taken;
    }
    if (!closed || vertices < 3)
        return std::vector<Point>();
    outline.push_back(current);
    return outline;
}
