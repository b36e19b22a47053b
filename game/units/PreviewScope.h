#pragma once
// While a damage preview runs real unit rules on real or private units (tooltips, tip images), it
// must change nothing real: game events and named counters are blocked, sounds are muted, and the
// action context and the profile's trackers are saved and restored around it; units give no
// experience while one is open. Scopes nest.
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
    ActionContext context;
    std::map<std::string, int> trackers;
};
