#pragma once
// Rain, acid rain or snow falling on a rectangle of the board: a fixed pool of drops that fall
// from above the tiles, splash on the board plane and are reused. Drops live in board coordinates
// and are projected through the board, so they follow its scale, shake and slide.
#include "engine/ui/AnimTracker.h"

class WeaponTarget;

enum { RAIN_NORMAL = 0, RAIN_ACID = 1, RAIN_SNOW = 2 };

struct WeatherDrop {
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;  // negative while falling, 0 or more once landed
    float alpha = 0.0f;
    int colourIndex = 0;
    float splash = 0.0f;  // splash time left in seconds
    float drift = 0.0f;   // snow only
    float driftSpeed = 0.0f;
    float driftTimer = 0.0f;

    bool IsFree() const { return height >= 0.0f && splash <= 0.0f; }
};

class BoardWeather {
public:
    static constexpr int kDropCount = 500;

    explicit BoardWeather(WeaponTarget* owner = nullptr) : board(owner) {}

    // Type -1 changes nothing; drops already in the air keep falling with their old values.
    void Set(int amount, int type, int x, int y, int w, int h, float duration);
    // Advances and draws every drop; nothing at all while amount is 0. Drawn with the battle's
    // look (game/view/BoardWeatherDraw.cpp): the drops move only as they are drawn.
    void Render();
    // Makes up to n free drops fall.
    void Spawn(int n);

    bool snow = false;
    WeatherDrop drops[kDropCount];
    AnimTracker spawnTracker{0.1f, false, false};
    WeaponTarget* board = nullptr;
    int amount = 0;
    int type = RAIN_NORMAL;
    float elapsed = 0.0f;
    float duration = -1.0f;
    int areaX = 0;
    int areaY = 0;
    int areaW = 8;
    int areaH = 8;
    bool stopping = false;

private:
    void Project(float x, float y, float& px, float& py) const;
};
