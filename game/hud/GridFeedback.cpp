#include "game/hud/GridFeedback.h"

#include "Utilities/SoundControl.h"
#include "game/board/GameEvents.h"
#include "game/board/PowerBar.h"
#include "game/hud/TipWindow.h"
#include "game/profile/Profile.h"
#include "game/profile/QuestTracker.h"

GridFeedback::GridFeedback(PowerBar& heard) : grid(heard) { grid.SetFeedback(this); }

GridFeedback::~GridFeedback()
{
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
    case FeedbackKind::PowerOverflowed: Overflowed(e); break;
    case FeedbackKind::PowerLost:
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

void GridFeedback::Overflowed(const FeedbackEvent& e)
{
    // Full overpower says so each time a gain reaches or passes it; below it the first surplus
    // teaches the overpower, later ones only flash the alert.
    if (e.id >= MAX_OVERFLOW) {
        ShowTutorial("Tutorial_FullOverpower", Point(e.at.x + 320, 105), false);
        grid.alert.Show(false, "Alert_FullOverflow", Point(e.at.x + 320, 85));
    }
    achievements.Report(e);
    if (e.id < MAX_OVERFLOW) {
        Profile* profile = GetProfile("");
        if (profile && profile->IsTutorialSeen("Tutorial_Overpower"))
            grid.alert.Show(false, "Alert_Overflow", Point(e.at.x + 350, 85));
        else
            ShowTutorial("Tutorial_Overpower", Point(e.at.x + 320, 105), false);
    }
}
