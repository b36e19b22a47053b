#pragma once
// Controller state: button states, the last pressed button, trigger states and stick directions.
#include <map>
#include <string>

// Button code to state (1 pressed, 2 released).
extern std::map<int, int> g_ControllerButtonStates;
extern int g_LastControllerButton;
// Trigger states, left then right: 1 pressed, 2 released.
extern int g_TriggerStates[2];

// Turns the left stick into direction presses (19 up, 20 down, 21 left, 22 right).
void UpdateGamepadStick(int axisX, int axisY);
// The pending direction press, cleared by the call; 0 for none.
int TakeStickDirection();
void ResetGamepadState();
// The translated name of a controller button.
std::string GetGamepadButtonName(int button);
