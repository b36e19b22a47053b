// How the weather looks: the drops drawn where they fall and splash. The spawning, the area and
// the duration (what the board sets, saves and reads) are the rules' own, in
// game/board/BoardWeather.cpp; the drops advance as they are drawn, once a frame.
#include <algorithm>
#include <cmath>

#include "Utilities/CSurface.h"
#include "engine/core/FrameTimer.h"
#include "game/board/BoardWeather.h"

namespace {
// Advances and draws the weather in one pass, so the drops move only when Render is called. Render
// first ages the weather, then spawns a batch whenever the spawn tracker has stopped, and last
// walks the drops. A drop with negative height is still falling; once height reaches zero the next
// frame takes the splash branch, which runs until splash is used up.
const GL_Color kWeatherSnow[3] = {GL_Color(255, 255, 255, 1), GL_Color(223, 231, 242, 1), GL_Color(190, 202, 225, 1)};
const GL_Color kWeatherRain[3] = {COLOR_BLUE_LIGHT, COLOR_LIT_FRAME, COLOR_LIGHT_GRAY};
const GL_Color kWeatherAcid[3] = {GL_Color(50, 255, 50, 1), GL_Color(197, 239, 217, 1), GL_Color(77, 187, 92, 1)};

GL_Color WeatherWithAlpha(GL_Color c, float a)
{
    c.a = a;
    return c;
}
}  // namespace

void BoardWeather::Render()
{
    // With no amount set, nothing below runs: time stands still and existing drops are neither
    // moved nor drawn.
    if (amount == 0)
        return;
    const float t = g_fFrameDelta;
    if (duration > 0.0f) {
        elapsed += t * 0.0625f;
        // Stopping only blocks new batches; drops already in the air still fall and splash.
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
    const GL_Color* rainColours = type == RAIN_NORMAL ? kWeatherRain : kWeatherAcid;

    for (WeatherDrop& d : drops) {
        if (d.height < 0.0f) {
            if (d.alpha < maxAlpha)
                d.alpha = std::min(d.alpha + t * fade, maxAlpha);
            d.height += speed * t;
            if (d.drift != 0.0f) {
                d.driftTimer -= t * 0.0625f;
                // The push goes against the sign of the current drift, so the drop sways to and
                // fro instead of sliding one way.
                if (d.driftTimer < 0.0f) {
                    d.driftTimer = 0.5f;
                    d.driftSpeed = d.drift > 0.0f ? -1.0f : 1.0f;
                }
                if (d.driftSpeed != 0.0f) {
                    d.drift += d.driftSpeed * t * 0.1f;
                    // An exact zero would fail the drift test above on the next frame and end the
                    // swaying for good, so it is nudged past.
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
            // Zero height together with zero splash retires the drop without a splash: from the
            // next frame neither branch takes it.
            if (d.x < 0.0f || d.x > 8.0f || d.y > 8.0f) {
                d.height = 0.0f;
                d.splash = 0.0f;
            }
            float px = 0.0f, py = 0.0f;
            Project(d.x, d.y, px, py);
            py += d.height;
            int c = d.colourIndex % 3;
            if (snow)
                DrawRect(px, py, 1.75f, 1.75f, WeatherWithAlpha(kWeatherSnow[c], d.alpha));
            else
                DrawRect(px, py - 9.0f, 1.0f, 9.0f, WeatherWithAlpha(rainColours[c], d.alpha));
        } else if (d.splash > 0.0f) {
            d.splash -= t * 0.0625f;
            float px = 0.0f, py = 0.0f;
            Project(d.x, d.y, px, py);
            if (snow) {
                DrawRect(px, py, 2.0f, 2.0f, GL_Color(255, 255, 255, d.splash / 0.15f * d.alpha));
            } else {
                // The upright streak shrinks as the splash runs out: 0.1 left gives 0.1 / 0.2 * 9
                // = 4.5, cut to 4 pixels.
                int k = static_cast<int>(d.splash / 0.2f * 9.0f);
                GL_Color c = WeatherWithAlpha(kWeatherRain[d.colourIndex % 3], d.alpha);
                DrawLine(px, py, px, py - static_cast<float>(k), 2.0f, c);
                DrawLine(px + 2.0f, py, px + 3.0f, py - 1.0f, 1.0f, c);
                DrawLine(px - 1.0f, py, px - 2.0f, py - 1.0f, 1.0f, c);
            }
        }
    }
}
