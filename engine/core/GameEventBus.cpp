/*
 * Keeps two tables of event counts: raises add to the current one, and UpdateGameEvents copies it
 * over the published one that GetGameEventCount reads. Named counters sit beside them and take no
 * part in that frame step.
 */
#include "engine/core/GameEventBus.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include "platform/os/Log.h"

bool g_bBlockGameEvents = false;

namespace {

struct GameEventBusState {
    int current[GAME_EVENT_COUNT] = {};
    int published[GAME_EVENT_COUNT] = {};
    std::map<std::string, int> named;
};

GameEventBusState& State()
{
    // Built on the first call, so a raise during another file's static initialisation still finds
    // a constructed state.
    static GameEventBusState state;
    return state;
}

GameEventObserver s_observer = nullptr;

bool IsValidId(int id) { return id >= 0 && id < GAME_EVENT_COUNT; }

}  // namespace

void SetGameEventObserver(GameEventObserver observer) { s_observer = observer; }

void ResetGameEventBus()
{
    State() = GameEventBusState();
    g_bBlockGameEvents = false;
}

void AddGameEvent(int id, int value)
{
    if (g_bBlockGameEvents)
        return;
    if (!IsValidId(id)) {
        Log("Error: Tried to add invalid event id\n");
        return;
    }
    // The observer runs before the count goes up.
    if (s_observer)
        s_observer(id, value);
    ++State().current[id];
}

void UpdateGameEvents()
{
    GameEventBusState& s = State();
    std::copy(std::begin(s.current), std::end(s.current), std::begin(s.published));
    // Without this clear, counts would add up across frames. Three raises of id 7 read as 3 after
    // one update and as 0 after the next, if none came between.
    std::fill(std::begin(s.current), std::end(s.current), 0);
}

int GetGameEventCount(int id)
{
    if (!IsValidId(id)) {
        Log("Error: Tried to retrieve invalid event id\n");
        return 0;
    }
    return State().published[id];
}

void AddNamedEvent(int value, const std::string& name)
{
    if (g_bBlockGameEvents)
        return;
    State().named[name] += value;
}

int GetNamedEventCount(const std::string& name)
{
    // A lookup with find leaves no zero entry behind for a name that was never raised.
    const auto& named = State().named;
    auto it = named.find(name);
    return it == named.end() ? 0 : it->second;
}

void ClearNamedEvents() { State().named.clear(); }
