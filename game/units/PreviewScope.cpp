#include "game/units/PreviewScope.h"

#include "Utilities/SoundControl.h"
#include "game/profile/Profile.h"

namespace {
int g_depth = 0;
}

PreviewScope::PreviewScope()
    : blockedEvents(g_bBlockGameEvents), muted(SoundMuted), context(GetActionContext()),
      trackers(GetProfile("")->achievement_tracker.counters)
{
    ++g_depth;
    g_bBlockGameEvents = true;
    SoundMuted = true;
}

PreviewScope::~PreviewScope()
{
    GetProfile("")->achievement_tracker.counters = trackers;
    RestoreActionContext(context);
    SoundMuted = muted;
    g_bBlockGameEvents = blockedEvents;
    --g_depth;
}

bool PreviewScope::IsActive() { return g_depth > 0; }
