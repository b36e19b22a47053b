/*
 * Listens to a power grid and passes each reported event on to sounds, achievement rules, quest
 * progress or profile statistics, according to its kind. It holds a reference to the grid and uses
 * it again on destruction, so the grid must outlive it.
 */
#include "game/hud/GridFeedback.h"

#include "Utilities/SoundControl.h"
#include "game/board/GameEvents.h"
#include "game/board/PowerBar.h"
#include "game/profile/Profile.h"
#include "game/profile/QuestTracker.h"

GridFeedback::GridFeedback(PowerBar& heard) : grid(heard) { grid.SetFeedback(this); }

GridFeedback::~GridFeedback()
{
    // Another listener may have been installed since; it is left in place.
    if (grid.GetFeedback() == this)
        grid.SetFeedback(nullptr);
}

void GridFeedback::Report(const FeedbackEvent& e)
{
    switch (e.kind) {
    case FeedbackKind::GameEvent: AddGameEvent(e.id, e.value); break;
    case FeedbackKind::PowerGained:
        achievements.Report(e);
        PlaySound("/ui/map/gain_power");
        break;
    case FeedbackKind::PowerOverflowed: achievements.Report(e); break;
    case FeedbackKind::PowerLost:
        // A loss goes to the quest and the statistics, not to the achievement rules.
        QuestTracker::AddProgress(QuestTracker::QUEST_GRID_LOSS, e.value);
        // The statistics count the loss as damage done by the acting unit's type.
        if (Profile* profile = GetProfile(""))
            profile->OnDamage(e.value, GetActionContext().pawnType);
        PlaySound("/ui/battle/power_down");
        break;
    case FeedbackKind::PowerLow: achievements.Report(e); break;
    case FeedbackKind::GridResisted: PlaySound("/ui/battle/resisted"); break;
    default: break;
    }
}
