#pragma once
// The achievement counters the battle feeds: which reported event raises, sets or takes back which
// counter of the current profile. The one place that names the counters the battle rules count.
#include "game/board/BattleFeedback.h"

class AchievementRules : public BattleFeedback {
public:
    void Report(const FeedbackEvent& event) override;
};
