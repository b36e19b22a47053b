/*
 * Starts the weather on a rectangle of the board and places its drops. Set stores the area and the
 * kind of weather, which Spawn reads when it takes free drops from the fixed pool. Project turns a
 * board position into a screen position, or passes it through when there is no board.
 */
#include "game/board/BoardWeather.h"

#include "engine/script/Random.h"
#include "game/board/WeaponTarget.h"

namespace {
// A point in [a, a + w) in steps of 0.001.
float RandomCoordinate(int a, int w)
{
    int lo = a * 1000;
    int hi = (a + w) * 1000;
    // A width of 0 returns a itself, as the remainder would otherwise divide by zero.
    int r = lo == hi ? lo : lo + EngineRand() % (hi - lo);
    return static_cast<float>(r) / 1000.0f;
}
}  // namespace

void BoardWeather::Set(int newAmount, int newType, int x, int y, int w, int h, float newDuration)
{
    if (newType == -1)
        return;
    amount = newAmount;
    snow = newType == RAIN_SNOW;
    areaX = x;
    areaY = y;
    areaW = w;
    areaH = h;
    type = newType;
    duration = newDuration;
    elapsed = 0.0f;
    stopping = false;
}

void BoardWeather::Spawn(int n)
{
    int spawned = 0;
    for (WeatherDrop& d : drops) {
        if (spawned >= n)
            break;
        if (!d.IsFree())
            continue;
        d.x = RandomCoordinate(areaX, areaW);
        d.y = RandomCoordinate(areaY, areaH);
        d.height = -100.0f;
        d.colourIndex = EngineRand() % 3;
        d.alpha = 0.0f;
        d.splash = 0.15f;
        d.drift = 0.0f;
        if (snow) {
            d.drift = (EngineRand() & 1) ? 1.0f : -1.0f;
            // Snow starts at -60 instead of -100, so it has less height to fall.
            d.height += 40.0f;
        }
        d.driftTimer = 1.0f;
        ++spawned;
    }
}

void BoardWeather::Project(float x, float y, float& px, float& py) const
{
    if (!board) {
        px = x;
        py = y;
        return;
    }
    board->ToScreenF(x, y, px, py);
}
