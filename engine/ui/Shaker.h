#pragma once
// A short shake for anything drawn at an offset (the board, units, campaign regions derive from
// it): the offset jumps between small random targets while the shake lasts and then glides back
// to rest, with a matching controller rumble. Offsets in pixels; the shake time in seconds; the
// movement between targets in frame-delta ticks (one tick to reach each target).
#include <utility>

// A controller rumble request: strength 0..1, length in milliseconds.
struct ShakeRumble {
    float strength = 0.0f;
    int lengthMs = 0;
};

// The rumble of a shake of strength s: r itself, or for r = -1 0.8 below 0.15 and 1.0 above;
// s x 1000 x (2 below 0.15, 1.5 below 1, else 1) milliseconds.
ShakeRumble ComputeShakeRumble(float strength, float rumbleStrength);
// The last rumble a shake asked for (tests, the debug overlay).
ShakeRumble GetLastShakeRumble();
void ResetLastShakeRumble();

class Shaker {
public:
    void Shake(float strength, float rumbleStrength);
    // The script method "StartShake".
    void StartShake(float strength) { Shake(strength, -1.0f); }
    // Advances the shake by one frame and returns the offset.
    std::pair<float, float> Update();
    // The offset while the shake lasts, else (0, 0).
    std::pair<float, float> GetOffset() const;

    float targetX = 0.0f;
    float targetY = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float timeLeft = 0.0f;
    bool fromRest = false;
    int amplitude = 0;
};
