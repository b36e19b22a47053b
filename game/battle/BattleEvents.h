#pragma once
// The listener that turns what the rules report into what the game keeps of a battle: the events
// on the game-event bus (the scripts' missions and voice lines read them), the named counters,
// tutorial tips, the voice line an action ends with, the career statistics and the pilots' experience. A
// battle's board hears it through the battle screen's listener; a preview's or a probe's board
// does not, so a preview changes none of these.
#include "game/board/BattleFeedback.h"

class ActiveLua;

class BattleEvents : public BattleFeedback {
public:
    // The voice lines go to the scripts of the battle's environment.
    explicit BattleEvents(ActiveLua& env) : lua(&env) {}
    void Report(const FeedbackEvent& event) override;

    // Training (the training battle, the mech test) teaches and costs nothing: the squad's pilots
    // come out of it as they went in, so nothing earned there is kept.
    bool training = false;
    // Not owned: the battle's environment.
    ActiveLua* lua;
};
