/*
 * Moves an offset between random targets while shake time remains, then brings it back to rest.
 * Shake asks for the rumble and hands the strength to Tremble, which sets the time and the
 * amplitude; Update, called once a frame, spends that time and moves the offset. The strength
 * doubles as the length of the shake in seconds.
 */
#include "engine/ui/Shaker.h"
#include "engine/ui/Tremble.h"

#include <cmath>

#include "engine/core/FrameTimer.h"
#include "engine/core/Settings.h"
#include "engine/script/Random.h"
#include "engine/ui/Gamepad.h"

namespace {

ShakeRumble s_lastRumble;

// The controller rumbles only in gamepad mode with the "rumble" setting on (the gamepad layer
// decides); the request is kept either way for the debug overlay.
void RequestRumble(const ShakeRumble& rumble)
{
    s_lastRumble = rumble;
    GamepadRumble(rumble.strength, static_cast<float>(rumble.lengthMs));
}

// Steps from 'before' to 'after' reached or passed the target.
bool Passed(float before, float after, float target)
{
    // The strict comparison on the starting side means an axis already on its target never counts
    // as passing it.
    return (before < target && after >= target) || (before > target && after <= target);
}

}  // namespace

ShakeRumble ComputeShakeRumble(float s, float r)
{
    ShakeRumble rumble;
    // A shake of 0.5 with r = -1 gives strength 1.0 and 0.5 x 1000 x 1.5 = 750 milliseconds.
    rumble.strength = r == -1.0f ? (s < 0.15f ? 0.8f : 1.0f) : r;
    float k = s < 0.15f ? 2.0f : (s < 1.0f ? 1.5f : 1.0f);
    rumble.lengthMs = static_cast<int>(s * 1000.0f * k);
    return rumble;
}

ShakeRumble GetLastShakeRumble() { return s_lastRumble; }

void ResetLastShakeRumble() { s_lastRumble = ShakeRumble(); }

void RumbleForShake(float strength, float rumbleStrength)
{
    RequestRumble(ComputeShakeRumble(strength, rumbleStrength));
}

void Shaker::Shake(float s, float r)
{
    // The rumble is asked for before Tremble runs, so disable_shake does not stop it.
    RumbleForShake(s, r);
    Tremble(*this, s);
}

void Tremble(Shaker& shaker, float s)
{
    if (GetSetting("disable_shake", 0) == 1) {
        shaker.timeLeft = 0.0f;
        return;
    }
    // A shorter shake leaves a longer one running untouched.
    if (s > shaker.timeLeft) {
        shaker.timeLeft = s;
        shaker.amplitude = s < 0.15f ? 2 : 3;
    }
}

std::pair<float, float> Shaker::Update()
{
    const float delta = g_fFrameDelta;
    if (std::roundf(offsetX) == std::roundf(targetX) && std::roundf(offsetY) == std::roundf(targetY)) {
        if (timeLeft > 0.0f) {
            int a = amplitude > 0 ? amplitude : 2;
            // With a = 2 and a non-negative random number the target is -2 or 0; with a = 3 it is
            // -3, -1 or 1.
            targetX = static_cast<float>((EngineRand() % a) * 2 - a);
            targetY = static_cast<float>((EngineRand() % a) * 2 - a);
            velocityX = targetX - offsetX;
            velocityY = targetY - offsetY;
            fromRest = std::roundf(offsetX) == 0.0f && std::roundf(offsetY) == 0.0f;
        } else if (std::roundf(targetX) != 0.0f || std::roundf(targetY) != 0.0f) {
            targetX = 0.0f;
            targetY = 0.0f;
            velocityX = targetX - offsetX;
            velocityY = targetY - offsetY;
            fromRest = true;
        } else {
            offsetX = targetX;
            offsetY = targetY;
            velocityX = 0.0f;
            velocityY = 0.0f;
        }
    }
    // Sixteen ticks make one second.
    timeLeft -= delta * 0.0625f;
    float beforeX = offsetX;
    float beforeY = offsetY;
    offsetX += velocityX * delta;
    offsetY += velocityY * delta;
    // Both axes are timed to arrive together, so one passing its target snaps both, and a long
    // frame cannot overshoot.
    if (Passed(beforeX, offsetX, targetX) || Passed(beforeY, offsetY, targetY)) {
        offsetX = targetX;
        offsetY = targetY;
    }
    return {offsetX, offsetY};
}

std::pair<float, float> Shaker::GetOffset() const
{
    if (timeLeft > 0.0f)
        return {offsetX, offsetY};
    return {0.0f, 0.0f};
}
