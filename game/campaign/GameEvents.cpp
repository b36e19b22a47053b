// STAND-IN: the frame counters only; the action context and its per-action counts are not
// built yet.
#include "game/campaign/GameEvents.h"

#include <cstdio>

// Adds count into the running frame's table; UpdateGameEvents copies that to the table readers
// see, so an event shows only after that call.
bool g_bBlockGameEvents = false;

namespace {
int s_current[GAME_EVENT_COUNT] = {};
int s_published[GAME_EVENT_COUNT] = {};
int s_values[GAME_EVENT_COUNT] = {};
}

void AddGameEvent(int id, int value)
{
    if (g_bBlockGameEvents)
        return;
    if (id < 0 || id >= GAME_EVENT_COUNT) {
        std::printf("Error: Tried to add invalid event id");
        return;
    }
    // Not double-buffered like the count: readable at once, the last add wins, and it outlives the
    // frame.
    s_values[id] = value;
    ++s_current[id];
}

void UpdateGameEvents()
{
    // Two adds of one id read as 2 after this call, then 0 after the next if none follow.
    for (int i = 0; i < GAME_EVENT_COUNT; ++i) {
        s_published[i] = s_current[i];
        s_current[i] = 0;
    }
}

int GetGameEventCount(int id)
{
    if (id < 0 || id >= GAME_EVENT_COUNT) {
        std::printf("Error: Tried to retrieve invalid event id");
        return 0;
    }
    return s_published[id];
}

int GetGameEventValue(int id)
{
    if (id < 0 || id >= GAME_EVENT_COUNT)
        return 0;
    return s_values[id];
}

void ResetGameEvents()
{
    for (int i = 0; i < GAME_EVENT_COUNT; ++i)
        s_current[i] = s_published[i] = s_values[i] = 0;
    // A block left set would keep dropping events after the reset.
    g_bBlockGameEvents = false;
}
