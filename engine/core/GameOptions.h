#pragma once
// Typed accessors over the settings store, the input mode (0 mouse, 1 touch, 2 gamepad) and the
// run's active mutations (the enemy leader types switched on for a run).
#include <string>
#include <vector>

enum { INPUT_MOUSE = 0, INPUT_TOUCH = 1, INPUT_GAMEPAD = 2 };

// Difficulty and the new-content switches of a run.
int GetDifficulty();
void SetDifficulty(int value);
std::string GetDifficultyTextKey(int value);
std::string GetCurrentDifficultyTextKey();
bool IsNewEnemies();
bool IsNewMissions();
bool IsNewEquipment();

// Play speed and stick sensitivity.
float GetSpeedFactor();
float GetJoystickFactor();

// Display choices.
bool IsVsyncOn();
bool IsColorblind();
bool IsLargeFont();
bool UseTextureType();
bool IsStretched();
bool IsNarrowLayout();
int GetBoardScale();
int GetDefaultScale();

// Input mode. Each setter raises game event 71 when the mode changes (unless game events are
// blocked).
int GetInputMode();
void SetMouseInputMode();
void SetTouchInputMode();
void SetGamepadInputMode();
bool IsTouch();
bool IsGamepad();
// Back to mouse mode without an event (tests).
void ResetInputMode();

// Controller glyphs and d-pad mode.
std::string GetGamepadImageSet(bool label);
void CycleGamepadImageSetting();
bool IsSwitchGamepad();
std::string GetDpadSelectModeText();

// Mutations.
bool IsMutation(int id);
std::vector<int> GetMutations();
std::string GetLeaderName(int id);
std::string PrintMutations();
// Switches on a random leader type that is not active yet; its id, or -1 when all are active.
int AddRandomMutation();
// Removes a random element of the list and returns it; -1 for an empty list.
int TakeRandomInt(std::vector<int>& list);

std::string GetLastProfileName();
