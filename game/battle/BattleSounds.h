#pragma once
// The battle screen's listener: what the rules report is heard (the sound runtime) and felt (the
// pad's rumble), raises the battle's game events for the lines spoken about it, becomes what the
// game keeps of the battle (BattleEvents), and is counted by the achievement rules. An observer, when set (the tests' recording listener), hears everything
// after that, the battle screen's own steps included.
#include "game/battle/BattleEvents.h"
#include "game/board/BattleFeedback.h"
#include "game/profile/AchievementRules.h"

class BattleSounds : public BattleFeedback {
public:
    // What the battle keeps goes to the scripts of the environment it is given (the battle's).
    explicit BattleSounds(ActiveLua& lua) : record(lua) {}
    void Report(const FeedbackEvent& event) override;

    BattleFeedback* observer = nullptr;

    void SetTraining(bool training) { record.training = training; }

private:
    BattleEvents record;
    AchievementRules achievements;
};
