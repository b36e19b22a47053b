// STAND-IN: see VoiceEvents.h.
#include "game/campaign/VoiceEvents.h"

namespace {
std::vector<TriggeredVoiceEvent>& Triggered()
{
    // Built on the first call, so an event triggered while other files' static objects are still
    // being constructed already finds a list to go into.
    static std::vector<TriggeredVoiceEvent> events;
    return events;
}
}  // namespace

void TriggerVoiceEvent(const std::string& id, int pawn1, int pawn2, int extra)
{
    Triggered().push_back(TriggeredVoiceEvent{id, pawn1, pawn2, extra});
}

const std::vector<TriggeredVoiceEvent>& GetTriggeredVoiceEvents() { return Triggered(); }
void ClearTriggeredVoiceEvents() { Triggered().clear(); }
