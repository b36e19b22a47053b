#pragma once
// A listener for the tests: keeps every event the rules report, in order, and (unless told not to)
// hands each on to the battle's own listener, so that a test board sounds, rumbles and counts as a
// battle's board does.
#include <algorithm>
#include <vector>

#include "game/battle/BattleSounds.h"
#include "game/board/BattleFeedback.h"

class RecordingFeedback : public BattleFeedback {
public:
    void Report(const FeedbackEvent& event) override
    {
        FeedbackEvent kept = event;
        // The shot, its target and the space are only valid while the event is handled.
        kept.effect = nullptr;
        kept.target = nullptr;
        kept.space = nullptr;
        events.push_back(kept);
        if (forwarding)
            battle.Report(event);
    }

    int Count(FeedbackKind kind) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const FeedbackEvent& e) { return e.kind == kind; }));
    }

    std::vector<FeedbackEvent> events;
    // Off: the events are only kept (an observer of a battle whose own listener already acts).
    bool forwarding = true;

private:
    BattleSounds battle{g_ActiveLua};
};
