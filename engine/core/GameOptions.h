#pragma once
// Option getters over the settings, and the input mode (0 mouse, 1 touch, 2 gamepad).

enum { INPUT_MOUSE = 0, INPUT_TOUCH = 1, INPUT_GAMEPAD = 2 };

int GetInputMode();
// Each setter raises game event 71 when the mode changes (unless game events are blocked).
void SetMouseInputMode();
void SetTouchInputMode();
void SetGamepadInputMode();
bool IsTouch();
bool IsGamepad();
// Back to mouse mode without an event (tests).
void ResetInputMode();

bool IsVsyncOn();
bool IsLargeFont();
bool IsStretched();
