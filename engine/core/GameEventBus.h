#pragma once
// The game-event bus: how the parts of the program tell each other, without knowing each other,
// that something happened. Any part raises an id with a value; once per frame the counts are
// published and every reader sees the counts of the previous frame. Beside the frame counters there
// are named counters that live until cleared, and a block flag that silences all raising (the
// weapon preview sets it while it simulates). The ids belong to the game (game/campaign/
// GameEvents.h); the engine names only the few it raises or reads itself.

#include <string>

constexpr int GAME_EVENT_COUNT = 80;

// The value of an event raised without one.
constexpr int GAME_EVENT_NO_VALUE = 2147483647;

// The ids the engine itself raises or reads; the game's table keeps the same numbers.
enum EngineEventId {
    ENGINE_EVENT_SCRIPTS_RELOADED = 0,
    // The HUD boxes flash red or green on these.
    ENGINE_EVENT_BUILDING_DAMAGED = 7,
    ENGINE_EVENT_BUILDING_RESISTED = 9,
    ENGINE_EVENT_SCREEN_CHANGED = 10,
    ENGINE_EVENT_DISPLAY_CHANGED = 35,
    ENGINE_EVENT_GAMEPAD_MODE = 71,
};

// While set, nothing is raised and no named counter changes.
extern bool g_bBlockGameEvents;

// Told of every counted raise (after the block flag and the id were checked): the game's action
// context collects the raises of the action in progress through it. One observer; null for none.
using GameEventObserver = void (*)(int id, int value);
void SetGameEventObserver(GameEventObserver observer);

// Counts the id for this frame, with its value (a unit id where the event names one, else
// GAME_EVENT_NO_VALUE). An id outside the table is logged and not counted.
void AddGameEvent(int id, int value = GAME_EVENT_NO_VALUE);
// Once per frame, before the game update: this frame's counts become the readable ones.
void UpdateGameEvents();
// The count of the id in the previous frame; an id outside the table is logged and reads 0.
int GetGameEventCount(int id);
inline bool GameEventFired(int id) { return GetGameEventCount(id) > 0; }

// Named counters ("power_damage", "kill_" + unit type ...): they last until cleared.
void AddNamedEvent(int value, const std::string& name);
int GetNamedEventCount(const std::string& name);
void ClearNamedEvents();

// The bus as at a fresh start: counters, named counters and the block flag (the observer stays).
void ResetGameEventBus();
