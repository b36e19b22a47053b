#include "game/board/BoardWeather.h"

#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "engine/core/FrameTimer.h"
#include "engine/script/Random.h"
#include "game/board/WeaponTarget.h"

namespace {
const GL_Color kSnow[3] = {GL_Color(255, 255, 255, 1), GL_Color(223, 231, 242, 1), GL_Color(190, 202, 225, 1)};
const GL_Color kRain[3] = {COLOR_BLUE_LIGHT, COLOR_LIT_FRAME, COLOR_LIGHT_GRAY};
const GL_Color kAcid[3] = {GL_Color(50, 255, 50, 1), GL_Color(197, 239, 217, 1), GL_Color(77, 187, 92, 1)};

GL_Color WithAlpha(GL_Color c, float a)
{
    c.a = a;
    return c;
}

// A point in [a, a + w) in steps of 0.001.
float RandomCoordinate(int a, int w)
{
    int lo = a * 1000;
    int hi = (a + w) * 1000;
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
            d.height += 40.0f;
        }
        d.driftTimer = 1.0f;
        ++spawned;
    }
}

void BoardWeather::Render()
{
    if (amount == 0)
        return;
    const float t = g_fFrameDelta;
    if (duration > 0.0f) {
        elapsed += t * 0.0625f;
        if (elapsed > duration)
            stopping = true;
    }
    spawnTracker.duration = 0.015f;
    spawnTracker.Update();
    if (!spawnTracker.running && !stopping) {
        Spawn(2 * amount);
        spawnTracker.Start(0.0f);
    }
    const float speed = snow ? 2.0f : 17.0f;
    const float maxAlpha = snow ? 0.95f : 0.45f;
    const float fade = snow ? 0.05f : 0.1f;
    const GL_Color* rainColours = type == RAIN_NORMAL ? kRain : kAcid;

    for (WeatherDrop& d : drops) {
        if (d.height < 0.0f) {
            if (d.alpha < maxAlpha)
                d.alpha = std::min(d.alpha + t * fade, maxAlpha);
            d.height += speed * t;
            if (d.drift != 0.0f) {
                d.driftTimer -= t * 0.0625f;
                if (d.driftTimer < 0.0f) {
                    d.driftTimer = 0.5f;
                    d.driftSpeed = d.drift > 0.0f ? -1.0f : 1.0f;
                }
                if (d.driftSpeed != 0.0f) {
                    d.drift += d.driftSpeed * t * 0.1f;
                    if (d.drift == 0.0f)
                        d.drift = d.driftSpeed * t;
                    if (std::fabs(d.drift) > 1.0f) {
                        d.drift = d.drift > 0.0f ? 1.0f : -1.0f;
                        d.driftSpeed = 0.0f;
                    }
                }
            }
            d.x += d.drift * t * 0.02f;
            d.y -= d.drift * t * 0.02f;
            if (d.x < 0.0f || d.x > 8.0f || d.y > 8.0f) {
                d.height = 0.0f;
                d.splash = 0.0f;
            }
            float px = 0.0f, py = 0.0f;
            Project(d.x, d.y, px, py);
            py += d.height;
            int c = d.colourIndex % 3;
            if (snow)
                DrawRect(px, py, 1.75f, 1.75f, WithAlpha(kSnow[c], d.alpha));
            else
                DrawRect(px, py - 9.0f, 1.0f, 9.0f, WithAlpha(rainColours[c], d.alpha));
        } else if (d.splash > 0.0f) {
            d.splash -= t * 0.0625f;
            float px = 0.0f, py = 0.0f;
            Project(d.x, d.y, px, py);
            if (snow) {
                DrawRect(px, py, 2.0f, 2.0f, GL_Color(255, 255, 255, d.splash / 0.15f * d.alpha));
            } else {
                int k = static_cast<int>(d.splash / 0.2f * 9.0f);
                GL_Color c = WithAlpha(kRain[d.colourIndex % 3], d.alpha);
                DrawLine(px, py, px, py - static_cast<float>(k), 2.0f, c);
                DrawLine(px + 2.0f, py, px + 3.0f, py - 1.0f, 1.0f, c);
                DrawLine(px - 1.0f, py, px - 2.0f, py - 1.0f, 1.0f, c);
            }
        }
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
