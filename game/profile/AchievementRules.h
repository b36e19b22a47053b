#pragma once
// The achievement counters the battle feeds: which reported event raises, sets or takes back which
// counter of the current profile (and the run's quest progress an undone move takes back). The one
// place that names the counters the rules count: the board's, the power grid's, and those of the
// pilots' and mechs' records, which their callers hand a listener for.
#include "game/board/BattleFeedback.h"

class AchievementRules : public BattleFeedback {
public:
    void Report(const FeedbackEvent& event) override;
};
