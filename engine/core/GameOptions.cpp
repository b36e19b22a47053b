// STAND-IN: only the input mode and the few option getters start-up reads; difficulty, speed,
// scales, gamepad glyph sets and mutations are not built yet.
#include "engine/core/GameOptions.h"

#include <climits>

#include "engine/core/Settings.h"
#include "game/campaign/GameEvents.h"

namespace {
int s_inputMode = INPUT_MOUSE;

void SetInputMode(int mode)
{
    if (s_inputMode == mode)
        return;
    s_inputMode = mode;
    if (!g_bBlockGameEvents)
        AddGameEvent(71, INT_MAX);
}
}

int GetInputMode() { return s_inputMode; }
void SetMouseInputMode() { SetInputMode(INPUT_MOUSE); }
void SetTouchInputMode() { SetInputMode(INPUT_TOUCH); }
void SetGamepadInputMode() { SetInputMode(INPUT_GAMEPAD); }
bool IsTouch() { return s_inputMode == INPUT_TOUCH; }
bool IsGamepad() { return s_inputMode == INPUT_GAMEPAD; }
void ResetInputMode() { s_inputMode = INPUT_MOUSE; }

bool IsVsyncOn() { return GetSetting("no_limit", 0) == 0; }
bool IsLargeFont() { return GetSetting("large_font", 0) == 1; }
bool IsStretched() { return GetSetting("stretched", 0) == 1; }
