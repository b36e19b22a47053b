#pragma once
// Per-frame game event counters (80 ids). Readers see the previous frame's counts.

constexpr int GAME_EVENT_COUNT = 80;

// While set, AddGameEvent does nothing.
extern bool g_bBlockGameEvents;

void AddGameEvent(int id, int value);
// This frame's counts become readable and counting starts afresh.
void UpdateGameEvents();
// The count of the id in the previous frame; 0 (with an error line) for an id outside the table.
int GetGameEventCount(int id);
inline bool GameEventFired(int id) { return GetGameEventCount(id) > 0; }
int GetGameEventValue(int id);
void ResetGameEvents();
