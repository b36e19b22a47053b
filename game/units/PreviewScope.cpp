#include "game/units/PreviewScope.h"

#include "Utilities/SoundControl.h"
#include "game/hud/TipWindow.h"
#include "game/profile/AchievementTracker.h"
#include "game/profile/Profile.h"
#include "game/profile/StatTracker.h"

namespace {
int g_depth = 0;
}

PreviewScope::PreviewScope()
    : blockedEvents(g_bBlockGameEvents), muted(SoundMuted), tracking(TrackingDisabled), stats(StatsDisabled),
      tutorials(g_TutorialMute), context(GetActionContext()), trackers(GetProfile("")->achievement_tracker.counters)
{
    ++g_depth;
    g_bBlockGameEvents = true;
    SoundMuted = true;
    TrackingDisabled = true;
    StatsDisabled = true;
    g_TutorialMute = true;
}

PreviewScope::~PreviewScope()
{
    GetProfile("")->achievement_tracker.counters = trackers;
    RestoreActionContext(context);
    g_TutorialMute = tutorials;
    StatsDisabled = stats;
    TrackingDisabled = tracking;
    SoundMuted = muted;
    g_bBlockGameEvents = blockedEvents;
    --g_depth;
}

bool PreviewScope::IsActive() { return g_depth > 0; }
