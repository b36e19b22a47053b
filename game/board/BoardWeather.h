#pragma once
// The rain or snow that falls on an area of the board.
// STAND-IN: only the state that the map table saves and restores (amount, type, area, duration,
// the stopping flag) and Set; the drop pool, the spawning, the fall and the drawing are missing.
class WeaponTarget;

enum { RAIN_NORMAL = 0, RAIN_ACID = 1, RAIN_SNOW = 2 };

class BoardWeather {
public:
    // Type -1 changes nothing (a saved board whose weather had run out).
    void Set(int newAmount, int newType, int x, int y, int w, int h, float newDuration)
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

    bool snow = false;
    WeaponTarget* board = nullptr;
    int amount = 0;
    int type = 0;
    float elapsed = 0.0f;
    float duration = -1.0f;
    int areaX = 0;
    int areaY = 0;
    int areaW = 8;
    int areaH = 8;
    bool stopping = false;
};
