#pragma once
// While a damage preview runs real unit rules on real or private units (tooltips, tip images, the
// enemy planner's probes), it must change nothing real: game events and named counters are
// blocked, sounds are muted, tutorials are held back, achievement counting and statistics are
// switched off (so that nothing unlocks, queues a popup, saves the profile or reaches the store),
// and the action context and the profile's trackers are saved and restored around it; units give
// no experience while one is open. Scopes nest.
// STAND-IN: the rules' sounds, rumble and achievement counts already need none of this (a preview's
// board has no listener, a probe silences the real board); the scope itself goes once the rules'
// game events, named counters, tutorials, statistics and experience reach their listeners through
// the board's feedback too, so that a preview passes only a null listener.
#include <map>
#include <string>

#include "game/campaign/GameEvents.h"

class PreviewScope {
public:
    PreviewScope();
    ~PreviewScope();
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;

    static bool IsActive();

private:
    bool blockedEvents;
    bool muted;
    bool tracking;
    bool stats;
    bool tutorials;
    ActionContext context;
    std::map<std::string, int> trackers;
};
