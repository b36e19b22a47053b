#pragma once
// What the power grid's changes set off: the gain, loss and resist sounds, the game events the
// grid raises, the run's grid-loss quest and the career statistics of the acting unit; the
// achievement rules count the grid's counters. The owner of a grid keeps one beside it: it installs
// itself as the grid's listener while it lives. What the bar shows of a change (its flashes, the
// overpower tips and alerts) is the bar's own (PowerBarView).
#include "game/board/BattleFeedback.h"
#include "game/profile/AchievementRules.h"

class PowerBar;

class GridFeedback : public BattleFeedback {
public:
    explicit GridFeedback(PowerBar& heard);
    ~GridFeedback() override;

    void Report(const FeedbackEvent& event) override;

private:
    PowerBar& grid;
    AchievementRules achievements;
};
