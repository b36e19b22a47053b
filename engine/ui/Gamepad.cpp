// STAND-IN: button and trigger states are kept; the stick gives no direction presses yet, and a
// button is named by its number instead of its glyph letter.
#include "engine/ui/Gamepad.h"

#include "engine/ui/Localization.h"

std::map<int, int> g_ControllerButtonStates;
int g_LastControllerButton = -1;
int g_TriggerStates[2] = {2, 2};

namespace {
int s_pendingDirection = 0;
}

void UpdateGamepadStick(int, int) {}

int TakeStickDirection()
{
    int d = s_pendingDirection;
    s_pendingDirection = 0;
    return d;
}

void ResetGamepadState()
{
    g_ControllerButtonStates.clear();
    g_LastControllerButton = -1;
    g_TriggerStates[0] = g_TriggerStates[1] = 2;
    s_pendingDirection = 0;
}

std::string GetGamepadButtonName(int button) { return GetText("Button_Gamepad_Name", std::to_string(button)); }
